#pragma once

#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

// Whole-file reads and writes for the program's own data files. A write goes
// to a new file in the target's folder and is renamed over the target, so a
// reader (another instance included) sees the old file or the new one, never
// a part, and a write that fails leaves the old file whole.
namespace platform::file {

// Whether a write waits until its bytes are on the disk before the rename
// (a power cut then finds the new file whole) or leaves that to the system
// (still never a part after a crash of the program; much faster for many
// small files written together).
enum class Flush { ToDisk, Lazily };

// Writes the parts one after another as the new content of `target`. The
// folder must exist. The file keeps the permission bits of the one it
// replaces (0644 for a new one); a link at the target is replaced, never
// followed. Throws std::system_error naming the target when any step fails;
// the temporary file is then removed and the target left as it was.
void writeFileAtomic(const std::filesystem::path& target, std::initializer_list<std::string_view> parts,
                     Flush flush = Flush::ToDisk);

// The whole content of a regular file; nullopt when it is missing, is not a
// regular file, cannot be read or is larger than maxBytes.
std::optional<std::string> readFile(const std::filesystem::path& file, std::size_t maxBytes);

// A file of the program's own that no other user reads: a new name in
// `folder` (made, mode 0700, when missing) of `prefix`, six random characters
// and `suffix`, mode 0600, holding `bytes`. Removed when the object goes.
// Throws std::system_error when it cannot be written (nothing is left then).
class PrivateFile {
public:
    PrivateFile(const std::filesystem::path& folder, std::string_view prefix, std::string_view suffix,
                std::string_view bytes);
    ~PrivateFile();
    PrivateFile(const PrivateFile&) = delete;
    PrivateFile& operator=(const PrivateFile&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace platform::file
