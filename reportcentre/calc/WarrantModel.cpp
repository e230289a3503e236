#include "reportcentre/calc/WarrantModel.h"

#include <algorithm>
#include <cstdio>

namespace reportcentre::calc {

const char* const kWarrantNumericEdits[kWarrantNumericCount] = {
    "edtStockPrice", "edtWarrantPrice", "edtXQJG", "edtXQBL", "edtZGB", "edtQZFE", "edtHSJG", "edtWFXLL", "edtBDL"};
const char* const kWarrantNumericNames[kWarrantNumericCount] = {
    "股票价格", "权证价格", "行权价格", "行权比例", "总股本", "权证份额", "回售价格", "无风险利率", "波动率"};

const std::vector<std::string> kWarrantClassItems = {"欧式", "美式", "百慕大式"};
const std::vector<std::string> kWarrantTypeItems = {"认购权证", "认沽权证"};
const std::vector<std::string> kWarrantStyleItems = {"股本权证", "备兑权证"};
const std::vector<std::string> kWarrantVolatilityItems = {"24个月波动率", "60个月波动率", "100周波动率", "用户自定义"};
const std::vector<std::string> kWarrantSectors = {"权证", "权证类", "港股权证类", "牛熊证"};

namespace {

// A value inside the command's brackets keeps none of its separators.
std::string WcValue(std::string_view AValue) {
    std::string out;
    for (const char ch : AValue)
        if (ch != '[' && ch != ']' && ch != ' ' && ch != ',')
            out += ch;
    return out;
}

}  // namespace

std::string WarrantDefaultsCommand(std::string_view ACode, std::string_view AYmd) {
    return "report name=Stock.Warrants.WarrantCalculatorDefaultArguments zelmCode=[" + WcValue(ACode) +
           "] analysisDate=[" + WcValue(AYmd) + "]";
}

std::string WarrantStockPriceCommand(std::string_view ACode, std::string_view AYmd) {
    return "report name=Stock.Warrants.WarrantCalculatorStockPrice zelmCode=[" + WcValue(ACode) + "] Date=[" +
           WcValue(AYmd) + "]";
}

std::string WarrantCalcCommand(const TWarrantParams& P) {
    const std::pair<const char*, std::string> parts[] = {
        {" analysisDate=[", P.AnalysisDate},
        {"] stockPrice=[", P.StockPrice},
        {"] warrantPrice=[", P.WarrantPrice},
        {"] exercisePrice=[", P.ExercisePrice},
        {"] exerciseProportion=[", P.ExerciseRatio},
        {"] exerciseType=[", std::to_string(P.ExerciseClass + 1)},
        {"] exerciseMethod=[", std::to_string(P.ExerciseType + 1)},
        {"] issueType=[", std::to_string(P.WarrantStyle + 1)},
        {"] totalShareCapital=[", P.CapitalStock},
        {"] tradableBalance=[", P.WarrantShares},
        {"] maturityDate=[", P.MaturityDate},
        {"] duePutablePrice=[", P.PutPrice},
        {"] riskFreeInterestRate=[", P.RiskFreeRate},
        {"] historicVolatility=[", P.Volatility},
    };
    std::string q = "report name=Stock.Warrants.WarrantCalculator ";
    for (const auto& [name, value] : parts)
        q += name + WcValue(value);
    return q + "]";
}

TWarrantTooLong CheckWarrantLengths(const std::vector<std::string>& ATexts) {
    for (std::size_t i = 0; i < ATexts.size() && i < static_cast<std::size_t>(kWarrantNumericCount); ++i)
        if (ATexts[i].size() >= 18)
            return {kWarrantNumericNames[i],
                    std::string("您输入的") + kWarrantNumericNames[i] + "值过长， 最长不超过18位， 请重新输入！",
                    static_cast<int>(i)};
    return {};
}

std::string WarrantCurrencyUnit(std::string_view ACurrency) {
    static const std::pair<const char*, const char*> units[] = {{"CNY", "元"},   {"RMB", "元"},   {"HKD", "港元"},
                                                                {"JPY", "日元"}, {"EUR", "欧元"}, {"USD", "美元"},
                                                                {"GBP", "英镑"}};
    for (const auto& [code, unit] : units)
        if (ACurrency == code)
            return unit;
    return "元";
}

bool WarrantKeyAllowed(std::string_view AText, int ACaret, char AKey) {
    if (AText.size() >= 19)
        return false;
    if (AKey == '\b')
        return true;
    const int size = static_cast<int>(AText.size());
    const int caret = std::clamp(ACaret, 0, size);
    const std::size_t dot = AText.find('.');
    if (AKey == '.') {
        if (dot != std::string_view::npos)
            return false;
        if ((AText.find('+') != std::string_view::npos || AText.find('-') != std::string_view::npos) && caret == 0)
            return false;
        return size - caret <= 2;
    }
    if (AKey < '0' || AKey > '9')
        return false;
    if (dot != std::string_view::npos && caret > static_cast<int>(dot))
        return size - static_cast<int>(dot) - 1 < 4;
    return true;
}

std::string UserWarrantCode(int AHour, int AMinute, int ASecond, int AMillisecond) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d%02d%02d%03d", AHour % 100, AMinute % 100, ASecond % 100,
                  AMillisecond % 1000);
    return text;
}

const std::vector<std::string>& WarrantDefaultTargets() {
    static const std::vector<std::string> targets = {"",
                                                     "",
                                                     "lbWarrantName",
                                                     "lbStockName",
                                                     "currency",
                                                     "edtWarrantPrice",
                                                     "edtStockPrice",
                                                     "edtXQJG",
                                                     "edtXQBL",
                                                     "cmbXQLX",
                                                     "cmbXQFS",
                                                     "cmbQZLX",
                                                     "edtZGB",
                                                     "edtQZFE",
                                                     "dtpDQRQ",
                                                     "edtHSJG",
                                                     "edtWFXLL",
                                                     "lb24",
                                                     "lb60",
                                                     "lb100"};
    return targets;
}

const std::vector<std::string>& WarrantResultTargets() {
    static const std::vector<std::string> targets = {
        "edtLLJG",   "edtYJBL",  "edtNZJZ", "edtLSBDL", "edtSJJZ",  "edtKYPHD", "edtJNWCD", "edtGGBS",
        "edtSJGGBS", "edtYHBDL", "edtSYQX", "edtDelta", "edtGamma", "edtVega",  "edtTheta", "edtRho"};
    return targets;
}

int WarrantItemIndex(const std::vector<std::string>& AItems, std::string_view AText) {
    const auto it = std::find(AItems.begin(), AItems.end(), AText);
    return it == AItems.end() ? 0 : static_cast<int>(it - AItems.begin());
}

}  // namespace reportcentre::calc
