#pragma once

// The quote data layer's per-security data object as the K-line panes read
// it: the series are copied out of the object once per change of its data
// (Reset) and then served from here, so a repaint reads no library.
// Main thread only, like the pane that owns it; the graphics frame checks the
// dispatch that reaches it (platform::ThreadAffinity).

#include "platform/thread/ThreadAffinity.h"
#include "quotes/charts/KLineDataSource.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quotedata {
class TZrHQNewSecurity;
}

namespace quotes::charts {

class TKLineSecuritySource : public IKLineDataSource {
public:
    // The object is the frame's data pool's; not owned. Null: no data.
    void Bind(quotedata::TZrHQNewSecurity* sec);
    quotedata::TZrHQNewSecurity* Bound() const { return m_sec; }
    // Forgets what was read (the object's data changed).
    void Reset();
    // The security's name by code (the security cache's); the code without one.
    std::function<std::string(const std::string&)> NameOf;

    std::string SecurityID() override;
    std::string SecurityName() override;
    void SetCycleType(std::int32_t cycle) override;
    void Prepare(std::int32_t item, const std::vector<double>& params) override;
    std::span<const double> Series(std::int32_t item) override;
    std::int32_t DataStartCycle(std::int32_t item) override;
    std::int32_t BarDate(std::int32_t bar) override;
    std::int32_t BarTime(std::int32_t bar) override;
    std::int32_t CycleByDate(std::int32_t date, bool left) override;
    std::string HistoryDataStartDate() override;
    std::string HistoryDataEndDate() override;
    bool HisLocalDataNew() override;
    bool HisLocalDataOld() override;
    void ClearLocalData() override;
    TKLineChipData ChipData(std::int32_t first, std::int32_t last) override;
    void SetHQAFInfo(bool bIsAuto, std::int32_t mode, double date) override;
    bool IsSuspention() override;
    void SetIsSuspention(bool value) override;
    std::string TextByCycle(std::int32_t item, double key) override;
    // The data object's member of the code (see MemberSecurity), read
    // through a source of its own; Bind and Reset reach those too.
    IKLineDataSource* OtherSecurity(const std::string& code) override;

private:
    void ReadDates();

    quotedata::TZrHQNewSecurity* m_sec = nullptr;
    std::map<std::int32_t, std::vector<double>> m_series;
    std::vector<std::int32_t> m_dates, m_times;
    bool m_datesRead = false;
    // The data object holds each row still until it is prepared: the dates
    // are prepared once after each reset, before anything reads them or a
    // row is prepared without them.
    bool m_datesPrepared = false;
    // Kept for the source's life: panes hold them by pointer.
    std::map<std::string, std::unique_ptr<TKLineSecuritySource>> m_others;
    platform::ThreadAffinity FThread;
};

}  // namespace quotes::charts
