#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reportcentre/calc/DDMModel.h"

namespace reportcentre::calc {
namespace {

TDDMState Filled() {
    TDDMState s;
    s.Code = "600000.SH";
    for (const char* p : {"c", "d", "e", "f", "g"})
        for (int i = 2; i <= 4; ++i)
            s.Values[std::string(p) + std::to_string(i)] = std::string(p) + std::to_string(i);
    for (const char* p : {"j", "k", "l", "m", "n", "h", "lbli", "lblo", "lblp", "lblq"})
        for (int i = 1; i <= 3; ++i)
            s.Values[std::string(p) + std::to_string(i)] = std::string(p) + std::to_string(i);
    return s;
}

TEST(DDMCommands, SourcesScenariosAndModelParts) {
    EXPECT_EQ(DDMDefaultsCommand(ddmStable, "600000.SH"), "report name=Misc.DDM.DDMSteadyCalcInit zelmCode=600000.SH");
    TDDMState s = Filled();
    s.Combos["c1"] = 1;  // 自定义...
    s.Values["c2"] = "12.5";
    s.Combos["e1"] = 4;  // 十年期国债收益率
    EXPECT_EQ(DDMCalcCommand(ddmZero, s),
              "report name=Misc.DDM.DDMZeroCalc zelmCode=600000.SH lastClose=[12.5|0;c3;c4] futureDPS=[0|1;d3;d4]"
              " riskFreeYield=[0|5;e3;e4] marketYield=[0|1;f3;f4] beta=[0|1;g3;g4]");
    const std::string stable = DDMCalcCommand(ddmStable, s);
    EXPECT_EQ(stable.substr(stable.size() - 20), " riseRate=[j1;j2;j3]");
    const std::string stage = DDMCalcCommand(ddmStage, s);
    EXPECT_NE(stage.find("beta=[0|1;g3;g4] overNormalYear=[l1;l2;l3] riseRateOverNormal=[k1;k2;k3]"
                         " riseRate=[n1;n2;n3] interimYear=[m1;m2;m3]"),
              std::string::npos);
    // A custom risk-free rate is the row's own value again.
    s.Combos["e1"] = 7;
    s.Values["e2"] = "3.1]x=[";
    EXPECT_NE(DDMCalcCommand(ddmZero, s).find(" riskFreeYield=[3.1x=|0;e3;e4]"), std::string::npos);
}

TEST(DDMAnswers, DefaultsFillTheDefaultColumnAndItsCopies) {
    TDDMState s = Filled();
    s.Combos["c1"] = 1;
    ApplyDDMDefaults(ddmStage, {"10", "0.5", "-", "8", "1.1", "20", "6", "5", "3", "2.5", "7.5", "30", "12", "9"}, s);
    EXPECT_EQ(s.Combos["c1"], 0);
    EXPECT_EQ(s.Value("c2"), "10.00");
    EXPECT_EQ(s.Value("c4"), "10.00");
    EXPECT_EQ(s.Value("e2"), "0.00");
    EXPECT_EQ(s.Value("k1"), "20.00");
    EXPECT_EQ(s.Value("j1"), "20.00");
    EXPECT_EQ(s.Value("n3"), "6.00");
    EXPECT_EQ(s.Value("l1"), "5.00");
    EXPECT_EQ(s.Value("m2"), "3.00");
    EXPECT_EQ(s.Value("h1"), "2.50");
    EXPECT_EQ(s.Value("lblq1"), "9.00");
    EXPECT_EQ(DDMShowValue("－"), "0.00");
    EXPECT_EQ(DDMShowValue("1,234.5"), "1234.50");

    std::vector<std::string> calc;
    for (int i = 1; i <= 20; ++i)
        calc.push_back(std::to_string(i));
    ApplyDDMCalc(calc, s);
    EXPECT_EQ(s.Value("c2"), "1.00");
    EXPECT_EQ(s.Value("h1"), "6.00");
    EXPECT_EQ(s.Value("lblq3"), "20.00");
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
    bool growth = false;
    for (const auto& row : stable)
        if (!row.empty() && row[0] == "预期红利增长率(%)")
            growth = row == std::vector<std::string>{"预期红利增长率(%)", "j1", "j2", "j3"};
    EXPECT_TRUE(growth);
    EXPECT_EQ(labels(ddmStage).size(), zero.size() + 4);
}

}  // namespace
}  // namespace reportcentre::calc
