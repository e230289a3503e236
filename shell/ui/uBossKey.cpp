/*
 * Turns the user's key text into a key symbol with modifier bits and holds the one global grab for
 * it. BossKeyText supplies the text and ParseBossKeyText reads it, while TZrBossKey::Grab replaces
 * any earlier grab and keeps the new id. An id of 0 stands for no grab throughout.
 */
#include "shell/ui/uBossKey.h"

#include <fstream>
#include <map>
#include <utility>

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
            // The keypad digits have symbols of their own, counted from 0xffb0: "NUM 7" becomes
            // 0xffb7, while plain "7" is its character code.
            m["NUM " + std::string(1, c)] = 0xffb0 + static_cast<std::uint32_t>(c - '0');
        }
        // Letters map to the lower-case symbol, so "Z" gives 0x7a; Shift is carried only by the
        // modifier bits.
        for (char c = 'A'; c <= 'Z'; ++c)
            m[std::string(1, c)] = static_cast<std::uint32_t>(c - 'A' + 'a');
        for (int f = 1; f <= 24; ++f) {
            std::string name = "F";
            name += std::to_string(f);
            // F1 is 0xffbe, so F12 is 0xffbe + 11 = 0xffc9.
            m[name] = 0xffbe + static_cast<std::uint32_t>(f - 1);
        }
        return m;
    }();
    return names;
}

}  // namespace

std::optional<TZrHotKey> ParseBossKeyText(const std::string& AText) {
    std::string rest = platform::text::asciiUpper(platform::text::trim(AText));
    TZrHotKey key;
    const std::pair<const char*, std::uint16_t> prefixes[] = {
        {"CTRL+", kHotKeyControl}, {"ALT+", kHotKeyAlt}, {"SHIFT+", kHotKeyShift}};
    // Passes repeat until one removes nothing, which allows any order. "SHIFT+CTRL+Z" loses SHIFT+
    // in the first pass and CTRL+ in the second, and the third leaves "Z". A repeated prefix sets
    // the same bit again.
    for (bool found = true; found;) {
        found = false;
        for (const auto& [prefix, mask] : prefixes) {
            const std::string p = prefix;
            // The strict comparison leaves at least one character, so "CTRL+" alone stays whole
            // and fails the lookup.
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
    // A blank first line counts as no setting, so the default applies.
    if (in && std::getline(in, line) && !platform::text::trim(line).empty())
        return std::string(platform::text::trim(line));
    return "ALT+Z";
}

}  // namespace shell

TZrBossKey::TZrBossKey(std::function<void()> AOnPressed, TLog ALog, std::unique_ptr<core::IZrKeyGrabber> AGrabber)
    : FOnPressed(std::move(AOnPressed)), FLog(std::move(ALog)), FGrabber(std::move(AGrabber)) {
    if (!FGrabber)
        FGrabber = core::NewX11KeyGrabber();
}

// The grabbed callback holds this, so the grab must end before the object does.
TZrBossKey::~TZrBossKey() { Ungrab(); }

bool TZrBossKey::Grab(const std::string& AKeyText) {
    FThread.check();
    // Comes before the parsing: a text that is no key leaves no grab at all, not the previous key.
    Ungrab();
    const std::optional<shell::TZrHotKey> key = shell::ParseBossKeyText(AKeyText);
    if (!key) {
        if (FLog)
            FLog("The boss key \"" + AKeyText + "\" is no key; it is not set");
        return false;
    }
    std::string reason;
    FGrabId = FGrabber->Grab(
        *key,
        [this] {
            // Calling an empty std::function would throw.
            if (FOnPressed)
                FOnPressed();
        },
        reason);
    if (FGrabId == 0 && FLog)
        FLog("The boss key " + AKeyText + " is not set: " + reason);
    return FGrabId != 0;
}

void TZrBossKey::Ungrab() {
    FThread.check();
    if (FGrabId != 0)
        FGrabber->Ungrab(FGrabId);
    FGrabId = 0;
}
