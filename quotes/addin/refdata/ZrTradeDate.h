#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "core/contracts/ITradeDate.h"
#include "quotes/addin/refdata/RefDataReader.h"

namespace quotes::addin::refdata {

// The trading calendar ("ITradeDate") over "CNTRADEDATES.DAT": one date
// yyyymmdd per line, ascending, the last line the latest trading day.
class TzrTradeDate : public TZrRefCounted, public ITradeDate {
public:
    // The most days the "latest" look-ups reach back.
    static constexpr std::int32_t kMaxBackDays = 250;

    explicit TzrTradeDate(TRefDataLog ALog = {});

    // Reads the etc folder's file.
    void LoadData();
    // False when the file does not exist or cannot be opened.
    bool LoadFromFile(const std::filesystem::path& AFile);

    std::int32_t GetLatestDate() override;
    std::int32_t GetLatestDateBef(std::int32_t ABeforedays) override;
    void GetLatestDateMonth(std::vector<std::int32_t>& AList) override;
    void GetLatestDatePeriod(std::int32_t ACount, std::vector<std::int32_t>& AList) override;
    void GetDatePeriod(std::int32_t ADate, std::int32_t APeriodDays, std::vector<std::int32_t>& AList) override;
    void GetQuarterDates(std::int32_t AQuarter, std::vector<std::int32_t>& AList) override;
    void GetQuarterDates24(std::vector<std::int32_t>& AList) override;
    void GetQuarterDatesAll(std::vector<std::int32_t>& AList) override;

    const std::vector<std::int32_t>& TradeDates() const { return FTradeDates; }

private:
    void QuarterDates(bool AMarch, bool AJune, bool ASeptember, bool ADecember, std::vector<std::int32_t>& AList) const;

    std::vector<std::int32_t> FTradeDates;
    TRefDataLog FLog;
};

}  // namespace quotes::addin::refdata
