// The grid's model: columns, nodes, bands and options, without a window.
#include "widgets/grid/tests/GridFixture.h"

#include <gtest/gtest.h>

namespace widgets {
namespace {

TEST(DataGridModel, Defaults) {
    TZrF9DataGrid g;
    EXPECT_EQ(g.Color, 0xF2F2E6u);
    EXPECT_EQ(g.LineColor, 0xC0C0C0u);
    EXPECT_EQ(g.FixedLineColor, 0u);
    EXPECT_EQ(g.Options(), 0x50AF);
    EXPECT_EQ(g.RowCount(), 2);  // the header and one empty data row
    EXPECT_EQ(g.Nodes().Count(), 0);
    EXPECT_EQ(g.Indent(), 17);
    g.SetIndent(10);
    EXPECT_EQ(g.Indent(), 15);
    g.SetIsShowBand(true);
    // The band row joins the header as a second fixed row, so the three rows are band, header and
    // the empty data row, and visible node i sits at grid row i + 2.
    EXPECT_EQ(g.RowCount(), 3);
    EXPECT_EQ(g.FixedRows(), 2);
    EXPECT_EQ(g.DataOffset(), 2);
}

TEST(DataGridModel, ColumnSlotsStayUnique) {
    TZrF9DataGrid g;
    TZrF9DataGridColumn* a = g.Columns().AddColumn("a");
    TZrF9DataGridColumn* b = g.Columns().AddColumn("b");
    EXPECT_EQ(a->Tag(), 0);
    EXPECT_EQ(b->Tag(), 1);
    TZrF9DataGridColumn* first = g.Columns().InsertColumn(0, "first");
    EXPECT_EQ(first->Tag(), 2);  // inserted at 0, highest slot
    g.Columns().RemoveColumn(a);
    // Two columns are left here, with tags 1 and 2, so a tag taken from the live count would be 2
    // and clash with the column named first; a running counter gives 3.
    TZrF9DataGridColumn* c = g.Columns().AddColumn("c");
    EXPECT_NE(c->Tag(), b->Tag());  // a removed column's count is never reused
    EXPECT_EQ(c->Tag(), 3);
    TZrF9DataGridNode* n = g.Nodes().AddNode();
    n->SetValue(b->Tag(), "bee");
    n->SetValue(c->Tag(), "see");
    EXPECT_EQ(n->GetValue(b->Tag()), "bee");
    // Values stay with their columns when the columns move.
    g.Columns().ExchangeColumn(0, 1);
    EXPECT_EQ(g.Columns().GetColumn(0), b);
    // Index 7 lies beyond the three columns and 1 with 1 is no change; both calls leave the order
    // b, first, c as it was.
    g.Columns().ExchangeColumn(0, 7);
    g.Columns().ExchangeColumn(1, 1);
    EXPECT_EQ(g.Columns().GetColumn(0), b);
    EXPECT_EQ(n->GetValue(g.Columns().GetColumn(0)->Tag()), "bee");
}

TEST(DataGridModel, AddedRowsHaveEveryCellAndTakeMovedTexts) {
    TZrF9DataGrid g;
    TZrF9DataGridColumn* a = g.Columns().AddColumn("a");
    TZrF9DataGridColumn* b = g.Columns().AddColumn("b");
    TZrF9DataGridNode* n = g.Nodes().AddNode();
    EXPECT_EQ(n->GetValue(b->Tag()), "");
    n->SetValue(a->Tag(), "ay");
    n->SetObject(a->Tag(), n);
    EXPECT_EQ(n->GetObject(a->Tag()), n);
    // A hundred characters exceed the small-string buffer of the common standard libraries, so the
    // move hands over heap storage; the const text below cannot be moved from and has to be
    // copied.
    std::string text(100, 'x');
    n->SetValue(b->Tag(), std::move(text));
    EXPECT_EQ(n->GetValue(b->Tag()), std::string(100, 'x'));
    const std::string kept = "kept";
    n->SetValue(a->Tag(), kept);
    EXPECT_EQ(kept, "kept");
    EXPECT_EQ(n->GetValue(a->Tag()), "kept");
    EXPECT_EQ(n->GetObject(a->Tag()), n) << "a text leaves the cell's object";
}

TEST(DataGridModel, ColumnSizesAndVisibility) {
    TZrF9DataGrid g;
    TZrF9DataGridColumn* a = g.Columns().AddColumn("a");
    // 4 ends at 64, the default width, while 5 is taken as given, so 5 is the smallest width shown
    // to be accepted.
    a->SetSize(4);
    EXPECT_EQ(a->Size(), 64);
    a->SetSize(5);
    EXPECT_EQ(a->Size(), 5);
    a->SetVisible(true);  // already visible: back to the default width
    EXPECT_EQ(a->Size(), 64);
    a->SetVisible(false);
    EXPECT_EQ(g.ColWidth(0), -1);
    TZrF9DataGridColumn* serial = g.Columns().AddColumn("#", gctSerNo);
    serial->SetCanSort(true);
    EXPECT_FALSE(serial->CanSort());
}

TEST(DataGridModel, TreeAndOptions) {
    TZrF9DataGrid g;
    g.Columns().AddColumn("a");
    TZrF9DataGridNode* top = g.Nodes().AddNode();
    TZrF9DataGridNode* c1 = top->AddNode();
    top->AddNode();
    c1->AddNode();
    // A node counts itself: collapsed, c1 gives 1, and top gives 3 for itself, c1 and the second
    // child. With c1 open its child would make that 4.
    c1->Expanded = false;
    EXPECT_EQ(c1->VisibleNodeCount(), 1);
    EXPECT_EQ(top->VisibleNodeCount(), 3);
    EXPECT_EQ(c1->Level(), 1);
    g.SetIsTreeStyle(true);
    g.SetIsVertical(true);
    EXPECT_FALSE(g.IsVertical());  // refused in tree style
    g.SetIsTreeStyle(false);
    g.SetIsVertical(true);
    g.SetIsTreeStyle(true);  // accepted while vertical
    EXPECT_TRUE(g.IsVertical());

    // Removing the current node's ancestor leaves no dangling current node.
    g.SetIsTreeStyle(false);
    g.SetIsVertical(false);
    g.Update();
    g.SetCurrentNode(c1);
    EXPECT_EQ(g.CurrentNode(), c1);
    // c1 goes with its parent, so the grid has to drop it as current node here; neither pointer
    // may be used after this call.
    g.Nodes().RemoveNode(top);
    EXPECT_EQ(g.CurrentNode(), nullptr);
    EXPECT_EQ(g.VisibleNodeCount(), 0);
}

TEST(DataGridModel, Bands) {
    TZrF9DataGrid g;
    auto* a = g.Columns().AddColumn("a");
    auto* b = g.Columns().AddColumn("b");
    TZrBandItem* one = g.Bands().Add();
    TZrBandItem* two = g.Bands().Add();
    // An empty band reports a reversed range, from above to, so no column index can fall inside
    // it.
    EXPECT_EQ(two->FromIndex(), 999999);
    EXPECT_EQ(two->ToIndex(), -1);
    one->AddColumn(a);
    one->AddColumn(b);
    EXPECT_EQ(one->FromIndex(), 0);
    EXPECT_EQ(one->ToIndex(), 1);
    try {
        two->AddColumn(b);
        FAIL();
    } catch (const EZrBandException& e) {
        EXPECT_STREQ(e.what(), "Column [1] already in band and cann't be added to another band.");
    }
    EXPECT_THROW(one->AddColumn(a), EZrBandException);
    EXPECT_EQ(two->Count(), 0);
    g.Columns().RemoveColumn(a);  // the band forgets it
    EXPECT_EQ(one->Count(), 1);
}

TEST(DataGridModel, NodeIndexesFollowEveryChangeOfTheVisibleList) {
    TZrF9DataGrid g;
    auto* t = g.Columns().AddColumn("t");
    g.SetIsTreeStyle(true);
    g.LockUpdate();
    std::vector<TZrF9DataGridNode*> all;
    // Each root takes three places in the list all: root i at 3i, its children after it. Root
    // texts run from 5 down to 0, so an ascending sort has to reverse the roots.
    for (int i = 0; i < 6; ++i) {
        TZrF9DataGridNode* n = g.Nodes().AddNode();
        n->SetValue(t->Tag(), std::to_string(5 - i));
        all.push_back(n);
        for (int k = 0; k < 2; ++k) {
            TZrF9DataGridNode* ch = n->AddNode();
            ch->SetValue(t->Tag(), std::to_string(k));
            all.push_back(ch);
        }
    }
    g.UnlockUpdate();
    // The cached answer against a plain search of the list.
    auto check = [&](const char* step) {
        for (TZrF9DataGridNode* n : all) {
            int expected = -1;
            for (int i = 0; i < g.VisibleNodeCount(); ++i)
                if (g.GetVisibleNode(i) == n)
                    expected = i;
            // The lambda returns void because ASSERT leaves by a plain return; a failure ends this
            // check only, and the later steps still run.
            ASSERT_EQ(n->_Index(), expected) << step;
        }
    };
    check("built");
    all[0]->Expanded = false;
    // Expanded is assigned directly, so the list is marked stale by hand before the rebuild;
    // SetVisible further down is followed by the rebuild alone.
    g.setPrepared(false);
    g.PrepareVisibleNodes();
    check("collapsed");
    g.SetSortColumn(t);
    g.DoSortColumn();
    check("tree sorted");
    g.SetIsTreeStyle(false);
    g.PrepareVisibleNodes();
    g.DoSortColumn();
    check("flat sorted");
    all[3]->SetVisible(false);
    g.PrepareVisibleNodes();
    check("hidden");
    TZrF9DataGridNode* gone = all[6];
    // check calls _Index() on each entry, so these three pointers must be out of the list before
    // it runs again.
    all.erase(all.begin() + 6, all.begin() + 9);  // the node and its children
    g.Nodes().RemoveNode(gone);
    check("removed");
    TZrF9DataGridNode* added = g.Nodes().AddNode();
    all.push_back(added);
    check("added");
    // SetValue finds the node's row at once (and repaints that cell).
    std::vector<std::pair<int, int>> cells;
    // Hooked up only now, so the earlier changes leave no entries and the one expected comes from
    // SetValue.
    g.onInvalidate = [&](int c, int r) { cells.push_back({c, r}); };
    added->SetValue(t->Tag(), "x");
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0].second, added->_Index() + g.DataOffset());
}

}  // namespace
}  // namespace widgets
