#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "hqcalc/uZrHQDataType.h"

// The parameter sets of the built-in indicators and the indicators' pure
// computations: bars and integer parameters in, lines out.
namespace hqcalc {

// ---- Parameter sets --------------------------------------------------------

struct TIndicaParamDataItem {
    std::string Title;
    int32_t Value = 0;
};

struct TIndicaParamLabelItem {
    std::string Title;
    std::string ShowAttr;
};

using TIndicaParamDataItems = std::vector<TIndicaParamDataItem>;
using TIndicaParamLabelItems = std::vector<TIndicaParamLabelItem>;

struct TIndicaParamData {
    std::string IndicaName;
    std::string FullName;
    std::string CoorAttr;  // "PERCENTAGE" / "-PERCENTAGE" fix the value range at 0..100
    TIndicaParamDataItems Data;
    TIndicaParamLabelItems Labels;
};

using TIndicaParamSet = std::vector<TIndicaParamData>;

// The store of parameter sets, one per indicator name. A set is created,
// with five parameters of 0, the first time its name is looked up. Names
// are kept in ASCII upper case, so every spelling of a name reaches the
// same set. Not synchronised: a store serves one thread at a time.
class TZrIndicaParams {
public:
    static constexpr int32_t ParamCount = 5;

    // A copy of the named set (created on first use); changing the copy does
    // not change the store. An empty name gives an unnamed set.
    TIndicaParamData FindParamData(std::string_view Name);
    // Position of the named set, -1 when it was never looked up.
    int32_t LookUp(std::string_view IndicaName) const;
    // Parameter Index (0..4) of an existing set; anything else is ignored.
    void SetValue(std::string_view IndicaName, int32_t Index, int32_t Value);
    bool Modified() const { return FModified; }

private:
    static TIndicaParamData FindOrAddParamData(std::string_view Name, TIndicaParamSet& List);
    static int32_t IndexOfParamData(std::string_view Name, const TIndicaParamSet& List);

    TIndicaParamSet FItems0;  // consulted second
    TIndicaParamSet FItems;   // consulted first; SetValue and LookUp use it
    std::string FUserID;
    bool FModified = false;
};

// ---- Computations ----------------------------------------------------------
// Each takes the bars (n = number of entries of DateTime) and the integer
// parameters, and fills Result with its lines of n values (zeros where a
// step writes nothing). A failed guard leaves Result with no lines: too few
// bars for a period, a period below 1 where the indicator indexes bars by it
// (below 2 for KDJ, SLOWKD, CCI and SAR), or a record whose price and volume
// arrays are shorter than DateTime. No step divides by zero: where a divisor
// is 0 the line repeats its previous value (0 at the first bar) or keeps 0,
// as each indicator's rule says.

// Largest / smallest of Values[Start..End] (clipped to the array) and Init,
// Init taken in single precision.
double RangeMaxValue(std::span<const double> Values, int32_t Start, int32_t End, float Init);
double RangeMinValue(std::span<const double> Values, int32_t Start, int32_t End, float Init);

using THis = TZrStockHistoryData;
using TOut = TArrayArrayDouble;

// Moving-average family.
void ComputeMACD(const THis& His, int32_t Short, int32_t Long, int32_t Mid, TOut& Result);
void ComputeMTM(const THis& His, int32_t N, int32_t M, TOut& Result);
void ComputeROC(const THis& His, int32_t N, int32_t M, TOut& Result);
void ComputeBIAS(const THis& His, int32_t N1, int32_t N2, int32_t N3, TOut& Result);
TDoubleDynArray ComputeBIASLine(const THis& His, int32_t N);
void ComputeB3612(const THis& His, TOut& Result);
void ComputeOSC(const THis& His, int32_t N, int32_t M, TOut& Result);
void ComputeDMA(const THis& His, int32_t N1, int32_t N2, TOut& Result);
void ComputeTRIX(const THis& His, int32_t N, int32_t M, TOut& Result);
void ComputeBOLL(const THis& His, int32_t N, int32_t P, TOut& Result);
void ComputeTREND(const THis& His, int32_t N, int32_t UpPct, int32_t DownPct, TOut& Result);
void ComputeCHAIKIN(const THis& His, int32_t N1, int32_t N2, TOut& Result);
void ComputeMASS(const THis& His, int32_t N1, int32_t N2, TOut& Result);

// Oscillators.
void ComputeKDJ(const THis& His, int32_t N, TOut& Result);
void ComputeSLOWKD(const THis& His, int32_t N, int32_t M1, int32_t M2, int32_t M3, TOut& Result);
void ComputeWR(const THis& His, int32_t N, TOut& Result);
void ComputeRSI(const THis& His, int32_t N1, int32_t N2, TOut& Result);
TDoubleDynArray ComputeRSILine(const THis& His, int32_t N);
void ComputePSY(const THis& His, int32_t N, TOut& Result);
void ComputeCCI(const THis& His, int32_t N, TOut& Result);
void ComputeDMI(const THis& His, int32_t N, TOut& Result);
void ComputeBRAR(const THis& His, int32_t N, TOut& Result);
void ComputeCR(const THis& His, int32_t N, int32_t M1, int32_t M2, int32_t M3, int32_t M4, TOut& Result);
void ComputeVR(const THis& His, int32_t N, int32_t M, TOut& Result);

// Volume, path and stop indicators.
void ComputeOBV(const THis& His, TOut& Result);
void ComputeEMV(const THis& His, int32_t N, int32_t M, TOut& Result);
void ComputeTAPI(const THis& His, int32_t N, TOut& Result);
void ComputeWVAD(const THis& His, int32_t N, TOut& Result);
void ComputeASI(const THis& His, TOut& Result);
void ComputeSAR(const THis& His, int32_t N, TOut& Result);
void ComputeTWR(const THis& His, int32_t N, TOut& Result);

}  // namespace hqcalc
