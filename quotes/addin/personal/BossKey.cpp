#include "quotes/addin/personal/BossKey.h"

#include <filesystem>

#include "outside/tools/Tools.h"
#include "platform/file/AtomicFile.h"
#include "platform/text/Text.h"

namespace quotes::addin::personal {
namespace {

namespace fs = std::filesystem;

std::vector<std::pair<std::string, std::uint8_t>> buildTable() {
    std::vector<std::pair<std::string, std::uint8_t>> t = {
        {"BACKSPACE", 0x08},
        {"TAB", 0x09},
        {"CLEAR", 0x0C},
        {"ENTER", 0x0D},
        {"PAUSE", 0x13},
        {"CAPS LOCK", 0x14},
        {"ESC", 0x1B},
        {"IME convert", 0x1C},
        {"IME nonconvert", 0x1D},
        {"IME accept", 0x1E},
        {"IME mode change request", 0x1F},
        {"SPACEBAR", 0x20},
        {"PAGE UP", 0x21},
        {"PAGE DOWN", 0x22},
        {"END", 0x23},
        {"HOME", 0x24},
        {"LEFT", 0x25},
        {"UP", 0x26},
        {"RIGHT", 0x27},
        {"DOWN", 0x28},
        {"SELECT", 0x29},
        {"PRINT", 0x2A},
        {"EXECUTE", 0x2B},
        {"PRINT SCREEN", 0x2C},
        {"INS", 0x2D},
        {"DEL", 0x2E},
        {"HELP", 0x2F},
    };
    for (int d = 0; d <= 9; ++d)
        t.emplace_back(std::string(1, static_cast<char>('0' + d)), static_cast<std::uint8_t>(0x30 + d));
    for (int c = 0; c < 26; ++c)
        t.emplace_back(std::string(1, static_cast<char>('A' + c)), static_cast<std::uint8_t>(0x41 + c));
    t.insert(t.end(), {{"Left Windows", 0x5B},
                       {"Right Windows", 0x5C},
                       {"Applications Naturalboard", 0x5D},
                       {"Reserved", 0x5E},
                       {"Computer Sleep", 0x5F}});
    for (int d = 0; d <= 9; ++d)
        t.emplace_back("Num " + std::to_string(d), static_cast<std::uint8_t>(0x60 + d));
    t.insert(t.end(), {{"Add", 0x6B}, {"Separator", 0x6C}, {"Subtract", 0x6D}, {"Decimal", 0x6E}, {"Divide", 0x6F}});
    for (int f = 1; f <= 24; ++f)
        t.emplace_back("F" + std::to_string(f), static_cast<std::uint8_t>(0x70 + f - 1));
    t.insert(t.end(), {{"NUM LOCK", 0x90},
                       {"SCROLL LOCK", 0x91},
                       {"Left SHIFT", 0xA0},
                       {"Right SHIFT", 0xA1},
                       {"Left CONTROL", 0xA2},
                       {"Right CONTROL", 0xA3},
                       {"Left MENU", 0xA4},
                       {"Right MENU", 0xA5},
                       {"Clear", 0xFE}});
    return t;
}

// Removes every copy of the prefix and puts one in front.
std::string movePrefixToFront(std::string AText, const std::string& APrefix) {
    for (std::size_t at; (at = AText.find(APrefix)) != std::string::npos;)
        AText.erase(at, APrefix.size());
    return APrefix + AText;
}

}  // namespace

const std::vector<std::pair<std::string, std::uint8_t>>& BossKeyTable() {
    static const std::vector<std::pair<std::string, std::uint8_t>> table = buildTable();
    return table;
}

std::optional<std::string> BossKeyNameOfCode(std::uint8_t ACode) {
    for (const auto& [name, code] : BossKeyTable())
        if (code == ACode)
            return name;
    return std::nullopt;
}

std::optional<std::uint8_t> BossKeyCodeOfName(const std::string& AName) {
    for (const auto& [name, code] : BossKeyTable())
        if (platform::text::asciiEqualNoCase(name, AName))
            return code;
    return std::nullopt;
}

std::string BossKeyTextAfterKeyDown(const std::string& APrevious, std::uint16_t ACode, bool AShift, bool AAlt,
                                    bool ACtrl) {
    std::string text = APrevious;
    if (ACode <= 0xFF)
        if (auto name = BossKeyNameOfCode(static_cast<std::uint8_t>(ACode)))
            text = *name;
    if (AShift)
        text = movePrefixToFront(text, "SHIFT+");
    if (AAlt)
        text = movePrefixToFront(text, "ALT+");
    if (ACtrl)
        text = movePrefixToFront(text, "CTRL+");
    return text;
}

std::optional<TZrBossKeyCode> BossKeyOfText(const std::string& AText) {
    TZrBossKeyCode key;
    if (AText.find("ALT+") != std::string::npos)
        key.Modifiers |= kModAlt;
    if (AText.find("CTRL+") != std::string::npos)
        key.Modifiers |= kModControl;
    if (AText.find("SHIFT+") != std::string::npos)
        key.Modifiers |= kModShift;
    // The name follows the last of at most three "+" signs.
    std::size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        const std::size_t plus = AText.find('+', start);
        if (plus == std::string::npos)
            break;
        start = plus + 1;
    }
    const std::optional<std::uint8_t> code = BossKeyCodeOfName(AText.substr(start));
    if (!code)
        return std::nullopt;
    key.Code = *code;
    return key;
}

std::string BossKeyFilePath(const std::string& AUserID) {
    return tools::GetUserPath(AUserID) + "Config/CustBossKey.txt";
}

std::string LoadBossKeyText(const std::string& AUserID) {
    const fs::path file = BossKeyFilePath(AUserID);
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        try {
            SaveBossKeyText(AUserID, kDefaultBossKey);
        } catch (const std::exception&) {
            // The dialog works on with the default; the file comes with OK.
        }
        return kDefaultBossKey;
    }
    const std::optional<std::string> bytes = platform::file::readFile(file, 4096);
    const std::vector<std::string> lines = platform::text::splitLines(bytes.value_or(std::string()));
    return lines.empty() ? std::string() : std::string(platform::text::trim(lines.front()));
}

void SaveBossKeyText(const std::string& AUserID, const std::string& AText) {
    const fs::path file = BossKeyFilePath(AUserID);
    fs::create_directories(file.parent_path());
    platform::file::writeFileAtomic(file, {AText, "\r\n"});
}

}  // namespace quotes::addin::personal
