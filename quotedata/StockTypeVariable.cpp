/*
 * Loads an XML table of per-quote-type variables into one flat map and answers look-ups from it.
 * LoadData and FindVariable both build their keys through VariableKey, which is what makes letter
 * case irrelevant. A look-up by security code first asks the security manager for the code's quote
 * type, so that manager must be set beforehand or the answer is empty.
 */
#include "quotedata/StockTypeVariable.h"

#include <pugixml.hpp>

#include "core/xml/XmlHelpers.h"
#include "platform/text/Text.h"
#include "quotedata/uZrHQUtils.h"

namespace quotedata {
namespace {

// For example, "sh" and "Div" give "SH_DIV".
std::string VariableKey(std::string_view AHQType, std::string_view AName) {
    std::string key(AHQType);
    key += '_';
    key += AName;
    return platform::text::asciiUpper(key);
}

}  // namespace

TStockTypeVariable::TStockTypeVariable(TLog ALog) : FLog(std::move(ALog)) {
    if (!FLog)
        FLog = [](const std::string& AText) { LogQuoteError(AText); };
}

void TStockTypeVariable::LoadData(const std::filesystem::path& AFileName) {
    // Cleared before any check, so a failed reload leaves no old entries behind. It also ends the
    // validity of pointers FindVariable returned earlier.
    m_diValueAndName.clear();
    pugi::xml_document doc;
    std::error_code ec;
    // A missing file ends the load silently, while one that exists but cannot be parsed is logged.
    if (!std::filesystem::exists(AFileName, ec))
        return;
    std::string error;
    if (!core::loadXmlFile(doc, AFileName, &error)) {
        FLog("stock-type variables not read: " + error);
        return;
    }
    ForEachElement(doc.document_element(), [&](pugi::xml_node group) {
        // As written: "A, B" names "A" and " B", which no quote type matches.
        const std::vector<std::string> types = platform::text::splitText(GetNodeAttribute(group, "name"), ',');
        ForEachElement(group, [&](pugi::xml_node var) {
            const std::string name = GetNodeAttribute(var, "name");
            const std::string value = GetNodeAttribute(var, "value");
            for (const std::string& t : types) {
                const std::string key = VariableKey(t, name);
                // emplace does not overwrite, so the first value in document order wins.
                if (!m_diValueAndName.emplace(key, value).second)
                    FLog(AFileName.filename().string() + ": variable " + key + " given twice, the first kept");
            }
        });
    });
}

const std::string* TStockTypeVariable::FindVariable(std::string_view AHQType, std::string_view AName) const {
    auto it = m_diValueAndName.find(VariableKey(AHQType, AName));
    return it == m_diValueAndName.end() ? nullptr : &it->second;
}

std::string TStockTypeVariable::GetVaiableByStockType(const std::string& strZelmCode, const std::string& strVarName) {
    if (!FHQSecurityManager)
        return {};
    ZrPtr<IZrHQSecurityInfo> info = FHQSecurityManager->GetSecurityInfo(strZelmCode);
    if (!info)
        return {};
    const std::string* value = FindVariable(info->GetHQType(), strVarName);
    return value ? *value : std::string();
}

}  // namespace quotedata
