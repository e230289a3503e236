#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/thread/ThreadAffinity.h"
#include "quotedata/indicators/IndicaXml.h"

// The moving-average settings of the K-line charts ("MAParam.xml"): groups
// of up to eight average periods with an average type, and five volume
// averages, as the installation ships them and as the user changed them.
namespace indicators {

struct TMAParamItem {
    int32_t Value = 0;  // period in bars; 0 when hidden
    bool Visible = false;
    bool operator==(const TMAParamItem&) const = default;
};

using TMAParamData = std::array<TMAParamItem, 8>;
using TVMAParamData = std::array<TMAParamItem, 5>;

struct TMACfgParam {
    std::string Title;
    uint32_t Period = 0;  // K-line cycle type 1120..1123
    uint32_t MAType = 0;  // 1130 PMA, 1131 EXPMA, 1132 HMA, 1133 LMA
    TMAParamData Data{};
    bool operator==(const TMACfgParam&) const = default;
};

using TMACfgParamSet = std::vector<TMACfgParam>;

// Main thread only.
class TMACfgMgr : public SettingsFiles {
public:
    TMACfgMgr() : SettingsFiles("MAParam") {}

    // Reads the installation file and the user file (rebuilding the user file
    // from the installation's groups when it is missing or unreadable).
    void LoadParamSet();
    // Writes the user file; false (and a log line) when it cannot.
    bool SaveParamSet();

    // A copy of user / installation group Index; false, and Param unchanged,
    // when there is no such group.
    bool GetParam(int32_t Index, TMACfgParam& Param) const;
    bool GetDefaultParam(int32_t Index, TMACfgParam& Param) const;
    bool SetParam(int32_t Index, const TMACfgParam& Param);

    // Volume average Index (0..4); other indexes are ignored.
    bool GetVolItem(int32_t Index, TMAParamItem& Item) const;
    bool GetDefaultVolItem(int32_t Index, TMAParamItem& Item) const;
    void SetVolItem(int32_t Index, const TMAParamItem& Item);
    const TVMAParamData& VMA() const {
        FThread.check();
        return FItemsVol;
    }
    void SetVMA(const TVMAParamData& Value) {
        FThread.check();
        FItemsVol = Value;
    }

    int32_t UserPeramValue() const {
        FThread.check();
        return FUserParamSet;
    }
    void SetUserPeramValue(int32_t Value) {
        FThread.check();
        FUserParamSet = Value;
    }
    int32_t ParamTotal() const {
        FThread.check();
        return static_cast<int32_t>(FItems.size());
    }

    // Names and codes; they use no state of the manager.
    static uint32_t GetMAType(std::string_view MATypeString);
    static std::string GetMATypeString(uint32_t mat);
    static uint32_t GetKLinePeriod(std::string_view PeriodString);
    static std::string GetKLinePeriodName(uint32_t Period);

private:
    TMACfgParamSet FItemsDefault;
    TMACfgParamSet FItems;
    TVMAParamData FItemsVolDefault{};
    TVMAParamData FItemsVol{};
    int32_t FUserParamSet = 0;
};

}  // namespace indicators
