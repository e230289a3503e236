#pragma once

// How the pad writes its files: every file is replaced whole, and the backup
// of a view is brought up to date instead of copied anew.

#include <filesystem>
#include <string_view>

namespace pad {

// Writes `ABytes` as the new content of `ATarget` (its folder must exist)
// through a temporary file in the same folder renamed over it, so a reader,
// a crash or a full disk finds the old file or the new one, never a part.
// The file keeps the permission bits of the one it replaces (0644 for a new
// one); a link at the target is replaced, never followed. False when any
// step fails, with the temporary removed and the target left as it was.
bool WriteFileReplacing(const std::filesystem::path& ATarget, std::string_view ABytes);

// Makes `ACopy` hold exactly what `AFolder` holds, folder by folder: files
// whose bytes differ or that are missing are written (WriteFileReplacing),
// entries that `AFolder` no longer has are removed, and files already equal
// are left alone. Links and special files are neither followed nor copied.
// False on the first failure; `ACopy` may then be partly brought up to date.
bool MirrorFolder(const std::filesystem::path& AFolder, const std::filesystem::path& ACopy);

}  // namespace pad
