#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reportcentre/calc/WarrantModel.h"

namespace reportcentre::calc {
namespace {

TEST(WarrantCommands, DefaultsStockPriceAndCalculation) {
    EXPECT_EQ(WarrantDefaultsCommand("580001.SH", "20261220"),
              "report name=Stock.Warrants.WarrantCalculatorDefaultArguments zelmCode=[580001.SH] "
              "analysisDate=[20261220]");
    EXPECT_EQ(WarrantStockPriceCommand("600000.SH", "20261220"),
              "report name=Stock.Warrants.WarrantCalculatorStockPrice zelmCode=[600000.SH] Date=[20261220]");
    TWarrantParams p{"20261220", "10.00",   "1.500",  "9.000",    "1.000000", 2,      1,
                     0,          "30.0000", "5.0000", "20271231", "0.000",    "2.25", "35.5"};
    EXPECT_EQ(WarrantCalcCommand(p),
              "report name=Stock.Warrants.WarrantCalculator  analysisDate=[20261220] stockPrice=[10.00] "
              "warrantPrice=[1.500] exercisePrice=[9.000] exerciseProportion=[1.000000] exerciseType=[3] "
              "exerciseMethod=[2] issueType=[1] totalShareCapital=[30.0000] tradableBalance=[5.0000] "
              "maturityDate=[20271231] duePutablePrice=[0.000] riskFreeInterestRate=[2.25] "
              "historicVolatility=[35.5]");
    // An edit's brackets cannot open another parameter.
    p.StockPrice = "1] x=[2";
    EXPECT_NE(WarrantCalcCommand(p).find("stockPrice=[1x=2]"), std::string::npos);
}

TEST(WarrantInputs, LengthsKeysUnitsAndCodes) {
    std::vector<std::string> texts(9, "1.0");
    EXPECT_EQ(CheckWarrantLengths(texts).Index, -1);
    texts[2] = std::string(18, '1');
    const TWarrantTooLong tooLong = CheckWarrantLengths(texts);
    EXPECT_EQ(tooLong.Index, 2);
    EXPECT_EQ(tooLong.Message, "您输入的行权价格值过长， 最长不超过18位， 请重新输入！");

    const struct {
        const char* Text;
        int Caret;
        char Key;
        bool Taken;
    } keys[] = {
        {"1234567890123456789", 19, '\b', false},
        {"1234567890123456789", 0, '1', false},
        {"123456789012345678", 18, '1', true},
        {"1.234", 5, '5', true},
        {"1.2345", 6, '6', false},
        {"1.2345", 1, '6', true},
        {"12", 2, '.', true},
        {"1.2", 3, '.', false},
        {"1234", 1, '.', false},
        {"-12", 0, '.', false},
        {"12", 2, 'a', false},
        {"", 0, '\b', true},
    };
    for (const auto& k : keys)
        EXPECT_EQ(WarrantKeyAllowed(k.Text, k.Caret, k.Key), k.Taken) << k.Text << " " << k.Caret << " " << k.Key;

    EXPECT_EQ(WarrantCurrencyUnit("HKD"), "港元");
    EXPECT_EQ(WarrantCurrencyUnit("RMB"), "元");
    EXPECT_EQ(WarrantCurrencyUnit("XYZ"), "元");
    EXPECT_EQ(UserWarrantCode(9, 5, 7, 123), "090507123");
    EXPECT_EQ(UserWarrantCode(23, 59, 59, 5), "235959005");
    EXPECT_EQ(WarrantDefaultTargets().size(), 20u);
    EXPECT_EQ(WarrantResultTargets().size(), 16u);
}

}  // namespace
}  // namespace reportcentre::calc
