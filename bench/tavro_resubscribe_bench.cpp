// Re-subscription of a very large code set after a dropped link: 300,000
// codes subscribed against the test kit's quote server, which then stops
// reading; the client drops the link, makes it anew and sends the whole
// subscription again. Reported: the peak resident memory of the episode
// against the steady level before it, and the time to re-subscribe beside
// the time the same codes took to subscribe in the first place.
//
// The server runs in a child process of its own, so the memory figures are
// the client's alone; it counts the codes each connection's subscription
// requests list, and the run fails unless every code arrives again.
#include "tavro/client/TavroClient.h"

#include "platform/paths/Paths.h"
#include "testkit/QuoteServer.h"
#include "testkit/QuoteWire.h"
#include "testkit/TempDir.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace q = testkit::quote;

constexpr int32_t kCodes = 300000;
constexpr int32_t kCodesPerObserver = 1000;

int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The steady clock is the system's monotonic clock, shared by both processes.
double msBetween(int64_t fromNs, int64_t toNs) { return static_cast<double>(toNs - fromNs) / 1e6; }

double statusMB(const char* field) {
    std::ifstream status("/proc/self/status");
    const std::string key = std::string(field) + ":";
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key, 0) == 0)
            return std::stod(line.substr(key.size())) / 1024;
    return 0;
}

// ---- the server's process ---------------------------------------------------

struct Query {
    char op = 0;  // 'p' port, 's' stop reading, 'c' counts of the latest connection
};
struct Reply {
    uint16_t port = 0;
    uint32_t connection = 0;  // the latest connection that logged in
    uint64_t codes = 0;       // the codes its subscription requests listed
    int64_t loginNs = 0;      // when its login arrived
    int64_t lastNs = 0;       // when its last subscription request arrived
};

struct ConnectionCount {
    uint64_t codes = 0;
    int64_t loginNs = 0;
    int64_t lastNs = 0;
};

[[noreturn]] void serve(int fd) {
    std::mutex mutex;
    std::map<size_t, ConnectionCount> counts;
    size_t latest = 0;
    testkit::QuoteServer server;
    server.setRecording(false);
    server.setResponder([&](const testkit::QuoteFrame& f) -> std::vector<std::string> {
        if (f.type == 80) {
            std::lock_guard lock(mutex);
            counts[f.connection].loginNs = nowNs();
            latest = std::max(latest, f.connection);
        } else if (f.type == 24 || f.type == 25) {
            const auto s = q::readSubscription(f.bytes);
            std::lock_guard lock(mutex);
            auto& c = counts[f.connection];
            c.codes += s ? s->added.size() : 0;
            c.lastNs = nowNs();
        }
        return {};
    });
    for (Query query; ::read(fd, &query, sizeof query) == sizeof query;) {
        Reply reply;
        reply.port = server.port();
        if (query.op == 's')
            server.stopReading();
        {
            std::lock_guard lock(mutex);
            reply.connection = static_cast<uint32_t>(latest);
            if (auto it = counts.find(latest); it != counts.end()) {
                reply.codes = it->second.codes;
                reply.loginNs = it->second.loginNs;
                reply.lastNs = it->second.lastNs;
            }
        }
        if (::send(fd, &reply, sizeof reply, MSG_NOSIGNAL) != sizeof reply)
            break;
    }
    _exit(0);
}

// The quote server in a child process, forked while this process has no
// other thread.
class ServerProcess {
public:
    ServerProcess() {
        int fds[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            serve(fds[1]);
        }
        ::close(fds[1]);
        fd_ = fds[0];
    }
    ~ServerProcess() {
        if (fd_ >= 0)
            ::close(fd_);  // the child ends at end of input
        if (pid_ > 0)
            ::waitpid(pid_, nullptr, 0);
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool ok() const { return pid_ > 0 && fd_ >= 0; }
    Reply ask(char op) {
        Query query{op};
        Reply reply;
        if (::send(fd_, &query, sizeof query, MSG_NOSIGNAL) != sizeof query ||
            ::read(fd_, &reply, sizeof reply) != sizeof reply)
            return {};
        return reply;
    }
    // Waits until the latest connection (at least `connection`) has listed
    // `codes` codes; its counts, or nothing in time.
    std::optional<Reply> waitForCodes(uint32_t connection, uint64_t codes, std::chrono::seconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            const Reply r = ask('c');
            if (r.connection >= connection && r.codes >= codes)
                return r;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return std::nullopt;
    }

private:
    pid_t pid_ = -1;
    int fd_ = -1;
};

// ---- the client's process ---------------------------------------------------

void onEvent(int32_t, void*, void*) {}

std::vector<WatchItem> observerItems(int32_t observer) {
    // Two ids a code: the price and one of a hundred others, as a large
    // board of mixed columns subscribes them.
    std::vector<WatchItem> items;
    for (int32_t i = observer * kCodesPerObserver; i < (observer + 1) * kCodesPerObserver; ++i) {
        WatchItem w{};
        const bool sh = i < kCodes / 2;
        std::snprintf(w.code, sizeof w.code, "%06d.%s", sh ? 600000 + i : i - kCodes / 2, sh ? "SH" : "SZ");
        w.itemId = 3;
        items.push_back(w);
        w.itemId = static_cast<uint16_t>(10 + i % 100);
        items.push_back(w);
    }
    return items;
}

void BM_ResubscribeAfterDroppedLink(benchmark::State& state) {
    for (auto _ : state) {
        ServerProcess server;
        if (!server.ok()) {
            state.SkipWithError("cannot start the server's process");
            return;
        }
        const uint16_t port = server.ask('p').port;
        testkit::TempDir dir;
        platform::paths::setInstallRoot(dir.path() / "install");
        platform::paths::setUserDir(dir.path() / "user");
        tavro::ClientOptions options;
        // The server answers no heartbeat once it stops reading: the
        // watchdog drops the link a second later.
        options.intervals.heartbeatMs = 200;
        options.intervals.watchdogMs = 1000;
        options.intervals.gateMs = 100;
        options.transport.libraryDir = dir.path() / "install" / "bin";
        auto client = std::make_unique<tavro::CTavroClient>(options);
        ConnectInfo info{};
        info.serverCount = 1;
        std::snprintf(info.servers, sizeof info.servers, "127.0.0.1:%u", static_cast<unsigned>(port));
        info.clientType = 80;
        info.idCount = 1;
        info.ids[0] = 5;
        std::snprintf(info.user, sizeof info.user, "bench");
        info.autoReconnect = 1;
        client->Initialize(&onEvent, nullptr);
        client->Connect(&info);

        std::string error;
        double steadyMB = 0, peakMB = 0, subscribeMs = 0, resubscribeMs = 0;
        if (!server.waitForCodes(1, 0, std::chrono::seconds(10)) || !client->connected()) {
            error = "no connection";
        } else {
            std::vector<std::vector<WatchItem>> pages;
            for (int32_t o = 0; o < kCodes / kCodesPerObserver; ++o)
                pages.push_back(observerItems(o));
            const int64_t start = nowNs();
            for (size_t o = 0; o < pages.size(); ++o)
                client->SetWatchList(static_cast<intptr_t>(o + 1), pages[o].data(),
                                     static_cast<int32_t>(pages[o].size()), tavro::kWatchAdd);
            const auto subscribed = server.waitForCodes(1, kCodes, std::chrono::seconds(60));
            if (!subscribed) {
                error = "the codes were not all subscribed";
            } else {
                subscribeMs = msBetween(start, subscribed->lastNs);
                pages.clear();
                pages.shrink_to_fit();
                // The steady level: what is alive, with freed memory given back.
                malloc_trim(0);
                steadyMB = statusMB("VmRSS");
                std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts from here

                const uint32_t first = server.ask('s').connection;
                const auto again = server.waitForCodes(first + 1, kCodes, std::chrono::seconds(60));
                if (!again) {
                    error = "the codes were not all subscribed again";
                } else {
                    peakMB = statusMB("VmHWM");
                    resubscribeMs = msBetween(again->loginNs, again->lastNs);
                    if (again->codes != static_cast<uint64_t>(kCodes))
                        error = "codes were subscribed again more than once";
                }
            }
        }
        client.reset();
        platform::paths::setInstallRoot({});
        platform::paths::setUserDir({});
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.counters["steady_MB"] = steadyMB;
        state.counters["peak_MB"] = peakMB;
        state.counters["peak_per_steady"] = peakMB / steadyMB;
        state.counters["subscribe_ms"] = subscribeMs;
        state.counters["resubscribe_ms"] = resubscribeMs;
    }
}
BENCHMARK(BM_ResubscribeAfterDroppedLink)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
