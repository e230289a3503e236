#pragma once

// A scratch folder for a benchmark's files.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace bench {

// A folder of this run under the system's temporary folder, made on first
// use and removed when the program ends.
inline const std::filesystem::path& RunFolder(std::string_view APrefix) {
    static const std::filesystem::path* folder = [&] {
        auto* p = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                            (std::string(APrefix) + "-" + std::to_string(::getpid())));
        std::filesystem::create_directories(*p);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(*folder, ec);
        });
        return p;
    }();
    return *folder;
}

}  // namespace bench
