/*
 * Checks the result grid at two levels. Plain functions for the hint line, the header size, the
 * cell order and the cell background are called with numbers and texts, while the tree view itself
 * is shown and driven by clicks, resizes and help events. The view tests set the columns before
 * the rows, then show the view and process events before they read any geometry. What they compare
 * is what the user would see: column widths, painted pixels and the hint label.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QToolTip>

#include "screener/pages/ResultTree.h"
#include "screener/pages/ResultView.h"
#include "testkit/WaitFor.h"

using namespace screener::pages;

TEST(ResultView, HintCountsAndRatio) {
    // 3 / 40 = 0.075 gives 7.50 with two decimals. A total of zero, as in the next call, must give
    // 0.00 and not the result of a division by zero.
    EXPECT_EQ(ResultHintText(3, 40), "选中数量：3，总数：40，选中比例：7.50％");
    EXPECT_EQ(ResultHintText(0, 0), "选中数量：0，总数：0，选中比例：0.00％");
    EXPECT_EQ(ResultHintText(1, 3), "选中数量：1，总数：3，选中比例：33.33％");
}

TEST(ResultView, HeaderSizeByLinesAndUnits) {
    // a = 6, h = 12: "市盈率(倍)" = 3 x 2 + 1 + 2 + 1 = 10 units -> 70, at least 100; hidden, the
    // whole text counts, its line feed too: 18 + 1 + 8 = 27 units.
    struct Case {
        // The caption holds its line feeds; shown = false measures it as one running text. The
        // column number picks the least width: 60 for columns 1 and 2 here, 100 for columns 3 and
        // 4.
        const char* caption;
        bool shown;
        int column;
        int width, height;
    };
    // In the second case the longer line sets the width: 7 x 2 + 1 + 2 + 1 = 18 units against 8
    // for the year line, and 18 x 7 = 126 exceeds the least width of 100. Two or three shown lines
    // take 14 each plus 2 (30 and 44), a single one takes 17, and the hidden caption 18.
    const Case cases[] = {
        {"市盈率(倍)\n2010", true, 3, 100, 2 * 14 + 2},         {"每股收益调整后(元)\n2010年报", true, 4, 18 * 7, 30},
        {"每股收益调整后(元)\n2010年报", false, 4, 27 * 7, 18}, {"代码", true, 1, 60, 17},
        {"名称\n简称\n全称", true, 2, 60, 3 * 14 + 2},          {"x", true, 3, 100, 17},
    };
    for (const Case& c : cases) {
        const THeaderSize size = MeasureHeader(c.caption, c.shown, 6, 12, c.column);
        EXPECT_EQ(size.Width, c.width) << c.caption;
        EXPECT_EQ(size.Height, c.height) << c.caption;
    }
    // Two units for each Chinese character and one for each ASCII letter: 1 + 1 + 2 + 2. Counting
    // UTF-8 bytes would give 8.
    EXPECT_EQ(TextUnits("ab中文"), 6);
}

TEST(ResultView, NumericSortPutsEmptyCellsFirstAscendingAndLastDescending) {
    std::vector<std::string> cells{"10", "", "2.5", " ", "-1", "100"};
    // Turns the three-way result into the strict "less than" that the sort requires; equal cells
    // must give false both ways round.
    const auto ascending = [](const std::string& a, const std::string& b) {
        return CompareResultCells(&a, &b, 3, true) < 0;
    };
    std::stable_sort(cells.begin(), cells.end(), ascending);
    EXPECT_EQ(cells, (std::vector<std::string>{"", " ", "-1", "2.5", "10", "100"}));
    // Descending order swaps the arguments instead of negating the result, so equal cells still
    // compare as equal.
    std::stable_sort(cells.begin(), cells.end(),
                     [&](const std::string& a, const std::string& b) { return ascending(b, a); });
    EXPECT_EQ(cells.front(), "100");
    // Which of the two blank cells comes last is left open; both must stand behind the numbers.
    EXPECT_TRUE(cells[4].find_first_not_of(" ") == std::string::npos &&
                cells[5].find_first_not_of(" ") == std::string::npos);
}

TEST(ResultView, TextColumnsIgnoreCaseAndColumnZeroKeepsOrder) {
    const std::string a = "abc", b = "ABD", empty;
    // Byte order would put "ABD" first, since 'A' is 65 and 'a' is 97. Without case, c before d
    // decides.
    EXPECT_LT(CompareResultCells(&a, &b, 2, false), 0);
    // Column 0 and a missing cell both compare as equal, so a stable sort leaves such rows where
    // they were.
    EXPECT_EQ(CompareResultCells(&a, &b, 0, false), 0);
    EXPECT_EQ(CompareResultCells(&a, nullptr, 2, false), 0);
    const std::string ten = "10", nine = "9";
    EXPECT_GT(CompareResultCells(&ten, &nine, 3, true), 0);  // numbers, not texts
}

TEST(ResultView, ACellsBackgroundReachesFourPixelsBeyondItsSidesNotLeftOfZero) {
    // 60 - 4 = 56 and 119 + 4 = 123. For the cells starting at 0 and 2 the subtraction would go
    // negative, so the left side stops at 0.
    EXPECT_EQ(ResultCellFill(60, 119).Left, 56);
    EXPECT_EQ(ResultCellFill(60, 119).Right, 123);
    EXPECT_EQ(ResultCellFill(0, 59).Left, 0);
    EXPECT_EQ(ResultCellFill(2, 59).Left, 0);
}

TEST(ResultView, CellsOfTheFixedColumnsHintTheirTextsToo) {
    TResultTreeView view;
    view.resize(400, 200);
    view.Model().SetColumns({{"序号"}, {"代码"}, {"值"}});
    const std::string wide(60, 'x');
    view.Model().AppendRows({{"", wide, "c"}});
    // Sixty letters cannot fit into 40 pixels; the cell has to be cut off, because a text that
    // fits gets no hint.
    view.setColumnWidth(1, 40);
    view.SetFrozenColumns(2);
    view.show();
    QApplication::processEvents();
    // The fixed columns are drawn by a second tree over the same model, so an index of the main
    // model gives a cell rectangle there too.
    QTreeView* frozen = view.FrozenView();
    const QModelIndex index = view.Model().index(0, 1);
    ASSERT_EQ(view.Model().CellText(0, 1), wide);
    const QRect cell = frozen->visualRect(index);
    ASSERT_TRUE(cell.isValid());
    // The event goes to the fixed tree, but the hint is read from the main view. Delivery is
    // synchronous, so the hint can be checked right after sending.
    QHelpEvent help(QEvent::ToolTip, cell.center(), frozen->viewport()->mapToGlobal(cell.center()));
    QCoreApplication::sendEvent(frozen->viewport(), &help);
    EXPECT_EQ(view.LastHint(), ResultCellHint(wide));
    QToolTip::hideText();
}

namespace {

// Pixels of the text colour along the row just inside a cell's top edge.
int DotsAlongTheTop(const QImage& AImage, const QRect& ACell, const QColor& AText) {
    // Skipping three pixels at both ends keeps the frame's upright sides out of the count. The
    // colour must match exactly, so blended pixels do not count.
    int dots = 0;
    for (int x = ACell.left() + 3; x < ACell.right() - 3; ++x)
        dots += AImage.pixelColor(x, ACell.top() + 1) == AText ? 1 : 0;
    return dots;
}

}  // namespace

TEST(ResultView, TheFocusedCellIsFramedWhileTheTreeHasTheFocus) {
    TResultTreeView view;
    view.resize(400, 200);
    view.Model().SetColumns({{"序号"}, {"代码"}, {"名称"}, {"值", true}});
    view.Model().AppendRows({{"", "000001", "甲", "1"}, {"", "000002", "乙", "2"}});
    view.show();
    view.activateWindow();
    // A window that is not active cannot hold the keyboard focus, and without it no frame would be
    // painted.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    view.setFocus();
    ASSERT_TRUE(testkit::waitFor([&] {
        QApplication::processEvents();
        return view.hasFocus();
    }));
    const QColor text = view.palette().color(QPalette::Text);
    // Pending events run first, so that the click's effect is in the grabbed picture. Picture and
    // cell rectangle both use viewport coordinates.
    const auto dots = [&](int ARow, int AColumn) {
        QApplication::processEvents();
        const QImage image = view.viewport()->grab().toImage();
        return DotsAlongTheTop(image, view.visualRect(view.Model().index(ARow, AColumn)), text);
    };
    // Focus follows the clicked cell; the row's other cells stay unframed.
    const QRect value = view.visualRect(view.Model().index(1, 3));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, value.center());
    EXPECT_GT(dots(1, 3), 3);
    EXPECT_EQ(dots(1, 2), 0);
    EXPECT_EQ(dots(0, 3), 0);
    const QRect name = view.visualRect(view.Model().index(1, 2));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, name.center());
    EXPECT_GT(dots(1, 2), 3);
    EXPECT_EQ(dots(1, 3), 0);
    // Without the focus no cell is framed.
    view.clearFocus();
    EXPECT_EQ(dots(1, 2), 0);
}

TEST(ResultView, SpringColumnsShareTheTreesWidthChangesWithinTheirLimits) {
    TResultTreeView view;
    view.Model().SetColumns({{"序号"}, {"代码"}, {"名称"}, {"值", true}});
    view.Model().AppendRows({{"", "000001", "甲", "1"}});
    // The position column gets no spring, so it must stay at 40 through every resize below.
    view.setColumnWidth(0, 40);
    for (int c = 1; c <= 3; ++c) {
        view.SetMinimumWidth(c, 60);
        view.SetMaximumWidth(c, 300);
        view.SetSpring(c, true);
        view.setColumnWidth(c, 100);
    }
    view.resize(500, 200);
    view.show();
    QApplication::processEvents();
    const auto widths = [&] {
        return std::vector<int>{view.columnWidth(0), view.columnWidth(1), view.columnWidth(2), view.columnWidth(3)};
    };
    // 500 is the starting point from which the later width changes are shared out.
    ASSERT_EQ(widths(), (std::vector<int>{40, 100, 100, 100}));
    // 60 pixels wider: 20 each; the position column keeps its width.
    view.resize(560, 200);
    EXPECT_EQ(widths(), (std::vector<int>{40, 120, 120, 120}));
    // A pixel at a time: the thirds add up to a whole pixel on the third step.
    view.resize(559, 200);
    view.resize(558, 200);
    EXPECT_EQ(widths(), (std::vector<int>{40, 120, 120, 120}));
    view.resize(557, 200);
    // After two pixels each column owes 2/3 of a pixel and nothing moves; the third makes it one
    // whole pixel each. Fractions dropped at every step would leave the columns at 120 for good.
    EXPECT_EQ(widths(), (std::vector<int>{40, 119, 119, 119}));
    // Far narrower: no column below its minimum; far wider: none above its maximum.
    view.resize(200, 200);
    // 357 pixels less is 119 for each column, which would leave 0; the minimum holds them at 60.
    EXPECT_EQ(widths(), (std::vector<int>{40, 60, 60, 60}));
    view.resize(1600, 200);
    // 1400 pixels more would bring each column to about 526, so the maximum of 300 applies.
    EXPECT_EQ(widths(), (std::vector<int>{40, 300, 300, 300}));
    // The user's own resizing keeps the limits too.
    view.header()->resizeSection(2, 20);
    EXPECT_EQ(view.columnWidth(2), 60);
}

TEST(ResultView, ACellsHintSlidesDownIntoItsFullHeightAndGoesWhenTheMouseLeaves) {
    TResultTreeView view;
    view.resize(400, 200);
    view.Model().SetColumns({{"序号"}, {"代码"}, {"名称"}, {"说明"}});
    const std::string wide(90, 'w');
    view.Model().AppendRows({{"", "000001", "甲", wide}});
    view.setColumnWidth(3, 80);
    view.show();
    QApplication::processEvents();
    const QRect cell = view.visualRect(view.Model().index(0, 3));
    QHelpEvent help(QEvent::ToolTip, cell.center(), view.viewport()->mapToGlobal(cell.center()));
    QCoreApplication::sendEvent(view.viewport(), &help);
    QLabel* hint = view.HintWindow();
    ASSERT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->text().toStdString(), ResultCellHint(wide));
    // The label's size hint gives the final height, to compare with the height it has while
    // sliding.
    const int full = hint->sizeHint().height();
    EXPECT_LT(hint->height(), full);  // it starts as a sliver
    const int top = hint->y();
    // The label grows while events are processed, so the wait has to pump them itself.
    EXPECT_TRUE(testkit::waitFor([&] {
        QApplication::processEvents();
        return hint->height() == full;
    }));
    EXPECT_EQ(hint->y(), top);  // sliding down from a fixed top edge
    // A second help event over the same cell leaves it as it is.
    QCoreApplication::sendEvent(view.viewport(), &help);
    EXPECT_EQ(hint->height(), full);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(view.viewport(), &leave);
    EXPECT_FALSE(hint->isVisible());
    // A cell whose text fits has no hint.
    const QRect code = view.visualRect(view.Model().index(0, 1));
    QHelpEvent fits(QEvent::ToolTip, code.center(), view.viewport()->mapToGlobal(code.center()));
    QCoreApplication::sendEvent(view.viewport(), &fits);
    EXPECT_FALSE(hint->isVisible());
    // The stored hint text is cleared too, not just the label hidden; otherwise the previous
    // cell's text would still be reported here.
    EXPECT_TRUE(view.LastHint().empty());
}
