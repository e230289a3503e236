#pragma once

// What the file-data tests share: answers of the file server built from
// literal bytes, a zip of one entry, and a loopback file server over the
// real communication object with the user's folders in a temporary folder.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/http/HostPolicy.h"
#include "core/http/UHttpCommIntf.h"
#include "core/log/AppLogs.h"
#include "platform/paths/Paths.h"
#include "testkit/HttpServer.h"
#include "testkit/TempDir.h"

namespace quotes::filedata::test {

inline std::string le32(std::int32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[i] = static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
    return s;
}

// "888888", the length, the text.
inline std::string digestAnswer(const std::string& text, const std::string& prefix = "") {
    return prefix + "888888" + le32(static_cast<std::int32_t>(text.size())) + text;
}

struct DataEntry {
    std::string name;
    char flag;
    std::string data;
};
inline std::string dataAnswer(const std::vector<DataEntry>& entries) {
    std::string s = "888888" + le32(static_cast<std::int32_t>(entries.size()));
    for (const auto& e : entries)
        s += le32(static_cast<std::int32_t>(e.name.size())) + e.name + e.flag +
             le32(static_cast<std::int32_t>(e.data.size())) + e.data;
    return s;
}

// The application log in a temporary folder for tests that log refusals.
struct LogFolder {
    testkit::TempDir dir{"filedatalog"};
    LogFolder() { AppLog::SetFolder(dir.path()); }
    ~LogFolder() { AppLog::SetFolder({}); }
    std::string Text() const {
        std::string all;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            all += dir.read(e.path().filename().string());
        return all;
    }
};

// A zip archive of one deflated entry (minizip).
std::string zipOne(const std::string& name, const std::string& bytes);

// The user's folders in a temporary folder, a loopback server and the real
// communication object limited to 127.0.0.1.
struct FileServerFixture : ::testing::Test {
    testkit::TempDir dir{"filedata"};
    testkit::HttpServer server;
    ZrPtr<core::TGlobeCommIntfC> comm = zrMake<core::TGlobeCommIntfC>();
    // The data-file route's answer by its query (as sent, escaped).
    std::function<testkit::HttpAnswer(const std::string& query)> answerFor;
    std::mutex lock;
    std::vector<std::string> queries;

    static constexpr const char* kPath = "/FileServer/DataFile.aspx";

    void SetUp() override {
        platform::paths::setUserDir(dir / "user");
        AppLog::SetFolder(dir / "user/log");
        auto policy = std::make_shared<core::THostPolicy>();
        policy->SetHosts({"127.0.0.1"});
        comm->SetHttpSettings({policy, ""});
        server.on("GET", kPath, [this](const testkit::HttpRequest& req) {
            const auto q = req.target.find('?');
            const std::string query = q == std::string::npos ? std::string() : req.target.substr(q + 1);
            std::function<testkit::HttpAnswer(const std::string&)> f;
            {
                std::lock_guard<std::mutex> g(lock);
                queries.push_back(query);
                f = answerFor;
            }
            return f ? f(query) : testkit::httpAnswer(404, "");
        });
        server.start();
    }
    void TearDown() override {
        comm->CleanUp();
        server.stop();
        AppLog::SetFolder({});
        platform::paths::setUserDir({});
    }
    std::string serverAddress() const { return "127.0.0.1:" + std::to_string(server.port()); }
    std::vector<std::string> seen() {
        std::lock_guard<std::mutex> g(lock);
        return queries;
    }
    std::filesystem::path data() const { return platform::paths::dataDir(); }
};

}  // namespace quotes::filedata::test
