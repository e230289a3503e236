#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>

#include "screener/pages/ResultTree.h"
#include "screener/pages/ResultView.h"

using namespace screener::pages;

TEST(ResultView, HintCountsAndRatio) {
    EXPECT_EQ(ResultHintText(3, 40), "选中数量：3，总数：40，选中比例：7.50％");
    EXPECT_EQ(ResultHintText(0, 0), "选中数量：0，总数：0，选中比例：0.00％");
    EXPECT_EQ(ResultHintText(1, 3), "选中数量：1，总数：3，选中比例：33.33％");
}

TEST(ResultView, HeaderSizeByLinesAndUnits) {
    // a = 6, h = 12: "市盈率(倍)" = 3 x 2 + 1 + 2 + 1 = 10 units -> 70, at least 100; hidden, the
    // whole text counts, its line feed too: 18 + 1 + 8 = 27 units.
    struct Case {
        const char* caption;
        bool shown;
        int column;
        int width, height;
    };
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
    EXPECT_EQ(TextUnits("ab中文"), 6);
}

TEST(ResultView, NumericSortPutsEmptyCellsFirstAscendingAndLastDescending) {
    std::vector<std::string> cells{"10", "", "2.5", " ", "-1", "100"};
    const auto ascending = [](const std::string& a, const std::string& b) {
        return CompareResultCells(&a, &b, 3, true) < 0;
    };
    std::stable_sort(cells.begin(), cells.end(), ascending);
    EXPECT_EQ(cells, (std::vector<std::string>{"", " ", "-1", "2.5", "10", "100"}));
    std::stable_sort(cells.begin(), cells.end(),
                     [&](const std::string& a, const std::string& b) { return ascending(b, a); });
    EXPECT_EQ(cells.front(), "100");
    EXPECT_TRUE(cells[4].find_first_not_of(" ") == std::string::npos &&
                cells[5].find_first_not_of(" ") == std::string::npos);
}

TEST(ResultView, TextColumnsIgnoreCaseAndColumnZeroKeepsOrder) {
    const std::string a = "abc", b = "ABD", empty;
    EXPECT_LT(CompareResultCells(&a, &b, 2, false), 0);
    EXPECT_EQ(CompareResultCells(&a, &b, 0, false), 0);
    EXPECT_EQ(CompareResultCells(&a, nullptr, 2, false), 0);
    const std::string ten = "10", nine = "9";
    EXPECT_GT(CompareResultCells(&ten, &nine, 3, true), 0);  // numbers, not texts
}

TEST(ResultView, ACellsBackgroundReachesFourPixelsBeyondItsSidesNotLeftOfZero) {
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
    view.setColumnWidth(1, 40);
    view.SetFrozenColumns(2);
    view.show();
    QApplication::processEvents();
    QTreeView* frozen = view.FrozenView();
    const QModelIndex index = view.Model().index(0, 1);
    ASSERT_EQ(view.Model().CellText(0, 1), wide);
    const QRect cell = frozen->visualRect(index);
    ASSERT_TRUE(cell.isValid());
    QHelpEvent help(QEvent::ToolTip, cell.center(), frozen->viewport()->mapToGlobal(cell.center()));
    QCoreApplication::sendEvent(frozen->viewport(), &help);
    EXPECT_EQ(view.LastHint(), ResultCellHint(wide));
    QToolTip::hideText();
}
