#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/contracts/IBossKeyService.h"

// The boss key of the personal settings: its text ("CTRL+ALT+Z"), the key
// tables that turn a virtual-key code into a key name and back, and the
// user's key file Config/CustBossKey.txt. Qt-free.
namespace quotes::addin::personal {

inline constexpr const char* kDefaultBossKey = "ALT+Z";
// The system's hot-key modifier values.
inline constexpr std::uint32_t kModAlt = 1, kModControl = 2, kModShift = 4;

// The 116 key names with their virtual-key codes, in table order.
const std::vector<std::pair<std::string, std::uint8_t>>& BossKeyTable();
// "5A" -> "Z"; nullopt when the code has no name.
std::optional<std::string> BossKeyNameOfCode(std::uint8_t ACode);
// "Z" -> 0x5A (letter case ignored, the first entry wins); nullopt when unknown.
std::optional<std::uint8_t> BossKeyCodeOfName(const std::string& AName);

// The key text after a key-down of `ACode` with the modifiers held: a named
// key replaces the key name, an unnamed one keeps the previous text; then
// each held modifier (SHIFT, ALT, CTRL in that order) moves its prefix to
// the front.
std::string BossKeyTextAfterKeyDown(const std::string& APrevious, std::uint16_t ACode, bool AShift, bool AAlt,
                                    bool ACtrl);

struct TZrBossKeyCode {
    std::uint32_t Modifiers = 0;  // kModAlt | kModControl | kModShift
    std::uint8_t Code = 0;        // virtual-key code
    friend bool operator==(const TZrBossKeyCode&, const TZrBossKeyCode&) = default;
};
// The modifiers and key of a key text; nullopt when its key name is unknown.
std::optional<TZrBossKeyCode> BossKeyOfText(const std::string& AText);

// <user's folder>/Config/CustBossKey.txt.
std::string BossKeyFilePath(const std::string& AUserID);
// The first line of the key file; without a file, "ALT+Z", which is then
// written (folder created). A file that cannot be written leaves the default.
std::string LoadBossKeyText(const std::string& AUserID);
// Replaces the key file with the text. Throws std::system_error on failure.
void SaveBossKeyText(const std::string& AUserID, const std::string& AText);

}  // namespace quotes::addin::personal
