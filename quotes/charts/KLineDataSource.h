#pragma once

// What the K-line panes read from their security's data object: numbered
// series of doubles (one value per bar), the bars' dates and what the local
// history store holds. The page frame adapts its data object to this; tests
// hand in plain vectors. Called from the charts' handlers on their frame's
// thread, which the graphics frame checks (platform::ThreadAffinity).

#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quotedata {
class IZrHQSecurityNew;
}

namespace quotes::charts {

// History items of the bars.
enum TKLineItem : std::int32_t {
    kItemDateTime = 0,
    kItemOpen = 1,
    kItemClose = 2,
    kItemAverage = 3,
    kItemPrevClose = 4,
    kItemHigh = 5,
    kItemLow = 6,
    kItemAmount = 7,
    kItemVolume = 8,
    kItemPrevSettle = 108,
    kItemValidity = 137,
    kItemDownloadIndex = 159,
};

// The time of day (HHMMSS) of a date-time of the data layer, to the
// nearest second, as the bars' times read.
inline std::int32_t BarTimeOfDateTime(double ADateTime) {
    const auto s = static_cast<std::int32_t>(std::lround((ADateTime - std::floor(ADateTime)) * 86400.0)) % 86400;
    return s / 3600 * 10000 + s / 60 % 60 * 100 + s % 60;
}

// A secondary security of the data collection (an attached code) as the
// price pane brings its history up to the view.
struct TKLineSecondary {
    std::string SecurityID;
    // Its local history store: first and last date "YYYYMMDD", empty when none.
    std::string LocalStartDate, LocalEndDate;
    std::int32_t BarCount = 0;
    std::int32_t OldestBarDate = 0;  // yyyymmdd; 0 without bars
};

// Sends a history request for a secondary security: the frame's network
// adapter implements it beside widgets::IHQNetAdapter (type 3 day bars, 4
// minute bars; dates "YYYYMMDD" or "0").
class IKLineHistoryRequester {
public:
    virtual ~IKLineHistoryRequester() = default;
    virtual void RequestKLineHisData(const std::string& start, const std::string& end, std::uint32_t widgetID,
                                     const std::string& securityID, std::int32_t type) = 0;
    // The same for a data object held outside the pane's collection (an
    // attached security); by default found by its code.
    virtual void RequestAttachedHisData(const std::string& start, const std::string& end, std::uint32_t widgetID,
                                        quotedata::IZrHQSecurityNew* data, const std::string& securityID,
                                        std::int32_t type) {
        (void)data;
        RequestKLineHisData(start, end, widgetID, securityID, type);
    }
};

// The volume-at-price distribution of a run of bars: price levels in
// hundredths from MinPrice to MaxPrice, Data[level - Base] the volume there.
struct TKLineChipData {
    std::int32_t Base = 0;
    std::int32_t MinPrice = 0;
    std::int32_t MaxPrice = 0;
    double MaxValue = 0;
    std::int32_t Len = 0;
    std::vector<double> Data;
};

class IKLineDataSource {
public:
    virtual ~IKLineDataSource() = default;
    virtual std::string SecurityID() = 0;
    virtual std::string SecurityName() = 0;
    virtual void SetCycleType(std::int32_t cycle) = 0;
    // Makes an item ready before it is read: the MA items 10-17 with [type,
    // period], indicator lines with their parameters, others with none.
    virtual void Prepare(std::int32_t item, const std::vector<double>& params) = 0;
    // The item's values, one per bar from bar 0; empty when none.
    virtual std::span<const double> Series(std::int32_t item) = 0;
    // The first bar of an item that holds a value (for the MA items the period).
    virtual std::int32_t DataStartCycle(std::int32_t item) = 0;
    // The bar's date (yyyymmdd) and time (HHMMSS); 0 outside the bars.
    virtual std::int32_t BarDate(std::int32_t bar) = 0;
    virtual std::int32_t BarTime(std::int32_t bar) = 0;
    // The bar of a date; between bars `left` takes the earlier one; negative
    // when there is none.
    virtual std::int32_t CycleByDate(std::int32_t date, bool left) = 0;
    // The locally held history: first and last date "YYYYMMDD" (empty when
    // none), and whether its newest and oldest parts are complete.
    virtual std::string HistoryDataStartDate() = 0;
    virtual std::string HistoryDataEndDate() = 0;
    virtual bool HisLocalDataNew() = 0;
    virtual bool HisLocalDataOld() = 0;

    // Another security of the data collection (an indicator line's own
    // security, "881001.ZL"), added on first use; null when the source holds
    // no others.
    virtual IKLineDataSource* OtherSecurity(const std::string& code) {
        (void)code;
        return nullptr;
    }
    // The secondary securities of the data collection, in its order; none by default.
    virtual std::vector<TKLineSecondary> SecondarySecurities() { return {}; }
    // The distribution of the bars first..last; none by default.
    virtual TKLineChipData ChipData(std::int32_t first, std::int32_t last) {
        (void)first;
        (void)last;
        return {};
    }

    // The data object's ex-rights adjustment (mode 1136 none, 1137 forward,
    // 1138 backward; automatic, or from a yyyymmdd date) and its display of
    // suspended days; a source without them ignores both.
    virtual void SetHQAFInfo(bool bIsAuto, std::int32_t mode, double date) {
        (void)bIsAuto;
        (void)mode;
        (void)date;
    }
    virtual bool IsSuspention() { return false; }
    virtual void SetIsSuspention(bool value) { (void)value; }
    // The text of an item's entry (item 9: the ex-rights event of a date).
    virtual std::string TextByCycle(std::int32_t item, double key) {
        (void)item;
        (void)key;
        return {};
    }

    // Drops the locally stored history of the current cycle, so that the
    // next request fetches it whole; a source without a store ignores it.
    virtual void ClearLocalData() {}

    std::int32_t BarCount() { return static_cast<std::int32_t>(Series(kItemDateTime).size()); }
};

}  // namespace quotes::charts
