// The alert list: rows from the alert series, blank rows for unknown events
// or codes, the value by Param (x 100 in percent), staying at the end only
// when it was there, and the rebuild after a filter change.

#include "quotedata/uAlertEventManager.h"
#include "quotes/widgets/shortsmart/ShortSmartRules.h"
#include "quotes/widgets/shortsmart/ShortSmartSource.h"
#include "quotes/widgets/shortsmart/ShortSmartWindow.h"
#include "quotes/widgets/shortsmart/UGPShortSmartTotal.h"
#include "quotes/widgets/tests/DealWidgetTestKit.h"
#include "testkit/Paths.h"
#include "testkit/TempDir.h"
#include "widgets/frame/WidgetsStartup.h"
#include "widgets/frame/tests/PageTestKit.h"
#include "widgets/report/GPScrollBar.h"

#include <QImage>
#include <QWidget>

#include <fstream>

#include <gtest/gtest.h>

namespace quotes::widgets::shortsmart {
namespace {

// Stands in for the alert series with a plain vector that a test edits directly between updates.
// Item uses at(), so a list that asks for a row past the end throws instead of drawing garbage.
class SourceDouble : public IShortSmartSource {
public:
    void Prepare() override {}
    std::int32_t Length() override { return std::int32_t(items.size()); }
    hqcalc::TZrShortSmartItem Item(std::int32_t i) override { return items.at(std::size_t(i)); }
    bool IsResetData() override { return reset; }
    void SetIsResetData(bool v) override { reset = v; }
    // Records the ids and raises the reset flag, but leaves items alone: no filtering happens
    // here. A test that wants a different series after a filter change has to edit items itself.
    void SetFilter(const std::string& ids) override {
        filters.push_back(ids);
        reset = true;
    }
    std::int32_t CountOfID(std::int32_t) override { return 0; }
    hqcalc::TZrShortSmartItem ItemOfID(std::int32_t, std::int32_t) override { return {}; }

    std::vector<hqcalc::TZrShortSmartItem> items;
    std::vector<std::string> filters;
    bool reset = false;
};

// FParam1 is fixed at 10.5, so a row whose event names no param shows 10.50. p4 matters only for
// an event defined with param="4", which is id 16 in this fixture.
hqcalc::TZrShortSmartItem alert(std::int32_t time, std::int32_t id, const char* code, double p4 = 0) {
    hqcalc::TZrShortSmartItem a;
    a.FTime = time;
    a.FEventID = id;
    a.FZelmCode = code;
    a.FParam1 = 10.5;
    a.FParam4 = p4;
    return a;
}

// Each test gets a list of 280 x 200 in a page frame, two event definitions and an empty series.
// Tests change source.items and then call OnDataUpdate; nothing reaches the rows before that call.
struct AlertList : ::testing::Test {
    ::widgets::test::TestHost host{280, 200, true};
    ::widgets::test::PageFrame frame;
    TGPShortSmartTotal* list = nullptr;
    SourceDouble source;
    quotedata::TAlertEventManager events;
    testkit::TempDir dir;

    void SetUp() override {
        ::registerStartupWidgets();
        // The stream is a temporary, so it is flushed and closed at the end of this statement.
        // AnalysisInfo below would otherwise risk reading an incomplete file.
        std::ofstream(dir.path() / "AlertEvent.xml") << R"(<?xml version="1.0" encoding="utf-8"?><root>
                 <event id="15" description="火箭发射" sign="233" direction="1"/>
                 <event id="16" description="快速跳水" direction="2" param="4" format="ChangeRangeByPercent"/>
               </root>)";
        events.AnalysisInfo(dir.path() / "AlertEvent.xml");
        // A failed assertion in SetUp keeps the test body from running, so no test goes on with
        // missing definitions and a null list.
        ASSERT_EQ(events.GetCount(), 2);
        frame.AttachHost(&host);
        list = new TGPShortSmartTotal();
        list->SetID(5);
        list->SetVisible(true);
        frame.AddGraphics(list);
        list->SetControlRect({0, 0, 280, 200}, false);
        list->SetSource(&source);
        list->SetAlertManager(&events);
        // Knows one code only. Any other code gives an empty name, which is what the blank name
        // cell in the first test relies on.
        list->SecurityName = [](const std::string& code) { return code == "600000.SH" ? "浦发银行" : ""; };
        list->OnInitialize();
    }
    // Both indexes count from 0. The tests read column 1 as the time, 2 as the security name, 3 as
    // the event text and 4 as the value.
    std::string cell(int row, int col) { return list->Report()->GetRow(row)->vctItem[std::size_t(col)].strText; }
    // Appends n alerts, one second apart, and keeps those already there. Each call starts again at
    // 93000, so times repeat between calls; n must stay at 60 or below for the seconds to remain
    // valid.
    void fill(int n) {
        for (int i = 0; i < n; ++i)
            source.items.push_back(alert(93000 + i, 15, "600000.SH"));
    }
};

TEST_F(AlertList, RowsShowTheAlertAndUnknownOnesStayBlank) {
    // One row for each case: a complete alert, an event id without a definition, a code without a
    // name, and a negative time. The last must read like a positive one, so -93020 becomes 09:30,
    // and its event 16 takes the value from FParam4: 0.0321 x 100 = 3.21.
    source.items = {alert(93005, 15, "600000.SH"), alert(93010, 99, "600000.SH"), alert(93015, 15, "000001.SZ"),
                    alert(-93020, 16, "600000.SH", 0.0321)};
    list->OnDataUpdate(true);
    ASSERT_EQ(list->Report()->Count(), 4);
    EXPECT_EQ(cell(0, 1), "09:30");
    EXPECT_EQ(cell(0, 2), "浦发银行");
    EXPECT_EQ(cell(0, 3), "火箭发射");
    EXPECT_EQ(cell(0, 4), "10.50");
    EXPECT_EQ(cell(1, 3), "");  // no definition
    EXPECT_EQ(cell(2, 2), "");  // a code nobody knows
    EXPECT_EQ(cell(3, 1), "09:30");
    EXPECT_EQ(cell(3, 4), "3.21");  // Param 4 in percent, x 100
}

TEST_F(AlertList, NewAlertKeepsTheEndOnlyWhenItWasThere) {
    fill(30);
    list->OnDataUpdate(true);
    ::widgets::TGPVertScrollBar* bar = list->ScrollBar();
    // Guards the checks on the position. If all rows fitted on one page, Range() - Page() would
    // not be positive and a bar resting at 0 would pass them without having followed anything.
    ASSERT_GT(bar->Range(), bar->Page());
    EXPECT_GE(bar->Pos(), bar->Range() - bar->Page());
    fill(1);
    list->OnDataUpdate(true);
    EXPECT_EQ(list->Report()->Count(), 31);
    EXPECT_GE(bar->Pos(), bar->Range() - bar->Page());
    // The selection goes with the end: 31 rows, so the last index is 30.
    EXPECT_EQ(list->Report()->CurSel(), 30);

    bar->SetPos(0);  // the user scrolled up
    fill(1);
    list->OnDataUpdate(true);
    EXPECT_EQ(list->Report()->Count(), 32);
    EXPECT_EQ(bar->Pos(), 0);
}

// New alerts at the end move the shown rows by pixel copy and paint only
// the new rows and the one losing the selection: the picture must equal a
// full repaint, for one alert, several, and more than a page.
TEST_F(AlertList, AppendingByPixelCopyMatchesAFullRepaint) {
    // Starting from 30 rows, these give 31, 33 and 70. Everything is built anew for each number,
    // so no pixels are left over from the round before.
    for (const int more : {1, 3, 40}) {
        ::widgets::TColorMgrEx scheme;
        ::widgets::test::TestHost pageHost(274, 200, false);
        dealkit::SchemeFrame page(&scheme);
        auto* shown = new TGPShortSmartTotal();
        dealkit::AddToFrame(page, pageHost, shown);
        SourceDouble alerts;
        shown->SetSource(&alerts);
        shown->SetAlertManager(&events);
        shown->SecurityName = [](const std::string&) { return std::string("浦发银行"); };
        shown->OnInitialize();
        shown->OnSizeChange();
        // Even rows use event 15 and show FParam1, odd rows use event 16 and show FParam4 in
        // percent, for example 3.00 for i = 3. Neighbouring rows therefore differ, and a copy
        // shifted by one row would show up in the comparison.
        for (int i = 0; i < 30; ++i)
            alerts.items.push_back(alert(93000 + i, i % 2 ? 16 : 15, "600000.SH", 0.01 * i));
        shown->OnDataUpdate(true);
        // The first 30 rows must be on the surface before more arrive, because the pixel copy
        // moves what has already been painted.
        page.UpdateWindow();
        for (int i = 0; i < more; ++i)
            alerts.items.push_back(alert(94000 + i, i % 2 ? 15 : 16, "600000.SH", 0.02 * i));
        shown->OnDataUpdate(true);
        page.UpdateWindow();
        const gfx::Bitmap& surface = *pageHost.Surface();
        // A copy is needed, not a pointer: the full repaint below draws into the same surface and
        // would overwrite the picture it is compared with.
        const std::vector<std::uint32_t> partial(surface.bits(), surface.bits() + 274 * 200);
        shown->Report()->Refresh();
        page.UpdateWindow();
        EXPECT_EQ(partial, std::vector<std::uint32_t>(surface.bits(), surface.bits() + 274 * 200))
            << more << " new alerts";
        EXPECT_EQ(shown->Report()->CurSel(), 29 + more);
    }
}

TEST_F(AlertList, FilterChangeRefillsAndAShorterSeriesRebuilds) {
    fill(5);
    list->OnDataUpdate(true);
    // Not its own update: the default filter is set again, which resets.
    list->OnDataUpdate(false);
    // A single entry also shows that neither OnInitialize nor the list's own update before this
    // sent a filter.
    ASSERT_EQ(source.filters.size(), 1u);
    EXPECT_EQ(source.filters[0], kDefaultAlertFilter);
    source.reset = true;
    // Five alerts become four and the new first one gets another time. Rows kept from the earlier
    // fill would still read 09:30 at the top, so 10:00 proves a rebuild.
    source.items.erase(source.items.begin());
    source.items[0].FTime = 100000;
    list->OnDataUpdate(true);
    // The list has to take the flag back once it has refilled; left standing, it would ask for
    // another rebuild on the next update.
    EXPECT_FALSE(source.reset);
    ASSERT_EQ(list->Report()->Count(), 4);
    EXPECT_EQ(cell(0, 1), "10:00");

    // The flag is down this time, so the shorter length alone, 2 against 4 rows shown, has to make
    // the list drop its old rows.
    source.items.resize(2);
    list->OnDataUpdate(true);
    EXPECT_EQ(list->Report()->Count(), 2);
}

TEST_F(AlertList, ScreenshotOfTheWindowWithItsList) {
    // The window's page: the list under the caption strip, in a colour scheme.
    ::widgets::TColorMgrEx scheme;
    ::widgets::test::TestHost pageHost(274, 427, false);
    dealkit::SchemeFrame page(&scheme);
    auto* shown = new TGPShortSmartTotal();
    dealkit::AddToFrame(page, pageHost, shown);
    shown->SetSource(&source);
    shown->SetAlertManager(&events);
    shown->SecurityName = [](const std::string&) { return std::string("浦发银行"); };
    shown->OnInitialize();
    shown->OnSizeChange();
    // Steps of 100 are whole minutes here: the twelve alerts run from 93000 to 94100, that is
    // 09:30 to 09:41.
    for (int i = 0; i < 12; ++i)
        source.items.push_back(alert(93000 + 100 * i, i % 2 ? 16 : 15, "600000.SH", 0.01 * i));
    shown->OnDataUpdate(true);
    page.InvalidateRect(page.ClientRect(), true);
    page.UpdateWindow();

    TfrmShortSmartBase<QWidget> w;
    w.resize(280, 453);
    QImage out = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const gfx::Bitmap& b = *pageHost.Surface();
    // Copies the page into the grabbed window at (3, 23). The sizes leave a border of 3 on the
    // other sides: 3 + 274 + 3 = 280 and 23 + 427 + 3 = 453. Changing either size means changing
    // the offset too, or setPixel leaves the image.
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            out.setPixel(3 + x, 23 + y, b.bits()[y * b.width() + x]);
    // Written next to the binary directory and not into the fixture's temporary one, so the
    // picture is still there after the run.
    const std::filesystem::path file = testkit::binDir().parent_path() / "quotes_widgets_alert_window_list.png";
    ASSERT_TRUE(out.save(QString::fromStdString(file.string()), "PNG"));
    EXPECT_EQ(shown->Report()->Count(), 12);
}

}  // namespace
}  // namespace quotes::widgets::shortsmart
