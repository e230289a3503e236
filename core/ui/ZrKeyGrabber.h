#pragma once

// System-wide key grabs: a key that reaches the program whichever window
// has the keyboard (the boss key, the messenger's hot keys). Under X11 a
// grab is a key grab on every root window, made again with Caps Lock and
// Num Lock so that neither changes the key. Where nothing can be grabbed (no
// X11 display, the key taken by another program) a grab is refused with its
// reason and the caller runs without it. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace core {

// A key with its modifiers as X11 names them: Shift 1, Control 4, Mod1 (Alt)
// 8, Mod4 (the Windows key) 64; the key as an X11 key symbol (letters small).
struct TZrGrabKey {
    std::uint16_t Modifiers = 0;
    std::uint32_t KeySym = 0;
    friend bool operator==(const TZrGrabKey&, const TZrGrabKey&) = default;
};
inline constexpr std::uint16_t kGrabShift = 1, kGrabControl = 4, kGrabAlt = 8, kGrabWin = 64;

// A hot key as the desktop's hot-key registration counts it (modifier flags
// 1 Alt, 2 Ctrl, 4 Shift, 8 Win; a virtual-key code, core/ui/QtKeys.h) as a
// grab key. KeySym 0 for a key code that names no key.
TZrGrabKey GrabKeyOfVirtualKey(std::uint32_t AModifierFlags, std::uint32_t AVirtualKey);

class IZrKeyGrabber {
public:
    using TPressed = std::function<void()>;
    virtual ~IZrKeyGrabber() = default;
    // Grabs the key; each press calls APressed. Answers the grab's id (above
    // 0), or 0 with the reason ("there is no X11 display", "the keyboard has
    // no such key", "another program holds it") in AReason.
    virtual int Grab(const TZrGrabKey& AKey, TPressed APressed, std::string& AReason) = 0;
    // Releases a grab; false for an id that holds none.
    virtual bool Ungrab(int AGrabId) = 0;
};

// The grabber of the X11 display the Qt application runs on; its grabs end
// with it.
std::unique_ptr<IZrKeyGrabber> NewX11KeyGrabber();

}  // namespace core
