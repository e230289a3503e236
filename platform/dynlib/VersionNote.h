#pragma once

#include <filesystem>
#include <string>

// The file version of a program or library of the installation, written by
// the build into the file itself as an ELF note (cmake/VersionNote.cmake):
// owner "Tarsk", type 1 (kVersionNoteType), descriptor the version text
// ("1.0.0.0") with a terminating zero, in an allocated section
// ".note.tarsk.version" of type SHT_NOTE. Files without the note (or that
// are no ELF file at all) have no version.
namespace platform {

inline constexpr const char* kVersionNoteOwner = "Tarsk";
inline constexpr unsigned kVersionNoteType = 1;

// The version text of the file; empty when the file cannot be read, is no
// ELF file or carries no version note. Reads only the headers and the note
// sections, never past the file's end, so a damaged file gives empty.
std::string ReadVersionNote(const std::filesystem::path& AFile);

}  // namespace platform
