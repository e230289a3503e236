#include "shell/ui/uBossKey.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>

#include "core/ui/ZrQtBoundary.h"
#include "outside/tools/Tools.h"
#include "platform/text/Text.h"

namespace shell {
namespace {

// The key names of the personal settings and their X11 key symbols.
const std::map<std::string, std::uint32_t>& keyNames() {
    static const std::map<std::string, std::uint32_t> names = [] {
        std::map<std::string, std::uint32_t> m = {
            {"BACKSPACE", 0xff08}, {"TAB", 0xff09},         {"CLEAR", 0xff0b},   {"ENTER", 0xff0d},
            {"PAUSE", 0xff13},     {"CAPS LOCK", 0xffe5},   {"ESC", 0xff1b},     {"SPACEBAR", 0x20},
            {"PAGE UP", 0xff55},   {"PAGE DOWN", 0xff56},   {"END", 0xff57},     {"HOME", 0xff50},
            {"LEFT", 0xff51},      {"UP", 0xff52},          {"RIGHT", 0xff53},   {"DOWN", 0xff54},
            {"SELECT", 0xff60},    {"PRINT", 0xff61},       {"EXECUTE", 0xff62}, {"PRINT SCREEN", 0xff61},
            {"INS", 0xff63},       {"DEL", 0xffff},         {"HELP", 0xff6a},    {"ADD", 0xffab},
            {"SEPARATOR", 0xffac}, {"SUBTRACT", 0xffad},    {"DECIMAL", 0xffae}, {"DIVIDE", 0xffaf},
            {"NUM LOCK", 0xff7f},  {"SCROLL LOCK", 0xff14},
        };
        for (char c = '0'; c <= '9'; ++c) {
            m[std::string(1, c)] = static_cast<std::uint32_t>(c);
            m["NUM " + std::string(1, c)] = 0xffb0 + static_cast<std::uint32_t>(c - '0');
        }
        for (char c = 'A'; c <= 'Z'; ++c)
            m[std::string(1, c)] = static_cast<std::uint32_t>(c - 'A' + 'a');
        for (int f = 1; f <= 24; ++f)
            m["F" + std::to_string(f)] = 0xffbe + static_cast<std::uint32_t>(f - 1);
        return m;
    }();
    return names;
}

// The modifiers that change nothing for the user: Caps Lock and Num Lock.
constexpr std::uint16_t kIgnoredModifiers[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                               XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
constexpr std::uint16_t kModifierMask = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

// The key code that yields the key symbol, 0 when none does.
xcb_keycode_t keyCodeOf(xcb_connection_t* c, std::uint32_t AKeySym) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> reply(
        xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, setup->min_keycode, count), nullptr), &std::free);
    if (!reply)
        return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply.get());
    const int per = reply->keysyms_per_keycode;
    for (int k = 0; k < count; ++k)
        for (int i = 0; i < per && i < 2; ++i)
            if (syms[k * per + i] == AKeySym)
                return static_cast<xcb_keycode_t>(setup->min_keycode + k);
    return 0;
}

}  // namespace

std::optional<TZrHotKey> ParseBossKeyText(const std::string& AText) {
    std::string rest = platform::text::asciiUpper(platform::text::trim(AText));
    TZrHotKey key;
    const std::pair<const char*, std::uint16_t> prefixes[] = {
        {"CTRL+", kHotKeyControl}, {"ALT+", kHotKeyAlt}, {"SHIFT+", kHotKeyShift}};
    for (bool found = true; found;) {
        found = false;
        for (const auto& [prefix, mask] : prefixes) {
            const std::string p = prefix;
            if (rest.size() > p.size() && rest.compare(0, p.size(), p) == 0) {
                key.Modifiers |= mask;
                rest.erase(0, p.size());
                found = true;
            }
        }
    }
    const auto it = keyNames().find(rest);
    if (it == keyNames().end())
        return std::nullopt;
    key.KeySym = it->second;
    return key;
}

std::string BossKeyText(const std::string& AUserID) {
    std::ifstream in(tools::GetUserPath(AUserID) + "Config/CustBossKey.txt");
    std::string line;
    if (in && std::getline(in, line) && !platform::text::trim(line).empty())
        return std::string(platform::text::trim(line));
    return "ALT+Z";
}

}  // namespace shell

TZrBossKey::TZrBossKey(std::function<void()> AOnPressed, TLog ALog)
    : FOnPressed(std::move(AOnPressed)), FLog(std::move(ALog)) {}

TZrBossKey::~TZrBossKey() { Ungrab(); }

bool TZrBossKey::Grab(const std::string& AKeyText) {
    FThread.check();
    Ungrab();
    auto log = [this](const std::string& ALine) {
        if (FLog)
            FLog(ALine);
        return false;
    };
    const std::optional<shell::TZrHotKey> key = shell::ParseBossKeyText(AKeyText);
    if (!key)
        return log("The boss key \"" + AKeyText + "\" is no key; it is not set");
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return log("The boss key " + AKeyText + " is not set: there is no X11 display");
    auto* c = x11->connection();
    FKeyCode = shell::keyCodeOf(c, key->KeySym);
    if (FKeyCode == 0)
        return log("The boss key " + AKeyText + " is not set: the keyboard has no such key");
    FConnection = c;
    FModifiers = key->Modifiers;
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem; xcb_screen_next(&it)) {
        for (std::uint16_t extra : shell::kIgnoredModifiers) {
            const std::uint16_t mods = FModifiers | extra;
            xcb_generic_error_t* error = xcb_request_check(
                c, xcb_grab_key_checked(c, 1, it.data->root, mods, FKeyCode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
            if (error) {
                std::free(error);
                Ungrab();
                return log("The boss key " + AKeyText + " is not set: another program holds it");
            }
            FGrabs.emplace_back(it.data->root, mods);
        }
    }
    QCoreApplication::instance()->installNativeEventFilter(this);
    return true;
}

void TZrBossKey::Ungrab() {
    FThread.check();
    if (FGrabs.empty())
        return;
    auto* c = static_cast<xcb_connection_t*>(FConnection);
    for (const auto& [root, mods] : FGrabs)
        xcb_ungrab_key(c, FKeyCode, root, mods);
    xcb_flush(c);
    FGrabs.clear();
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool TZrBossKey::nativeEventFilter(const QByteArray& AEventType, void* AMessage, qintptr*) {
    if (FGrabs.empty() || AEventType != "xcb_generic_event_t")
        return false;
    auto* event = static_cast<xcb_generic_event_t*>(AMessage);
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
        return false;
    auto* press = reinterpret_cast<xcb_key_press_event_t*>(event);
    if (press->detail != FKeyCode || (press->state & shell::kModifierMask) != FModifiers)
        return false;
    core::Guarded(this, [this] {
        if (FOnPressed)
            FOnPressed();
    });
    return true;
}
