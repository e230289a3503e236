#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The version of an installed program or library: the version note its build
// wrote into it (platform::ReadVersionNote), shaped as the fixed version
// record and string values that the update report asks for. The file is
// read, never loaded.
namespace updater {

struct VsFixedFileInfo {
    std::uint32_t dwSignature = 0;
    std::uint32_t dwStrucVersion = 0;
    std::uint32_t dwFileVersionMS = 0;
    std::uint32_t dwFileVersionLS = 0;
    std::uint32_t dwProductVersionMS = 0;
    std::uint32_t dwProductVersionLS = 0;
    std::uint32_t dwFileFlagsMask = 0;
    std::uint32_t dwFileFlags = 0;
    std::uint32_t dwFileOS = 0;
    std::uint32_t dwFileType = 0;
    std::uint32_t dwFileSubtype = 0;
    std::uint32_t dwFileDateMS = 0;
    std::uint32_t dwFileDateLS = 0;
};

inline constexpr std::uint32_t kVersionSignature = 0xFEEF04BD;

class CModuleVersion : public VsFixedFileInfo {
public:
    // Reads the module's note; no path, or a file without a note, leaves an
    // empty object that answers empty strings.
    explicit CModuleVersion(const std::optional<std::filesystem::path>& module = std::nullopt);
    virtual ~CModuleVersion() = default;

    // True when the module carries a version note. The fixed record then
    // holds the signature and the version "a.b.c.d" as file and product
    // version (a, b in the high word; c, d in the low one).
    bool ReadVersionResource(const std::filesystem::path& module);
    // "ProductVersion" and "FileVersion" give the note's version text; any
    // other key, or a module without a note, gives empty.
    std::string GetStringValue(std::string_view key) const;

private:
    std::string version_;
};

}  // namespace updater
