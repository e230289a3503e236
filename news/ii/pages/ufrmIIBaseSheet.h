#pragma once

// The frames of the information page: TfrmIIBaseFrame wires information
// grids to the receiver and opens the items a user double-clicks or
// confirms with Enter; TfrmIIBaseSheet is a dockable frame with one grid, a
// right panel holding a side bar, a tool bar, a refresh timer, floating in a
// stay-on-top window of its own, closing, paging and automatic refresh.
// Main thread only.

#include <functional>
#include <memory>
#include <string>

#include <QPointer>
#include <QRect>
#include <QWidget>

#include "news/ii/uZrIIType.h"
#include "platform/thread/ThreadAffinity.h"
#include "widgets/grid/F9DataGridView.h"

class IZrCache;
class IZrContext;
class QAction;
class QKeyEvent;
class QSplitter;
class QTimer;
class QToolBar;

namespace news::ii {

class TZrIIConfigManager;
class TZrIIFavoriteMgr;
class TZrIIGrid;
class TZrIIInstanceManager;
class TZrIISheetManager;
class TZrIITopic;
class TZrIIUserConfig;
class TZrIIUserTopic;
class TfrmIIBrowserMgr;
class TfrmIISideBar;
struct TZrIISubjectInfo;

// What every frame of one information page shares, owned by the page's
// global manager. The desktop effects go through the hooks, which tests
// replace.
struct TZrIIPagesEnv {
    IZrContext* Context = nullptr;
    TZrIIInstanceManager* Manager = nullptr;
    TZrIISheetManager* Sheets = nullptr;
    TfrmIIBrowserMgr* Browsers = nullptr;
    TZrIIFavoriteMgr* Favorites = nullptr;
    TZrIIUserConfig* UserConfig = nullptr;
    // The securities looked up by code (the context's cache).
    IZrCache* Cache = nullptr;
    // An edit of a page takes (true) or gives back (false) the keyboard:
    // the smart input and the master page's key capture go off and on.
    std::function<void(bool)> SetEditing;
    // One audit record of a function id.
    std::function<void(const std::string&)> Audit;
    // The smart input at an edit with the key typed, over these sector
    // categories, its corner AAnchor at the edit; the chosen security's
    // code, empty when none was chosen.
    std::function<std::string(QWidget* AEdit, const QKeyEvent& AKey, std::uint64_t ACategories, int AAnchor)>
        SmartInputAt;
    // The page's diagnostic button shows: the developer's marker lies in the
    // program's folder (the one the II log looks for).
    bool Diagnostics = false;
};

// True while the information page is the active child page.
bool& IIPageActive();

// The property of a tool button placed as a widget that holds the width its
// caption needs (shown while docked).
inline constexpr const char* kIICaptionWidth = "iiCaptionWidth";

// A grid's view: it owns the grid, drains the grid's messages on the Qt
// loop, repaints when rows change and fades pushed rows once a second.
class TZrIIGridView : public widgets::TZrF9DataGridView {
public:
    TZrIIGridView(QWidget* AParent, const TZrIIConfigManager* AConfig);
    ~TZrIIGridView() override;
    TZrIIGrid& IIGrid() const { return *FGrid; }
    // A key the view should not handle itself: true when used up.
    std::function<bool(QKeyEvent*)> OnKey;

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;

private:
    TZrIIGrid* FGrid;
    QTimer* FRollingTimer;
};

class TfrmIIBaseFrame : public QWidget {
public:
    TfrmIIBaseFrame(QWidget* AParent, TZrIIPagesEnv& AEnv);

    std::function<void(QWidget*)> OnEditEnter;
    std::function<void(QWidget*)> OnEditExit;

    virtual void DoGridDblClick(TZrIIGrid* AGrid, TZrIINewsInfo* AItem);
    // AX: the click's x in the grid's client area.
    virtual void DoGridCellClick(TZrIIGrid* AGrid, TZrIINewsInfo* AItem, int AColumnLeft, int AX);
    virtual bool DoGridKeyPress(TZrIIGrid* AGrid, int AKey);
    virtual void SubscribeGrid(TZrIIGrid* AGrid);
    virtual void LoadGridData(TZrIIGrid* AGrid);
    virtual void InitGrid(TZrIIGridView* AView);
    virtual void UpdateUILanguage() {}

    TZrIIPagesEnv& Env() const { return FEnv; }

protected:
    // A grid in AParent, its events hooked by InitGrid.
    TZrIIGridView* NewGrid(QWidget* AParent);
    void EditEnter(QWidget* AEdit);
    void EditExit(QWidget* AEdit);

    TZrIIPagesEnv& FEnv;
    platform::ThreadAffinity FThread;
};

// The n-th 16-pixel icon (from 1) under a click in an attachment cell.
int IIAttachmentIconAt(int ACellLeft, int AX);
// Where a sheet whose top-left corner is at a screen point floats.
QRect IIFloatRectFrom(QPoint ATopLeft);

class TfrmIIFloating;

class TfrmIIBaseSheet : public TfrmIIBaseFrame {
public:
    TfrmIIBaseSheet(TZrIIPagesEnv& AEnv);
    ~TfrmIIBaseSheet() override;

    TZrIIGrid& InfoGrid() const;
    TZrIIGridView* InfoGridView() const { return FInfoGridView; }
    TfrmIISideBar* SideBar() const { return FSideBar; }
    QWidget* ParentControl() const { return FParentControl; }
    void SetParentControl(QWidget* AValue) { FParentControl = AValue; }
    QWidget* FloatingForm() const;
    QRect FloatRect() const { return FFloatRect; }
    bool LoadedConfig() const { return FLoadedConfig; }
    void SetLoadedConfig(bool AValue) { FLoadedConfig = AValue; }
    TZrIISheetType SheetType() const { return FSheetType; }
    bool AutoRefresh() const { return FAutoRefresh; }
    void SetAutoRefresh(bool AValue);
    bool Active() const;
    bool Docked() const { return FParentControl && parentWidget() == FParentControl; }

    std::function<void(TfrmIIBaseSheet*)> OnVisibleChanged;
    std::function<void(TfrmIIBaseSheet*)> OnDestroy;

    virtual void DockSheet();
    virtual void FloatSheet();
    virtual void ApplySubject(const TZrIISubjectInfo&) {}
    virtual void ApplyTopic(const TZrIITopic& ATopic);
    virtual void ApplyUserTopic(const TZrIIUserTopic& ATopic);
    virtual void DoLoadData();
    virtual void RefreshDisplayList() {}
    // The floating action; the kinds add what follows it.
    virtual void actFloatingExecute() { FloatSheet(); }
    void actCloseExecute();

    void GotoPage(int AValue, const std::function<void(const std::string&)>& APageText);
    void FloatToRect(const QRect& ARect);
    void AssignPosition(const TfrmIIBaseSheet* ASource);
    void SavePosition();

    // The right panel: shown or not (the subject's choice) and open or
    // closed (its hot spot), at a width.
    QWidget* RightPanel() const { return pnlRight; }
    bool RightOpen() const;
    void SetRightOpen(bool AOpen);
    int RightWidth() const;
    void SetRightWidth(int AWidth);
    void pnlRightResize();
    QTimer* MainTimer() const { return tmrMain; }

protected:
    void SetSheetType(TZrIISheetType AValue) { FSheetType = AValue; }
    void tmrMainTimer() { DoLoadData(); }
    // Tool bars show their captions docked, not floating.
    void ShowCaptions(bool AOn);
    void resizeEvent(QResizeEvent* AEvent) override;
    // The splitter's sizes from the panel's state.
    void ApplyRightPanel();

    QWidget* pnlParentClient;
    QWidget* pnlMainTop;
    QToolBar* tbrMain;
    QToolBar* tbrSheet;
    QSplitter* splClient;
    QWidget* pnlClient;
    QWidget* pnlRight;
    QWidget* pnlRightCaption;
    QTimer* tmrMain;
    QAction* actFloating;
    QAction* actClose;

private:
    friend class TfrmIIFloating;
    TZrIIGridView* FInfoGridView = nullptr;
    TfrmIISideBar* FSideBar = nullptr;
    QPointer<QWidget> FParentControl;
    QRect FFloatRect;
    bool FLoadedConfig = false;
    QPointer<TfrmIIFloating> FFloatingForm;
    TZrIISheetType FSheetType = stNormal;
    bool FAutoRefresh = true;
    int FRightWidth = 300;
    bool FRightOpen = false;
};

}  // namespace news::ii
