#include "updater/HttpLoad.h"
#include "updater/HttpLoadConfig.h"
#include "updater/LevelLog.h"

#include "platform/time/Clock.h"
#include "testkit/HttpProxy.h"
#include "testkit/HttpServer.h"
#include "testkit/SocksProxy.h"
#include "testkit/TcpServer.h"
#include "testkit/TempDir.h"
#include "testkit/TestCa.h"
#include "testkit/WaitFor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <vector>

using namespace updater;
namespace fs = std::filesystem;

namespace {

std::string fileBytes(std::size_t n) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>('a' + (i * 7 + i / 26) % 26);
    return s;
}

// A file served as a server that knows ranges serves it: 206 with the asked
// slice (the server cuts it), 200 with everything without a Range line.
void serveFile(testkit::HttpServer& server, const std::string& path, const std::string& body) {
    server.on("GET", path, [body](const testkit::HttpRequest& r) {
        return testkit::httpAnswer(r.hasHeader("Range") ? 206 : 200, body, "application/octet-stream");
    });
}

// A loopback HTTP server whose answers the test writes byte by byte, for
// answers a well-behaved server never gives. Each connection serves one
// request; `script` gets the request head and its index.
class ScriptedHttp {
public:
    using Script = std::function<void(testkit::TcpConnection&, const std::string& head, int index)>;
    explicit ScriptedHttp(Script script)
        : script_(std::move(script)), server_([this](testkit::TcpConnection& c) { serve(c); }) {}

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(server_.port()) + path;
    }
    std::vector<std::string> heads() const {
        std::lock_guard guard(mutex_);
        return heads_;
    }
    std::size_t count() const {
        std::lock_guard guard(mutex_);
        return heads_.size();
    }
    // The value of a header line of a request head; empty when absent.
    static std::string header(const std::string& head, const std::string& name) {
        const std::string key = "\r\n" + name + ": ";
        const auto at = head.find(key);
        if (at == std::string::npos)
            return {};
        const auto from = at + key.size();
        return head.substr(from, head.find("\r\n", from) - from);
    }
    static void answer(testkit::TcpConnection& c, const std::string& statusLine,
                       const std::vector<std::string>& headers, const std::string& body) {
        std::string out = "HTTP/1.1 " + statusLine + "\r\n";
        for (const auto& h : headers)
            out += h + "\r\n";
        out += "\r\n" + body;
        c.write(out);
    }

private:
    void serve(testkit::TcpConnection& c) {
        const std::string head = c.readUntil("\r\n\r\n");
        int index;
        {
            std::lock_guard guard(mutex_);
            heads_.push_back(head);
            index = static_cast<int>(heads_.size()) - 1;
        }
        script_(c, head, index);
    }

    Script script_;
    mutable std::mutex mutex_;
    std::vector<std::string> heads_;
    testkit::TcpServer server_;  // last: its handlers stop before the members above go
};

class Download : public ::testing::Test {
protected:
    void start(HttpLoadSettings settings = {}, bool useProxy = false, const ProxySettings* proxy = nullptr) {
        load = std::make_unique<HttpLoad>(log, std::move(settings));
        owner = load->CreateOwner(1024, useProxy, proxy, saveDir, [this](std::int32_t, const TaskProgress& p) {
            std::lock_guard guard(mutex);
            reports.push_back(p);
        });
        ASSERT_EQ(owner, 0);
    }
    std::int32_t add(const std::string& url, int threads, int retries, int interval = 10,
                     std::int64_t maxSize = kDefaultMaxFileSize, bool reload = false) {
        return load->AddTask(owner, url, saveDir, reload, "file.bin", 1, threads, retries, interval, maxSize);
    }
    // The final report of the task (status 2 or 3).
    std::optional<TaskProgress> final(std::int32_t task, std::size_t nth = 1) {
        std::optional<TaskProgress> last;
        testkit::waitFor([&] {
            std::lock_guard guard(mutex);
            std::size_t seen = 0;
            for (const auto& p : reports)
                if (p.taskId == task && (p.status == kTaskDone || p.status == kTaskFailed) && ++seen == nth)
                    last = p;
            return last.has_value();
        });
        return last;
    }
    std::string logText() const { return tmp.read("upgrade/HttpLoad_cZelmUpdate.log"); }
    std::vector<std::string> partFiles() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(saveDir))
            if (e.path().filename().string().ends_with("_cZelmUpdate"))
                names.push_back(e.path().filename().string());
        return names;
    }
    std::int64_t size(const std::string& name) const {
        return static_cast<std::int64_t>(fs::file_size(saveDir / name));
    }

    testkit::TempDir tmp{"httpload"};
    fs::path saveDir = tmp.path() / "upgrade";
    LevelLog log{[] { return std::optional<LocalTime>(LocalTime{2011, 8, 12, 10, 0, 0}); }};
    std::mutex mutex;
    std::vector<TaskProgress> reports;
    platform::ManualClock clock;  // outlives the downloader, whose waits it wakes
    std::unique_ptr<HttpLoad> load;
    std::int32_t owner = -1;
};

TEST_F(Download, ThreePartsAskTheirRangesAndJoinByteExact) {
    const std::string body = fileBytes(1000);
    testkit::HttpServer server;
    serveFile(server, "/f.bz2", body);
    server.start();
    start();
    const auto task = add(server.url("/f.bz2"), 3, 3);
    ASSERT_EQ(task, 0);
    const auto done = final(task);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->status, kTaskDone);
    EXPECT_EQ(tmp.read("upgrade/file.bin"), body);
    // The progress ends at the file size * 110 / 100.
    EXPECT_EQ(done->fileSize, 1100);
    EXPECT_EQ(done->completedSize, 1100);

    std::multiset<std::string> ranges;
    for (const auto& r : server.requests()) {
        ranges.insert(r.header("Range"));
        EXPECT_EQ(r.header("User-Agent"), kHttpLoadUserAgent);
        EXPECT_FALSE(r.hasHeader("Accept-Encoding"));
    }
    EXPECT_EQ(ranges, (std::multiset<std::string>{"bytes=0-", "bytes=0-332", "bytes=333-665", "bytes=666-999"}));
    // The part files and the URL's entry are gone.
    EXPECT_TRUE(partFiles().empty());
    CConfig state(saveDir, kHttpLoadOwnerName);
    ASSERT_EQ(state.LoadConfig(), 1);
    EXPECT_EQ(state.HasUrl(server.url("/f.bz2")), -1);
    EXPECT_EQ(state.Counter(), 13);  // three part file numbers taken, written ten ahead
}

TEST_F(Download, AfterADropMidBodyResumeAsksOnlyTheMissingBytes) {
    const std::string body = fileBytes(1000);
    std::atomic<bool> healthy{false};
    ScriptedHttp server([&](testkit::TcpConnection& c, const std::string& head, int) {
        const std::string range = ScriptedHttp::header(head, "Range");
        if (range == "bytes=0-") {
            ScriptedHttp::answer(c, "206 Partial Content", {"Content-Range: bytes 0-999/1000", "Content-Length: 1000"},
                                 body.substr(0, 10));
        } else if (range == "bytes=0-999") {
            // 400 bytes, then the connection drops.
            ScriptedHttp::answer(c, "206 Partial Content", {"Content-Range: bytes 0-999/1000", "Content-Length: 1000"},
                                 body.substr(0, 400));
        } else if (range == "bytes=400-999" && healthy) {
            ScriptedHttp::answer(c, "206 Partial Content", {"Content-Range: bytes 400-999/1000", "Content-Length: 600"},
                                 body.substr(400));
        } else {
            ScriptedHttp::answer(c, "503 Busy", {"Content-Length: 0"}, "");
        }
    });
    start();
    const auto task = add(server.url("/f.bz2"), 1, 0);
    auto failed = final(task);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->status, kTaskFailed);
    EXPECT_EQ(failed->errorCode, 503);
    // The bytes that arrived before the drop stay on disk.
    const auto parts = partFiles();
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(size(parts[0]), 400);
    EXPECT_EQ(tmp.read("upgrade/" + parts[0]), body.substr(0, 400));

    healthy = true;
    const std::size_t before = server.count();
    ASSERT_EQ(load->ResumeOneTask(owner, task), 1);
    const auto done = final(task, 2);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->status, kTaskDone);
    EXPECT_EQ(tmp.read("upgrade/file.bin"), body);
    const auto heads = server.heads();
    ASSERT_EQ(heads.size(), before + 2);  // the probe and the missing range only
    EXPECT_EQ(ScriptedHttp::header(heads[before + 1], "Range"), "bytes=400-999");
    EXPECT_TRUE(partFiles().empty());
}

// What a range request's answer may add to a part: the server sends the bytes
// from the asked position to the end of the file and announces the range of
// `contentRange` (empty: a 200 answer). The task has one or two parts, one
// retry for none; the part file of part 0 is what is left afterwards.
TEST_F(Download, ARangeAnswerCountsOnlyWhenItIsTheRangeAsked) {
    const std::string body = fileBytes(1000);
    struct Case {
        const char* name;
        int threads;
        std::function<std::string(std::int64_t first)> contentRange;  // empty text: a 200
        std::int64_t part0;                                           // bytes of part 0 on disk after the failed task
    };
    const std::vector<Case> cases = {
        {"206 starting elsewhere", 1, [](std::int64_t) { return "bytes 5-999/1000"; }, 0},
        {"200 to one of two parts", 2, [](std::int64_t) { return ""; }, 0},
        // More bytes than the part holds: the write stops at its end.
        {"206 past the part's end", 2,
         [](std::int64_t first) { return first == 0 ? "bytes 0-999/1000" : "bytes 501-999/1000"; }, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedHttp server([&](testkit::TcpConnection& conn, const std::string& head, int) {
            const std::string range = ScriptedHttp::header(head, "Range");
            if (range == "bytes=0-") {
                ScriptedHttp::answer(conn, "206 Partial Content",
                                     {"Content-Range: bytes 0-999/1000", "Content-Length: 1000"}, body.substr(0, 10));
                return;
            }
            const std::int64_t first = std::stoll(range.substr(6));
            const std::string cr = c.contentRange(first);
            if (cr.empty())
                ScriptedHttp::answer(conn, "200 OK", {"Content-Length: 1000"}, body);
            else
                ScriptedHttp::answer(conn, "206 Partial Content",
                                     {"Content-Range: " + cr, "Content-Length: " + std::to_string(1000 - first)},
                                     body.substr(static_cast<std::size_t>(first)));
        });
        fs::remove_all(saveDir);
        start();
        const auto task = add(server.url("/f.bz2"), c.threads, 0);
        const auto done = final(task);
        ASSERT_TRUE(done);
        EXPECT_EQ(done->status, kTaskFailed);
        CConfig state(saveDir, kHttpLoadOwnerName);
        state.LoadConfig();
        const auto part0 = state.GetTempFile(server.url("/f.bz2"), 0);
        ASSERT_TRUE(part0);
        EXPECT_EQ(static_cast<std::int64_t>(fs::file_size(part0->path)), c.part0);
        EXPECT_FALSE(fs::exists(saveDir / "file.bin"));
        load.reset();
        reports.clear();
    }
}

TEST_F(Download, A200ToASinglePartReplacesItsFileFromByteZero) {
    const std::string body = fileBytes(1000);
    std::atomic<int> stage{0};
    ScriptedHttp server([&](testkit::TcpConnection& c, const std::string& head, int) {
        const std::string range = ScriptedHttp::header(head, "Range");
        if (range == "bytes=0-") {
            ScriptedHttp::answer(c, "206 Partial Content", {"Content-Range: bytes 0-999/1000", "Content-Length: 1000"},
                                 body.substr(0, 10));
        } else if (range == "bytes=0-999" && stage == 0) {
            ScriptedHttp::answer(c, "206 Partial Content", {"Content-Range: bytes 0-999/1000", "Content-Length: 1000"},
                                 body.substr(0, 400));
        } else if (range == "bytes=400-999" && stage == 1) {
            // The whole file, ignoring the range: the part keeps its first 600 bytes.
            ScriptedHttp::answer(c, "200 OK", {"Content-Length: 1000"}, body);
        } else if (range == "bytes=600-999" && stage == 1) {
            ScriptedHttp::answer(c, "206 Partial Content", {"Content-Range: bytes 600-999/1000", "Content-Length: 400"},
                                 body.substr(600));
        } else {
            ScriptedHttp::answer(c, "503 Busy", {"Content-Length: 0"}, "");
        }
    });
    start();
    const auto task = add(server.url("/f.bz2"), 1, 0);
    ASSERT_TRUE(final(task));
    stage = 1;
    ASSERT_EQ(load->ResumeOneTask(owner, task), 1);
    const auto done = final(task, 2);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->status, kTaskDone);
    EXPECT_EQ(tmp.read("upgrade/file.bin"), body);
}

TEST_F(Download, AFileAboveTheLargestSizeFailsBeforeAnyBody) {
    struct Case {
        std::int64_t announced;
        std::int64_t largest;
        bool tooLarge;
    };
    for (const Case& c : std::vector<Case>{
             {2147483649, kDefaultMaxFileSize, true}, {2147483648, kDefaultMaxFileSize, false}, {1000, 999, true}}) {
        SCOPED_TRACE(c.announced);
        const std::string total = std::to_string(c.announced);
        ScriptedHttp server([&](testkit::TcpConnection& conn, const std::string& head, int index) {
            if (index == 0)
                ScriptedHttp::answer(conn, "206 Partial Content",
                                     {"Content-Range: bytes 0-" + std::to_string(c.announced - 1) + "/" + total,
                                      "Content-Length: " + total},
                                     "abc");
            else
                ScriptedHttp::answer(conn, "503 Busy", {"Content-Length: 0"}, "");
            (void)head;
        });
        fs::remove_all(saveDir);
        start();
        const auto task = add(server.url("/big.bz2"), 1, 0, 10, c.largest);
        const auto done = final(task);
        ASSERT_TRUE(done);
        EXPECT_EQ(done->status, kTaskFailed);
        const bool logged = logText().find("downLoadTotalSize=" + total + " is too large") != std::string::npos;
        EXPECT_EQ(logged, c.tooLarge);
        const auto heads = server.heads();
        ASSERT_EQ(heads.size(), c.tooLarge ? 1u : 2u);
        if (!c.tooLarge) {
            EXPECT_EQ(ScriptedHttp::header(heads[1], "Range"), "bytes=0-" + std::to_string(c.announced - 1));
        }
        load.reset();
        reports.clear();
    }
}

TEST_F(Download, ThePlainPathWhenNoSizeIsKnownOrResumingIsOff) {
    const std::string body = fileBytes(777);
    // No Content-Length on the probe: the plain path, which needs one.
    ScriptedHttp server([&](testkit::TcpConnection& c, const std::string& head, int) {
        if (!ScriptedHttp::header(head, "Range").empty()) {
            ScriptedHttp::answer(c, "200 OK", {"Connection: close"}, body);
            c.close();
        } else {
            ScriptedHttp::answer(c, "200 OK", {"Content-Length: 777"}, body);
        }
    });
    start();
    auto task = add(server.url("/f.bz2"), 3, 0);
    auto done = final(task);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->status, kTaskDone);
    EXPECT_EQ(tmp.read("upgrade/file.bin"), body);
    EXPECT_EQ(done->completedSize, 777 * 110 / 100);
    auto heads = server.heads();
    ASSERT_EQ(heads.size(), 2u);
    EXPECT_EQ(ScriptedHttp::header(heads[1], "Range"), "");
    EXPECT_NE(logText().find("download with no resume broken"), std::string::npos);
    EXPECT_TRUE(partFiles().empty());

    // The switch file turns the probe off.
    load.reset();
    reports.clear();
    tmp.write("upgrade/HttpLoad_cZelmUpdate.config", "[HttpLoadConfig]\r\nisResumeBroken=0\r\n");
    testkit::HttpServer plain;
    serveFile(plain, "/g.bz2", body);
    plain.start();
    start();
    task = add(plain.url("/g.bz2"), 3, 0);
    done = final(task);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->status, kTaskDone);
    ASSERT_EQ(plain.requestCount(), 1u);
    EXPECT_FALSE(plain.requests()[0].hasHeader("Range"));
    EXPECT_EQ(tmp.read("upgrade/file.bin"), body);
}

TEST_F(Download, NoRetryAllowedStopsAtTheFirstFruitlessRequest) {
    testkit::HttpServer server;
    server.answer("GET", "/f.bz2", testkit::httpAnswer(500, "no"));
    server.start();
    start();
    const auto task = add(server.url("/f.bz2"), 1, 0);
    const auto done = final(task);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->status, kTaskFailed);
    EXPECT_EQ(done->errorCode, 500);
    // The probe, then one plain request.
    EXPECT_EQ(server.requestCount(), 2u);
    EXPECT_NE(logText().find("The failed retry count is larger than 0"), std::string::npos);
}

TEST_F(Download, WaitsGrowByTheIntervalOnTheClock) {
    ScriptedHttp server([&](testkit::TcpConnection& c, const std::string& head, int) {
        if (ScriptedHttp::header(head, "Range") == "bytes=0-")
            ScriptedHttp::answer(c, "206 Partial Content", {"Content-Range: bytes 0-99/100", "Content-Length: 100"},
                                 "x");
        else
            ScriptedHttp::answer(c, "500 Error", {"Content-Length: 0"}, "");
    });
    HttpLoadSettings settings;
    settings.clock = &clock;
    start(settings);
    const auto task = add(server.url("/f.bz2"), 1, 3, 1000);
    auto waiting = [&] { return load->GetTaskState(owner, task)->waiting == 1; };
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(testkit::waitFor([&] { return server.count() == static_cast<std::size_t>(n + 1) && waiting(); }));
        clock.advance(n * 1000 - 1);
        ASSERT_TRUE(testkit::waitFor(waiting));
        EXPECT_EQ(server.count(), static_cast<std::size_t>(n + 1));
        clock.advance(1);
    }
    const auto done = final(task);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->status, kTaskFailed);
    EXPECT_EQ(server.count(), 5u);  // the probe and four range requests
    const std::string text = logText();
    for (const char* line : {"Sleep 1000 milliseconds", "Sleep 2000 milliseconds", "Sleep 3000 milliseconds"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    EXPECT_EQ(text.find("Sleep 4000"), std::string::npos);
}

TEST_F(Download, HttpsIsVerifiedAgainstTheConfiguredAuthority) {
    const std::string body = fileBytes(500);
    testkit::TestCa ca;
    testkit::TestCa other;
    testkit::HttpServer server(ca);
    serveFile(server, "/f.bz2", body);
    server.start();
    for (const bool trusted : {true, false}) {
        SCOPED_TRACE(trusted);
        fs::remove_all(saveDir);
        HttpLoadSettings settings;
        settings.caFile = (trusted ? ca : other).caFile().string();
        start(settings);
        const auto task = add(server.url("/f.bz2"), 2, 0);
        const auto done = final(task);
        ASSERT_TRUE(done);
        EXPECT_EQ(done->status, trusted ? kTaskDone : kTaskFailed);
        if (trusted) {
            EXPECT_EQ(tmp.read("upgrade/file.bin"), body);
        } else {
            EXPECT_EQ(done->errorCode, EPROTO);
            EXPECT_FALSE(fs::exists(saveDir / "file.bin"));
        }
        load.reset();
        reports.clear();
        server.clearRequests();
    }
}

TEST_F(Download, ThroughBothProxiesWithoutLoggingTheirPassword) {
    const std::string body = fileBytes(600);
    testkit::HttpServer server;
    serveFile(server, "/f.bz2", body);
    server.start();
    testkit::HttpProxy httpProxy;
    httpProxy.requireBasicAuth("CORP\\alice", "pr0xy-secret");
    testkit::SocksProxy socks(testkit::SocksProxy::Version::Socks4);
    socks.requireCredentials("bob");
    struct Case {
        std::int32_t type;
        std::uint16_t port;
        const char* user;
        const char* domain;
    };
    for (const Case& c : std::vector<Case>{{0, httpProxy.port(), "alice", "CORP"}, {1, socks.port(), "bob", ""}}) {
        SCOPED_TRACE(c.type);
        fs::remove_all(saveDir);
        ProxySettings proxy;
        proxy.proxyType = c.type;
        proxy.proxyHost = "127.0.0.1";
        proxy.proxyPort = c.port;
        proxy.proxyUserName = c.user;
        proxy.proxyPassword = "pr0xy-secret";
        proxy.proxyDomain = c.domain;
        start({}, true, &proxy);
        const auto task = add(server.url("/f.bz2"), 2, 0);
        const auto done = final(task);
        ASSERT_TRUE(done);
        EXPECT_EQ(done->status, kTaskDone);
        EXPECT_EQ(tmp.read("upgrade/file.bin"), body);
        const std::string text = logText();
        EXPECT_EQ(text.find("pr0xy-secret"), std::string::npos);
        EXPECT_NE(text.find("password = ***"), std::string::npos);
        load.reset();
        reports.clear();
    }
    EXPECT_GE(httpProxy.requests().size(), 3u);  // the probe and two parts
    ASSERT_GE(socks.requests().size(), 3u);
    EXPECT_EQ(socks.requests()[0].user, "bob");
}

TEST_F(Download, APartThreadThatCannotStartEndsTheRunCleanly) {
    const std::string body = fileBytes(900);
    testkit::HttpServer server;
    serveFile(server, "/f.bz2", body);
    server.start();
    std::atomic<int> started{0};
    HttpLoadSettings settings;
    // The task thread and the first part thread start; the second part's does not.
    settings.startThread = [&](std::function<void()> body) {
        if (++started == 3)
            throw std::system_error(EAGAIN, std::generic_category(), "no thread");
        return std::thread(std::move(body));
    };
    start(settings);
    const auto task = add(server.url("/f.bz2"), 3, 0);
    const auto done = final(task);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->status, kTaskFailed);
    EXPECT_EQ(done->errorCode, EAGAIN);
    EXPECT_EQ(server.requestCount(), 1u);  // the probe only: the started part asked nothing
    EXPECT_NE(logText().find("_beginthreadex: DownLoadThreadStart failed!"), std::string::npos);
    // The task can run again (the starter lets every thread start now).
    started = -100;
    ASSERT_EQ(load->ResumeOneTask(owner, task), 1);
    const auto again = final(task, 2);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, kTaskDone);
    EXPECT_EQ(tmp.read("upgrade/file.bin"), body);
}

TEST_F(Download, ResumedPartsThatAreCompleteStartNoRequest) {
    const std::string body = fileBytes(1000);
    testkit::HttpServer server;
    serveFile(server, "/f.bz2", body);
    server.start();
    const std::string url = server.url("/f.bz2");
    struct Case {
        const char* name;
        std::string part1;  // bytes of part 1 already on disk
        std::multiset<std::string> ranges;
    };
    for (const Case& c : std::vector<Case>{{"half", body.substr(500, 100), {"bytes=0-", "bytes=600-999"}},
                                           {"all", body.substr(500), {"bytes=0-"}}}) {
        SCOPED_TRACE(c.name);
        fs::remove_all(saveDir);
        server.clearRequests();
        {
            CConfig state(saveDir, kHttpLoadOwnerName);
            fs::create_directories(saveDir);
            state.AddTempFile(url, 0, saveDir / "file.bin_5_0_cZelmUpdate");
            state.AddTempFile(url, 1, saveDir / "file.bin_5_1_cZelmUpdate");
            tmp.write("upgrade/file.bin_5_0_cZelmUpdate", body.substr(0, 500));
            tmp.write("upgrade/file.bin_5_1_cZelmUpdate", c.part1);
        }
        start();
        const auto task = add(url, 2, 0);
        const auto done = final(task);
        ASSERT_TRUE(done);
        EXPECT_EQ(done->status, kTaskDone);
        EXPECT_EQ(tmp.read("upgrade/file.bin"), body);
        std::multiset<std::string> ranges;
        for (const auto& r : server.requests())
            ranges.insert(r.header("Range"));
        EXPECT_EQ(ranges, c.ranges);
        load.reset();
        reports.clear();
    }
}

TEST_F(Download, StateEntriesOutsideTheRulesAreNotTouched) {
    const std::string body = fileBytes(300);
    testkit::HttpServer server;
    serveFile(server, "/f.bz2", body);
    server.start();
    const std::string url = server.url("/f.bz2");
    const std::string victim = tmp.write("x", "keep me").string();
    tmp.write("upgrade/other.bin_1_0_cZelmUpdate", "keep me too");
    // One entry names a file outside the folder, another a part file of another name.
    tmp.write("upgrade/HttpLoadConfig_cZelmUpdate.xml",
              "<httpDownLoad><incrementalFileBeginNum num=\"0\"/><url urlName=\"" + url + "\"><file>" +
                  saveDir.string() + "/../x</file></url><url urlName=\"" + server.url("/g.bz2") + "\"><file>" +
                  saveDir.string() + "/other.bin_1_0_cZelmUpdate</file></url></httpDownLoad>");
    start();
    for (const std::string& u : {url, server.url("/g.bz2")}) {
        SCOPED_TRACE(u);
        if (u != url)
            serveFile(server, "/g.bz2", body);
        const auto task = load->AddTask(owner, u, saveDir, true, "file.bin", 1, 1, 0, 10);
        const auto done = final(task);
        ASSERT_TRUE(done);
        EXPECT_EQ(done->status, kTaskDone);
    }
    EXPECT_EQ(tmp.read("x"), "keep me");
    EXPECT_EQ(tmp.read("upgrade/other.bin_1_0_cZelmUpdate"), "keep me too");
}

TEST_F(Download, TaskAndOwnerRules) {
    testkit::HttpServer server;
    server.answer("GET", "/f.bz2", testkit::httpAnswer(500, "no"));
    server.start();
    HttpLoadSettings settings;
    settings.clock = &clock;
    start(settings);
    EXPECT_EQ(load->CreateOwner(1, false, nullptr, saveDir, {}), -1);
    EXPECT_EQ(load->AddTask(owner + 1, server.url("/f.bz2"), saveDir, false, "", 1, 1, 0, 10), -1);
    EXPECT_EQ(load->AddTask(owner, "", saveDir, false, "", 1, 1, 0, 10), -1);
    EXPECT_EQ(load->AddTask(owner, server.url("/dir/"), saveDir, false, "", 1, 1, 0, 10), -1);
    EXPECT_EQ(load->AddTask(owner, server.url("/f.bz2"), saveDir, false, "../escape", 1, 1, 0, 10), -1);
    // Not started: stays created; its URL cannot be added twice.
    const auto idle = load->AddTask(owner, server.url("/f.bz2"), saveDir, false, "", 0, 1, 0, 10);
    EXPECT_EQ(idle, 0);
    EXPECT_EQ(load->GetTaskState(owner, idle)->status, kTaskCreated);
    EXPECT_EQ(load->AddTask(owner, server.url("/f.bz2"), saveDir, false, "", 1, 1, 0, 10), -1);
    EXPECT_EQ(load->ResumeOneTask(owner, idle), -1);  // only a failed task resumes

    // A task stuck in a wait is stopped at once by its deletion: no final
    // report, and its part file goes.
    server.answer("GET", "/g.bz2", testkit::httpAnswer(500, "no"));
    const auto busy = load->AddTask(owner, server.url("/g.bz2"), saveDir, false, "", 1, 1, 5, 60000);
    ASSERT_TRUE(testkit::waitFor([&] { return load->GetTaskState(owner, busy)->waiting == 1; }));
    EXPECT_FALSE(partFiles().empty());
    EXPECT_EQ(load->DeleteOneTask(owner, busy), 1);
    EXPECT_FALSE(load->GetTaskState(owner, busy));
    EXPECT_EQ(load->DeleteOneTask(owner, busy), -1);
    EXPECT_TRUE(partFiles().empty());
    {
        std::lock_guard guard(mutex);
        for (const auto& p : reports)
            EXPECT_FALSE(p.taskId == busy && p.status != kTaskRunning);
    }
    EXPECT_EQ(load->DeleteOwner(owner), 1);
    EXPECT_EQ(load->DeleteOwner(owner), -1);
    EXPECT_EQ(load->CreateOwner(1, false, nullptr, saveDir, {}), 1);
}

}  // namespace
