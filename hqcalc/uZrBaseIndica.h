#pragma once

#include <memory>
#include <string>

#include "hqcalc/uZrHQDataType.h"

namespace hqcalc {

class TZrIndicaParams;
class TZrStaticIndicaCalcEngine;

// One computed indicator for one consumer: its name, its output lines and
// their value range. The owner assigns the engine and the parameter store
// (neither owned) before the first SetHisData. Not synchronised: one thread at
// a time, the engine's.
class TBaseIndica {
public:
    explicit TBaseIndica(std::string AIndicaName);

    // Recomputes Data over the bars (shared with the engine, not copied);
    // without bars Data has no lines.
    void SetHisData(std::shared_ptr<const TZrStockHistoryData> HisData);
    // The computed lines themselves.
    const TArrayArrayDouble& Data() const { return FData; }
    const TArrayArrayDouble& GetData() const { return FData; }

    // MaxValue and MinValue from the lines between bar f and bar l, skipping
    // the bars before the indicator's valid start; 100 and 0 for a set whose
    // coordinate attribute is a percentage.
    void GetMaxMinValue(int32_t f, int32_t l);
    float MaxValue() const { return FMaxValue; }
    float MinValue() const { return FMinValue; }

    const std::string& IndicaName() const { return FIndicaName; }
    // Refuses a name whose parameter set comes back unnamed (the empty name).
    void SetIndicaName(const std::string& Value);

    TZrIndicaParams* IndicaParam() const { return FIndicaParam; }
    void SetIndicaParam(TZrIndicaParams* Value) { FIndicaParam = Value; }
    TZrStaticIndicaCalcEngine* IndicaCalcEngine() const { return FIndicaCalcEngine; }
    void SetIndicaCalcEngine(TZrStaticIndicaCalcEngine* Value) { FIndicaCalcEngine = Value; }

    // Flags that belong to the owner.
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value) { FEnabled = Value; }
    bool Focused() const { return FFocused; }
    void SetFocused(bool Value) { FFocused = Value; }

private:
    int32_t GetValidStart();

    TArrayArrayDouble FData;
    float FMaxValue = 0;
    float FMinValue = 0;
    std::string FIndicaName;
    TZrIndicaParams* FIndicaParam = nullptr;
    TZrStaticIndicaCalcEngine* FIndicaCalcEngine = nullptr;
    bool FEnabled = true;
    bool FFocused = false;
};

}  // namespace hqcalc
