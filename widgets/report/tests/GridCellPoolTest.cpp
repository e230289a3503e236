// The pool a grid's rows take their cells from: blocks of one size are
// reused after they are freed, large blocks bypass it, and the rows of a
// grid survive appends past many chunks, inserted columns, deletes and
// sorting with their texts intact.

#include "widgets/report/GridCellPool.h"
#include "widgets/report/UGPReport.h"
#include "widgets/report/tests/ReportTestKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace widgets::test {
namespace {

TEST(GridCellPool, ReusesFreedBlocksAndPassesLargeOnes) {
    TGridCellPool pool;
    std::vector<void*> blocks;
    for (int i = 0; i < 1000; ++i)
        blocks.push_back(pool.allocate(700, 8));
    const std::size_t taken = pool.ChunkBytes();
    EXPECT_GE(taken, 1000u * 704);
    for (void* p : blocks)
        pool.deallocate(p, 700, 8);
    // The same sizes again come from the freed blocks.
    std::vector<void*> again;
    for (int i = 0; i < 1000; ++i)
        again.push_back(pool.allocate(700, 8));
    EXPECT_EQ(pool.ChunkBytes(), taken);
    for (void* p : again)
        pool.deallocate(p, 700, 8);
    void* big = pool.allocate(1 << 20, 8);
    EXPECT_EQ(pool.ChunkBytes(), taken);
    pool.deallocate(big, 1 << 20, 8);
}

TEST(GridCellPool, RowsKeepTheirCellsThroughGrowthColumnsDeletesAndSorting) {
    OwnerFixture fx(316, 200, true);
    auto* grid = new TGPReportControl(fx.owner);
    grid->SetRect({0, 0, 300, 200});
    for (int c = 0; c < 3; ++c)
        ASSERT_TRUE(
            grid->InsertColumn(c, c, "c" + std::to_string(c), 36, 50, 0, "", true, nullptr, false, true, false));
    constexpr int kRows = 30000;
    for (int r = 0; r < kRows; ++r) {
        PGridRow row = grid->AppendItem();
        row->vctItem[0].strText = std::to_string(r);
        row->vctItem[1].strText = "a long text that does not fit a short string " + std::to_string(r);
        row->vctItem[2].strData = std::to_string(kRows - r);
    }
    ASSERT_TRUE(grid->InsertColumn(3, 3, "c3", 36, 50, 0, "", true, nullptr, false, true, false));
    for (int r = 0; r < kRows; r += 997) {
        ASSERT_EQ(grid->GetItem(r, 0)->strText, std::to_string(r));
        ASSERT_EQ(grid->GetItem(r, 1)->strText, "a long text that does not fit a short string " + std::to_string(r));
        ASSERT_NE(grid->GetItem(r, 3), nullptr);
    }
    grid->SortCol(0, false);
    EXPECT_EQ(grid->GetItem(0, 0)->strText, "9999");
    grid->Clear();
    for (int r = 0; r < 10; ++r)
        grid->AppendItem()->vctItem[1].strText = std::string(100, 'x');
    EXPECT_EQ(grid->GetItem(9, 1)->strText, std::string(100, 'x'));
}

// A fill of known size reserves its rows and cells at once: neither the row
// array nor the cells move while it appends, and the pool took one chunk.
// Pushes one at a time that reserve each time keep the array's doubling.
TEST(GridCellPool, ReservedRowsNeitherMoveNorCopyOnEachPush) {
    OwnerFixture fx(316, 200, true);
    auto* grid = new TGPReportControl(fx.owner);
    grid->SetRect({0, 0, 300, 200});
    for (int c = 0; c < 7; ++c)
        ASSERT_TRUE(
            grid->InsertColumn(c, c, "c" + std::to_string(c), 36, 40, 0, "", true, nullptr, false, true, false));
    constexpr int kFill = 5000;
    grid->ReserveRows(kFill);
    PGridRow first = grid->AppendItem();
    PGridItem firstCell = grid->GetItem(0, 0);
    for (int r = 1; r < kFill; ++r)
        grid->AppendItem();
    EXPECT_EQ(grid->GetRow(0), first);
    EXPECT_EQ(grid->GetItem(0, 0), firstCell);
    // Cells of consecutive rows lie one block apart in the one chunk.
    EXPECT_EQ(reinterpret_cast<char*>(grid->GetItem(kFill - 1, 0)) - reinterpret_cast<char*>(firstCell),
              std::ptrdiff_t(kFill - 1) * std::ptrdiff_t((7 * sizeof(tagGridItem) + 15) / 16 * 16));
    int moves = 0;
    for (int r = 0; r < 3000; ++r) {
        PGridRow before = grid->GetRow(0);
        grid->ReserveRows(grid->Count() + 1);
        grid->AppendItem();
        moves += grid->GetRow(0) != before ? 1 : 0;
    }
    EXPECT_LE(moves, 1);
    EXPECT_EQ(grid->Count(), kFill + 3000);
}

}  // namespace
}  // namespace widgets::test
