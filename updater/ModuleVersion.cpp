#include "updater/ModuleVersion.h"

#include "platform/dynlib/VersionNote.h"

namespace updater {

CModuleVersion::CModuleVersion(const std::optional<std::filesystem::path>& module) {
    if (module)
        ReadVersionResource(*module);
}

bool CModuleVersion::ReadVersionResource(const std::filesystem::path& module) {
    static_cast<VsFixedFileInfo&>(*this) = VsFixedFileInfo{};
    version_ = platform::ReadVersionNote(module);
    if (version_.empty())
        return false;
    // Four 16-bit parts; a missing or unreadable part is 0.
    std::uint32_t parts[4] = {};
    std::size_t at = 0;
    for (std::uint32_t& part : parts) {
        std::uint32_t v = 0;
        while (at < version_.size() && version_[at] >= '0' && version_[at] <= '9')
            v = (v * 10 + static_cast<std::uint32_t>(version_[at++] - '0')) & 0xFFFF;
        part = v;
        at = version_.find('.', at);
        if (at == std::string::npos)
            break;
        ++at;
    }
    dwSignature = kVersionSignature;
    dwStrucVersion = 0x00010000;
    dwFileVersionMS = dwProductVersionMS = parts[0] << 16 | parts[1];
    dwFileVersionLS = dwProductVersionLS = parts[2] << 16 | parts[3];
    return true;
}

std::string CModuleVersion::GetStringValue(std::string_view key) const {
    return key == "ProductVersion" || key == "FileVersion" ? version_ : std::string();
}

}  // namespace updater
