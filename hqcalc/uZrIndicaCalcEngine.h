#pragma once

#include <memory>
#include <string_view>

#include "hqcalc/uZrHQDataType.h"
#include "hqcalc/uZrIndicaParams.h"

namespace hqcalc {

// The 29 built-in indicators by name (matched exactly, with case): the
// named computation runs over His with the parameters of Params; a name
// outside the list empties Result. A set without parameters leaves Result
// as it is (and the answer is false), except PSY, which then runs with
// N = 12.
bool CalcIndica(std::string_view Name, const TZrStockHistoryData& His, const TIndicaParamData& Params,
                TArrayArrayDouble& Result);

// Whether Name is one of the 29 built-in indicator names.
bool IsBuiltInIndica(std::string_view Name);

// The first bar from which the indicator's lines are worth ranging: the
// largest parameter of the set; for MACD max(short, long) + signal, for DMA
// N1 + max(N1, N2), for BOLL twice the largest parameter (parameters as
// stored, before any computation raises them).
int32_t IndicaValidStart(std::string_view Name, const TIndicaParamData& Params);

// The shared calculation engine: holds the bars being computed and the
// parameter store, and dispatches by indicator name. Not synchronised: an
// engine serves one thread at a time, and a bar assignment and the
// calculation after it must not interleave with another caller's.
class TZrStaticIndicaCalcEngine {
public:
    // The bars are shared, not copied; null counts as a record without bars.
    void SetHisData(std::shared_ptr<const TZrStockHistoryData> HisData);
    const std::shared_ptr<const TZrStockHistoryData>& HisData() const { return FHisData; }

    // The store is not owned; it must outlive the engine's calculations.
    void SetIndicaParam(TZrIndicaParams* Value) { FIndicaParam = Value; }
    TZrIndicaParams* IndicaParam() const { return FIndicaParam; }

    // Computes the named indicator over the held bars with the store's set of
    // that name. Without a parameter store nothing is computed (and Result is
    // emptied). False when Result was left as it was (a set without
    // parameters).
    bool CalcIndica(std::string_view Name, TArrayArrayDouble& Result);

private:
    std::shared_ptr<const TZrStockHistoryData> FHisData;
    TZrIndicaParams* FIndicaParam = nullptr;
};

}  // namespace hqcalc
