/*
 * Grabs keys on the X server over Qt's own xcb connection and calls a handler when one is pressed.
 * Grab finds the key code for a key symbol, takes it on the root windows and files the result
 * under a new id; nativeEventFilter compares incoming key presses with the filed grabs, and Ungrab
 * undoes one by its id. The event filter is installed with the first grab and removed with the
 * last. A separate function turns virtual-key codes and modifier flags into the symbols and masks
 * that Grab expects.
 */
#include "core/ui/ZrKeyGrabber.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "core/ui/QtKeys.h"
#include "core/ui/ZrQtBoundary.h"
#include "platform/thread/ThreadAffinity.h"

namespace core {
namespace {

// The modifiers that change nothing for the user: Caps Lock and Num Lock.
constexpr std::uint16_t kIgnoredModifiers[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                               XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
constexpr std::uint16_t kModifierMask = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;
// Grab hands the header's modifier values to xcb unconverted, so they must equal xcb's own.
static_assert(kGrabShift == XCB_MOD_MASK_SHIFT && kGrabControl == XCB_MOD_MASK_CONTROL && kGrabAlt == XCB_MOD_MASK_1 &&
              kGrabWin == XCB_MOD_MASK_4);

// The key code that yields the key symbol, 0 when none does.
xcb_keycode_t keyCodeOf(xcb_connection_t* c, std::uint32_t AKeySym) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> reply(
        xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, setup->min_keycode, count), nullptr), &std::free);
    if (!reply)
        return 0;
    // The reply is one flat array with `per` symbols for each key code: with 7 per code, symbol 1
    // of the third code (k = 2) is at index 15.
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply.get());
    const int per = reply->keysyms_per_keycode;
    // Only the first two symbols of a code, plain and shifted, are compared; when several codes
    // yield the symbol, the lowest wins.
    for (int k = 0; k < count; ++k)
        for (int i = 0; i < per && i < 2; ++i)
            if (syms[k * per + i] == AKeySym)
                return static_cast<xcb_keycode_t>(setup->min_keycode + k);
    return 0;
}

class TZrX11KeyGrabber : public IZrKeyGrabber, public QAbstractNativeEventFilter {
public:
    ~TZrX11KeyGrabber() override {
        // Ungrab erases the entry, so the loop takes the first one afresh each time instead of
        // holding an iterator.
        while (!FGrabs.empty())
            Ungrab(FGrabs.begin()->first);
    }

    int Grab(const TZrGrabKey& AKey, TPressed APressed, std::string& AReason) override {
        FThread.check();
        auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        if (!x11 || !x11->connection()) {
            AReason = "there is no X11 display";
            return 0;
        }
        xcb_connection_t* c = x11->connection();
        TGrab grab;
        grab.KeyCode = AKey.KeySym ? keyCodeOf(c, AKey.KeySym) : 0;
        if (grab.KeyCode == 0) {
            AReason = "the keyboard has no such key";
            return 0;
        }
        // Other bits are dropped here because the event filter drops them from the press as well;
        // a grab that kept them would never match.
        grab.Modifiers = AKey.Modifiers & kModifierMask;
        grab.Pressed = std::move(APressed);
        // X compares modifiers exactly, so each root window gets four grabs: Ctrl (4) is taken as
        // 4, 6, 20 and 22, for no lock, Caps Lock (2), Num Lock (16) and both.
        for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem; xcb_screen_next(&it)) {
            for (std::uint16_t extra : kIgnoredModifiers) {
                const std::uint16_t mods = grab.Modifiers | extra;
                xcb_generic_error_t* error =
                    xcb_request_check(c, xcb_grab_key_checked(c, 1, it.data->root, mods, grab.KeyCode,
                                                              XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
                if (error) {
                    std::free(error);
                    // All or nothing: the combinations taken so far are in Roots and are given
                    // back, so a refused Grab leaves none behind.
                    Release(c, grab);
                    AReason = "another program holds it";
                    return 0;
                }
                grab.Roots.emplace_back(it.data->root, mods);
            }
        }
        FConnection = c;
        // Tested before the new entry goes in, so that only the first grab installs the filter.
        if (FGrabs.empty())
            QCoreApplication::instance()->installNativeEventFilter(this);
        const int id = ++FLastId;
        FGrabs.emplace(id, std::move(grab));
        return id;
    }

    bool Ungrab(int AGrabId) override {
        FThread.check();
        const auto it = FGrabs.find(AGrabId);
        if (it == FGrabs.end())
            return false;
        // Qt closes its X connection with the application: once that is gone
        // the server has dropped the grabs with it.
        if (QCoreApplication::instance())
            Release(static_cast<xcb_connection_t*>(FConnection), it->second);
        FGrabs.erase(it);
        if (FGrabs.empty() && QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
        return true;
    }

    bool nativeEventFilter(const QByteArray& AEventType, void* AMessage, qintptr*) override {
        if (FGrabs.empty() || AEventType != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(AMessage);
        // The high bit of response_type flags a sent event and is no part of the type.
        if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
            return false;
        auto* press = reinterpret_cast<xcb_key_press_event_t*>(event);
        for (const auto& [id, grab] : FGrabs) {
            // The state of the press carries the lock bits too: Ctrl with Num Lock arrives as 20,
            // and 20 & 77 leaves 4, the grab's own value.
            if (press->detail != grab.KeyCode || (press->state & kModifierMask) != grab.Modifiers)
                continue;
            // A copy: the handler may release this grab.
            const TPressed pressed = grab.Pressed;
            Guarded(this, [&] {
                if (pressed)
                    pressed();
            });
            // The search must end here: the handler may have erased the entry the loop stands on.
            // True keeps the press from further handling by Qt.
            return true;
        }
        return false;
    }

private:
    struct TGrab {
        xcb_keycode_t KeyCode = 0;
        std::uint16_t Modifiers = 0;
        TPressed Pressed;
        // (root window, modifiers) of each grab made.
        std::vector<std::pair<xcb_window_t, std::uint16_t>> Roots;
    };

    static void Release(xcb_connection_t* c, const TGrab& AGrab) {
        if (!c || AGrab.Roots.empty())
            return;
        for (const auto& [root, mods] : AGrab.Roots)
            xcb_ungrab_key(c, AGrab.KeyCode, root, mods);
        // xcb only buffers requests; without the flush the server could hold the keys until
        // something else is sent.
        xcb_flush(c);
    }

    void* FConnection = nullptr;  // xcb_connection_t
    std::map<int, TGrab> FGrabs;
    int FLastId = 0;
    platform::ThreadAffinity FThread;
};

}  // namespace

// The flag bits are not in X11's order, so each is translated singly: flags 3 (Alt and Ctrl) with
// 'Z' give the modifiers 12 and the symbol 'z'.
TZrGrabKey GrabKeyOfVirtualKey(std::uint32_t AModifierFlags, std::uint32_t AVirtualKey) {
    TZrGrabKey key;
    if (AModifierFlags & 1)
        key.Modifiers |= kGrabAlt;
    if (AModifierFlags & 2)
        key.Modifiers |= kGrabControl;
    if (AModifierFlags & 4)
        key.Modifiers |= kGrabShift;
    if (AModifierFlags & 8)
        key.Modifiers |= kGrabWin;
    static const std::map<std::uint32_t, std::uint32_t> named = {
        {vk::Back, 0xff08},    {vk::Tab, 0xff09},      {vk::Clear, 0xff0b},   {vk::Return, 0xff0d},
        {vk::Pause, 0xff13},   {vk::Escape, 0xff1b},   {vk::Space, 0x20},     {vk::Prior, 0xff55},
        {vk::Next, 0xff56},    {vk::End, 0xff57},      {vk::Home, 0xff50},    {vk::Left, 0xff51},
        {vk::Up, 0xff52},      {vk::Right, 0xff53},    {vk::Down, 0xff54},    {vk::Snapshot, 0xff61},
        {vk::Insert, 0xff63},  {vk::Delete, 0xffff},   {vk::Help, 0xff6a},    {vk::Multiply, 0xffaa},
        {vk::Add, 0xffab},     {vk::Subtract, 0xffad}, {vk::Decimal, 0xffae}, {vk::Divide, 0xffaf},
        {vk::NumLock, 0xff7f}, {vk::Scroll, 0xff14},
    };
    // The ranges rest on codes and symbols both running without gaps: Numpad0 + 3 gives 0xffb3,
    // and F5 gives 0xffbe + 4 = 0xffc2. The named keys have no such order and need the map.
    if (AVirtualKey >= 'A' && AVirtualKey <= 'Z')
        key.KeySym = AVirtualKey - 'A' + 'a';
    else if (AVirtualKey >= '0' && AVirtualKey <= '9')
        key.KeySym = AVirtualKey;
    else if (AVirtualKey >= vk::Numpad0 && AVirtualKey <= vk::Numpad0 + 9u)
        key.KeySym = 0xffb0 + (AVirtualKey - vk::Numpad0);
    else if (AVirtualKey >= vk::F1 && AVirtualKey <= vk::F1 + 23u)
        key.KeySym = 0xffbe + (AVirtualKey - vk::F1);
    else if (const auto it = named.find(AVirtualKey); it != named.end())
        key.KeySym = it->second;
    // A code that matched nothing leaves KeySym at 0, which Grab refuses as a key the keyboard
    // does not have.
    return key;
}

std::unique_ptr<IZrKeyGrabber> NewX11KeyGrabber() { return std::make_unique<TZrX11KeyGrabber>(); }

}  // namespace core
