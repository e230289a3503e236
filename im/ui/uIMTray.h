#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "im/ui/IMMessage.h"
#include "platform/thread/ThreadAffinity.h"

class QIcon;

// The messenger's icon in the desktop's notification area: its hint, its
// picture, a pop-up menu of items that other parts register and a chain of
// handlers for the icon's mouse messages. The menu is a plain model (items
// with menu ids taken from a running count, reached by paths of ids); the
// Qt menu is built from it each time it opens. The icon's double-click and
// its right-button press come to the owning window as the callback message
// 2024 (lParam 515 and 516), which hands it to DealTrayMessage: a right
// press opens the menu, then every active handler sees the message in turn
// until one answers -1. Where the desktop shows no notification area the
// icon's state, hint and picture index are kept and read all the same.
// Main thread only.
namespace im::ui {

inline constexpr std::uint32_t WM_IM_TRAYICON = 2024;
// The mouse messages of the callback's lParam.
inline constexpr std::int64_t WM_LBUTTONDBLCLK = 515;
inline constexpr std::int64_t WM_RBUTTONDOWN = 516;
// The longest tip the notification area takes, in UTF-16 units.
inline constexpr std::size_t kTrayTipLength = 127;
// The hint of a new icon.
inline constexpr const char* kTrayDefaultHint = "iZelm";

// A menu item's click, with the item's menu id (the sender's tag).
using TIMMenuClick = std::function<void(std::int32_t AMenuId)>;
// A position in the menu: a root item's id, then a child's, and so on;
// empty for the menu's root.
using TIMMenuPath = std::vector<std::int32_t>;

using TTrayMessageEvent = std::function<void(void* ASender, TIMMessage& Msg)>;
struct TTrayMessageEventStruct {
    bool IsActive = false;
    TTrayMessageEvent Event;
};

struct TIMTrayMenuItem {
    std::int32_t Id = -1;  // the menu id (the item's tag); -1 for the root
    std::string Caption;
    std::int32_t ImageIndex = -1;  // in the state image list; -1 for none
    bool Enabled = true;
    TIMMenuClick OnClick;
    std::vector<std::unique_ptr<TIMTrayMenuItem>> Items;

    // The direct child of that id, null when none is.
    TIMTrayMenuItem* Child(std::int32_t AId) const;
};

// The menu's items. Ids are unique across the whole menu and never reused.
class TIMTrayMenu {
public:
    // The new item's id, or -1 when a step of the path names no child.
    std::int32_t Add(const std::string& ACaption, std::int32_t AImageIndex, const TIMMenuPath& AParentPath,
                     TIMMenuClick AEvent);
    // The item at the end of the path, null when a step is missing.
    TIMTrayMenuItem* Find(const TIMMenuPath& APath);
    // For each id, the direct child of the path's item that has it.
    void SetEnabled(bool AEnable, const TIMMenuPath& AParentPath, const std::vector<std::int32_t>& AMenuIds);
    void Remove(const TIMMenuPath& AParentPath, const std::vector<std::int32_t>& AMenuIds);
    // Runs the click of the item of that id (anywhere in the menu) when it
    // is there and enabled; false otherwise.
    bool Click(std::int32_t AMenuId);

    const TIMTrayMenuItem& Root() const { return FRoot; }
    std::int32_t MenuCount() const { return FMenuCount; }
    // Grows at every change, so a built menu knows it is out of date.
    std::uint64_t Version() const { return FVersion; }

private:
    TIMTrayMenuItem FRoot;
    std::int32_t FMenuCount = 0;
    std::uint64_t FVersion = 0;
};

class IIMTrayEvent {
public:
    virtual ~IIMTrayEvent() = default;
    // Adds an item; its menu id, or -1.
    virtual std::int32_t RegistAMenuItem(const std::string& ACaption, std::int32_t AImageIndex,
                                         const TIMMenuPath& AParentPath, TIMMenuClick AEvent) = 0;
    virtual void SetMenuEnable(bool AEnable, const TIMMenuPath& AParentPath,
                               const std::vector<std::int32_t>& AMenuIds) = 0;
    virtual void UnRegistMenu(const TIMMenuPath& AParentPath, const std::vector<std::int32_t>& AMenuIds) = 0;
    // The handler's id (its place in the chain).
    virtual std::int32_t RegistATrayMessageEvent(const TTrayMessageEventStruct& AEvent) = 0;
    // Deactivates those handlers; ids stay stable.
    virtual void UnRegistTrayMessageEvent(const std::vector<std::int32_t>& AIds) = 0;
};

class IIMTrayIcon {
public:
    virtual ~IIMTrayIcon() = default;
    // The picture the next SetupTrayIcon or ModifyTrayIcon shows, with its
    // index in the tray image list (-1: another picture, a portrait or the
    // blank of a flash).
    virtual void SetIconHandle(const QIcon& AIcon, std::int32_t AIconIndex = -1) = 0;
    virtual void SetupTrayIcon() = 0;
    virtual void ModifyTrayIcon() = 0;
    virtual void DeleteTrayIcon() = 0;
    // The hint the next SetupTrayIcon or ModifyTrayIcon shows.
    virtual void SetTrayHint(const std::string& AHint) = 0;
    virtual void DealTrayMessage(TIMMessage& Msg) = 0;
};

// Where the icon's callback message goes: the owning window's queue, which
// hands it to DealTrayMessage.
using TIMTrayTarget = std::function<void(const TIMMessage&)>;

// The tip as the notification area holds it: at most 127 UTF-16 units, never
// half a character.
std::string TrayTipOf(const std::string& AHint);

class TIMTray : public IIMTrayEvent, public IIMTrayIcon {
public:
    // AFormHandle receives the callback message 2024 (empty: DealTrayMessage
    // at once).
    explicit TIMTray(TIMTrayTarget AFormHandle);
    // Removes the icon when it is shown.
    ~TIMTray() override;
    TIMTray(const TIMTray&) = delete;
    TIMTray& operator=(const TIMTray&) = delete;

    std::int32_t RegistAMenuItem(const std::string& ACaption, std::int32_t AImageIndex, const TIMMenuPath& AParentPath,
                                 TIMMenuClick AEvent) override;
    void SetMenuEnable(bool AEnable, const TIMMenuPath& AParentPath,
                       const std::vector<std::int32_t>& AMenuIds) override;
    void UnRegistMenu(const TIMMenuPath& AParentPath, const std::vector<std::int32_t>& AMenuIds) override;
    std::int32_t RegistATrayMessageEvent(const TTrayMessageEventStruct& AEvent) override;
    void UnRegistTrayMessageEvent(const std::vector<std::int32_t>& AIds) override;

    void SetIconHandle(const QIcon& AIcon, std::int32_t AIconIndex = -1) override;
    void SetupTrayIcon() override;
    void ModifyTrayIcon() override;
    void DeleteTrayIcon() override;
    void SetTrayHint(const std::string& AHint) override;
    void DealTrayMessage(TIMMessage& Msg) override;

    // What the icon shows, also where no notification area exists.
    bool IsTraySet() const { return FIsTaySet; }
    const std::string& TrayHint() const { return FTrayHint; }
    // The tip shown (the hint when the icon was last set up or modified, cut).
    const std::string& TrayTip() const { return FTip; }
    // The tray-image index of the picture shown; -1 for another picture.
    std::int32_t TrayIconIndex() const { return FShownIconIndex; }
    const TIMTrayMenu& Menu() const { return FMenu; }
    // The Qt menu while it is open (tests), null otherwise.
    class QMenu* OpenMenu() const;

    // Rebuilds the Qt menu from the model when it changed and opens it at
    // the cursor.
    void PopupMenu();

private:
    struct TQtParts;
    void Show();

    TIMTrayTarget FFormHandle;
    bool FIsTaySet = false;
    std::string FTrayHint = kTrayDefaultHint;
    std::string FTip;
    std::int32_t FIconIndex = -1;
    std::int32_t FShownIconIndex = -1;
    TIMTrayMenu FMenu;
    std::vector<TTrayMessageEventStruct> FTrayMessageEventQueue;
    std::unique_ptr<TQtParts> FQt;
    platform::ThreadAffinity FThread;
};

}  // namespace im::ui
