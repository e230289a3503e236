#pragma once

// The history handshake of the trade lists that load the tick history: the
// request adapter hands back each request's id, the frame reports the
// answer, and the list counts as loaded once an answer it waited for came.
// Main thread only; the lists that carry it are checked by the graphics object
// base (platform::ThreadAffinity).

#include "platform/thread/ThreadAffinity.h"
#include "quotedata/uZrHisDataRequestImpl.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quotes::widgets {

// What the request adapter and the frame call on such a widget.
class IHisRequestHandshake {
public:
    // A sent request: its id, the security and at most two parameters.
    virtual void SaveRequestID(std::int32_t id, const std::string& code, const std::vector<std::int32_t>& values) = 0;
    // The answer to a request arrived.
    virtual void NotifyHisDataReceive(std::int32_t id) = 0;

protected:
    ~IHisRequestHandshake() = default;
};

class THisHandshake {
public:
    void Reset() { FHasRequestHisData = false; }
    void SaveRequestID(std::int32_t id, const std::string& code, const std::vector<std::int32_t>& values);
    // Only an answer to a kept request counts.
    void NotifyHisDataReceive(std::int32_t id);
    bool HasRequestHisData() const { return FHasRequestHisData; }
    std::size_t Pending() const { return m_mgr.Count(); }

private:
    quotedata::TZrHisDataReqMgr m_mgr;
    bool FHasRequestHisData = false;
    platform::ThreadAffinity FThread;
};

class IDealSeriesSource;

// The handshake side of a list that loads the tick history: it keeps the
// handshake and answers the adapter's and the frame's calls from it.
class TTickHistoryHandshake : public IHisRequestHandshake {
public:
    void SaveRequestID(std::int32_t id, const std::string& code, const std::vector<std::int32_t>& values) override {
        m_handshake.SaveRequestID(id, code, values);
    }
    void NotifyHisDataReceive(std::int32_t id) override { m_handshake.NotifyHisDataReceive(id); }

protected:
    ~TTickHistoryHandshake() = default;
    // Loaded: the list has a data object, an answer it waited for came and
    // the tick history holds trades.
    bool TickHistoryLoaded(bool hasDataObject, IDealSeriesSource* series) const;

    THisHandshake m_handshake;
    platform::ThreadAffinity FThread;
};

}  // namespace quotes::widgets
