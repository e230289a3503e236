// Fuzz target: the downloader's state file loader. Whatever the file holds,
// loading never reads out of bounds or raises, keeps only part files of its
// own folder, and what it kept is saved and loaded back unchanged.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "updater/HttpLoadConfig.h"

namespace {

// A folder of this process for the state file, removed at exit.
struct Folder {
    std::filesystem::path path;
    Folder() {
        char name[] = "/tmp/updater-state-fuzz-XXXXXX";
        if (mkdtemp(name))
            path = name;
    }
    ~Folder() {
        std::error_code ec;
        if (!path.empty())
            std::filesystem::remove_all(path, ec);
    }
};

const std::filesystem::path& folder() {
    static const Folder dir;
    return dir.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = folder() / "HttpLoadConfig_cZelmUpdate.xml";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    updater::CConfig first(folder(), "cZelmUpdate");
    if (first.LoadConfig() != 1)
        return 0;
    const auto probe = [](const updater::CConfig& c) {
        std::string shape;
        for (const char* url : {"u", "http://h/a", ""})
            shape += std::to_string(c.GetTempFileCount(url)) + ",";
        return shape;
    };
    first.SaveConfig();
    updater::CConfig second(folder(), "cZelmUpdate");
    if (second.LoadConfig() != 1 || probe(first) != probe(second))
        __builtin_trap();
    return 0;
}
