/*
 * Runs a built-in indicator chosen by name. A constant table pairs each name with a small function
 * that hands its computation the parameters it takes out of a fixed array of five. The free
 * CalcIndica finds the entry, fills that array from the parameter set and calls the function; the
 * engine's method of the same name adds the held bars and the set from the store. IndicaValidStart
 * reads the same kind of set but does not consult the table.
 */
#include "hqcalc/uZrIndicaCalcEngine.h"

#include <algorithm>
#include <array>
#include <cassert>

namespace hqcalc {

namespace {

using Routine = void (*)(const TZrStockHistoryData&, const int32_t (&)[5], TArrayArrayDouble&);

// The functions capture nothing, so each converts to the plain pointer in run and the table needs
// no allocation.
struct Entry {
    std::string_view name;
    Routine run;
};

// In the order the names are matched.
const std::array<Entry, 29> kIndicators{{
    {"MACD", [](const THis& h, const int32_t (&p)[5], TOut& r) { ComputeMACD(h, p[0], p[1], p[2], r); }},
    {"MTM", [](const THis& h, const int32_t (&p)[5], TOut& r) { ComputeMTM(h, p[0], p[1], r); }},
    {"KDJ", [](const THis& h, const int32_t (&p)[5], TOut& r) { ComputeKDJ(h, p[0], r); }},
    {"RSI", [](const THis& h, const int32_t (&p)[5], TOut& r) { ComputeRSI(h, p[0], p[1], r); }},
    {"ROC", [](const THis& h, const int32_t (&p)[5], TOut& r) { ComputeROC(h, p[0], p[1], r); }},
    {"OBV", [](const THis& h, const int32_t (&)[5], TOut& r) { ComputeOBV(h, r); }},
    {"CCI", [](const THis& h, const int32_t (&p)[5], TOut& r) { ComputeCCI(h, p[0], r); }},
    {"PSY", [](const THis& h, const int32_t (&p)[5], TOut& r) { ComputePSY(h, p[0], r); }},
    {"WR", [](const THis& h, const int32_t (&p)[5], TOut& r) { ComputeWR(h, p[0], r); }},
    {"BRAR", [](const THis& h, const int32_t (&p)[5], TOut& r) { ComputeBRAR(h, p[0], r); }},
    {"BIAS", [](const THis& h, const int32_t (&p)[5], TOut& r) { ComputeBIAS(h, p[0], p[1], p[2], r); }},
    {"CR", [](const THis& h, const int32_t (&p)[5], TOut& r) { ComputeCR(h, p[0], p[1], p[2], p[3], p[4], r); }},
    {"B3612", [](const THis& h, const int32_t (&)[5], TOut& r) { ComputeB3612(h, r); }},
    {"OSC", [](const THis& h, const int32_t (&p)[5], TOut& r) { ComputeOSC(h, p[0], p[1], r); }},
    {"DMI", [](const THis& h, const int32_t (&p)[5], TOut& r) { ComputeDMI(h, p[0], r); }},
    {"EMV", [](const THis& h, const int32_t (&p)[5], TOut& r) { ComputeEMV(h, p[0], p[1], r); }},
    {"TAPI", [](const THis& h, const int32_t (&p)[5], TOut& r) { ComputeTAPI(h, p[0], r); }},
    {"DMA", [](const THis& h, const int32_t (&p)[5], TOut& r) { ComputeDMA(h, p[0], p[1], r); }},
    {"ASI", [](const THis& h, const int32_t (&)[5], TOut& r) { ComputeASI(h, r); }},
    {"TRIX", [](const THis& h, const int32_t (&p)[5], TOut& r) { ComputeTRIX(h, p[0], p[1], r); }},
    {"WVAD", [](const THis& h, const int32_t (&p)[5], TOut& r) { ComputeWVAD(h, p[0], r); }},
    {"VR", [](const THis& h, const int32_t (&p)[5], TOut& r) { ComputeVR(h, p[0], p[1], r); }},
    {"SAR", [](const THis& h, const int32_t (&p)[5], TOut& r) { ComputeSAR(h, p[0], r); }},
    {"BOLL", [](const THis& h, const int32_t (&p)[5], TOut& r) { ComputeBOLL(h, p[0], p[1], r); }},
    {"TREND", [](const THis& h, const int32_t (&p)[5], TOut& r) { ComputeTREND(h, p[0], p[1], p[2], r); }},
    {"SLOWKD", [](const THis& h, const int32_t (&p)[5], TOut& r) { ComputeSLOWKD(h, p[0], p[1], p[2], p[3], r); }},
    {"MASS", [](const THis& h, const int32_t (&p)[5], TOut& r) { ComputeMASS(h, p[0], p[1], r); }},
    {"CHAIKIN", [](const THis& h, const int32_t (&p)[5], TOut& r) { ComputeCHAIKIN(h, p[0], p[1], r); }},
    {"TWR", [](const THis& h, const int32_t (&p)[5], TOut& r) { ComputeTWR(h, p[0], r); }},
}};

// Scans the table in order and compares exactly, so "macd" finds nothing. The result points into
// the constant table and stays valid while the program runs.
const Entry* find(std::string_view name) {
    for (const auto& e : kIndicators)
        if (e.name == name)
            return &e;
    return nullptr;
}

// A set holds five parameters; missing ones read as 0.
int32_t param(const TIndicaParamData& set, std::size_t k) { return k < set.Data.size() ? set.Data[k].Value : 0; }

}  // namespace

bool IsBuiltInIndica(std::string_view Name) { return find(Name) != nullptr; }

// False means only that Result was not touched; an unknown name counts as answered, with an empty
// Result.
bool CalcIndica(std::string_view Name, const TZrStockHistoryData& His, const TIndicaParamData& Params,
                TArrayArrayDouble& Result) {
    const Entry* e = find(Name);
    if (!e) {
        Result.clear();
        return true;
    }
    int32_t p[5];
    for (std::size_t k = 0; k < 5; ++k)
        p[k] = param(Params, k);
    // Empty means no entries at all. A set newly made by the store has five entries of 0, passes
    // this test and runs with zeros.
    if (Params.Data.empty()) {
        if (Name != "PSY")
            return false;
        p[0] = 12;
    }
    e->run(His, p, Result);
    return true;
}

// With parameters 12, 26, 9 the largest is 26, and MACD gives max(12, 26) + 9 = 35. DMA with 10,
// 50 gives 10 + 50 = 60, and BOLL with 26, 2 gives 52.
int32_t IndicaValidStart(std::string_view Name, const TIndicaParamData& Params) {
    int32_t r = 0;
    for (const auto& item : Params.Data)
        r = std::max(r, item.Value);
    // Widened to 64 bits so that the sums below cannot overflow; the clamp at the end brings the
    // result back into the 32-bit range.
    const int64_t p0 = param(Params, 0), p1 = param(Params, 1), p2 = param(Params, 2);
    int64_t v = r;
    if (Name == "MACD")
        v = std::max(p0, p1) + p2;
    else if (Name == "DMA")
        v = p0 + std::max(p0, p1);
    else if (Name == "BOLL")
        v = 2 * static_cast<int64_t>(r);
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

void TZrStaticIndicaCalcEngine::SetHisData(std::shared_ptr<const TZrStockHistoryData> HisData) {
    FHisData = std::move(HisData);
}

bool TZrStaticIndicaCalcEngine::CalcIndica(std::string_view Name, TArrayArrayDouble& Result) {
    assert(FIndicaParam && "the engine needs its parameter store");
    // The name is tested before the store is asked, because FindParamData adds a set for a name it
    // does not know.
    if (!FIndicaParam || !IsBuiltInIndica(Name)) {
        Result.clear();
        return true;
    }
    // Stands in for a missing record, so the computation gets a valid reference in either case.
    static const TZrStockHistoryData kNoBars;
    const TZrStockHistoryData& his = FHisData ? *FHisData : kNoBars;
    // The qualification is needed: inside the class the plain name means this method, which hides
    // the free function.
    return hqcalc::CalcIndica(Name, his, FIndicaParam->FindParamData(Name), Result);
}

}  // namespace hqcalc
