#pragma once

// TKLineFQuanAddin ("KLineFQuanAddin"): the chart-wide ex-rights adjustment
// of the price pane's data (none, backward, forward; the space bar cycles
// it) and one small button above the bars at every ex-rights date, which
// adjusts from that date only. The data layer adjusts; this only tells the
// data object the mode and the date. Main thread only; the add-ins run inside
// their pane's handlers, which the graphics frame checks, and the buttons are
// virtual controls, which check it themselves (platform::ThreadAffinity).

#include "platform/thread/ThreadAffinity.h"
#include "quotes/charts/KLineAddinIntf.h"
#include "quotes/charts/addins/KLineAddinBase.h"
#include "widgets/frame/GPButton.h"

#include <vector>

namespace quotes::charts::addins {

// Modes as the data object takes them.
inline constexpr std::int32_t kAFNone = 1136;
inline constexpr std::int32_t kAFForward = 1137;
inline constexpr std::int32_t kAFBackward = 1138;
// The data item of the ex-rights events (one yyyymmdd date per event).
inline constexpr std::int32_t kItemExRights = 9;

class TGPFQButton : public widgets::TGPButton {
public:
    explicit TGPFQButton(widgets::TGraphicsObject* AOwner);
    std::string_view ClassName() const override { return "TGPFQButton"; }
    void Draw(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;

    bool IsDown() const { return FIsDown; }
    void SetIsDown(bool v) { FIsDown = v; }
    bool BackFQuan() const { return FBackFQuan; }
    void SetBackFQuan(bool v) { FBackFQuan = v; }
    double Date() const { return FDate; }
    void SetDate(double v) { FDate = v; }
    bool MasterButton() const { return FMasterButton; }
    void SetMasterButton(bool v) { FMasterButton = v; }
    // "┏" backward, "┓" forward.
    const char* Glyph() const { return FBackFQuan ? "┏" : "┓"; }

private:
    bool FBackFQuan = true;
    bool FIsDown = false;
    double FDate = 0;
    bool FMasterButton = false;
};

class TKLineFQuanAddin : public TKLineAddinEx, public IKLineAuthorityAddin {
public:
    ~TKLineFQuanAddin() override;

    std::string Name() const override { return kFQuanAddinName; }
    bool OnKeyDown(std::uint16_t CharCode, int KeyData) override;
    bool OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnMouseMove(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    void OnChangeCode() override;
    void RecalcAllDrawData() override;

    int Authority() const override { return FAuthority; }
    void SetAuthority(int value) override;

    // The buttons' click handler.
    void OnClickedButton(widgets::TGPVirtualControl* Sender, gfx::Point ptMouse);
    const std::vector<TGPFQButton*>& Buttons() const { return m_lstButtons; }

private:
    void ApplyAuthority();
    void ClearButtons();
    void CreateButtons();
    void RepositionButtons();
    // Forward from S: S and the earlier buttons pressed, the latest of them
    // the anchor.
    void ForwardFrom(const TGPFQButton& S);

    int FAuthority = 0;
    std::vector<TGPFQButton*> m_lstButtons;
    platform::ThreadAffinity FThread;
};

}  // namespace quotes::charts::addins
