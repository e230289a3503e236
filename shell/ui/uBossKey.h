#pragma once

// The boss key: a global hot key that hides the whole terminal and shows it
// again. The user chooses it in the personal settings ("CTRL+ALT+Z" in the
// user's Config/CustBossKey.txt, "ALT+Z" by default). Under X11 it is a key
// grab on the root windows; where no key can be grabbed (no X11 display,
// the key taken by another program) the terminal runs without it and says
// so in one log line. The grab is the shared one of core/ui/ZrKeyGrabber.h.
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/ui/ZrKeyGrabber.h"
#include "platform/thread/ThreadAffinity.h"

namespace shell {

// A key with its modifiers as X11 names them: Shift 1, Control 4, Mod1 (Alt) 8.
using TZrHotKey = core::TZrGrabKey;
inline constexpr std::uint16_t kHotKeyShift = core::kGrabShift, kHotKeyControl = core::kGrabControl,
                               kHotKeyAlt = core::kGrabAlt;

// "CTRL+ALT+Z": modifier prefixes "CTRL+", "ALT+", "SHIFT+" in any order,
// then one key name of the personal settings (letters, digits, F1..F24, ESC,
// SPACEBAR, Num 0 ...; case ignored). nullopt for any other text.
std::optional<TZrHotKey> ParseBossKeyText(const std::string& AText);
// The first line of the user's Config/CustBossKey.txt; "ALT+Z" without one.
std::string BossKeyText(const std::string& AUserID);

}  // namespace shell

class TZrBossKey {
public:
    using TLog = std::function<void(const std::string&)>;

    // AGrabber grabs the key (null: the X11 display's grabber).
    TZrBossKey(std::function<void()> AOnPressed, TLog ALog, std::unique_ptr<core::IZrKeyGrabber> AGrabber = nullptr);
    // Releases the grab.
    ~TZrBossKey();
    TZrBossKey(const TZrBossKey&) = delete;
    TZrBossKey& operator=(const TZrBossKey&) = delete;

    // Grabs the key; false, with one log line, when it cannot.
    bool Grab(const std::string& AKeyText);
    bool Grabbed() const { return FGrabId != 0; }

private:
    void Ungrab();

    std::function<void()> FOnPressed;
    TLog FLog;
    std::unique_ptr<core::IZrKeyGrabber> FGrabber;
    int FGrabId = 0;
    platform::ThreadAffinity FThread;
};
