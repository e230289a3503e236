// The refresh-list, notify-sector and strong-stock list widgets.

#include "core/rtti/PublishedClass.h"
#include "quotedata/UFreePadIntf.h"
#include "quotes/reports/QuoteReportsStartup.h"
#include "quotes/reports/ZrTimer.h"
#include "quotes/special/RefreshListReports.h"
#include "quotes/special/SpecialStartup.h"
#include "quotes/special/StrongReportServer.h"
#include "quotes/special/tests/SpecialKit.h"
#include "widgets/frame/WidgetsStartup.h"

namespace quotes::special::test {
namespace {

// Replaces the two calls by which a widget loads its list and redraws. The base versions are not
// called, so nothing is loaded, and calls keeps both the arguments and the order.
template <class Base>
class Recording : public Base {
public:
    void SetStockListAndReport(std::vector<std::string> list, const std::string& config) override {
        calls.push_back("list " + std::to_string(list.size()) + "|" + config);
    }
    void RefreshReport(const std::string& r) override { calls.push_back("refresh " + r); }
    std::vector<std::string> calls;
};

// The default flags make a record that SetCode accepts as a code; the test below passes 2 to get
// one it refuses.
quotedata::CodeData Code(const std::string& code, int flags = 1) {
    quotedata::CodeData d{};
    d.t = flags;
    d.SetZelmCode(code);
    return d;
}

TEST(RefreshListReportsTest, NotifySectorReloadsOncePerNewCode) {
    Recording<TGPNotifySectorReport> report;
    report.SetConfigName("cfg");
    report.SetReportName("报价");
    EXPECT_TRUE(report.SetCode(Code("ABC"), false));
    // The repeated code is accepted with true but adds no calls. The two refused XYZ records leave
    // the remembered name at ABC as well.
    EXPECT_TRUE(report.SetCode(Code("ABC"), false));
    EXPECT_FALSE(report.SetCode(Code("XYZ"), true));      // notify only
    EXPECT_FALSE(report.SetCode(Code("XYZ", 2), false));  // not a code record
    // The widget sends an empty list with its config name first and refreshes the report second.
    EXPECT_EQ(report.calls, (std::vector<std::string>{"list 0|cfg", "refresh 报价"}));
    EXPECT_EQ(report.FixStockRankName, "ABC");
}

TEST(RefreshListReportsTest, StrongTimeOfDay) {
    // Times are fractions of a day and the whole days are dropped: 9.5 / 24 is 09:30:00, giving
    // 93000. The fourth case lies some 9 microseconds before 09:30 and must round to it;
    // truncating would give 92959.
    struct Case {
        double t;
        std::int32_t hhmmss;
    } cases[] = {{45000 + 9.5 / 24, 93000},
                 {45000 + 11.5 / 24, 113000},
                 {13.0 / 24 + 5.0 / 1440, 130500},
                 {45000 + (9.5 / 24 - 1e-10), 93000},
                 {0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(StrongTimeOfDay(c.t), c.hhmmss) << c.t;
}

class StrongWidgetTest : public SpecialFixture {
protected:
    void SetUp() override {
        SpecialFixture::SetUp();
        // SetUp runs for each test in one process, so these registrations have to bear being
        // repeated.
        registerStartupWidgets();
        registerStartupQuoteReports();
        registerStartupQuoteSpecial();
        report.SetServices(&layer.services);
        report.InitDataServer();
        server = dynamic_cast<TZrStrongReportServer*>(report.Server());
        // A fatal failure in SetUp keeps the test body from running, so no test uses a null
        // server.
        ASSERT_NE(server, nullptr);
    }
    TGPStrongStocksReport report;
    TZrStrongReportServer* server = nullptr;
};

TEST_F(StrongWidgetTest, BurstOfRangesAsksOnceWithTheLast) {
    EXPECT_EQ(report.StrongTimer().Interval(), 100u);
    // Each new range restarts the tick count. If ticks added up across ranges, the two spent here
    // would make the third tick of the loop below the fifth, and the request would go out too
    // early.
    report.AcceptTime(9.5 / 24, 10.0 / 24);
    report.StrongTimerTick();
    report.AcceptTime(9.5 / 24, 10.5 / 24);
    report.StrongTimerTick();
    report.AcceptTime(9.5 / 24, 11.5 / 24);  // three within 300 ms
    EXPECT_TRUE(report.StrongTimer().Enabled());
    for (int i = 0; i < 4; ++i)
        report.StrongTimerTick();
    EXPECT_EQ(server->TimeRange(), std::nullopt);
    report.StrongTimerTick();  // the fifth tick since the last range
    ASSERT_NE(server->TimeRange(), std::nullopt);
    // All three ranges start at 09:30, so it is the End of 113000, from 11.5 / 24, that identifies
    // the last one.
    EXPECT_EQ(server->TimeRange()->Start, 93000);
    EXPECT_EQ(server->TimeRange()->End, 113000);
    // The timer stops itself after asking, so one burst leads to one request.
    EXPECT_FALSE(report.StrongTimer().Enabled());
}

TEST_F(StrongWidgetTest, IntervalCountOneAsksAfterOneTick) {
    // IntervalCount is the number of quiet ticks needed before the request goes out; one tick is
    // enough here, against five by default.
    report.IntervalCount = 1;
    report.AcceptTime(13.0 / 24, 14.0 / 24);
    report.StrongTimerTick();
    ASSERT_NE(server->TimeRange(), std::nullopt);
    EXPECT_EQ(server->TimeRange()->End, 140000);
}

// The intraday chart hands its range over by name.
TEST_F(StrongWidgetTest, ARangeReachesTheListByName) {
    report.IntervalCount = 1;
    const core::rtti::TPublishedClass* cls = core::rtti::PublishedClasses().ClassOf(report);
    ASSERT_NE(cls, nullptr);
    // The method is looked up by its published name, so renaming it or changing its parameters
    // breaks the caller at run time and not at compile time. The parameter count is checked before
    // Invoke is given two values.
    const core::rtti::TMethodInfo* accept = cls->FindMethod("AcceptTime");
    ASSERT_NE(accept, nullptr);
    ASSERT_EQ(accept->Params.size(), 2u);
    // The values are passed by position, start before end: 10.0 / 24 becomes 100000 and 10.5 / 24
    // becomes 103000.
    const core::rtti::TPropValue args[] = {10.0 / 24, 10.5 / 24};
    accept->Invoke(report, args);
    report.StrongTimerTick();
    ASSERT_NE(server->TimeRange(), std::nullopt);
    EXPECT_EQ(server->TimeRange()->Start, 100000);
    EXPECT_EQ(server->TimeRange()->End, 103000);
}

}  // namespace
}  // namespace quotes::special::test
