#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

// Where the user left his small windows, and a few switches kept beside
// them: "position.ini" in the signed-in user's folder, a section per window
// or feature. Not synchronised: nothing is kept in memory, each call reads
// or rewrites the file.
namespace core {

class TZrPositionConfig {
public:
    // Who is signed in: the program sets it once the principal is known.
    // Without it the file lies in the user folder itself.
    static void SetUserIdSource(std::function<std::string()> ASource);
    static std::filesystem::path FileName();

    // Each of the four keys the section holds as a number replaces its
    // value; a key missing or not a number keeps the value passed, its
    // default. True when all four were read.
    static bool LoadPosition(const std::string& AName, std::int32_t& ALeft, std::int32_t& ATop, std::int32_t& AWidth,
                             std::int32_t& AHeight);
    // Clear a read-only mark first; a file that cannot be written raises
    // the ini file's error.
    static void SavePosition(const std::string& AName, std::int32_t ALeft, std::int32_t ATop, std::int32_t AWidth,
                             std::int32_t AHeight);
    // False, and AValue untouched, when the name has no such key.
    static bool LoadPositionForName(const std::string& AName, const std::string& AKey, std::string& AValue);
    static void SavePositionForName(const std::string& AName, const std::string& AKey, const std::string& AValue);
};

}  // namespace core
