/*
 * Translates the text codes of catalogue elements, broker answers and the favourites file into
 * TURCFrameType values and back, and fills a TURCFormInfo from one XML element. The tables by
 * frame type rely on array position being equal to the enumerator's value, so the enumeration and
 * those tables must change together. Text that matches nothing falls back to tfStock.
 */
#include "reportcentre/layout/URCFormInfo.h"

#include <array>
#include <pugixml.hpp>
#include <utility>

#include "core/xml/XmlHelpers.h"
#include "platform/text/Text.h"

namespace reportcentre::layout {

namespace {

// Code numbers and enumerator values differ: "6" is tfGEM, whose value is 8, so a cast cannot
// replace this table. "15" has no entry and therefore reads as tfStock.
constexpr std::array<std::pair<const char*, TURCFrameType>, 20> kCatalogCodes = {{
    {"1", tfStock},
    {"2", tfFund},
    {"3", tfBond},
    {"4", tfHK},
    {"5", tfFundManager},
    {"6", tfGEM},
    {"7", tfInsurance},
    {"8", tfYGSM},
    {"9", tfBrokersFinancing},
    {"10", tfBankFinancing},
    {"11", tfMarketOV},
    {"12", tfFutures},
    {"13", tfSASAC},
    {"14", tfTaiWan},
    {"16", tfHKWarrant},
    {"17", tfTrust},
    {"18", tfFundSales},
    {"19", tfFundSormi},
    {"20", tfHarnot},
    {"21", tfDrovi},
}};

// By frame type; an empty code is a kind without its own ("s" on writing).
constexpr std::array<const char*, 24> kFavCodes = {
    "s",   "f", "b",  "h",  "fm", "",    "",   "", "g",  "I",      "y",      "bf",
    "bkf", "m", "ft", "SA", "tw", "hkw", "tr", "", "fs", "sormif", "harnot", "drovi",
};

std::string FormInfoAttr(const pugi::xml_node& ANode, std::string_view AName, std::string_view ADefault) {
    return core::GetXMLDOMAttrDef(ANode, AName, ADefault);
}

}  // namespace

TURCFrameType FrameTypeOfCatalogCode(std::string_view ACode) {
    for (const auto& [code, type] : kCatalogCodes)
        if (platform::text::asciiEqualNoCase(code, ACode))
            return type;
    return tfStock;
}

TURCFrameType FrameTypeFromName(std::string_view AName) {
    // Position is the enumerator's value; an empty string holds the place of a kind not recognised
    // by name, which keeps the later positions right.
    constexpr const char* kNames[] = {
        "tfStock",
        "tfFund",
        "tfBond",
        "tfHK",
        "tfFundManager",
        "",
        "",
        "",
        "tfGEM",
        "tfInsurance",
        "tfYGSM",
        "tfBrokersFinancing",
        "tfBankFinancing",
        "tfMarketOV",
        "tfFutures",
        "tfSASAC",
        "tfTaiWan",
        "tfHKWarrant",
        "tfTrust",
        "",
        "tfFundSales",
        "tfFundSormi",
        "tfHarnot",
        "tfDrovi",
    };
    for (std::size_t i = 0; i < std::size(kNames); ++i)
        if (kNames[i][0] != '\0' && platform::text::asciiEqualNoCase(kNames[i], AName))
            return static_cast<TURCFrameType>(i);
    return tfStock;
}

std::string FrameTypeToFavCode(TURCFrameType AType) {
    const std::size_t i = AType;
    // tfCapital, for example, has value 7 and an empty entry there, so it gives "s", which reads
    // back as tfStock.
    if (i >= kFavCodes.size() || kFavCodes[i][0] == '\0')
        return "s";
    return kFavCodes[i];
}

std::string FrameTypeToLetterCode(TURCFrameType AType) {
    return AType == tfHKWarrant ? "s" : FrameTypeToFavCode(AType);
}

TURCFrameType FrameTypeOfFavCode(std::string_view ACode) {
    // Without the test for empty entries, an empty code would match position 5 and give
    // tfFinancing instead of tfStock.
    for (std::size_t i = 0; i < kFavCodes.size(); ++i)
        if (kFavCodes[i][0] != '\0' && ACode == kFavCodes[i])
            return static_cast<TURCFrameType>(i);
    return tfStock;
}

void TURCFormInfo::LoadFromXmlNode(const pugi::xml_node& ANode) {
    Name = FormInfoAttr(ANode, "n", "");
    // Name must be read first, because it is the default for "en".
    EnName = FormInfoAttr(ANode, "en", Name);
    const bool isWeb = platform::text::asciiUpper(FormInfoAttr(ANode, "d", "")) == "URL";
    if (!platform::text::asciiEqualNoCase(ANode.name(), "t"))
        return;
    DisplayType = isWeb ? udtURL : udtDFM;
    ID = FormInfoAttr(ANode, "id", "");
    ShowSectors = !isWeb && FormInfoAttr(ANode, "s", "") == "1";
    HotType = FormInfoAttr(ANode, "h", "") == "1";
    FrameType = FrameTypeOfCatalogCode(FormInfoAttr(ANode, "f", "1"));
    // The present Catalog is the default, so a label set before the call survives an element
    // without "l".
    Catalog = FormInfoAttr(ANode, "l", Catalog);
}

}  // namespace reportcentre::layout
