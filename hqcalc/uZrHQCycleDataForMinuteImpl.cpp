/*
 * Sorts one security's minute quotes and deals into bars and turns them into numbered rows of
 * doubles, which callers read by row id and index. Data comes in through the setters and
 * RefreshMinuteData; Prepare then computes a row into FReturnData, and GetCyclearrayPtr and
 * GetCycleData return what was last computed there. The minute function and the real-time quote
 * have to be in place before the minute list, because times are mapped to bars and a missing
 * opening price is taken from the quote while the list is stored. Rows 205 to 207 are derived from
 * row 201, so that row is prepared first. In the price and average rows a zero means "no value
 * yet" and is filled from the entry before it.
 */
#include "hqcalc/uZrHQCycleDataForMinuteImpl.h"

#include "platform/text/Text.h"

#include "hqcalc/PackageValues.h"
#include "hqcalc/QuoteValues.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace hqcalc {

namespace {

// A latest price has to lie strictly between zero and this value to replace the last bar's price.
constexpr double kPriceCeiling = 99999999;

// Lengthens a row with zeros and does not shorten it, so a row can stay longer than FLength; loops
// over rows therefore stop at FLength and not at the row's size. A length of zero or less changes
// nothing.
void Grow(TDoubleDynArray& ARow, std::int32_t ALength) {
    if (ALength > 0 && ARow.size() < static_cast<std::size_t>(ALength))
        ARow.resize(static_cast<std::size_t>(ALength));
}

// A minute's entry of a change row: 206 the ratio (0 without a previous
// close), 205 and 207 the change itself.
double ChangeEntry(std::int32_t AID, double APrice, double APrevClose) {
    // A fraction and not a percentage: 10.5 against a previous close of 10 gives 0.05.
    if (AID == 206)
        return APrevClose != 0 ? (APrice - APrevClose) / APrevClose : 0;
    // With a previous close of 0 the change is the whole price.
    return APrice - APrevClose;
}

}  // namespace

// The table gets its full size here, so Row() does not have to grow it for the ids used in this
// code. Methods that hold references to two rows at once depend on that, since growing the table
// would leave the first reference dangling.
TZrHQCycleDataToMinuteImpl::TZrHQCycleDataToMinuteImpl() : FReturnData(kRowCount) {}

std::int32_t TZrHQCycleDataToMinuteImpl::MinuteToBar(double ATime) const {
    // Without the minute function every time counts as outside the day, so no item finds a bar.
    if (!FMinuteMomentProc)
        return -1;
    const std::int32_t b = FMinuteMomentProc(ATime);
    return b > kMaxBar ? -1 : b;
}

// Splits the minutes into hours and minutes of a date-time: 570 becomes 9/24 + 30/1440, which is
// 09:30. Values from 1440 up give a date-time above 1, of which the minute function reads the
// fraction, so 1500 means 01:00.
std::int32_t TZrHQCycleDataToMinuteImpl::MinutesToBar(double AMinutes) const {
    const std::int32_t m = TruncToInt(AMinutes);
    if (m < 0 || m >= 2 * 1440)
        return -1;
    return MinuteToBar((m / 60) / 24.0 + (m % 60) / 1440.0);
}

// Access for writing: an id past the end grows the table, which invalidates references taken
// earlier. Reading goes through GetCyclearrayPtr, which leaves the table alone.
TDoubleDynArray& TZrHQCycleDataToMinuteImpl::Row(std::int32_t AID) {
    if (AID < 0)
        throw std::out_of_range("row id");
    if (FReturnData.size() <= static_cast<std::size_t>(AID))
        FReturnData.resize(static_cast<std::size_t>(AID) + 1);
    return FReturnData[static_cast<std::size_t>(AID)];
}

// Replaces zeros with the entry before them: 10, 0, 0, 11 becomes 10, 10, 10, 11. Entry 0 is left
// as it is, so callers give it a value first, or leading zeros would remain.
void TZrHQCycleDataToMinuteImpl::ForwardFill(TDoubleDynArray& ARow) const {
    const std::size_t n = std::min(ARow.size(), static_cast<std::size_t>(std::max(FLength, 0)));
    for (std::size_t i = 1; i < n; ++i)
        if (ARow[i] == 0)
            ARow[i] = ARow[i - 1];
}

void TZrHQCycleDataToMinuteImpl::SetSecurityID(const std::string& ACode) {
    if (platform::text::asciiEqualNoCase(ACode, FSecurityID))
        return;
    FSecurityID = ACode;
    FreeResources();
    FSuspensionTime = 0;
}

void TZrHQCycleDataToMinuteImpl::SetStockTypeInfo(const std::string& AStockType, const std::string& AExchange) {
    FStockTypeStr = AStockType;
    FSecExchange = AExchange;
}

// Drops the day's data but keeps what describes the security and its surroundings: the code, the
// stock type and exchange, the three service functions and the quote's Flag.
void TZrHQCycleDataToMinuteImpl::FreeResources() {
    const std::int32_t flag = FRealTimeQuote.Flag;
    FRealTimeQuote = {};
    FRealTimeQuote.Flag = flag;
    FOldDateMinuteData.clear();
    F24DealData.clear();
    FDealData.clear();
    FEveryBillDeal.clear();
    FOrders.clear();
    FMFNList.clear();
    FBEASKList.clear();
    FTrendList.clear();
    FMBETList.clear();
    FLiangBiList.clear();
    FFuPositionList.clear();
    FBidAskTotalList.clear();
    FLingxianList.clear();
    FEstimateSettleList.clear();
    // The rows become empty but stay in the table, so ids remain valid and Row() need not grow it.
    FReturnData.assign(kRowCount, {});
    FLength = FDealLength = FDealBeginNumber = FDealSize = FOrdersSize = 0;
    FIsFixFuPosition = FIsHisFuPositionExist = FIsHisBidAskDataExist = FIsFixBidAskDataList = false;
    FIsHisLingxianDataExist = FIsFixLingxianDataList = FIsHisEstSettleExist = FIsFixEstSettleList = false;
    FSuspensionTime = 0;
    FLast5AV = FLiangBi = FFuPosition = FFuPrevPosition = 0;
    FOrdersCount = 0;
    FIndLead = FEstimate = FBidVol = FAskVol = 0;
}

void TZrHQCycleDataToMinuteImpl::SetRealTimeQuote(const TZrRealTimeQuote& AValue) {
    const double fu = FRealTimeQuote.FuPrevClose;
    FRealTimeQuote = AValue;
    FRealTimeQuote.FuPrevClose = fu;
}

void TZrHQCycleDataToMinuteImpl::SetDealData(const TDealData& AValue) {
    // Deals are added to those already held with no check for repeats. To load a list afresh, call
    // InitDeal first.
    for (const TDealDataItem& d : AValue)
        if (d.Price > 0 && d.Volume > 0)
            FDealData.push_back(d);
}

void TZrHQCycleDataToMinuteImpl::SetTFDealData(const TDealData& AValue) {
    if (AValue.size() == 24)
        F24DealData = AValue;
    else
        F24DealData.insert(F24DealData.end(), AValue.begin(), AValue.end());
}

void TZrHQCycleDataToMinuteImpl::SetOldDateMinuteData(const TStockDayMinuteQuote& AItems) {
    // An empty list is no news and leaves the stored day untouched; it does not clear it.
    if (AItems.empty())
        return;
    // Rows are rebuilt at once just when an earlier list is being replaced, as they may have been
    // computed from it. After a first load they wait for Prepare.
    const bool rebuild = !FOldDateMinuteData.empty();
    FOldDateMinuteData.clear();
    const std::int32_t cur = MinuteToBar(FRealTimeQuote.TradeDateTime);
    std::int32_t last = MinuteToBar(AItems.back().DateTime);
    if (cur > last)
        last = cur;
    // This sets the starting size only. Three items whose last one falls in bar 100 start with 3
    // entries, and the loop below grows the list when it meets a later bar.
    if (last >= static_cast<std::int32_t>(AItems.size()))
        last = static_cast<std::int32_t>(AItems.size()) - 1;
    if (last >= 0 && FOldDateMinuteData.size() < static_cast<std::size_t>(last) + 1)
        FOldDateMinuteData.resize(static_cast<std::size_t>(last) + 1, TStockDayMinuteQuoteItem{});
    std::int32_t maxb = 0;
    std::int32_t b = cur;
    for (const TStockDayMinuteQuoteItem& item : AItems) {
        // An item without a price is skipped whole, its volume and amount included.
        if (item.Price == 0)
            continue;
        // After the loop b is the bar of the last priced item. If no item had a price it is still
        // the quote's own bar, and the day is laid out up to there.
        b = MinuteToBar(item.DateTime);
        maxb = std::max(maxb, b);
        if (b >= 0 && b <= last) {
            // Items that share a bar are merged: time, price and average come from the last of
            // them, while amount and volume add up.
            TStockDayMinuteQuoteItem& bar = FOldDateMinuteData[static_cast<std::size_t>(b)];
            bar.DateTime = item.DateTime;
            bar.Price = item.Price;
            bar.AvPrice = item.AvPrice;
            bar.Amount += item.Amount;
            bar.Volume += item.Volume;
        } else if (b > last) {
            FOldDateMinuteData.resize(static_cast<std::size_t>(b) + 1, TStockDayMinuteQuoteItem{});
            FOldDateMinuteData[static_cast<std::size_t>(b)] = item;
            // Moving last along makes a second item for this bar take the merging branch instead
            // of overwriting the first.
            last = b;
        }
    }
    // For items in time order b equals maxb and the length is b + 1: a last priced item in bar 120
    // gives 121 bars. A b of -1, for a time outside the day, gives length 0 and an empty list.
    if (maxb > 0 && b < maxb && FLength < maxb)
        FLength = maxb + 1;
    else
        FLength = std::max(b + 1, 0);
    FOldDateMinuteData.resize(static_cast<std::size_t>(FLength), TStockDayMinuteQuoteItem{});
    if (FLength > 0) {
        // Gives the fill below a starting price when the opening bar had no item.
        if (FOldDateMinuteData[0].Price == 0)
            FOldDateMinuteData[0].Price = FRealTimeQuote.PrevClose;
        for (std::size_t i = 1; i < FOldDateMinuteData.size(); ++i) {
            TStockDayMinuteQuoteItem& bar = FOldDateMinuteData[i];
            // A minute without an item repeats the time, price and average of the bar before it.
            // Amount and volume stay 0, as nothing was traded in it.
            if (bar.Price == 0) {
                bar.DateTime = FOldDateMinuteData[i - 1].DateTime;
                bar.Price = FOldDateMinuteData[i - 1].Price;
                bar.AvPrice = FOldDateMinuteData[i - 1].AvPrice;
            }
        }
    }
    if (rebuild)
        RebuildBaseSeries();
}

void TZrHQCycleDataToMinuteImpl::RefreshMinuteData(const TStockDayMinuteQuote& AItems) {
    if (AItems.empty())
        return;
    const TStockDayMinuteQuoteItem& item = AItems.front();
    const std::int32_t a = MinuteToBar(item.DateTime);
    if (a < 0)
        return;
    const auto n = static_cast<std::int32_t>(FOldDateMinuteData.size());
    // An update for a bar before the last one is dropped; one for the last bar is added to it
    // below.
    if (a < n - 1)
        return;
    if (n == 0) {
        if (a <= 0)
            return;
        FOldDateMinuteData.resize(static_cast<std::size_t>(a) + 1, TStockDayMinuteQuoteItem{});
    } else if (a > n - 1) {
        FOldDateMinuteData.resize(static_cast<std::size_t>(a) + 1, TStockDayMinuteQuoteItem{});
        // Skipped minutes get the new item's price with no volume or amount. With 10 bars and an
        // update for bar 13, bars 10 to 12 are filled this way, bar 13 takes the item and FLength
        // becomes 14.
        for (std::int32_t i = std::max(FLength, 0); i < a; ++i) {
            TStockDayMinuteQuoteItem& bar = FOldDateMinuteData[static_cast<std::size_t>(i)];
            bar = {item.DateTime, item.Price, 0, 0, item.AvPrice};
        }
        FLength = a + 1;
    }
    TStockDayMinuteQuoteItem& bar = FOldDateMinuteData[static_cast<std::size_t>(a)];
    bar.DateTime = item.DateTime;
    bar.Price = item.Price;
    bar.AvPrice = item.AvPrice;
    // Amount and volume are added to the bar, so an update has to carry the increase since the
    // last one and not the minute's running total.
    bar.Amount += item.Amount;
    bar.Volume += item.Volume;
}

void TZrHQCycleDataToMinuteImpl::InitDeal() {
    FDealData.clear();
    // These rows are emptied here because PrepareDeals, given an empty list, clears no more than
    // its first row, and the others would go on showing the old deals.
    for (std::int32_t id : {222, 223, 224, 225, 226, 228, 266, 272})
        Row(id).clear();
}

void TZrHQCycleDataToMinuteImpl::Init24Deal() {
    F24DealData.clear();
    // PrepareDeals leaves rows 214 and up as they are when this list is empty, so they have to be
    // emptied here.
    for (std::int32_t id : {214, 215, 216, 217, 218, 220, 265})
        Row(id).clear();
}

bool TZrHQCycleDataToMinuteImpl::ClearNonSeriesData(bool ANeed) {
    if (ANeed) {
        FDealData.clear();
        F24DealData.clear();
        FEveryBillDeal.clear();
        FDealLength = FDealSize = FDealBeginNumber = 0;
        // The range includes row 221, the lead bars, which are computed again by the next
        // Prepare(221). The minute bars and rows 201 to 207 are kept.
        for (std::int32_t id = 214; id <= 240; ++id)
            Row(id).clear();
    }
    return ANeed;
}

double TZrHQCycleDataToMinuteImpl::GetGlobalDataByName(const std::string& AName) const {
    return FGlobalValue ? FGlobalValue(AName) : 0.0;
}

std::int32_t TZrHQCycleDataToMinuteImpl::GetCycleLength(std::int32_t id) const {
    // The ids listed here answer with a count kept elsewhere, whatever their row holds. Any other
    // id answers with the length of its row as last prepared.
    switch (id) {
        case 200:
            return FOldDateMinuteData.empty() ? 0 : FLength;
        case 219:
            return static_cast<std::int32_t>(F24DealData.size());
        case 227:
            return static_cast<std::int32_t>(FDealData.size());
        case 234:
            return FDealLength;
        case 240:
            // One more than the stored size, so that the size itself is still a valid index: 5
            // gives a length of 6. Zero stays zero and means no data.
            return FDealSize > 0 ? FDealSize + 1 : 0;
        case 259:
            return FOrdersSize > 0 ? FOrdersSize + 1 : 0;
        default:
            return static_cast<std::int32_t>(GetCyclearrayPtr(id).size());
    }
}

const TDoubleDynArray& TZrHQCycleDataToMinuteImpl::GetCyclearrayPtr(std::int32_t id) const {
    // Static, so that the reference returned for an unknown id stays valid after the call.
    static const TDoubleDynArray kEmpty;
    if (id < 0 || static_cast<std::size_t>(id) >= FReturnData.size())
        return kEmpty;
    return FReturnData[static_cast<std::size_t>(id)];
}

// Index of the first non-zero entry. The result is 0 for an empty or all-zero row as well as for a
// row that starts with a value.
std::int32_t TZrHQCycleDataToMinuteImpl::GetDataStartCycle(std::int32_t id) const {
    const TDoubleDynArray& row = GetCyclearrayPtr(id);
    for (std::size_t i = 0; i < row.size(); ++i)
        if (row[i] != 0)
            return static_cast<std::int32_t>(i);
    return 0;
}

void TZrHQCycleDataToMinuteImpl::GetCycleData(std::int32_t id, std::int32_t index, double& AValue) const {
    const TDoubleDynArray& row = GetCyclearrayPtr(id);
    // An index outside the row reads as 0, the same as an entry without a value.
    AValue = index >= 0 && static_cast<std::size_t>(index) < row.size() ? row[static_cast<std::size_t>(index)] : 0.0;
}

bool TZrHQCycleDataToMinuteImpl::IsAuthorize(std::int32_t id) const {
    // Either of the two names is enough. Without a rights function the ids in the ranges below are
    // refused, while all others stay open.
    const auto holds = [&](const char* a, const char* b) {
        return FFunctionRight && (FFunctionRight(a) || FFunctionRight(b));
    };
    if (id >= 241 && id <= 249)
        return holds("4016", "F_TICKCOUNT");
    if (id >= 250 && id <= 251)
        return holds("4011", "F_CAPITALFLOW");
    if (id >= 252 && id <= 255)
        return holds("4015", "F_FUNDGAME");
    if (id >= 256 && id <= 257)
        return holds("4017", "F_BULLBEAR");
    return true;
}

double TZrHQCycleDataToMinuteImpl::GetCycleDateTime(std::int32_t ACycle) {
    // Bar 0 is minute 570 (09:30) and bar 120 is 690 (11:30). Bar 121 jumps over the break to 780
    // (13:00), and bar 241 is 900 (15:00).
    const std::int32_t minutes = ACycle <= 120 ? 570 + ACycle : 780 + (ACycle - 121);
    return minutes / 1440.0;
}

// Writes the average price line up to and including bar AUpTo. Apart from making sure of entry 0
// it does not lengthen the row, so the caller sizes it first; entries past the end point keep
// their values.
void TZrHQCycleDataToMinuteImpl::CalcAvgPriceLine(TDoubleDynArray& ARow, std::int32_t AUpTo) const {
    if (FOldDateMinuteData.empty()) {
        ARow.clear();
        return;
    }
    const TZrRealTimeQuote q = FRealTimeQuote;
    Grow(ARow, 1);
    const TStockDayMinuteQuoteItem& first = FOldDateMinuteData[0];
    // A suspended security starts at its previous close. Otherwise an average of 0.1 or less
    // counts as missing and the bar's price stands in, and one outside the day's low and high
    // gives way to the opening price.
    if (FSuspensionTime > 0)
        ARow[0] = q.PrevClose;
    else if (first.AvPrice <= 0.1)
        ARow[0] = first.Price;
    else
        ARow[0] = first.AvPrice < q.TodayLow || first.AvPrice > q.TodayHigh ? q.TodayOpen : first.AvPrice;
    // The end point is the smallest of the four limits, so RebuildBaseSeries can pass FLength
    // itself and still stop at the last bar.
    const auto end =
        std::min({static_cast<std::int64_t>(AUpTo), static_cast<std::int64_t>(FOldDateMinuteData.size()) - 1,
                  static_cast<std::int64_t>(FLength) - 1, static_cast<std::int64_t>(ARow.size()) - 1});
    for (std::int64_t i = 1; i <= end; ++i) {
        const double av = FOldDateMinuteData[static_cast<std::size_t>(i)].AvPrice;
        // An average outside the day's range repeats the entry before it. With a low of 9.8 and a
        // high of 10.4, a bar whose average is 0 keeps the line where it was.
        ARow[static_cast<std::size_t>(i)] =
            q.TodayLow <= av && av <= q.TodayHigh ? av : ARow[static_cast<std::size_t>(i - 1)];
    }
}

// Recomputes rows 201 to 206 from the stored bars in one pass, where PrepareBase does one row per
// call and resumes near its end.
void TZrHQCycleDataToMinuteImpl::RebuildBaseSeries() {
    if (FLength < 1 || FOldDateMinuteData.empty())
        return;
    const double pc = FRealTimeQuote.PrevClose;
    for (std::int32_t id = 201; id <= 206; ++id)
        Row(id).assign(static_cast<std::size_t>(FLength), 0.0);
    // Both references stay valid through the Row() calls below, because the table already holds
    // those ids.
    TDoubleDynArray &price = Row(201), &avg = Row(204);
    const std::size_t n = std::min(FOldDateMinuteData.size(), static_cast<std::size_t>(FLength));
    for (std::size_t i = 0; i < n; ++i) {
        const TStockDayMinuteQuoteItem& bar = FOldDateMinuteData[i];
        price[i] = bar.Price;
        Row(202)[i] = bar.Amount;
        Row(203)[i] = bar.Volume;
    }
    CalcAvgPriceLine(avg, FLength);
    // Entry 0 must have a value before ForwardFill runs, since zeros are filled from the left.
    if (!price.empty() && price[0] == 0)
        price[0] = pc;
    if (!avg.empty() && avg[0] == 0)
        avg[0] = pc;
    if (price.size() > 1) {
        ForwardFill(price);
        if (FRealTimeQuote.NowPrice > 0 && FRealTimeQuote.NowPrice < kPriceCeiling)
            price.back() = GetGlobalDataByName("NewPrice");
    }
    // From the price row as it ends up, so that the last minute's change is
    // the live price's and not its bar's.
    for (std::size_t i = 0; i < price.size(); ++i) {
        Row(205)[i] = ChangeEntry(205, price[i], pc);
        Row(206)[i] = ChangeEntry(206, price[i], pc);
    }
    if (avg.size() > 1)
        for (std::size_t i = 1; i < avg.size() && i < static_cast<std::size_t>(FLength); ++i)
            if (avg[i] == 0 || static_cast<std::int64_t>(i) <= FSuspensionTime)
                avg[i] = avg[i - 1];
}

// Brings one of the rows 201 to 207 up to the current FLength. Returns false when the day has no
// length or no bars, true otherwise.
bool TZrHQCycleDataToMinuteImpl::PrepareBase(std::int32_t id) {
    if (FLength == 0)
        return false;
    const std::int32_t cur = MinuteToBar(FRealTimeQuote.TradeDateTime);
    TDoubleDynArray& row = Row(id);
    // The entry that was last at the previous preparation is recomputed too:
    // it may hold the live price instead of its bar's.
    FLLength = std::max(std::min(static_cast<std::int32_t>(row.size()), FLength) - 1, 0);
    // Comes after FLLength is worked out, as that needs the row's old size. With 100 entries held
    // and FLength at 103, FLLength is 99 and entries 99 to 102 are computed.
    Grow(row, FLength);
    if (FOldDateMinuteData.empty())
        return false;
    const TZrRealTimeQuote& q = FRealTimeQuote;
    const auto bars = static_cast<std::int32_t>(FOldDateMinuteData.size());
    // A bar past the end of the list reads as all zeros, so FLength may exceed the number of bars;
    // in the price row such entries are then filled forward.
    const auto bar = [&](std::int32_t i) -> const TStockDayMinuteQuoteItem& {
        static const TStockDayMinuteQuoteItem kNone{};
        return i >= 0 && i < bars ? FOldDateMinuteData[static_cast<std::size_t>(i)] : kNone;
    };
    switch (id) {
        case 201: {
            for (std::int32_t i = std::max(FLLength, 0); i < FLength; ++i)
                row[static_cast<std::size_t>(i)] = bar(i).Price;
            if (row[0] == 0)
                row[0] = q.PrevClose;
            if (row.size() > 1) {
                ForwardFill(row);
                double storeDay = -1;
                try {
                    storeDay = DateIntToDateTime(TruncToInt(GetGlobalDataByName("TradeDate")));
                } catch (const std::invalid_argument&) {
                    storeDay = -1;  // no usable trade date in the store: not the quote's day
                }
                const double quoteDay = std::trunc(q.TradeDateTime);
                // The store's price is used only if its trade date is the quote's day, otherwise
                // the quote's own latest price. The -1 set above matches no quote day, not even
                // the 0 of a quote without a date.
                const double latest = storeDay == quoteDay ? GetGlobalDataByName("NewPrice") : q.NowPrice;
                // If the price is out of range, the last entry keeps the bar's price or the one
                // filled in.
                if (latest > 0 && latest < kPriceCeiling)
                    row[static_cast<std::size_t>(FLength - 1)] = latest;
            }
            return true;
        }
        case 202:
            for (std::int32_t i = std::max(FLLength, 0); i < FLength; ++i)
                row[static_cast<std::size_t>(i)] = bar(i).Amount;
            return true;
        case 203:
            // The volume row goes back one entry further than the others: with 100 entries held it
            // restarts at 98 and not at 99.
            if (FLLength > 0)
                --FLLength;
            for (std::int32_t i = std::max(FLLength, 0); i < FLength; ++i)
                row[static_cast<std::size_t>(i)] = bar(i).Volume;
            return true;
        case 204: {
            // The line is computed up to the last bar with a price above 0.1, or up to the quote's
            // bar if none is found from FLLength on. Zeros beyond it are filled from the left
            // below.
            std::int32_t u = cur;
            for (std::int32_t w = std::max(FLLength, 0); w < bars; ++w)
                if (bar(w).Price > 0.1)
                    u = w;
            CalcAvgPriceLine(row, u);
            if (row.empty())
                return true;
            if (row[0] == 0)
                row[0] = q.PrevClose;
            if (row.size() >= 2)
                for (std::int32_t i = 1; i < FLength && static_cast<std::size_t>(i) < row.size(); ++i)
                    if (row[static_cast<std::size_t>(i)] == 0 || i <= FSuspensionTime)
                        row[static_cast<std::size_t>(i)] = row[static_cast<std::size_t>(i - 1)];
            return true;
        }
        default: {  // 205, 206, 207
            // Needs Prepare(201) to have run for the current length. While the price row is
            // shorter, this row keeps its old entries and the zeros just added, and the result is
            // still true.
            const TDoubleDynArray& price = Row(201);
            if (price.size() < static_cast<std::size_t>(FLength))
                return true;
            // Every entry, against the previous close as it stands now: the
            // close may have come or changed since the earlier entries were
            // computed. No gaps are filled: the price row has none, and a zero
            // change is a price back at the previous close.
            const double pc = q.PrevClose;
            for (std::size_t k = 0; k < static_cast<std::size_t>(FLength); ++k)
                row[k] = ChangeEntry(id, price[k], pc);
            return true;
        }
    }
}

// Spreads a deal list over seven rows of equal length, so that one index means the same deal in
// each. AFirstRow + 5 is left out of them: that is 219 or 227, for which GetCycleLength returns
// the number of deals.
bool TZrHQCycleDataToMinuteImpl::PrepareDeals(const TDealData& AList, std::int32_t AFirstRow, bool AEmptyFirst) {
    // Rows in the order time, price, volume, amount, flag, deal count, position change.
    const std::int32_t rows[7] = {AFirstRow,
                                  AFirstRow + 1,
                                  AFirstRow + 2,
                                  AFirstRow + 3,
                                  AFirstRow + 4,
                                  AFirstRow + 6,
                                  AFirstRow == 214 ? 265 : 266};
    if (AList.empty()) {
        if (AEmptyFirst)
            Row(AFirstRow).clear();
        return false;
    }
    for (std::int32_t r : rows)
        Row(r).assign(AList.size(), 0.0);
    for (std::size_t i = 0; i < AList.size(); ++i) {
        const TDealDataItem& d = AList[i];
        Row(rows[0])[i] = d.FlagTime;
        Row(rows[1])[i] = d.Price;
        Row(rows[2])[i] = d.Volume;
        Row(rows[3])[i] = d.Amount;
        Row(rows[4])[i] = d.Flag;
        Row(rows[5])[i] = d.DealCount;
        Row(rows[6])[i] = d.PositionChange;
    }
    return true;
}

bool TZrHQCycleDataToMinuteImpl::PrepareLeadBars() {
    const double P = FRealTimeQuote.PrevClose, O = FRealTimeQuote.TodayOpen;
    const double H = FRealTimeQuote.TodayHigh, L = FRealTimeQuote.TodayLow;
    // Three bars are the minimum because the first three averages below read bars 0 to 2 directly.
    if (FOldDateMinuteData.size() < 3 || O <= 0 || P <= 0)
        return false;
    double W;
    // W is the day's largest distance from the previous close, and up and dn lie that far on
    // either side of it. For P 10, H 10.3 and L 9.9 it is 0.3, giving 10.3 and 9.7.
    if (H <= P)
        W = P - L;
    else if (L > P)
        W = H - P;
    else
        W = std::fabs(H - P) >= std::fabs(L - P) ? H - P : P - L;
    const double up = P + W, dn = P - W;
    if (up == 0 || up == P)
        return false;  // a flat day has no range to scale the bars into
    const double ratio = ((up - dn) / 2) / (up - P);
    // Works on a copy, so that filling the missing bars does not change the stored ones.
    TStockDayMinuteQuote bars = FOldDateMinuteData;
    if (FLength > static_cast<std::int32_t>(bars.size())) {
        bars.resize(static_cast<std::size_t>(FLength), TStockDayMinuteQuoteItem{});
        for (std::size_t i = 1; i < bars.size(); ++i)
            if (bars[i].Price == 0)
                bars[i] = bars[i - 1];
    }
    TDoubleDynArray& row = Row(221);
    // From here on a false return leaves a row of zeros. The returns above leave the row as the
    // previous call made it.
    row.assign(bars.size(), 0.0);
    std::int32_t last = -1;
    // Finds the last bar with a price; the entries after it stay 0.
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(bars.size()) && i < FLength; ++i)
        if (bars[static_cast<std::size_t>(i)].Price != 0)
            last = i;
    const std::size_t n = bars.size();
    std::vector<double> M(n, 0.0), D(n, 0.0), X(n, 0.0);
    const auto S = [&](std::size_t i) { return bars[i].Price; };
    M[0] = S(0);
    M[1] = (S(0) + S(1)) / 2;
    M[2] = (S(0) + S(1) + S(2)) / 3;
    // Average price over three bars, with shorter averages for the first two. The loop stops
    // before the last bar, whose average stays 0 when there are four or more. A 0 makes the pass
    // below reuse the previous average, so that bar shows no change.
    for (std::size_t i = 3; i + 2 <= n; ++i)
        M[i] = (S(i - 2) + S(i - 1) + S(i)) / 3;
    if (n >= 4)
        M[n - 1] = 0;
    const double base = O - P;
    // Starting from the first average makes the first difference 0, and with it the first bar.
    double prev = M[0] != 0 ? M[0] : O;
    for (std::int32_t i = 0; i <= last; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const double cur = M[k] != 0 ? M[k] : prev;
        // The change of the average in hundredths: a rise of 0.02 gives 2.
        D[k] = (cur - prev) * 100;
        prev = cur;
        if (D[k] == 0) {
            X[k] = 0;
        } else {
            // Mean of up to three differences, this one included, plus the opening gap.
            // Differences of 0, 2 and 1 with a gap of 0.1 give 3 / 3 + 0.1 = 1.1 for the third
            // bar.
            double sum = 0;
            int count = 0;
            for (std::int32_t j = i; j >= 0 && j > i - 3; --j, ++count)
                sum += D[static_cast<std::size_t>(j)];
            X[k] = sum / count + base;
        }
    }
    double maxX = 0;
    for (std::int32_t i = 0; i <= last; ++i)
        maxX = std::max(maxX, std::fabs(X[static_cast<std::size_t>(i)] / 10));
    if (maxX == 0)
        return false;
    const double half = (up - P) / 2;
    // Bars are shrunk only if the largest would pass half of the band. With half at 0.15 and maxX
    // at 0.6 the scale is 4 and the largest bar becomes 0.15; with maxX at 0.1 they keep their
    // size.
    const double scale = half < maxX ? maxX / half : 1;
    for (std::int32_t i = 0; i <= last; ++i) {
        const auto k = static_cast<std::size_t>(i);
        row[k] = X[k] == 0 ? 0 : X[k] / 10 / scale * ratio;
    }
    return true;
}

// Ids outside the table are accepted with nothing done. Preparing 214 or 222 fills the whole group
// of deal rows, so the other rows of a group are read after its first id was prepared. AStart and
// AEnd matter just to the ids handed on to PrepareLevel2.
bool TZrHQCycleDataToMinuteImpl::Prepare(std::int32_t id, std::int32_t AStart, std::int32_t AEnd) {
    if (id < 0 || id >= kRowCount)
        return true;
    if (id >= 201 && id <= 207)
        return PrepareBase(id);
    switch (id) {
        case 214:
            return PrepareDeals(F24DealData, 214, false);
        case 222:
            return PrepareDeals(FDealData, 222, true);
        case 221:
            return PrepareLeadBars();
        default:
            return PrepareLevel2(id, AStart, AEnd);
    }
}

// Copies the data and the computed rows, so the target can be read without preparing them again.
// The three service functions are not copied: the target keeps its own, and needs a minute
// function to map times to bars.
void TZrHQCycleDataToMinuteImpl::Clone(TZrHQCycleDataToMinuteImpl& t) const {
    if (&t == this)
        return;
    t.FSecurityID = FSecurityID;
    t.FOldDateMinuteData = FOldDateMinuteData;
    t.FOldDateMinute = FOldDateMinute;
    t.FRealTimeQuote = FRealTimeQuote;
    t.F24DealData = F24DealData;
    t.FDealData = FDealData;
    t.FEveryBillDeal = FEveryBillDeal;
    t.FMFNList = FMFNList;
    t.FBEASKList = FBEASKList;
    t.FTrendList = FTrendList;
    t.FMBETList = FMBETList;
    t.FLiangBiList = FLiangBiList;
    t.FFuPositionList = FFuPositionList;
    t.FBidAskTotalList = FBidAskTotalList;
    t.FLingxianList = FLingxianList;
    t.FEstimateSettleList = FEstimateSettleList;
    t.FReturnData = FReturnData;
    t.FLength = FLength;
    t.FLLength = FLLength;
    t.FDealLength = FDealLength;
    t.FDealBeginNumber = FDealBeginNumber;
    t.FStockType = FStockType;
    t.FStockTypeStr = FStockTypeStr;
    t.FSecExchange = FSecExchange;
    t.FSuspensionTime = FSuspensionTime;
    t.FLast5AV = FLast5AV;
    t.FLiangBi = FLiangBi;
    t.FFuPosition = FFuPosition;
    t.FFuPrevPosition = FFuPrevPosition;
    t.FDealSize = FDealSize;
    t.FIndLead = FIndLead;
    t.FEstimate = FEstimate;
    t.FBidVol = FBidVol;
    t.FAskVol = FAskVol;
    t.FIsFixFuPosition = FIsFixFuPosition;
    t.FIsHisFuPositionExist = FIsHisFuPositionExist;
    t.FIsHisBidAskDataExist = FIsHisBidAskDataExist;
    t.FIsFixBidAskDataList = FIsFixBidAskDataList;
    t.FIsHisLingxianDataExist = FIsHisLingxianDataExist;
    t.FIsFixLingxianDataList = FIsFixLingxianDataList;
    t.FIsHisEstSettleExist = FIsHisEstSettleExist;
    t.FIsFixEstSettleList = FIsFixEstSettleList;
}

}  // namespace hqcalc
