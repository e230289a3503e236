/*
 * Drives the report centre's main frame, its page, its command registration and its chart scripts
 * from end to end, with a local HTTP server and fake shell objects in place of the real ones. In
 * the frame tests a topic action fetches a report list, the selected report fetches its zipped
 * layout, and the layout's script names the command that is posted for the grid's data. Replies
 * reach the frame through Qt's event loop, so those tests wait by pumping it until a condition
 * holds. The add-in tests share one process-wide instance and free it at their end. The chart
 * tests run scripts straight against a chart and a label, without a server.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <mutex>
#include <string>
#include <vector>

#include "Components/tzmchart/ui/TZMChart.h"
#include "core/addin/tests/ShellDouble.h"
#include "core/contracts/tests/ContractFakes.h"
#include "core/format/UILanguage.h"
#include "core/http/tests/ZipFixture.h"
#include "core/sector/ZrMemorySector.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "reportcentre/common/URCTopics.h"
#include "reportcentre/layout/URCMainRequests.h"
#include "reportcentre/ui/URCAddIn.h"
#include "reportcentre/ui/URCAddInMainForm.h"
#include "reportcentre/ui/URCGridViews.h"
#include "reportcentre/ui/URCLayoutFactory.h"
#include "reportcentre/ui/URCMainFrame.h"
#include "reportcentre/ui/URCScriptEngine.h"
#include "reportcentre/ui/URCTreeFrame.h"
#include "reportcentre/ui/URCWebPages.h"
#include "testkit/HttpServer.h"
#include "testkit/PelmoWire.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"

namespace reportcentre::tests {
namespace {

using namespace ui;

// A report list of the M&A topic: a layout report, one that wants sectors,
// a web report and one with an area tree.
std::string EventList() {
    // The text is converted to code page 936 because its XML declaration says gb2312; UTF-8 bytes
    // under that declaration would garble the Chinese names. The order of the entries matters, as
    // the tests pick reports by child index: 0 is the plain report, 1 the one with s="1" that
    // wants sectors, 2 the web page and 3 the area tree.
    return platform::text::utf8ToCp936(R"(<?xml version="1.0" encoding="gb2312"?><r f="1"><c n="并购重组" en="Deals">)"
                                       R"(<t n="并购事件一览" en="M&amp;A Events" id="URC00101" l="MAEvents"/>)"
                                       R"(<t n="板块事件" en="Sector Events" id="URC00102" l="MAEvents" s="1"/>)"
                                       R"(<t n="网页" id="http://rppserver/Page.aspx?q=1" d="URL"/>)"
                                       R"(<t n="地区" id="URC00104" l="MAEvents"/>)"
                                       R"(</c></r>)");
}

// A layout of one banded report grid whose data function sets its command.
constexpr const char* kEventsLayout = R"(object frmEvents: TfrmEvents
  Width = 600
  Height = 300
  object gridReport: TZrURCReportGrid
    Align = alClient
    ShowBandCaption = True
    Bands = <
      item
        Caption = 'Security'
        Fixed = True
        Columns = <
          item
            Caption = 'No'
            ColumnType = wctSeqNo
          end
          item
            Caption = 'Code'
            ColumnName = 'ZELMCODE'
            ColumnType = wctZelmCode
          end>
      end
      item
        Caption = 'Event'
        Columns = <
          item
            Caption = 'Type'
            ColumnName = 'EVENTTYPE'
          end>
      end>
  end
  object cscript: TURCScript
    Lines.Strings = (
      '<root><components><a n="gridReport" d="LoadEvents" c="TZrURCReportGrid"/></components><script>'
      'procedure LoadEvents;'
      'begin'
      '  gridReport.CMD := '#39'URC_MAEVENTS'#39';'
      'end;'
      'begin'
      'end.</script></root>')
  end
end
)";

// A layout whose script fills an area tree and calls the special reports'
// inert functions.
constexpr const char* kAreaLayout = R"(object frmArea: TfrmArea
  object tvArea: TTreeView
    Align = alClient
  end
  object lblState: TLabel
    Caption = 'none'
  end
  object cscript: TURCScript
    Lines.Strings = (
      '<root><components><a n="tvArea"/><a n="lblState"/></components><script>'
      'begin'
      '  FillFinanceAreaTree(tvArea);'
      '  CodeSiteSendMsg('#39'm'#39');'
      '  lblState.Caption := IntToStr(DoCommandString('#39'a'#39', '#39'b'#39') + GoToPage('#39'p'#39', '#39'c'#39') +'
      '    ShowFundWeb('#39'x'#39') + ShowFendralWeb('#39'y'#39')) + '#39':'#39' + GetAreaNodeCode(tvArea);'
      'end.</script></root>')
  end
end
)";

// The framework builds a new fixture for each test, so the recorded messages, captions and
// commands start empty and a count such as "one command asked" needs no reset.
struct MainFrameFixture : ::testing::Test {
    testkit::HttpServer Server;
    ZrPtr<zrfakes::Context> Context = zrMake<zrfakes::Context>();
    ZrPtr<zrfakes::User> User = zrMake<zrfakes::User>("S");
    std::vector<std::string> Messages, Captions, Commands;
    // Guards Commands alone, which the POST handler appends to and Asked copies. Messages and
    // Captions are filled by the frame's own callbacks and are read without it.
    std::mutex Lock;

    // Answers are registered first, then the server starts, and only then is the session built,
    // because its server entry contains the port the server is listening on.
    void SetUp() override {
        Server.answer("GET", "/pelmo/URC110519/M&AEvents.xml", testkit::httpAnswer(200, EventList(), "text/xml"));
        // The path is put together from the list entry: l="MAEvents" and id="URC00101" lead to
        // dfm/chinese/MAEvents/URC00101.dfm.zip. A changed id or l in EventList therefore needs
        // the same change here.
        Server.answer("GET", "/pelmo/URC110519/dfm/chinese/MAEvents/URC00101.dfm.zip",
                      testkit::httpAnswer(200, httptest::zipOneEntry("a.dfm", kEventsLayout)));
        Server.answer("GET", "/pelmo/URC110519/dfm/chinese/MAEvents/URC00104.dfm.zip",
                      testkit::httpAnswer(200, httptest::zipOneEntry("a.dfm", kAreaLayout)));
        Server.answer(
            "GET", "/pelmo/URC110519/FinanceAreaTree.xml",
            testkit::httpAnswer(
                200, platform::text::utf8ToCp936(R"(<r><a n="华东" code="HD"><a n="上海" code="SH"/></a></r>)"),
                "text/xml"));
        // The list of all reports, for a first start's conversion of the
        // older favourites.
        Server.answer("GET", "/pelmo/urc/dfm/reports.xml.zip",
                      testkit::httpAnswer(
                          200, httptest::zipOneEntry("reports.xml", R"(<?xml version="1.0" encoding="utf-8"?><r>)"
                                                                    R"(<t c="MAEvents" id="URC00101" n="并购事件一览" )"
                                                                    R"(en="M&amp;A Events" r="s"/></r>)")));
        // The sector report gets the same layout as the first one, so its grid would post
        // URC_MAEVENTS as well if it were allowed to load. That is why the sector test can compare
        // the number of commands before and after.
        Server.answer("GET", "/pelmo/URC110519/dfm/chinese/MAEvents/URC00102.dfm.zip",
                      testkit::httpAnswer(200, httptest::zipOneEntry("a.dfm", kEventsLayout)));
        // Three records, and the tests take a row count of 3 as the sign that the answer has
        // reached the grid. The first record's code, 600000.SH, is also what the transposed view
        // is expected to show.
        const std::string report = testkit::pelmo::encodeTextReport(
            {"ZELMCODE", "EVENTTYPE"}, {{"600000.SH", "收购"}, {"000001.SZ", "合并"}, {"600036.SH", "收购"}});
        Server.on("POST", "/Pelmo/DataBroker.aspx", [this, report](const testkit::HttpRequest& r) {
            std::lock_guard lock(Lock);
            // Drops the four characters that stand before the command in the posted body, so that
            // URC_MAEVENTS can be compared as it is. A body shorter than four characters would
            // make substr throw.
            Commands.push_back(r.body.substr(4));
            return testkit::httpAnswer(200, testkit::pelmo::reportAnswer(report), "application/octet-stream");
        });
        Server.start();
        auto session = zrMake<zrfakes::Session>();
        session->servers.push_back(TZrServerItem("pelmodataserver", "127.0.0.1:" + std::to_string(Server.port())));
        // This entry is used by the web report: its link names the host rppserver, and the frame
        // is expected to put this address and port in its place.
        session->servers.push_back(TZrServerItem("rppserver", "10.1.1.1:81"));
        Context->session = session;
        Context->user = User;
        Context->principal = zrMake<zrfakes::Principal>(std::vector<std::string>{"F_EXPORT2EXCEL"});
    }
    // Must run before the first topic action, or the caption that action sets is not recorded. The
    // callbacks capture the fixture, which outlives the frames because they are local to the test
    // bodies.
    void Wire(TfrmURCMainFrame& AFrame) {
        AFrame.ShowMessage = [this](const std::string&, const std::string& AText) { Messages.push_back(AText); };
        AFrame.OnUpdateCaptionEvent = [this](const std::string& A) { Captions.push_back(A); };
        // Compares with the user's role at the time of each call, so a test can change User->role
        // between two topic actions and have the frame see another version without wiring it
        // again.
        AFrame.OnGetFrameworkVersionEvent = [this](TQuoltVersionType AVersion) {
            return User->role == VersionRoleCode(AVersion);
        };
    }
    // No event loop runs in these tests, so queued events and network replies are handled only
    // while this pumps them. The events are processed before each check, so the condition sees
    // their effect at once. It gives false when the wait runs out, which the callers assert on.
    static bool Until(const std::function<bool()>& ACondition) {
        return testkit::waitFor([&] {
            QCoreApplication::processEvents();
            return ACondition();
        });
    }
    // Gives -1 for no grid or a grid without a report, which keeps "nothing loaded yet" apart from
    // a loaded report with 0 records and lets a waiting condition call it at any moment.
    static int Rows(TZrURCReportGridView* AGrid) {
        auto* report = AGrid ? AGrid->grid().Report() : nullptr;
        return report ? report->RecCount() : -1;
    }
    // Returns a copy made under the lock, so the caller can compare it while the handler goes on
    // appending.
    std::vector<std::string> Asked() {
        std::lock_guard lock(Lock);
        return Commands;
    }
};

TEST_F(MainFrameFixture, TheEventsTopicFillsTheTreeLoadsTheFirstLayoutAndItsGrid) {
    TfrmURCMainFrame frame(nullptr, Context.get());
    Wire(frame);
    frame.resize(900, 600);
    frame.show();
    frame.ExecuteTopicAction(*GetTopicAction(1806));
    EXPECT_EQ(frame.FrameType(), layout::tfStock);
    EXPECT_EQ(Captions, std::vector<std::string>{"并购与重大事项"});
    // The grid pointer is null until the layout has been built, and the row count is -1 until the
    // data is bound, so both are checked on each turn.
    ASSERT_TRUE(Until([&] { return frame.CurrentGrid() && Rows(frame.CurrentGrid()) == 3; }));
    QTreeWidget* tree = frame.URCTreeFrame()->tvReports();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 4);
    // The test selects nothing itself: the frame has to choose the first report once the list is
    // in, and that selection is what loads the layout and the data.
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(0)->child(0));
    // The label shows the name with a shortened id: URC00101 appears as R00101, without its first
    // two letters.
    EXPECT_EQ(frame.lblReportName()->text().toStdString(), "并购事件一览(R00101)");
    EXPECT_EQ(Asked(), std::vector<std::string>{"URC_MAEVENTS"});
    EXPECT_EQ(Server.requests().at(0).target, "/pelmo/URC110519/M&AEvents.xml");
    EXPECT_TRUE(frame.lblProcess()->isHidden());

    // Two quick loads: one request more, posting the latest command.
    frame.LoadData();
    frame.LoadData();
    // The old answer still gives three rows, so the row count alone would be true at once. The
    // wait therefore also asks for a second command at the server, no request left pending and the
    // progress label hidden.
    ASSERT_TRUE(Until([&] {
        return Asked().size() >= 2 && frame.Requests().Count() == 0 && Rows(frame.CurrentGrid()) == 3 &&
               frame.lblProcess()->isHidden();
    }));
    // Opening the report posted one command, and the two reloads may add one or two, so a total of
    // 2 or 3 passes.
    EXPECT_LE(Asked().size(), 3u);

    // Copying the grid ends with the source line.
    std::string clip;
    // The replaced hook catches the text in a string, so the export can be checked without reading
    // the desktop's clipboard.
    frame.SetClipboardText = [&](const std::string& AText) { clip = AText; };
    // The interface language is a global setting. It is English only around the export, to get the
    // English source line, and goes back to Chinese at once because the captions checked next are
    // Chinese.
    core::format::SwitchUILanguage(core::format::kLanguageEnglish);
    frame.ActExportToClipboard();
    core::format::SwitchUILanguage(core::format::kLanguageChinese);
    EXPECT_TRUE(clip.ends_with("Source:Zelm")) << clip;
    EXPECT_NE(clip.find("600036.SH"), std::string::npos) << clip;

    // The fit action's caption alternates.
    EXPECT_EQ(frame.FitColumnCaption(), "收缩列宽");
    frame.ActFitColumn();
    EXPECT_EQ(frame.FitColumnCaption(), "舒展列宽");
    frame.ActFitColumn();
    EXPECT_EQ(frame.FitColumnCaption(), "收缩列宽");
}

// The single-row transpose floats first; dropped over the left page control
// it docks into its detail tab (names half the width); hidden there, the
// report tab comes back, and the next transpose shows the tab again.
TEST_F(MainFrameFixture, TheTransposeDocksIntoTheDetailTabWhenDroppedOnTheLeftPanel) {
    TfrmURCMainFrame frame(nullptr, Context.get());
    Wire(frame);
    frame.resize(900, 700);
    frame.show();
    frame.ExecuteTopicAction(*GetTopicAction(1806));
    ASSERT_TRUE(Until([&] { return frame.CurrentGrid() && Rows(frame.CurrentGrid()) == 3; }));
    frame.ActViewSelected();
    TZrURCDetailPanel* panel = frame.DetailPanel();
    // isWindow is true for a top-level widget, so this proves that the panel floats before
    // anything is dropped. Its detail tab already exists but has no place in the page control,
    // hence the index of -1 below.
    ASSERT_TRUE(panel && panel->isWindow() && panel->isVisible());
    EXPECT_EQ(panel->size(), QSize(400, 600));
    EXPECT_EQ(frame.pcLeft()->indexOf(frame.DetailTab()), -1);

    // Held by its caption over the tree's tab, the floating window active.
    panel->activateWindow();
    // Activation is granted by the window system and may come later than the call, so the move
    // waits until the panel really is the active window.
    ASSERT_TRUE(Until([&] { return QApplication::activeWindow() == panel; }));
    const QPoint over = frame.pcLeft()->mapToGlobal(QPoint(40, 30));
    // Puts the middle of the panel's top edge on the chosen point. With a width of 400 the left
    // edge goes 200 to the left of it, so the caption lies over the tree's tab as if held by the
    // mouse.
    panel->move(over.x() - panel->width() / 2, over.y());
    ASSERT_TRUE(Until([&] { return frame.DetailDocked(); }));
    // The frame's window is the active one again (not none).
    EXPECT_EQ(QApplication::activeWindow(), &frame);
    EXPECT_FALSE(panel->isWindow());
    EXPECT_EQ(frame.pcLeft()->currentWidget(), frame.DetailTab());
    // Measured after docking, because the tab is narrower than the floating window and the name
    // column is expected to take half of the width the table has now.
    const int width = panel->table()->viewport()->width();
    EXPECT_EQ(panel->table()->columnWidth(0), width / 2);
    // In the transpose each grid column is a row: row 0 is the sequence number and row 1 the code.
    // Column 0 holds the names and column 1 the values of the selected record, here the first.
    EXPECT_EQ(panel->table()->item(1, 1)->text().toStdString(), "600000.SH");

    // Hiding the docked panel has to remove its tab as well. The docked state is kept, so the next
    // ActViewSelected brings the tab back without a floating step.
    panel->hide();
    EXPECT_EQ(frame.pcLeft()->indexOf(frame.DetailTab()), -1);
    EXPECT_EQ(frame.pcLeft()->currentWidget(), frame.URCTreeFrame());
    frame.ActViewSelected();
    EXPECT_TRUE(frame.DetailDocked());
    EXPECT_EQ(frame.pcLeft()->currentWidget(), frame.DetailTab());
    EXPECT_TRUE(panel->isVisible());
}

TEST_F(MainFrameFixture, SectorsWebReportsAndTheLeftPanel) {
    TfrmURCMainFrame frame(nullptr, Context.get());
    Wire(frame);
    frame.resize(900, 600);
    frame.show();
    frame.ExecuteTopicAction(*GetTopicAction(1806));
    ASSERT_TRUE(Until([&] { return frame.CurrentGrid() != nullptr; }));
    QTreeWidget* tree = frame.URCTreeFrame()->tvReports();
    // A report that wants sectors: none checked, nothing asked.
    const std::size_t before = Asked().size();
    // Selects the entry with s="1". With no sector checked the frame has to stop at a message and
    // show the sector panel, leaving the number of posted commands as it was.
    tree->setCurrentItem(tree->topLevelItem(0)->child(1));
    // (The layout's language folder is fixed by now; the message is not.)
    core::format::SwitchUILanguage(core::format::kLanguageEnglish);
    // The result is kept and asserted only after the language is back to Chinese. An ASSERT placed
    // here would leave the function on failure and keep English on for the tests that follow.
    const bool shown = Until([&] { return !Messages.empty(); });
    core::format::SwitchUILanguage(core::format::kLanguageChinese);
    ASSERT_TRUE(shown);
    EXPECT_EQ(Messages.back(), "No sectors Selected!");
    EXPECT_FALSE(frame.URCTreeFrame()->pnlIds()->isHidden());
    EXPECT_EQ(Asked().size(), before);

    // A web report: its alias host becomes the alias's address.
    tree->setCurrentItem(tree->topLevelItem(0)->child(2));
    EXPECT_FALSE(frame.pnlWeb()->isHidden());
    EXPECT_EQ(frame.WebFrame()->Url(), "http://10.1.1.1:81/Page.aspx?q=1");

    // The regional topic hides the left panel; another shows it again.
    frame.ExecuteTopicAction(*GetTopicAction(2956));
    EXPECT_TRUE(frame.pnlTree()->isHidden());
    EXPECT_EQ(frame.FrameType(), layout::tfFinancing);
    frame.ExecuteTopicAction(*GetTopicAction(1801));
    EXPECT_FALSE(frame.pnlTree()->isHidden());

    // The bank products by product line.
    User->role = "S6";
    frame.ExecuteTopicAction(*GetTopicAction(2953));
    EXPECT_EQ(frame.URCTreeFrame()->ID, "BankFinancing");
    User->role = "S";
    frame.ExecuteTopicAction(*GetTopicAction(2953));
    EXPECT_EQ(frame.URCTreeFrame()->ID, "BankFinancingForLudex");
    // A list missing from the captions leaves the caption empty.
    frame.ExecuteTopicAction(*GetTopicAction(1830));
    EXPECT_EQ(Captions.back(), "");
    // The results agree with a 400 by 600 panel kept 20 inside the lower right corner of the
    // rectangle. For the second call that is 100 + 1000 - 400 - 20 = 680 and 50 + 800 - 600 - 20 =
    // 230. The small rectangle here would come to -20 and -320, and both are given as 10.
    EXPECT_EQ(DetailPanelPlace(100, 100, 300, 200), (std::pair<int, int>{10, 10}));
    EXPECT_EQ(DetailPanelPlace(100, 50, 1000, 800), (std::pair<int, int>{680, 230}));
}

TEST_F(MainFrameFixture, ALayoutsScriptFillsTheAreaTreeAndItsInertCallsGiveZero) {
    TfrmURCMainFrame frame(nullptr, Context.get());
    Wire(frame);
    frame.show();
    frame.ExecuteTopicAction(*GetTopicAction(1806));
    ASSERT_TRUE(Until([&] { return frame.CurrentGrid() != nullptr; }));
    QTreeWidget* reports = frame.URCTreeFrame()->tvReports();
    reports->setCurrentItem(reports->topLevelItem(0)->child(3));
    QTreeWidget* areas = nullptr;
    // The report frame is looked up afresh on each turn. While the first layout is still in place
    // it has no tvArea and the pointer stays null; afterwards the tree may still be empty until
    // the area list has arrived.
    ASSERT_TRUE(Until([&] {
        areas =
            frame.ReportFrame() ? dynamic_cast<QTreeWidget*>(frame.ReportFrame()->FindComponent("tvArea")) : nullptr;
        return areas && areas->topLevelItemCount() == 1;
    }));
    auto* label = dynamic_cast<QLabel*>(frame.ReportFrame()->FindComponent("lblState"));
    ASSERT_NE(label, nullptr);
    // The four inert calls add up to 0, and nothing follows the colon because GetAreaNodeCode gave
    // an empty string when the script ran.
    EXPECT_EQ(label->text().toStdString(), "0:");
    EXPECT_EQ(areas->currentItem(), areas->topLevelItem(0));
    // The visible text of a node is the area's name; its code is stored beside it under its own
    // item role. The nesting of the XML has to survive too, with SH as a child of the single root.
    EXPECT_EQ(areas->topLevelItem(0)->child(0)->data(0, kURCAreaCodeRole).toString().toStdString(), "SH");
}

// A fund topic whose report binds a positional report (the ranking's
// column types) to a shorter grid; a second load replaces the answer.
TEST_F(MainFrameFixture, AFundTopicsPositionalReport) {
    namespace pelmo = testkit::pelmo;
    // A server of its own, because the fixture's one answers each POST with the three-row report
    // whose fields are named. The session is replaced below so that the frame asks this one.
    testkit::HttpServer funds;
    funds.answer(
        "GET", "/pelmo/URC110519/FundMarketStatus.xml",
        testkit::httpAnswer(
            200, platform::text::utf8ToCp936(R"(<r f="2"><c n="基金"><t n="排名" id="URC02801" l="R"/></c></r>)"),
            "text/xml"));
    // Eight columns by position.
    std::string layout =
        "object f: TFrame\n  object gridReport: TZrURCReportGrid\n    Bands = <\n      item\n"
        "        Columns = <\n";
    // The columns have captions but no ColumnName, so values can reach them only by position. The
    // last "end" also gets the ">" that closes the Columns list; without it the layout text would
    // not parse.
    for (int c = 0; c < 8; ++c)
        layout += "          item\n            Caption = 'c" + std::to_string(c) + "'\n          end" +
                  (c == 7 ? ">" : "") + "\n";
    layout +=
        "      end>\n  end\n  object cscript: TURCScript\n    Lines.Strings = (\n"
        "      '<root><components><a n=\"gridReport\" d=\"L\"/></components><script>'\n"
        "      'procedure L; begin gridReport.CMD := '#39'URC_RANKING'#39'; end; begin end.</script></root>')\n"
        "  end\nend\n";
    funds.answer("GET", "/pelmo/URC110519/dfm/chinese/R/URC02801.dfm.zip",
                 testkit::httpAnswer(200, httptest::zipOneEntry("a.dfm", layout)));
    std::vector<std::vector<std::string>> rows;
    // The values sit at the edges of their types. Rows 2, 11, 20, 29, 38 and 47 carry 32767, the
    // largest 16-bit signed number, and the others n + 1. The value 3000000000 lies above
    // 2147483647, so reading it as a signed 32-bit number would turn it negative. Taking n % 10
    // keeps each code at six digits.
    for (int n = 0; n < 50; ++n)
        rows.push_back({"60000" + std::to_string(n % 10) + ".SH", pelmo::raw<std::int16_t>(n % 9 == 2 ? 32767 : n + 1),
                        pelmo::raw<std::uint16_t>(100 + n), pelmo::raw<std::int32_t>(n * 1000),
                        pelmo::raw<std::uint32_t>(3000000000u + n), pelmo::raw<float>(1.5f * n), "name;code",
                        "URC_MEMO x"});
    // The order and types must match the cells built above one for one, since each raw cell is as
    // wide as its C++ type: int16_t for SmallInt, uint16_t for Word and so on. The names are left
    // empty, which makes this a report by position.
    const std::string report = pelmo::encodeReport(2,
                                                   {{"", pelmo::String},
                                                    {"", pelmo::SmallInt},
                                                    {"", pelmo::Word},
                                                    {"", pelmo::Integer},
                                                    {"", pelmo::DWord},
                                                    {"", pelmo::Float},
                                                    {"", pelmo::Custom},
                                                    {"", pelmo::MemoURL}},
                                                   rows);
    funds.answer("POST", "/Pelmo/DataBroker.aspx", testkit::httpAnswer(200, pelmo::reportAnswer(report)));
    funds.start();
    auto session = zrMake<zrfakes::Session>();
    session->servers.push_back(TZrServerItem("pelmodataserver", "127.0.0.1:" + std::to_string(funds.port())));
    Context->session = session;
    {
        TfrmURCAddInMainForm page(nullptr, Context.get());
        page.resize(900, 600);
        page.show();
        TfrmURCMainFrame& frame = *page.URCFrame();
        frame.ExecuteTopicAction(*GetTopicAction(2801));
        EXPECT_EQ(frame.FrameType(), layout::tfFund);
        ASSERT_TRUE(Until([&] { return frame.CurrentGrid() && Rows(frame.CurrentGrid()) == 50; }));
        frame.LoadData();
        ASSERT_TRUE(Until([&] { return frame.Requests().Count() == 0 && Rows(frame.CurrentGrid()) == 50; }));
        EXPECT_EQ(page.GetToolButtonCount(), 6);
        // The bar's column button runs its action and names the next one.
        auto* fit = page.findChild<QToolButton*>("BtnAutoFit");
        ASSERT_TRUE(fit);
        const QString collapse = fit->text();
        // Only a change and a return are checked, not the wording, so the test holds whichever
        // caption the button starts with. Two clicks also leave the state as it was, which the
        // menu check below relies on.
        fit->click();
        EXPECT_NE(fit->text(), collapse);
        fit->click();
        EXPECT_EQ(fit->text(), collapse);
        // The grid menu's entry runs the same action.
        auto* entry = frame.findChild<QAction*>("MIFitColumn");
        ASSERT_TRUE(entry);
        entry->trigger();
        // After the two clicks the caption was back at its start, so a single run through the menu
        // has to make it differ from that text.
        EXPECT_NE(frame.FitColumnCaption(), collapse.toStdString());
    }
}

// The user's favourites: each saved report listed once under its folder,
// the first one opened with its layout and data.
TEST_F(MainFrameFixture, TheFavouritesListEachSavedReportOnceAndOpenTheFirst) {
    testkit::TempDir user("urcfavframe");
    // The user directory is a process-wide setting, so the old value is kept and put back at the
    // end. The frame lives in the inner block and is destroyed first, so whatever it still does
    // with its files goes to the temporary directory.
    const std::filesystem::path before = platform::paths::userDir();
    platform::paths::setUserDir(user.path());
    // One folder with one saved report. Its c and id are those of the first report in EventList,
    // so opening it finds the layout and data the fixture already serves.
    user.write("urc/urc.xml", R"(<?xml version="1.0" encoding="utf-8"?><r><c n="并购"><t c="MAEvents" id="URC00101" )"
                              R"(n="并购事件一览" en="M&amp;A Events" r="s"/></c></r>)");
    {
        TfrmURCMainFrame frame(nullptr, Context.get());
        Wire(frame);
        frame.resize(900, 600);
        frame.show();
        frame.ActFavorite();
        QTreeWidget* tree = frame.URCTreeFrame()->tvReports();
        ASSERT_EQ(tree->topLevelItemCount(), 1);
        QTreeWidgetItem* root = tree->topLevelItem(0);
        EXPECT_EQ(root->text(0).toStdString(), "报表收藏夹");
        ASSERT_EQ(root->childCount(), 1);
        ASSERT_EQ(root->child(0)->childCount(), 1);
        EXPECT_EQ(root->child(0)->child(0)->text(0).toStdString(), "并购事件一览");
        // The current item is the report two levels down, not the root or the folder, because only
        // a report can be opened.
        EXPECT_EQ(tree->currentItem(), root->child(0)->child(0));
        EXPECT_EQ(Captions.back(), "报表收藏夹");
        EXPECT_TRUE(Until([&] { return frame.CurrentGrid() && Rows(frame.CurrentGrid()) == 3; }));
        // Shown again: still once.
        frame.ActFavorite();
        // A second call must rebuild the list and not append to it; appending would give the root
        // two folders here.
        EXPECT_EQ(tree->topLevelItem(0)->childCount(), 1);
    }
    platform::paths::setUserDir(before);
}

// A first start with the older favourites file: the server's list of all
// reports converts it, and the converted report opens.
TEST_F(MainFrameFixture, AFirstStartConvertsTheOlderFavouritesThroughTheServersList) {
    testkit::TempDir user("urcfavconvert");
    const std::filesystem::path before = platform::paths::userDir();
    platform::paths::setUserDir(user.path());
    // The older file knows reports by name only. The first name is in the server's list and can be
    // given its id; the second, which means "no such report", is not there and has to be dropped,
    // so one entry remains out of two.
    user.write("topic/userreport.xml",
               R"(<?xml version="1.0" encoding="utf-8"?><topicsurvey>)"
               R"(<tsform original="并购事件一览"/><tsform original="无此报表"/></topicsurvey>)");
    {
        TfrmURCMainFrame frame(nullptr, Context.get());
        Wire(frame);
        frame.resize(900, 600);
        frame.show();
        frame.ActFavorite();
        QTreeWidget* tree = frame.URCTreeFrame()->tvReports();
        ASSERT_EQ(tree->topLevelItemCount(), 1);
        // Converted reports hang directly below the root, without the folder level that the saved
        // favourites of the other test have.
        ASSERT_EQ(tree->topLevelItem(0)->childCount(), 1);
        EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0).toStdString(), "并购事件一览");
        EXPECT_TRUE(Until([&] { return frame.CurrentGrid() && Rows(frame.CurrentGrid()) == 3; }));
    }
    // The conversion must be written to the new file and not just shown. It is read after the
    // frame is gone, so a write made during its destruction counts as well.
    EXPECT_NE(user.read("urc/urc.xml").find("URC00101"), std::string::npos);
    platform::paths::setUserDir(before);
}

TEST(URCAddIn, SeventyTwoTopicCommandsInIdOrderThenTheCalculators) {
    shelldouble::Context context;
    CreateURCAddIn();
    TZrURCAddIn* addIn = GetURCAddIn();
    ASSERT_NE(addIn, nullptr);
    // The context has to be set before the commands are registered, because registration puts them
    // into that context's command list.
    addIn->SetContext(&context);
    addIn->RegisterCommands();
    const auto& order = context.commands.order;
    // The installed program has no developers' request page.
    EXPECT_FALSE(URCDeveloperPages());
    EXPECT_EQ(context.commands.GetCommandByName("REPORTTEST"), nullptr);
    // 72 topic commands and 6 more after them. The ids of the first 72 must rise strictly, which
    // also rules out two topics with the same id. The later six are checked by their place and
    // take no part in that order.
    ASSERT_EQ(order.size(), 78u);
    for (std::size_t i = 1; i < 72; ++i)
        EXPECT_LT(order[i - 1]->CommandID(), order[i]->CommandID());
    EXPECT_EQ(order[0]->CommandName(), "TOPICSTOCKMKT");
    EXPECT_EQ(order[72]->CommandName(), "SIFA");
    EXPECT_EQ(order[73]->CommandName(), "BETA");
    EXPECT_EQ(order[74]->CommandName(), "WACC");
    EXPECT_EQ(order[75]->CommandName(), "LCPROCDUCTSEL");
    EXPECT_EQ(order[75]->CommandID(), 2954u);
    EXPECT_FALSE(order[75]->IsShowInSmartInput());
    EXPECT_EQ(order[76]->CommandName(), "DDM");
    EXPECT_TRUE(order[76]->IsShowInSmartInput());
    EXPECT_EQ(order[77]->CommandName(), "WC");
    EXPECT_EQ(order[77]->CommandDesc(), "权证计算器");
    const TStringList& aliases = order[72]->CommandAliases();
    EXPECT_NE(std::find(aliases.begin(), aliases.end(), "FuturesArbitrage"), aliases.end());
    TZrCommand* gem = context.commands.GetCommandByName("TOPICGEMBOARD");
    ASSERT_NE(gem, nullptr);
    EXPECT_FALSE(gem->IsShowInSmartInput());
    EXPECT_TRUE(context.commands.GetCommandByName("TopicStockEvent")->IsShowInSmartInput());
    EXPECT_EQ(context.commands.GetCommandByName("TopicStockEvent")->CommandDesc(), "沪深股票.并购事件");
    // A second mapping pass adds nothing.
    TZrURCInstance::CreateInstance().RegAllMappings();
    EXPECT_EQ(TZrURCInstance::CreateInstance().CommandMappingList().size(), 72u);
    addIn->UnRegisterCommands();
    // The instance outlives the context, which is local to the test, so the commands are taken
    // back and the instance freed here. The next test can then create its own.
    FreeURCInstance();
}

TEST(URCAddIn, ADeveloperBuildsStartUpAddsTheRequestTestPageLast) {
    shelldouble::Context context;
    // The switch is process-wide and has an effect during start-up and registration, so it is set
    // before the add-in is created and cleared right after the commands are registered. The other
    // add-in test expects it to be off.
    SetURCDeveloperPages(true);
    CreateURCAddIn();
    TZrURCAddIn* addIn = GetURCAddIn();
    addIn->SetContext(&context);
    addIn->RegisterCommands();
    SetURCDeveloperPages(false);
    const auto& order = context.commands.order;
    // The 78 commands of a normal start plus the request page, which comes last at index 78 and so
    // leaves the other positions unchanged.
    ASSERT_EQ(order.size(), 79u);
    EXPECT_EQ(order[78]->CommandID(), 29996u);
    EXPECT_EQ(order[78]->CommandName(), "REPORTTEST");
    EXPECT_FALSE(order[78]->IsShowInSmartInput());
    addIn->UnRegisterCommands();
    FreeURCInstance();
}

// The user's sectors below their root, and one system sector.
class SectorCache : public TZrRefCounted, public IZrCache {
public:
    ZrPtr<core::TZrMemorySector> Root = zrMake<core::TZrMemorySector>("U", "用户板块", 0);
    ZrPtr<core::TZrMemorySector> System = zrMake<core::TZrMemorySector>("S", "全部A股", 0);
    ZrPtr<IZrUnknown> GetObject(const std::string&) override { return nullptr; }
    void SetObject(const std::string&, ZrPtr<IZrUnknown>) override {}
    ZrPtr<IZrSecurity> GetSecurity(const std::string&) override { return nullptr; }
    ZrPtr<IZrSecurity> FindSecurity(const std::string&) override { return nullptr; }
    // Looks at the system sector first and then among the user's sectors, so a name held by both
    // would be taken for the system one. The remaining lookups give null.
    ZrPtr<IZrSector> GetSector(const std::string& AName) override {
        if (AName == System->GetSectorName())
            return System;
        return Root->GetSubSectorByName(AName);
    }
    ZrPtr<IZrSector> GetUserSectorRoot() override { return Root; }
    ZrPtr<IZrSector> GetSecondUserSectorRoot() override { return nullptr; }
};

TEST_F(MainFrameFixture, SavingASectorAsksToOverwriteAUsersAndRefusesASystemsName) {
    auto cache = zrMake<SectorCache>();
    ZrPtr<IZrSector> own;
    // AddSubSector hands the new sector back through its second argument. The test keeps that
    // pointer so it can see the stored sector itself being changed later.
    cache->Root->AddSubSector("自选一", own);
    own->AddElements({"600000.SH"});
    Context->cache = cache;
    TfrmURCAddInMainForm page(nullptr, Context.get());
    // One name for each prompt. The blank one gives the first error and the system sector's name
    // the second; the user's own sector raises the question and is answered no; the same name
    // again is answered yes and saved. That uses four names and leaves the fifth for the second
    // save.
    std::vector<std::string> names = {"  ", "全部A股", "自选一", "自选一", "新板块"}, errors, questions;
    std::size_t asked = 0;
    page.AskSectorName = [&]() -> std::optional<std::string> {
        // When the names run out the prompt gives no value, as a cancelled dialog would, so a save
        // that kept asking could still come to an end.
        return asked < names.size() ? std::optional<std::string>(names[asked++]) : std::nullopt;
    };
    page.ShowError = [&](const std::string& AText) { errors.push_back(AText); };
    int answers = 0;
    page.AskYesNo = [&](const std::string& AText) {
        questions.push_back(AText);
        // The counter is raised before the comparison: the first question gives 1 == 2, which is
        // no, and the second 2 == 2, which is yes.
        return ++answers == 2;  // no, then yes
    };
    page.SaveAsSector();
    EXPECT_EQ(errors, (std::vector<std::string>{"板块名称为空!", "与系统板块重名,请重新输入新的板块名称!"}));
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[0], "用户板块已存在,是否覆盖原板块?");
    // The overwritten sector holds the (empty) selection now.
    EXPECT_TRUE(own->GetElements().empty());
    EXPECT_EQ(asked, 4u);
    // The last name belongs to no sector yet, so it has to be created below the user's root.
    page.SaveAsSector();
    EXPECT_NE(cache->Root->GetSubSectorByName("新板块"), nullptr);
}

TEST(URCChartScripts, TheChartsCallsSwitchesAxesAndDaysInAMonth) {
    tzmchart::TZMChart chart;
    QLabel label;
    TURCLayoutScript script;
    script.AddComponent("cht", "TZMChart", &chart);
    script.AddComponent("lbl", "TLabel", &label);
    std::string error;
    bool compile = false;
    // The script sets values through the vocabulary and reads them back into the label, so a
    // single text shows both directions. The error text is printed if the script fails.
    ASSERT_TRUE(script.CompileAndRun(
        "begin\n"
        "  cht.MaxMarkLength := 7;\n"
        "  cht.AllImg.AllAx.AxisData[3].Maxy := 12.5;\n"
        "  cht.AddSeries('s1', 0, 0, 1, 255, 0, False);\n"
        "  cht.AddSeriesData('s1', 1, 2, 'a', False);\n"
        "  cht.LegendVisible := True;\n"
        "  cht.Draw;\n"
        "  lbl.Caption := IntToStr(DaysInAMonth(2024, 2)) + ',' + IntToStr(DaysInAMonth(2023, 2)) +\n"
        "    ',' + IntToStr(cht.MaxMarkLength) + ',' + FloatToStr(cht.AllImg.AllAx.AxisData[3].Maxy);\n"
        "end.",
        error, compile))
        << error;
    // February has 29 days in 2024, a leap year, and 28 in 2023. The other two values are those
    // the script itself wrote.
    EXPECT_EQ(label.text().toStdString(), "29,28,7,12.5");
    // Index 3: the right-hand axis of the centre pane.
    EXPECT_EQ(chart.AllImg().AllAx.AxisData[1][1].Maxy, 12.5);
    EXPECT_TRUE(chart.AllSe().LegendVisible);
    // The four axes have the indices 0 to 3, so 4 must fail and not reach past the array.
    EXPECT_FALSE(script.CompileAndRun("begin cht.AllImg.AllAx.AxisData[4].Maxy := 1; end.", error, compile));
}

// The axes' fields, the series list and its series, the bottom axis and the
// chart's enumerations; what has nothing behind it reads 0 and takes nothing.
TEST(URCChartScripts, AxesSeriesAndTheBottomAxisTakeTheScriptsValues) {
    tzmchart::TZMChart chart;
    QLabel label;
    TURCLayoutScript script;
    script.AddComponent("cht", "TZMChart", &chart);
    script.AddComponent("lbl", "TLabel", &label);
    std::string error;
    bool compile = false;
    // Mixes members that store their value with ones that do not: rc is given 7 and DecimalCount
    // 5, and the label then shows what reading them gives. A write without effect must not stop
    // the script.
    ASSERT_TRUE(script.CompileAndRun(
        "var ax, se; begin\n"
        "  cht.AddSeries('s1', ipCenter, apRight, ssBar, 255, 0, False);\n"
        "  ax := cht.AllImg.AllAx.AxisData[1];\n"
        "  ax.ScaleStyle := ssIn; ax.MinScaleStyle := ssAll; ax.NumberStyle := nsPercent;\n"
        "  ax.AxisPosition := apRight; ax.ImgPosition := ipBottom; ax.SeStyle := ssBlock;\n"
        "  ax.AutoMin := True; ax.LabelWidth := 40; ax.BaseNumber := 1.5; ax.Mark := 'm';\n"
        "  ax.KiloBit := True; ax.MinStepCount := 3; ax.CurrentMaxY := 9;\n"
        "  ax.DecimalCount := 5; ax.rc := 7;\n"
        "  cht.AllImg.AllSe.HasSpLine := True;\n"
        "  se := cht.AllImg.AllSe.Series[0];\n"
        "  se.Text := 'txt'; se.LineWidth := 2; se.PointRadio := 4; se.PointStyle := 1;\n"
        "  cht.GB.AxBottom.Title := '日期';\n"
        "  lbl.Caption := IntToStr(ax.rc) + ',' + IntToStr(ax.DecimalCount) + ',' + IntToStr(ax.ScaleStyle) + ',' +\n"
        "    se.Name + ',' + IntToStr(cht.AllImg.AllSe.AllSe) + ',' + cht.GB.AxBottom.Title + ',' +\n"
        "    IntToStr(ctDblClick);\n"
        "end.",
        error, compile))
        << error;
    // Index 1: the left axis of the centre pane; its decimals are the chart's
    // own, not the script's 5.
    const tzmchart::TAxisLeft& axis = chart.AllImg().AllAx.AxisData[0][1];
    // If the chart's own number of decimals were 5, the next check could not tell an ignored write
    // from one that was stored, so that case is ruled out first.
    EXPECT_NE(axis.DecimalCount, 5);
    // In order: rc reads 0 in spite of the 7, the chart's own decimals, ssIn as 2, the series'
    // name, AllSe as 0, the title and ctDblClick as 1.
    EXPECT_EQ(label.text().toStdString(), "0," + std::to_string(axis.DecimalCount) + ",2,s1,0,日期,1");
    EXPECT_EQ(axis.ScaleStyle, tzmchart::TScaleStyle::ssIn);
    EXPECT_EQ(axis.MinScaleStyle, tzmchart::TScaleStyle::ssAll);
    EXPECT_EQ(axis.NumberStyle, tzmchart::TNumberStyle::nsPercent);
    // The script's index chooses the slot, not this field: the axis stays in slot [0][1] although
    // its position now says right.
    EXPECT_EQ(axis.AxisPosition, tzmchart::TAxisPosition::apRight);
    EXPECT_EQ(axis.ImgPosition, tzmchart::TImgPosition::ipBottom);
    EXPECT_EQ(axis.SeStyle, tzmchart::TSeriesStyle::ssBlock);
    EXPECT_TRUE(axis.AutoMin && axis.KiloBit);
    EXPECT_EQ(axis.LabelWidth, 40);
    EXPECT_EQ(axis.MinStepCount, 3);
    EXPECT_EQ(axis.BaseNumber, 1.5);
    EXPECT_EQ(axis.CurrentMaxY, 9);
    EXPECT_EQ(axis.Mark, "m");
    EXPECT_TRUE(chart.AllSe().HasSpLine);
    const tzmchart::TZrSeries& series = chart.AllSe()[0];
    EXPECT_EQ(series.Text, "txt");
    EXPECT_EQ(series.LineWidth, 2);
    EXPECT_EQ(series.PointRadio, 4);
    EXPECT_EQ(series.PointStyle, 1);
    EXPECT_EQ(chart.AxBottom().Title, "日期");
    // Out of range: a series past the list, an enumeration value past its type.
    for (const char* bad : {"begin lbl.Caption := cht.AllImg.AllSe.Series[1].Text; end.",
                            "begin cht.AllImg.AllAx.AxisData[0].ScaleStyle := 4; end."}) {
        // Both scripts are valid text and fail only when run. The flag tells the two kinds of
        // failure apart, and false means that compiling was not what failed.
        EXPECT_FALSE(script.CompileAndRun(bad, error, compile)) << bad;
        EXPECT_FALSE(compile) << bad;
    }
    // A series the chart dropped is gone for the script too.
    EXPECT_FALSE(script.CompileAndRun(
        "var se; begin se := cht.AllImg.AllSe.Series[0]; cht.DeleteAllSeries; lbl.Caption := se.Text; end.", error,
        compile));
    EXPECT_NE(error.find("gone"), std::string::npos) << error;
}

// A chart point's hint and click reach the handlers the script named, with
// the point, its label and the kind of click.
TEST(URCChartScripts, PointHintsAndClicksReachTheScriptsHandlers) {
    tzmchart::TZMChart chart;
    // The points' pixel positions depend on the chart's size, so it is given one before the script
    // draws.
    chart.resize(600, 400);
    QLabel label;
    TURCLayoutScript script;
    script.AddComponent("cht", "TZMChart", &chart);
    script.AddComponent("lbl", "TLabel", &label);
    std::string error;
    bool compile = false;
    // Handlers are assigned by name as strings and found again when the event comes. They append
    // to the label, so its text shows which ones ran and in what order. The hint handler writes
    // only if the chart it was passed is the script's own cht.
    ASSERT_TRUE(script.CompileAndRun(
        "procedure PointClick(ASeries; X, Y; ALabel; AType);\n"
        "begin lbl.Caption := lbl.Caption + 'click ' + ASeries + ' ' + FloatToStr(X) + ' ' + FloatToStr(Y) + ' ' +\n"
        "  ALabel + ' ' + IntToStr(AType) + ';'; end;\n"
        "procedure PointHint(ASeries; X, Y; ALabel; MX, MY; AChart);\n"
        "begin if AChart = cht then lbl.Caption := lbl.Caption + 'hint ' + ASeries + ' ' + FloatToStr(Y) + ';'; end;\n"
        "begin\n"
        "  cht.OnPtInSeriesClick := 'PointClick'; cht.OnPtInSeriesHint := 'PointHint'; lbl.Caption := '';\n"
        "  cht.AddSeries('a', ipTop, apLeft, ssLine, 255, 0, False);\n"
        "  cht.AddSeriesData('a', 0, 1, 'x0', False); cht.AddSeriesData('a', 1, 5, 'x1', False);\n"
        "  cht.AddSeriesData('a', 2, 3, 'x2', False); cht.AddSeriesData('a', 3, 2, 'x3', False);\n"
        "  cht.Draw;\n"
        "end.",
        error, compile))
        << error;
    // Drawing is what works out the pixel positions, one for each data point, and the test needs
    // them to know where to click.
    ASSERT_EQ(chart.AllSe()[0].Pts.size(), 4u);
    const gfx::Point p = chart.AllSe()[0].Pts[2];
    EXPECT_TRUE(chart.PtInSeries(p.x, p.y, true, tzmchart::TClickType::ctDblClick));
    chart.ToolMouseMove(p.x, p.y);
    // The third point has x 2, y 3 and the label x2; the closing 1 is the double click. The click
    // comes first because it was made before the mouse move.
    EXPECT_EQ(label.text().toStdString(), "click a 2 3 x2 1;hint a 3;");
}

TEST_F(MainFrameFixture, ThePageOffersTheTopicsButtonsByRole) {
    User->role = "S2";
    TfrmURCAddInMainForm page(nullptr, Context.get());
    // The count follows the role and the current topic each time it is asked for: 17 for S2, 19
    // for S, and 6 once a fund topic is open, all on the same page.
    EXPECT_EQ(page.GetToolButtonCount(), 17);
    // Index 17 is one past the last of 17 buttons. This check proves that it throws, and the try
    // block below then compares the message, which alone would pass if nothing were thrown.
    EXPECT_THROW(page.GetToolButton(17), EInvalidArgument);
    try {
        page.GetToolButton(17);
    } catch (const EInvalidArgument& e) {
        EXPECT_STREQ(e.what(), "Invalid ToolButton Index Parameter!");
    }
    EXPECT_EQ(page.GetToolButton(1)->FToolType, ttSeperator);
    EXPECT_EQ(page.GetToolButton(0)->FNameCN, "市场概况");
    User->role = "S";
    EXPECT_EQ(page.GetToolButtonCount(), 19);
    EXPECT_EQ(page.GetToolButton(10)->FID, 1806);
    page.URCFrame()->ExecuteTopicAction(*GetTopicAction(2801));
    EXPECT_EQ(page.GetToolButtonCount(), 6);
    // Leaving the page switches smart input back on.
    Context->smartInputOff = true;
    page.PageLeave();
    EXPECT_FALSE(Context->smartInputOff);
}

}  // namespace
}  // namespace reportcentre::tests
