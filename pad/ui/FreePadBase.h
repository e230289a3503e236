#pragma once

// TfrmFreePadBase: what every pad window adds to the skinned window: its
// pad context (site, main panel, link and instance id), the menus behind
// the title-bar buttons, membership in a link group of the current page,
// snapping of its edges while it is moved or sized, the Ctrl key commands
// and the title-bar flash. Main thread only.

#include "pad/ui/PadWindowSite.h"
#include "pad/ui/SkinBaseForm.h"

#include <string>

class QAction;
class QMenu;
class QTimer;

namespace pad::ui {

class TSkinPopupMenu;

// The link of a pad window: layout style, view, page, component, instance.
struct PadWindowLink {
    std::string LayoutStyle;
    std::string ViewName;
    std::string PageName;
    std::string FrameName;
    std::string GUID;
};

class TfrmFreePadBase : public TfrmSkinBaseForm {
public:
    explicit TfrmFreePadBase(QWidget* owner = nullptr);
    ~TfrmFreePadBase() override;

    IPadWindowSite* Site = nullptr;
    IPadMainPanel* FreePadMainHandle = nullptr;
    PadWindowLink Info;
    std::string GUID;

    QMenu* BuildComponentsMenu();
    QMenu* BuildFileMenu();
    TSkinPopupMenu* BuildGroupMenu();
    QMenu* BuildPageMenu();
    QMenu* BuildServicesMenu();
    QMenu* PageButtonMenu() const { return m_mnPageRButton; }

    // A link-group menu choice: g the new group, 0 none.
    void GroupMenuClick(int g);

    // Key handling as the form previews it (Qt key codes); true when used.
    virtual bool FormKeyDown(int key, Qt::KeyboardModifiers mods);
    void FormKeyUp();

    // Message 1174: flashes the title bar.
    void StartFlash();
    // One tick of the flash timer.
    void OnActiveTimer();
    QTimer* FlashTimer() const { return FActiveTimer; }

    void Moving(gfx::Rect& r) override;
    void Sizing(int edge, gfx::Rect& r) override;
    // Records the press; a maximised window is not dragged by its title.
    void NcLButtonDown(int code, gfx::Point screen) override;
    const gfx::Rect& VirtualRect() const { return m_rcVirtual; }

protected:
    virtual void MenuCommandClick(int /*tag*/) {}
    virtual void GroupChanged(int /*oldGroup*/, int /*newGroup*/) {}
    virtual void ComponentMenuClick(const std::string& /*name*/) {}
    virtual void TemplateMenuClick(int /*index*/) {}
    virtual void OpenViewClick(const std::string& /*caption*/) {}
    virtual void DeleteViewClick(const std::string& /*caption*/) {}
    virtual void CtrlKeyDown(int key);

    void FileButtonClick() override;
    void HelpButtonClick() override;
    void GroupButtonClick() override;
    // Typed text, as the form sees it before its children.
    virtual void FormKeyPress(const std::string& /*text*/) {}
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    // The form previews the keys of the widgets in its client area.
    bool eventFilter(QObject* watched, QEvent* e) override;

    // The other windows of the page, then the monitors' work areas.
    std::vector<gfx::Rect> SnapTargets();

private:
    void PopupBelow(QMenu* menu, const gfx::Rect& button);
    void WatchKeys(QObject* o);
    bool PreviewedByFocus() const;

    QMenu* m_mnPage = nullptr;
    QMenu* m_mnPageRButton = nullptr;
    QMenu* m_mnFile = nullptr;
    TSkinPopupMenu* m_mnGroup = nullptr;
    QMenu* m_mnServices = nullptr;
    QMenu* m_mnComponents = nullptr;
    bool m_bKeyDown = false;
    gfx::Rect m_rcLastRect;
    gfx::Point m_ptLButtonCursor;
    gfx::Rect m_rcVirtual;
    QTimer* FActiveTimer = nullptr;
};

}  // namespace pad::ui
