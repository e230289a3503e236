/*
 * Checks the rows DDMExportRows builds for the zero, stable and stage models from one filled
 * state. The state goes in once, and the tests compare row labels, one row's cells and the row
 * counts between models.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "reportcentre/calc/DDMModel.h"

namespace reportcentre::calc {
namespace {

TDDMState Filled() {
    TDDMState s;
    s.Code = "600000.SH";
    // Each value equals its own key, so a cell's text tells which key it came from: Values["j1"]
    // holds "j1".
    for (const char* p : {"c", "d", "e", "f", "g"})
        for (int i = 2; i <= 4; ++i)
            s.Values[std::string(p) + std::to_string(i)] = std::string(p) + std::to_string(i);
    for (const char* p : {"j", "k", "l", "m", "n", "h", "lbli", "lblo", "lblp", "lblq"})
        for (int i = 1; i <= 3; ++i)
            s.Values[std::string(p) + std::to_string(i)] = std::string(p) + std::to_string(i);
    return s;
}

TEST(DDMExport, TheGrowthRowsBelongToTheirModels) {
    const TDDMState s = Filled();
    auto labels = [&](TDDMModel AModel) {
        std::vector<std::string> out;
        for (const auto& row : DDMExportRows(AModel, s))
            out.push_back(row.empty() ? "" : row[0]);
        return out;
    };
    const std::vector<std::string> zero = labels(ddmZero);
    EXPECT_EQ(zero.front(), "代码");
    EXPECT_EQ(zero.back(), "数据来源：Zelm资讯");
    EXPECT_EQ(zero[zero.size() - 2], "");
    EXPECT_EQ(std::count(zero.begin(), zero.end(), "预期红利增长率(%)"), 0);
    const auto stable = DDMExportRows(ddmStable, s);
    // Stays false when the row is absent as well as when its cells differ, so one check covers
    // both.
    bool growth = false;
    for (const auto& row : stable)
        if (!row.empty() && row[0] == "预期红利增长率(%)")
            growth = row == std::vector<std::string>{"预期红利增长率(%)", "j1", "j2", "j3"};
    EXPECT_TRUE(growth);
    EXPECT_EQ(labels(ddmStage).size(), zero.size() + 4);
}

}  // namespace
}  // namespace reportcentre::calc
