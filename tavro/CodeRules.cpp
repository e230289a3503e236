/*
 * Classifies security codes by suffix and number range, and derives from them price decimals, unit
 * corrections and expanded dividend texts. Ranges and suffix tests overlap, so the first match
 * wins and the order of the checks is part of the rules. GetSecurityTypeName feeds
 * AdjustFuturesUnit, while GetCodeDecimals walks its own parallel set of ranges, so a changed
 * range usually has to be considered in both. Apart from a phrase table built once, nothing is
 * kept between calls.
 */
#include "tavro/CodeRules.h"

#include "tavro/FieldTables.h"
#include "tavro/Support.h"

#include "platform/text/Text.h"

#include <array>
#include <cstring>
#include <initializer_list>

namespace tavro {
namespace {

bool contains(std::string_view s, std::string_view t) { return s.find(t) != std::string_view::npos; }

bool in(uint32_t v, uint32_t lo, uint32_t hi) { return v >= lo && v <= hi; }

std::string_view numberPart(std::string_view code) {
    size_t p = code.find('.');
    return p == std::string_view::npos ? code : code.substr(0, p);
}

std::string upper31(std::string_view code) {
    return platform::text::asciiUpper(code.substr(0, code.size() < 31 ? code.size() : 31));
}

bool isTableA(uint32_t id) { return id == 8 || id == 10 || (id >= 31 && id <= 50) || id == 54 || id == 55; }
bool isTableB(uint32_t id) { return id == 9 || id == 59; }

}  // namespace

// Leading zeros vanish, so "000001" gives 1 and the range tests see plain numbers. On failure the
// target is left untouched; pass nullptr when only the digit check matters.
bool ParseDecimal(std::string_view text, uint32_t* value) {
    if (text.empty())
        return false;
    uint32_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + static_cast<uint32_t>(c - '0');
    }
    if (value)
        *value = v;
    return true;
}

bool IsFundNavCode(std::string_view code) { return contains(code, "NV.SH") || contains(code, "NV.SZ"); }
bool IsFxOnsCode(std::string_view code) { return contains(code, "ONS.IB"); }

bool ContainsUpper(std::string_view code, std::string_view text) { return contains(upper31(code), text); }

bool IsBondRateCode(std::string_view code) {
    std::string u = upper31(code);
    return contains(u, "FP_") || contains(u, "NP_") || contains(u, "YTM_");
}

bool IsEtfValueCode(std::string_view code) {
    // Must come first: "NV.SZ" also contains "V.SZ" and would otherwise be accepted below.
    if (contains(code, "NV."))
        return false;
    if (contains(code, "V.SZ"))
        return true;
    if (!contains(code, ".SH"))
        return false;
    uint32_t v;
    if (!ParseDecimal(numberPart(code), &v))
        return false;
    bool ranged = in(v, 159001, 159999) || in(v, 510001, 510999) || in(v, 160000, 169999);
    // Only odd numbers qualify: 510051.SH passes, 510050.SH does not.
    return ranged && (v & 1);
}

bool IsTaiwanIndexCode(std::string_view code) {
    if (OneOf(code,
              {"TWII.TW", "TWOTC.TW", "TWMC.TW", "TW50.TW", "MTI.TW", "TWOTC.TWO", "TWDP.TW", "TWEI.TW", "TWIT.TW"}))
        return true;
    // Accepts TWSE followed by digits up to the next dot: "TWSE12.TW" passes, while "TWSE.TW"
    // fails because the empty text is not a number.
    size_t t = code.find("TWSE");
    if (t == std::string_view::npos)
        return false;
    size_t p = code.find('.', t + 4);
    if (p == std::string_view::npos)
        return false;
    return ParseDecimal(code.substr(t + 4, p - t - 4), nullptr);
}

std::string GetSecurityTypeName(std::string_view code) {
    // These markers are matched anywhere in the code and case sensitively; the suffix comparisons
    // further down use an upper-cased copy.
    if (contains(code, ".SHF") || contains(code, ".DCE") || contains(code, ".CZC") || contains(code, ".CFE"))
        return "futures";
    for (auto x : {".LME", ".IPE", ".CBT", ".CME", ".CMX", ".NYM", ".NYB", ".BCE"})
        if (contains(code, x))
            return "oversea_futures";
    if (IsFundNavCode(code))
        return "open_fund";
    if (IsFxOnsCode(code))
        return "fx_ons";
    size_t point = code.find('.');
    if (point == std::string_view::npos)
        return {};
    std::string suffix = platform::text::asciiUpper(code.substr(point + 1));
    if (!suffix.empty()) {
        // For these suffixes the suffix itself is the type name, whatever the number says.
        if (OneOf(suffix, {"HK", "HI", "SG", "ZL", "SHB", "SZB", "EX", "OC", "CS", "FX", "NM", "L", "N", "O", "A",
                           "CSI", "XT"}))
            return suffix;
        if (suffix == "TW" || suffix == "TWO")
            return "TW";
        if (suffix == "OF")
            return "open_fund";
    }
    std::string_view number;
    size_t under = code.find('_');
    size_t v = code.find("V.");
    // The number may be wrapped: "FP_600000.SH" takes the digits between underscore and dot,
    // "510051V.SH" those before the V, and a plain code all before the dot. An underscore after
    // the dot, or directly before it, yields no type.
    if (under != std::string_view::npos) {
        if (under > point || point - under <= 1)
            return {};
        number = code.substr(under + 1, point - under - 1);
    } else if (v != std::string_view::npos) {
        if (v == 0)
            return {};
        number = code.substr(0, v);
    } else {
        number = code.substr(0, point);
    }
    if (number.empty())
        return {};
    uint32_t n;
    // A non-numeric code falls back to its suffix: "AU9999.SGE" gives "SGE", a name
    // AdjustFuturesUnitForType relies on.
    if (!ParseDecimal(number, &n))
        return suffix;
    if (in(n, 30001, 39999) || in(n, 580001, 580999))
        return "warrant";
    if (in(n, 900901, 900999) || in(n, 200001, 200999))
        return "stock_b";
    // The suffix decides here: 000001.SH is an index, while 000001.SZ matches no range and ends as
    // stock_a.
    if (suffix == "SH" && in(n, 1, 999))
        return "index_sh";
    if (suffix == "SZ" && in(n, 399001, 399999))
        return "index_sz";
    if (in(n, 150001, 150999) || in(n, 184600, 184799) || in(n, 500001, 500099))
        return suffix == "SH" || suffix == "SZ" ? "close_fund" : "open_fund";
    if (in(n, 159001, 159999) || in(n, 510001, 510999))
        return "etf";
    if (in(n, 160000, 169999))
        return "lof";
    if (suffix == "SZ" && (in(n, 9900, 19999) || in(n, 100000, 109999)))
        return "bond_sz";
    // Has to precede the wider 110000 to 119999 test below: 112001 becomes bond_sz here, whereas
    // 113001 falls through to bond_sh.
    if (in(n, 111000, 112999) || in(n, 115000, 115999) || in(n, 120000, 129999))
        return "bond_sz";
    if (suffix == "SH" && in(n, 9900, 19999))
        return "bond_sh";
    if (in(n, 20000, 29999) || in(n, 110000, 119999))
        return "bond_sh";
    if (in(n, 131800, 131999) || in(n, 202001, 204999))
        return "bond_r";
    // Suffixes IB and 00 count only for numbers that none of the ranges above has claimed.
    if (suffix == "IB")
        return "bond_ib";
    if (suffix == "00")
        return "bond_sb";
    return "stock_a";
}

int GetCodeDecimals(std::string_view code) {
    // The tests on the whole code run before the suffix and number rules, since 510051V.SH would
    // otherwise fail to parse as a number and get 2 decimals.
    if (IsEtfValueCode(code))
        return 3;
    if (IsFundNavCode(code) || IsBondRateCode(code))
        return 4;
    for (auto x : {".LME", ".IPE", ".CME", ".CMX", ".NYM", ".NYB"})
        if (contains(code, x))
            return 3;
    size_t point = code.find('.');
    if (point == std::string_view::npos)
        return 0;
    std::string_view suffix = code.substr(point + 1);
    if (OneOf(suffix, {"HK", "SG", "OC", "N", "O", "L", "A", "LME", "CME", "CBT", "CMX", "NYM", "ICE"}))
        return 3;
    if (OneOf(suffix, {"HI", "NM", "CFE", "SHF", "DCE", "CZC"}))
        return 2;
    if (OneOf(suffix, {"IR", "CS", "FX", "EX", "IB", "OF"}))
        return 4;
    // Taiwan indices and stocks share their suffixes, so the full code is needed to tell 2
    // decimals from 3.
    if (suffix == "TW" || suffix == "TWO")
        return IsTaiwanIndexCode(code) ? 2 : 3;
    if (suffix == "XX")
        return 0;
    std::string_view number = code.substr(0, point);
    if (number.empty())
        return 0;
    uint32_t v;
    // A non-numeric code under a suffix not handled above gets 2 decimals, the same as the final
    // default for codes such as 600000.SH.
    if (!ParseDecimal(number, &v))
        return 2;
    if (in(v, 30001, 39999) || in(v, 580001, 580999) || in(v, 900901, 900999) || in(v, 200001, 200999))
        return 3;
    if (suffix == "SZ" && in(v, 399001, 399999))
        return 2;
    if (in(v, 150001, 150999) || in(v, 184600, 184799) || in(v, 500001, 500099) || in(v, 159001, 159999) ||
        in(v, 510001, 510999) || in(v, 160000, 169999))
        return 3;
    if (suffix == "SZ" && (in(v, 9900, 19999) || in(v, 100000, 109999)))
        return 3;
    if (in(v, 111000, 112999) || in(v, 115000, 115999) || in(v, 120000, 129999))
        return 3;
    if (suffix == "SH" && (in(v, 9900, 29999) || in(v, 110000, 129999)))
        return 3;
    if (in(v, 131800, 131999) || in(v, 202001, 204999))
        return 3;
    if (in(v, 9900, 126999))
        return IsBondRateCode(code) ? 4 : 3;
    return 2;
}

int GetFieldDecimals(int decimals, uint32_t fieldId) { return FieldUnit(decimals, fieldId); }

// Zero means no scaling, so the other unit is returned as is. Units 1 to 9 add up (2 and 3 give
// 5); units above 10 add their excess over 10 (11 and 12 give 13).
int CombineUnits(int a, int b) {
    if (a == 0)
        return b;
    if (b == 0)
        return a;
    // A unit off the wire may be any number: worked in 64 bits, a nonsense
    // unit gives a nonsense (and never applied) unit, not an overflow.
    const int64_t x = a, y = b;
    if (x <= 9 && y <= 9)
        return static_cast<int>(x + y);
    if (x > 10 && y > 10)
        return static_cast<int>(x + y - 10);
    // Mixed kinds work against each other, and the larger effect decides the kind of the result: 2
    // with 11 gives 1, 1 with 13 gives 12, and 2 with 12 cancels to 0.
    const int64_t d = x > y ? x - y : y - x;
    return static_cast<int>(d <= 10 ? 10 - d : d);
}

// Applies the correction on top of the given unit through CombineUnits, so a table A field of a
// futures code goes from unit 2 to 4. Other type names, "oversea_futures" among them, and fields
// in neither table keep their unit.
int AdjustFuturesUnitForType(std::string_view code, std::string_view typeName, uint32_t fieldId, int unit) {
    if (typeName == "futures") {
        if (isTableA(fieldId))
            return CombineUnits(unit, 2);
        if (isTableB(fieldId))
            return CombineUnits(unit, 1);
    } else if (typeName == "SGE") {
        if (isTableA(fieldId))
            return CombineUnits(unit, 2);
        if (isTableB(fieldId)) {
            // The metal is searched in the whole upper-cased code, AU and PT before AG; a code
            // with none of them keeps its unit.
            if (ContainsUpper(code, "AU") || ContainsUpper(code, "PT"))
                return CombineUnits(unit, 11);
            if (ContainsUpper(code, "AG"))
                return CombineUnits(unit, 2);
        }
    }
    return unit;
}

int AdjustFuturesUnit(std::string_view code, uint32_t fieldId, int unit) {
    return AdjustFuturesUnitForType(code, GetSecurityTypeName(code), fieldId, unit);
}

std::string ExpandDividendText(const char* compact) {
    // Indexed by the compact character. Built on the first call and only read afterwards; an empty
    // entry means the character has no phrase.
    static const std::array<std::string, 128> phrases = [] {
        std::array<std::string, 128> p;
        auto set = [&](char c, const char* utf8) {
            p[static_cast<unsigned char>(c)] = platform::text::utf8ToCp936(utf8);
        };
        set('!', "每10股派");
        set('#', "每10股送");
        set('@', "每10股转");
        set('{', "每10股配");
        set('~', "每10份派");
        set('^', "股改对价");
        set('D', "美元");
        set('F', "份");
        set('G', "股");
        set('H', "港币");
        set('S', "送");
        set('T', "(含税)");
        set('Y', "元");
        set('Z', "转");
        return p;
    }();
    constexpr size_t kLimit = 103;  // a 104-byte buffer with its terminator
    std::string out;
    if (!compact)
        return out;
    // An empty text is not the same as nullptr: it yields a phrase of its own.
    if (!*compact)
        return platform::text::utf8ToCp936("除权");
    const auto* s = reinterpret_cast<const unsigned char*>(compact);
    // Phrase characters are replaced and the rest is copied, so "!2.5Y" becomes 每10股派2.5元.
    while (*s) {
        std::string_view piece;
        size_t step = 1;
        if (*s < 128 && !phrases[*s].empty()) {
            // A two-byte character is copied whole, because its second byte can equal a phrase key
            // such as 'D' (0x44) and must not be expanded. Reading s[1] stays within the text: at
            // worst it is the terminator, which fails the 0x40 test.
            piece = phrases[*s];
        } else if (*s >= 0x81 && *s <= 0xFE && s[1] >= 0x40) {
            piece = std::string_view(reinterpret_cast<const char*>(s), 2);
            step = 2;
        } else {
            piece = std::string_view(reinterpret_cast<const char*>(s), 1);
        }
        // Checked before appending, so no phrase or two-byte character is ever cut: with 100 bytes
        // written, an 8-byte phrase ends the loop.
        if (out.size() + piece.size() > kLimit)
            break;
        out += piece;
        s += step;
    }
    return out;
}

}  // namespace tavro
