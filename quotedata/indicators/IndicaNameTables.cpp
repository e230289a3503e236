#include "quotedata/indicators/IndicaNameTables.h"

#include <array>
#include <string_view>

namespace indicators {

namespace {

struct Names {
    std::string_view shortName;
    std::string_view caption;
};

constexpr std::array<Names, 45> kKLine{{
    {"VOL", "VOL"},
    {"B3612", "36乖离"},
    {"BIAS", "BIAS乖离率"},
    {"BOLL", "BOLLIN布林线"},
    {"BRAR", "BRAR能量指标"},
    {"CCI", "CCI顺势指标"},
    {"CHAIKIN", "佳庆指标"},
    {"CR", "CR综合人气"},
    {"DMA", "DMA趋向指标"},
    {"DMI", "DMI趋向指标"},
    {"EMV", "EMV简易波动"},
    {"KDJ", "KDJ随机指标"},
    {"MACD", "MACD指标"},
    {"MASS", "梅斯线"},
    {"MTM", "MTM动向指标"},
    {"OBV", "OBV能量潮"},
    {"OSC", "OSC摆动量"},
    {"PSY", "PSY心理线"},
    {"ROC", "ROC变动速率"},
    {"RSI", "RSI相对强弱指标"},
    {"SAR", "SAR停损点转向"},
    {"SLOWKD", "SLOWKD慢速KD指标"},
    {"TAPI", "TAPI现值率"},
    {"TRIX", "TRIX趋向指标"},
    {"TWR", "TWR宝塔线"},
    {"VR", "VR成交量比率"},
    {"W&R", "W&R威廉指标"},
    {"WVAD", "WVAD价量指标"},
    {"MF", "资金流向"},
    {"MBET", "资金博弈"},
    {"PE", "市盈率"},
    {"PB", "市净率"},
    {"BSTrend", "趋势"},
    {"AMO", "AMO"},
    {"AH", "AH溢价"},
    {"VOL", "VOL"},
    {"Zelm市场信心指数", "Zelm市场信心指数"},
    {"现货形态多空策略", "现货形态多空策略(5分钟)"},
    {"均线多空策略", "均线多空策略(1分钟) 参数"},
    {"Zelm基金仓位估算(主动型股票基金)", "Zelm基金仓位估算(主动型股票基金) 参数"},
    {"涨跌停个股数(非ST) ", "涨跌停个股数(非ST) "},
    {"上涨个股数比例", "上涨个股数比例"},
    {"基差多空策略", "基差多空策略(1分钟) 参数"},
    {"第28名涨跌幅", "第28名涨跌幅"},
    {"AMO", "AMO"},
}};

constexpr std::array<std::string_view, 6> kMinute{{"资金流向", "资金博弈", "成交单数", "多空意愿", "量比", "买卖力道"}};

}  // namespace

std::string IndicatorShortName(int32_t id) {
    if (id >= 1 && id <= 45)
        return std::string(kKLine[static_cast<std::size_t>(id - 1)].shortName);
    if (id >= 51 && id <= 56)
        return std::string(kMinute[static_cast<std::size_t>(id - 51)]);
    return {};
}

std::string IndicatorCaption(int32_t id) {
    if (id >= 1 && id <= 45)
        return std::string(kKLine[static_cast<std::size_t>(id - 1)].caption);
    if (id >= 51 && id <= 56)
        return std::string(kMinute[static_cast<std::size_t>(id - 51)]);
    return {};
}

}  // namespace indicators
