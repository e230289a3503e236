// Small quote pushes from a loopback server's write to the host callback:
// socket, receive thread, frame ring, dispatch thread, decoding, the local
// store and the summary.
#include "tavro/client/TavroClient.h"

#include "platform/paths/Paths.h"
#include "testkit/QuoteServer.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

namespace q = testkit::quote;

std::atomic<int64_t> quotes{0};

void onEvent(int32_t code, void*, void*) {
    if (code == 64)
        quotes.fetch_add(1, std::memory_order_release);
}

// 600000.SH with one price (field 3); no request id.
std::string smallQuote(uint32_t price) {
    return q::frame(q::type(64) + q::packedUInt(1) + std::string("\xBC\x80", 2) + q::packedUInt(1) + q::packedUInt(3) +
                    q::packedUInt(price));
}

void waitQuotes(int64_t n) {
    while (quotes.load(std::memory_order_acquire) < n)
        std::this_thread::yield();
}

// A bare loopback listener that writes at once (the quote server pushes on
// a 5 ms tick, which would hide the client's own latency).
struct RawServer {
    int listener = -1;
    int peer = -1;
    uint16_t port = 0;
    RawServer() {
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listener, 1);
        socklen_t n = sizeof a;
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &n);
        port = ntohs(a.sin_port);
    }
    void accept() {
        peer = ::accept(listener, nullptr, nullptr);
        int one = 1;
        ::setsockopt(peer, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }
    ~RawServer() {
        if (peer >= 0)
            ::close(peer);
        ::close(listener);
    }
};

// A client connected to a bare listener, in a temporary user folder.
struct RawRig {
    testkit::TempDir dir;
    RawServer server;
    std::unique_ptr<tavro::CTavroClient> client;
    RawRig() {
        platform::paths::setInstallRoot(dir.path() / "install");
        platform::paths::setUserDir(dir.path() / "user");
        client = std::make_unique<tavro::CTavroClient>();
        ConnectInfo info{};
        info.serverCount = 1;
        std::snprintf(info.servers, sizeof info.servers, "127.0.0.1:%u", static_cast<unsigned>(server.port));
        info.idCount = 1;
        info.ids[0] = 5;
        client->Initialize(&onEvent, nullptr);
        client->Connect(&info);
        server.accept();
        testkit::waitFor([&] { return client->connected(); });
        quotes = 0;
    }
    ~RawRig() {
        client.reset();
        platform::paths::setInstallRoot({});
        platform::paths::setUserDir({});
    }
    bool write(const std::string& bytes) {
        size_t at = 0;
        while (at < bytes.size()) {
            ssize_t n = ::send(server.peer, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            at += static_cast<size_t>(n);
        }
        return true;
    }
};

void BM_QuotePushThroughput(benchmark::State& state) {
    RawRig rig;
    std::string batch;
    const int perBatch = 10000;
    for (int i = 0; i < perBatch; ++i)
        batch += smallQuote(1000 + static_cast<uint32_t>(i));
    int64_t total = 0;
    for (auto _ : state) {
        if (!rig.write(batch))
            state.SkipWithError("send failed");
        total += perBatch;
        waitQuotes(total);
    }
    state.SetItemsProcessed(total);
}
BENCHMARK(BM_QuotePushThroughput)->Unit(benchmark::kMillisecond)->UseRealTime();

// One push at a time: the time from the server's write to the callback.
void BM_QuotePushLatency(benchmark::State& state) {
    RawRig rig;
    const std::string one = smallQuote(1050);
    int64_t total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!rig.write(one))
            state.SkipWithError("send failed");
        waitQuotes(++total);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_QuotePushLatency)->Unit(benchmark::kMicrosecond)->UseManualTime()->Repetitions(5)->ReportAggregatesOnly();

}  // namespace
