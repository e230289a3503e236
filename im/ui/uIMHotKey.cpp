/*
 * Keeps hot keys in an array of slots whose index is the id callers hold, so freed slots are
 * marked and reused, never erased. A press runs from the grabber's handler through Pressed, which
 * packs it as WM_HOTKEY, to the target or straight to OnHotKeyessage, which finds the slot and
 * calls its event. The two slot helpers at the end keep a caller's id in step with whether its key
 * is registered.
 */
#include "im/ui/uIMHotKey.h"

#include <utility>

#include "core/ui/ZrKeyGrabber.h"
#include "im/common/IMCommon.h"
#include "im/common/uZrIMLog.h"

namespace im::ui {

TIMHotKeys::TIMHotKeys(TIMHotKeyTarget AMainHandle, std::string ABaseRegTag,
                       std::shared_ptr<core::IZrKeyGrabber> AGrabber)
    : FRegFormHandle(std::move(AMainHandle)), FBaseRegTag(std::move(ABaseRegTag)), FGrabber(std::move(AGrabber)) {
    if (!FGrabber)
        FGrabber = core::NewX11KeyGrabber();
}

TIMHotKeys::~TIMHotKeys() {
    // The grabs' handlers hold this object: none may outlive it.
    for (THotKeyStoreStrcut& slot : FHotKeyArray)
        if (!slot.IsAbort)
            FGrabber->Ungrab(slot.RegResultId);
}

// ASlot must be a free slot or the one just past the end. The array is touched only after the grab
// succeeded, so a refused key leaves the slots as they were.
bool TIMHotKeys::Register(std::size_t ASlot, const THotKeyRegStruct& ARegKey) {
    const std::string name = FBaseRegTag + std::to_string(ASlot);
    const std::uint32_t comb = ARegKey.CombFlag, key = ARegKey.KeyId;
    std::string reason;
    // The grab's id is known only once it is made; the handler looks its
    // slot up by the id it is handed, so a press finds the slot or nothing.
    auto grabId = std::make_shared<int>(0);
    const int id = FGrabber->Grab(
        core::GrabKeyOfVirtualKey(comb, key), [this, grabId, comb, key] { Pressed(*grabId, comb, key); }, reason);
    if (id <= 0) {
        // Without a display each registration fails alike, so that reason is logged once per
        // object; other reasons are logged every time.
        const bool noDisplay = reason.find("no X11 display") != std::string::npos;
        if (!noDisplay || !FNoDisplayLogged)
            WriteIMLog("注册HotKey失败: " + name + ", " + reason);
        FNoDisplayLogged = FNoDisplayLogged || noDisplay;
        return false;
    }
    *grabId = id;
    WriteIMLog("注册HotKey成功");
    if (ASlot == FHotKeyArray.size())
        FHotKeyArray.emplace_back();
    THotKeyStoreStrcut& slot = FHotKeyArray[ASlot];
    slot.RegResultId = id;
    slot.RegName = name;
    slot.RegData = ARegKey;
    slot.IsAbort = false;
    return true;
}

std::int32_t TIMHotKeys::RegistHotKey(const THotKeyRegStruct& ARegKey) {
    FThread.check();
    std::size_t slot = 0;
    // With slots 0, 1 and 2 of which 1 is free, the new key gets id 1; with none free it gets 3.
    while (slot < FHotKeyArray.size() && !FHotKeyArray[slot].IsAbort)
        ++slot;
    return Register(slot, ARegKey) ? static_cast<std::int32_t>(slot) : -1;
}

bool TIMHotKeys::UnRegistHotKey(std::int32_t ARegId) {
    FThread.check();
    if (ARegId < 0 || static_cast<std::size_t>(ARegId) >= FHotKeyArray.size())
        return false;
    THotKeyStoreStrcut& slot = FHotKeyArray[static_cast<std::size_t>(ARegId)];
    const bool wasInUse = !slot.IsAbort;
    // Freed before the ungrab, so a WM_HOTKEY still queued for it is ignored. A failed Ungrab
    // answers false, but the slot stays free.
    slot.IsAbort = true;
    slot.RegData.Event = nullptr;
    if (!wasInUse || !FGrabber->Ungrab(slot.RegResultId))
        return false;
    WriteIMLog("注销HotKey成功");
    return true;
}

bool TIMHotKeys::UpdateHotKey(std::int32_t ARegId, const THotKeyRegStruct& ARegKey) {
    FThread.check();
    if (!UnRegistHotKey(ARegId))
        return false;
    // The old key is gone by now: if the new one is refused, the slot stays free and the id no
    // longer stands for a key.
    return Register(static_cast<std::size_t>(ARegId), ARegKey);
}

void TIMHotKeys::OnHotKeyessage(TIMMessage& Msg) {
    FThread.check();
    const auto comb = static_cast<std::uint32_t>(Msg.LParam & 0xFFFF);
    const auto key = static_cast<std::uint32_t>((Msg.LParam >> 16) & 0xFFFF);
    for (const THotKeyStoreStrcut& slot : FHotKeyArray) {
        if (slot.IsAbort || slot.RegResultId != Msg.WParam || slot.RegData.CombFlag != comb ||
            slot.RegData.KeyId != key)
            continue;
        // A copy: the event may unregister its own key.
        const TIMNotifyEvent event = slot.RegData.Event;
        if (event)
            event(nullptr);
        return;
    }
}

void TIMHotKeys::Pressed(int AGrabId, std::uint32_t ACombFlag, std::uint32_t AKeyId) {
    // Alt + Q has the flag 1 and the key 0x51, so lParam is 0x510001; OnHotKeyessage takes it
    // apart with the same masks.
    TIMMessage msg{WM_HOTKEY, AGrabId, static_cast<std::int64_t>((AKeyId & 0xFFFF) << 16 | (ACombFlag & 0xFFFF)), 0};
    if (FRegFormHandle)
        FRegFormHandle(msg);
    else
        OnHotKeyessage(msg);
}

THotKeyRegStruct MsgHotKeyOf(int AMsgKey, TIMNotifyEvent AEvent) {
    return THotKeyRegStruct{MOD_ALT, static_cast<std::uint32_t>(MsgKeyLetter(AMsgKey)), std::move(AEvent)};
}

THotKeyRegStruct ScreenCutHotKeyOf(int AScreenCutKey, TIMNotifyEvent AEvent) {
    return THotKeyRegStruct{MOD_CONTROL | MOD_SHIFT, static_cast<std::uint32_t>(ScreenCutKeyLetter(AScreenCutKey)),
                            std::move(AEvent)};
}

void RegisterHotKeyInSlot(IIMHotKey* AHotKeys, std::int32_t& ASlotId, const THotKeyRegStruct& AKey) {
    if (!AHotKeys)
        return;
    // After a failed update the id holds no key and its slot may go to another, so it is dropped;
    // the next call then registers afresh.
    if (ASlotId == -1)
        ASlotId = AHotKeys->RegistHotKey(AKey);
    else if (!AHotKeys->UpdateHotKey(ASlotId, AKey))
        ASlotId = -1;
}

void UnregisterHotKeySlot(IIMHotKey* AHotKeys, std::int32_t& ASlotId) {
    if (!AHotKeys || ASlotId == -1)
        return;
    AHotKeys->UnRegistHotKey(ASlotId);
    ASlotId = -1;
}

}  // namespace im::ui
