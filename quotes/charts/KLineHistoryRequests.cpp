/*
 * Decides when a chart's older bars are asked for and builds the texts of those requests. A
 * back-fill steps m_startDate back until it lies before the oldest loaded bar, then marks itself
 * open, and further ones wait until EndBackfill or Reset. Requests saved by id keep the same code
 * and cycle from being asked twice; a want that meets such a request is remembered and handed back
 * by Received.
 */
#include "quotes/charts/KLineHistoryRequests.h"

#include "quotes/charts/KLineDataSource.h"
#include "quotes/charts/KLineRules.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <utility>

namespace quotes::charts {

namespace {

bool HasBars(IKLineDataSource* src) { return src && !src->Series(kItemValidity).empty(); }

}  // namespace

int TKLineHistoryRequests::RequestType(int cycle) {
    if (cycle >= 1120 && cycle <= 1123)
        return kRequestDayBars;
    if (cycle >= 1124 && cycle <= 1129)
        return kRequestMinuteBars;
    return 0;
}

// The start must be set to now before AdvanceStartDate, which steps from it. Without a source it
// stays at now. Saved requests are kept, so their bars still count as asked.
void TKLineHistoryRequests::Reset(IKLineDataSource* src, int cycle, int now) {
    m_startDate = now;
    m_pendingZoomOuts = 0;
    AdvanceStartDate(src, cycle, now);
    m_backfillOpen = false;
    m_wantedWhileOpen = false;
}

void TKLineHistoryRequests::StartFromLocalHistory(IKLineDataSource& src, int now) {
    m_startDate = ParseDateText(src.HistoryDataStartDate(), now);
}

// A first request with more than one bar loaded continues from the end of the local history; in
// other cases the stored start date is used.
std::string TKLineHistoryRequests::StartDateText(IKLineDataSource* src, int now) const {
    if (m_firstRequest && src && src->BarCount() > 1) {
        const std::string end = src->HistoryDataEndDate();
        if (!end.empty())
            return RequestDateText(ParseDateText(end, now));
    }
    return RequestDateText(m_startDate);
}

// "0" leaves the end open. A back-fill ends at bar 0, the oldest one loaded.
std::string TKLineHistoryRequests::EndDateText(IKLineDataSource* src) const {
    if (m_firstRequest || !HasBars(src) || src->BarCount() == 0)
        return "0";
    return RequestDateText(src->BarDate(0));
}

// Item 159 holds the minute bars' request positions.
std::string TKLineHistoryRequests::CountText(IKLineDataSource* src) const {
    if (!m_firstRequest)
        return "0";
    // The last value belongs to the newest bar; a missing source, an empty series or a value that
    // rounds to 0 or less gives "240".
    const auto v = src ? src->Series(kItemDownloadIndex) : std::span<const double>{};
    const long n = v.empty() ? 0 : std::lround(v.back());
    return n > 0 ? std::to_string(n) : std::string("240");
}

std::string TKLineHistoryRequests::EndIndexText(IKLineDataSource* src) const {
    if (m_firstRequest)
        return "0";
    // The first value belongs to the oldest bar, where a back-fill joins on.
    const auto v = src ? src->Series(kItemDownloadIndex) : std::span<const double>{};
    return v.empty() ? std::string("0") : std::to_string(std::lround(v.front()));
}

// True when no such request is open. Whole vectors are compared and saved ones hold at most two
// values, so pass just the pair, as Backfill does with type and cycle.
bool TKLineHistoryRequests::IsNeedRequest(const std::string& code, const std::vector<int>& params) const {
    for (const auto& [id, info] : m_requests)
        if (info.Code == code && info.Params == params)
            return false;
    return true;
}

void TKLineHistoryRequests::SaveRequestID(std::int32_t id, const std::string& code, const std::vector<int>& params) {
    if (id == 0)
        return;
    std::vector<int> kept(params.begin(), params.begin() + std::min<std::size_t>(2, params.size()));
    m_requests[id] = TRequest{code, std::move(kept)};
}

// An unknown or already closed id changes nothing and leaves the remembered want in place. A known
// one clears the want even when a back-fill is out and the answer is false.
bool TKLineHistoryRequests::Received(std::int32_t id) {
    if (id <= 0 || m_requests.erase(id) == 0)
        return false;
    // While a back-fill is out its answer's data asks.
    return std::exchange(m_wantedWhileOpen, false) && !m_backfillOpen;
}

TKLineHistoryRequests::TBackfill TKLineHistoryRequests::Backfill(IKLineDataSource& src, int cycle, int now) {
    const int type = RequestType(cycle);
    if (type == 0)
        return TBackfill::None;
    // This comes before the back-fill check so that the want is noted even while a back-fill is
    // out.
    if (!IsNeedRequest(src.SecurityID(), {type, cycle})) {
        m_wantedWhileOpen = true;
        return TBackfill::None;
    }
    // Has to precede the advance, which would move the start again for a request that cannot go
    // out yet.
    if (m_backfillOpen)
        return TBackfill::Waiting;
    if (!AdvanceToUnloadedHistory(src, cycle, now))
        return TBackfill::None;
    m_backfillOpen = true;
    return TBackfill::Send;
}

// Counts as out even if the start could not move, so Backfill answers Waiting until EndBackfill or
// Reset.
void TKLineHistoryRequests::ForceBackfill(IKLineDataSource* src, int cycle, int now) {
    AdvanceStartDate(src, cycle, now);
    m_backfillOpen = true;
}

bool TKLineHistoryRequests::Complete(IKLineDataSource& src) const {
    return (src.HisLocalDataNew() && src.HisLocalDataOld()) || m_startDate <= kEarliestDownloadDate;
}

// Reads and clears in one step, so the same zoom-outs are not done twice.
int TKLineHistoryRequests::TakePendingZoomOuts() { return std::exchange(m_pendingZoomOuts, 0); }

// False has two meanings: the start could not move, or it moved but still lies within the loaded
// bars. AdvanceToUnloadedHistory tells them apart by comparing m_startDate.
bool TKLineHistoryRequests::AdvanceStartDate(IKLineDataSource* src, int cycle, int now) {
    if (!src)
        return false;
    if (src->HisLocalDataNew() && src->HisLocalDataOld())
        return false;
    if (src->SecurityID().empty() || m_startDate <= kEarliestDownloadDate)
        return false;
    const std::optional<int> next = AdvanceDownloadStartDate(m_startDate, cycle);
    if (!next)
        return false;
    m_startDate = *next;
    // A store that holds no bars yet but covers the new start is asked from
    // its end.
    const std::string s = src->HistoryDataStartDate(), e = src->HistoryDataEndDate();
    int from = *next;
    if (!s.empty() && !e.empty() && src->BarCount() == 0) {
        const int ls = ParseDateText(s, now), le = ParseDateText(e, now);
        if (*next >= ls && *next <= le)
            from = le;
    }
    // Eight-digit dates compare as text in date order: with an oldest bar of 20240102, a start of
    // 20240301 brings nothing older, while 20230901 does. An open end always qualifies.
    const std::string end = EndDateText(src);
    return end == "0" || RequestDateText(from) < end;
}

bool TKLineHistoryRequests::AdvanceToUnloadedHistory(IKLineDataSource& src, int cycle, int now) {
    // A span that ends inside the bars already loaded asks for nothing: on
    // a monthly chart six months back stays inside them, and the chart
    // never reached further than what the day chart had loaded.
    for (;;) {
        const int before = m_startDate;
        if (AdvanceStartDate(&src, cycle, now))
            return true;
        // An unchanged start means no further step is possible; without this test the loop would
        // not end.
        if (m_startDate == before)
            return false;
    }
}

}  // namespace quotes::charts
