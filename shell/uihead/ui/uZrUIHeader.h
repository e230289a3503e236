#pragma once

// TZrUIHeader: the dark 38-pixel header of a master form in place of the
// system title bar: the menu bar, the caption (drags and maximizes the
// window), the user toolbar with its grabber and "more" button, the
// application toolbar (home, backward, forward, create-monitor) and the
// system toolbar (minimize, maximize or restore, close). Every part paints
// through gfx::Canvas from the strips of TImageDM. Main thread only.

#include "core/contracts/IPage.h"
#include "platform/thread/ThreadAffinity.h"
#include "shell/uihead/uZrUserToolbarProfile.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class TImageDM;
class TZrImgResManager;
class TZrUIHeader;
class TZrUserToolBar;

namespace gfx {
class Bitmap;
class Canvas;
struct Rect;
}  // namespace gfx

// One button of a header toolbar, in display order.
struct TZrHeaderButton {
    std::int32_t ImageIndex = -1;
    std::string Caption;
    std::string Hint;
    std::int32_t Width = 24;
    std::uint32_t Tag = 0;
    bool Visible = true;
    bool Divider = false;  // a 2-pixel divider, not a button
};

class TZrToolBar : public QWidget {
public:
    TZrToolBar(TZrUIHeader* AHeader, QWidget* AParent);

    TZrUIHeader* UIHeader() const { return FUIHeader; }
    // The width the toolbar needs: its visible buttons plus 2.
    virtual int GetFullWidth() const;
    virtual void SwitchLanguage(const std::string& ALangCode);

    std::vector<TZrHeaderButton>& Buttons() { return FButtons; }
    // The rectangle of button i in the toolbar (empty when hidden).
    QRect ButtonRect(int AIndex) const;
    int ButtonAt(const QPoint& APos) const;
    int HotIndex() const { return FHotIndex; }
    // A click on button i (tests click through QTest as well).
    std::function<void(int)> OnButtonClick;

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
    void leaveEvent(QEvent* AEvent) override;
    bool event(QEvent* AEvent) override;

    virtual void DrawBackground(gfx::Canvas& ACanvas);
    virtual void DrawButton(gfx::Canvas& ACanvas, int AIndex, const gfx::Rect& ARect);
    void DrawImage(gfx::Canvas& ACanvas, int AImageIndex, const gfx::Rect& ARect, int ASize, bool AHot);

    TZrUIHeader* FUIHeader;
    std::vector<TZrHeaderButton> FButtons;
    int FHotIndex = -1;
    int FPressedIndex = -1;
    platform::ThreadAffinity FThread;
};

// The master form's main menu as toolbar buttons; each opens its menu or
// runs its action.
class TZrMainMenu : public TZrToolBar {
public:
    TZrMainMenu(TZrUIHeader* AHeader, QWidget* AParent);
    // The top-level items of the internal menu (not owned; an item gone
    // since is skipped).
    void SetItems(const std::vector<QAction*>& AItems);

protected:
    void DrawBackground(gfx::Canvas& ACanvas) override;
    void DrawButton(gfx::Canvas& ACanvas, int AIndex, const gfx::Rect& ARect) override;

private:
    std::vector<QPointer<QAction>> FActions;
};

class TZrSysToolBar : public TZrToolBar {
public:
    enum : int { btnMinimize = 0, btnMaximize = 1, btnClose = 2 };
    TZrSysToolBar(TZrUIHeader* AHeader, QWidget* AParent);
    void SwitchLanguage(const std::string& ALangCode) override;
    void UpdateMaximizeButton();
};

class TZrAppToolBar : public TZrToolBar {
public:
    enum : int { btnDivider = 0, btnMultiMonitor = 1, btnHome = 2, btnBackward = 3, btnForward = 4 };
    TZrAppToolBar(TZrUIHeader* AHeader, QWidget* AParent, int AMonitorId);
    void SwitchLanguage(const std::string& ALangCode) override;
};

class TZrCaption : public QWidget {
public:
    TZrCaption(TZrUIHeader* AHeader, QWidget* AParent);
    ~TZrCaption() override;

    static constexpr int MinWidth() { return uihead::kCaptionMinWidth; }
    int MaxWidth() const;
    bool IsMinimized() const { return width() == MinWidth(); }
    bool IsMaximized() const { return width() == MaxWidth(); }
    void SetTitleFileName(const std::string& AFileName);
    void SetTitleFileName_EN(const std::string& AFileName);
    void SetLangCode(const std::string& ALangCode);
    // Gives the caption text; the application title when unset.
    std::function<void(std::string&)> GetCaptionEvent;

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* AEvent) override;

private:
    TZrUIHeader* FUIHeader;
    std::string FTitleFileName;
    std::string FTitleFileName_EN;
    std::unique_ptr<gfx::Bitmap> FTitleImage;
    std::unique_ptr<gfx::Bitmap> FTitleImage_EN;
    std::string FLangCode = "CHS";
};

class TZrUIHeader : public QWidget {
public:
    static constexpr int kHeight = 38;
    static constexpr int kSysToolBarWidth = 83;
    static constexpr int kAppToolBarWidth = 107;

    // AMainForm is the window the header moves, maximizes and closes.
    TZrUIHeader(QWidget* AMainForm, int AMonitorId = 0);
    ~TZrUIHeader() override;

    void SetProductId(const std::string& AProductId);
    const std::string& ProductId() const { return FProductId; }
    bool IsS3() const;
    void HideAppToolBar();
    void SwitchLanguage(const std::string& ALangCode);
    const std::string& LangCode() const { return FLangCode; }

    bool IsNeedRelayout() const;
    void SetIsNeedRelayout(bool Value) { FIsNeedRelayout = Value; }
    void RelayoutControls();
    // Lays out again as the first time (the user buttons changed).
    void RelayoutFromScratch();
    // Lays the children out in their current widths: the menu bar left, the
    // toolbar panel right, the user-toolbar panel left of it, the caption in
    // between.
    void RedockPanels();

    void ToggleMaximize();
    void MaximizeMainWindow();
    void NormalizeMainWindow();

    TZrMainMenu* MainMenu() const { return FMainMenu; }
    TZrCaption* Caption() const { return FCaption; }
    TZrSysToolBar* SysToolBar() const { return FSysToolBar; }
    TZrAppToolBar* AppToolBar() const { return FAppToolBar; }
    TZrUserToolBar* UserToolBar() const { return FUserToolBar; }
    QWidget* ToolBarPanel() const { return FToolBarPanel; }
    QWidget* UserToolBarPanel() const { return FUserToolBarPanel; }
    QWidget* MainForm() const { return FMainForm; }
    TZrUserToolbarProfile& MaximizedProfile() { return FMaximizedProfile; }

    // The master form's actions: home, backward, forward, create-monitor;
    // after a maximize, the broadcast of "WM_KMM_APP_MAXIMIZE".
    std::function<void()> OnHome, OnBackward, OnForward, OnCreateMonitor, OnMaximized;

protected:
    void resizeEvent(QResizeEvent* AEvent) override;
    void paintEvent(QPaintEvent* AEvent) override;

private:
    QWidget* FMainForm;
    TZrMainMenu* FMainMenu = nullptr;
    TZrCaption* FCaption = nullptr;
    TZrSysToolBar* FSysToolBar = nullptr;
    TZrUserToolBar* FUserToolBar = nullptr;
    TZrAppToolBar* FAppToolBar = nullptr;
    QWidget* FToolBarPanel = nullptr;
    QWidget* FUserToolBarPanel = nullptr;
    int FLastWidth = -1;
    int FLastHeight = -1;
    bool FIsRelayouted = false;
    bool FIsLaidOutVisible = false;  // a layout at a width the user sees
    std::string FLangCode = "CHS";
    bool FIsNeedRelayout = false;
    std::string FProductId;
    TZrUserToolbarProfile FMaximizedProfile;
    platform::ThreadAffinity FThread;
};
