#pragma once

// A real X server for the end-to-end tests: Xvfb on a free display with a
// window manager, input sent through the XTEST extension as a person's
// keyboard and mouse would send it, and pictures of the whole screen.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "app/tests/TarskRig.h"

struct xcb_connection_t;

namespace apptest {

// Key symbols the tests press (X11 keysym values).
namespace keys {
inline constexpr unsigned Return = 0xff0d;
inline constexpr unsigned Tab = 0xff09;
inline constexpr unsigned Escape = 0xff1b;
inline constexpr unsigned BackSpace = 0xff08;
inline constexpr unsigned PageUp = 0xff55;
inline constexpr unsigned PageDown = 0xff56;
inline constexpr unsigned Up = 0xff52;
inline constexpr unsigned Down = 0xff54;
inline constexpr unsigned Left = 0xff51;
inline constexpr unsigned Right = 0xff53;
inline constexpr unsigned Home = 0xff50;
inline constexpr unsigned End = 0xff57;
inline constexpr unsigned Delete = 0xffff;
inline constexpr unsigned Shift = 0xffe1;
inline constexpr unsigned Control = 0xffe3;
inline constexpr unsigned Alt = 0xffe9;
inline constexpr unsigned F(int n) { return 0xffbe + unsigned(n - 1); }  // F1..F12
}  // namespace keys

class XDisplay {
public:
    // Starts Xvfb (width x height, 24 bits) and a window manager; throws
    // std::runtime_error when either cannot start. Logs go to ALogFolder.
    XDisplay(const std::filesystem::path& ALogFolder, int AWidth = 1440, int AHeight = 900);
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    // From now on the input waits for the program that ARig runs and checks
    // that it arrived: a click waits until the windows at its point are
    // mapped and they and the widget shown there have kept their place a
    // moment; a key waits until a mapped window that no modal dialog blocks
    // holds the keyboard. Then a click, and each key, is confirmed by the
    // program's tally of input that reached its windows, and sent once more
    // when none arrived.
    void WatchProgram(Rig& ARig) { FRig = &ARig; }

    // ":N", for $DISPLAY.
    const std::string& Name() const { return FName; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }

    // A key pressed and released (with the modifiers held when given).
    void Key(unsigned AKeySym, unsigned AModifier = 0, unsigned ASecondModifier = 0);
    // A key pressed and released at once, neither waiting for the program
    // nor confirmed: for a benchmark that times the key from its sending,
    // and for the window manager's own keys (Alt+F4), which the program
    // never sees (a confirmed one would be sent again, to the next window).
    void KeyNow(unsigned AKeySym, unsigned AModifier = 0) { SendKey(AKeySym, AModifier); }
    // Text typed key by key: ASCII on its own keys, any other character
    // (UTF-8) on a key that sends nothing, given the character's symbol.
    void Type(const std::string& AText);
    void Move(int AX, int AY);
    // Button 1 left, 3 right; a double click is two clicks in quick order.
    void Click(int AX, int AY, int AButton = 1);
    void DoubleClick(int AX, int AY);
    // Button 1 pressed at the first point, moved in steps to the second and released there.
    void Drag(int AX, int AY, int AToX, int AToY);
    // A button pressed at a point and let go at another (Move between drags).
    void Press(int AX, int AY, int AButton = 1);
    void Release(int AX, int AY, int AButton = 1);
    // The whole screen as a PNG; false when it could not be read or written.
    bool Screenshot(const std::filesystem::path& APng) const;
    // Brings the program's window of that title forward as a task bar does
    // (the window manager grants a pager's request to activate); false when
    // no managed window has that title.
    bool BringForward(const std::string& ATitle);

private:
    void Fake(int AType, int ADetail, int AX = 0, int AY = 0);
    unsigned char KeyCode(unsigned AKeySym) const;
    // Sends a key (its APresses presses) once the keyboard is with a window
    // that takes it, and once more when none arrived.
    void ConfirmedKeys(const std::function<void()>& ASend, int APresses, unsigned AKeySym);
    void SendKey(unsigned AKeySym, unsigned AModifier, unsigned ASecondModifier = 0);
    void SendSymbol(unsigned AKeySym);
    void SendClick(int AX, int AY, int AButton);
    void Sync() const;
    // The program's report once it is ready for a click at the point or for
    // keys (bounded: after the time is up the input goes anyway); an empty
    // screen when no program is watched or it does not answer.
    Screen SettledAt(int AX, int AY);
    Screen SettledForKeys();
    // Whether the presses (or keys) counted in ABefore grew by ACount: false
    // only when the program kept answering and none arrived.
    bool Arrived(const Screen& ABefore, bool AKeys, int ACount);

    Rig* FRig = nullptr;

    std::string FName;
    int FWidth;
    int FHeight;
    Child FServer;
    Child FWindowManager;
    // The notification area the programs' tray icons dock into, where the
    // machine has one (Debian's trayer; scripts/install-deps).
    Child FTray;
    xcb_connection_t* FConnection = nullptr;
    unsigned FRoot = 0;
};

}  // namespace apptest
