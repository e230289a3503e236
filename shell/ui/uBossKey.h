#pragma once

// The boss key: a global hot key that hides the whole terminal and shows it
// again. The user chooses it in the personal settings ("CTRL+ALT+Z" in the
// user's Config/CustBossKey.txt, "ALT+Z" by default). Under X11 it is a key
// grab on the root windows; where no key can be grabbed (no X11 display,
// the key taken by another program) the terminal runs without it and says
// so in one log line. Main thread only.

#include <QAbstractNativeEventFilter>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/thread/ThreadAffinity.h"

namespace shell {

// A key with its modifiers as X11 names them: Shift 1, Control 4, Mod1 (Alt) 8.
struct TZrHotKey {
    std::uint16_t Modifiers = 0;
    std::uint32_t KeySym = 0;
    friend bool operator==(const TZrHotKey&, const TZrHotKey&) = default;
};
inline constexpr std::uint16_t kHotKeyShift = 1, kHotKeyControl = 4, kHotKeyAlt = 8;

// "CTRL+ALT+Z": modifier prefixes "CTRL+", "ALT+", "SHIFT+" in any order,
// then one key name of the personal settings (letters, digits, F1..F24, ESC,
// SPACEBAR, Num 0 ...; case ignored). nullopt for any other text.
std::optional<TZrHotKey> ParseBossKeyText(const std::string& AText);
// The first line of the user's Config/CustBossKey.txt; "ALT+Z" without one.
std::string BossKeyText(const std::string& AUserID);

}  // namespace shell

class TZrBossKey : public QAbstractNativeEventFilter {
public:
    using TLog = std::function<void(const std::string&)>;

    TZrBossKey(std::function<void()> AOnPressed, TLog ALog);
    // Releases the grab.
    ~TZrBossKey() override;
    TZrBossKey(const TZrBossKey&) = delete;
    TZrBossKey& operator=(const TZrBossKey&) = delete;

    // Grabs the key; false, with one log line, when it cannot.
    bool Grab(const std::string& AKeyText);
    bool Grabbed() const { return !FGrabs.empty(); }

    bool nativeEventFilter(const QByteArray& AEventType, void* AMessage, qintptr* AResult) override;

private:
    void Ungrab();

    std::function<void()> FOnPressed;
    TLog FLog;
    void* FConnection = nullptr;  // xcb_connection_t
    std::uint8_t FKeyCode = 0;
    std::uint16_t FModifiers = 0;
    // (root window, modifiers) of each grab made.
    std::vector<std::pair<std::uint32_t, std::uint16_t>> FGrabs;
    platform::ThreadAffinity FThread;
};
