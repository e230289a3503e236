/*
 * Translates information types and command numbers into keys, names and default nodes, and turns
 * configuration text into data types, alignments, font styles and colours. The functions keep no
 * state; the fixed tables at the top serve the type and colour lookups. Keywords match without
 * regard to ASCII case, and unknown input gives a default or an empty text instead of an error.
 * The rest are small helpers for record items and attachment names.
 */
#include "news/uZrFinaInfoTypes.h"

#include <chrono>

#include "core/datetime/ServerClock.h"
#include "platform/text/Text.h"

namespace news {

namespace {

using platform::text::asciiEqualNoCase;
using platform::text::asciiLower;

// A type without a row, such as 7, gets empty texts from both lookups. Names may repeat, as for 1
// and 6, so only the number identifies a type.
struct TypeRow {
    std::uint8_t type;
    const char* name;
    const char* key;
};
// Keys of types 3, 4 and 5 do not follow their names; files written by the
// program read back through this same table.
constexpr TypeRow kTypes[] = {
    {1, "财经新闻", "news"},
    {2, "公司公告", "report"},
    {3, "宏观经济新闻", "industry"},
    {4, "行业经济新闻", "law"},
    {5, "法律法规", "macro"},
    {6, "财经新闻", "custody"},
    {8, "", ""},
    {9, "理财新闻", ""},
    {10, "道琼斯中文财讯", "dowjones"},
};

// Values hold blue in the high byte and red in the low one (0xBBGGRR): "red" is 0x0000FF and
// "navy" 0x800000. New entries must keep that order.
constexpr TZrColorMap kColors[] = {
    {"system", 0xFF0000},    {"black", 0x000000},    {"maroon", 0x000080},    {"green", 0x008000},
    {"olive", 0x008080},     {"navy", 0x800000},     {"purple", 0x800080},    {"teal", 0x808000},
    {"gray", 0x808080},      {"silver", 0xC0C0C0},   {"red", 0x0000FF},       {"lime", 0x00FF00},
    {"yellow", 0x00FFFF},    {"blue", 0xFF0000},     {"fuchsia", 0xFF00FF},   {"aqua", 0xFFFF00},
    {"lightgray", 0xC0C0C0}, {"darkgray", 0x808080}, {"while", 0xFFFFFF},     {"moneygreen", 0xC0DCC0},
    {"skyblue", 0xF0CAA6},   {"cream", 0xF0FBFF},    {"mediagray", 0xA4A0A0},
};

// Removes the text wherever it occurs, not just at the end: "x.zip.pdf" becomes "x.pdf". The
// search runs on a lowered copy of the same length, so its positions hold for the original, whose
// case is kept.
std::string RemoveZip(std::string_view AText) {
    std::string out(AText);
    for (std::size_t at = 0; (at = asciiLower(out).find(".zip", at)) != std::string::npos;)
        out.erase(at, 4);
    return out;
}

}  // namespace

// Building from pointer and length gives the result its own characters, embedded zero bytes
// included.
std::string UniqueText(const std::string& AText) { return std::string(AText.data(), AText.size()); }

// Assigns the whole record, so fields added later are copied too. With either pointer null nothing
// changes.
void CopyRecordItem(const TZrRecordItem* ASource, TZrRecordItem* ADest) {
    if (!ASource || !ADest)
        return;
    *ADest = *ASource;
}

std::unique_ptr<TZrFinaInfoCondition> NewInfoCondition() { return std::make_unique<TZrFinaInfoCondition>(); }

// True for the types whose items carry their content file in FSnapShot; ShowInfoContent asks the
// reader for the others.
bool IsSnapshotInfoType(std::uint8_t AType) {
    return AType == 1 || AType == 3 || AType == 4 || AType == 8 || AType == 10;
}

// The top bit is masked off, so 0x82 finds the key of type 2, "report". InfoTypeName compares the
// full value and finds no name for 0x82.
std::string InfoTypeKey(std::uint8_t AType) {
    const std::uint8_t type = AType & 0x7F;
    for (const TypeRow& row : kTypes)
        if (row.type == type)
            return row.key;
    return {};
}

std::string InfoTypeName(std::uint8_t AType) {
    for (const TypeRow& row : kTypes)
        if (row.type == AType)
            return row.name;
    return {};
}

// The mapping does not follow command order: 8503 gives 5, but 8504 gives 3. Commands not listed,
// 8511 among them, open type 1.
std::uint8_t InfoTypeOfCommand(std::int32_t ACommandID) {
    switch (ACommandID) {
        case 8502:
            return 2;
        case 8503:
            return 5;
        case 8504:
            return 3;
        case 8505:
            return 4;
        case 8506:
            return 10;
        default:
            return 1;
    }
}

// These node names are not the keys of InfoTypeKey: 8505 opens type 4, whose key is "law", yet its
// node is "industry". 8511 shares type 1 with the default case but has its own node.
std::string DefaultNodeNameOfCommand(std::int32_t ACommandID) {
    switch (ACommandID) {
        case 8502:
            return "report";
        case 8503:
            return "laws";
        case 8504:
        case 8506:
            return {};
        case 8505:
            return "industry";
        case 8511:
            return "fundnews";
        default:
            return "news";
    }
}

TZrFinaInfoDataType ParseDataType(std::string_view AText) {
    if (asciiEqualNoCase(AText, "integer"))
        return fitInteger;
    if (asciiEqualNoCase(AText, "datetime"))
        return fitDateTime;
    if (asciiEqualNoCase(AText, "image"))
        return fitImage;
    return fitString;
}

TZrFinaInfoAlign ParseAlign(std::string_view AText) {
    if (asciiEqualNoCase(AText, "right"))
        return fiaRight;
    if (asciiEqualNoCase(AText, "center"))
        return fiaCenter;
    return fiaLeft;
}

TZrFinaInfoVAlign ParseVAlign(std::string_view AText) {
    if (asciiEqualNoCase(AText, "top"))
        return fivTop;
    if (asciiEqualNoCase(AText, "bottom"))
        return fivBottom;
    return fivMiddle;
}

// Each known word sets a flag, so order and repeats do not matter, and unknown words are skipped.
TZrFinaFontStyles ParseFontStyles(std::string_view AText) {
    TZrFinaFontStyles styles = 0;
    for (const std::string& raw : platform::text::splitDelimited(AText)) {
        const std::string_view item = platform::text::trim(raw);
        if (asciiEqualNoCase(item, "bold"))
            styles |= ffsBold;
        else if (asciiEqualNoCase(item, "italic"))
            styles |= ffsItalic;
        else if (asciiEqualNoCase(item, "underline"))
            styles |= ffsUnderline;
        else if (asciiEqualNoCase(item, "strikeout"))
            styles |= ffsStrikeOut;
    }
    return styles;
}

// Reads hex text as red, green, blue and returns the tables' byte order: "FF8000" gives 0x0080FF.
// Each '$' is dropped wherever it stands. Short text fills only the first bytes, so "80" gives
// 0x000080 and "abc" gives 0x00C0AB.
std::uint32_t ParseColor(std::string_view AText, std::uint32_t ADefault) {
    for (const TZrColorMap& c : kColors)
        if (asciiEqualNoCase(AText, c.FDesc))
            return c.FValue;
    std::string hex;
    for (char c : AText)
        if (c != '$')
            hex += platform::text::asciiLower(c);
    if (hex.empty() || hex.size() > 6)
        return ADefault;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int hi = platform::text::hexDigitValue(hex[i]);
        const int lo = i + 1 < hex.size() ? platform::text::hexDigitValue(hex[i + 1]) : 0;
        if (hi < 0 || lo < 0)
            return ADefault;
        // A lone last digit is that byte's high digit ("f" reads as f0).
        const std::uint32_t byte = static_cast<std::uint32_t>(hi * 16 + lo);
        value |= byte << (8 * (i / 2));
    }
    return value;
}

// Looks at the first name only and takes its last three characters without searching for a dot:
// "report.pdf.zip" gives "pdf".
std::string AttachmentExtension(std::string_view ANames) {
    if (ANames.empty())
        return {};
    const std::vector<std::string> names = platform::text::splitDelimited(ANames);
    const std::string first = names.empty() ? std::string() : RemoveZip(names.front());
    // Short names are returned whole, since size() - 3 would wrap around for them.
    return first.size() <= 3 ? first : first.substr(first.size() - 3);
}

// Accepts both kinds of slash: "docs/a.pdf.zip" gives "a.pdf". A path ending in a slash gives an
// empty name.
std::string AttachmentFileName(std::string_view APath) {
    const std::string path = RemoveZip(APath);
    const std::size_t at = path.find_last_of("/\\");
    return at == std::string::npos ? path : path.substr(at + 1);
}

TDateTime ServerNow() { return core::ServerDateTimeNow(); }

}  // namespace news
