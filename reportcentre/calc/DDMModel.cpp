#include "reportcentre/calc/DDMModel.h"

namespace reportcentre::calc {

const char* const kDDMSourceCombos[kDDMSourceRows] = {"c1", "d1", "e1", "f1", "g1"};
const char* const kDDMSourceLabels[kDDMSourceRows] = {"成本(元)", "年化每股红利(元)", "无风险收益率(%)",
                                                      "市场收益率(%)", "Beta"};

namespace {

const char* const kDDMSourcePrefixes[kDDMSourceRows] = {"c", "d", "e", "f", "g"};

}  // namespace

const std::string& TDDMState::Value(const std::string& AName) const {
    static const std::string empty;
    const auto it = Values.find(AName);
    return it == Values.end() ? empty : it->second;
}

std::array<std::string, 3> DDMScenarioNames(std::string_view APrefix) {
    const std::string p(APrefix);
    for (const char* source : kDDMSourcePrefixes)
        if (p == source)
            return {p + "2", p + "3", p + "4"};
    return {p + "1", p + "2", p + "3"};
}

std::vector<std::vector<std::string>> DDMExportRows(TDDMModel AModel, const TDDMState& AState) {
    std::vector<std::vector<std::string>> rows;
    rows.push_back({"代码", AState.Code});
    rows.push_back({"", "默认情景", "情景一", "情景二"});
    auto line = [&](const char* ALabel, std::string_view APrefix) {
        const auto names = DDMScenarioNames(APrefix);
        rows.push_back({ALabel, AState.Value(names[0]), AState.Value(names[1]), AState.Value(names[2])});
    };
    for (int row = 0; row < kDDMSourceRows; ++row)
        line(kDDMSourceLabels[row], kDDMSourcePrefixes[row]);
    line("风险溢价(%)", "h");
    line("股权资本成本(%)", "lbli");
    if (AModel == ddmStable)
        line("预期红利增长率(%)", "j");
    if (AModel == ddmStage) {
        line("预期红利增长率(超常增长阶段)(%)", "k");
        line("超常增长阶段(年)", "l");
        line("过渡增长阶段(年)", "m");
        line("预期红利增长率(稳定增长阶段)(%)", "n");
    }
    line("理论价格(元)", "lblo");
    line("相对于成本涨跌幅(%)", "lblp");
    line("内部回报率(%)", "lblq");
    rows.push_back({});
    rows.push_back({"数据来源：Zelm资讯"});
    return rows;
}

}  // namespace reportcentre::calc
