// The grid container, the data view's clicks and the detail window over
// real widgets: what a click on a cell raises, the order of sorted rows,
// the colours cells are painted in, nested tables laid out under their
// report period, and the detail window's text and grid modes.
#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolBar>

#include <fstream>

#include "core/commands/ZrCommand.h"
#include "deepinfo/data/uZrF9Theme.h"
#include "deepinfo/ui/uZrF9CellText.h"
#include "deepinfo/ui/uZrF9GridContainer.h"
#include "deepinfo/ui/ufrmDetailView.h"
#include "deepinfo/ui/ufrmF9SubjectView.h"
#include "outside/tools/Tools.h"
#include "platform/gfx/Bitmap.h"
#include "platform/text/Text.h"
#include "testkit/TempDir.h"
#include "widgets/grid/F9DataGridView.h"

namespace deepinfo::ui {
namespace {

using namespace deepinfo::data;

// A table of report periods, amounts (one negative, one missing) and a
// nested table per row.
struct Statement {
    // Members are initialised in the order they are declared, and table is made by set, so set has
    // to stay first.
    std::unique_ptr<TZrDataSet> set = std::make_unique<TZrDataSet>("s");
    TZrDataTable* table = set->AddDataTable("利润表00001");
    Statement() {
        table->AddColumn("报告期")->FDataType = dtQuarter;
        table->AddColumn("净利润")->FDataType = dtCurrency;
        table->AddColumn("十大股东")->FDataType = dtTable;
        // Each row stands for one case: a profit, a loss and a null amount. Tests below rely on
        // this order when they take nodes 0, 1 and 2.
        const struct {
            const char* period;
            TZrValue profit;
        } rows[] = {{"20241231", 1500.0}, {"20240630", -1234.0}, {"20231231", TZrValue{}}};
        for (const auto& r : rows) {
            TZrDataRow* row = table->AddRow();
            row->SetValue(0, std::string(r.period));
            row->SetValue(1, r.profit);
            // The period makes each nested table's name different, such as "十大股东202412310" for the
            // first row.
            TZrDataTable* holders = set->AddDataTable(std::string("十大股东") + r.period + "0");
            holders->AddColumn("股东名称");
            holders->AddColumn("持股比例")->FDataType = dtFloat;
            for (const char* name : {"甲公司", "乙基金"}) {
                TZrDataRow* h = holders->AddRow();
                h->SetValue(0, std::string(name));
                h->SetValue(1, 12.5);
            }
            // The cell holds a reference and not the table itself; the nested table stays in the
            // same set, which must live as long as the reference is followed.
            row->SetValue(2, TZrDataSet::RefOf(*holders));
        }
    }
};

// Reads one column's texts in node order, so a comparison covers the order of the rows as well as
// their content.
std::vector<std::string> nodeTexts(widgets::TZrF9DataGridView& AView, int AColumn) {
    std::vector<std::string> out;
    for (int n = 0; n < AView.grid().Nodes().Count(); ++n)
        out.push_back(AView.grid().Nodes().GetNode(n)->GetValue(AColumn));
    return out;
}

TEST(F9GridContainer, WhatAClickOnACellRaises) {
    TZrDataSet set("s");
    TZrDataTable* t = set.AddDataTable("t00001");
    // Makes a fresh column for each case, with the running count in its name ("c0", "c1", ...), so
    // that only the type tells the cases apart.
    const auto column = [&](TZrSecDataType AType) {
        TZrDataColumn* c = t->AddColumn("c" + std::to_string(t->ColumnCount()));
        c->FDataType = AType;
        return c;
    };
    TZrDataCell linked(std::string("x"));
    linked.FAttributes.Add("link", "a\\600000.SH.XML");
    TZrDataCell plain(std::string("x"));
    // A null value with a link: in a nested-table column the link alone must be enough to make the
    // cell clickable.
    TZrDataCell nullLinked;
    nullLinked.FAttributes.Add("link", "r.pdf");
    TZrDataCell pdfText(std::string("PDF"));
    // A cell whose value is a table reference, against one that is empty: in the same dtTable
    // column the first gives caEmbeddedTable and the second caNone.
    TZrDataCell ref(TZrTableRef{3});
    TZrDataCell none;
    using C = TZrF9GridContainer;
    // The column's type is weighed together with the cell. A text needs a "link" attribute to be a
    // link, dtHref and dtLink need none, and a number is no link even with one. In a dtTable
    // column a link or the text "PDF" gives caLink. Document and image columns give caAttachment
    // even where, as with dtDoc here, the cell is null.
    const struct {
        TZrSecDataType type;
        const TZrDataCell* cell;
        C::TZrF9CellAction action;
    } cases[] = {
        {dtString, &linked, C::caLink},      {dtString, &plain, C::caNone},      {dtHref, &plain, C::caLink},
        {dtLink, &plain, C::caLink},         {dtTable, &nullLinked, C::caLink},  {dtTable, &pdfText, C::caLink},
        {dtTable, &ref, C::caEmbeddedTable}, {dtTable, &none, C::caNone},        {dtPDF, &plain, C::caAttachment},
        {dtDoc, &none, C::caAttachment},     {dtImage, &plain, C::caAttachment}, {dtFloat, &linked, C::caNone},
    };
    for (const auto& c : cases)
        EXPECT_EQ(C::CellAction(*column(c.type), c.cell), c.action) << int(c.type);
}

TEST(F9GridContainer, NullsSortBelowEveryValue) {
    Statement s;
    TZrF9GridContainer container;
    // With 1 for both numbers the amounts are not scaled, so 1500 is shown as "1,500.00".
    container.ShowDetailInfo(*s.table, {}, TZrCurrencySetting{"", "", "", 1, 1, ""});
    ASSERT_EQ(container.Grids().size(), 1u);
    widgets::TZrF9DataGrid& grid = container.Grids().front()->grid();
    widgets::TZrF9DataGridColumn* profit = grid.Columns().GetColumn(1);
    // No sort has been applied yet, so the nodes still follow the table's rows: 1500, -1234 and
    // null.
    widgets::TZrF9DataGridNode* filled = grid.Nodes().GetNode(0);
    widgets::TZrF9DataGridNode* negative = grid.Nodes().GetNode(1);
    widgets::TZrF9DataGridNode* null = grid.Nodes().GetNode(2);
    // The handler is called directly below, so the test stops here if the container has not set
    // one.
    ASSERT_TRUE(grid.OnCompare);
    // Asks the container's own comparison for a single pair instead of sorting the grid, which
    // shows its exact sign. The answer comes back through the last argument, which starts at 0.
    const auto compare = [&](widgets::TZrF9DataGridNode* A, widgets::TZrF9DataGridNode* B,
                             widgets::TZrF9DataGridSortType ASort) {
        int result = 0;
        grid.OnCompare(&grid, profit, A, B, ASort, result);
        return result;
    };
    // Under dgsDesc the sign is the natural one, -1 when the first is smaller, and a null counts
    // as smaller than any amount. Under dgsAsc the sign is turned round, so the same pair gives 1.
    EXPECT_EQ(compare(null, filled, widgets::dgsAsc), 1);
    EXPECT_EQ(compare(null, filled, widgets::dgsDesc), -1);
    EXPECT_EQ(compare(null, null, widgets::dgsDesc), 0);
    // By value, not by text ("-1,234.00" against "1,500.00").
    EXPECT_EQ(compare(negative, filled, widgets::dgsDesc), -1);
    // Report periods compare as texts.
    EXPECT_EQ(compare(filled, negative, widgets::dgsDesc), -compare(filled, negative, widgets::dgsAsc));
}

TEST(F9GridContainer, CellsArePaintedInTheirTypesColours) {
    // Has the bitmap record each text with its rectangle, which share() needs. It must be on
    // before anything is painted, and as it is one switch for all bitmaps it is turned off again
    // at the end.
    gfx::Bitmap::setTextLayerEnabled(true);
    Statement s;
    TZrF9GridContainer container;
    container.resize(600, 400);
    TZrSecViewerOptions options;
    options.Include(voTurn);
    container.ShowSubjectInfo(nullptr, *s.table, nullptr, options, nullptr, TZrCurrencySetting{"", "", "", 1, 1, ""},
                              rpNormal);
    ASSERT_EQ(container.Grids().size(), 1u);
    widgets::TZrF9DataGridView& view = *container.Grids().front();
    container.show();
    view.resize(580, 200);
    // Showing and resizing leave events in the queue. They are worked off before paintNow, so that
    // the surface is drawn at the final size.
    QCoreApplication::processEvents();
    view.paintNow();
    const gfx::Bitmap& surface = view.surface();
    // Finds the first painted text equal to AText and counts the pixels in its rectangle that have
    // exactly this colour. The result is -1 when the text was not painted at all, so "at least 0"
    // asks only that the text is there, while "greater than 0" asks for the colour too. Blended
    // edge pixels do not count.
    const auto share = [&](const std::string& AText, gfx::Color AColour) {
        for (const gfx::PaintedText& t : surface.paintedTexts())
            if (t.text == AText) {
                int hits = 0;
                for (int y = t.rect.top; y < t.rect.bottom; ++y)
                    for (int x = t.rect.left; x < t.rect.right; ++x)
                        hits += surface.pixel(x, y) == AColour;
                return hits;
            }
        return -1;
    };
    // A loss in red, a profit in navy, a missing amount "--".
    EXPECT_GT(share("-1,234.00", kF9SubjectTheme.FGridCellCurrencyN), 0);
    // Expecting exactly 0 asks for two things: the loss was painted, as -1 would fail, and none of
    // it is in the colour for profits.
    EXPECT_EQ(share("-1,234.00", kF9SubjectTheme.FGridCellCurrencyP), 0);
    EXPECT_GT(share("1,500.00", kF9SubjectTheme.FGridCellCurrencyP), 0);
    EXPECT_GE(share("--", kF9SubjectTheme.FGridCellCurrencyP), 0);
    // A nested table offers itself; the headers in their pale blue.
    EXPECT_GE(share("点击浏览", kF9SubjectTheme.FGridCellInternalLinkColor), 0);
    int header = 0;
    // Looks down one line of pixels near the left edge, over the full height, for the header
    // colour; a single hit is enough.
    for (int y = 0; y < surface.height(); ++y)
        header += surface.pixel(2, y) == kF9SubjectTheme.FGridHeaderCell;
    EXPECT_GT(header, 0);
    gfx::Bitmap::setTextLayerEnabled(false);
}

TEST(F9GridContainer, AnEmbeddedTableShowsEachNestedTableUnderItsPeriod) {
    Statement s;
    s.table->F_Type = svtShowEmbedded;
    // The nested tables in the second column.
    TZrDataTable* t = s.set->AddDataTable("持股00009");
    t->AddColumn("报告期")->FDataType = dtQuarter;
    t->AddColumn("股东")->FDataType = dtTable;
    t->F_Type = svtShowEmbedded;
    for (int r = 0; r < s.table->RowCount(); ++r) {
        TZrDataRow* row = t->AddRow();
        row->SetValue(0, s.table->Rows(r)->Values(0));
        // The third row is left without a nested table, to have a period with nothing beneath it.
        if (r < 2)
            row->SetValue(1, s.table->Rows(r)->Values(2));
    }
    TZrF9GridContainer container;
    container.ShowSubjectInfo(nullptr, *t, nullptr, {}, nullptr, TZrCurrencySetting{}, rpNormal);
    // Each row gives a label made of the heading and the period. The third has no table to show,
    // so the notice follows it in place of a grid, which is why there are four labels but two
    // grids.
    EXPECT_EQ(container.LabelTexts(), (std::vector<std::string>{"报告期: 2024 年报", "报告期: 2024 中报",
                                                                "报告期: 2023 年报", kNoRecordsNotice}));
    ASSERT_EQ(container.Grids().size(), 2u);
    EXPECT_FALSE(container.Grids().front()->grid().IsVertical());
    EXPECT_EQ(nodeTexts(*container.Grids().front(), 0), (std::vector<std::string>{"甲公司", "乙基金"}));
}

// Captions carry the subject file's names and the answer's row titles:
// shown as the characters they hold, never as markup.
TEST(F9GridContainer, CaptionsShowServerTextAsPlainText) {
    Statement s;
    // The markup goes where a report period stood; the column is made a text column further down
    // so that the value is shown as it is.
    s.table->Rows(0)->SetValue(0, std::string("<img src=x>"));
    TZrSecViewerOptions split;
    // With this option each record gets a caption of its own, taken here from the first column,
    // which brings the cell's text into a label.
    split.Include(voSplitRecord);
    TZrF9GridContainer container;
    // Added before the table is shown, and still the first label afterwards, so ShowSubjectInfo
    // must not clear captions that are already there.
    container.AddCaption("<b>利润表</b>");
    s.table->Columns(0)->FDataType = dtString;
    container.ShowSubjectInfo(nullptr, *s.table, nullptr, split, nullptr, TZrCurrencySetting{}, rpNormal);
    const QList<QLabel*> labels = container.findChildren<QLabel*>();
    // Makes sure that the loop has labels to look at; over an empty list it would pass without
    // checking a thing.
    ASSERT_GE(labels.size(), 2);
    for (const QLabel* label : labels)
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
    const std::vector<std::string> texts = container.LabelTexts();
    EXPECT_EQ(texts.front(), "<b>利润表</b>");
    EXPECT_EQ(texts.at(1), "<img src=x>");
}

// The data view over a table of links; what each click hands the page.
class F9ViewClicks : public ::testing::Test {
protected:
    // Fills one row with a title, a link cell and a nested table, then points the view's four
    // outlets at the lists below. As OpenLink only records, no browser or mail program is started.
    void SetUp() override {
        table->AddColumn("标题");
        table->AddColumn("链接");
        table->AddColumn("股东")->FDataType = dtTable;
        TZrDataTable* holders = set->AddDataTable("十大股东00002");
        holders->AddColumn("股东名称");
        for (const char* name : {"甲公司", "乙基金"})
            holders->AddRow()->SetValue(0, std::string(name));
        row = table->AddRow();
        row->SetValue(0, std::string("一季度报告"));
        row->SetValue(1, std::string("x"));
        row->SetValue(2, TZrDataSet::RefOf(*holders));
        view.ZelmCode = "600000.SH";
        view.OnZelmcodeChange = [this](const std::string& ACode) { codes.push_back(ACode); };
        view.OnShowAttachment = [this](const std::string&, const std::string& ALink) { attachments.push_back(ALink); };
        view.OnShowNewsContent = [this](TZrParamInfo& AParams) { news.push_back(AParams.GetParam("textid")); };
        view.OpenLink = [this](const std::string& ALink) { opened.push_back(ALink); };
    }
    // Swaps the link on the single row and calls the view's handler directly. The old attribute is
    // cleared first, so that only the link under test is on the cell.
    void click(const std::string& ALink) {
        row->CellAt(1)->FAttributes.Clear();
        row->CellAt(1)->FAttributes.Add("link", ALink);
        view.DoLinkClick(*table->Columns(1), *row);
    }
    // The set comes before the table it makes, as members are initialised in this order. A test
    // may move the set into the view; table and row then point into data the view owns.
    std::unique_ptr<TZrDataSet> set = std::make_unique<TZrDataSet>("s");
    TZrDataTable* table = set->AddDataTable("公告00001");
    TZrDataRow* row = nullptr;
    TfrmF9SubjectView view;
    std::vector<std::string> codes, attachments, news, opened;
};

TEST_F(F9ViewClicks, LinksGoWhereTheyName) {
    // This link and the next carry the same number, but only one entry is expected in news. The
    // number between the colons is what is passed on as "textid".
    click("WebService:12345:tb_object_1136");
    click("WEBSERVICE:12345");
    click("notice\\2024\\Report.pdf.zip");
    click("http://www.example.com/Path");
    click("mailto:ir@example.com");
    // A web address further along in the link must not count; the scheme at its start decides, and
    // this one reaches none of the lists.
    click("javascript:HTTP://x");
    // A web address without a host, or with a blank a browser reads
    // otherwise, is no web address.
    click("HTTP:///etc/passwd");
    click("http://www.example.com/a b");
    // Folder and ending are taken off, and the security code 600000.SH is left.
    click("F9\\600000.SH.XML");
    // Whole lists are compared, not just searched, so a refused link that ended up in any of the
    // four would show as an extra entry.
    EXPECT_EQ(news, std::vector<std::string>{"12345"});
    // Server paths keep their letter case.
    EXPECT_EQ(attachments, std::vector<std::string>{"notice\\2024\\Report.pdf.zip"});
    EXPECT_EQ(opened, (std::vector<std::string>{"http://www.example.com/Path", "mailto:ir@example.com"}));
    EXPECT_EQ(codes, std::vector<std::string>{"600000.SH"});
}

TEST_F(F9ViewClicks, ANestedTableOpensTheDetailWindowOnACopy) {
    TZrDataTable* t = table;
    TZrDataRow* r = row;
    // Ownership passes to the view; t and r stay good because the objects themselves do not move,
    // but only until the view's data is replaced.
    view.SetData(std::move(set));
    view.DoEmbeddedTableClick(*t->Columns(2), *r);
    TfrmDetailView* detail = nullptr;
    // The view may have detail windows that are not on screen, so the visible one is picked.
    for (TfrmDetailView* d : view.findChildren<TfrmDetailView*>())
        detail = d->isVisible() ? d : detail;
    ASSERT_TRUE(detail);
    // The window is modal, yet the click handler has already returned, so the test can go on while
    // it is open.
    EXPECT_TRUE(detail->isModal());
    EXPECT_FALSE(detail->IsTextMode());
    // The title is the security's code and the table's name without its closing digits, 00002.
    EXPECT_EQ(detail->windowTitle().toStdString(), "600000.SH 十大股东");
    // The view's data may go while the window is open.
    view.SetData(nullptr);
    EXPECT_EQ(detail->GridContainer()->LabelTexts(), std::vector<std::string>{"十大股东"});
    EXPECT_EQ(nodeTexts(*detail->GridContainer()->Grids().front(), 0), (std::vector<std::string>{"甲公司", "乙基金"}));
    // Closed without a choice: the view keeps its security.
    detail->reject();
    QCoreApplication::processEvents();
    EXPECT_TRUE(codes.empty());
}

// An announcement's text: a title and its content in one row.
TZrDataTable* noticeText(TZrDataSet& ASet, const std::string& AContent) {
    // The table belongs to ASet; the pointer returned is good for as long as the set is.
    TZrDataTable* text = ASet.AddDataTable("公告正文00003");
    text->AddColumn("标题");
    text->AddColumn("内容");
    TZrDataRow* row = text->AddRow();
    row->SetValue(0, std::string("年报"));
    row->SetValue(1, AContent);
    return text;
}

TEST(F9DetailView, TextOrGridAndTheTurnButton) {
    TZrDataSet set("s");
    TZrDataTable* text = noticeText(set, "全文如下。");
    TZrDataTable* single = set.AddDataTable("内容00004");
    single->AddColumn("内容");
    single->AddRow()->SetValue(0, std::string("仅一格"));
    TZrDataTable* grid = set.AddDataTable("股东00005");
    grid->AddColumn("股东名称");
    grid->AddColumn("内容");
    for (const char* n : {"甲", "乙"}) {
        TZrDataRow* r = grid->AddRow();
        r->SetValue(0, std::string(n));
        r->SetValue(1, std::string("x"));
    }
    // A single row with a 内容 column is read as text, and the memo takes that column only, not the
    // title 年报. The third table has a 内容 column as well, but its two rows make it a grid.
    const struct {
        TZrDataTable* table;
        bool text;
        const char* memo;
    } cases[] = {{text, true, "全文如下。"}, {single, true, "仅一格"}, {grid, false, ""}};
    for (const auto& c : cases) {
        TfrmDetailView detail;
        detail.ShowDetailData(*c.table, TZrCurrencySetting{});
        EXPECT_EQ(detail.IsTextMode(), c.text) << c.table->Name();
        std::vector<std::string> shown;
        for (QAction* a : detail.ToolBar()->actions())
            if (a->isVisible())
                shown.push_back(a->text().toStdString());
        // Exporting to a text file is offered for text only, turning and the Excel export for a
        // grid only.
        const std::vector<std::string> expected = c.text ? std::vector<std::string>{"全部产品", "导出到记事本"}
                                                         : std::vector<std::string>{"全部产品", "旋转", "导出到Excel"};
        EXPECT_EQ(shown, expected);
        if (c.text) {
            EXPECT_EQ(detail.Memo()->toPlainText().toStdString(), c.memo);
            continue;
        }
        // Turned at first: records as rows; turning twice comes back.
        EXPECT_FALSE(detail.GridContainer()->Grids().front()->grid().IsVertical());
        // The grid is fetched anew after each click instead of being kept in a variable, so the
        // test does not depend on the turn keeping the same grid.
        detail.btnTurnClick();
        EXPECT_TRUE(detail.GridContainer()->Grids().front()->grid().IsVertical());
        detail.btnTurnClick();
        EXPECT_FALSE(detail.GridContainer()->Grids().front()->grid().IsVertical());
        // No security was picked in the window, so there is no code to hand back.
        EXPECT_TRUE(detail.ZelmCode().empty());
    }
}

TEST(F9DetailView, TheTextGoesToANotepadFileInTheUsersTmpFolder) {
    testkit::TempDir dir;
    // The second path is the user folder; the file is expected in "tmp" below it.
    tools::Configure({dir.path(), dir.path() / "user"});
    TZrDataSet set("s");
    TZrDataTable* text = noticeText(set, "第一行\n第二行");
    TfrmDetailView detail;
    detail.StockCode = "600000.SH";
    detail.ShowDetailData(*text, TZrCurrencySetting{});
    // The file's name comes from the window title, so this one is set after ShowDetailData and
    // before the export. "/" and ":" cannot stand in a Windows file name and become underscores:
    // "a/b:c" gives "a_b_c.txt".
    detail.setWindowTitle("600000.SH a/b:c");
    detail.btnNotepadClick();
    // Opened as binary, as text mode on Windows would turn "\r\n" into "\n" and hide the line ends
    // under test.
    std::ifstream in(dir.path() / "user" / "tmp" / "600000.SH a_b_c.txt", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The file is in code page 936 and not in UTF-8, and the single "\n" of the content has become
    // "\r\n".
    EXPECT_EQ(bytes, platform::text::utf8ToCp936("第一行\r\n第二行"));
    tools::Configure({});
}

TEST(F9DetailView, TheCopyFollowsNestedTablesAndCapsTheirDepth) {
    TZrDataSet set("s");
    TZrDataTable* top = set.AddDataTable("a00001");
    top->AddColumn("x")->FDataType = dtTable;
    TZrDataTable* last = top;
    // Builds a chain of 13 tables, each but the last with one row that refers to the next. Uncut,
    // the walk below would count 12 steps.
    for (int i = 0; i < 12; ++i) {
        TZrDataTable* next = set.AddDataTable("n" + std::to_string(i) + "00001");
        next->AddColumn("x")->FDataType = dtTable;
        last->AddRow()->SetValue(0, TZrDataSet::RefOf(*next));
        last = next;
    }
    const std::unique_ptr<TZrDataSet> copy = F9CopyTable(*top);
    int depth = 0;
    // Counts the references that can be followed in the copy. It ends at a table without rows or
    // at a reference that leads nowhere, so it holds whichever way the copy is cut off.
    for (const TZrDataTable* t = copy->Tables(0); t && t->RowCount() > 0; ++depth)
        t = copy->TableOf(t->Rows(0)->Values(0));
    EXPECT_EQ(depth, 9);
    EXPECT_LT(copy->Count(), 12);
    // Nested tables follow the table that refers to them: index 0 is the top one, index 1 the
    // first of the chain, "n0" with "00001".
    EXPECT_EQ(copy->Tables(1)->Name(), "n000001");
    // A table that refers to itself is copied once, its reference kept.
    TZrDataTable* loop = set.AddDataTable("loop00002");
    loop->AddColumn("x")->FDataType = dtTable;
    loop->AddRow()->SetValue(0, TZrDataSet::RefOf(*loop));
    const std::unique_ptr<TZrDataSet> looped = F9CopyTable(*loop);
    EXPECT_EQ(looped->Count(), 1);
    // The reference leads to the copied table itself, not to the source set, so following it never
    // leaves the copy.
    EXPECT_EQ(looped->TableOf(looped->Tables(0)->Rows(0)->Values(0)), looped->Tables(0));
}

}  // namespace
}  // namespace deepinfo::ui
