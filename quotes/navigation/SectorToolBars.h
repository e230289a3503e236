#pragma once

// The sector-list toolbars of the quote pages, on the XML toolbar:
// TGPMFReportToolBar ("MFREPORTTOOLBAR") of TGPMFToolBarButton buttons, each
// standing for a sector or dropping down its sub-sectors, with an overflow
// " 更多..." menu and a user-sector mode; TGPSwitchLayout ("SWITCHLAYOUT")
// of TGPLayoutButton buttons, one drawn selected. The sub-sector menu and
// the overflow layout are pure steps. Main thread only; the graphics object
// and virtual control bases check it (platform::ThreadAffinity).

#include "quotes/controls/GPToolBar.h"

#include <string>
#include <vector>

namespace quotes::navigation {

inline constexpr int kWidgetMFReportToolBar = 10123;

// One entry of a sub-sector menu.
struct TSectorMenuEntry {
    enum class Kind { Sector, Separator, More, Empty };
    Kind kind;
    std::string Caption;
    bool Enabled;
    bool Break;  // starts a new menu column
};
// The sub-sectors with column breaks every `menusForCol` entries, then (with
// columns) a separator, "更多..." and empty disabled entries that fill the
// last column. `menusForCol` 0 or below means a menu without columns.
std::vector<TSectorMenuEntry> SectorMenuPlan(const std::vector<std::string>& subs, bool sectorExists, int menusForCol);

// Where the buttons go: left to right from 0, a button shown while it ends
// 40 or more before the right edge; after the first that does not, all are
// hidden and the overflow button takes [x + 5, x + 45].
struct TToolButtonLayout {
    std::vector<gfx::Rect> rects;
    std::vector<bool> visible;
    bool overflow = false;
    gfx::Rect more;
};
TToolButtonLayout LayoutToolButtons(const std::vector<int>& fitWidths, const gfx::Rect& client);

class TGPMFReportToolBar;

class TGPMFToolBarButton : public quotes::controls::TGPToolBarButton {
public:
    explicit TGPMFToolBarButton(widgets::TGraphicsObject* AOwner) : TGPToolBarButton(AOwner) {}
    std::string_view ClassName() const override { return "TGPMFToolBarButton"; }

    void OnClicked(widgets::TGPVirtualControl* Sender, gfx::Point ptMouse) override;
    void OnMenuItemClick(int tag) override;

    // False (nothing changes) when no command has that value (exact case).
    bool SetCurSector(const std::string& Value);
    std::string CurSector() const;
    const std::string& Name() const { return FName; }
    void SetName(const std::string& v) { FName = v; }
    const std::string& DefaultSector() const { return FDefaultSector; }
    void SetDefaultSector(const std::string& v) {
        FDefaultSector = v;
        SetCurSector(v);
    }
    int MenusForCol() const { return FMenusForCol; }
    void SetMenusForCol(int v) { FMenusForCol = v; }
    int CurCommandIndex() const { return FCurCommandIndex; }
    // The sub-sector menu of a sector (its commands and items).
    void BuildSectorMenu(const std::string& ASectorName);
    // The commands in list order.
    std::vector<quotes::controls::TToolBarCommand*> CommandList() const;

private:
    TGPMFReportToolBar* Bar() const;

    std::string FName;
    std::string FDefaultSector;
    int FCurCommandIndex = -1;
    int FMenusForCol = -1;
};

class TGPMFReportToolBar : public quotes::controls::TGPReportToolBar {
public:
    TGPMFReportToolBar();
    std::string_view ClassName() const override { return "TGPMFReportToolBar"; }
    int GetWidgetType() const override { return kWidgetMFReportToolBar; }

    void OnInitialize() override;
    bool SetCode(const quotedata::CodeData& Code, bool ANotifyOnly) override;
    void PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;
    void OnUserConfigChange(std::uint32_t dwType) override;
    void OnButtonClicked(quotes::controls::TGPToolBarButton* button) override;
    void ArrangeButtons() override {}
    void AddSectorListButton(const bindoka::TBinNode& node) override;
    void AddButtonFromNode(const bindoka::TBinNode& node) override;

    // Measures captions (+24) with the toolbar's font, then lays out.
    void MeasureButtons(gfx::Canvas& dc);
    void LayoutButtons();
    void SwitchTabButton();
    // False when the name is none of the user's sectors ("我的自选股" then).
    bool ShowUserSectorButtons(const std::string& AName);
    // The overflow menu's choice (an entry's command).
    void OnMoreMenuChoice(int ACommand);

    bool IsUserSector() const { return FIsUserSector; }
    void SetIsUserSector(bool v) { FIsUserSector = v; }
    std::string DefaultSector() const;
    void SetDefaultSector(const std::string& v);
    const std::string& StockListBySector() const { return FStockListBySector; }
    void SetStockListBySector(const std::string& v);
    bool ShowSectorTree() const { return false; }
    void SetShowSectorTree(bool);
    const std::string& CurUserSector() const { return FCurUserSector; }
    quotes::controls::TGPToolBarButton* MoreButton() const { return m_btnMore; }
    const std::vector<widgets::TMenuItem>& MoreMenu() const { return m_morePopupMenu; }
    std::vector<TGPMFToolBarButton*> MFButtons() const;

private:
    TGPMFToolBarButton* NewButton(const bindoka::TBinNode& node, bool sectorList);
    void RebuildMoreMenu(const std::vector<TGPMFToolBarButton*>& hidden);
    void ClearToggles();

    quotes::controls::TGPToolBarButton* m_btnMore = nullptr;
    std::vector<widgets::TMenuItem> m_morePopupMenu;
    std::string FCurUserSector;
    bool FIsUserSector = false;
    std::string FStockListBySector;
};

class TGPLayoutButton : public quotes::controls::TGPToolBarButton {
public:
    explicit TGPLayoutButton(widgets::TGraphicsObject* AOwner) : TGPToolBarButton(AOwner) {}
    std::string_view ClassName() const override { return "TGPLayoutButton"; }
    void Draw(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;
    bool IsSelected() const { return FIsSelected; }
    void SetIsSelected(bool v) { FIsSelected = v; }

private:
    bool FIsSelected = false;
};

class TGPSwitchLayout : public quotes::controls::TGPToolBar {
public:
    std::string_view ClassName() const override { return "TGPSwitchLayout"; }
    void AddSectorListButton(const bindoka::TBinNode&) override {}
    void AddButtonFromNode(const bindoka::TBinNode& node) override;
    int LockItem() const { return FLockItem; }
    void SetLockItem(int v) { FLockItem = v; }

private:
    int FLockItem = 0;
    int FNormalBtnCount = 0;
};

}  // namespace quotes::navigation
