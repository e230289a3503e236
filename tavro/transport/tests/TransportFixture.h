#pragma once

#include "tavro/transport/ConnectSettings.h"
#include "tavro/transport/FrameRing.h"
#include "tavro/transport/HQSocket.h"

#include "platform/paths/Paths.h"
#include "testkit/TcpServer.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

namespace tavro::test {

// What the transport posted to its dispatch thread.
class Posts {
public:
    PostFn fn() {
        return [this](TransportEvent m, int w, int64_t l) {
            std::lock_guard lock(mutex_);
            posts_.push_back({m, w, l});
        };
    }
    struct Post {
        TransportEvent message;
        int64_t w, l;
    };
    std::vector<Post> all() const {
        std::lock_guard lock(mutex_);
        return posts_;
    }
    size_t count(TransportEvent m) const {
        std::lock_guard lock(mutex_);
        size_t n = 0;
        for (const auto& p : posts_)
            n += p.message == m ? 1 : 0;
        return n;
    }
    bool waitFor(TransportEvent m, size_t n = 1) const {
        return testkit::waitFor([&] { return count(m) >= n; });
    }

private:
    mutable std::mutex mutex_;
    std::vector<Post> posts_;
};

// Short intervals; a temporary installation and user folder so no real
// Tavro.ini is read.
class TransportTest : public ::testing::Test {
protected:
    TransportTest() {
        platform::paths::setInstallRoot(dir_ / "install");
        platform::paths::setUserDir(dir_ / "user");
    }
    ~TransportTest() override {
        platform::paths::setInstallRoot({});
        platform::paths::setUserDir({});
    }

    static TransportOptions options() {
        TransportOptions o;
        o.connectTimeoutMs = 2000;
        o.sendBoundMs = 1000;
        o.proxyReadTimeoutMs = 2000;
        return o;
    }

    static CHQConnectSettings settings(const std::string& servers, std::vector<int32_t> ids = {5},
                                       uint8_t autoReconnect = 1) {
        CHQConnectSettings s;
        s.serverText = servers;
        s.ParseServerList();
        s.clientType = 80;
        s.idCount = static_cast<int32_t>(ids.size());
        s.ids = std::move(ids);
        s.userName = "u";
        s.autoReconnect = autoReconnect;
        return s;
    }

    // A loopback port with nothing listening.
    static uint16_t deadPort() {
        testkit::TcpServer s;
        return s.port();
    }

    testkit::TempDir dir_;
};

}  // namespace tavro::test
