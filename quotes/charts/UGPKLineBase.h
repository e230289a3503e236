#pragma once

// TGPKLineBase: the common base of the panes of one candlestick chart (the
// price pane and the indicator panes). It hosts the pane's add-ins, links
// the enclosing container, keeps the 56-pixel right axis strip, the plot and
// MA clip regions, the counted lock of the child controls and the grid-step
// object of the automatic price axis, and declares the operations every pane
// overrides. Main thread only; the graphics object base checks it
// (platform::ThreadAffinity).

#include "quotes/charts/KLineAddin.h"
#include "widgets/chart/BkgndStrip.h"
#include "widgets/chart/ChartLines.h"
#include "widgets/frame/HQBaseWidget.h"

#include <cstdint>
#include <string>

struct TCtuloGrad;

namespace core::rtti {
class TPublishedRegistry;
}

namespace quotes::charts {

class IKLineDataSource;
class TGPKLineContainer;

// The add-in factories of the program, filled by the add-in module.
TKLineAddinFactories& KLineAddinFactories();

class TGPKLineBase : public widgets::THQBaseWidget, public IKLineAddinHost {
public:
    TGPKLineBase();
    ~TGPKLineBase() override;

    std::string_view ClassName() const override { return "TGPKLineBase"; }
    // The indicator-edit menu's one item.
    static constexpr int kTagIndexEdit = 8;

    // ---- operations every pane overrides ----
    virtual void InitAddinData() {}
    virtual gfx::Rect GetGlyphRect() const { return GetControlRect(); }
    virtual void RecalcAllDrawData() {}
    virtual bool PrepareData() { return false; }
    virtual void Refresh(bool bNoRecalc) { (void)bNoRecalc; }
    virtual void UpdateInfoText(int nCycle, bool bInvalidate) {
        (void)nCycle;
        (void)bInvalidate;
    }
    virtual void OnModifyParam() {}
    virtual void OnChangeCycle(int nCycle) { (void)nCycle; }
    virtual bool CanModifyParam() const { return true; }
    virtual void InitLayoutMetrics() { m_nGpKLine_Right_Indent = 56; }

    // ---- the widget base ----
    // A press over a chart line of this pane selects it (and no other line
    // of the container); the answer is whether one was hit.
    bool OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    // A right click on a chart line of this pane offers "编辑(&E)", which
    // opens the parameter dialog; the answer is whether a line was hit.
    bool OnRButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    // A double click on the right axis strip opens the parameter dialog
    // (with ClickShowDialog and when the pane allows it).
    bool OnLButtonDblClk(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    void OnInitialize() override;
    void OnSizeChange() override;
    void OnGlyphChange() override;
    void PaintControls(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;

    // ---- IKLineAddinHost ----
    double HighestValue() const override { return 0; }
    double LowestValue() const override { return 0; }
    void SetLockVirtualControlList(bool bLock) override { m_lockControls.Set(bLock); }
    const widgets::KDataArray& KLineData() const override;
    // Posts message 2074 to the page frame (which merges a burst into one).
    void PostAddinRefresh(bool bNoRecalc) override;

    // ---- add-ins ----
    bool RegisterAddin(const std::string& name, std::unique_ptr<TKLineAddin> addin);
    bool UnRegisterAddin(const std::string& name) { return m_lstKLineAddin.UnRegisterAddin(name); }
    TKLineAddin* GetAddinByName(const std::string& name) const { return m_lstKLineAddin.GetAddinByName(name); }
    const TKLineAddinList& Addins() const { return m_lstKLineAddin; }
    const std::string& AddinsText() const { return m_lstKLineAddin.Addins(); }
    void SetAddinsText(const std::string& v) { m_lstKLineAddin.SetAddins(v, &KLineAddinFactories()); }

    // ---- data ----
    IKLineDataSource* Source() const { return m_src; }
    virtual void SetSource(IKLineDataSource* s) { m_src = s; }
    TGPKLineContainer* Container() const { return m_pContainer; }
    bool ControlsLocked() const { return m_lockControls.Locked(); }
    int RightIndent() const { return m_nGpKLine_Right_Indent; }
    // The right axis strip (object coordinates).
    gfx::Rect GetFocusRect() const;

    // ---- layout attributes ----
    bool ShowRButtonMenu() const { return FShowRButtonMenu; }
    void SetShowRButtonMenu(bool v) { FShowRButtonMenu = v; }
    bool ClickShowDialog() const { return FClickShowDialog; }
    void SetClickShowDialog(bool v) { FClickShowDialog = v; }
    bool ShowConfigButton() const { return FShowConfigButton; }
    void SetShowConfigButton(bool v) { FShowConfigButton = v; }
    const std::string& OnDbClickSwitchPage() const { return FOnDbClickSwitchPage; }
    void SetOnDbClickSwitchPage(const std::string& v) { FOnDbClickSwitchPage = v; }

    // Hit-tests this pane's lines of the container's list at an object point.
    bool SelectChartLineAt(gfx::Point pt);
    bool SelectLine() const { return m_bSelectLine; }

    // Counts child-control repaints the lock deferred (tests and the frame).
    int DeferredControlRepaints() const { return m_nControlRepaints; }

    // A marked info strip is redrawn in the cached background before it is
    // shown, the rest of the background untouched; under a clip of many
    // rectangles the background reaches the window one rectangle at a time.
    void PaintGP(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;

protected:
    // Background fill of the whole object.
    void FillBackground(gfx::Canvas& dc, const gfx::Rect& rc) const;
    gfx::Color Scheme(const char* key) const;
    TCtuloGrad* Graduation();

    // The info line or title strip (object coordinates), which follows the
    // cross-hair, and what is drawn from it upwards: the strip's content
    // stays inside the strip, what lies over it may reach beyond.
    virtual gfx::Rect InfoStripRect() const { return {}; }
    virtual void DrawInfoStrip(gfx::Canvas& dc) { (void)dc; }
    // Ends PaintBkgnd: keeps the pixels under the strip, then draws it.
    void FinishBkgndWithInfoStrip(gfx::Canvas& dc);
    // Marks the strip for repaint and, with bInvalidate, invalidates it.
    void InvalidateInfoStrip(bool bInvalidate);

    IKLineDataSource* m_src = nullptr;
    int m_nGpKLine_Right_Indent = 56;
    TGPKLineContainer* m_pContainer = nullptr;
    gfx::Rect m_rcGlyph;
    widgets::TLineMgr m_lineMgr;
    TKLineAddinList m_lstKLineAddin;
    // Plot less the right strip, and that less the MA title row.
    gfx::Rect m_rcGlyphClip;
    gfx::Rect m_rcMAClip;
    bool m_bInvalidateInfoText = true;
    bool m_bInvalidateKLine = true;
    bool m_bLockIndex = false;
    bool m_bSelectLine = false;
    TVirtualControlListLock m_lockControls;
    int m_nControlRepaints = 0;

private:
    bool FShowConfigButton = false;
    bool FShowRButtonMenu = true;
    bool FClickShowDialog = true;
    std::string FOnDbClickSwitchPage = "default";
    TCtuloGrad* m_Graduation = nullptr;
    widgets::TBkgndStrip m_infoStrip;
};

// The published attributes of the chart classes ("TGPKLineBase" and below).
void RegisterChartPublishedClasses(core::rtti::TPublishedRegistry& reg);

}  // namespace quotes::charts
