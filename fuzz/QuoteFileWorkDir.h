#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// A folder of the fuzz process's own for the files a target writes, removed
// when the process ends. The name of the first call names it.
inline const std::filesystem::path& FuzzWorkDir(const char* AName) {
    static const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / (std::string(AName) + "_" + std::to_string(::getpid()));
    static const bool made = [] {
        std::filesystem::create_directories(dir);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        });
        return true;
    }();
    (void)made;
    return dir;
}
