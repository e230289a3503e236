// A chat view holding some 40,000 characters of conversation: one more
// message (a title and a line of chat text) appended and the view painted,
// target under 5 ms; baseline: the same view painted without an append.
// A peer's flood: 1,000 messages (a tenth with an emoticon) reach an open
// chat window as they would in one second, each shown, and the window
// painted; target under 500 ms, so the window spends at most half of that
// second on them and keeps answering; baseline: a bare view appending the
// same titles and texts and painted. It checks first that the last message
// shows and that the view held to its cap.
// A 20 MB file sent through the stand-in relay to a receiver that writes it
// to its folder, target at least 50 MB/s and at most 3 times the floor
// measured in the same case: the same 20 MB written to a file and made
// durable, as the receiver must before it names the file (x_target); the
// plain write without the sync is the separate baseline. Each checks its work before timing: the appended text shows in
// the view, the received file is the sent one.
#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <QScrollBar>
#include <QTextBrowser>
#include <QTextCursor>

#include "bench/BenchApp.h"
#include "bench/BenchTargets.h"
#include "im/common/IMCommon.h"
#include "im/common/IMGlobals.h"
#include "im/common/uIMChatMsgEncrypt.h"
#include "im/common/uIMChatWindowRules.h"
#include "im/transfer/uIMFileStream.h"
#include "im/ui/uIMMsgDisplayer.h"
#include "im/ui/ufrmIMChatBase.h"
#include "im/user/IMMessages.h"
#include "platform/paths/Paths.h"
#include "testkit/TempDir.h"
#include "testkit/standin/ImFileServer.h"

using namespace im;
using namespace im::ui;
namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "bench_im_chat: %s\n", what);
    std::exit(1);
}

const std::string kLine = FilterChatHtml(
    "<DIV style=\"WORD-BREAK: break-all; WORD-WRAP: break-word\">&nbsp;&nbsp;&nbsp;<FONT face=Arial color=#FF0000 "
    "size=2>今天的行情怎么样？看看这只股票的走势</FONT></DIV>");

std::string conversation(std::size_t AChars) {
    std::string s;
    while (s.size() < AChars)
        s += GetMsgTitle(false, "09:30:01", "李静") + kLine;
    return s;
}

struct ViewFixture {
    TIMMsgDisplay view;
    QImage image{400, 300, QImage::Format_RGB32};
    ViewFixture() {
        view.resize(400, 300);
        reset();
    }
    void reset() {
        view.ClearMsg();
        view.InsertAText(conversation(40000), false);
    }
    void paint() { view.viewport()->render(&image); }
};

ViewFixture& viewFixture() {
    bench::EnsureApp<QApplication>();
    static ViewFixture f;
    return f;
}

void BM_ViewAppendNearTheCap(benchmark::State& state) {
    ViewFixture& f = viewFixture();
    f.view.InsertAText(GetMsgTitle(true, "09:31:00", "我") + FilterChatHtml("独一无二的检查行"), true);
    if (!f.view.toPlainText().contains(QString::fromUtf8("独一无二的检查行")))
        fail("the appended message does not show");
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.reset();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        f.view.InsertAText(GetMsgTitle(true, "09:31:00", "我") + kLine, true);
        f.paint();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++runs;
    }
    state.counters["x_target_5ms"] = total / runs / 0.005;
}
BENCHMARK(BM_ViewAppendNearTheCap)->Unit(benchmark::kMillisecond);

void BM_BaselineViewPaint(benchmark::State& state) {
    ViewFixture& f = viewFixture();
    for (auto _ : state)
        f.paint();
}
BENCHMARK(BM_BaselineViewPaint)->Unit(benchmark::kMillisecond);

constexpr int kFlood = 1000;

// The peer's i-th message as it arrives: the chat text of another client.
std::string floodText(int i) {
    std::string inner = "第" + std::to_string(i) + "条：今天的行情怎么样？看看这只股票的走势";
    if (i % 10 == 0)
        inner += "<IMG src=\"IM-SY\\1.gif\">";
    return "<DIV style=\"WORD-BREAK: break-all; WORD-WRAP: break-word\">&nbsp;&nbsp;&nbsp;<FONT face=Arial "
           "color=#FF0000 size=2>" +
           inner + "</FONT></DIV>";
}

struct FloodFixture {
    testkit::TempDir dir{"bench-im-flood"};
    std::unique_ptr<TIMChatBaseForm> form;
    QImage image{400, 300, QImage::Format_RGB32};
    FloodFixture() {
        bench::EnsureApp<QApplication>();
        platform::paths::setUserDir(dir.path());
        SetIMUserName("bench");
        form = std::make_unique<TIMChatBaseForm>(TChatInfo{5, 0, ctPerson, "李静", ""});
        form->GetUserName = [](std::uint32_t) { return std::string("李静"); };
        form->resize(630, 597);
        form->show();
    }
    // The flood through the window, then one pass of its loop and a paint.
    void flood() {
        form->HtmlSender().ClearMsg();
        for (int i = 0; i < kFlood; ++i) {
            auto rec = std::make_unique<TIMSendMsgInfoRec>();
            rec->MsgSendTime = "20240105 093001";
            rec->MsgInfo = floodText(i);
            form->DisplayAMsg(std::move(rec), true);
        }
        QApplication::processEvents();
        form->HtmlSender().viewport()->render(&image);
    }
};

void BM_PeerFloodOfAThousandMessagesInAnOpenChat(benchmark::State& state) {
    FloodFixture f;
    f.flood();
    const std::string& body = f.form->HtmlSender().BodyHtml();
    if (body.find("第999条") == std::string::npos || body.find("第0条") != std::string::npos ||
        body.size() > 3 * kMaxViewBody)
        fail("the flood's last message does not show, or the view passed its cap");
    // The bare view: the same titles and texts appended where they end.
    QTextBrowser bare;
    bare.resize(400, 300);
    std::vector<QString> html;
    for (int i = 0; i < kFlood; ++i)
        html.push_back(QString::fromStdString(GetMsgTitle(false, "09:30:01", "李静") + floodText(i)));
    QImage image(400, 300, QImage::Format_RGB32);
    const double baselineMs = bench::MedianMs(3, [&] {
        bare.clear();
        for (const QString& h : html) {
            QTextCursor end(bare.document());
            end.movePosition(QTextCursor::End);
            end.insertHtml(h);
            bare.verticalScrollBar()->setValue(bare.verticalScrollBar()->maximum());
        }
        QApplication::processEvents();
        bare.viewport()->render(&image);
    });
    bench::Timed timed;
    for (auto _ : state)
        timed([&] { f.flood(); });
    bench::Report(state, timed.MsPerIteration(state), 500, baselineMs);
    platform::paths::setUserDir({});
}
BENCHMARK(BM_PeerFloodOfAThousandMessagesInAnOpenChat)->Unit(benchmark::kMillisecond)->Iterations(5);

constexpr std::size_t kFileBytes = std::size_t{20} << 20;

struct RelayFixture {
    testkit::TempDir dir{"bench-im-chat"};
    fs::path file = dir.path() / "big.bin";
    std::string bytes = std::string(kFileBytes, '\0');
    RelayFixture() {
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(i * 131 >> 3);
        std::ofstream(file, std::ios::binary) << bytes;
        fs::create_directories(dir.path() / "in");
    }
};

RelayFixture& relayFixture() {
    static RelayFixture f;
    return f;
}

// The bytes written to `path` and synced, as a received file is before its
// rename.
void writeDurably(const fs::path& path, const std::string& bytes) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || std::fflush(out) != 0 ||
        ::fsync(::fileno(out)) != 0 || std::fclose(out) != 0)
        fail("the floor's file could not be written");
}

// One transfer; the path it landed at (empty on failure).
fs::path transferOnce(testkit::standin::ImFileServer& relay, RelayFixture& f, int n) {
    const std::string senderTag = "{11111111-2222-3333-4444-" + std::to_string(100000000000 + n) + "}";
    const std::string receiverTag = "{22222222-2222-3333-4444-" + std::to_string(100000000000 + n) + "}";
    relay.Pair(senderTag, receiverTag, kFileBytes);
    std::atomic<bool> stop{false};
    fs::path landed;
    std::thread receiver([&] {
        platform::net::TcpSocket s;
        TIMReceiveFile out;
        std::string error;
        std::atomic<std::uint64_t> progress{0};
        if (ConnectToFileServer(s, "127.0.0.1", relay.port(), receiverTag, 0) == 0 &&
            out.Open(f.dir.path() / "in", "big.bin", kFileBytes, error) &&
            ReceiveFileStream(s, out, progress, stop) == StreamResult::Success)
            landed = out.Finish().value_or(fs::path{});
    });
    platform::net::TcpSocket s;
    std::atomic<std::uint64_t> progress{0};
    if (ConnectToFileServer(s, "127.0.0.1", relay.port(), senderTag, 0) != 0 ||
        SendFileStream(s, f.file, senderTag, progress, stop) != StreamResult::Success)
        landed.clear();
    receiver.join();
    return landed;
}

void BM_FileThroughTheRelay(benchmark::State& state) {
    RelayFixture& f = relayFixture();
    testkit::standin::ImFileServer relay;
    int n = 0;
    {
        const fs::path landed = transferOnce(relay, f, n++);
        std::ifstream in(landed, std::ios::binary);
        const std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (landed.empty() || got != f.bytes)
            fail("the received file is not the sent one");
        fs::remove(landed);
    }
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const fs::path landed = transferOnce(relay, f, n++);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++runs;
        if (landed.empty())
            fail("a transfer failed");
        state.PauseTiming();
        fs::remove(landed);
        state.ResumeTiming();
    }
    const double mbPerSecond = 20.0 * runs / total;
    state.counters["MB_per_s"] = mbPerSecond;
    state.counters["x_target_50MBps"] = 50.0 / mbPerSecond;  // below 1: faster than 50 MB/s
    const double floorMs = bench::MedianMs(3, [&] { writeDurably(f.dir.path() / "floor.bin", f.bytes); });
    bench::Report(state, 1000.0 * total / runs, 3 * floorMs, floorMs);
}
BENCHMARK(BM_FileThroughTheRelay)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_BaselineWriteTheFile(benchmark::State& state) {
    RelayFixture& f = relayFixture();
    for (auto _ : state) {
        std::ofstream(f.dir.path() / "copy.bin", std::ios::binary) << f.bytes;
    }
}
BENCHMARK(BM_BaselineWriteTheFile)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
