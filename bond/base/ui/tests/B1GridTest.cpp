// The configured grid: its layout from the configuration, its rows from
// reports, values by their types and rights, the rows picked with Ctrl and
// Shift, check boxes, trees and sorting.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QTest>

#include "bond/base/ui/uZrB1Grid.h"
#include "bond/base/ui/uZrB1GridView.h"
#include "core/contracts/ZrExceptions.h"
#include "platform/text/Text.h"
#include "screener/broker/PelmoResponse.h"
#include "testkit/PelmoWire.h"
#include "testkit/standin/BondService.h"

namespace {

using namespace bond::base;
using namespace bond::base::ui;
namespace pelmo = testkit::pelmo;
namespace broker = screener::broker;

// A decoded response of a report.
std::unique_ptr<broker::TPelmoResponse> response(const std::string& AReport) {
    auto r = std::make_unique<broker::TPelmoResponse>();
    r->Deserialize(pelmo::reportAnswer(AReport));
    return r;
}

TStringList namesOf(const std::vector<pelmo::Column>& AColumns) {
    TStringList names;
    for (const auto& c : AColumns)
        names.push_back(c.name);
    return names;
}

void decode(TZrB1Grid& AGrid, const std::vector<pelmo::Column>& AColumns,
            const std::vector<std::vector<std::string>>& ARows, std::vector<std::uint8_t> ARowRights = {}) {
    auto r = response(pelmo::encodeRightsReport(AColumns, ARows, {}, ARowRights));
    if (!ARowRights.empty())
        r->Report->FIndicaRights.assign(AColumns.size(), 1);
    AGrid.DecodeResponse(namesOf(AColumns), *r);
}

const std::string kTwoColumns =
    R"(<g c="T.R" ms="1"><B n="b"><C c="代码" n="code" t="ZX"/><C c="价" n="p" dt="DOUBLE" df="2"/>
<C c="整" n="q" dt="DOUBLE" df="0"/><C c="隐" n="h" v="0"/><C c="显" n="x" v="x"/></B></g>)";

TEST(B1Grid, RightsArraysShorterThanTheReportCountAsShown) {
    // Two rights arrays of one entry each for three columns and three rows,
    // as a report can carry them: positions past their end are read as 1,
    // never past the arrays (spare room holding 0s shows a read past the end).
    const std::vector<pelmo::Column> columns = {{"code", pelmo::String}, {"p", pelmo::Double}, {"q", pelmo::Double}};
    auto r = response(pelmo::encodeRightsReport(columns,
                                                {{"110003.SH", pelmo::raw(1.0), pelmo::raw(2.0)},
                                                 {"113001.SH", pelmo::raw(3.0), pelmo::raw(4.0)},
                                                 {"113002.SH", pelmo::raw(5.0), pelmo::raw(6.0)}},
                                                {1}, {0}));
    ASSERT_EQ(r->Report->FIndicaRights, (std::vector<std::uint8_t>{1}));
    ASSERT_EQ(r->Report->FZelmcodeRights, (std::vector<std::uint8_t>{0}));
    auto shortRights = [](std::vector<std::uint8_t>& ARights, std::uint8_t AFirst) {
        ARights.assign(64, 0);
        ARights.resize(1);
        ARights.front() = AFirst;
    };
    for (const bool tree : {false, true}) {
        shortRights(r->Report->FIndicaRights, 1);
        shortRights(r->Report->FZelmcodeRights, 0);
        TZrB1Grid grid;
        grid.LoadFromStream(kTwoColumns);
        if (tree)
            grid.DecodeTreeResponse(namesOf(columns), *r);
        else
            grid.DecodeResponse(namesOf(columns), *r);
        ASSERT_EQ(grid.Nodes().Count(), 3) << tree;
        EXPECT_EQ(grid.GetCellInfo(grid.GetColumn("p"), grid.Nodes().GetNode(0))->PrivilegeInfo, 0)
            << "row 0 carries its right 0";
        for (int row = 1; row < 3; ++row)
            for (const char* name : {"code", "p", "q"})
                EXPECT_EQ(grid.GetCellInfo(grid.GetColumn(name), grid.Nodes().GetNode(row))->PrivilegeInfo, 1)
                    << name << " " << row;
        EXPECT_TRUE(r->Report->FIndicaRights.empty() && r->Report->FZelmcodeRights.empty())
            << "emptied after the decode";
    }
}

TEST(B1Grid, FormatsRightsAndMissingColumns) {
    TZrB1Grid grid;
    grid.LoadFromStream(kTwoColumns);
    EXPECT_EQ(grid.ReportName, "T.R");
    EXPECT_EQ(grid.GetCommand(), "report name=T.R");
    EXPECT_FALSE(grid.GetColumn("h")->Visible());
    EXPECT_TRUE(grid.GetColumn("x")->Visible());
    // "other" is in the report, not in the layout; "x" the other way round.
    const std::vector<pelmo::Column> columns = {
        {"code", pelmo::String}, {"p", pelmo::Double}, {"q", pelmo::Double}, {"other", pelmo::Integer}};
    decode(grid, columns,
           {{"110003.SH", pelmo::raw(1234.5), pelmo::raw(1234.5), pelmo::raw<std::int32_t>(7)},
            {"113001.SH", pelmo::raw(-2.0), pelmo::raw(0.4), pelmo::raw<std::int32_t>(8)}},
           {1, 0});
    ASSERT_EQ(grid.Nodes().Count(), 2);
    TZrF9DataGridNode* first = grid.Nodes().GetNode(0);
    TZrF9DataGridNode* second = grid.Nodes().GetNode(1);
    EXPECT_EQ(grid.GetCellDisplayStr(grid.GetColumn("p"), first), "1,234.50");
    EXPECT_EQ(grid.GetCellDisplayStr(grid.GetColumn("q"), first), "1,235");
    EXPECT_EQ(grid.GetCellDisplayStr(grid.GetColumn("x"), first), "");
    EXPECT_EQ(grid.GetCellInfo(grid.GetColumn("x"), first), nullptr);
    EXPECT_EQ(grid.GetZelmCode(second), "113001.SH");
    // A row whose code right is 0: the value is kept but not the user's.
    const TZrB1GridCellInfo* hidden = grid.GetCellInfo(grid.GetColumn("p"), second);
    ASSERT_TRUE(hidden);
    EXPECT_EQ(hidden->PrivilegeInfo, 0);
    EXPECT_EQ(grid.GetCellDisplayStr(grid.GetColumn("p"), second), "-2.00");
    EXPECT_TRUE(exportwriters::IsUnassigned(grid.GetGridCellValue(grid.GetColumn("p"), second)));
    EXPECT_EQ(std::get<double>(grid.GetGridCellValue(grid.GetColumn("p"), first)), 1234.5);
    EXPECT_EQ(grid.GetCellAsFloat(grid.GetColumn("q"), second), 0.4);
    // A text over a cell reads as the grouped number it shows; none is 0.
    for (const auto& [text, value] : {std::pair{"1,234.5", 1234.5}, {"0x10", 0.0}, {"1.2,3", 0.0}, {"inf", 0.0}}) {
        second->SetValue(grid.GetColumn("q")->Tag(), text);
        EXPECT_EQ(grid.GetCellAsFloat(grid.GetColumn("q"), second), value) << text;
    }
}

TEST(B1Grid, ALayoutThatIsNoConfigurationLeavesTheGridAsItWas) {
    TZrB1Grid grid;
    grid.LoadFromStream(kTwoColumns);
    int loaded = 0;
    grid.OnConfigLoaded = [&](TZrB1Grid&) { ++loaded; };
    EXPECT_THROW(grid.LoadFromStream("<g><B>"), EReadError);
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(grid.Columns().ColumnCount(), 5);
    grid.LoadFromStream("");  // nothing at all changes nothing
    EXPECT_EQ(grid.Columns().ColumnCount(), 5);
    // The shipped configuration of the stand-in.
    for (const auto& [name, xml] : testkit::standin::BondGridConfigs())
        if (name == "CBAUI.CBAProgress")
            grid.LoadFromStream(xml);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(grid.Bands().Count(), 3);
    EXPECT_TRUE(grid.IsFullFillClient());
    EXPECT_TRUE(grid.hasSerNoColumn);
    EXPECT_EQ(grid.ReportName, "CBA.Progress");
}

TEST(B1Grid, TheFillWidthIsAskedExactly) {
    TZrB1Grid grid;
    grid.LoadFromStream(R"(<g aw="TRUE"><B><C c="a" n="a" s="20"/></B></g>)");
    EXPECT_FALSE(grid.IsFullFillClient());
    EXPECT_EQ(grid.Columns().GetColumn(0)->Size(), 20);
    EXPECT_TRUE(grid.Columns().GetColumn(0)->Sizable);
    grid.LoadFromStream(R"(<g aw="true"><B><C c="a" n="a" s="20"/></B></g>)");
    EXPECT_TRUE(grid.IsFullFillClient());
}

TEST(B1Grid, TreeRowsFindTheirParents) {
    TZrB1Grid grid;
    // Column names are compared as a string list does, ignoring case: the
    // report's "ID" fills the configured "id".
    grid.LoadFromStream(R"(<g><B><C c="键" n="id"/><C c="名" n="name"/></B></g>)");
    grid.SetIsTreeStyle(true);
    const std::vector<pelmo::Column> columns = {
        {"ID", pelmo::Integer}, {"name", pelmo::String}, {"ParentId", pelmo::Integer}, {"Id", pelmo::Integer}};
    auto row = [](std::int32_t id, std::int32_t parent, const char* name) {
        return std::vector<std::string>{pelmo::raw(id), name, pelmo::raw(parent), pelmo::raw(id)};
    };
    auto r =
        response(pelmo::encodeReport(3, columns, {row(1, -1, "A"), row(2, 1, "A1"), row(3, 0, "B"), row(4, 9, "C")}));
    grid.DecodeTreeResponse(namesOf(columns), *r);
    // -1 and 0 put a row at the top, so does a parent that is not there.
    ASSERT_EQ(grid.Nodes().Count(), 3);
    TZrF9DataGridColumn* name = grid.GetColumn("name");
    EXPECT_EQ(grid.GetCellDisplayStr(name, grid.Nodes().GetNode(0)), "A");
    ASSERT_EQ(grid.Nodes().GetNode(0)->SubNodeCount(), 1);
    EXPECT_EQ(grid.GetCellDisplayStr(name, grid.Nodes().GetNode(0)->GetSubNode(0)), "A1");
    EXPECT_EQ(grid.GetCellDisplayStr(name, grid.Nodes().GetNode(1)), "B");
    EXPECT_EQ(grid.GetCellDisplayStr(name, grid.Nodes().GetNode(2)), "C");
}

// A tree of 10,000 rows (the size a configured report reaches) decodes
// with one look per row: a row's parent is the last top row of its id, and
// later columns find a row by its id (among the top rows the last, a top
// row before its sub rows).
TEST(B1Grid, TenThousandTreeRowsFindTheirParentsAndTheirCells) {
    TZrB1Grid grid;
    grid.LoadFromStream(R"(<g><B><C c="键" n="id"/><C c="名" n="name"/></B></g>)");
    grid.SetIsTreeStyle(true);
    const std::vector<pelmo::Column> columns = {
        {"ID", pelmo::Integer}, {"name", pelmo::String}, {"ParentId", pelmo::Integer}, {"Id", pelmo::Integer}};
    auto row = [](std::int32_t id, std::int32_t parent, const std::string& name) {
        return std::vector<std::string>{pelmo::raw(id), name, pelmo::raw(parent), pelmo::raw(id)};
    };
    // 100 groups of 99 rows each, the group's rows after it; then a second
    // top row of id 1 (the later parent of id 1) with a row under it, and a
    // sub row that shares a top row's id.
    constexpr int kGroups = 100, kRowsPerGroup = 99;
    std::vector<std::vector<std::string>> rows;
    for (int g = 0; g < kGroups; ++g) {
        const int top = 1 + g * (kRowsPerGroup + 1);
        rows.push_back(row(top, -1, "g" + std::to_string(g)));
        for (int i = 1; i <= kRowsPerGroup; ++i)
            rows.push_back(row(top + i, top, "r" + std::to_string(top + i)));
    }
    rows.push_back(row(1, 0, "again"));
    rows.push_back(row(20000, 1, "under again"));
    rows.push_back(row(101, 1, "shares a top's id"));
    auto r = response(pelmo::encodeReport(3, columns, rows));
    grid.DecodeTreeResponse(namesOf(columns), *r);

    ASSERT_EQ(grid.Nodes().Count(), kGroups + 1);
    TZrF9DataGridColumn* name = grid.GetColumn("name");
    for (int g = 0; g < kGroups; ++g) {
        TZrF9DataGridNode* top = grid.Nodes().GetNode(g);
        ASSERT_EQ(top->SubNodeCount(), kRowsPerGroup) << g;
        const int id = 1 + g * (kRowsPerGroup + 1);
        // The ids of groups 0 and 1 come again later: their names go there.
        EXPECT_EQ(grid.GetCellDisplayStr(name, top), g < 2 ? "" : "g" + std::to_string(g));
        EXPECT_EQ(grid.GetCellDisplayStr(name, top->GetSubNode(kRowsPerGroup - 1)),
                  "r" + std::to_string(id + kRowsPerGroup));
    }
    TZrF9DataGridNode* again = grid.Nodes().GetNode(kGroups);
    ASSERT_EQ(again->SubNodeCount(), 2) << "the later top row of id 1 is the parent";
    EXPECT_EQ(grid.GetCellDisplayStr(name, again), "again");
    EXPECT_EQ(grid.GetCellDisplayStr(name, again->GetSubNode(0)), "under again");
    EXPECT_EQ(grid.GetCellDisplayStr(name, again->GetSubNode(1)), "shares a top's id")
        << "the later top row's sub row is found before an earlier top row";
}

TEST(B1Grid, SortingByTypedValuesPutsNullsLowest) {
    TZrB1Grid grid;
    grid.LoadFromStream(R"(<g><B><C c="p" n="p" dt="DOUBLE"/><C c="n" n="n"/></B></g>)");
    const double null = [] {
        const std::uint64_t bits = 0x7FEFFFFFFFF241A5ull;
        double d;
        std::memcpy(&d, &bits, 8);
        return d;
    }();
    decode(grid, {{"p", pelmo::Double}, {"n", pelmo::String}},
           {{pelmo::raw(10.0), "b"}, {pelmo::raw(null), "c"}, {pelmo::raw(2.0), "a"}});
    TZrF9DataGridColumn* p = grid.GetColumn("p");
    TZrF9DataGridNode* ten = grid.Nodes().GetNode(0);
    TZrF9DataGridNode* none = grid.Nodes().GetNode(1);
    TZrF9DataGridNode* two = grid.Nodes().GetNode(2);
    // Positive: the first row goes first.
    EXPECT_GT(grid.CompareB1Nodes(p, two, ten, widgets::dgsAsc), 0);
    EXPECT_LT(grid.CompareB1Nodes(p, two, ten, widgets::dgsDesc), 0);
    EXPECT_GT(grid.CompareB1Nodes(p, none, two, widgets::dgsAsc), 0);
    EXPECT_EQ(grid.CompareB1Nodes(p, none, none, widgets::dgsAsc), 0);
    EXPECT_GT(grid.CompareB1Nodes(grid.GetColumn("n"), two, ten, widgets::dgsAsc), 0);
    // Through the grid's own sort: ascending, the null first.
    grid.SetSortColumn(p);
    grid.DoSortColumn();
    EXPECT_EQ(grid.GetVisibleNode(0), none);
    EXPECT_EQ(grid.GetVisibleNode(1), two);
    EXPECT_EQ(grid.GetVisibleNode(2), ten);
}

// The view on an offscreen screen: clicks as a person gives them.
struct GridView : ::testing::Test {
    TZrB1GridView view;
    void SetUp() override {
        view.resize(400, 300);
        view.b1Grid().LoadFromStream(R"(<g ms="1"><B n="b"><C c="代码" n="code" t="ZX" s="120"/>
            <C c="选" n="pick" t="CHECK" s="40"/></B></g>)");
        decode(view.b1Grid(), {{"code", pelmo::String}}, {{"110003.SH"}, {"113001.SH"}, {"113002.SH"}, {"113003.SH"}});
        view.show();
        view.refresh();
        view.paintNow();
    }
    void Click(int ARow, int ACol, Qt::KeyboardModifiers AModifiers = {}) {
        const gfx::Rect r = view.b1Grid().CellRect(ACol, view.b1Grid().DataOffset() + ARow);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, AModifiers, QPoint(r.left + 5, (r.top + r.bottom) / 2));
    }
    std::vector<std::string> Selected() {
        std::vector<std::string> codes;
        for (TZrF9DataGridNode* n : view.b1Grid().RowSelections)
            codes.push_back(view.b1Grid().GetZelmCode(n));
        return codes;
    }
};

TEST_F(GridView, CtrlAndShiftPickSeveralRowsAPlainClickOne) {
    Click(0, 0);
    EXPECT_EQ(Selected(), (std::vector<std::string>{"110003.SH"}));
    Click(2, 0, Qt::ControlModifier);
    EXPECT_EQ(Selected(), (std::vector<std::string>{"110003.SH", "113002.SH"}));
    Click(2, 0, Qt::ControlModifier);
    EXPECT_EQ(Selected(), (std::vector<std::string>{"110003.SH"}));
    Click(1, 0);
    EXPECT_EQ(Selected(), (std::vector<std::string>{"113001.SH"}));
    Click(3, 0, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), (std::vector<std::string>{"113002.SH", "113003.SH"}));
    // A grid that picks one row ignores the keys.
    view.b1Grid().SetMultiSelect(false);
    Click(0, 0, Qt::ControlModifier);
    EXPECT_EQ(Selected(), (std::vector<std::string>{"110003.SH"}));
}

TEST_F(GridView, ACheckBoxClickIsConfirmedOrTakenBack) {
    TZrB1Grid& grid = view.b1Grid();
    std::vector<TZrB1NodeState> reported;
    bool allow = true;
    grid.OnNodeChecking = [&](TZrB1Grid&, TZrF9DataGridColumn*, TZrF9DataGridNode*, TZrB1NodeState, bool& AAllow) {
        AAllow = allow;
    };
    grid.OnNodeChecked = [&](TZrB1Grid&, TZrF9DataGridColumn*, TZrF9DataGridNode*, TZrB1NodeState AState) {
        reported.push_back(AState);
    };
    TZrF9DataGridColumn* pick = grid.GetColumn("pick");
    Click(1, 1);
    EXPECT_EQ(grid.GetCellDisplayStr(pick, grid.Nodes().GetNode(1)), "True");
    EXPECT_EQ(reported, (std::vector<TZrB1NodeState>{b1nsChecked}));
    allow = false;
    Click(1, 1);
    EXPECT_EQ(grid.GetCellDisplayStr(pick, grid.Nodes().GetNode(1)), "True");
    EXPECT_EQ(reported.size(), 1u);
    grid.ClearAllSelectedNode(pick);
    EXPECT_EQ(grid.GetCellDisplayStr(pick, grid.Nodes().GetNode(1)), "False");
}

// A right click opens the grid's menu where the mouse is; one menu serves
// several grids and knows which it was opened on; a grid without a menu
// opens none.
TEST_F(GridView, ARightClickOpensTheGridsMenuForThatGrid) {
    const auto rightClick = [](TZrB1GridView& AView) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 40),
                                AView.viewport()->mapToGlobal(QPoint(20, 40)));
        QApplication::sendEvent(AView.viewport(), &event);
    };
    rightClick(view);
    EXPECT_FALSE(QApplication::activePopupWidget());
    TZrB1GridMenu menu(nullptr);
    menu.addAction(QStringLiteral("x"));
    auto other = std::make_unique<TZrB1GridView>();
    view.SetPopupMenu(&menu);
    other->SetPopupMenu(&menu);
    rightClick(view);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(menu.PopupGrid(), &view);
    menu.close();
    rightClick(*other);
    EXPECT_EQ(menu.PopupGrid(), other.get());
    menu.close();
    other.reset();
    EXPECT_EQ(menu.PopupGrid(), nullptr);
}

}  // namespace
