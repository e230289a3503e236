/*
 * Turns stored trade and order series into deal lists and cuts single columns of numbers out of
 * them. Plain trades are copied field by field by DealsOfSeries. Level-2 records are first wrapped
 * as a history answer and merged by the intraday computation in Level2OfSeries, and the resulting
 * list feeds Level2SummaryRow and Level2WindowRow. The head functions map a row id to the row
 * whose preparation covers it. Nothing is kept between calls.
 */
#include "tavro/data/DealRows.h"

#include "hqcalc/uZrHQCycleDataForMinuteImpl.h"
#include "tavro/data/LocalStore.h"

#include <algorithm>

#include <cmath>

namespace tavro {

namespace {

constexpr uint16_t kDealRowsFieldTime = 2;
constexpr uint16_t kDealRowsFieldPrice = 3;
constexpr uint16_t kDealRowsFieldVolume = 8;
constexpr uint16_t kFieldTickVolume = 10;
constexpr uint16_t kFieldFlag = 56;
constexpr uint16_t kDealRowsFieldAmount = 59;
constexpr uint16_t kFieldPositionChange = 78;
constexpr uint16_t kFieldDealCount = 92;

int32_t WholeNumber(double v) {
    // Written as a negated range test so that NaN, which fails every comparison, gives 0 too
    // instead of reaching the conversion.
    if (!(v > -2147483648.0 && v < 2147483648.0))
        return 0;
    return static_cast<int32_t>(std::llround(v));
}

}  // namespace

hqcalc::TDealData DealsOfSeries(const CStoreSeries& series) {
    const auto rows = static_cast<size_t>(series.rowCount());
    const auto column = [&](uint16_t id) {
        const std::vector<double>* c = series.Column(id);
        // A column whose length differs from the row count is treated as absent, which keeps every
        // index below rows valid for the columns that remain.
        return c && c->size() == rows ? c : nullptr;
    };
    const std::vector<double>* time = column(kDealRowsFieldTime);
    const std::vector<double>* price = column(kDealRowsFieldPrice);
    const std::vector<double>* volume = column(kFieldTickVolume);
    if (!volume)
        volume = column(kDealRowsFieldVolume);
    const std::vector<double>* amount = column(kDealRowsFieldAmount);
    const std::vector<double>* flag = column(kFieldFlag);
    const std::vector<double>* count = column(kFieldDealCount);
    const std::vector<double>* position = column(kFieldPositionChange);
    const auto at = [](const std::vector<double>* c, size_t i) { return c ? (*c)[i] : 0.0; };
    hqcalc::TDealData out(rows, hqcalc::TDealDataItem{});
    for (size_t i = 0; i < rows; ++i) {
        hqcalc::TDealDataItem& d = out[i];
        d.FlagTime = WholeNumber(at(time, i));
        d.Price = at(price, i);
        d.Volume = at(volume, i);
        d.Amount = at(amount, i);
        d.Flag = WholeNumber(at(flag, i));
        d.DealCount = WholeNumber(at(count, i));
        d.PositionChange = at(position, i);
    }
    return out;
}

// The count ids 219 and 227 map to a head as well: the item swaps them for the trades' time row
// and reports its length.
int32_t DealRowHead(int32_t seriesId) {
    switch (seriesId) {
        case 214:
        case 215:
        case 216:
        case 217:
        case 218:
        case 219:
        case 220:
        case 265:
            return 214;
        case 222:
        case 223:
        case 224:
        case 225:
        case 226:
        case 227:
        case 228:
        case 266:
            return 222;
        default:
            return 0;
    }
}

namespace {

// The stored series as the history answer the intraday computation decodes.
hqcalc::TZrTavroData AsAnswer(const CStoreSeries& series, const std::string& code, bool deals) {
    hqcalc::TTavroHisData his;
    his.FZelmCode = code;
    his.FHisType = static_cast<uint8_t>(deals ? kOrderTradeKind : kOrderKind);
    const uint16_t kindField = deals ? 334 : 345;  // the side of a trade, the kind of an order
    // Columns the series lacks are left out of the answer rather than filled with zeros.
    for (uint16_t id : {uint16_t{102}, uint16_t{331}, uint16_t{332}, uint16_t{333}, kindField}) {
        if (const std::vector<double>* c = series.Column(id))
            his.FLineSet.push_back(TavroLineOf(id, *c));
    }
    hqcalc::TZrTavroData answer;
    answer.FHisData.push_back(std::move(his));
    return answer;
}

}  // namespace

hqcalc::TDealData Level2OfSeries(const std::vector<CStoreSeries>& series, const std::string& code, bool deals) {
    // One object takes all the series, so records from an answer and from pushed tables end up in
    // a single list.
    hqcalc::TZrHQCycleDataToMinuteImpl day;
    day.SetSecurityID(code);
    for (const CStoreSeries& s : series) {
        // A series without sequence numbers cannot be merged.
        if (s.rowCount() == 0 || !s.HasField(331))
            continue;
        const hqcalc::TZrTavroData answer = AsAnswer(s, code, deals);
        if (deals)
            day.DecodeL2Deal(answer);
        else
            day.DecodeL2Orders(answer);
    }
    return deals ? day.EveryBillDeal() : day.Orders();
}

bool Level2SummaryRow(const hqcalc::TDealData& deals, int32_t seriesId, std::vector<double>& row) {
    // Checked before row is touched, so on false the caller's row keeps its old content.
    if (deals.empty() || seriesId < 229 || seriesId > 233)
        return false;
    row.resize(deals.size());
    for (size_t i = 0; i < deals.size(); ++i) {
        const hqcalc::TDealDataItem& d = deals[i];
        const double values[5] = {static_cast<double>(d.FlagTime), static_cast<double>(d.RowID), d.Price,
                                  static_cast<double>(d.ChangePriceFlag), d.Volume};
        // The id's distance from 229 selects the column: 231 gives index 2, the price.
        row[i] = values[seriesId - 229];
    }
    return true;
}

bool Level2WindowRow(const hqcalc::TDealData& list, int32_t seriesId, int32_t first, int32_t last,
                     std::vector<double>& row) {
    // The id alone decides how the records are read, so the caller must pass the order list for
    // 260 and above and the trade list below that.
    const bool orders = seriesId >= 260;
    const int32_t column = seriesId - (orders ? 260 : 235);
    // Also rejects ids between the two groups: 240 gives column 5 and is refused.
    if (column < 0 || column > 4 || list.empty())
        return false;
    // The bounds are 64-bit so that the size and the window length are computed without overflow.
    // For 8 records, first -2 and last 20 become 0 and 7, which is 8 entries.
    const int64_t from = std::max<int64_t>(first, 0);
    const int64_t to = std::min<int64_t>(last, static_cast<int64_t>(list.size()) - 1);
    if (to < from)
        return false;
    row.resize(static_cast<size_t>(to - from + 1));
    for (int64_t i = from; i <= to; ++i) {
        const hqcalc::TDealDataItem& d = list[static_cast<size_t>(i)];
        // Trades and orders have different column orders: column 1 is the row number of a trade
        // but the price of an order, whose row number comes last.
        const double trade[5] = {static_cast<double>(d.FlagTime), static_cast<double>(d.RowID), d.Price,
                                 static_cast<double>(d.ChangePriceFlag), d.Volume};
        const double order[5] = {static_cast<double>(d.FlagTime), d.Price, static_cast<double>(d.Flag), d.Volume,
                                 static_cast<double>(d.RowID)};
        // Output starts at 0 whatever the window: with from at 10, record 12 lands in entry 2.
        row[static_cast<size_t>(i - from)] = orders ? order[column] : trade[column];
    }
    return true;
}

// Prepare uses the head to choose which window to store, 235 for trades and 260 for orders. The id
// 234 has no head here; the item replaces it by 229 beforehand.
int32_t Level2RowHead(int32_t seriesId) {
    if (seriesId >= 229 && seriesId <= 233)
        return 229;
    if (seriesId >= 235 && seriesId <= 239)
        return 235;
    if (seriesId >= 260 && seriesId <= 264)
        return 260;
    return 0;
}

}  // namespace tavro
