#pragma once

// TGPKLineInfoObject ("KLINEINFO"): the one-line data window of a
// candlestick chart. A pane of the chart's container that shows, for the bar
// under the cross-hair (or the newest bar), the values its "ShowItemConfig"
// asks for in the market's quote formats and colours; the price pane fills
// it whenever it rebuilds its own info line. Main thread only; the graphics
// object base checks it (platform::ThreadAffinity).

#include "quotes/charts/UGPKLineBase.h"
#include "quotes/charts/lines/KLineInfoItems.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace core::rtti {
class TPublishedRegistry;
}

namespace quotedata {
class TZrHQFormatItem;
}

namespace widgets {
class TWidgetRegistry;
}

namespace quotes::charts::lines {

inline constexpr std::uint32_t kWidgetKLineInfo = 10004;

class TGPKLineInfoObject : public TGPKLineBase {
public:
    TGPKLineInfoObject();

    std::string_view ClassName() const override { return "TGPKLineInfoObject"; }
    int GetWidgetType() const override { return static_cast<int>(kWidgetKLineInfo); }

    void OnInitialize() override;
    void OnChangeCode() override;
    // Rebuilds the pieces for bar nCycle of the price pane's data (-1 or past
    // the end: the newest bar); the old pieces stay when that bar has no
    // value yet in one of the basic items.
    void UpdateInfoText(int nCycle, bool bInvalidate) override;
    void PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;

    const std::string& ShowItemConfig() const { return m_items.ShowItemConfig(); }
    void SetShowItemConfig(const std::string& v) { m_items.SetShowItemConfig(v); }
    const std::vector<TInfoPiece>& Pieces() const { return m_items.Pieces(); }

protected:
    virtual void InitFonts();
    // The market's column formats of the shown security; a value without
    // one shows as a plain number in the text colour.
    std::unique_ptr<IKLineInfoFormats> ColumnFormats() const;

    TKLineInfoItems m_items;
    const gfx::Font* m_fnt10 = nullptr;

private:
    // The frame's number formats of the shown security's market, by column.
    std::function<const quotedata::TZrHQFormatItem*(std::string_view)> FFormats;
};

// "KLINEINFO" and the published "ShowItemConfig".
void RegisterKLineInfoObject(::widgets::TWidgetRegistry& widgets, core::rtti::TPublishedRegistry& published);

}  // namespace quotes::charts::lines
