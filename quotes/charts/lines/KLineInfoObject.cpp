/*
 * Hosts the data window's item list in a chart pane and supplies what the list needs from its
 * surroundings: column formats and the security title from the parent frame, the cycle type from
 * the container's price pane. UpdateInfoText rebuilds the pieces and asks for a repaint,
 * PaintBkgnd draws them, and OnChangeCode empties them. The registration at the end makes the pane
 * creatable by name and its layout text readable and writable as a property.
 */
#include "quotes/charts/lines/KLineInfoObject.h"

#include "core/contracts/ISession.h"
#include "core/format/ZrFormat.h"
#include "core/log/AppLogs.h"
#include "core/rtti/PublishedClass.h"
#include "platform/text/Text.h"
#include "quotedata/uZrHQFormatUtils.h"
#include "quotes/charts/KLineDataSource.h"
#include "quotes/charts/UGPKLine.h"
#include "quotes/charts/UGPKLineContainer.h"
#include "widgets/UGdiMgr.h"
#include "widgets/frame/WidgetRegistry.h"
#include "widgets/pageframe/GraphicsFrameEx.h"

#include <exception>
#include <optional>
#include <utility>

namespace quotes::charts::lines {

namespace {

// The market's column formats as the data window asks for them. A market
// without a column, or a column whose format text is malformed, still shows
// the value: as a plain number in the text colour.
class TColumnFormats final : public IKLineInfoFormats {
public:
    TColumnFormats(std::function<const quotedata::TZrHQFormatItem*(std::string_view)> AFormats, gfx::Color APlain)
        : FFormats(std::move(AFormats)), FPlain(APlain) {}

    std::string Format(std::string_view column, double value) override {
        if (const quotedata::TZrHQFormatItem* item = Item(column)) {
            try {
                return item->CalcAndFormat(value);
            } catch (const std::exception& e) {
                // Two decimals instead; one line per column, not per repaint.
                AppLog::CaughtOnce("K-line info column " + std::string(column), e);
            }
        }
        // Reached without a format item or after one has thrown; 12.5 then shows as 12.50.
        return core::format::Format("%.2f", {value});
    }
    gfx::Color ValueColor(std::string_view column, double value, double reference) override {
        const quotedata::TZrHQFormatItem* item = Item(column);
        return item ? item->GetColor(value, reference, false) : FPlain;
    }
    bool NewPriceComparesWithPrevSettle() override {
        const quotedata::TZrHQFormatItem* item = Item("NewPrice");
        // Without a "NewPrice" item the answer is false, which makes the previous close the
        // reference for colours.
        return item && platform::text::asciiEqualNoCase(item->GetCompareString(), "PrevSettle");
    }

private:
    const quotedata::TZrHQFormatItem* Item(std::string_view column) const {
        return FFormats ? FFormats(column) : nullptr;
    }
    std::function<const quotedata::TZrHQFormatItem*(std::string_view)> FFormats;
    gfx::Color FPlain;
};

}  // namespace

TGPKLineInfoObject::TGPKLineInfoObject() {
    // Frame and source are looked up at each call, so the function stays right when the security
    // changes. Without a source or a frame of this type it gives null, and values fall back to
    // plain numbers.
    FFormats = [this](std::string_view AName) -> const quotedata::TZrHQFormatItem* {
        auto* frame = dynamic_cast<::widgets::TGraphicsFrameEx*>(ParentFrame());
        return frame && m_src ? frame->GetFormatItem(m_src->SecurityID(), AName) : nullptr;
    };
    // The title is the frame's security for the shown code: its stock code
    // and name, or nothing when the frame knows none.
    m_items.SecurityTitle = [this](const std::string& code) -> std::optional<std::string> {
        // An empty code is not looked up; it counts as no security, and the title piece is left
        // out.
        ZrPtr<IZrSecurity> sec = ParentFrame() && !code.empty() ? ParentFrame()->GetSecurityByCode(code) : nullptr;
        if (!sec)
            return std::nullopt;
        return sec->GetStockCode() + "[" + sec->GetStockName() + "] ";
    };
}

void TGPKLineInfoObject::OnInitialize() {
    Thread().check();
    TGPKLineBase::OnInitialize();
    // Virtual, so a derived pane can choose its own font here. Until this has run m_fnt10 is null
    // and the strip is drawn in the canvas's current font.
    InitFonts();
}

void TGPKLineInfoObject::InitFonts() {
    Thread().check();
    m_fnt10 = ::widgets::TGdiMgr::GetInstance().GetFont(4);
}

void TGPKLineInfoObject::OnChangeCode() {
    Thread().check();
    TGPKLineBase::OnChangeCode();
    // The former security's values must not stay on screen under the new code; the strip has no
    // text until the next successful UpdateInfoText.
    m_items.Clear();
    SetHasPaintedBkgnd(false);
    Invalidate(false);
}

void TGPKLineInfoObject::UpdateInfoText(int nCycle, bool bInvalidate) {
    Thread().check();
    (void)bInvalidate;  // the strip is always repainted
    // The cycle type is known only to the price pane, so without one the strip keeps what it
    // shows.
    TGPKLine* price = m_pContainer ? m_pContainer->PricePane() : nullptr;
    if (!m_src || !price)
        return;
    const std::unique_ptr<IKLineInfoFormats> formats = ColumnFormats();
    if (!m_items.UpdateInfoText(*m_src, *formats, price->CycleType(), nCycle))
        return;
    // The text is drawn as part of the background, so the background has to count as unpainted for
    // new pieces to appear.
    SetHasPaintedBkgnd(false);
    Invalidate(false);
}

std::unique_ptr<IKLineInfoFormats> TGPKLineInfoObject::ColumnFormats() const {
    // Made anew for each rebuild, since the plain text colour is read from the scheme here. The
    // copied function still points to this object, so the result must not outlive it.
    return std::make_unique<TColumnFormats>(FFormats, Scheme("HQC_TEXT"));
}

void TGPKLineInfoObject::PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect&) {
    PaintKLineInfo(
        dc, rcRect, m_items.Pieces(), [this](const char* key) { return Scheme(key); }, m_fnt10);
}

void RegisterKLineInfoObject(::widgets::TWidgetRegistry& widgets, core::rtti::TPublishedRegistry& published) {
    widgets.RegisterWidgetClass("KLINEINFO", [] { return new TGPKLineInfoObject(); });
    using T = TGPKLineInfoObject;
    // Setting the property stores the text only; the pieces change at the next UpdateInfoText.
    core::rtti::TClassBuilder<T>(published.Register("TGPKLineInfoObject", "TGPKLineBase"))
        .String(
            "ShowItemConfig", [](const T& t) { return t.ShowItemConfig(); },
            [](T& t, const std::string& v) { t.SetShowItemConfig(v); });
}

}  // namespace quotes::charts::lines
