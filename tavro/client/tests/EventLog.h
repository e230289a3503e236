#pragma once

// Records what the client's host callback received, for the tests. The
// callback is a plain function, so the log is one process-wide object.
#include "tavro/DecodedPacket.h"
#include "tavro/include/Tavro.h"
#include "testkit/WaitFor.h"

#include <dirent.h>
#include <algorithm>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tavro::test {

struct Event {
    int32_t code = 0;
    std::string text;    // codes and ids of a symbol array: "600000.SH:3,7;"
    intptr_t value = 0;  // 720: the observer; 511: the request id
    std::thread::id thread;
};

inline std::string describe(const CSymbolArray* a) {
    std::string s;
    for (int32_t i = 0; a && i < a->count; ++i) {
        s += a->records[i].code;
        s += ':';
        for (int32_t k = 0; k < a->records[i].idCount; ++k) {
            if (k)
                s += ',';
            s += std::to_string(a->records[i].ids[k]);
        }
        s += ';';
    }
    return s;
}

class EventLog {
public:
    static EventLog& instance() {
        static EventLog log;
        return log;
    }
    static void callback(int32_t code, void* p1, void* p2) {
        Event e{code, {}, 0, std::this_thread::get_id()};
        if (code == TAVRO_EV_ALREADY_FLOWING) {
            e.text = describe(static_cast<CSymbolArray*>(p1));
            e.value = reinterpret_cast<intptr_t>(p2);
        } else if (code == TAVRO_EV_MERGED_LIST) {
            e.text = describe(static_cast<CSymbolArray*>(p2));
        } else if (code == TAVRO_EV_DATA) {
            e.value = *static_cast<uint32_t*>(p2);
        } else if (code == TAVRO_EV_RESPONSE) {
            e.text = std::to_string(*static_cast<int32_t*>(p1));  // the response code
            e.value = *static_cast<int32_t*>(p2);                 // the request answered
        } else if (code == 24 || code == 64) {
            e.text = describe(static_cast<CSymbolArray*>(p1));
        }
        std::lock_guard lock(instance().mutex_);
        instance().events_.push_back(std::move(e));
    }
    void clear() {
        std::lock_guard lock(mutex_);
        events_.clear();
    }
    std::vector<Event> all() const {
        std::lock_guard lock(mutex_);
        return events_;
    }
    size_t count(int32_t code) const {
        std::lock_guard lock(mutex_);
        return static_cast<size_t>(
            std::count_if(events_.begin(), events_.end(), [&](const Event& e) { return e.code == code; }));
    }
    bool waitFor(int32_t code, size_t n = 1, std::chrono::milliseconds t = testkit::kDefaultTimeout) const {
        return testkit::waitFor([&] { return count(code) >= n; }, t);
    }
    Event last(int32_t code) const {
        std::lock_guard lock(mutex_);
        for (auto it = events_.rbegin(); it != events_.rend(); ++it)
            if (it->code == code)
                return *it;
        return {};
    }

private:
    mutable std::mutex mutex_;
    std::vector<Event> events_;
};

inline ConnectInfo connectInfo(const std::string& servers, uint8_t autoReconnect = 1) {
    ConnectInfo info{};
    info.serverCount = 1;
    std::snprintf(info.servers, sizeof info.servers, "%s", servers.c_str());
    info.clientType = 80;
    info.idCount = 1;
    info.ids[0] = 5;
    std::snprintf(info.user, sizeof info.user, "%s", "tester");
    info.autoReconnect = autoReconnect;
    return info;
}

inline WatchItem watchItem(const char* code, uint16_t id) {
    WatchItem w{};
    std::snprintf(w.code, sizeof w.code, "%s", code);
    w.itemId = id;
    return w;
}

// Threads of this process.
inline size_t threadCount() {
    size_t n = 0;
    if (DIR* d = opendir("/proc/self/task")) {
        while (dirent* e = readdir(d))
            n += e->d_name[0] != '.' ? 1 : 0;
        closedir(d);
    }
    return n;
}

}  // namespace tavro::test
