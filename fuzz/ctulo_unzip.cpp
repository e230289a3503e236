// The zip stand-in's unpacking: the input is written as an archive and
// unpacked; whatever it holds, nothing appears beside the destination.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "fuzz/QuoteFileWorkDir.h"
#include "outside/Ctulo/CtuloZip.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path root = FuzzWorkDir("ctulo_unzip");
    const fs::path work = root / "w";
    std::error_code ec;
    fs::remove_all(work, ec);
    fs::create_directories(work / "nest");
    {
        std::ofstream out(root / "in.zip", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    UnZipFile((root / "in.zip").string(), (work / "nest" / "dest").string());
    for (const fs::directory_entry& e : fs::directory_iterator(work))
        if (e.path().filename() != "nest")
            std::abort();
    for (const fs::directory_entry& e : fs::directory_iterator(work / "nest"))
        if (e.path().filename() != "dest")
            std::abort();
    for (const fs::directory_entry& e : fs::directory_iterator(root))
        if (e.path().filename() != "w" && e.path().filename() != "in.zip")
            std::abort();
    return 0;
}
