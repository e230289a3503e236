#include "app/tests/XDisplay.h"

#include <signal.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "testkit/WaitFor.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace apptest {
namespace {

// The server's keyboard mapping: the symbols of each key, level by level.
struct KeyboardMapping {
    explicit KeyboardMapping(xcb_connection_t* AConnection) {
        const xcb_setup_t* setup = xcb_get_setup(AConnection);
        first = setup->min_keycode;
        count = setup->max_keycode - setup->min_keycode + 1;
        reply.reset(xcb_get_keyboard_mapping_reply(
            AConnection, xcb_get_keyboard_mapping(AConnection, xcb_keycode_t(first), std::uint8_t(count)), nullptr));
        if (!reply)
            throw std::runtime_error("no keyboard mapping");
        syms = xcb_get_keyboard_mapping_keysyms(reply.get());
        per = reply->keysyms_per_keycode;
    }
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, void (*)(void*)> reply{nullptr, std::free};
    int first = 0, count = 0, per = 0;
    const xcb_keysym_t* syms = nullptr;
};

std::string Program(const std::string& AName) {
    for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"}) {
        const fs::path p = fs::path(dir) / AName;
        if (::access(p.c_str(), X_OK) == 0)
            return p.string();
    }
    throw std::runtime_error(AName + " is not installed (scripts/install-deps installs it)");
}

bool Installed(const std::string& AName) {
    for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"})
        if (::access((fs::path(dir) / AName).c_str(), X_OK) == 0)
            return true;
    return false;
}

xcb_atom_t AtomOf(xcb_connection_t* AConnection, const std::string& AName) {
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        AConnection, xcb_intern_atom(AConnection, 0, std::uint16_t(AName.size()), AName.c_str()), nullptr);
    const xcb_atom_t out = atom ? atom->atom : XCB_NONE;
    std::free(atom);
    return out;
}

// Whether a client owns the selection (a window manager's, a tray's).
bool SelectionOwned(xcb_connection_t* AConnection, const std::string& AName) {
    const xcb_atom_t selection = AtomOf(AConnection, AName);
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(AConnection, xcb_get_selection_owner(AConnection, selection), nullptr);
    const bool has = owner && owner->owner != XCB_NONE;
    std::free(owner);
    return has;
}

// Between the events of one gesture, as a hand is never faster.
constexpr auto kPause = 15ms;
// How long the windows and the widget at a point keep their place before a
// click goes there: a dialog the window manager places, or the program lays
// out again, moves under the pointer within that.
constexpr auto kStill = 80ms;

// The input tally of a probe (app/ScreenDump.h); -1 when it has none.
struct InputCount {
    int presses = -1;
    int keys = -1;
};

InputCount CountOf(const Screen& AProbe) {
    InputCount out;
    const ScreenEntry* input = AProbe.first("input");
    if (!input)
        return out;
    const auto number = [&](const char* AKey) {
        const auto it = input->values.find(AKey);
        return it == input->values.end() ? -1 : std::atoi(it->second.c_str());
    };
    out.presses = number("presses");
    out.keys = number("keys");
    return out;
}

std::string ValueOf(const ScreenEntry& AEntry, const std::string& AKey) {
    const auto it = AEntry.values.find(AKey);
    return it == AEntry.values.end() ? std::string() : it->second;
}

std::string RectWords(const ScreenRect& ARect) {
    return std::to_string(ARect.left) + ',' + std::to_string(ARect.top) + ',' + std::to_string(ARect.right) + ',' +
           std::to_string(ARect.bottom);
}

// What must keep its place before a click at the point: the windows over
// it, the widget shown there and its item; empty while a window over the
// point is not yet mapped (shown by the program, not yet by the server).
std::optional<std::string> PlaceAtPoint(const Screen& AProbe, int AX, int AY) {
    std::string place;
    for (const ScreenEntry* w : AProbe.all("window")) {
        if (!w->rect.contains(AX, AY) || w->has("minimized"))
            continue;
        if (!w->has("exposed"))
            return std::nullopt;
        place += w->cls + ' ' + RectWords(w->rect) + ';';
    }
    if (const ScreenEntry* at = AProbe.first("at"))
        place += "at " + at->cls + ' ' + ValueOf(*at, "window") + ' ' + RectWords(at->rect) + ' ' +
                 ValueOf(*at, "item") + ' ' + ValueOf(*at, "itemrect");
    return place;
}

// The window holding the keyboard when it can take keys: mapped, and not
// blocked by a modal window (a popup menu takes the keys all the same); every
// window the program shows is mapped, so that none is about to take the
// keyboard. Empty when keys would be lost now.
std::optional<std::string> KeyboardHolder(const Screen& AProbe) {
    const ScreenEntry* focus = AProbe.first("focus");
    if (!focus)
        return std::nullopt;
    const std::string window = ValueOf(*focus, "window");
    if (window.empty() || !focus->has("exposed") || focus->has("blocked"))
        return std::nullopt;
    for (const ScreenEntry* w : AProbe.all("window"))
        if (!w->has("exposed") && !w->has("minimized"))
            return std::nullopt;
    return window;
}

void RigNote(const std::string& AText) { std::fprintf(stderr, "rig: %s\n", AText.c_str()); }

}  // namespace

XDisplay::XDisplay(const fs::path& ALogFolder, int AWidth, int AHeight) : FWidth(AWidth), FHeight(AHeight) {
    const std::string screen = std::to_string(AWidth) + "x" + std::to_string(AHeight) + "x24";
    // -displayfd: the server picks a free display and names it on its output.
    FServer =
        Child({Program("Xvfb"), "-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp", "-noreset", "-nolock"},
              {}, ALogFolder / "xvfb.log");
    const std::optional<std::string> number = FServer.ReadLine(30s);
    if (!number || number->empty())
        throw std::runtime_error("Xvfb did not name its display");
    FName = ":" + *number;

    int screenNumber = 0;
    FConnection = xcb_connect(FName.c_str(), &screenNumber);
    if (!FConnection || xcb_connection_has_error(FConnection))
        throw std::runtime_error("cannot connect to " + FName);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(FConnection));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&it);
    FRoot = it.data->root;
    const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(FConnection, &xcb_test_id);
    if (!xtest || !xtest->present)
        throw std::runtime_error("the X server has no XTEST extension");

    // A window manager, as on a user's desktop: it places, decorates and
    // activates the windows, which changes where the focus goes.
    FWindowManager = Child({Program("openbox"), "--sm-disable"}, {{"DISPLAY", FName}}, ALogFolder / "openbox.log");
    // It owns the screen's window-manager selection once it runs.
    const std::string screenName = std::to_string(screenNumber);
    if (!testkit::waitFor([&] { return SelectionOwned(FConnection, "WM_S" + screenName); }, 20s))
        throw std::runtime_error("the window manager did not start");

    // A notification area, as a desktop's panel has: a small strip in the
    // bottom right corner (where the index bar stands empty), kept above the
    // windows and reserving no room, so that the windows lie where they
    // would without it. Without trayer the tray icons have nowhere to dock
    // and the walks read their hint and picture from the dump all the same.
    if (Installed("trayer")) {
        FTray = Child({Program("trayer"), "--edge", "bottom", "--align", "right", "--widthtype", "pixel", "--width",
                       "48", "--heighttype", "pixel", "--height", "24", "--SetDockType", "true", "--SetPartialStrut",
                       "false", "--expand", "false"},
                      {{"DISPLAY", FName}}, ALogFolder / "trayer.log");
        if (!testkit::waitFor([&] { return SelectionOwned(FConnection, "_NET_SYSTEM_TRAY_S" + screenName); }, 20s))
            RigNote("the notification area (trayer) did not start; tray icons have nowhere to dock");
    }
}

XDisplay::~XDisplay() {
    if (FConnection)
        xcb_disconnect(FConnection);
    FTray.Signal(SIGTERM);
    FTray.Wait(5s);
    FWindowManager.Signal(SIGTERM);
    FWindowManager.Wait(5s);
    FServer.Signal(SIGTERM);
    FServer.Wait(5s);
}

void XDisplay::Sync() const {
    std::free(xcb_get_input_focus_reply(FConnection, xcb_get_input_focus(FConnection), nullptr));
}

void XDisplay::Fake(int AType, int ADetail, int AX, int AY) {
    xcb_test_fake_input(FConnection, std::uint8_t(AType), std::uint8_t(ADetail), XCB_CURRENT_TIME,
                        AType == XCB_MOTION_NOTIFY ? FRoot : XCB_NONE, std::int16_t(AX), std::int16_t(AY), 0);
    Sync();
    std::this_thread::sleep_for(kPause);
}

unsigned char XDisplay::KeyCode(unsigned AKeySym) const {
    const KeyboardMapping mapping(FConnection);
    const int first = mapping.first, count = mapping.count, per = mapping.per;
    const xcb_keysym_t* syms = mapping.syms;
    // The unshifted symbol of a key first, so that digits are not typed
    // through another level.
    for (int level = 0; level < per; ++level)
        for (int k = 0; k < count; ++k)
            if (syms[k * per + level] == AKeySym)
                return static_cast<unsigned char>(first + k);
    throw std::runtime_error("no key sends keysym " + std::to_string(AKeySym));
}

Screen XDisplay::SettledAt(int AX, int AY) {
    if (!FRig)
        return {};
    Screen last;
    std::optional<std::string> place;
    auto since = std::chrono::steady_clock::now();
    const bool settled = testkit::waitFor(
        [&] {
            last = FRig->Probe(std::pair{AX, AY});
            if (last.empty())
                return true;
            const std::optional<std::string> now = PlaceAtPoint(last, AX, AY);
            if (!now || now != place) {
                place = now;
                since = std::chrono::steady_clock::now();
                return false;
            }
            return std::chrono::steady_clock::now() - since >= kStill;
        },
        5s);
    if (!settled)
        RigNote("the windows at " + std::to_string(AX) + "," + std::to_string(AY) +
                " did not settle; clicked all the same. " + last.raw());
    return last;
}

Screen XDisplay::SettledForKeys() {
    if (!FRig)
        return {};
    Screen last;
    std::optional<std::string> holder;
    // The same holder twice running: a window just given the keyboard keeps it.
    const bool settled = testkit::waitFor(
        [&] {
            last = FRig->Probe(std::nullopt);
            if (last.empty())
                return true;
            const std::optional<std::string> now = KeyboardHolder(last);
            const bool same = now && now == holder;
            holder = now;
            return same;
        },
        5s);
    if (!settled)
        RigNote("no window could take keys; typed all the same. " + last.raw());
    return last;
}

bool XDisplay::Arrived(const Screen& ABefore, bool AKeys, int ACount) {
    const auto counted = [AKeys](const InputCount& ACounts) { return AKeys ? ACounts.keys : ACounts.presses; };
    const int before = counted(CountOf(ABefore));
    if (!FRig || before < 0)
        return true;
    bool answered = true;
    int seen = before;
    auto since = std::chrono::steady_clock::now();
    // After the program has answered for a while, the input that the server
    // handed it has passed its event loop: what has not come never will.
    // Some of it (a modifier) and nothing more for a moment: the window
    // manager took the rest as its own short-cut.
    testkit::waitFor(
        [&] {
            const Screen now = FRig->Probe(std::nullopt);
            if (now.empty()) {
                answered = false;
                return true;
            }
            const int n = counted(CountOf(now));
            if (n != seen) {
                seen = n;
                since = std::chrono::steady_clock::now();
            }
            return n >= before + ACount || (n > before && std::chrono::steady_clock::now() - since >= kStill * 4);
        },
        3s);
    return !answered || seen != before;
}

bool XDisplay::BringForward(const std::string& ATitle, int ASkip) {
    if (!FConnection)
        return false;
    const xcb_atom_t clients = AtomOf(FConnection, "_NET_CLIENT_LIST");
    const xcb_atom_t name = AtomOf(FConnection, "_NET_WM_NAME");
    const xcb_atom_t utf8 = AtomOf(FConnection, "UTF8_STRING");
    const xcb_atom_t active = AtomOf(FConnection, "_NET_ACTIVE_WINDOW");
    xcb_get_property_reply_t* list = xcb_get_property_reply(
        FConnection, xcb_get_property(FConnection, 0, FRoot, clients, XCB_ATOM_WINDOW, 0, 4096), nullptr);
    if (!list)
        return false;
    const auto* windows = static_cast<const xcb_window_t*>(xcb_get_property_value(list));
    const int count = xcb_get_property_value_length(list) / int(sizeof(xcb_window_t));
    xcb_window_t found = XCB_NONE;
    for (int i = 0; i < count && found == XCB_NONE; ++i) {
        xcb_get_property_reply_t* title = xcb_get_property_reply(
            FConnection, xcb_get_property(FConnection, 0, windows[i], name, utf8, 0, 1024), nullptr);
        // Qt may add the program's name after the title.
        if (title &&
            std::string(static_cast<const char*>(xcb_get_property_value(title)),
                        std::size_t(xcb_get_property_value_length(title)))
                    .rfind(ATitle, 0) == 0 &&
            ASkip-- == 0)
            found = windows[i];
        std::free(title);
    }
    std::free(list);
    if (found == XCB_NONE)
        return false;
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = found;
    request.type = active;
    request.data.data32[0] = 2;  // from a pager
    request.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(FConnection, 0, FRoot, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(FConnection);
    return true;
}

void XDisplay::Key(unsigned AKeySym, unsigned AModifier, unsigned ASecondModifier) {
    ConfirmedKeys([&] { SendKey(AKeySym, AModifier, ASecondModifier); },
                  1 + (AModifier ? 1 : 0) + (ASecondModifier ? 1 : 0), AKeySym);
}

void XDisplay::ConfirmedKeys(const std::function<void()>& ASend, int APresses, unsigned AKeySym) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        const Screen before = SettledForKeys();
        ASend();
        if (Arrived(before, true, APresses))
            return;
        const ScreenEntry* focus = before.first("focus");
        RigNote("the key " + std::to_string(AKeySym) + " did not reach the program (the keyboard was with " +
                (focus ? ValueOf(*focus, "window") : std::string("?")) +
                (attempt == 0 ? "); sent again" : "); lost twice"));
    }
}

void XDisplay::SendKey(unsigned AKeySym, unsigned AModifier, unsigned ASecondModifier) {
    const unsigned char code = KeyCode(AKeySym);
    const unsigned char mod = AModifier ? KeyCode(AModifier) : 0;
    const unsigned char second = ASecondModifier ? KeyCode(ASecondModifier) : 0;
    for (unsigned char m : {mod, second})
        if (m)
            Fake(XCB_KEY_PRESS, m);
    Fake(XCB_KEY_PRESS, code);
    Fake(XCB_KEY_RELEASE, code);
    for (unsigned char m : {second, mod})
        if (m)
            Fake(XCB_KEY_RELEASE, m);
}

void XDisplay::Type(const std::string& AText) {
    for (std::size_t i = 0; i < AText.size();) {
        const auto u = static_cast<unsigned char>(AText[i]);
        if (u >= 0x80) {
            // A character beyond ASCII: decoded from UTF-8 and typed on a
            // key that sends nothing, given the character's symbol first.
            const int n = u >= 0xF0 ? 4 : u >= 0xE0 ? 3 : u >= 0xC0 ? 2 : 0;
            if (n == 0 || i + n > AText.size())
                throw std::runtime_error("Type takes UTF-8");
            char32_t c = u & (0x7F >> n);
            for (int k = 1; k < n; ++k)
                c = (c << 6) | (static_cast<unsigned char>(AText[i + k]) & 0x3F);
            const unsigned symbol = c <= 0xFF ? c : 0x01000000u | c;
            ConfirmedKeys([&] { SendSymbol(symbol); }, 1, symbol);
            i += n;
            continue;
        }
        if (u < 0x20 || u > 0x7e)
            throw std::runtime_error("Type takes printable characters");
        // Latin-1 keysyms equal the character codes; capitals go with Shift.
        if (u >= 'A' && u <= 'Z')
            Key(u - 'A' + 'a', keys::Shift);
        else
            Key(u);
        ++i;
    }
}

void XDisplay::SendSymbol(unsigned AKeySym) {
    const KeyboardMapping mapping(FConnection);
    const int first = mapping.first, count = mapping.count, per = mapping.per;
    const xcb_keysym_t* syms = mapping.syms;
    // The last key that sends nothing (or this symbol already).
    int spare = -1;
    for (int k = count - 1; k >= 0 && spare < 0; --k) {
        bool empty = true;
        for (int level = 0; level < per; ++level)
            empty = empty && (syms[k * per + level] == 0 || syms[k * per + level] == AKeySym);
        if (empty)
            spare = k;
    }
    if (spare < 0)
        throw std::runtime_error("no spare key for keysym " + std::to_string(AKeySym));
    const std::vector<xcb_keysym_t> mine(static_cast<std::size_t>(per), AKeySym);
    xcb_change_keyboard_mapping(FConnection, 1, xcb_keycode_t(first + spare), std::uint8_t(per), mine.data());
    Sync();
    // The program takes up the new mapping before the key comes.
    std::this_thread::sleep_for(kPause * 4);
    Fake(XCB_KEY_PRESS, first + spare);
    Fake(XCB_KEY_RELEASE, first + spare);
}

void XDisplay::Move(int AX, int AY) { Fake(XCB_MOTION_NOTIFY, 0, AX, AY); }

void XDisplay::Click(int AX, int AY, int AButton) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        const Screen before = SettledAt(AX, AY);
        SendClick(AX, AY, AButton);
        // Only where a widget of the program was shown: a click on a window
        // manager's frame reaches no window of the program.
        const ScreenEntry* at = before.first("at");
        if (!at)
            return;
        if (Arrived(before, false, 1)) {
            // Where it went, when not to the window it was aimed at.
            const Screen after = FRig->Probe(std::nullopt);
            const ScreenEntry* input = after.first("input");
            const std::string reached = input ? ValueOf(*input, "press") : std::string();
            if (!input || reached == ValueOf(*at, "window"))
                return;
            // The windows then, to tell which one took it (a popup menu
            // open elsewhere takes the press that closes it).
            RigNote("the click at " + std::to_string(AX) + "," + std::to_string(AY) + " meant for " +
                    ValueOf(*at, "window") + " reached " + reached + "; before it:\n" + before.raw());
            return;
        }
        RigNote("the click at " + std::to_string(AX) + "," + std::to_string(AY) + " on " + at->cls + " of " +
                ValueOf(*at, "window") + (attempt == 0 ? " did not reach the program; sent again" : " was lost twice"));
    }
}

void XDisplay::SendClick(int AX, int AY, int AButton) {
    Move(AX, AY);
    Fake(XCB_BUTTON_PRESS, AButton);
    Fake(XCB_BUTTON_RELEASE, AButton);
}

void XDisplay::Drag(int AX, int AY, int AToX, int AToY) {
    SettledAt(AX, AY);
    Move(AX, AY);
    Fake(XCB_BUTTON_PRESS, 1);
    for (int step = 1; step <= 4; ++step)
        Move(AX + (AToX - AX) * step / 4, AY + (AToY - AY) * step / 4);
    Fake(XCB_BUTTON_RELEASE, 1);
}

void XDisplay::Press(int AX, int AY, int AButton) {
    SettledAt(AX, AY);
    Move(AX, AY);
    Fake(XCB_BUTTON_PRESS, AButton);
}

void XDisplay::Release(int AX, int AY, int AButton) {
    Move(AX, AY);
    Fake(XCB_BUTTON_RELEASE, AButton);
}

void XDisplay::DoubleClick(int AX, int AY) {
    SettledAt(AX, AY);
    Move(AX, AY);
    for (int i = 0; i < 2; ++i) {
        Fake(XCB_BUTTON_PRESS, 1);
        Fake(XCB_BUTTON_RELEASE, 1);
    }
}

bool XDisplay::Screenshot(const fs::path& APng) const {
    xcb_get_image_reply_t* reply =
        xcb_get_image_reply(FConnection,
                            xcb_get_image(FConnection, XCB_IMAGE_FORMAT_Z_PIXMAP, FRoot, 0, 0, std::uint16_t(FWidth),
                                          std::uint16_t(FHeight), ~0u),
                            nullptr);
    if (!reply)
        return false;
    std::unique_ptr<xcb_get_image_reply_t, void (*)(void*)> hold(reply, std::free);
    const int length = xcb_get_image_data_length(reply);
    if (reply->depth != 24 || length < FWidth * FHeight * 4)
        return false;
    // 24-bit depth is stored as 32-bit words, blue in the low byte: the
    // layout of QImage's RGB32.
    const QImage image(xcb_get_image_data(reply), FWidth, FHeight, FWidth * 4, QImage::Format_RGB32);
    std::error_code ec;
    fs::create_directories(APng.parent_path(), ec);
    return image.copy().save(QString::fromStdString(APng.string()), "PNG");
}

}  // namespace apptest
