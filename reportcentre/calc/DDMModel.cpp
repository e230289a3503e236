#include "reportcentre/calc/DDMModel.h"

#include <cstdio>
#include <cstdlib>

namespace reportcentre::calc {

const char* const kDDMSourceCombos[kDDMSourceRows] = {"c1", "d1", "e1", "f1", "g1"};
const char* const kDDMSourceLabels[kDDMSourceRows] = {"成本(元)", "年化每股红利(元)", "无风险收益率(%)",
                                                      "市场收益率(%)", "Beta"};

namespace {

const char* const kDDMSourcePrefixes[kDDMSourceRows] = {"c", "d", "e", "f", "g"};
const char* const kDDMConditions[kDDMSourceRows] = {" lastClose=[", " futureDPS=[", " riskFreeYield=[",
                                                    " marketYield=[", " beta=["};

// A value inside the command's brackets keeps none of its separators.
std::string DdmCommandValue(const std::string& AValue) {
    std::string out;
    for (const char ch : AValue)
        if (ch != '[' && ch != ']' && ch != '|' && ch != ';' && ch != ' ' && ch != ',')
            out += ch;
    return out;
}

std::string DdmTriple(const TDDMState& AState, std::string_view APrefix) {
    const auto names = DDMScenarioNames(APrefix);
    return DdmCommandValue(AState.Value(names[0])) + ";" + DdmCommandValue(AState.Value(names[1])) + ";" +
           DdmCommandValue(AState.Value(names[2])) + "]";
}

}  // namespace

const std::vector<std::string>& DDMComboItems(int ARow) {
    static const std::vector<std::string> items[kDDMSourceRows] = {
        {"最新收盘价", kDDMCustom},
        {"未来一年预测DPS", kDDMCustom},
        {"一年定存利率(税前)", "一年定存利率(税后)", "一年期国债收益率", "五年期国债收益率", "十年期国债收益率",
         "最新发行的一年期央票利率", "银行间市场七日回购利率", kDDMCustom},
        {"沪深指数收益率", kDDMCustom},
        {"100周相对上证Beta", kDDMCustom},
    };
    return items[ARow < 0 || ARow >= kDDMSourceRows ? 0 : ARow];
}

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

std::string DDMDefaultsCommand(TDDMModel AModel, std::string_view ACode) {
    const char* name = AModel == ddmStable  ? "DDMSteadyCalcInit"
                       : AModel == ddmStage ? "DDMStageCalcInit"
                                            : "DDMZeroCalcInit";
    return std::string("report name=Misc.DDM.") + name + " zelmCode=" + std::string(ACode);
}

std::string DDMCalcCommand(TDDMModel AModel, const TDDMState& AState) {
    const char* name = AModel == ddmStable ? "DDMSteadyCalc" : AModel == ddmStage ? "DDMStageCalc" : "DDMZeroCalc";
    std::string q = std::string("report name=Misc.DDM.") + name + " zelmCode=" + AState.Code;
    for (int row = 0; row < kDDMSourceRows; ++row) {
        const auto names = DDMScenarioNames(kDDMSourcePrefixes[row]);
        const auto it = AState.Combos.find(kDDMSourceCombos[row]);
        const int index = it == AState.Combos.end() ? 0 : it->second;
        const std::vector<std::string>& items = DDMComboItems(row);
        const bool custom = index >= 0 && static_cast<std::size_t>(index) < items.size() && items[index] == kDDMCustom;
        std::string head;
        if (custom)
            head = DdmCommandValue(AState.Value(names[0])) + "|0";
        else
            head = "0|" + std::to_string(row == 2 ? index + 1 : 1);
        q += kDDMConditions[row] + head + ";" + DdmCommandValue(AState.Value(names[1])) + ";" +
             DdmCommandValue(AState.Value(names[2])) + "]";
    }
    if (AModel == ddmStable)
        q += " riseRate=[" + DdmTriple(AState, "j");
    if (AModel == ddmStage) {
        q += " overNormalYear=[" + DdmTriple(AState, "l");
        q += " riseRateOverNormal=[" + DdmTriple(AState, "k");
        q += " riseRate=[" + DdmTriple(AState, "n");
        q += " interimYear=[" + DdmTriple(AState, "m");
    }
    return q;
}

std::string DDMShowValue(std::string_view AValue) {
    std::string v;
    for (const char ch : AValue)
        if (ch != ',')
            v += ch;
    if (v == "-" || v == "－" || v.empty())
        return "0.00";
    char* end = nullptr;
    const double d = std::strtod(v.c_str(), &end);
    if (end && *end == '\0') {
        char text[64];
        std::snprintf(text, sizeof text, "%.2f", d);
        return text;
    }
    return v;
}

std::vector<std::string> DDMDefaultsTargets(TDDMModel AModel) {
    std::vector<std::string> t = {"c2", "d2", "e2", "f2", "g2"};
    if (AModel == ddmStable)
        t.push_back("j1");
    if (AModel == ddmStage)
        t.insert(t.end(), {"k1", "n1", "l1", "m1"});
    t.insert(t.end(), {"h1", "lbli1", "lblo1", "lblp1", "lblq1"});
    return t;
}

void ApplyDDMDefaults(TDDMModel AModel, const std::vector<std::string>& AValues, TDDMState& AState) {
    for (const char* combo : kDDMSourceCombos)
        AState.Combos[combo] = 0;
    const std::vector<std::string> targets = DDMDefaultsTargets(AModel);
    for (std::size_t i = 0; i < targets.size() && i < AValues.size(); ++i)
        AState.Values[targets[i]] = DDMShowValue(AValues[i]);
    // The abnormal stage's growth is the stable model's growth too.
    if (AModel == ddmStage)
        AState.Values["j1"] = AState.Value("k1");
    for (const std::string& t : targets) {
        const std::string prefix = t.substr(0, t.size() - 1);
        const auto names = DDMScenarioNames(prefix);
        if (names[0] != t)
            continue;
        AState.Values[names[1]] = AState.Value(t);
        AState.Values[names[2]] = AState.Value(t);
    }
}

const std::vector<std::string>& DDMCalcTargets() {
    static const std::vector<std::string> targets = {"c2",    "d2",    "e2",    "f2",    "g2",    "h1",    "lbli1",
                                                     "lblo1", "lblp1", "lblq1", "h2",    "lbli2", "lblo2", "lblp2",
                                                     "lblq2", "h3",    "lbli3", "lblo3", "lblp3", "lblq3"};
    return targets;
}

void ApplyDDMCalc(const std::vector<std::string>& AValues, TDDMState& AState) {
    const std::vector<std::string>& targets = DDMCalcTargets();
    for (std::size_t i = 0; i < targets.size() && i < AValues.size(); ++i)
        AState.Values[targets[i]] = DDMShowValue(AValues[i]);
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
