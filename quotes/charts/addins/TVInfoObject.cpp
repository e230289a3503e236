// The K-line data window on air ("KLINEINFOTV"): a short item list in the
// large font.

#include "core/contracts/ISession.h"
#include "core/format/ZrFormat.h"
#include "quotes/charts/KLineDataSource.h"
#include "quotes/charts/addins/TVCharts.h"
#include "widgets/UGdiMgr.h"
#include "widgets/frame/GraphicsFrame.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace quotes::charts::addins {

namespace {

constexpr const char* kWhite = "HQC_TEXT";
constexpr const char* kYellow = "HQC_CAPTIONGRADIENT2";
constexpr const char* kGray = "HQC_TEXT";

}  // namespace

void TGPKLineInfoObjectTV::InitLayoutMetrics() {
    TGPKLineInfoObject::InitLayoutMetrics();
    m_nGpKLine_Right_Indent = 120;
}

void TGPKLineInfoObjectTV::InitFonts() { m_fnt10 = widgets::TGdiMgr::GetInstance().GetFont(kTVItemFont); }

// Builds the pieces for bar nCycle and hands them over only at the end, so an early return leaves
// the pieces of the previous call in place.
void TGPKLineInfoObjectTV::UpdateInfoText(int nCycle, bool bInvalidate) {
    (void)bInvalidate;  // the strip is always repainted
    if (!m_src)
        return;
    // The price pane asks with -1 for its newest bar.
    if (nCycle == -1)
        nCycle = m_src->BarCount() - 1;
    if (nCycle < 0)
        return;
    // The reads through at() below have no bounds check, so a bar that one of these series does
    // not reach ends the call: for nCycle 5, a series of five values returns and one of six
    // passes.
    for (std::int32_t item : {2, 102, 133, 7, 8, 103, 104, 6, 5, 4})
        if (m_src->Series(item).size() <= static_cast<std::size_t>(nCycle))
            return;
    const auto at = [&](std::int32_t item) { return m_src->Series(item)[static_cast<std::size_t>(nCycle)]; };
    TGPKLine* price = m_pContainer ? m_pContainer->PricePane() : nullptr;
    // Without a price pane the cycle counts as 1120, which lies in the dayLike range and outside
    // the one that adds the time.
    const int cycle = price ? price->CycleType() : 1120;
    const std::unique_ptr<lines::IKLineInfoFormats> fmt = ColumnFormats();

    std::vector<lines::TInfoPiece> items;
    const auto keyed = [&](const char* name, std::string text, const char* key) {
        items.push_back({name, std::move(text), key, 0});
    };
    const auto coloured = [&](const char* name, std::string text, gfx::Color c) {
        items.push_back({name, std::move(text), {}, c});
    };
    const ZrPtr<IZrSecurity> sec = ParentFrame() ? ParentFrame()->GetSecurityByCode(m_src->SecurityID()) : nullptr;
    if (sec)
        keyed("股票名称", TVSecurityName(sec->GetStockName()) + "  ", kWhite);
    const bool dayLike = cycle >= 1120 && cycle <= 1123;
    // ref serves only to colour the values. The previous settlement needs both the "settle" item
    // and a cycle from 1120 to 1123; otherwise the previous close is taken.
    const double ref = m_items.Shows("settle") && dayLike ? at(kItemPrevSettle) : at(kItemPrevClose);
    const double close = at(kItemClose);
    if (m_items.Shows("date")) {
        keyed("日期", core::format::Format("%.8d", {m_src->BarDate(nCycle)}) + " ", kWhite);
        if (cycle >= 1124 && cycle <= 1128) {
            const int t = m_src->BarTime(nCycle);
            // BarTime holds hours, minutes and seconds as one number: 93500 gives 93500 / 10000 =
            // 9 and 935 % 100 = 35, shown as 09:35.
            keyed("时间", core::format::Format("%.2d:%.2d", {t / 10000, t / 100 % 100}), kWhite);
        }
    }
    if (m_items.Shows("close")) {
        keyed("收盘价标题", "收", kYellow);
        coloured("收盘价值", fmt->Format("NewPrice", close) + " ", fmt->ValueColor("NewPrice", close, ref));
    }
    if (m_items.Shows("change")) {
        keyed("涨跌和涨跌幅标题", "幅", kYellow);
        // The number comes from series 133, while its colour is asked for with the close and ref,
        // as for the price itself.
        coloured("涨跌和涨跌幅的值", fmt->Format("MinuteChangeRange", at(133)) + "% ",
                 fmt->ValueColor("MinuteChangeRange", close, ref));
    }
    if (m_items.Shows("volume")) {
        keyed("成交量的标题", "量", kWhite);
        keyed("成交量的值", fmt->Format("KLineVolume", at(kItemVolume)) + " ", kGray);
    }
    m_items.SetPieces(std::move(items));
    SetHasPaintedBkgnd(false);
    Invalidate(false);
}

}  // namespace quotes::charts::addins
