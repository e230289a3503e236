/*
 * Turns a product family's XML into a tree of groups, function lists and functions, and keeps the
 * user's chosen ids as plain lines of text. Perform and PerformText differ in where the bytes come
 * from; both end in Parse, which appends to the manager's group list and throws at the first
 * function that lacks a required part. The id files stand apart from that tree:
 * WriteSelectedIndexFile writes code page 936, while ReadSelectedIndexFile also takes UTF-8 and
 * UTF-16 files that begin with a byte order mark.
 */
#include "export/fundcompare/FundCompareConfig.h"

#include <pugixml.hpp>

#include "core/contracts/ZrExceptions.h"
#include "core/log/AppLogs.h"
#include "core/xml/XmlHelpers.h"
#include "export/fundcompare/FundCompareRules.h"
#include "platform/file/AtomicFile.h"
#include "platform/text/Text.h"
#include "platform/xml/XmlLoad.h"

namespace fundcompare {

namespace {

namespace fs = std::filesystem;

// The most bytes a selected-index file is read to: ids of a few hundred
// functions take a few kilobytes.
constexpr std::size_t kMaxSelectedIndexBytes = 1u << 20;

// Missing optional attributes read as empty texts.
std::string Attr(const pugi::xml_node& ANode, const char* AName) { return core::GetXmlAttrText(ANode, AName); }

// Presence is what counts: an attribute that is there but empty passes as an empty text. The
// message carries the function's id so that the entry can be found in the file.
std::string RequiredAttr(const pugi::xml_node& ANode, const char* AName) {
    const pugi::xml_attribute a = ANode.attribute(AName);
    if (!a)
        throw EReadError(std::string("Function \"") + Attr(ANode, "id") + "\": the attribute \"" + AName +
                         "\" is missing");
    return a.as_string();
}

pugi::xml_node RequiredChild(const pugi::xml_node& ANode, const char* AName) {
    const pugi::xml_node c = ANode.child(AName);
    if (!c)
        throw EReadError(std::string("Function \"") + Attr(ANode, "id") + "\": the element \"" + AName +
                         "\" is missing");
    return c;
}

// A group is appended once it is whole, so a throw midway leaves the groups before it in AGroups,
// and a second run on the same list adds to what is there. Use a new manager for each read and
// drop it after an exception.
void Parse(const pugi::xml_document& ADoc, std::vector<std::unique_ptr<TFunctionGroup>>& AGroups) {
    const pugi::xml_node root = ADoc.document_element();
    if (!root)
        throw EReadError("the comparison configuration has no document element");
    for (const pugi::xml_node& g : root.children("FunctionGroup")) {
        auto group = std::make_unique<TFunctionGroup>();
        group->Tilte = Attr(g, "name");
        // Inside this loop fs is the XML node and hides the file-system alias of the same name.
        for (const pugi::xml_node& fs : g.children("Functions")) {
            auto list = std::make_unique<TFunctions>();
            list->Id = Attr(fs, "id");
            list->Name = Attr(fs, "name");
            list->InfoType = Attr(fs, "type");
            for (const pugi::xml_node& f : fs.children("Function")) {
                auto fn = std::make_unique<TFunction>();
                fn->Id = Attr(f, "id");
                fn->Name = Attr(f, "name");
                fn->DisplayName = Attr(f, "displayName");
                fn->ValueUnit = RequiredAttr(f, "unit");
                fn->Result = RequiredAttr(f, "result");
                fn->IsDefault = Attr(f, "isDefault");
                fn->EnName = Attr(f, "enName");
                fn->Command = RequiredChild(f, "Command").text().as_string();
                // The type stands on the list in the XML; the copy lets a function be judged
                // without its list.
                fn->FunctionType = list->InfoType;
                for (const pugi::xml_node& p : RequiredChild(f, "Params").children())
                    if (p.type() == pugi::node_element)
                        fn->ParamsArray.push_back({Attr(p, "name"), Attr(p, "value")});
                list->FunctionList.push_back(std::move(fn));
            }
            group->FunctionsList.push_back(std::move(list));
        }
        AGroups.push_back(std::move(group));
    }
}

}  // namespace

TConfigManager::TConfigManager(fs::path AFileName) : FFileName(std::move(AFileName)) {}

void TConfigManager::Perform() {
    std::error_code ec;
    // With the error code this does not throw: a folder or a path that can't be examined ends in
    // kNoConfigFile like a missing file.
    if (!fs::is_regular_file(FFileName, ec))
        throw Exception(kNoConfigFile);
    pugi::xml_document doc;
    std::string error;
    if (!platform::xml::loadXmlFile(doc, FFileName, &error)) {
        AppLog::TryLine("读配置文件错误");
        throw EReadError(error);
    }
    Parse(doc, FFunctionsGroupList);
}

void TConfigManager::PerformText(const std::string& ABytes) {
    pugi::xml_document doc;
    std::string error;
    if (!platform::xml::loadXmlText(doc, ABytes, &error)) {
        AppLog::TryLine("读配置文件错误");
        throw EReadError(error);
    }
    Parse(doc, FFunctionsGroupList);
}

// An existing file that is empty or can't be read gives an empty list, not nullopt, so callers can
// tell "nothing chosen" from "never saved".
std::optional<std::vector<std::string>> ReadSelectedIndexFile(const fs::path& AFile) {
    std::error_code ec;
    if (!fs::exists(AFile, ec))
        return std::nullopt;
    std::string bytes = platform::file::readFile(AFile, kMaxSelectedIndexBytes).value_or(std::string());
    std::string utf8;
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0)
        utf8 = bytes.substr(3);
    else if (bytes.rfind("\xFF\xFE", 0) == 0) {
        // A last odd byte is dropped: 7 bytes are the mark, two characters and one byte left over.
        std::u16string wide((bytes.size() - 2) / 2, u'\0');
        // Low byte first: 2D 4E becomes 0x4E2D. The unsigned casts keep bytes from 0x80 up from
        // being sign-extended into the other half.
        for (std::size_t i = 0; i < wide.size(); ++i)
            wide[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 + 2 * i]) |
                                            static_cast<unsigned char>(bytes[3 + 2 * i]) << 8);
        utf8 = platform::text::utf16ToUtf8(wide);
    } else
        utf8 = platform::text::cp936ToUtf8(bytes);
    std::vector<std::string> ids;
    for (const std::string& line : platform::text::splitLines(utf8))
        if (!line.empty())
            ids.push_back(line);
    return ids;
}

// An empty AIds still writes a file, which reads back as an empty list. A folder that can't be
// made throws before the old file is touched.
void WriteSelectedIndexFile(const fs::path& AFile, const std::vector<std::string>& AIds) {
    std::string text;
    for (const std::string& id : AIds)
        text += id + "\r\n";
    if (AFile.has_parent_path())
        fs::create_directories(AFile.parent_path());
    platform::file::writeFileAtomic(AFile, {platform::text::utf8ToCp936(text)});
}

}  // namespace fundcompare
