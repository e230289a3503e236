/*
 * Reads an XML table of variables per quote type into one flat map and answers look-ups by
 * security code. LoadData fills the map, and GetVaiableByStockType asks the security manager for
 * the code's quote type and builds the same kind of key from it. Without a manager set beforehand
 * a look-up gives an empty string, just as it does for an unknown security or variable.
 */
#include "quotes/addin/refdata/StockTypeVariable.h"

#include <pugixml.hpp>

#include "core/xml/XmlHelpers.h"
#include "platform/text/Text.h"
#include "quotedata/uZrHQUtils.h"

namespace quotes::addin::refdata {

TStockTypeVariable::TStockTypeVariable(TRefDataLog ALog) : FLog(RefDataLogOrDefault(std::move(ALog))) {}

void TStockTypeVariable::LoadData(const std::filesystem::path& AFileName) {
    m_diValueAndName.clear();
    pugi::xml_document doc;
    std::error_code ec;
    // A missing file is passed over silently, while one that fails to load is logged; the map was
    // cleared above, so either way nothing of an earlier load remains.
    if (!std::filesystem::exists(AFileName, ec))
        return;
    std::string error;
    if (!core::loadXmlFile(doc, AFileName, &error)) {
        if (FLog)
            FLog("stock-type variables not read: " + error);
        return;
    }
    quotedata::ForEachElement(doc.document_element(), [&](pugi::xml_node group) {
        const std::string list = quotedata::GetNodeAttribute(group, "name");
        if (platform::text::trim(list).empty())
            return;
        // As written: "A, B" names "A" and " B", which no quote type matches.
        std::vector<std::string> types;
        // Splits at the commas and keeps empty parts: "A,B" gives "A" and "B", and "A," gives "A"
        // and "".
        for (std::size_t from = 0;;) {
            const std::size_t comma = list.find(',', from);
            types.push_back(list.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
            if (comma == std::string::npos)
                break;
            from = comma + 1;
        }
        quotedata::ForEachElement(group, [&](pugi::xml_node var) {
            const std::string name = quotedata::GetNodeAttribute(var, "name");
            const std::string value = quotedata::GetNodeAttribute(var, "value");
            for (const std::string& t : types) {
                const std::string key = platform::text::asciiUpper(t + "_" + name);
                if (!m_diValueAndName.emplace(key, value).second && FLog)
                    FLog(AFileName.filename().string() + ": variable " + key + " given twice, the first kept");
            }
        });
    });
}

std::string TStockTypeVariable::GetVaiableByStockType(const std::string& strZelmCode, const std::string& strVarName) {
    if (!FHQSecurityManager)
        return {};
    ZrPtr<quotedata::IZrHQSecurityInfo> info = FHQSecurityManager->GetSecurityInfo(strZelmCode);
    if (!info)
        return {};
    // The key needs the same joining and upper-casing as in LoadData, or the look-up misses.
    auto it = m_diValueAndName.find(platform::text::asciiUpper(info->GetHQType() + "_" + strVarName));
    return it == m_diValueAndName.end() ? std::string() : it->second;
}

}  // namespace quotes::addin::refdata
