#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "core/contracts/ZrInterface.h"
#include "hqcalc/CycleDataCalc.h"
#include "platform/thread/ThreadAffinity.h"

namespace hqcalc {
class TZrIndicaParams;
class TZrStaticIndicaCalcEngine;
}  // namespace hqcalc

// The K-line cycle data of one security in the quote layer: the pure rows of
// hqcalc fed from the security's services, with the day history kept in the
// local K-line cache. Main thread only, like the security that owns it.
namespace quotedata {

class IGlobalRealTimeData;
class IRealTimeItem;
class IZrHQSecurityManager;

// What the stock-type map says about a code; found false when it knows none.
struct TCycleSecurityFacts {
    bool found = false;
    std::string stockType;
    std::string exchange;
    std::string hisDir;
    double volumeHisDiv = 1.0;
    double volumeRealTimeDiv = 1.0;
    std::int32_t marketCloseTime = 0;
};
using TCycleSecurityFactsProc = std::function<TCycleSecurityFacts(const std::string&)>;
// Whether the user holds a function right ("4011", "F_CAPITALFLOW").
using TCycleRightProc = std::function<bool(const std::string&)>;

class TZrHQCycleDataImpl {
public:
    // ADataDir is the user's data folder (the cache lives under HQ/). The
    // engine and store are shared program-wide and must outlive this object.
    TZrHQCycleDataImpl(std::filesystem::path ADataDir, hqcalc::TZrStaticIndicaCalcEngine* AEngine,
                       hqcalc::TZrIndicaParams* AParams, std::int32_t AQuoteItemCount);
    // Saves the day history; a failure is logged, never thrown.
    ~TZrHQCycleDataImpl();
    TZrHQCycleDataImpl(const TZrHQCycleDataImpl&) = delete;
    TZrHQCycleDataImpl& operator=(const TZrHQCycleDataImpl&) = delete;

    void SetSecurityFactsProc(TCycleSecurityFactsProc AProc) { FSecurityFacts = std::move(AProc); }
    // Takes each new code's stock-type facts from the map (nullptr: none).
    void SetHQSecurityManager(IZrHQSecurityManager* AValue);
    // The special series read live values from the store's item of the code;
    // a new trading day in the live quote clears that item.
    void SetGlobalRealTimeData(IGlobalRealTimeData* AValue);
    void SetRightProc(TCycleRightProc AProc) { FRight = std::move(AProc); }
    hqcalc::TCycleDataCalc& Calc() { return FCalc; }
    const hqcalc::TCycleDataCalc& Calc() const { return FCalc; }

    const std::string& GetSecurityID() const { return FCalc.GetSecurityID(); }
    // A code other than the current one (ignoring case) empties everything.
    void SetSecurityID(const std::string& ACode);
    std::uint32_t GetCycleType() const { return FCalc.GetCycleType(); }
    // Saves the day history (a failure is logged), empties the series, and
    // reads the cache of the new cycle.
    void SetCycleType(std::uint32_t ACycle);
    bool SetData(const hqcalc::TZrTavroData& AData, std::int32_t ADataType) {
        FThread.check();
        return FCalc.SetData(AData, ADataType);
    }
    // The history status of the last history package (newest and oldest
    // part complete); a new code or cycle starts at newest only.
    bool GetHisLocalDataNew() const { return FCalc.LocalDataNew(); }
    bool GetHisLocalDataOld() const { return FCalc.LocalDataOld(); }

    // Copies the listing facts, the ex-rights and circulation lists.
    void Clone(TZrHQCycleDataImpl& ATarget) const { FCalc.CopyTo(ATarget.FCalc); }

    // The cache of the current cycle (week, month and year read "Day");
    // false without a code or without a data folder.
    bool ReadHistoryData();
    // Merges the day history into the cache; false without a code or data
    // folder and for week, month and year. Throws std::system_error when
    // the file cannot be written.
    bool SaveHistoryData();
    bool RefreshHistoryData();
    // With ANeed: deletes the cache file of the current cycle folder and
    // empties the series. Always true.
    bool ClearLocalData(bool ANeed);
    std::filesystem::path GetHistoricalDataPath(std::uint32_t ACycle) const;
    // Rows 83-96 need the right of their data family; every other row is open.
    bool IsAuthorize(std::int32_t ARowID) const;

private:
    // Saves where no caller can take an exception: logs a failure.
    void SaveLogged(const char* AWhen) noexcept;
    // The store's item of the code, looked up again when the cached one is
    // gone, invalid or of another code.
    ZrPtr<IRealTimeItem> RealTimeItem();

    std::filesystem::path FDataDir;
    std::string FHisDir;
    TCycleSecurityFactsProc FSecurityFacts;
    TCycleRightProc FRight;
    ZrPtr<IGlobalRealTimeData> FGlobalRealTimeData;
    ZrPtr<IRealTimeItem> FRealTimeDataItem;
    hqcalc::TCycleDataCalc FCalc;
    platform::ThreadAffinity FThread;
};

}  // namespace quotedata
