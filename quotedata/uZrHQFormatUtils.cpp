/*
 * Turns quote values into display text and picks their colours by rules read from an XML file. An
 * item parses its format text once, on construction, into a kind and numbers; CalcAndFormat then
 * switches on that kind and leaves units, dates and name letters to the helpers at the top. The
 * manager owns groups of such items, lets several market names share one group, and finds the
 * market's group first and the field in it second. Items hold resolved colours and a raw cache
 * pointer, so ReLoadColor and SetServices must walk all of them when the colour scheme or the
 * cache changes.
 */
#include "quotedata/uZrHQFormatUtils.h"

#include <cmath>

#include "core/format/ZrFormat.h"
#include "core/xml/XmlHelpers.h"
#include "outside/tools/Tools.h"
#include "platform/text/Text.h"
#include "quotedata/QuoteDataErrors.h"
#include "quotedata/uZrHQDictionaryImpl.h"
#include "quotedata/uZrHQUtils.h"

namespace fs = std::filesystem;
using core::format::FormatFixed;

namespace quotedata {
namespace {

constexpr std::size_t kMaxPart = 50;  // a kind and its parameters are at most this long
constexpr double kWan = 1e4;
constexpr double kYi = 1e8;
constexpr double kWanYi = 1e12;

// Decimals as a format takes them.
int Decimals(std::int32_t d) { return d < 0 ? 0 : (d > 18 ? 18 : d); }

// Decimal counts come from format parameters and are not checked at parsing; here -1 becomes 0 and
// 40 becomes 18 before FormatFixed sees them.
std::string Fixed(double v, std::int32_t d) { return FormatFixed(v, Decimals(d)); }

// Scales by a fixed unit, whatever the size of v; ChineseUnit and MetricUnit choose theirs by
// magnitude. Kind 3 only appends the sign and does not multiply by 100, so 12.5 with one decimal
// gives "12.5%". Any other kind prints the plain number.
std::string Scaled(double v, std::int32_t d, int kind) {
    switch (kind) {
        case 1:
            return Fixed(v / kWan, d) + "万";
        case 2:
            return Fixed(v / kYi, d) + "亿";
        case 3:
            return Fixed(v, d) + "%";
        default:
            return Fixed(v, d);
    }
}

// The unit follows the magnitude, so negative values scale like positive ones: -123456 with d = 2
// is -12.3456 after division and gives "-12.35万". It is chosen before rounding, so 9999.6 stays
// below 万 and gives "10000".
std::string ChineseUnit(double v, std::int32_t d) {
    const double a = std::fabs(v);
    if (a >= kWanYi)
        return Fixed(v / kWanYi, d) + "万亿";
    if (a >= kYi)
        return Fixed(v / kYi, d) + "亿";
    if (a >= kWan)
        return Fixed(v / kWan, d) + "万";
    // Below 10000 the requested decimals are ignored and a whole number is shown.
    return Fixed(v, 0);
}

// The same scheme in steps of 1000: 1234567 with d = 2 gives "1.23M". Unlike ChineseUnit, a value
// too small for a unit keeps its d decimals.
std::string MetricUnit(double v, std::int32_t d) {
    const double a = std::fabs(v);
    if (a >= 1e12)
        return Fixed(v / 1e12, d) + "T";
    if (a >= 1e9)
        return Fixed(v / 1e9, d) + "G";
    if (a >= 1e6)
        return Fixed(v / 1e6, d) + "M";
    if (a >= 1e3)
        return Fixed(v / 1e3, d) + "K";
    return Fixed(v, d);
}

// Works on the digits of the rounded number: 12345678 gives "1234-56-78" with the year and "56/78"
// without. Text of any other length than 8, such as "0" for an unset value, gives an empty string.
std::string FormatDateInt(double v, bool AWithYear) {
    const std::string s = Fixed(v, 0);
    if (s.size() != 8)
        return {};
    return AWithYear ? s.substr(0, 4) + "-" + s.substr(4, 2) + "-" + s.substr(6, 2)
                     : s.substr(4, 2) + "/" + s.substr(6, 2);
}

std::string FormatHHMM(double v) {
    std::string s = Fixed(v, 0);
    if (s.size() < 5 || s.size() > 6)
        return {};
    // A morning hour loses its leading zero as a number: 93000 becomes "093000" and then "09:30".
    // The seconds are dropped, not rounded.
    if (s.size() == 5)
        s.insert(0, "0");
    return s.substr(0, 2) + ":" + s.substr(2, 2);
}

// Letters of the name prefix: each byte of n, most significant first, is a
// character code that counts when its position lists it.
std::string NamePrefix(double Value, std::string_view AKind) {
    const bool wx = AKind == "PRENAME" || AKind == "PRENAMEEB" || AKind == "PRENAMEEBQZ";
    const double scaled = std::trunc(Value * 100);
    // The range test comes before the cast because converting a NaN, an infinity or a double
    // beyond the int64 range is undefined; those count as 0 and give no letters. The second cast
    // keeps the low 32 bits, which are the four bytes read below.
    const auto n = static_cast<std::uint32_t>(
        std::isfinite(scaled) && std::fabs(scaled) < 9.2e18 ? static_cast<std::int64_t>(scaled) : 0);
    const std::string_view allowed[4] = {".HY", ".ACS", wx ? ".IJMNVWX" : ".IJMNV", ".ACEFLO"};
    std::string out;
    for (int pos = 0; pos < 4; ++pos) {
        const char c = static_cast<char>((n >> (24 - 8 * pos)) & 0xFF);
        // A letter counts only at its own position. With n = 0x48414900 the bytes are 'H', 'A',
        // 'I' and 0; the first three are in their lists and the zero is skipped, so the result is
        // "HAI".
        if (c != 0 && allowed[pos].find(c) != std::string_view::npos)
            out += c;
    }
    return out;
}

std::string TradePhase(double Value) {
    static const char* const kPhases[] = {"开市前",       "开盘集合竞价", "连续竞价阶段", "盘中临时停牌",
                                          "收盘集合竞价", "集中竞价闭市", "协议转让结束", "闭市"};
    const double t = std::trunc(Value);
    // The range test guards the array index and also turns NaN away, since its comparisons are
    // false. The fraction is cut off, so 2.9 picks entry 2.
    return t >= 0 && t <= 7 ? kPhases[static_cast<int>(t)] : "";
}

// AKind is the parameter text as written in the format. Unlike the kind before the colon it is not
// upper-cased, so "TradePhase" matches and "TRADEPHASE" falls through to the empty result.
std::string FormatString(double Value, std::string_view AKind) {
    // A value of -1 means nothing to show for every kind. It must be tested first: under
    // HISHIGHDAYS it would otherwise count as not positive and give "历史新高".
    if (std::fabs(Value + 1) < 0.00001)
        return {};
    if (AKind == "PRENAME" || AKind == "PRENAMEEB" || AKind == "PRENAMEQZ")
        return NamePrefix(Value, AKind);
    if (AKind == "TradePhase")
        return TradePhase(Value);
    if (AKind == "DAYFOLLOWED")
        return Value == 1 ? "New" : Fixed(Value, 0);
    if (AKind == "HISHIGHDAYS")
        return Value > 0 ? Fixed(Value, 0) : "历史新高";
    return {};
}

}  // namespace

TZrHQFormatItem::TZrHQFormatItem(std::string AIndexId, std::string AFormatText, std::string ACompareTo,
                                 std::string AHColor, std::string ALColor, std::string AEqColor, std::string ADefColor,
                                 IZrCache* ACache)
    : FIndexId(std::move(AIndexId)),
      FFormatText(std::move(AFormatText)),
      FCompareTo(std::move(ACompareTo)),
      sHColor(std::move(AHColor)),
      sLColor(std::move(ALColor)),
      sEqColor(std::move(AEqColor)),
      sDefColor(std::move(ADefColor)),
      FCache(ACache) {
    // Parsing needs FFormatText in place and runs only here. A later change to that public field
    // would leave the kind and numbers as they were.
    Parse();
}

void TZrHQFormatItem::Parse() {
    const std::string_view t = FFormatText;
    if (t.empty()) {
        FKind = TKind::Empty;
        return;
    }
    FKind = TKind::Pattern;
    // Text without a leading bracket, or too short to hold a kind, is an ordinary number pattern.
    if (t.size() <= 2 || t.front() != '[')
        return;
    const std::size_t colon = t.find(':', 1);
    const std::size_t close = t.find(']', 1);
    // find gives npos when a character is absent, and npos is larger than any index, so the
    // minimum is whichever delimiter comes first. Both searches start at 1, so kindEnd - 1 cannot
    // wrap below zero.
    const std::size_t kindEnd = std::min(colon, close);
    const std::string kind = platform::text::asciiUpper(t.substr(1, std::min(kindEnd - 1, kMaxPart)));
    // For "[ROUNDUNIT:10000:0:2]" the kind is "ROUNDUNIT" and the parameter text "10000:0:2". A
    // colon after the closing bracket does not start parameters.
    if (colon != std::string_view::npos && colon < close)
        FParamText = std::string(t.substr(colon + 1, std::min(close - colon - 1, kMaxPart)));
    static const std::pair<std::string_view, TKind> kKinds[] = {
        {"CALCUNIT", TKind::CalcUnit},           {"ROUNDUNIT", TKind::RoundUnit},
        {"ROUNDUNITE", TKind::RoundUnitE},       {"ROUNDUNITC", TKind::RoundUnitC},
        {"ROUNDUNITS", TKind::RoundUnitS},       {"FORMATDATE", TKind::FormatDate},
        {"ROUNDUNITPLUS", TKind::RoundUnitPlus}, {"LFADDZERO", TKind::LfAddZero},
        {"FORMATSTRING", TKind::FormatString},   {"MANAGEMENTCOMPANY", TKind::ManagementCompany}};
    for (const auto& [name, k] : kKinds)
        if (kind == name)
            FKind = k;
    if (FKind == TKind::Pattern)
        return;  // an unknown kind: the whole text is the pattern
    if (!FParamText.empty())
        SplitToList(FParamText, ':', FParams);
    // The numbers are read now; a malformed one fails each formatting.
    auto need = [&](std::size_t n) {
        // A short list is only recorded here. CalcAndFormat checks the flag before it indexes
        // FParams, so the count asked for must cover the highest index its case uses without a
        // check of its own.
        FMissing = FParams.size() < n;
        return !FMissing;
    };
    // A conversion error is kept as text instead of leaving the constructor, so one bad format
    // does not stop the manager from loading the remaining items.
    try {
        switch (FKind) {
            case TKind::CalcUnit:
                if (need(4)) {
                    FNum0 = StrToFloat(FParams[0]);
                    FInt1 = StrToInt(FParams[1]);
                }
                break;
            case TKind::RoundUnit:
                if (need(3)) {
                    FNum0 = StrToFloat(FParams[0]);
                    FInt2 = StrToInt(FParams[2]);
                }
                break;
            case TKind::RoundUnitE:
                if (need(3)) {
                    FNum0 = StrToFloat(FParams[0]);
                    FInt1 = StrToInt(FParams[1]);
                    FInt2 = StrToInt(FParams[2]);
                }
                break;
            case TKind::RoundUnitC:
            case TKind::RoundUnitS:
                // These two kinds take the whole parameter text as one number, so a missing number
                // shows up as a conversion error and not as a missing parameter.
                FInt0 = StrToInt(FParamText);
                break;
            case TKind::RoundUnitPlus:
                if (need(1))
                    FInt0 = StrToInt(FParams[0]);
                break;
            case TKind::LfAddZero:
                // Here a malformed width counts as 0, which means no padding, and raises no error.
                FInt0 = platform::text::parseInt32(FParamText).value_or(0);
                break;
            default:
                break;
        }
    } catch (const EConvertError& e) {
        FError = e.what();
    }
}

// Called only when FMissing or FError is set. The missing parameter goes first because no number
// was read in that case and FError is empty.
void TZrHQFormatItem::Fail() const {
    if (FMissing)
        throw EListError("List index out of bounds: the format \"" + FFormatText + "\" lacks a parameter");
    throw EConvertError(FError);
}

std::string TZrHQFormatItem::CalcAndFormat(double Value) const {
    if (FMissing || !FError.empty())
        Fail();
    switch (FKind) {
        case TKind::Empty:
            return core::format::FloatToStr(Value);
        case TKind::Pattern:
            return core::format::FormatFloat(FFormatText, Value);
        // With "[CALCUNIT:100:2:4:4]" FNum0 is 100, FInt1 is 2 and operator "4" divides: 123456789
        // becomes 1234567.89, and unit "4" shows it as "123.46万".
        case TKind::CalcUnit: {
            double r;
            const std::string& op = FParams[2];
            if (op == "1")
                r = Value + FNum0;
            else if (op == "2")
                r = Value - FNum0;
            else if (op == "3")
                r = Value * FNum0;
            else if (op == "4")
                r = Value / FNum0;
            else
                return {};  // no such operator: no value to show
            // Units "3" to "6" apply one fixed scale through Scaled; "1" and "2" let the size of
            // the result choose the suffix. An unknown code gives an empty text, as an unknown
            // operator does.
            const std::string& unit = FParams[3];
            if (unit == "3")
                return Scaled(r, FInt1, 0);
            if (unit == "4")
                return Scaled(r, FInt1, 1);
            if (unit == "5")
                return Scaled(r, FInt1, 2);
            if (unit == "6")
                return Scaled(r, FInt1, 3);
            if (unit == "1")
                return MetricUnit(r, FInt1);
            if (unit == "2")
                return ChineseUnit(r, FInt1);
            return {};
        }
        // FNum0 is the threshold and FInt2 the decimals. With "10000:0:2", 123.456 lies below and
        // gives "123.46", while 12345.6 gives "12346". Mode "3" works the other way round: whole
        // numbers below, 亿 with decimals from the threshold up.
        case TKind::RoundUnit: {
            const bool below = std::fabs(Value) < FNum0;
            const std::string& mode = FParams[1];
            if (mode == "0")
                return below ? Scaled(Value, FInt2, 0) : Scaled(Value, 0, 0);
            if (mode == "1")
                return below ? Scaled(Value, FInt2, 2) : Scaled(Value, 0, 2);
            if (mode == "3")
                return below ? Scaled(Value, 0, 0) : Scaled(Value, FInt2, 2);
            return {};
        }
        case TKind::RoundUnitE:
            // FNum0 decides only the number of decimals; the suffix still comes from MetricUnit's
            // own limits.
            return MetricUnit(Value, std::fabs(Value) >= FNum0 ? FInt1 : FInt2);
        case TKind::RoundUnitC:
            return ChineseUnit(Value, FInt0);
        case TKind::RoundUnitS:
            return ChineseUnit(Value, Value >= kYi ? FInt0 : 0);
        case TKind::FormatDate:
            return FormatDateInt(Value, true);
        case TKind::RoundUnitPlus: {
            std::string t(platform::text::trim(Fixed(Value, FInt0), " "));
            if (Value > 0)
                t.insert(0, "+");
            // The second parameter matters only when the text is exactly "0", so it is checked
            // here and not at parsing; a format with one parameter works for other values.
            if (t == "0") {
                if (FParams.size() < 2)
                    throw EListError("List index out of bounds: the format \"" + FFormatText + "\" lacks a parameter");
                if (FParams[1] == "0")
                    return {};
            }
            return t;
        }
        case TKind::LfAddZero: {
            std::string s = core::format::FloatToStr(Value);
            // The signed comparison lets a zero or negative width through without padding and
            // keeps the subtraction positive. With width 6, 1234 becomes "001234".
            if (static_cast<std::int32_t>(s.size()) < FInt0)
                s.insert(0, static_cast<std::size_t>(FInt0) - s.size(), '0');
            return s;
        }
        case TKind::FormatString:
            return FormatString(Value, FParamText);
        case TKind::ManagementCompany: {
            ZrPtr<IFundManagementCompany> funds = zrCacheGet<IFundManagementCompany>(FCache, "IFundManagementCompany");
            // Without the fund service the text is empty. The value is rounded to the nearest id,
            // not truncated.
            return funds ? funds->GetFundCompany(static_cast<std::int32_t>(std::lround(Value))) : std::string();
        }
    }
    return {};
}

// The type of the second argument selects the overload: a double gives a time, a bool a date.
// Neither of the two looks at the parsed kind, so malformed parameters do not make them throw.
std::string TZrHQFormatItem::CalcAndFormat(double, double ANotherValue) const { return FormatHHMM(ANotherValue); }

std::string TZrHQFormatItem::CalcAndFormat(double Value, bool) const {
    return FormatDateInt(Value, platform::text::asciiEqualNoCase(FFormatText, "NEEDYEAR"));
}

std::uint32_t TZrHQFormatItem::GetColor(double srcValue, double CompareValue, bool AHisDefColor) const {
    if (AHisDefColor)
        return FDefColor;
    // Differences under 1e-8 count as equal, so floating-point noise does not colour an unchanged
    // value.
    if (std::fabs(srcValue - CompareValue) < 1e-8)
        return FEqColor;
    if (srcValue > CompareValue)
        return FHtColor;
    if (srcValue < CompareValue)
        return FLtColor;
    // Reached when no comparison holds, as with a NaN on either side.
    return FDefColor;
}

void TZrHQFormatItem::ResolveColors(IQuoteColorManager* AColors) {
    // A null colour manager also gives 0 for all four. The results are stored, so GetColor needs
    // no manager.
    auto resolve = [&](const std::string& key) { return AColors && !key.empty() ? AColors->GetColor(key) : 0u; };
    FHtColor = resolve(sHColor);
    FLtColor = resolve(sLColor);
    FEqColor = resolve(sEqColor);
    FDefColor = resolve(sDefColor);
}

TZrHQFormatManager::TZrHQFormatManager(const fs::path& AFile, IQuoteColorManager* AColorMgr,
                                       ZrPtr<IZrHQSecurityManager> AHQSecInfo, const TZrHQDictionaryImpl* ADictionary,
                                       ZrPtr<IZrCache> ACache)
    : m_ColorMgr(AColorMgr),
      FHQSecInfo(std::move(AHQSecInfo)),
      FDictionary(ADictionary),
      FCache(std::move(ACache)),
      Ffilename(AFile) {
    pugi::xml_document doc;
    if (LoadQuoteXml(AFile, doc, "column formats") != TXmlLoad::Loaded)
        return;
    ForEachElement(doc.document_element(), [&](pugi::xml_node groupNode) {
        std::vector<std::string> names;
        for (const std::string& n : SplitString(core::GetXMLDOMAttrText(groupNode, "name"), ','))
            if (auto t = platform::text::trim(n, " "); !t.empty())
                names.emplace_back(t);
        // A group that names no market could never be looked up, so it is not built.
        if (names.empty())
            return;
        auto group = std::make_unique<TGroup>();
        ForEachElement(groupNode, [&](pugi::xml_node n) {
            auto item = std::make_unique<TZrHQFormatItem>(
                core::GetXMLDOMAttrText(n, "name"), core::GetXMLDOMAttrText(n, "format"),
                core::GetXMLDOMAttrText(n, "compareto"), core::GetXMLDOMAttrText(n, "gtcolor"),
                core::GetXMLDOMAttrText(n, "ltcolor"), core::GetXMLDOMAttrText(n, "eqcolor"),
                core::GetXMLDOMAttrText(n, "defcolor"), FCache.get());
            item->ResolveColors(m_ColorMgr);
            // The key is copied out before the item is moved into the map. A second item with an
            // equal key is dropped, since emplace keeps the entry already there.
            const std::string key = item->FIndexId;
            group->emplace(key, std::move(item));
        });
        // A market name listed by several groups stays with the first.
        for (const std::string& name : names)
            FMarketList.emplace(name, group.get());
        // FMarketList keeps plain pointers to the groups. They stay valid while the vector grows
        // because only the unique_ptr moves, not the map it owns.
        FLstAllItems.push_back(std::move(group));
    });
}

TZrHQFormatManager::~TZrHQFormatManager() = default;

void TZrHQFormatManager::SetServices(ZrPtr<IZrHQSecurityManager> AHQSecInfo, const TZrHQDictionaryImpl* ADictionary,
                                     ZrPtr<IZrCache> ACache) {
    FThread.check();
    FHQSecInfo = std::move(AHQSecInfo);
    FDictionary = ADictionary;
    // Replacing FCache may release the old cache, so each item must get the new pointer before it
    // formats again.
    FCache = std::move(ACache);
    for (const auto& group : FLstAllItems)
        for (auto& [name, item] : *group)
            item->SetCache(FCache.get());
}

TZrHQFormatManager::TGroup* TZrHQFormatManager::GroupOf(std::string_view AMarketName) const {
    FThread.check();
    auto it = FMarketList.find(AMarketName);
    return it == FMarketList.end() ? nullptr : it->second;
}

TZrHQFormatItem* TZrHQFormatManager::ItemOf(TGroup* AGroup, std::string_view AName) const {
    FThread.check();
    if (!AGroup)
        return nullptr;
    auto it = AGroup->find(AName);
    return it == AGroup->end() ? nullptr : it->second.get();
}

TZrHQFormatItem* TZrHQFormatManager::GetDataFormatObjByName(std::int32_t AMarketType,
                                                            std::string_view AIndexName) const {
    FThread.check();
    if (!FHQSecInfo)
        return nullptr;
    return ItemOf(GroupOf(FHQSecInfo->GetHQTypeByID(AMarketType)), AIndexName);
}

TZrHQFormatItem* TZrHQFormatManager::GetDataFormatObjByHQType(std::string_view AHQType,
                                                              std::string_view AIndexName) const {
    FThread.check();
    return ItemOf(GroupOf(AHQType), AIndexName);
}

TZrHQFormatItem* TZrHQFormatManager::GetDataFormatObjByID(std::int32_t AMarketType, std::int32_t AIndexID) const {
    FThread.check();
    const TZrHQDictionaryItem* field = FDictionary ? FDictionary->GetDictionaryItem(AIndexID) : nullptr;
    TGroup* group = FHQSecInfo ? GroupOf(FHQSecInfo->GetHQTypeByID(AMarketType)) : nullptr;
    // The fallback replaces the group, not the field: a market with its own group never borrows a
    // field from "A.SH" and shows its own "NewPrice" item instead. The result is still null when
    // the chosen group has no "NewPrice", or when "A.SH" is absent too.
    if (!group)
        group = GroupOf("A.SH");
    TZrHQFormatItem* item = field ? ItemOf(group, field->FName) : nullptr;
    return item ? item : ItemOf(group, "NewPrice");
}

// Items are updated in place, so pointers handed out earlier stay valid and show the new colours.
std::int32_t TZrHQFormatManager::ReLoadColor() {
    FThread.check();
    for (const auto& group : FLstAllItems)
        for (auto& [name, item] : *group)
            item->ResolveColors(m_ColorMgr);
    return 0;
}

fs::path FormatColumnsFile() { return tools::ResolveEtcFile("HQ/FormatColumns.xml"); }

}  // namespace quotedata
