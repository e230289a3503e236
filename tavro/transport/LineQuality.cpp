// The line-quality test: connect to every server at once, exchange three
// pings of growing size, grade each server and rank the list; the outcome is
// cached in Tavro.ini.
#include "tavro/transport/HQSocket.h"

#include "platform/ini/IniFile.h"
#include "platform/net/TcpSocket.h"
#include "platform/time/Clock.h"
#include "tavro/MessageDecoder.h"
#include "tavro/RequestBuilders.h"
#include "tavro/ServiceRecords.h"
#include "tavro/Support.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

namespace tavro {

namespace {

constexpr int64_t kUnitsPerDay = 864000000000LL;

struct TestSettings {
    int64_t testInterval = 7;
    int64_t loadThreshold = 80;
    int64_t responseThreshold = 80;
    int64_t testTimeout = 15000;
    int64_t forcingTest = 0;
};

// Reads one whole frame before the deadline; empty when none came.
std::vector<uint8_t> readFrame(platform::net::TcpSocket& s, int64_t deadlineMs) {
    std::vector<uint8_t> got;
    uint8_t buffer[4352];
    for (;;) {
        size_t total = FrameLength(got.data(), got.size());
        if (total != 0 && got.size() >= total) {
            got.resize(total);
            return got;
        }
        int64_t left = deadlineMs - platform::systemClock().nowMs();
        if (left <= 0 || s.waitReadable(std::chrono::milliseconds(left)) != 0)
            return {};
        auto r = s.receive(buffer, sizeof buffer);
        if (r.error != 0 || r.bytes == 0)
            return {};
        got.insert(got.end(), buffer, buffer + r.bytes);
    }
}

}  // namespace

// Grades one server: 9 good, 5 slow or loaded, 0 failed. Nothing waits past
// the deadline.
int LineTestServer(CHQSocket& t, int64_t deadlineMs, int32_t loadThreshold, int32_t responseThreshold) {
    int grade = 0;
    if (t.ConnectNext() == kTransportOk) {
        auto socket = t.currentSocket();
        int64_t sum = 0;
        int32_t load = 0;
        bool answered = true;
        for (uint32_t size : {64u, 512u, 4096u}) {
            PacketPtr ping = BuildPingMessage(platform::systemClock().nowMs(), size);
            if (!ping || t.SendData(ping->GetData(), ping->GetLength()) != ping->GetLength()) {
                answered = false;
                break;
            }
            std::vector<uint8_t> frame = readFrame(*socket, deadlineMs);
            const int64_t now = platform::systemClock().nowMs();
            DecodedMessage answer(frame.data(), frame.size());
            // No answer, or one that is no ping reply: the server failed.
            if (frame.empty() || !answer.ok() || answer.type() != 59 || !answer.get()) {
                answered = false;
                break;
            }
            const auto* reply = answer.as<CPingReply>();
            sum += now - reply->sendTime;
            load = reply->load;
        }
        if (answered)
            grade = load >= loadThreshold ? 5 : (sum / 3 > responseThreshold ? 5 : 9);
        if (socket)
            socket->shutdown(platform::net::TcpSocket::Shutdown::Send);
    }
    return grade;
}

void SortServersByGrade(std::vector<ServerEntry>& servers) {
    std::stable_sort(servers.begin(), servers.end(), [](const ServerEntry& a, const ServerEntry& b) {
        if (a.group != b.group)
            return a.group < b.group;
        return a.grade > b.grade;
    });
}

void CHQSocket::RunLineTest() {
    if (settings_.servers.size() <= 1)
        return;
    const size_t count = settings_.servers.size();

    TestSettings ts;
    std::optional<platform::IniFile> ini;
    if (auto path = iniReadPath()) {
        try {
            ini.emplace(*path);
        } catch (const std::exception&) {
            ini.reset();  // unreadable: test
        }
    }
    if (ini) {
        ts.testInterval = ini->readInt("TestSettings", "TestInterval", 7);
        ts.loadThreshold = ini->readInt("TestSettings", "LoadThreshold", 80);
        ts.responseThreshold = ini->readInt("TestSettings", "ResponseThreshold", 80);
        ts.testTimeout = ini->readInt("TestSettings", "TestTimeout", 15000);
        ts.forcingTest = ini->readInt("TestSettings", "ForcingTest", 0);
    }

    bool test = true;
    if (ts.forcingTest == 0 && ini) {
        std::string listed = ini->readString("TavroTest", "ServersList");
        int64_t lastTime = 0;
        if (listed.substr(0, 999) == settings_.serverText.substr(0, 999) &&
            ini->readStruct("TavroTest", "LastTestTime", lastTime)) {
            const int64_t now = options_.utcFileTime();
            if (now <= lastTime + ts.testInterval * kUnitsPerDay) {
                auto bytes = ini->readStruct("TavroTest", "LastTestResult", count * sizeof(ServerEntry));
                if (bytes) {
                    std::vector<ServerEntry> cached(count);
                    std::memcpy(cached.data(), bytes->data(), bytes->size());
                    for (auto& e : cached) {
                        e.host[sizeof e.host - 1] = 0;
                        e.port[sizeof e.port - 1] = 0;
                    }
                    if (cached[0].group <= 1) {
                        settings_.servers = std::move(cached);
                        test = false;
                    }
                }
            }
        }
    }
    if (!test)
        return;

    // One transport and thread per server; every wait of a thread ends by
    // the deadline, so all of them are joined and none outlives the test.
    const int64_t deadline = platform::systemClock().nowMs() + ts.testTimeout;
    std::vector<int> grades(count, 0);
    std::vector<char> inTime(count, 0);
    std::vector<std::thread> threads;
    threads.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        TransportOptions o = options_;
        o.connectTimeoutMs = std::max<int64_t>(1, ts.testTimeout);
        o.proxyReadTimeoutMs = std::max<int64_t>(1, ts.testTimeout);
        auto transport = std::make_shared<CHQSocket>(o);
        CHQConnectSettings one;
        one.Assign(settings_);
        const ServerEntry& e = settings_.servers[i];
        one.serverText = std::string(e.host, strnlen(e.host, sizeof e.host)) + ":" +
                         std::string(e.port, strnlen(e.port, sizeof e.port));
        one.ParseServerList();
        transport->Configure(one, true);
        threads.emplace_back([transport, deadline, &grades, &inTime, i, ts] {
            grades[i] = LineTestServer(*transport, deadline, static_cast<int32_t>(ts.loadThreshold),
                                       static_cast<int32_t>(ts.responseThreshold));
            inTime[i] = platform::systemClock().nowMs() <= deadline ? 1 : 0;
        });
    }
    for (auto& t : threads)
        t.join();
    for (size_t i = 0; i < count; ++i) {
        ServerEntry& e = settings_.servers[i];
        if (inTime[i] && grades[i] != 0) {
            e.grade = grades[i];
        } else {
            e.grade = 0;
            e.group = kFailedGroup;
        }
    }
    SortServersByGrade(settings_.servers);

    // The cache goes to the user's copy of the file: the installation may be
    // read-only. A copy made from the installation's keeps its other keys.
    try {
        const std::filesystem::path target = iniWritePath();
        auto source = iniReadPath();
        if (!std::filesystem::exists(target) && source) {
            std::filesystem::create_directories(target.parent_path());
            std::filesystem::copy_file(*source, target);
        }
        platform::IniFile out(target);
        const int64_t now = options_.utcFileTime();
        out.writeStruct("TavroTest", "LastTestTime", now);
        out.writeString("TavroTest", "ServersList", settings_.serverText.substr(0, 999));
        out.writeStruct(
            "TavroTest", "LastTestResult",
            std::string_view(reinterpret_cast<const char*>(settings_.servers.data()), count * sizeof(ServerEntry)));
        if (ts.forcingTest != 0)
            out.writeString("TestSettings", "ForcingTest", std::to_string(ts.forcingTest - 1));
        out.save();
    } catch (const std::exception&) {
        // Not writable: no cache, and the next connect tests again.
    }
}

}  // namespace tavro
