#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "im/ui/IMMessage.h"
#include "platform/thread/ThreadAffinity.h"

namespace core {
class IZrKeyGrabber;
}

// The messenger's system-wide hot keys. Each registration takes a slot (the
// first free one, else a new one) and a name of the slot, the base tag
// followed by the slot number; the key itself is grabbed through a key
// grabber (core/ui/ZrKeyGrabber.h: X11 on the desktop, a fake in tests). A
// press comes back as WM_HOTKEY (wParam the grab's id, lParam the modifier
// flags in the low word and the key code in the high word), which the owning
// window hands to OnHotKeyessage. A key the grabber refuses leaves no trace
// and answers -1; without X11 every registration fails, saying so in one log
// line, and the messenger runs without hot keys. Main thread only.
namespace im::ui {

inline constexpr std::uint32_t WM_HOTKEY = 786;
// The modifier flags of a hot key.
inline constexpr std::uint32_t MOD_ALT = 1, MOD_CONTROL = 2, MOD_SHIFT = 4, MOD_WIN = 8;

// The base of the engine window's hot-key names.
inline constexpr const char* kIMChatHotKeyTag = "IMChatHotKey";
// The screen capture without a chat, which the capture key posts.
inline constexpr std::uint32_t WM_IM_SCREENCUT = 2063;

// An event with its sender (none from a hot key).
using TIMNotifyEvent = std::function<void(void* ASender)>;

struct THotKeyRegStruct {
    std::uint32_t CombFlag = 0;  // MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN
    std::uint32_t KeyId = 0;     // a virtual-key code ('Q', core/ui/QtKeys.h)
    TIMNotifyEvent Event;
};

struct THotKeyStoreStrcut {
    bool IsAbort = true;  // the slot is free
    // The grab's id (the wParam of WM_HOTKEY) and the slot's name, which
    // stand where the desktop's global atom and its name stood.
    int RegResultId = 0;
    std::string RegName;
    THotKeyRegStruct RegData;
};

class IIMHotKey {
public:
    virtual ~IIMHotKey() = default;
    // The slot id, or -1 when the key cannot be registered.
    virtual std::int32_t RegistHotKey(const THotKeyRegStruct& ARegKey) = 0;
    // Unregisters the slot and registers the key again under its name.
    virtual bool UpdateHotKey(std::int32_t ARegId, const THotKeyRegStruct& ARegKey) = 0;
    // Frees the slot; false for no slot or when the grab would not go.
    virtual bool UnRegistHotKey(std::int32_t ARegId) = 0;
};

// Where a press goes as WM_HOTKEY: the owning window's queue, which calls
// OnHotKeyessage with it.
using TIMHotKeyTarget = std::function<void(const TIMMessage&)>;

class TIMHotKeys : public IIMHotKey {
public:
    // AMainHandle receives WM_HOTKEY (empty: OnHotKeyessage at once);
    // AGrabber grabs the keys (null: the X11 display's grabber).
    TIMHotKeys(TIMHotKeyTarget AMainHandle, std::string ABaseRegTag,
               std::shared_ptr<core::IZrKeyGrabber> AGrabber = nullptr);
    // Releases every grab still held.
    ~TIMHotKeys() override;
    TIMHotKeys(const TIMHotKeys&) = delete;
    TIMHotKeys& operator=(const TIMHotKeys&) = delete;

    std::int32_t RegistHotKey(const THotKeyRegStruct& ARegKey) override;
    bool UpdateHotKey(std::int32_t ARegId, const THotKeyRegStruct& ARegKey) override;
    bool UnRegistHotKey(std::int32_t ARegId) override;

    // WM_HOTKEY: the event of the slot in use whose grab id is wParam and
    // whose modifiers and key are lParam's words; nothing for any other.
    void OnHotKeyessage(TIMMessage& Msg);

    const std::vector<THotKeyStoreStrcut>& HotKeyArray() const { return FHotKeyArray; }

private:
    bool Register(std::size_t ASlot, const THotKeyRegStruct& ARegKey);
    void Pressed(int AGrabId, std::uint32_t ACombFlag, std::uint32_t AKeyId);

    std::vector<THotKeyStoreStrcut> FHotKeyArray;
    TIMHotKeyTarget FRegFormHandle;
    std::string FBaseRegTag;
    std::shared_ptr<core::IZrKeyGrabber> FGrabber;
    bool FNoDisplayLogged = false;
    platform::ThreadAffinity FThread;
};

// The engine window's two keys from the options: the tray-message key
// Alt + Q ("MsgKey" 1), G (2) or M (any other), the screen-capture key
// Ctrl + Shift + Z ("ScreenCutKey" 0), C (2) or X (any other).
THotKeyRegStruct MsgHotKeyOf(int AMsgKey, TIMNotifyEvent AEvent);
THotKeyRegStruct ScreenCutHotKeyOf(int AScreenCutKey, TIMNotifyEvent AEvent);

// A key the window keeps in a slot id (-1: none): with none yet it is
// registered and the answer kept (maybe -1); otherwise the slot is updated
// and set to -1 when that fails. Nothing without the hot-key interface.
void RegisterHotKeyInSlot(IIMHotKey* AHotKeys, std::int32_t& ASlotId, const THotKeyRegStruct& AKey);
// Unregisters a slot id that is not -1 and sets it to -1.
void UnregisterHotKeySlot(IIMHotKey* AHotKeys, std::int32_t& ASlotId);

}  // namespace im::ui
