/*
 * Sorts a security into a kind and answers which subject-file prefix, command and function right
 * go with that kind. F9SecTypeOf finds the kind from the stock-type letters and the code; prefix
 * and command then come from one constant table, the right from a switch. The sample functions go
 * the other way, from a command id to a security. No state changes here, and unknown input gives a
 * default instead of an error.
 */
#include "deepinfo/data/uZrF9SecRules.h"

#include <array>

#include "platform/text/Text.h"

namespace deepinfo::data {

namespace {

// The rows do not reverse: six bond kinds share 3401, and stHKStock, stOverSeaStock and stOthers
// share both prefix and command. Keep the array size equal to the number of rows: one row too many
// does not compile, and one too few leaves a zeroed row at the end that F9SecTypeMappings would
// still count.
constexpr std::array<TZrF9SecTypeMapping, 23> kMappings{{
    {stStock, "stock", 1401},
    {stFund, "fund", 2401},
    {stIndex, "index", 4201},
    {stMSCIIndex, "miindex", 4202},
    {stWarrant, "qz", 1401},
    {stConvertibleBond, "cbond", 3401},
    {stCorpBond, "qbond", 3401},
    {stFinaBond, "fbond", 3401},
    {stNationalBond, "zbond", 3401},
    {stCBBills, "pbond", 3401},
    {stShortTermFinaBill, "qbond", 3401},
    {stHKStock, "CHINAOVERSEASTOCK", 5201},
    {stHKWarrant, "hkqz", 5202},
    {stFiscal, "lc", 2964},
    {stTrader, "jhlc", 2965},
    {stPrivate, "xt", 2966},
    {stFutures, "futures", 6202},
    {stFuturesIndex, "futuresindex", 6201},
    {stTWStock, "twstock", 5203},
    // The index futures' own command: the Taiwan-stock command would ask
    // for a right that has nothing to do with them.
    {stIndexFutures, "IndexFutures", 6201},
    {stOverSeaStock, "CHINAOVERSEASTOCK", 5201},
    {stOverSeaFutures, "CHINAOVERfutures", 6202},
    {stOthers, "CHINAOVERSEASTOCK", 5201},
}};

// Null for a kind without a row, such as stNone; the two getters turn that into an empty prefix or
// 0.
const TZrF9SecTypeMapping* rowOf(TZrF9SecType ASecType) {
    for (const TZrF9SecTypeMapping& m : kMappings)
        if (m.FSecType == ASecType)
            return &m;
    return nullptr;
}

bool is(std::string_view AText, std::initializer_list<std::string_view> AOptions) {
    for (std::string_view o : AOptions)
        if (platform::text::asciiEqualNoCase(AText, o))
            return true;
    return false;
}

bool firstIsJ(std::string_view ACode) { return !ACode.empty() && (ACode.front() == 'J' || ACode.front() == 'j'); }

}  // namespace

const TZrF9SecTypeMapping* F9SecTypeMappings(int& ACount) {
    ACount = static_cast<int>(kMappings.size());
    return kMappings.data();
}

std::string GetF9SubjectPrefix(TZrF9SecType ASecType) {
    const TZrF9SecTypeMapping* m = rowOf(ASecType);
    return m ? m->FPrefix : "";
}

std::uint32_t GetF9CommandID(TZrF9SecType ASecType) {
    const TZrF9SecTypeMapping* m = rowOf(ASecType);
    return m ? m->FCommandID : 0;
}

// The first match wins, so a narrower test must stand before a broader one on the same letters.
// Type letters must match as a whole, in either case. stNone, stShortTermFinaBill and
// stFuturesIndex are never returned.
TZrF9SecType F9SecTypeOf(std::string_view AStockType, std::string_view AZelmCode) {
    const std::string upper = platform::text::asciiUpper(AZelmCode);
    const std::string_view t = AStockType;
    if (is(t, {"A", "B", "T"}))
        return stStock;
    if (is(t, {"J"}))
        return stFund;
    if (is(t, {"Z", "ZC"}))
        return stNationalBond;
    if (is(t, {"P"}))
        return stCBBills;
    if (is(t, {"Q", "DQ"}))
        return stCorpBond;
    if (is(t, {"K"}))
        return stConvertibleBond;
    if (is(t, {"F"}))
        return stFinaBond;
    if (is(t, {"QZ"}))
        return stWarrant;
    if (is(t, {"X"}))
        return stHKStock;
    if (is(t, {"XW"}))
        return stHKWarrant;
    // Must come before the plain "O" test: "O" with "1101.TW" is stTWStock, "O" without ".TW" goes
    // on to stOverSeaStock, and "ORD" without it ends as stOthers.
    if (is(t, {"ORD", "O"}) && upper.find(".TW") != std::string::npos)
        return stTWStock;
    // Index futures are told apart by their code as written: "if0701" is a
    // commodity code of another exchange.
    if (is(t, {"FU"}) && AZelmCode.find("IF") != std::string_view::npos)
        return stIndexFutures;
    // A code with none of these markets leaves the loop and becomes stFutures below, as
    // "CU0801.SHF" does; "cu3.lme" is stOverSeaFutures.
    if (is(t, {"FU"}))
        for (const char* market : {".CBT", ".NYM", ".CMX", ".IPE", ".NYB", ".ICE", ".CME", ".LME"})
            if (upper.find(market) != std::string::npos)
                return stOverSeaFutures;
    if (is(t, {"FU", "NM"}))
        return stFutures;
    if (is(t, {"O"}))
        return stOverSeaStock;
    // "133333.MI" contains "133" and gives stMSCIIndex; "000300.SH" gives stIndex.
    if (is(t, {"S"}))
        return AZelmCode.find("133") != std::string_view::npos ? stMSCIIndex : stIndex;
    if (is(t, {"LC", "YHLC"}))
        return firstIsJ(AZelmCode) ? stTrader : stFiscal;
    // "J11041.OF" is stTrader, "000001.OF" is stFund.
    if (is(t, {"OF"}))
        return firstIsJ(AZelmCode) ? stTrader : stFund;
    if (is(t, {"XT"}))
        return stPrivate;
    return stOthers;
}

std::string F9FunctionRight(TZrF9SecType ASecType) {
    // Without a default label, a compiler that checks switches over enums can report a new kind
    // that has no case. Such a kind gets empty text, like stOverSeaStock and stNone.
    switch (ASecType) {
        case stStock:
        case stIndex:
        case stWarrant:
        // Asks for the stock right, although stFuturesIndex, with the same command 6201, asks for
        // the futures one.
        case stIndexFutures:
        case stOthers:
            return "F_F9STOCK";
        case stMSCIIndex:
            return "F_MSCIINDEX";
        case stFund:
        case stFiscal:
        case stPrivate:
        case stTrader:
            return "F_F9FUND";
        case stConvertibleBond:
        case stCorpBond:
        case stFinaBond:
        case stNationalBond:
        case stCBBills:
        case stShortTermFinaBill:
            return "F_F9BOND";
        case stHKStock:
        case stHKWarrant:
            return "F_F9HKSTOCK";
        case stFutures:
        case stFuturesIndex:
        case stOverSeaFutures:
            return "F_WH_FUTURES";
        case stTWStock:
            return "F_F9TWSTOCK";
        case stOverSeaStock:
        case stNone:
            break;
    }
    return {};
}

bool F9RoleSeesEveryKind(std::string_view ARole) { return is(ARole, {"S2", "S7"}); }

// These codes must stay equal to the ones F9SampleSecurity returns when AHKKnown is true, or a
// cache lookup of one would say nothing about the other.
std::string F9LongHKSample(std::uint32_t ACommandID) {
    switch (ACommandID) {
        case 5201:
            return "00001.HK";
        case 5202:
            return "01295.HK";
        default:
            return {};
    }
}

// Some samples carry the marks F9SecTypeOf looks for, such as the "J" of 2965, the "133" of 4202
// and the "IF" of 6201; a replacement without them would be sorted into another kind.
std::string F9SampleSecurity(std::uint32_t ACommandID, bool AHKKnown) {
    switch (ACommandID) {
        case 1401:
            return "600000.SH";
        case 2401:
            return "500001.SH";
        // 2402 has a sample but no row in kMappings, so GetF9CommandID does not return it.
        case 2402:
            return "000001.OF";
        case 2964:
            return "LC073653.LC";
        case 2965:
            return "J11041.OF";
        case 2966:
            return "XT111568.XT";
        case 3401:
            return "010107.SH";
        case 4201:
            return "000300.SH";
        case 4202:
            return "133333.MI";
        case 5201:
            return AHKKnown ? "00001.HK" : "0001.HK";
        case 5202:
            return AHKKnown ? "01295.HK" : "1295.HK";
        case 5203:
            return "1101.TW";
        case 6201:
            return "IF0701.CFF";
        case 6202:
            return "CU0801.SHF";
        default:
            return {};
    }
}

}  // namespace deepinfo::data
