#pragma once

// What a pad window needs of the world around it, as two small interfaces
// the pad main panel (or a test) implements: the pad main panel itself,
// reached by direct calls where windows once sent it messages (the ids are
// kept in PadMessage), and the site: the pad manager's options, the
// monitors, the current view and page with their link groups, the menus'
// contents and the mouse cursor.

#include "platform/gfx/Geometry.h"

#include <string>
#include <vector>

class QWidget;

namespace pad::ui {

// The message ids of the calls between pad windows and the pad main panel.
enum PadMessage : int {
    PM_APPLYGROUPS = 1044,
    PM_OPENPAGE = 1125,
    PM_COPYCOMPONENT = 1126,
    PM_SHORTKEYSCHANGED = 1127,
    PM_TOGGLECAPTIONS = 1128,
    PM_CAPTIONSHIDDEN = 1129,
    PM_SAVEVIEW = 1131,
    PM_WINDOWDESTROYED = 1133,
    PM_FLASH = 1174,
};

class IPadMainPanel {
public:
    virtual void ApplyGroupNumbers() = 0;                        // 1044
    virtual void OpenPageByName(const std::string& name) = 0;    // 1125
    virtual void CopyComponent(QWidget* window) = 0;             // 1126
    virtual void ShortKeysChanged() = 0;                         // 1127
    virtual void ToggleCaptions() = 0;                           // 1128
    virtual void SaveView() = 0;                                 // 1131
    virtual void ComponentWindowDestroyed(QWidget* window) = 0;  // 1133
    // A "." typed into a component window: the panel's dot commands.
    virtual void DotTyped() = 0;
    virtual gfx::Rect PanelRect() = 0;
    virtual void ActivatePanel() = 0;

protected:
    ~IPadMainPanel() = default;
};

struct PadPageShortKey {
    std::string name;
    std::string shortKey;
};

// A component of the catalogue as a menu shows it.
struct PadMenuComponent {
    std::string caption;
    std::string name;  // the registered name the item stands for
};

struct PadMenuComponentGroup {
    std::string caption;
    std::vector<PadMenuComponent> components;
};

// The contents of the file, page and components menus, read when a menu
// is built.
struct PadMenuData {
    bool canSave = true;  // no current view, or the current view is dirty
    std::vector<std::string> pageTemplates;
    // Captions (original names) of the views, the main link's view left out.
    std::vector<std::string> userViews;
    std::vector<std::string> systemViews;
    std::vector<std::string> recentViews;
    std::vector<PadMenuComponent> recommended;
    std::vector<PadMenuComponentGroup> groups;
};

class IPadWindowSite {
public:
    // The manager's option; false without a manager.
    virtual bool LinkWindow() = 0;
    // The monitors in system order: whole rectangles and work areas.
    virtual std::vector<gfx::Rect> MonitorRects() = 0;
    virtual std::vector<gfx::Rect> MonitorWorkRects() = 0;

    virtual bool HasCurrentPage() = 0;
    // The windows of the current page's component layouts that have one,
    // in page order.
    virtual std::vector<QWidget*> PageWindows() = 0;
    // The current page's link groups (nine on a page made here).
    virtual int GroupCount() = 0;
    virtual void RemoveFromGroup(int index, const std::string& name, const std::string& guid) = 0;
    virtual void AddToGroup(int index, const std::string& entry) = 0;

    virtual bool HasCurrentView() = 0;
    // The pages of the current view in order.
    virtual std::vector<PadPageShortKey> PageShortKeys() = 0;

    virtual PadMenuData MenuData() = 0;

    virtual gfx::Point CursorPos() = 0;
    virtual void SetCursorPos(gfx::Point p) = 0;

protected:
    ~IPadWindowSite() = default;
};

}  // namespace pad::ui
