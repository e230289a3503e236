/*
 * Fills two XML documents and indexes the top-level elements of each by upper-cased key, so that a
 * lookup finds a node without regard to ASCII case. Both public loads share one private routine,
 * which takes a document together with the map that belongs to it. The nodes handed out point into
 * that document, so they hold only until the same file is loaded again or the loader ends.
 */
#include "quotedata/UGPContentNewLoader.h"

#include "core/xml/XmlHelpers.h"
#include "outside/tools/Tools.h"
#include "platform/text/Text.h"
#include "quotedata/QuoteDataErrors.h"
#include "quotedata/uZrHQUtils.h"

namespace fs = std::filesystem;

namespace quotedata {

TZrContentLoader::TZrContentLoader(IQuoteMessageBox* ABox) : FBox(ABox) {}

void TZrContentLoader::Load(const fs::path& AFileName, pugi::xml_document& ADoc,
                            std::map<std::string, pugi::xml_node>& AList) {
    FThread.check();
    // The indexed nodes live in the document: a new load drops them first.
    AList.clear();
    // After a failed load both the map and the document are empty, so lookups give null nodes
    // rather than entries of the previous file.
    if (LoadQuoteXml(AFileName, ADoc, "content styles") != TXmlLoad::Loaded) {
        ADoc.reset();
        return;
    }
    try {
        ForEachElement(ADoc.document_element(), [&](pugi::xml_node n) {
            const std::string key = GetNodeAttribute(n, "key");
            // The trimmed text serves this test alone: a key of blanks is skipped, while " a " is
            // stored with its blanks and has to be asked for with them.
            if (platform::text::trim(key, " ").empty())
                return;
            // Keys that differ just in ASCII case collide here: after "Tab", a "TAB" is a
            // duplicate.
            if (!AList.emplace(platform::text::asciiUpper(key), n).second)
                throw EListError("Duplicates not allowed: the key \"" + key + "\" is there already");
        });
    } catch (const Exception& e) {
        LogQuoteError("content styles of " + AFileName.string() + ": " + e.what());
        if (FBox)
            FBox->ShowMessageBox(std::string("新指标元件样式或字体解析失败:") + e.what(), "", TMsgIcon::None,
                                 TMsgButtons::Ok);
    }
}

void TZrContentLoader::LoadContentTable(const fs::path& AFileName) {
    FThread.check();
    Load(AFileName, m_docTableConfig, m_diTableList);
}

void TZrContentLoader::LoadContentFontStyle(const fs::path& AFileName) {
    FThread.check();
    Load(AFileName, m_docFontStyleConfig, m_diFontStyleList);
}

pugi::xml_node TZrContentLoader::GetTableNode(std::string_view AKey) const {
    FThread.check();
    auto it = m_diTableList.find(platform::text::asciiUpper(AKey));
    return it == m_diTableList.end() ? pugi::xml_node() : it->second;
}

pugi::xml_node TZrContentLoader::GetFontStyleNode(std::string_view AKey) const {
    FThread.check();
    auto it = m_diFontStyleList.find(platform::text::asciiUpper(AKey));
    return it == m_diFontStyleList.end() ? pugi::xml_node() : it->second;
}

fs::path ContentLayoutFile() { return tools::ResolveEtcFile("HQ/ContentLayoutNew"); }
fs::path ContentFontStyleFile() { return tools::ResolveEtcFile("HQ/ContentFontStyle"); }

}  // namespace quotedata
