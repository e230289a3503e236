#pragma once

// TfrmFreePadMain: the pad main panel, a narrow topmost skinned window that
// shows the current view's pages as a row of buttons and decides which
// component windows exist, where they go and when they are saved. Pad
// windows reach it through IPadMainPanel and IPadWindowSite; it reaches the
// pad model through the manager, and the boxes through the manager's
// dialogs. Exactly one exists while the workspace is open. Main thread only.

#include "pad/CompositeWidgetsMgr.h"
#include "pad/PadPageFiles.h"
#include "pad/ui/FreePadBase.h"
#include "pad/ui/SkinControlsPaint.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QDialog;

namespace platform::ipc {
class NamedMutex;
}

namespace pad::ui {

class TFormComposite;
class TSkinButton;
class TSkinMenuHook;

struct TCompPosInfo {
    QWidget* hHandle = nullptr;
    gfx::Point ptWindow;
};

class TfrmFreePadMain : public TfrmFreePadBase, public IPadMainPanel, public IPadWindowSite {
public:
    // AUserConfigDir: the user's "Config" folder (page files go to its "kvx").
    TfrmFreePadMain(TCompositeWidgetsMgr& AMgr, std::string AUserConfigDir, QWidget* owner = nullptr);
    ~TfrmFreePadMain() override;

    int MaxPageCount() const { return FMaxPageCount; }
    std::function<void(TfrmFreePadMain*)> OnCloseEvent;
    bool MoveFreePadWithMainForm = false;
    bool HideFreePadTitleBar() const { return FHideFreePadTitleBar; }
    void SetHideFreePadTitleBar(bool hide);

    IFreePadView* CurrentView() const { return FCurrentView.get(); }
    IFreePadPage* CurrentPage() const { return FCurrentPage.get(); }
    const std::vector<TSkinButton*>& PageButtons() const { return m_lstPageBtns; }

    // Opens the start view: the manager's default view, else a new default
    // view from the blank template.
    void OpenStartView(bool ASkipDefault = false);
    bool OpenView(const std::string& AName);
    bool OpenPage(const std::string& AName);
    // 1-based; outside 1..page count nothing happens, 0 focuses the terminal.
    void OpenPageByNumber(int ANumber);
    // Saves the current view; with AClose also closes it. False when the
    // user cancelled the name box or the save failed (the view then stays
    // open, dirty, with its backup).
    bool CloseCurrentView(bool AClose);
    void NewPage();
    void DeleteCurrentPageAt(int AIndex);
    void RenamePageAt(int AIndex);
    // The name box of the current view; another user view's name is refused.
    void RenameCurrentView();
    // The page order dialog; SetPageOrder takes the pages in that order
    // (a list that is not a permutation of the pages changes nothing).
    void ReorderPages();
    void SetPageOrder(const std::vector<std::string>& ANames);
    // Deletes a user view after a question; the current one is closed
    // without a save and the start view opened.
    void DeleteView(const std::string& AName);

    // A component of the catalogue on the current page, at the cursor.
    TFormComposite* CreateComponent(const std::string& AName);
    // The text of the key-input box: "..n" page n, ".n" window n (0 the panel).
    void RunDotCommand(const std::string& AText);
    // The number overlays over the current page's windows.
    void ShowNumberOverlays();
    void HideNumberOverlays();
    bool NumberOverlaysShown() const { return !m_lstWindows.empty(); }
    // The key-input box ("." typed); returns the text, nullopt when cancelled.
    std::function<std::optional<std::string>(const std::string&)> KeyInput;
    // The context's current security code and sector for new components;
    // none: empty.
    std::function<quotedata::CodeData()> CurrentCodeData;
    // Where new windows go instead of the mouse cursor (tests, scripted use).
    std::optional<gfx::Point> CursorPosOverride;
    // The terminal's master page (message 1135).
    std::function<void()> FocusTerminal;
    // Runs a terminal command by id ("关于" runs 102); set by the quotes add-in.
    std::function<void(int)> RunCommand;
    // Shows a dialog of the panel modally; by default the panel leaves the
    // top while it is shown, so the dialog is not hidden under it. Tests
    // answer in its place.
    std::function<int(QDialog&)> ExecModal;
    // The page menu's "系统设置" and "查看快捷键".
    void ShowSettings();
    void ShowShortKeyView();

    // A drag of the panel: records the page's windows, then moves them by
    // the panel's displacement.
    void BeginPanelDrag();
    void PanelMovedTo(gfx::Point topLeft);

    // IPadMainPanel
    void ApplyGroupNumbers() override;
    void OpenPageByName(const std::string& name) override;
    void CopyComponent(QWidget* window) override;
    void ShortKeysChanged() override;
    void ToggleCaptions() override;
    void SaveView() override;
    void ComponentWindowDestroyed(QWidget* window) override;
    void DotTyped() override;
    gfx::Rect PanelRect() override { return WindowRect(); }
    void ActivatePanel() override;

    // IPadWindowSite
    bool LinkWindow() override { return FMgr.LinkWindow; }
    std::vector<gfx::Rect> MonitorRects() override;
    std::vector<gfx::Rect> MonitorWorkRects() override;
    bool HasCurrentPage() override { return FCurrentPage != nullptr; }
    std::vector<QWidget*> PageWindows() override;
    int GroupCount() override;
    void RemoveFromGroup(int index, const std::string& name, const std::string& guid) override;
    void AddToGroup(int index, const std::string& entry) override;
    bool HasCurrentView() override { return FCurrentView != nullptr; }
    std::vector<PadPageShortKey> PageShortKeys() override;
    PadMenuData MenuData() override;
    gfx::Point CursorPos() override;
    void SetCursorPos(gfx::Point p) override;

protected:
    void SkinFormCreate() override;
    void SkinFormResize() override;
    void SkinFormShow() override;
    void MinimizeWindow() override;
    void OptionButtonClick() override;
    void changeEvent(QEvent* e) override;
    void DeleteViewClick(const std::string& caption) override;
    void SkinFormCloseQuery(bool& canClose) override;
    void SkinFormClose() override;
    void MenuCommandClick(int tag) override;
    void ComponentMenuClick(const std::string& name) override;
    void TemplateMenuClick(int index) override;
    void OpenViewClick(const std::string& caption) override;
    void CtrlKeyDown(int key) override;
    void FormKeyPress(const std::string& text) override;
    void Moving(gfx::Rect& r) override;
    void PaintCaptionText(gfx::Canvas& c, const gfx::Rect& window) override;
    // The 75-pixel panel holds the title and the 42-pixel page strip.
    int GetTitleHeight() override { return 31; }

public:
    void NcLButtonDown(int code, gfx::Point screen) override;
    // The page-menu and component-menu buttons of the title bar, in window
    // coordinates; they keep their distance from the right edge.
    gfx::Rect PageMenuButtonRect() const;
    gfx::Rect ComponentMenuButtonRect() const;
    // The menu a press at that window point opens: 1 page, 2 components, 0 none.
    int MenuButtonAt(gfx::Point window) const;

private:
    int RunDialog(QDialog& dlg);
    void SetStaysOnTop(bool on);
    TFormComposite* OpenComponentWindow(IComponentsLayoutInfo& AInfo, const TCompositeComponentsList& ANode);
    void AttachWindow(TFormComposite& AWindow, IComponentsLayoutInfo& AInfo, const TCompositeComponentsList& ANode);
    // A window of the node on the current page with the lowest free id, at
    // the cursor with ASize (width, height); ACopyFrom's settings folder is
    // copied for it first.
    TFormComposite* CreateComponentWith(const TCompositeComponentsList& ANode, const quotedata::CodeData& ACode,
                                        const quotedata::PageData& APage, gfx::Point ASize, TFormComposite* ACopyFrom);
    void CompositeClose(TFormComposite* AWindow);
    void RunInitAction(TFormComposite& AWindow, const TCompositeComponentsList& ANode, const quotedata::CodeData& ACode,
                       const quotedata::PageData& APage);
    std::optional<std::string> AskPageName(IFreePadPage& APage);
    void RebuildPageButtons();
    void LayoutPageButtons();
    void CloseViewNow(bool ARemoveBak);
    bool SaveCurrentView();
    bool ValidateViewName(const std::string& AName, bool AOverwrite);
    TFreePadInfo LinkFor(const std::string& AFrame, const std::string& AID) const;
    std::vector<TFormComposite*> PageComposites();

    TCompositeWidgetsMgr& FMgr;
    TPadPageFiles FPageFiles;
    ZrPtr<IFreePadView> FCurrentView;
    ZrPtr<IFreePadPage> FCurrentPage;
    TSkinButton* btnLeftMove = nullptr;
    TSkinButton* btnRightMove = nullptr;
    std::vector<QWidget*> m_lstWindows;
    std::vector<TSkinButton*> m_lstPageBtns;
    TSkinTabBtnGroup m_PageBtnTabGroup;
    std::vector<TCompPosInfo> m_lstCompPosInfo;
    gfx::Point m_ptDragStart;
    int m_nSupportScreenCount = 0;
    int FMaxPageCount = kMaxPageCount;
    bool FHideFreePadTitleBar = false;
    bool m_bStarted = false;
    // Every window this panel attached, gone or not: a window whose delete
    // is still pending when the panel goes must not call back into it.
    std::vector<QPointer<TFormComposite>> FAttached;
    // "MT_ZELMPAD", held while the panel exists.
    std::unique_ptr<platform::ipc::NamedMutex> FMutex;
    // Gives the program's other menus the skinned frame during skinned popups.
    std::unique_ptr<TSkinMenuHook> FMenuHook;
};

}  // namespace pad::ui
