#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/http/UHttpCommIntf.h"
#include "platform/msgwin/MsgTarget.h"
#include "quotedata/cloud/uZrCloudDataMgr.h"
#include "testkit/HttpServer.h"
#include "testkit/TempDir.h"

namespace quotedata::cloud::tests {

// A version 3 report of text columns (the test kit's encoder).
std::string encodeTextReport(const std::vector<std::string>& columns,
                             const std::vector<std::vector<std::string>>& rows);
// A broker answer around a body: report (plain or zipped) or error text.
std::string reportAnswer(const std::string& report, bool zipped = false);
std::string errorAnswer(const std::string& text);
std::string zipOf(const std::string& name, const std::string& bytes);

inline constexpr const char* kBrokerPath = "/Pelmo/DataBroker.aspx";

// An installation with a cloud definition, a user folder, a loopback data
// server and the store; every event runs on the test's thread when it pumps.
struct CloudFixture : ::testing::Test {
    testkit::TempDir install{"cloudetc"};
    testkit::TempDir user{"clouduser"};
    testkit::HttpServer server;
    ZrPtr<core::TGlobeCommIntfC> comm = zrMake<core::TGlobeCommIntfC>();
    platform::MsgTarget loop;
    std::shared_ptr<TCloudDataMgr> mgr;
    std::mutex answerLock;
    std::string answer;
    int status = 200;
    std::vector<std::string> logLines;

    void SetUp() override;
    void TearDown() override;
    void openStore();
    void setAnswer(std::string body, int httpStatus = 200);
    // Pumps until the condition holds; false after the deadline.
    template <class F>
    bool pumpUntil(F done);
};

}  // namespace quotedata::cloud::tests

#include "testkit/WaitFor.h"

template <class F>
bool quotedata::cloud::tests::CloudFixture::pumpUntil(F done) {
    using namespace std::chrono_literals;
    return testkit::waitFor([&] {
        loop.pumpFor(10ms);
        return done();
    });
}
