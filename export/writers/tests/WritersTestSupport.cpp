/*
 * Builds the tables used in tests: QuoteTable hands its literal rows to TableOf, which copies them
 * cell by cell.
 */
#include "export/writers/tests/WritersTestSupport.h"

namespace exportwriters::test {

TExportTable TableOf(const std::vector<std::vector<TExportValue>>& ARows) {
    // The first row sets the width: a shorter later row raises through at(), extra cells in a
    // longer one are ignored, and no rows give a 0 by 0 table.
    TExportTable table(static_cast<int>(ARows.size()), ARows.empty() ? 0 : static_cast<int>(ARows[0].size()));
    for (int r = 0; r < table.RowCount(); ++r)
        for (int c = 0; c < table.ColCount(); ++c)
            table.At(r, c) = ARows[r].at(c);
    return table;
}

TExportTable QuoteTable() {
    return TableOf({{std::string("代码"), std::string("简称"), std::string("日期"), std::string("开盘价(元)")},
                    {std::string("600000.SH"), std::string("浦发银行"), std::string("2024-01-02"), 10.5}});
}

}  // namespace exportwriters::test
