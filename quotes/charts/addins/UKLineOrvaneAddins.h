#pragma once

// The research view's marks on the price pane: TKLineOrvaneLightAddin
// ("KLineOrvaneLightAddin"), one glyph per bar on which analysts changed
// their rating, and TKLineOrvaneTargetPriceAddin
// ("TKLineOrvaneTargetPriceAddin"), the band of target prices behind the
// bars. The research item answers on a worker thread; the answer is posted
// to the frame's thread, addressed to the add-in's weak handle, and read
// there. Main thread only; the add-ins run inside their pane's handlers, which
// the graphics frame checks, and the buttons are virtual controls, which check
// it themselves (platform::ThreadAffinity).

#include "platform/msgwin/WeakRef.h"
#include "platform/thread/ThreadAffinity.h"
#include "quotes/charts/addins/KLineAddinBase.h"
#include "quotes/charts/addins/OrvaneIntf.h"
#include "widgets/frame/GPButton.h"

#include <memory>
#include <string>
#include <vector>

namespace quotes::charts::addins {

// Caption and colour key of one rating flag.
struct TFlagGlyph {
    std::string Caption;
    const char* ColorKey = "HQC_ORVANE_NUM_WHITE";
};
TFlagGlyph GetFlagGlyph(int flag);
// The glyph of the flags merged on one bar, in arrival order.
TFlagGlyph GetMergedGlyph(const std::vector<int>& flags);
// The marker font's pixel height for a bar width: the width + 4, at most 13.
int MarkerFontHeight(int kLineWidth);

class TGPLightButton : public widgets::TGPButton {
public:
    explicit TGPLightButton(widgets::TGraphicsObject* AOwner);
    std::string_view ClassName() const override { return "TGPLightButton"; }
    void Draw(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;

    int Date() const { return FDate; }
    void SetDate(int v) { FDate = v; }
    int KLineDate() const { return FKLineDate; }
    void SetKLineDate(int v) { FKLineDate = v; }
    std::vector<int>& BuyFlags() { return m_arrayBuyFlags; }
    const char* ColorKey() const { return m_colorKey; }
    void SetGlyph(const TFlagGlyph& g);

private:
    int FDate = 0;
    int FKLineDate = 0;
    std::vector<int> m_arrayBuyFlags;
    const char* m_colorKey = "HQC_ORVANE_NUM_WHITE";
};

class TKLineOrvaneLightAddin : public TKLineAddinEx {
public:
    ~TKLineOrvaneLightAddin() override;

    std::string Name() const override { return "KLineOrvaneLightAddin"; }
    void InitAddin() override;
    void SetEnable(bool bEnable) override;
    void FireAddinRequest() override;
    void OnChangeCode() override;
    void RecalcAllDrawData() override;
    bool OnKeyDown(std::uint16_t CharCode, int KeyData) override;
    bool OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnMouseMove(std::uint32_t uFlags, gfx::Point& ptMouse) override;

    void SetOrvaneManager(std::shared_ptr<IOrvaneManager> m) { m_OrvaneManager = std::move(m); }
    // On the frame's thread, once the research item's answer arrived.
    void OnOrvaneDataArrived(int requestType);
    const std::vector<TGPLightButton*>& Markers() const { return m_lstLightButtons; }
    const gfx::Font& MarkerFont() const { return m_hFont; }

private:
    void CreateMarkerFont();
    void BuildLightButtons();
    void RepositionLightButtons();
    void ClearLightButtons();
    void LetGoOf(const TGPLightButton& b);
    void OnMarkerClicked(const TGPLightButton& b);

    std::shared_ptr<IOrvaneManager> m_OrvaneManager;
    std::vector<TZrOrvaneLightDataItem> m_lstOrvaneItem;
    bool m_bHasList = false;
    gfx::Font m_hFont;
    std::vector<TGPLightButton*> m_lstLightButtons;
    int m_nTextWidth = 0;
    std::shared_ptr<IOrvaneItem> m_iLastOrvaneItem;
    bool m_bRequested = false;
    platform::WeakFactory<TKLineOrvaneLightAddin> m_weak{this};
    platform::ThreadAffinity FThread;
};

class TKLineOrvaneTargetPriceAddin : public TKLineAddinEx {
public:
    ~TKLineOrvaneTargetPriceAddin() override;

    std::string Name() const override { return "TKLineOrvaneTargetPriceAddin"; }
    void InitAddin() override;
    void SetEnable(bool bEnable) override;
    void FireAddinRequest() override;
    double GetHighestValue() override;
    double GetLowestValue() override;
    void OnChangeCode() override;
    void RecalcAllDrawData() override;
    void PaintBkgndBefore(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;
    void PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;
    bool OnKeyDown(std::uint16_t CharCode, int KeyData) override;
    bool OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnMouseMove(std::uint32_t uFlags, gfx::Point& ptMouse) override;

    void SetOrvaneManager(std::shared_ptr<IOrvaneManager> m) { m_OrvaneManager = std::move(m); }
    void OnOrvaneDataArrived(int requestType);
    bool HadData() const { return m_bHadData; }
    widgets::TGPButton* DetailButton() const { return m_btnHint; }

private:
    void ReadValues(IOrvaneItem& item);
    void OnDetailClicked();

    std::shared_ptr<IOrvaneManager> m_OrvaneManager;
    // The item asked last: the manager keeps items only while someone
    // holds them, and the answer is read from this one.
    std::shared_ptr<IOrvaneItem> m_item;
    double m_dHigh = 0, m_dLow = 0, m_dAvg = 0;
    bool m_bHadData = false;
    widgets::TGPButton* m_btnHint = nullptr;
    platform::WeakFactory<TKLineOrvaneTargetPriceAddin> m_weak{this};
    platform::ThreadAffinity FThread;
};

// "最高目标价: 12.35元": the value rounded to two decimals in the shortest form.
std::string TargetPriceLabel(const char* title, double value);

}  // namespace quotes::charts::addins
