/*
 * Drives the report centre's widgets with real Qt events and checks what they paint, store and
 * open. The Page fixture decodes a three-row answer, hands its report to a grid view beside a
 * detail panel, and links filtering and row changes through callbacks, so one click travels from
 * the view to the grid, the report and back to the screen. Further tests cover exports, pop-up
 * windows, request bodies, column dragging and web frames, the latter on a fake browser that
 * records its calls. Modal windows are handled by timers queued before they open, since opening
 * one blocks the test.
 */
#include <gtest/gtest.h>

#include "platform/paths/Paths.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <deque>
#include <limits>

#include "core/context/tests/ContextFakes.h"
#include "core/contracts/tests/ContractFakes.h"
#include "platform/paths/Paths.h"
#include "reportcentre/export/URCExport.h"
#include "reportcentre/grid/ReportGridPaint.h"
#include "reportcentre/grid/URCGridFilter.h"
#include "reportcentre/layout/URCRequest.h"
#include "reportcentre/tests/ReportFixture.h"
#include "reportcentre/ui/URCBaseWebFrame.h"
#include "reportcentre/ui/URCGridViews.h"
#include "reportcentre/ui/URCWebPages.h"
#include "screener/broker/PelmoResponse.h"
#include "testkit/TempDir.h"

namespace reportcentre::tests {
namespace {

using pelmo::raw;

// An M&A events answer of three rows, the second one's amount missing.
std::string EventsAnswer() {
    // The order here is the order in which the row lambda below must list its values, because a
    // value carries no column name of its own.
    const std::vector<pelmo::Column> columns = {
        {"ZELMCODE", pelmo::String},  {"STOCKNAME", pelmo::String},  {"NOTICEDATE", pelmo::Char8Date},
        {"EVENTTYPE", pelmo::String}, {"DEALAMOUNT", pelmo::Double}, {"DEALSHARES", pelmo::Int64},
        {"PROGRESS", pelmo::Byte},    {"FINISHED", pelmo::Bool},     {"DETAIL", pelmo::Memo},
        {"NOTICEURL", pelmo::String},
    };
    // Each value is given as its encoded bytes, with a width that fits the column type. The date
    // is a 16-bit day number counted from 1899-12-30: 46000 is 2025-12-09, the text looked for in
    // the painted grid.
    auto row = [](std::string code, std::string type, double amount) {
        return std::vector<std::string>{code,
                                        "\xC6\xD6\xB7\xA2\xD2\xF8\xD0\xD0",  // 浦发银行
                                        raw<std::uint16_t>(46000),
                                        type,
                                        raw<double>(amount),
                                        raw<std::int64_t>(1200),
                                        raw<std::uint8_t>(50),
                                        raw<std::uint8_t>(1),
                                        "memo",
                                        "https://example.com/n"};
    };
    // The largest double stands for a missing amount; the grid shows such a cell as empty text.
    return pelmo::reportAnswer(
        pelmo::encodeReport(3, columns,
                            {row("600000.SH", "A", 1234.5), row("600036.SH", "B", std::numeric_limits<double>::max()),
                             row("000001.SZ", "A", 3)}));
}

// The M&A events report in a report-centre grid with the detail panel beside
// it, wired as the report centre's page wires its grids.
struct Page : ::testing::Test {
    // The text layer (what the screen dump reads) before the grid paints.
    bool layer = (gfx::Bitmap::setTextLayerEnabled(true), true);
    // The splitter is the Qt parent of both widgets and deletes them with itself, which is why the
    // two pointers below are bare.
    QSplitter host;
    ui::TZrURCReportGridView* view = new ui::TZrURCReportGridView(&host);
    ui::TZrURCDetailPanel* detail = new ui::TZrURCDetailPanel(*view, &host);
    // Members are destroyed in reverse order, so the report goes before the splitter and the grid
    // view in it.
    std::unique_ptr<screener::broker::TPelmoReport> report;
    // The grid has to let go of the report first, since the report is freed while the view still
    // exists. The text layer is a static switch and would otherwise stay on for other tests.
    void TearDown() override {
        view->grid().SetReport(nullptr);
        gfx::Bitmap::setTextLayerEnabled(false);
    }
    // AName ties the column to a report column by name, and ACaption is what GetColumnByName looks
    // up in the tests. The returned reference lets the caller set the type or format in the same
    // statement.
    static TZrGridColumn& Column(TZrGridBand& ABand, const char* ACaption, const char* AName) {
        TZrGridColumn& c = ABand.AddColumn();
        c.Caption = ACaption;
        c.ColumnName = AName;
        c.Width = 80;
        return c;
    }
    void SetUp() override {
        host.addWidget(view);
        host.addWidget(detail);
        // The indexes follow the order in which the widgets were added, so the grid gets four
        // parts of any extra width and the panel one.
        host.setStretchFactor(0, 4);
        host.setStretchFactor(1, 1);
        // Tests start without the panel, and ShowDetail brings it in where it is needed.
        detail->hide();
        host.resize(900, 400);
        host.show();
        TZrURCReportGrid& g = grid();
        g.ShowBandCaption = true;
        TZrGridBand& security = g.AddBand();
        security.Caption = "证券";
        security.Fixed = true;
        // A sequence number comes from no report column, hence the empty name. It still takes
        // visible index 0, so the code is column 1 and the event type column 4.
        Column(security, "序号", "").SetColumnType(wctSeqNo);
        Column(security, "代码", "ZELMCODE").SetColumnType(wctZelmCode);
        Column(security, "简称", "STOCKNAME");
        TZrGridBand& event = g.AddBand();
        event.Caption = "并购事件";
        Column(event, "公告日期", "NOTICEDATE");
        Column(event, "事件类型", "EVENTTYPE");
        Column(event, "交易金额(万元)", "DEALAMOUNT").DataFormat = "#,##0.00";
        Column(event, "交易股数(万股)", "DEALSHARES");
        Column(event, "进度(%)", "PROGRESS");
        Column(event, "已完成", "FINISHED");
        Column(event, "事件说明", "DETAIL");
        Column(event, "公告链接", "NOTICEURL").SetColumnType(wctURL);
        // The rows have to be worked out before the repaint, or the view would draw the former
        // selection. The lambda reads the report member when it runs, so it may be set up before
        // that member is filled.
        g.OnFilter = [this](TZrGridColumn*) {
            FilterReportGrid(grid(), *report);
            view->Redraw();
        };
        // A hidden panel is not kept up to date, which is why ShowDetail refills it after showing
        // it.
        view->OnCurrentChanged = [this] {
            if (detail->isVisible())
                detail->Refill();
        };
        screener::broker::TPelmoResponse response;
        response.Deserialize(EventsAnswer());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a
        // missing report.
        ASSERT_TRUE(response.Report);
        // The response is local and would free the report at the end of SetUp, so ownership moves
        // to the fixture before the grid gets the pointer.
        report = std::move(response.Report);
        g.SetReport(report.get());
        view->Rebind();
    }
    TZrURCReportGrid& grid() { return view->grid(); }
    void ShowDetail() {
        detail->show();
        detail->Refill();
    }
    std::vector<std::string> PaintedTexts() {
        std::vector<std::string> out;
        for (const auto& t : view->surface().paintedTexts())
            out.push_back(t.text);
        return out;
    }
};

TEST_F(Page, TheAnswerShowsBandedInterlacedRows) {
    // Row 0 holds the band captions and row 1 the column captions, so the first record is grid row
    // 2 and three records make five rows.
    EXPECT_EQ(grid().RowCount(), 2 + 3);
    EXPECT_EQ(grid().CurrentZelmCode(), "600000.SH");
    const std::vector<std::string> texts = PaintedTexts();
    for (const char* t : {"证券", "并购事件", "代码", "600000.SH", "浦发银行", "1,234.50", "2025-12-09", "000001.SZ"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t;
    // The second data row (grid row 3) is in the first interlaced colour,
    // the first (row 2) in the second; a pixel just inside a scrolling cell.
    const gfx::Bitmap& surface = view->surface();
    // Column 4 lies in the band that is not fixed. Rows 3 and 4 are the second and third records,
    // so two neighbouring rows are compared.
    const TSpan x = ColumnSpan(grid(), 4);
    EXPECT_EQ(surface.pixel(x.From + 1, RowSpan(grid(), 3).From + 1), grid().InterlacedColorFirst);
    EXPECT_EQ(surface.pixel(x.From + 1, RowSpan(grid(), 4).From + 1), grid().InterlacedColorSecond);
    // The missing amount is empty.
    EXPECT_EQ(grid().GetValueText(grid().GetColumnByName("交易金额(万元)"), 3), "");
}

TEST_F(Page, AFilterKeepsTheMatchingRows) {
    grid().SetFilter(true);
    TZrGridColumn* type = grid().GetColumnByName("事件类型");
    grid().FilterValues(type);
    // The choice fires OnFilter, which recomputes the rows at once; no separate call to
    // FilterReportGrid is needed with this fixture. Records 1 and 3 have type "A".
    grid().FilterChoice("A");
    EXPECT_EQ(grid().RowCount(), 2 + 2);
    EXPECT_EQ(grid().Values(1, 3), "000001.SZ");
    // "ALL" takes the column's condition away again.
    grid().FilterChoice("ALL");
    EXPECT_EQ(grid().RowCount(), 2 + 3);
}

TEST_F(Page, TheFilterButtonMakesTextCaptionsOpenThePopUp) {
    grid().SetFilter(true);
    view->Redraw();
    ui::TZrURCReportGridView& view = *this->view;
    const TSpan type = ColumnSpan(grid(), 4);  // 事件类型
    // Row 1 carries the column captions, and 5 pixels in lands on the caption itself.
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(type.From + 5, RowSpan(grid(), 1).From + 5));
    QListWidget* list = view.FilterList();
    ASSERT_TRUE(list);
    // The two records of type "A" share one entry, so the list is "ALL", "A" and "B".
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), "ALL");
    EXPECT_EQ(list->item(1)->text(), "A");
    // The rectangle is in viewport coordinates, so the click has to go to the viewport and not to
    // the list widget.
    const QRect b = list->visualItemRect(list->item(2));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, b.center());
    EXPECT_EQ(grid().RowCount(), 2 + 1);
    EXPECT_EQ(grid().Values(1, 2), "600036.SH");
    // Off again: every row back.
    grid().SetFilter(false);
    EXPECT_EQ(grid().RowCount(), 2 + 3);
}

TEST_F(Page, TheDetailPanelListsTheCurrentRow) {
    int told = 0;
    detail->OnVisableChanged = [&] { ++told; };
    ShowDetail();
    ASSERT_TRUE(detail->isVisible());
    const QTableWidget* table = detail->table();
    ASSERT_GE(table->rowCount(), 3);
    // A band gives a heading row and its columns follow with four blanks in front. The code comes
    // right after the heading although the sequence number precedes it in the grid, so that column
    // is not listed.
    EXPECT_EQ(table->item(0, 0)->text(), "证券");
    EXPECT_EQ(table->item(1, 0)->text(), "    代码");
    EXPECT_EQ(table->item(1, 1)->text(), "600000.SH");
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Sent straight to the panel, the key arrives at once and does not depend on which widget has
    // the focus.
    QApplication::sendEvent(detail, &escape);
    EXPECT_FALSE(detail->isVisible());
    EXPECT_GE(told, 1);
}

// Plays the user at the file dialog. Names are offered in turn until ACanClose accepts one, as if
// a refused name were typed again; when they run out, the empty text means cancelled.
struct Dialogs : IURCExportDialogs {
    std::deque<std::string> names;
    bool CanExportToExcel() override { return true; }
    std::string AskExportFileName(const std::string&, const std::string&, const std::string&, const std::string&,
                                  const std::function<bool(const std::string&)>& ACanClose) override {
        while (!names.empty()) {
            const std::string n = names.front();
            names.pop_front();
            if (ACanClose(n))
                return n;
        }
        return {};
    }
    void Warning(const std::string&, const std::string&) override {}
};

TEST_F(Page, BothExportsWriteTheirFiles) {
    testkit::TempDir dir("urcpage");
    Dialogs dialogs;
    // One name for each export. The DBF export is given the .xls name as well and still writes
    // events.DBF.
    dialogs.names = {(dir / "events.xls").string(), (dir / "events.xls").string()};
    TZrURCExport exporter(dialogs);
    exporter.ExportFolder = dir.path().string();
    exporter.ExportToDBF(&grid());
    exporter.ExportToExcel(false, &grid());
    // 32 × 10 + 33 header bytes (the Boolean has no field), three records.
    ASSERT_TRUE(std::filesystem::exists(dir / "events.DBF"));
    const std::string dbf = dir.read("events.DBF");
    // Bytes 8 and 9 hold the header length, low byte first. Eleven grid columns less the Boolean
    // give 10 fields, so 353 is stored as 0x61 0x01. The casts keep a byte above 127 from turning
    // negative.
    EXPECT_EQ(static_cast<unsigned char>(dbf[8]) | (static_cast<unsigned char>(dbf[9]) << 8), 32 * 10 + 33);
    // The record count starts at byte 4, low byte first, so this one byte is enough for three
    // records.
    EXPECT_EQ(static_cast<unsigned char>(dbf[4]), 3);
    EXPECT_TRUE(std::filesystem::exists(dir / "events.xls"));
}

TEST_F(Page, ACaptionClickSortsAndTheWheelMovesTheRow) {
    ui::TZrURCReportGridView& view = *this->view;
    const TSpan code = ColumnSpan(grid(), 1);
    const int captionY = RowSpan(grid(), 1).From + 5;
    // The first click on a column sorts it downwards, with 600036.SH on top, and the second
    // upwards, with 000001.SZ. Clicking 10 pixels in stays clear of the border, where a press
    // would start a resize.
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(code.From + 10, captionY));
    EXPECT_EQ(grid().GetVisibleColumnByIndex(1)->ColumnSortType, cstDesc);
    EXPECT_EQ(grid().Values(1, 2), "600036.SH");
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(code.From + 10, captionY));
    EXPECT_EQ(grid().Values(1, 2), "000001.SZ");
    int wheels = 0;
    grid().OnMouseWheel = [&](TZrURCReportGrid&) { ++wheels; };
    // A delta of -120 is one notch of the wheel towards the user and moves the current row one
    // down, from 2 to 3.
    QWheelEvent wheel(QPointF(50, 80), view.mapToGlobal(QPointF(50, 80)), {}, QPoint(0, -120), Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &wheel);
    EXPECT_EQ(grid().Row, 3);
    EXPECT_EQ(wheels, 1);
}

TEST(URCPopups, TheMemoPopUpClosesAndTheEditorCancelsOnEscape) {
    ui::TfrmURCMemoPopUpForm memo;
    EXPECT_EQ(memo.Button1()->text(), "Cl&ose");
    EXPECT_EQ(memo.lbProgress()->text(), "Loading...");
    memo.show();
    memo.Button1()->click();
    EXPECT_FALSE(memo.isVisible());

    ui::TfrmURCGridEditText editor;
    editor.EditText = "long value";
    // exec() blocks until the dialog closes, so the key press is queued first and delivered by the
    // dialog's own event loop.
    QTimer::singleShot(0, &editor, [&] {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&editor, &escape);
    });
    EXPECT_EQ(editor.exec(), QDialog::Rejected);
    EXPECT_EQ(editor.moText()->toPlainText(), "long value");
}

TEST(URCRequests, TheRequestBodyIsTheLengthThenTheBytes) {
    // The length is four bytes, low byte first. The explicit 7 keeps the zero bytes, which would
    // end a plain C string, and the literal is split because "abc" would otherwise be read as part
    // of the last hex escape.
    EXPECT_EQ(layout::PelmoRequestBody("abc"), std::string("\x03\x00\x00\x00"
                                                           "abc",
                                                           7));
    // An empty request has no body at all, not a length of zero.
    EXPECT_EQ(layout::PelmoRequestBody(""), "");
    // The length counts CP936 bytes: 浦 takes two there, against three in UTF-8.
    EXPECT_EQ(layout::PelmoRequestBody("浦"), std::string("\x02\x00\x00\x00\xC6\xD6", 6));
}

}  // namespace
}  // namespace reportcentre::tests

namespace reportcentre::tests {
namespace {

TEST_F(Page, AValueOfTheDetailPanelOpensTheTextWindowFromItsEllipsis) {
    ShowDetail();
    ui::TZrURCDetailPanel& panel = *detail;
    QTableWidget* table = panel.table();
    const auto& rows = panel.model().Rows();
    int memoRow = -1;
    // Heading rows have no column, so the pointer is tested before its type is read.
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        if (rows[r].Column && rows[r].Column->DataType() == screener::broker::qdtMemo)
            memoRow = r;
    ASSERT_GE(memoRow, 0);

    // A name never becomes the current cell, nor does a memo value.
    table->setCurrentCell(1, 1);
    ASSERT_NE(panel.EllipsisButton(), nullptr);
    table->setCurrentCell(1, 0);
    EXPECT_EQ(table->currentColumn(), 1);
    // The move is refused, so the current cell stays on row 1, where the button checked above
    // belongs.
    table->setCurrentCell(memoRow, 1);
    EXPECT_EQ(table->currentRow(), 1);
    EXPECT_FALSE(table->item(memoRow, 1)->flags() & Qt::ItemIsSelectable);

    // The button's window shows the value, read only, and the cell keeps it.
    QString shown;
    bool readOnly = false;
    // The click below opens a modal window and returns only when that closes. The timer fires
    // inside it, reads the text and accepts; if no dialog is found, the text stays empty and the
    // checks fail.
    QTimer::singleShot(0, [&] {
        if (auto* editor = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            auto* text = editor->findChild<QTextBrowser*>("moText");
            shown = text ? text->toPlainText() : QString();
            readOnly = text && text->isReadOnly();
            editor->accept();
        }
    });
    panel.EllipsisButton()->click();
    EXPECT_EQ(shown, "600000.SH");
    EXPECT_TRUE(readOnly);
    EXPECT_EQ(table->item(1, 1)->text(), "600000.SH");
}

TEST(URCPopups, TheTextWindowLinksWebAddressesOnly) {
    // An address ends at a blank or at "<", and markup in the text is escaped around and inside
    // the link, so "&" appears as "&amp;" in both places. A scheme with nothing after it stays
    // plain text.
    const struct {
        const char* text;
        const char* html;
    } cases[] = {
        {"plain", "<pre style=\"white-space: pre-wrap\">plain</pre>"},
        {"see https://a.cn/x?q=1&r=2 now",
         "<pre style=\"white-space: pre-wrap\">see <a "
         "href=\"https://a.cn/x?q=1&amp;r=2\">https://a.cn/x?q=1&amp;r=2</a> "
         "now</pre>"},
        {"<b>http://b.cn</b>",
         "<pre style=\"white-space: pre-wrap\">&lt;b&gt;<a href=\"http://b.cn\">http://b.cn</a>&lt;/b&gt;</pre>"},
        {"javascript:alert(1) ftp://c.cn http://",
         "<pre style=\"white-space: pre-wrap\">javascript:alert(1) ftp://c.cn http://</pre>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::LinkedHtml(c.text), c.html) << c.text;
}

TEST(URCPopups, TheHiddenViewButtonsShowTheTextAsAPageAndSwitchTheBars) {
    testkit::TempDir tmp;
    // The shared temporary folder and the user folder both point into the test's own folder, so a
    // file written to either can be found there.
    qputenv("TMPDIR", QByteArray::fromStdString(tmp.path().string()));
    const std::filesystem::path before = platform::paths::userDir();
    platform::paths::setUserDir(tmp / "user");
    ui::TfrmURCGridEditText editor;
    // A second window has its page open at the same time, which shows that the file names do not
    // collide.
    ui::TfrmURCGridEditText other;
    editor.EditText = "<p>page</p>";
    other.EditText = "<p>other</p>";
    editor.show();
    other.show();
    EXPECT_FALSE(editor.sbShowWeb()->isVisible());
    EXPECT_FALSE(editor.sbShowWeb()->isChecked());
    EXPECT_TRUE(editor.sbVertical()->isChecked());
    EXPECT_EQ(editor.moText()->lineWrapMode(), QTextEdit::WidgetWidth);

    // Down: the text becomes a page, a file of each window's own in the
    // user's temporary folder that only the user reads; no fixed name in
    // the shared one.
    editor.sbShowWeb()->click();
    other.sbShowWeb()->click();
    const std::filesystem::path page = editor.PageFile();
    ASSERT_FALSE(page.empty());
    EXPECT_EQ(page.parent_path(), platform::paths::tmpDir());
    EXPECT_NE(page, other.PageFile());
    EXPECT_EQ(tmp.read(page.lexically_relative(tmp.path()).string()), "<p>page</p>");
    // Masking with perms::all drops any other status bits, leaving exactly read and write for the
    // owner.
    EXPECT_EQ(std::filesystem::status(page).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_FALSE(std::filesystem::exists(tmp / "FileText.html"));
    EXPECT_TRUE(editor.webShow()->isVisible());
    EXPECT_FALSE(editor.moText()->isVisible());
    editor.sbShowWeb()->click();  // up: the text again, the page gone
    EXPECT_TRUE(editor.moText()->isVisible());
    EXPECT_FALSE(editor.webShow()->isVisible());
    EXPECT_FALSE(std::filesystem::exists(page));
    // Closing a window takes its page along.
    const std::filesystem::path second = other.PageFile();
    other.close();
    EXPECT_FALSE(std::filesystem::exists(second));
    // The user folder is a setting of the whole process and has to be put back before the test's
    // folder disappears.
    platform::paths::setUserDir(before);

    editor.sbVertical()->click();  // released from down: both bars, no wrapping
    EXPECT_EQ(editor.moText()->lineWrapMode(), QTextEdit::NoWrap);
    editor.sbVertical()->click();
    EXPECT_EQ(editor.moText()->lineWrapMode(), QTextEdit::WidgetWidth);
    qunsetenv("TMPDIR");
}

}  // namespace
}  // namespace reportcentre::tests

namespace reportcentre::tests {
namespace {

// Hands out a fake browser and keeps it as a member, so a test can look at what was embedded,
// resized and navigated.
class WebContext : public fakes::Context {
public:
    ZrPtr<zrfakes::EmbeddingPagr> pagr{new zrfakes::EmbeddingPagr};
    ZrPtr<IZrPagr> GetPagr() override { return pagr; }
};

// A report web page: it navigates its frame's browser page.
class NewsWebFrame : public ui::TZrBaseWebFrame {
public:
    ZrPtr<WebContext> context{new WebContext};
    // Until the frame is first shown there is no browser page, and a call made then does nothing.
    void NavigateUrl(const std::string& AUrl) override {
        if (IZrPagrPage* page = wbsMain())
            page->Navigate(AUrl);
    }

protected:
    ZrPtr<IZrContext> FrameContext() override { return context; }
};

TEST(URCBaseWebFrame, TheBrowserPageFillsTheFrameFromItsFirstShowing) {
    NewsWebFrame frame;
    EXPECT_EQ(frame.wbsMain(), nullptr);
    frame.resize(500, 300);
    frame.show();
    ASSERT_NE(frame.wbsMain(), nullptr);
    zrfakes::EmbeddingPagr& pagr = *frame.context->pagr;
    zrfakes::PagrPage& page = *pagr.embedded.at(0);
    // The browser is embedded in the child widget named "wbsMain", not in the frame itself.
    EXPECT_EQ(pagr.hosts.at(0), reinterpret_cast<ZrHandle>(frame.findChild<QWidget*>("wbsMain")));
    EXPECT_EQ(page.width, 500);
    EXPECT_EQ(page.height, 300);
    frame.resize(640, 200);
    EXPECT_EQ(page.width, 640);
    EXPECT_EQ(page.height, 200);
    frame.hide();
    frame.show();
    // Showing the frame again reuses the page; a second embedding would lose what the first had
    // loaded.
    EXPECT_EQ(pagr.embedded.size(), 1u);
    frame.NavigateUrl("https://example.com/r");
    EXPECT_EQ(page.navigated, (std::vector<std::string>{"https://example.com/r"}));
}

// The report centre's web frame on a test context.
class ReportWebFrame : public ui::TfrmURCWebFrame {
public:
    ZrPtr<WebContext> context{new WebContext};

protected:
    ZrPtr<IZrContext> FrameContext() override { return context; }
};

// The address the frame checks is the address it opens: blanks and control
// characters around a link go before both, and what is no web address opens
// nothing, before the page is made or after.
TEST(URCWebFrame, OpensTheAddressItCheckedAndNothingElse) {
    ReportWebFrame frame;
    // There is no page yet, so the trimmed address is kept and opened when the frame is first
    // shown.
    frame.NavigateUrl(" \thttps://example.com/first\r\n");
    EXPECT_EQ(frame.Url(), "https://example.com/first");
    frame.resize(300, 200);
    frame.show();
    ASSERT_NE(frame.wbsMain(), nullptr);
    zrfakes::PagrPage& page = *frame.context->pagr->embedded.at(0);
    EXPECT_EQ(page.navigated, (std::vector<std::string>{"https://example.com/first"}));
    frame.NavigateUrl("\x01https://example.com/r?a=1 ");
    // A refused address leaves both the page and Url() as they were. A blank inside an address is
    // refused, whereas blanks around it are only trimmed.
    for (const char* refused : {"file:///etc/passwd", " javascript:alert(1)", "https://h/a b", ""})
        frame.NavigateUrl(refused);
    EXPECT_EQ(page.navigated, (std::vector<std::string>{"https://example.com/first", "https://example.com/r?a=1"}));
    EXPECT_EQ(frame.Url(), "https://example.com/r?a=1");
}

TEST(URCReportGridView, DraggingABorderSizesFixedAndScrollingColumns) {
    ui::TZrURCReportGridView view;
    view.resize(500, 200);
    auto report = Decode(pelmo::encodeReport(3, {{"CODE", pelmo::String}, {"V", pelmo::Integer}},
                                             {{"600000.SH", raw<std::int32_t>(7)}}));
    AddBand(view.grid(), {"No"}, true);
    view.grid().Band(0).Fixed = true;
    AddBand(view.grid(), {"CODE", "V"});
    // Automatic fitting would change the widths that the pixel positions below are worked out
    // from.
    view.grid().IsAutoFit = false;
    view.grid().SetReport(report.get());
    view.Rebind();
    view.grid().SetColWidth(0, 50);
    view.grid().SetColWidth(1, 80);
    const int caption = RowSpan(view.grid(), 0).From + 5;
    // Pressed 2 pixels left of the fixed column's border, released 30 further.
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(48, caption));
    // The width grows by the distance dragged, not to the release point: 50 + (78 - 48) = 80. It
    // is stored in the column as well as in the grid.
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(78, caption));
    EXPECT_EQ(view.grid().ColWidth(0), 80);
    EXPECT_EQ(view.grid().Band(0).Column(0).Width, 80);
    // A scrolling column's border, now at 160.
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(161, caption));
    // The border is at 80 + 80 = 160 and the drag runs 40 to the left, so 80 becomes 40.
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(121, caption));
    EXPECT_EQ(view.grid().ColWidth(1), 40);
    // A drag to a width of 1 pixel or less changes nothing.
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(120, caption));
    // The border is now at 120, and 40 - 60 would give -20, so the drag is dropped and not cut to
    // a minimum.
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(60, caption));
    EXPECT_EQ(view.grid().ColWidth(1), 40);
}

}  // namespace
}  // namespace reportcentre::tests
