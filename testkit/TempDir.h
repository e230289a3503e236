#pragma once

#include <filesystem>
#include <string_view>

namespace testkit {

// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes.
class TempDir {
public:
    explicit TempDir(std::string_view prefix = "tarsk");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view rel) const { return path_ / rel; }

    // Writes `bytes` to path()/rel, creating folders on the way; returns the path.
    std::filesystem::path write(std::string_view rel, std::string_view bytes) const;
    // The whole content of path()/rel (empty when missing).
    std::string read(std::string_view rel) const;

private:
    std::filesystem::path path_;
};

}  // namespace testkit
