#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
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
#include "reportcentre/export/URCExport.h"
#include "reportcentre/grid/ReportGridPaint.h"
#include "reportcentre/tests/ReportFixture.h"
#include "reportcentre/ui/URCBaseWebFrame.h"
#include "reportcentre/ui/URCEventPage.h"
#include "reportcentre/ui/URCGridViews.h"
#include "testkit/TempDir.h"

namespace reportcentre::tests {
namespace {

using pelmo::raw;
using ui::TfrmURCEventPage;

// An M&A events answer of three rows, the second one's amount missing.
std::string EventsAnswer() {
    const std::vector<pelmo::Column> columns = {
        {"ZELMCODE", pelmo::String},  {"STOCKNAME", pelmo::String},  {"NOTICEDATE", pelmo::Char8Date},
        {"EVENTTYPE", pelmo::String}, {"DEALAMOUNT", pelmo::Double}, {"DEALSHARES", pelmo::Int64},
        {"PROGRESS", pelmo::Byte},    {"FINISHED", pelmo::Bool},     {"DETAIL", pelmo::Memo},
        {"NOTICEURL", pelmo::String},
    };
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
    return pelmo::reportAnswer(
        pelmo::encodeReport(3, columns,
                            {row("600000.SH", "A", 1234.5), row("600036.SH", "B", std::numeric_limits<double>::max()),
                             row("000001.SZ", "A", 3)}));
}

struct Page : ::testing::Test {
    // The text layer (what the screen dump reads) before the page paints.
    bool layer = (gfx::Bitmap::setTextLayerEnabled(true), true);
    TfrmURCEventPage page;
    void TearDown() override { gfx::Bitmap::setTextLayerEnabled(false); }
    void SetUp() override {
        page.resize(900, 400);
        page.show();
        ASSERT_TRUE(page.FillFromAnswer(EventsAnswer()));
    }
    TZrURCReportGrid& grid() { return page.GridView().grid(); }
    std::vector<std::string> PaintedTexts() {
        std::vector<std::string> out;
        for (const auto& t : page.GridView().surface().paintedTexts())
            out.push_back(t.text);
        return out;
    }
};

TEST_F(Page, TheAnswerShowsBandedInterlacedRows) {
    EXPECT_EQ(grid().RowCount(), 2 + 3);
    EXPECT_EQ(grid().CurrentZelmCode(), "600000.SH");
    const std::vector<std::string> texts = PaintedTexts();
    for (const char* t : {"证券", "并购事件", "代码", "600000.SH", "浦发银行", "1,234.50", "2025-12-09", "000001.SZ"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t;
    // The second data row (grid row 3) is in the first interlaced colour,
    // the first (row 2) in the second; a pixel just inside a scrolling cell.
    const gfx::Bitmap& surface = page.GridView().surface();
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
    grid().FilterChoice("A");
    EXPECT_EQ(grid().RowCount(), 2 + 2);
    EXPECT_EQ(grid().Values(1, 3), "000001.SZ");
    grid().FilterChoice("ALL");
    EXPECT_EQ(grid().RowCount(), 2 + 3);
}

TEST_F(Page, TheFilterButtonMakesTextCaptionsOpenThePopUp) {
    page.findChildren<QPushButton*>().at(0)->click();  // 筛选
    ui::TZrURCReportGridView& view = page.GridView();
    const TSpan type = ColumnSpan(grid(), 4);  // 事件类型
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(type.From + 5, RowSpan(grid(), 1).From + 5));
    QListWidget* list = view.FilterList();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), "ALL");
    EXPECT_EQ(list->item(1)->text(), "A");
    const QRect b = list->visualItemRect(list->item(2));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, b.center());
    EXPECT_EQ(grid().RowCount(), 2 + 1);
    EXPECT_EQ(grid().Values(1, 2), "600036.SH");
    // Off again: every row back.
    page.findChildren<QPushButton*>().at(0)->click();
    EXPECT_EQ(grid().RowCount(), 2 + 3);
}

TEST_F(Page, TheDetailPanelListsTheCurrentRow) {
    page.findChildren<QPushButton*>().at(1)->click();  // 明细
    ASSERT_TRUE(page.DetailPanel().isVisible());
    const QTableWidget* table = page.DetailPanel().table();
    ASSERT_GE(table->rowCount(), 3);
    EXPECT_EQ(table->item(0, 0)->text(), "证券");
    EXPECT_EQ(table->item(1, 0)->text(), "    代码");
    EXPECT_EQ(table->item(1, 1)->text(), "600000.SH");
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&page.DetailPanel(), &escape);
    EXPECT_FALSE(page.DetailPanel().isVisible());
    EXPECT_FALSE(page.findChildren<QPushButton*>().at(1)->isChecked());
}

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
    dialogs.names = {(dir / "events.xls").string(), (dir / "events.xls").string()};
    page.SetExportDialogs(&dialogs);
    page.ExportDBF();
    page.ExportExcel();
    // 32 × 10 + 33 header bytes (the Boolean has no field), three records.
    ASSERT_TRUE(std::filesystem::exists(dir / "events.DBF"));
    const std::string dbf = dir.read("events.DBF");
    EXPECT_EQ(static_cast<unsigned char>(dbf[8]) | (static_cast<unsigned char>(dbf[9]) << 8), 32 * 10 + 33);
    EXPECT_EQ(static_cast<unsigned char>(dbf[4]), 3);
    EXPECT_TRUE(std::filesystem::exists(dir / "events.xls"));
}

TEST_F(Page, ACaptionClickSortsAndTheWheelMovesTheRow) {
    ui::TZrURCReportGridView& view = page.GridView();
    const TSpan code = ColumnSpan(grid(), 1);
    const int captionY = RowSpan(grid(), 1).From + 5;
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(code.From + 10, captionY));
    EXPECT_EQ(grid().GetVisibleColumnByIndex(1)->ColumnSortType, cstDesc);
    EXPECT_EQ(grid().Values(1, 2), "600036.SH");
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(code.From + 10, captionY));
    EXPECT_EQ(grid().Values(1, 2), "000001.SZ");
    int wheels = 0;
    grid().OnMouseWheel = [&](TZrURCReportGrid&) { ++wheels; };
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
    QTimer::singleShot(0, &editor, [&] {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&editor, &escape);
    });
    EXPECT_EQ(editor.exec(), QDialog::Rejected);
    EXPECT_EQ(editor.moText()->toPlainText(), "long value");
}

TEST(URCPage, TheRequestBodyIsTheLengthThenTheBytes) {
    EXPECT_EQ(ui::PelmoRequestBody("abc"), std::string("\x03\x00\x00\x00"
                                                       "abc",
                                                       7));
    EXPECT_EQ(ui::PelmoRequestBody(""), "");
    EXPECT_EQ(ui::PelmoRequestBody("浦"), std::string("\x02\x00\x00\x00\xC6\xD6", 6));
}

TEST(URCPage, AnErrorAnswerLeavesTheGridAsItWas) {
    TfrmURCEventPage page;
    EXPECT_FALSE(page.FillFromAnswer(pelmo::errorAnswer("unknown")));
    EXPECT_FALSE(page.FillFromAnswer("garbage"));
    EXPECT_EQ(page.GridView().grid().RowCount(), 3);  // captions over one empty row
}

}  // namespace
}  // namespace reportcentre::tests

namespace reportcentre::tests {
namespace {

TEST_F(Page, AValueOfTheDetailPanelOpensTheTextWindowFromItsEllipsis) {
    page.findChildren<QPushButton*>().at(1)->click();  // 明细
    ui::TZrURCDetailPanel& panel = page.DetailPanel();
    QTableWidget* table = panel.table();
    const auto& rows = panel.model().Rows();
    int memoRow = -1;
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        if (rows[r].Column && rows[r].Column->DataType() == screener::broker::qdtMemo)
            memoRow = r;
    ASSERT_GE(memoRow, 0);

    // A name never becomes the current cell, nor does a memo value.
    table->setCurrentCell(1, 1);
    ASSERT_NE(panel.EllipsisButton(), nullptr);
    table->setCurrentCell(1, 0);
    EXPECT_EQ(table->currentColumn(), 1);
    table->setCurrentCell(memoRow, 1);
    EXPECT_EQ(table->currentRow(), 1);
    EXPECT_FALSE(table->item(memoRow, 1)->flags() & Qt::ItemIsSelectable);

    // The button's window shows the value, read only, and the cell keeps it.
    QString shown;
    bool readOnly = false;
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
    qputenv("TMPDIR", QByteArray::fromStdString(tmp.path().string()));
    ui::TfrmURCGridEditText editor;
    editor.EditText = "<p>page</p>";
    editor.show();
    EXPECT_FALSE(editor.sbShowWeb()->isVisible());
    EXPECT_FALSE(editor.sbShowWeb()->isChecked());
    EXPECT_TRUE(editor.sbVertical()->isChecked());
    EXPECT_EQ(editor.moText()->lineWrapMode(), QTextEdit::WidgetWidth);

    editor.sbShowWeb()->click();  // down: the text becomes a page
    EXPECT_EQ(tmp.read("FileText.html"), "<p>page</p>");
    EXPECT_TRUE(editor.webShow()->isVisible());
    EXPECT_FALSE(editor.moText()->isVisible());
    editor.sbShowWeb()->click();  // up: the text again
    EXPECT_TRUE(editor.moText()->isVisible());
    EXPECT_FALSE(editor.webShow()->isVisible());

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

class WebContext : public fakes::Context {
public:
    ZrPtr<zrfakes::EmbeddingPagr> pagr{new zrfakes::EmbeddingPagr};
    ZrPtr<IZrPagr> GetPagr() override { return pagr; }
};

// A report web page: it navigates its frame's browser page.
class NewsWebFrame : public ui::TZrBaseWebFrame {
public:
    ZrPtr<WebContext> context{new WebContext};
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
    EXPECT_EQ(pagr.hosts.at(0), reinterpret_cast<ZrHandle>(frame.findChild<QWidget*>("wbsMain")));
    EXPECT_EQ(page.width, 500);
    EXPECT_EQ(page.height, 300);
    frame.resize(640, 200);
    EXPECT_EQ(page.width, 640);
    EXPECT_EQ(page.height, 200);
    frame.hide();
    frame.show();
    EXPECT_EQ(pagr.embedded.size(), 1u);
    frame.NavigateUrl("https://example.com/r");
    EXPECT_EQ(page.navigated, (std::vector<std::string>{"https://example.com/r"}));
}

TEST(URCReportGridView, DraggingABorderSizesFixedAndScrollingColumns) {
    ui::TZrURCReportGridView view;
    view.resize(500, 200);
    auto report = Decode(pelmo::encodeReport(3, {{"CODE", pelmo::String}, {"V", pelmo::Integer}},
                                             {{"600000.SH", raw<std::int32_t>(7)}}));
    AddBand(view.grid(), {"No"}, true);
    view.grid().Band(0).Fixed = true;
    AddBand(view.grid(), {"CODE", "V"});
    view.grid().IsAutoFit = false;
    view.grid().SetReport(report.get());
    view.Rebind();
    view.grid().SetColWidth(0, 50);
    view.grid().SetColWidth(1, 80);
    const int caption = RowSpan(view.grid(), 0).From + 5;
    // Pressed 2 pixels left of the fixed column's border, released 30 further.
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(48, caption));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(78, caption));
    EXPECT_EQ(view.grid().ColWidth(0), 80);
    EXPECT_EQ(view.grid().Band(0).Column(0).Width, 80);
    // A scrolling column's border, now at 160.
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(161, caption));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(121, caption));
    EXPECT_EQ(view.grid().ColWidth(1), 40);
    // A drag to a width of 1 pixel or less changes nothing.
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(120, caption));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(60, caption));
    EXPECT_EQ(view.grid().ColWidth(1), 40);
}

}  // namespace
}  // namespace reportcentre::tests

namespace reportcentre::tests {
namespace {

// Serves a subscriber once per request, as the program's data manager does,
// and notes the requests it passed on.
class OnceEachPublisher : public TZrRefCounted, public IZrPublisher {
public:
    std::vector<std::pair<std::string, IZrSubscriber*>> live;  // body, subscriber
    std::vector<std::string> posted;
    void SubscribeData(std::unique_ptr<TZrDataReq> r, IZrSubscriber* s) override {
        bool ok = true;
        SubscribeData(std::move(r), s, ok);
    }
    void SubscribeData(std::unique_ptr<TZrDataReq> r, IZrSubscriber* s, bool& ok) override {
        const std::pair entry{DataReqBody(*r), s};
        ok = std::find(live.begin(), live.end(), entry) == live.end();
        if (!ok)
            return;
        live.push_back(entry);
        posted.push_back(entry.first.substr(4));
    }
    void UnSubscribeData(const TZrDataReq& r, IZrSubscriber* s) override {
        std::erase(live, std::pair{DataReqBody(r), s});
    }
    void UnSubscribeData(IZrSubscriber* s) override {
        std::erase_if(live, [&](const auto& e) { return e.second == s; });
    }
};

class PublishingContext : public fakes::Context {
public:
    ZrPtr<OnceEachPublisher> publisher{new OnceEachPublisher};
    ZrPtr<IZrPublisher> GetPublisher() override { return publisher; }
};

TEST(URCPage, EveryLoadAsksTheServerAgainAndDropsTheEarlierRequest) {
    ZrPtr<PublishingContext> context{new PublishingContext};
    {
        TfrmURCEventPage page(nullptr, context.get());
        page.LoadData();
        page.LoadData();  // the topic run again on the page kept open
        page.GridView().grid().CMD = "URC_OTHER";
        page.LoadData();
        const std::vector<std::string> posted = context->publisher->posted;
        EXPECT_EQ(posted, (std::vector<std::string>{"URC_MAEVENTS", "URC_MAEVENTS", "URC_OTHER"}));
        ASSERT_EQ(context->publisher->live.size(), 1u);
        EXPECT_EQ(context->publisher->live.front().first.substr(4), "URC_OTHER");
    }
}

}  // namespace
}  // namespace reportcentre::tests
