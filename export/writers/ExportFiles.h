#pragma once

#include <filesystem>
#include <string_view>

// File helpers the export writers share.
namespace exportwriters {

// Writes the bytes as the whole new content of the file through a temporary
// file beside it, which replaces the file only when complete. A failure
// raises EWriteError naming the file and leaves an existing file whole.
void WriteWholeFile(const std::filesystem::path& AFile, std::string_view ABytes);

}  // namespace exportwriters
