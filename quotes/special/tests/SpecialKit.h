/*
 * Replaces the cloud store, the research-view manager and the other special services with
 * in-memory doubles, so that a report server can be tested without files or network.
 * SpecialFixture puts the doubles into the shared SpecialServices() object in SetUp and clears
 * that object in TearDown, so a derived fixture has to run the base SetUp before it starts its
 * server. A test adds rows through FakeCloudMgr::View, plays the store's part with
 * FakeCloudRequest::Complete, drives time with FireTimers and reads cells through Fill.
 */
#pragma once

// What the special servers' tests share: the report engine's quote layer
// (securities, dictionary, formats, a timer service the test fires by
// hand), cloud views held in memory, a research-view manager with rows,
// and the special services reset after each test.

#include "quotedata/cloud/uZrCloudDataMgr.h"
#include "quotes/reports/tests/ReportKit.h"
#include "quotes/special/SpecialServices.h"
#include "testkit/NumberTexts.h"
#include "widgets/report/UGPReport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quotes::special::test {

namespace cloud = quotedata::cloud;

// A view's rows as texts by column; numbers read as the store reads them
// (a text that is no number gives 1e-8).
class FakeCloudItem : public cloud::ICloudDataItem {
public:
    void PrepareData() override { ++prepared; }
    void PrepareData(const std::string&) override { ++prepared; }
    // Keeps a copy of the values because a span does not own them. The rows are not filtered by
    // the query, so a test checks the condition through bound and supplies the matching rows
    // itself. The other two overloads leave bound as it was.
    void PrepareData(const std::string&, std::span<const std::string> values) override {
        ++prepared;
        bound.assign(values.begin(), values.end());
    }
    // Returns a reference, so the empty result has to be a member that outlives the call.
    const std::vector<std::string>& ExecuteSQL(const std::string&) override { return none; }
    std::int32_t GetRowCounts() override { return static_cast<std::int32_t>(rows.size()); }
    std::int32_t GetColCounts() override { return 0; }
    std::int32_t ValueAsInt(std::int32_t, std::int32_t) override { return 0; }
    // Cuts off decimals, so "3.9" gives 3, and a text that is no number gives 0 because 1e-8 is
    // cut off as well.
    std::int32_t ValueAsInt(const std::string& n, std::int32_t r) override {
        return static_cast<std::int32_t>(ValueAsDouble(n, r));
    }
    // Access by column number is not modelled: these overloads give fixed answers, and rows are
    // reached by column name alone.
    double ValueAsDouble(std::int32_t, std::int32_t) override { return cloud::kCloudNotANumber; }
    double ValueAsDouble(const std::string& n, std::int32_t r) override {
        const std::string t = ValueAsString(n, r);
        char* end = nullptr;
        const double v = testkit::strtodC(t.c_str(), &end);
        // The whole text has to be a number: "12abc" leaves end at the "a" and counts as none.
        // Empty text needs its own check, since there end already points at the terminator.
        return t.empty() || *end ? cloud::kCloudNotANumber : v;
    }
    std::string ValueAsString(std::int32_t, std::int32_t) override { return {}; }
    std::string ValueAsString(const std::string& n, std::int32_t r) override {
        // A row out of range and a column missing from the row both read as empty text, which
        // ValueAsDouble then turns into kCloudNotANumber.
        if (r < 0 || r >= GetRowCounts())
            return {};
        auto it = rows[static_cast<std::size_t>(r)].find(n);
        return it == rows[static_cast<std::size_t>(r)].end() ? std::string() : it->second;
    }
    std::vector<std::map<std::string, std::string>> rows;
    int prepared = 0;
    std::vector<std::string> bound;  // the last query's values
    std::vector<std::string> none;
};

class FakeRequestItem : public cloud::IRequestItem {
public:
    void SetRequestParam(const std::string&, const std::string&) override {}
    std::int32_t Abort() override { return 0; }
    // Only counts. No answer follows by itself, so the test decides when the download ends by
    // calling Complete on the request.
    void FireRequest(std::uint32_t) override { ++fired; }
    bool IsBlock() override { return false; }
    std::shared_ptr<cloud::ICloudReportAnalysis> GetReportAnalysis() override { return nullptr; }
    void SetReportAnalysis(std::shared_ptr<cloud::ICloudReportAnalysis>) override {}
    int fired = 0;
};

class FakeCloudRequest : public cloud::ICloudDataRequest {
public:
    cloud::TOnCloudDataUpdate GetOnCloudDataUpdate() override { return onUpdate; }
    void SetOnCloudDataUpdate(cloud::TOnCloudDataUpdate v) override { onUpdate = std::move(v); }
    cloud::TOnProgressEvent GetOnProgressEvent() override { return onProgress; }
    void SetOnProgressEvent(cloud::TOnProgressEvent v) override { onProgress = std::move(v); }
    // Hands out the same item on every call, so fired adds up over all requests made for the view.
    std::shared_ptr<cloud::IRequestItem> GetRequestItem() override { return item; }
    // The store's completion of a download.
    void Complete(bool ok, const std::string& error = {}) {
        // Does nothing while no callback is set. The data argument passed on is always 0, whatever
        // value the request was fired with.
        if (onUpdate)
            onUpdate(ok, 0, error);
    }
    cloud::TOnCloudDataUpdate onUpdate;
    cloud::TOnProgressEvent onProgress;
    std::shared_ptr<FakeRequestItem> item = std::make_shared<FakeRequestItem>();
};

class FakeCloudMgr : public cloud::ICloudDataMgr {
public:
    std::shared_ptr<cloud::ICloudReportItem> GetCloudReportItem(const std::string&) override { return nullptr; }
    std::shared_ptr<cloud::ICloudDataRequest> GetCloudDataRequest(const std::string& v) override {
        // The check on items keeps operator[] from adding an empty entry for an unknown view. View
        // fills both maps together, so a name found in items has its request too.
        return items.count(v) ? requests[v] : nullptr;
    }
    std::shared_ptr<cloud::ICloudDataItem> GetCloudDataItem(const std::string& v) override {
        auto it = items.find(v);
        return it == items.end() ? nullptr : it->second;
    }
    // A view the store knows.
    FakeCloudItem& View(const std::string& v) {
        // Creates the view on first use and returns the same item afterwards, so a test can add
        // rows before or after the server has fetched it.
        if (!items.count(v)) {
            items[v] = std::make_shared<FakeCloudItem>();
            requests[v] = std::make_shared<FakeCloudRequest>();
        }
        return *items[v];
    }
    std::map<std::string, std::shared_ptr<FakeCloudItem>> items;
    std::map<std::string, std::shared_ptr<FakeCloudRequest>> requests;
};

class FakeOrvane : public IOrvaneManager {
public:
    std::shared_ptr<quotedata::IOrvaneItem> GetOrvane(const std::string&) override { return nullptr; }
    std::vector<TZrReportItem> GetOrvaneListData(std::int32_t kind, const std::string&) override {
        ++calls;
        // Rows are given for kind 504 alone; any other kind gets an empty list, though the call is
        // still counted.
        return kind == 504 ? items : std::vector<TZrReportItem>();
    }
    void GetStockAssess(const std::string&, int, int, const std::string&) override {}
    std::vector<TZrReportItem> items;
    int calls = 0;
};

inline constexpr std::uint32_t kRise = 0x0000FF, kFall = 0x00FF00, kLevel = 0xFFFFFF;

// The quote layer, the special services and their doubles.
class SpecialFixture : public ::testing::Test {
protected:
    void SetUp() override {
        for (auto [code, name] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"600000.SH", "浦发银行"}, {"600001.SH", "甲"}, {"600002.SH", "乙"}, {"000001.SZ", "平安银行"}})
            layer.AddSecurity(code, name);
        TSpecialServices& s = SpecialServices();
        // Starts from empty services, so nothing set by an earlier test stays in the shared
        // object.
        s = TSpecialServices{};
        s.OrvaneManager = orvane;
        s.CloudDataMgr = cloudMgr;
        s.ServerAddress = [this](const std::string& alias) -> std::string {
            auto it = aliases.find(alias);
            // Throws for an unknown alias, so a test can provoke that failure by removing the
            // entry from aliases.
            if (it == aliases.end())
                throw std::runtime_error("unknown alias");
            return it->second;
        };
        s.Log = [this](const std::string& log, const std::string& text) { logs[log].push_back(text); };
        s.Colors = [] { return TQuoteColors{kRise, kFall, kLevel}; };
    }
    // The services object outlives the fixture, and its callbacks hold this; clearing it here
    // keeps them from being called on a destroyed fixture.
    void TearDown() override { SpecialServices() = TSpecialServices{}; }

    // Fires every running timer of that interval once.
    void FireTimers(std::uint32_t ms) {
        // timers and timerAlive run in parallel by index, and an expired entry is a timer its
        // owner has let go of. The size is read again on each turn, so a timer that a tick appends
        // is reached in the same pass.
        for (std::size_t i = 0; i < layer.timers.size(); ++i)
            if (layer.timers[i].ms == ms && !layer.timerAlive[i].expired())
                layer.timers[i].tick();
    }
    int RunningTimers(std::uint32_t ms) const {
        int n = 0;
        for (std::size_t i = 0; i < layer.timers.size(); ++i)
            n += layer.timers[i].ms == ms && !layer.timerAlive[i].expired();
        return n;
    }

    static reports::TZrReportFieldInfo Field(
        const std::string& name, const std::string& map = {},
        quotedata::reports::TzrReportDataType type = quotedata::reports::rpString) {
        reports::TZrReportFieldInfo f;
        f.Name = name;
        f.MapName = map;
        f.DataType = type;
        f.IsLocal = false;
        return f;
    }

    // Declared first, so it is destroyed after the other members and after those of a derived
    // fixture, such as its server.
    reports::test::QuoteLayer layer;
    std::shared_ptr<FakeOrvane> orvane = std::make_shared<FakeOrvane>();
    std::shared_ptr<FakeCloudMgr> cloudMgr = std::make_shared<FakeCloudMgr>();
    std::map<std::string, std::string> aliases{{"PELMODATASERVER", "127.0.0.1:8080"}};
    std::map<std::string, std::vector<std::string>> logs;
};

// A cell filled through the server's public entry.
template <class Server>
::widgets::tagGridItem Fill(Server& server, const std::string& code, int row, const reports::TZrReportFieldInfo& f) {
    ::widgets::tagGridItem item;
    // The item starts out fresh for each call, so whatever the server leaves untouched keeps its
    // default and nothing carries over from another cell.
    server.FillItemData(code, row, f, item);
    return item;
}

}  // namespace quotes::special::test
