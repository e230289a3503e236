/*
 * Builds the title of an indicator pane for one bar as an ordered list of pieces, each coloured by
 * a scheme key or by a colour of its own. The name piece is added before any return, so the list
 * is never empty. The values of the named lines follow, and for kind 33 the market state comes
 * last. Series are read through At, so a missing value cannot cause a read past the end.
 */
#include "quotes/charts/IndexTitle.h"

#include "core/format/ZrFormat.h"
#include "quotes/charts/IndexPixelData.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace quotes::charts {

namespace {

// Entry kind - 1, in the same kind order as IndexShortName. Too many entries fail to compile, but
// too few would leave null pointers at the end, which must not reach std::string.
constexpr std::array<const char*, 45> kLongNames = {
    "VOL",
    "36乖离",
    "BIAS乖离率",
    "BOLLIN布林线",
    "BRAR能量指标",
    "CCI顺势指标",
    "佳庆指标",
    "CR综合人气",
    "DMA趋向指标",
    "DMI趋向指标",
    "EMV简易波动",
    "KDJ随机指标",
    "MACD指标",
    "梅斯线",
    "MTM动向指标",
    "OBV能量潮",
    "OSC摆动量",
    "PSY心理线",
    "ROC变动速率",
    "RSI相对强弱指标",
    "SAR停损点转向",
    "SLOWKD慢速KD指标",
    "TAPI现值率",
    "TRIX趋向指标",
    "TWR宝塔线",
    "VR成交量比率",
    "W&R威廉指标",
    "WVAD价量指标",
    "资金流向",
    "资金博弈",
    "市盈率",
    "市净率",
    "趋势",
    "AMO",
    "AH溢价",
    "VOL",
    "Zelm市场信心指数",
    "现货形态多空策略(5分钟)",
    "均线多空策略(1分钟) 参数",
    "Zelm基金仓位估算(主动型股票基金) 参数",
    "涨跌停个股数(非ST) ",
    "上涨个股数比例",
    "基差多空策略(1分钟) 参数",
    "第28名涨跌幅",
    "AMO",
};

// On failure `v` keeps what the caller put in it; the trend part of the title relies on that.
bool At(std::span<const double> s, int i, double& v) {
    if (i < 0 || static_cast<std::size_t>(i) >= s.size())
        return false;
    v = s[static_cast<std::size_t>(i)];
    return true;
}

std::string Fixed(double v, int decimals) { return core::format::FormatFixed(v, std::clamp(decimals, 0, 10)); }

// Values show on some cycles only.
bool ShowsValues(int kind, int cycle) {
    if (kind == 29 || kind == 30 || kind == 33)
        return cycle == 1120;
    if (kind == 31 || kind == 32)
        return cycle >= 1120 && cycle <= 1123;
    return true;
}

}  // namespace

std::string IndexLongName(int kind) {
    return kind >= 1 && kind <= 45 ? kLongNames[static_cast<std::size_t>(kind - 1)] : "";
}

std::vector<TTitlePiece> IndexTitlePieces(const TTitleIn& in) {
    std::vector<TTitlePiece> out;
    auto text = [&](std::string t, const char* scheme = "HQC_TEXT") { out.push_back({std::move(t), scheme, 0}); };

    std::string params;
    // The parameters of all visible lines join into one list, including lines whose name is not
    // shown: 5 and 10 from one line and 20 from the next give "(5,10,20) ".
    for (const TTitleLineIn& l : in.Lines)
        if (l.Visible)
            for (const std::string& p : l.ShownParams)
                params += (params.empty() ? "" : ",") + p;
    text(IndexLongName(in.Kind) + (in.Kind == 30 ? "(手) " : "") + (params.empty() ? " " : "(" + params + ") "));

    // A bar of 500 with 200 bars becomes 199. Without bars the result is -1, and the title ends
    // after the name.
    const int bar = std::min(in.Bar, in.BarCount - 1);
    if (bar < 0 || !ShowsValues(in.Kind, in.Cycle))
        return out;
    const int percent = in.Kind == 29 || in.Kind == 40 || in.Kind == 42 || in.Kind == 44;
    for (std::size_t i = 0; i < in.Lines.size(); ++i) {
        const TTitleLineIn& l = in.Lines[i];
        // Tested before the check for empty values, so a hidden or unnamed line that has no values
        // yet does not end the title for the lines after it.
        if (!l.Visible || !l.ShowName)
            continue;
        // A line whose item holds no bars ends the title.
        if (l.Values.empty() && !l.Tower)
            return out;
        if (l.FirstValid > bar)
            continue;
        if (i > 0)
            text(" ");
        double v = 0;
        if (l.Tower) {
            double h = 0, m = 0, lo = 0;
            // A tower line reads the three series of `in`, not its own Values, and shows all three
            // values or none.
            if (!At(in.TowerHigh, bar, h) || !At(in.TowerMid, bar, m) || !At(in.TowerLow, bar, lo))
                continue;
            text("TH:" + Fixed(h, in.Percent), "HQC_INDICA1");
            text(" ");
            text("TM:" + Fixed(m, in.Percent), "HQC_INDICA2");
            text(" ");
            text("TL:" + Fixed(lo, in.Percent), "HQC_INDICA3");
            continue;
        }
        // Items shorter than the bars show nothing past their end.
        if (!At(l.Values, bar, v))
            continue;
        std::string t = l.Name;
        // A line named MA with a second parameter of 5 shows as MA5.
        if (IsVolumeKind(in.Kind) && l.ParamCount == 2)
            t += std::to_string(static_cast<long long>(std::llround(l.SecondParam)));
        // Kind 33 shows the bare name. Otherwise, with two decimals, 12.5 adds ":12.50", and
        // ":12.50%" for the percent kinds.
        if (in.Kind != 33)
            t +=
                ":" + (in.Kind == 34 && in.AmountText ? in.AmountText(v) : Fixed(v, in.Percent)) + (percent ? "%" : "");
        out.push_back({t, "", l.Colour});
        double prev = 0;
        // The first valid bar gets no arrow, because the bar before it holds no valid value to
        // compare with. Equal values add a blank in the unchanged colour.
        if ((in.Kind == 30 || in.Kind == 37) && bar > l.FirstValid && At(l.Values, bar - 1, prev))
            text(v > prev ? "↑" : (v < prev ? "↓" : " "),
                 v > prev ? "HQC_PRICEUP" : (v < prev ? "HQC_PRICEDOWN" : "HQC_PRICESAME"));
    }
    double state = 0, support = 0, resistance = 0;
    // The resistance series decides whether this part shows. State and support are read without a
    // check: where they are too short they stay 0, which shows as 震荡 and 0.00.
    if (in.Kind == 33 && !in.TrendResistance.empty() && At(in.TrendResistance, bar, resistance)) {
        At(in.TrendState, bar, state);
        At(in.TrendSupport, bar, support);
        const long long s = std::llround(state);
        text(std::string("市场状态：") + (s == 1 ? "上升 " : (s == 2 ? "下滑 " : "震荡 ")), "HQC_INDICA1");
        text("均线支撑位：" + Fixed(support, 2) + " ", "HQC_INDICA2");
        text("均线阻力位：" + Fixed(resistance, 2) + " ", "HQC_INDICA3");
    }
    return out;
}

}  // namespace quotes::charts
