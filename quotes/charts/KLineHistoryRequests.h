#pragma once

// The price pane's history downloads: whether the first request of a
// security or cycle is still to go, the date the next back-fill starts
// from, the one back-fill that may be out at a time, the requests the
// network adapter took (so the same bars are not asked twice) and the
// zoom-outs waiting for older bars. The pane owns one and resets it for
// each security and cycle; it keeps no pointer to the data source, which
// each call names (null when the pane has none). It lives on the pane's
// thread, which the pane checks, and takes no locks.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace quotes::charts {

class IKLineDataSource;

// Request types of the history requests.
inline constexpr int kRequestDayBars = 3;
inline constexpr int kRequestMinuteBars = 4;

class TKLineHistoryRequests {
public:
    // Day bars for the day to year cycles, minute bars for the minute
    // cycles, 0 (nothing to ask) otherwise.
    static int RequestType(int cycle);

    // Starts over: the first request still to go, no back-fill out, the
    // start one span before `now` (yyyymmdd).
    void Reset(IKLineDataSource* src, int cycle, int now);
    // A source holding at most one bar asks from the start of its local
    // history (today without one).
    void StartFromLocalHistory(IKLineDataSource& src, int now);

    // The first request of a security or cycle asks from the newest local
    // bar up to now; the later ones back-fill before the oldest bar.
    bool FirstRequest() const { return m_firstRequest; }
    void SetFirstRequest(bool v) { m_firstRequest = v; }

    // The texts of the next request: dates "YYYYMMDD" or "0", and the
    // minute bars' request positions.
    std::string StartDateText(IKLineDataSource* src, int now) const;
    std::string EndDateText(IKLineDataSource* src) const;
    std::string CountText(IKLineDataSource* src) const;
    std::string EndIndexText(IKLineDataSource* src) const;

    // A request of the same code and the same first two parameters is open.
    bool IsNeedRequest(const std::string& code, const std::vector<int>& params) const;
    // Keeps an open request by the id the adapter gave it (0: none sent).
    void SaveRequestID(std::int32_t id, const std::string& code, const std::vector<int>& params);
    // Closes the request of an id. True when bars were wanted while it was
    // open and no back-fill is out: the pane asks again now rather than at
    // the next quote.
    bool Received(std::int32_t id);

    enum class TBackfill {
        None,     // nothing to send (no request kind, these bars asked already, no older history)
        Waiting,  // a back-fill is out
        Send,     // the start stepped back: the pane sends the back-fill
    };
    // What a view near the oldest bar asks. One back-fill at a time: the
    // start moves back only when a request goes out, so each reaches
    // exactly one span further.
    TBackfill Backfill(IKLineDataSource& src, int cycle, int now);
    // A back-fill one span further back whatever the view (a range the user
    // chose starts before the loaded bars).
    void ForceBackfill(IKLineDataSource* src, int cycle, int now);
    bool BackfillOpen() const { return m_backfillOpen; }
    // The back-fill's bars arrived.
    void EndBackfill() { m_backfillOpen = false; }
    // No older history can come: the local store is complete at both ends,
    // or the start reached the earliest date.
    bool Complete(IKLineDataSource& src) const;

    // Zoom-outs the loaded bars were too few for, done once the back-fill
    // brings more.
    void AddPendingZoomOut() { ++m_pendingZoomOuts; }
    int PendingZoomOuts() const { return m_pendingZoomOuts; }
    int TakePendingZoomOuts();
    void DropPendingZoomOuts() { m_pendingZoomOuts = 0; }

private:
    // Steps the start back one span; true when a request from there would
    // bring bars older than the loaded ones.
    bool AdvanceStartDate(IKLineDataSource* src, int cycle, int now);
    // Steps back until a request would bring older bars; false when the
    // start can go no further.
    bool AdvanceToUnloadedHistory(IKLineDataSource& src, int cycle, int now);

    struct TRequest {
        std::string Code;
        std::vector<int> Params;
    };
    bool m_firstRequest = true;
    bool m_backfillOpen = false;
    // Bars were wanted while the request for them was open: its notice asks again.
    bool m_wantedWhileOpen = false;
    int m_pendingZoomOuts = 0;
    int m_startDate = 0;  // yyyymmdd
    std::map<std::int32_t, TRequest> m_requests;
};

}  // namespace quotes::charts
