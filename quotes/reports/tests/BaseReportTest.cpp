// The base report: cell formatting and fitted widths as pure steps, and on a
// real page frame its font scale, saved column settings, selection timing,
// keys and user-sector order.

#include "core/commands/ZrCommand.h"
#include "core/format/ZrFormat.h"
#include "core/rtti/PublishedClass.h"
#include "outside/Bindoka/Bindoka.h"
#include "platform/gfx/RecordingCanvas.h"
#include "quotes/reports/tests/BoardKit.h"
#include "testkit/NumberTexts.h"
#include "testkit/TempDir.h"
#include "widgets/menus/GPContextMenu.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace quotes::reports::test {
namespace {

using quotedata::reports::rpDatetime;
using quotedata::reports::rpSingle;
using quotedata::reports::rpString;

TEST(FormatCellValue, PatternsWithOneFloatingConversionOnlyElsePlainValue) {
    struct Case {
        const char* text;
        const char* format;
        bool checkNull;
        double divisor;
        quotedata::reports::TzrReportDataType type;
        const char* expected;
    } cases[] = {
        {"3.14159", "%.2f", false, 1, rpSingle, "3.14"},
        {"1234.5", "%.0f元", false, 1, rpSingle, "1235元"},
        {"250", "%.1f", false, 100, rpSingle, "2.5"},
        {"0", "%.2f", true, 1, rpSingle, "-"},
        {"3.5", "", false, 1, rpSingle, "3.5"},
        {"3.5", "%d", false, 1, rpSingle, "3.5"},    // no floating conversion
        {"3.5", "%s%n", false, 1, rpSingle, "3.5"},  // two conversions
        {"3.5", "%.2f%%", false, 1, rpSingle, "3.50%"},
        {"3.5", "%x", false, 1, rpSingle, "3.5"},
        {"abc", "%.2f", false, 1, rpSingle, "0.00"},
        {"20240105", "", false, 1, rpDatetime, "2024-01-05"},
        {"2024", "", false, 1, rpDatetime, "-"},
        {"2024010x", "", false, 1, rpDatetime, "-"},
        {"%s text", "%.2f", false, 1, rpString, "%s text"},
    };
    for (const Case& c : cases) {
        std::string out;
        FormatCellValue(c.text, c.format, out, c.checkNull, c.divisor, c.type);
        EXPECT_EQ(out, c.expected) << c.text << " " << c.format;
    }
}

// A cell's value reads as every reader of numbers does (none is 0), both
// where its text is formatted and where its column sorts.
TEST(BaseReport, CellValuesReadAsTheSharedTableSays) {
    Board b;
    b.Show("全部A股");
    ASSERT_NE(b.report->Grid()->GetColByID(3), nullptr);
    ASSERT_FALSE(b.report->Grid()->GetColByID(3)->bHide);
    const auto row = [](std::string_view AData) {
        ::widgets::tagGridRow r;
        for (int i = 0; i < 4; ++i) {
            ::widgets::tagGridItem item;
            if (i == 3)
                item.strData = std::string(AData);
            r.vctItem.Add(item);
        }
        return r;
    };
    for (const testkit::TNumberText& c : testkit::kNumberTexts) {
        const double v = c.value.value_or(0);
        std::string out;
        FormatCellValue(std::string(c.text), "", out, false, 1, rpSingle);
        EXPECT_EQ(out, core::format::FloatToStr(v)) << "'" << c.text << "'";
        EXPECT_EQ(b.report->CompareNumberCells(row(c.text), row("0"), 3), v > 0   ? 1
                                                                          : v < 0 ? -1
                                                                                  : 0)
            << "'" << c.text << "'";
    }
}

// A layout's font rate reads as every reader of numbers does; none, or one
// not above 0, is 1.
TEST(BaseReport, FontRateTextsReadAsTheSharedTableSays) {
    Board b;
    for (const testkit::TNumberText& c : testkit::kNumberTexts) {
        b.report->SetFontSizeChangeRateText(std::string(c.text));
        EXPECT_EQ(b.report->FontSizeRate(), c.value && *c.value > 0 ? *c.value : 1.0) << "'" << c.text << "'";
    }
}

TEST(FitColumnWidths, SharesTheWidthAndSurvivesColumnsWithoutWidth) {
    EXPECT_EQ(FitColumnWidths({100, 100, 200}, 200), (std::vector<int>{50, 50, 101}));
    EXPECT_EQ(FitColumnWidths({1, 100}, 101), (std::vector<int>{5, 97}));  // at least 5
    // Widths adding up to 0: equal shares instead of a division by zero.
    EXPECT_EQ(FitColumnWidths({0, 0, 0}, 90), (std::vector<int>{30, 30, 31}));
    EXPECT_TRUE(FitColumnWidths({}, 90).empty());
    EXPECT_TRUE(FitColumnWidths({10}, 0).empty());
}

TEST(BaseReport, FontScaleStartsJustAboveOneAndShrinksOnlyAboveTwelve) {
    Board b;
    EXPECT_DOUBLE_EQ(b.report->FontSizeRate(), kInitialFontSizeRate);
    EXPECT_EQ(b.report->ScaleSize(24), 25);
    EXPECT_EQ(b.report->HeaderHeightScaled(), 25);
    b.report->SetFontSizeChangeRateText("abc");
    EXPECT_DOUBLE_EQ(b.report->FontSizeRate(), 1.0);
    EXPECT_EQ(b.report->ScaleSize(24), 24);
    b.report->SetFontSizeChangeRateText("1.5");
    EXPECT_DOUBLE_EQ(b.report->FontSizeRate(), 1.5);
    b.report->SetFontSizeChangeRateText(testkit::fixedC(kInitialFontSizeRate, 6));

    // Scaled fonts of 13 shrink once more; at 12 (and below) no more.
    b.report->SetItemFontHeightDef(12);
    b.report->SetHeaderFontHeightDef(12);
    ASSERT_EQ(b.report->ScaleSize(12), 13);
    bool ctrl = true;
    b.report->CtrlKeyState = [&] { return ctrl; };
    b.report->SetFocused(true);
    const double before = b.report->FontSizeRate();
    EXPECT_TRUE(b.report->OnMouseWheel(false));
    EXPECT_DOUBLE_EQ(b.report->FontSizeRate(), before * 0.9);
    ASSERT_EQ(b.report->ScaleSize(12), 11);
    EXPECT_TRUE(b.report->OnMouseWheel(false));
    EXPECT_DOUBLE_EQ(b.report->FontSizeRate(), before * 0.9);
    EXPECT_TRUE(b.report->OnMouseWheel(true));  // wheel up grows
    EXPECT_DOUBLE_EQ(b.report->FontSizeRate(), before * 0.9 * 1.1);
    ctrl = false;
    b.report->OnMouseWheel(true);
    EXPECT_DOUBLE_EQ(b.report->FontSizeRate(), before * 0.9 * 1.1);
}

std::string SavedSettings(Board& b) {
    b.frame.ReportLoader()->SaveCustomConfig();
    std::ifstream in(b.q.dir / "user/ReportColumnConfig.XML");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(BaseReport, HeaderCaptionsFollowTheirColumnAndSerialCellsDrawTheGridLines) {
    Board b;
    b.Show("全部A股");
    auto* grid = b.report->Grid();
    ::widgets::PGridColumn col = grid->GetColByID(3);
    ASSERT_NE(col, nullptr);
    gfx::RecordingCanvas dc(400, 100);
    gfx::Rect rc{100, 0, 200, 21};
    const auto captionX = [&](std::uint32_t align) {
        col->dwTextAlign = align;
        dc.clear();
        b.report->OwnerDrawHeaderItem(dc, rc, *col);
        for (const auto& op : dc.opsOf(gfx::OpKind::TextOut))
            if (op.text == col->szText)
                return op.points[0].x;
        return -1;
    };
    dc.setFont(grid->DefHeaderFont);
    const int width = dc.textExtent(col->szText).cx;
    EXPECT_EQ(captionX(2), 200 - width);  // right
    EXPECT_EQ(captionX(0), 100);          // none: the top left
    EXPECT_GT(captionX(1), 100);          // centred
    EXPECT_LT(captionX(1), 200 - width);

    // A serial-number cell draws the lines the grid's own cells draw.
    grid->ShowGridHorzLine = grid->ShowGridVertLine = true;
    ::widgets::PGridItem cell = grid->GetItem(0, 0);
    ASSERT_NE(cell, nullptr);
    gfx::Rect item{0, 21, 40, 46};
    dc.clear();
    b.report->OwnerDrawItem(dc, item, grid->GetColByID(0), 0, 0, cell);
    bool horz = false, vert = false;
    for (const auto& op : dc.opsOf(gfx::OpKind::Polyline)) {
        if (op.points.size() != 2)
            continue;
        horz |= op.points[0].y == 45 && op.points[1].y == 45;
        vert |= op.points[0].x == 36 && op.points[1].x == 36;
    }
    EXPECT_TRUE(horz);
    EXPECT_TRUE(vert);
}

TEST(BaseReport, WidthsSortAndColumnOrderAreSavedForTheUser) {
    Board b;
    b.Show("全部A股");
    ASSERT_NE(b.report->ReportInfo(), nullptr);
    auto* grid = b.report->Grid();

    // A tracked header stores its unscaled width.
    grid->OnTrackedHeader(3, grid->GetColByID(3), 65, 100);
    b.report->SaveColumnWidths();
    EXPECT_NE(SavedSettings(b).find(
                  R"(columnwidths="SerialId:36,StockCode:76,StockName:72,NewPrice:100,Change:64,Volume:80")"),
              std::string::npos);

    // A first click on a header sorts descending and saves it.
    const ::widgets::PGridColumn name = grid->GetColByID(2);
    const gfx::Rect header = grid->GetHeaderRect(2);
    gfx::Point at{(header.left + header.right) / 2, (header.top + header.bottom) / 2};
    b.frame.WMLButtonDown(1, at);
    b.frame.WMLButtonUp(0, at);
    ASSERT_NE(name, nullptr);
    EXPECT_NE(SavedSettings(b).find(R"(sortcolumn="StockName:sdDesc")"), std::string::npos);
    EXPECT_EQ(b.report->ReportInfo()->SortcolName, "StockName");
    EXPECT_EQ(grid->CurSel(), 0);  // the first row after a sort

    // A dragged column saves the new display order and rebuilds with it.
    auto names = [&] {
        std::string out;
        for (const auto& f : b.report->ReportInfo()->FieldInfos)
            out += (out.empty() ? "" : ",") + f->Name;
        return out;
    };
    const std::string before = names();
    grid->DragColumn(5, 2);
    const std::string after = names();
    EXPECT_NE(after, before);
    EXPECT_EQ(after.size(), before.size());
    EXPECT_NE(SavedSettings(b).find("showcolumns=\"" + after + "\""), std::string::npos);
    EXPECT_EQ(grid->ColumnCount(), 6);

    // The chooser's result goes the same way.
    TReportConfigModel chooser = b.report->ColumnChooserModel();
    EXPECT_EQ(chooser.GetShowColumns(), after);
    chooser.DelAll();
    b.report->ApplyShowColumns(chooser.GetShowColumns());
    EXPECT_EQ(b.report->ReportInfo()->FieldInfos.size(), 2u);
    b.report->RestoreDefaultColumns();
    EXPECT_EQ(b.report->ReportInfo()->FieldInfos.size(), 6u);
}

TEST(BaseReport, DownKeysTellTheFrameOnceAfterTheSelectionSettles) {
    Board b;
    b.Show("全部A股");
    std::vector<std::string> told;
    b.report->OnNotifiedCode = [&](const std::string& c) { told.push_back(c); };
    b.report->OnKeyDown(kKeyDown, 0);
    b.TickAll();                       // 100 ms: the first tick
    b.report->OnKeyDown(kKeyDown, 0);  // less than 100 ms later
    EXPECT_TRUE(told.empty());
    b.TickAll();
    EXPECT_TRUE(told.empty());  // counting again from the last press
    b.TickAll();
    EXPECT_EQ(told, std::vector<std::string>{b.members[2]});
    EXPECT_EQ(b.page->CurrentCode(), b.members[2]);
    b.TickAll();
    EXPECT_EQ(told.size(), 1u);
    EXPECT_FALSE(b.report->NotifyTimer().Enabled());
}

TEST(BaseReport, PageKeysWrapAtTheEnds) {
    Board b;
    b.Show("全部A股");
    ::widgets::TGPVertScrollBar* bar = b.report->VertBar();
    ASSERT_EQ(bar->Pos(), 0);
    b.report->OnKeyDown(kKeyPageUp, 0);  // at the top of a long list: to the end
    EXPECT_GT(bar->Pos(), 0);
    const int end = bar->Pos();
    b.report->OnKeyDown(kKeyPageDown, 0);  // on the last page: to the top
    EXPECT_EQ(bar->Pos(), 0);
    b.report->OnKeyDown(kKeyPageDown, 0);
    EXPECT_GT(bar->Pos(), 0);
    EXPECT_LE(bar->Pos(), end);
}

TEST(BaseReport, AUserSectorListsItsStoredOrderAndARowDragStoresTheNewOne) {
    Board b;
    b.q.userOrder["我的自选股"] = b.members[2] + "," + b.members[3] + "," + b.members[1];
    b.Show("我的自选股");
    EXPECT_TRUE(b.report->IsUserSector());
    EXPECT_EQ(b.RowCodes(), (std::vector<std::string>{b.members[2], b.members[3], b.members[1]}));
    b.report->Grid()->DragItem(0, 2);
    EXPECT_EQ(b.q.userOrder["我的自选股"], b.members[3] + "," + b.members[1] + "," + b.members[2]);
}

TEST(BaseReport, BadInputLeavesAnEmptyGridOrTheDefaultSector) {
    Board b;
    b.Show("我的自选股", "没有这个报表");
    EXPECT_EQ(b.report->Grid()->Count(), 0);
    EXPECT_EQ(b.report->ReportInfo(), nullptr);

    quotedata::CodeData code{};
    code.Clear();
    code.t = 2;
    code.SetSectorName("不存在的板块");
    b.report->SetCode(code, false);
    EXPECT_EQ(b.report->SectorName(), "全部A股");
    EXPECT_EQ(b.report->Grid()->Count(), 100);

    // A sector the frame does not know drops the definitions.
    b.report->SetSectorAndReport("不存在的板块", "");
    EXPECT_EQ(b.report->FileName(), "");
}

TEST(BaseReport, ARightClickOnTheRowsOpensTheLayoutsMenu) {
    Board b;
    b.Show("全部A股");
    bindoka::TBinDocument doc;
    ASSERT_TRUE(
        doc.LoadText(R"(<ContextMenu><MenuItem caption="个股资料"/><MenuItem caption="成交明细"/></ContextMenu>)"));
    b.report->NewContextMenu().ParserMenu(doc.Root());
    b.report->ContextMenu()->InitMenu();
    const gfx::Rect grid = b.report->Grid()->ControlRect();
    gfx::Point row{grid.left + 40, grid.top + b.report->Grid()->GetColumnHeight() + 30};
    b.report->OnRButtonUp(0, row);
    ASSERT_EQ(b.host.menus.size(), 1u);
    EXPECT_EQ(b.host.menus[0], (std::vector<std::string>{"个股资料", "成交明细"}));
}

TEST(BaseReport, TheHeadersRightClickOffersTheColumnMenuWhenConfigurable) {
    Board b;
    b.Show("全部A股");
    int chooser = 0;
    b.q.services.ShowColumnChooser = [&](TReportConfigModel&) { return ++chooser, false; };
    const gfx::Rect grid = b.report->Grid()->ControlRect();
    gfx::Point header{grid.left + 40, grid.top + 4};
    gfx::Point row{grid.left + 40, grid.top + b.report->Grid()->GetColumnHeight() + 30};

    // Off by default: no column menu.
    b.report->OnRButtonUp(0, header);
    EXPECT_TRUE(b.host.menus.empty());

    b.report->EnableConfigColumn = true;
    b.report->OnRButtonUp(0, row);  // over the rows: not the column menu
    EXPECT_TRUE(b.host.menus.empty());
    b.host.menuChoice = kMenuColumnConfig;
    EXPECT_TRUE(b.report->OnRButtonUp(0, header));
    ASSERT_EQ(b.host.menus.size(), 1u);
    EXPECT_EQ(b.host.menus[0], (std::vector<std::string>{"设置指标", "恢复默认指标"}));
    EXPECT_EQ(chooser, 1);

    // Defaults restored: the hidden price column is shown again and saved.
    b.report->ApplyShowColumns("StockName");
    ASSERT_EQ(b.report->ReportInfo()->FieldInfos.size(), 3u);  // the two stDefShow columns and the name
    b.host.menuChoice = kMenuDefColumns;
    b.report->OnRButtonUp(0, header);
    EXPECT_EQ(b.report->ReportInfo()->FieldInfos.size(), 6u);
    EXPECT_EQ(chooser, 1);

    // Without a header there is nowhere to click.
    b.host.menus.clear();
    b.report->IsShowHeader = false;
    b.report->OnRButtonUp(0, header);
    EXPECT_TRUE(b.host.menus.empty());
}

TEST(BaseReport, NewsAndUserSectorPropertiesRunTheirCommands) {
    Board b;
    b.Show("全部A股");
    std::vector<std::pair<std::uint32_t, std::string>> run;
    b.q.services.RunCommand = [&](std::uint32_t id, TZrParamInfo* params) {
        run.emplace_back(id, params ? params->GetParam("zelmcode") : "<none>");
        return true;
    };
    std::string role;
    b.q.services.UserRole = [&] { return role; };
    core::rtti::TPublishedRegistry& reg = core::rtti::PublishedClasses();

    // The rows' codes are published to the frame first, then handed over.
    b.report->IsSetFramElement = true;
    ASSERT_TRUE(reg.SetProp(*b.report, "UserNews_DSTX", true));
    ASSERT_EQ(run.size(), 1u);
    EXPECT_EQ(run[0].first, 21305u);
    std::string all;
    for (const auto& c : b.members)
        all += (all.empty() ? "" : ",") + c;
    EXPECT_EQ(run[0].second, all);

    role = "Plovan";
    ASSERT_TRUE(reg.SetProp(*b.report, "UserNews_DSTX", true));
    ASSERT_TRUE(reg.SetProp(*b.report, "SetUserSector", true));
    ASSERT_EQ(run.size(), 3u);
    EXPECT_EQ(run[1], (std::pair<std::uint32_t, std::string>{21305u, "<none>"}));
    EXPECT_EQ(run[2], (std::pair<std::uint32_t, std::string>{202u, "<none>"}));

    // Without the services' command manager a parameterless command goes to the frame's.
    b.q.services.RunCommand = nullptr;
    std::vector<std::uint32_t> frameRun;
    b.frame.AppCommand = [&](std::uint32_t id) { return frameRun.push_back(id), true; };
    b.report->SetUserSector();
    EXPECT_EQ(frameRun, std::vector<std::uint32_t>{202u});
}

}  // namespace
}  // namespace quotes::reports::test
