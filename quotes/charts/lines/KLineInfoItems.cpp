/*
 * Turns one bar of a K-line source into a list of coloured text pieces and draws such a list as a
 * strip. UpdateInfoText settles the bar, checks that the basic items reach it, then appends pieces
 * in a fixed order, whatever the order of keys in the layout text. PaintKLineInfo works from the
 * finished list alone, so a new layout text shows only after the next rebuild.
 */
#include "quotes/charts/lines/KLineInfoItems.h"

#include "core/format/ZrFormat.h"
#include "quotes/charts/KLineDataSource.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>

namespace quotes::charts::lines {

namespace {

constexpr const char* kYellow = "HQC_CAPTIONGRADIENT2";
constexpr const char* kWhite = "HQC_TEXT";
// Same scheme key as kWhite, so values marked grey and labels marked white share one colour.
constexpr const char* kGray = "HQC_TEXT";

double At(IKLineDataSource& src, std::int32_t item, int n) {
    const auto s = src.Series(item);
    // A series too short for the bar reads as 0. Items 105, 106 and 107 rely on this, as
    // UpdateInfoText does not test their length.
    return n >= 0 && static_cast<std::size_t>(n) < s.size() ? s[n] : 0.0;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // bytes of non-ASCII text can be where char is signed.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

}  // namespace

void TKLineInfoItems::SetShowItemConfig(std::string_view v) {
    // The default list has no zelmcode, settle, position or positioninc, so "all" leaves these
    // out; a layout text must name them.
    if (v == "all")
        FShowItemConfig = kDefaultShowItemConfig;
    else if (v == "null")
        FShowItemConfig.clear();
    else
        FShowItemConfig = v;
}

bool TKLineInfoItems::Shows(std::string_view key) const {
    // A layout with "positioninc" therefore also shows "position". An empty layout matches none of
    // the keys used here.
    return Lower(FShowItemConfig).find(Lower(key)) != std::string::npos;
}

bool TKLineInfoItems::UpdateInfoText(IKLineDataSource& src, IKLineInfoFormats& fmt, std::int32_t nCycleType,
                                     int nCycle) {
    const int total = src.BarCount();
    int n = nCycle;
    // With 250 bars, -1 and 300 both become 249. With no bars the result is -1 and is refused
    // below, as is any other negative nCycle.
    if (n == -1 || n > total - 1)
        n = total - 1;
    if (n < 0)
        return false;
    // Tested before the list is cleared, so a bar whose series are still being filled cannot leave
    // a half-built strip.
    for (std::int32_t item : {2, 102, 133, 7, 8, 103, 104, 6, 5, 4})
        if (src.Series(item).size() <= static_cast<std::size_t>(n))
            return false;
    m_TextList.clear();

    const bool dayLike = nCycleType >= 1120 && nCycleType <= 1123;
    // The prices are coloured against this value: the previous settlement only for cycle types
    // 1120 to 1123 in a market that compares so, otherwise the previous close.
    const double ref =
        dayLike && fmt.NewPriceComparesWithPrevSettle() ? At(src, kItemPrevSettle, n) : At(src, kItemPrevClose, n);
    const double close = At(src, kItemClose, n);
    auto label = [&](const char* name, const char* text, const char* key) {
        m_TextList.push_back({name, text, key, 0});
    };
    auto value = [&](const char* name, std::string text, gfx::Color c) {
        m_TextList.push_back({name, std::move(text), {}, c});
    };
    auto valueKey = [&](const char* name, std::string text, const char* key) {
        m_TextList.push_back({name, std::move(text), key, 0});
    };
    auto price = [&](const char* labelName, const char* labelText, const char* valueName, std::int32_t item) {
        label(labelName, labelText, kWhite);
        const double v = At(src, item, n);
        value(valueName, fmt.Format("NewPrice", v), fmt.ValueColor("NewPrice", v, ref));
    };

    if (Shows("zelmcode")) {
        const std::string code = src.SecurityID();
        std::optional<std::string> title;
        if (SecurityTitle)
            title = SecurityTitle(code);
        else if (!code.empty())
            title = code + "[" + src.SecurityName() + "] ";
        if (title)
            valueKey("股票标题", std::move(*title), "HQC_TEXT");
    }
    if (Shows("date")) {
        valueKey("日期", core::format::Format("%.8d", {src.BarDate(n)}), "HQC_TEXT");
        if (nCycleType >= 1124 && nCycleType <= 1128) {
            const int t = src.BarTime(n);
            // A time of 93500 gives 93500 / 10000 = 9 and 935 % 100 = 35, shown as 09:35; the last
            // two digits are dropped.
            valueKey("时间", core::format::Format("%.2d:%.2d", {t / 10000, t / 100 % 100}), "HQC_TEXT");
        }
    }
    if (Shows("close")) {
        label("收盘价标题", "收", kYellow);
        value("收盘价值", fmt.Format("NewPrice", close), fmt.ValueColor("NewPrice", close, ref));
    }
    if (Shows("change")) {
        label("涨跌和涨跌幅标题", "幅", kYellow);
        // The text joins two items, such as "1.25%(0.13)", but its colour comes from the close
        // against the reference, as for the close itself.
        value("涨跌和涨跌幅的值",
              fmt.Format("MinuteChangeRange", At(src, 133, n)) + "%(" + fmt.Format("Change", At(src, 102, n)) + ")",
              fmt.ValueColor("MinuteChangeRange", close, ref));
    }
    if (Shows("open"))
        price("开盘价的标题", "开", "开盘价的值", kItemOpen);
    if (Shows("high"))
        price("最高价的标题", "高", "最高价的值", kItemHigh);
    if (Shows("low"))
        price("最低价的标题", "低", "最低价的值", kItemLow);
    if (Shows("average"))
        price("均价的标题", "均", "均价的值", kItemAverage);
    if (Shows("settle")) {
        label("结算价", "结", kWhite);
        value("结算价格", fmt.Format("NewPrice", At(src, 107, n)), fmt.ValueColor("Change", At(src, 102, n), 0));
    }
    if (Shows("position")) {
        label("持仓量", "仓", kWhite);
        valueKey("持仓量", fmt.Format("KLineVolume", At(src, 105, n)), kGray);
    }
    if (Shows("volume")) {
        label("成交量的标题", "量", kWhite);
        valueKey("成交量的值", fmt.Format("KLineVolume", At(src, kItemVolume, n)), kGray);
    }
    if (Shows("positioninc")) {
        label("增仓", "增", kWhite);
        const double v = At(src, 106, n);
        std::string text = fmt.Format("PositionInc", v);
        // A format may yield an empty text; "0" keeps the label from standing alone.
        value("增仓量", text.empty() ? "0" : text, fmt.ValueColor("PositionInc", v, 0));
    }
    if (Shows("changehand")) {
        label("换手率的标题", "换", kWhite);
        valueKey("换手率的值", fmt.Format("MinuteChangeRange", At(src, 104, n)) + "%", kGray);
    }
    if (Shows("fluc")) {
        label("振幅的标题", "振", kWhite);
        valueKey("振幅的值", fmt.Format("MinuteFluctuation", At(src, 103, n)) + "%", kGray);
    }
    if (Shows("amount")) {
        label("成交额的标题", "额", kWhite);
        valueKey("成交额的值", fmt.Format("Amount", At(src, kItemAmount, n)), kGray);
    }
    return true;
}

void PaintKLineInfo(gfx::Canvas& dc, const gfx::Rect& rc, const std::vector<TInfoPiece>& pieces,
                    const std::function<gfx::Color(const char* key)>& colorOf, const gfx::Font* font) {
    const gfx::CanvasState saved = dc.saveState();
    dc.setPen(gfx::Pen::solid(colorOf("HQC_BORDER")));
    dc.setBrush(gfx::Brush::solid(colorOf("HQC_SHRINKARROW_COLOR")));
    dc.rectangle({rc.left, rc.top, rc.right - rc.left + 1, rc.bottom - rc.top + 1});
    if (!pieces.empty()) {
        dc.setBkMode(gfx::BkMode::Transparent);
        if (font)
            dc.setFont(*font);
        int x = 0;
        for (const TInfoPiece& p : pieces) {
            // A piece with a key follows the scheme at each paint; one without keeps the colour
            // computed when the list was built.
            dc.setTextColor(p.ColorKey.empty() ? p.Color : colorOf(p.ColorKey.c_str()));
            dc.textOut(x + 3, 4, p.Value);
            x += dc.textExtent(p.Value).cx + 3;
        }
    }
    dc.restoreState(saved);
}

}  // namespace quotes::charts::lines
