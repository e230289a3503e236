#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

// Where the user left his small windows, and a few switches kept beside
// them: one ini file in the user's folder, a section per window name. Not
// synchronised: nothing is kept in memory, each call reads or rewrites the
// file.
namespace quotes::addin::alerts {

class TZrPositionConfig {
public:
    // The position file: "Position.ini" in the user's folder.
    static std::filesystem::path FileName();

    // False, and the values untouched, when the name has no complete
    // position yet (a window's first show keeps its own place).
    static bool LoadPosition(const std::string& AName, std::int32_t& ALeft, std::int32_t& ATop, std::int32_t& AWidth,
                             std::int32_t& AHeight);
    // Throw std::runtime_error when the file cannot be written.
    static void SavePosition(const std::string& AName, std::int32_t ALeft, std::int32_t ATop, std::int32_t AWidth,
                             std::int32_t AHeight);
    // False, and AValue untouched, when the name has no such key.
    static bool LoadPositionForName(const std::string& AName, const std::string& AKey, std::string& AValue);
    static void SavePositionForName(const std::string& AName, const std::string& AKey, const std::string& AValue);
};

}  // namespace quotes::addin::alerts
