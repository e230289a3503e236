#pragma once

// TGPCustomToolBar ("CUSTOMTOOLBAR"): a toolbar whose buttons are the
// sub-sectors of one F7 sector, rebuilt whenever the F7 data manager has
// loaded its sector list. A click makes its sub-sector current, shows it in
// the linked F7 list and runs an optional script; buttons that do not fit
// are hidden and offered in a " 更多..." menu. Main thread only; the graphics
// object and virtual control bases check it (platform::ThreadAffinity).

#include "quotedata/IF7DataMgr.h"
#include "quotes/controls/GPToolBar.h"

#include <string>
#include <vector>

namespace quotes::special {

class TGPF7DynamicReport;

class TGPCustomToolBarButton : public controls::TGPToolBarButton {
public:
    using TGPToolBarButton::TGPToolBarButton;
    std::string_view ClassName() const override { return "TGPCustomToolBarButton"; }
    // The toolbar's click handling once (an enabled button), then the button
    // is marked toggled.
    void OnClicked(::widgets::TGPVirtualControl* Sender, gfx::Point ptMouse) override;
};

class TGPCustomToolBar : public controls::TGPToolBar {
public:
    static constexpr int kFitWidth = 75;
    static constexpr int kMoreRoom = 40;

    ~TGPCustomToolBar() override;
    std::string_view ClassName() const override { return "TGPCustomToolBar"; }

    void OnInitialize() override;
    void OnGlyphChange() override;
    bool OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) override;
    void PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;
    // Only the widget base's code handling.
    bool SetCode(const quotedata::CodeData& Code, bool ANotifyOnly) override {
        return ::widgets::THQBaseWidget::SetCode(Code, ANotifyOnly);
    }
    void OnButtonClicked(controls::TGPToolBarButton* button) override;
    // Lays the buttons out from the left; those past the right edge less 40
    // pixels (and all after the first of them) are hidden behind " 更多...".
    void ArrangeButtons() override;

    // Builds the buttons from the context's sector named SectorName.
    void RebuildButtons();
    // The next button after the toggled one (the first after the last or
    // before a hidden one) receives a click.
    void SwitchTabButton();
    // Opens the overflow menu and applies the choice.
    void OnMoreClicked();
    // The overflow menu as it would open now.
    const std::vector<::widgets::TMenuItem>& MoreMenu() const { return m_moreMenu; }
    controls::TGPToolBarButton* MoreButton() const { return m_btnMore; }
    TGPF7DynamicReport* F7Report() const;

    const std::string& SectorName() const { return FSectorName; }
    void SetSectorName(const std::string& v) { FSectorName = v; }
    const std::string& CurSector() const { return FCurSector; }
    void SetCurSector(const std::string& Value);
    const std::string& S_doCommand() const { return FS_doCommand; }
    void SetS_doCommand(const std::string& v) { FS_doCommand = v; }

private:
    void ApplyMoreChoice(const std::string& ACaption);
    void BuildMoreMenu();
    void FitButtons(gfx::Canvas& dc);

    std::string FSectorName, FCurSector, FS_doCommand;
    std::uint32_t m_F7ReportHandle = 0;
    ZrPtr<quotedata::IF7SectorListRequest> m_iSectorListRequest;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    controls::TGPToolBarButton* m_btnMore = nullptr;
    std::vector<::widgets::TMenuItem> m_moreMenu;
    bool m_bOverflow = false;
};

void RegisterCustomToolBar();

}  // namespace quotes::special
