#include "hqcalc/uZrBaseIndica.h"

#include <algorithm>
#include <cassert>

#include "hqcalc/uZrIndicaCalcEngine.h"
#include "hqcalc/uZrIndicaParams.h"

namespace hqcalc {

TBaseIndica::TBaseIndica(std::string AIndicaName) : FIndicaName(std::move(AIndicaName)) {}

void TBaseIndica::SetHisData(std::shared_ptr<const TZrStockHistoryData> HisData) {
    assert(FIndicaCalcEngine && "the indicator needs its engine");
    if (!FIndicaCalcEngine)
        return;
    const bool noBars = !HisData || HisData->DateTime.empty();
    FIndicaCalcEngine->SetHisData(std::move(HisData));
    if (noBars) {
        FData.clear();
        return;
    }
    // The lines are recomputed in place, reusing their storage; a calculation
    // that leaves its output alone leaves Data without lines, as a fresh
    // matrix would be.
    if (!FIndicaCalcEngine->CalcIndica(FIndicaName, FData))
        FData.clear();
}

int32_t TBaseIndica::GetValidStart() {
    if (!FIndicaParam)
        return 0;
    return IndicaValidStart(FIndicaName, FIndicaParam->FindParamData(FIndicaName));
}

void TBaseIndica::GetMaxMinValue(int32_t f, int32_t l) {
    const int32_t s = std::max(GetValidStart(), f);
    if (FIndicaParam) {
        const TIndicaParamData set = FIndicaParam->FindParamData(FIndicaName);
        if (set.CoorAttr == "PERCENTAGE" || set.CoorAttr == "-PERCENTAGE") {
            FMaxValue = 100;
            FMinValue = 0;
            return;
        }
    }
    FMaxValue = -1000000000;
    FMinValue = 1000000000;
    for (const auto& line : FData) {
        FMaxValue = static_cast<float>(RangeMaxValue(line, s, l, FMaxValue));
        FMinValue = static_cast<float>(RangeMinValue(line, s, l, FMinValue));
    }
}

void TBaseIndica::SetIndicaName(const std::string& Value) {
    assert(FIndicaParam && "the indicator needs its parameter store");
    if (!FIndicaParam)
        return;
    if (!FIndicaParam->FindParamData(Value).IndicaName.empty())
        FIndicaName = Value;
}

}  // namespace hqcalc
