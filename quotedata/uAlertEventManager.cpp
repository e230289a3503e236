/*
 * Reads alert event definitions from an XML file into a list in file order and finds them again by
 * id or by position. Lookups find nothing until AnalysisInfo has run. They return pointers into
 * the list, which a further load may invalidate as the list grows.
 */
#include "quotedata/uAlertEventManager.h"

#include "core/xml/XmlHelpers.h"
#include "outside/tools/Tools.h"
#include "platform/text/Text.h"
#include "quotedata/uZrHQUtils.h"

namespace fs = std::filesystem;

namespace quotedata {

void TAlertEventManager::AnalysisInfo(const fs::path& AFile) {
    FThread.check();
    pugi::xml_document doc;
    if (LoadQuoteXml(AFile, doc, "alert events") != TXmlLoad::Loaded)
        return;
    ForEachElement(doc.document_element(), [&](pugi::xml_node n) {
        if (platform::text::asciiUpper(platform::text::trim(n.name(), " \t\r\n")) != "EVENT")
            return;
        // An entry without an id is skipped, since no lookup by id could reach it. The event joins
        // the list only after its numbers have parsed, so a throw leaves no half-filled entry.
        TAlertEvent e;
        e.FInfoId = core::GetXMLDOMAttrText(n, "id");
        if (e.FInfoId.empty())
            return;
        e.FInfo = core::GetXMLDOMAttrText(n, "description");
        e.FSignID = StrToInt(core::GetXMLDOMAttrDef(n, "sign", "1"));
        e.FDirection = StrToInt(core::GetXMLDOMAttrDef(n, "direction", "3"));
        e.FParam = StrToInt(core::GetXMLDOMAttrDef(n, "param", "1"));
        e.FFormat = core::GetXMLDOMAttrDef(n, "format", "NewPrice");
        FEventList.push_back(std::move(e));
    });
}

// Compares text from the front, so of two entries with id 7 the earlier wins.
const TAlertEvent* TAlertEventManager::GetEventByID(std::int32_t AId) const {
    FThread.check();
    const std::string key = std::to_string(AId);
    for (const TAlertEvent& e : FEventList)
        if (platform::text::asciiEqualNoCase(e.FInfoId, key))
            return &e;
    return nullptr;
}

std::string TAlertEventManager::GetEventInfo(std::int32_t AId) const {
    FThread.check();
    const TAlertEvent* e = GetEventByID(AId);
    return e ? e->FInfo : std::string();
}

const TAlertEvent* TAlertEventManager::GetEventByIndex(std::int32_t Index) const {
    FThread.check();
    return Index >= 0 && Index < GetCount() ? &FEventList[static_cast<std::size_t>(Index)] : nullptr;
}

fs::path AlertEventFile() { return tools::ResolveEtcFile("HQ/AlertEvent.xml"); }

}  // namespace quotedata
