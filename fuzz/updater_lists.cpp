// Fuzz target: the updater's file-list readers and the path rules behind
// them, on raw list bytes. Whatever the bytes, nothing reads out of bounds
// or raises, and a list the reader accepts names only paths that stay below
// the installation root and shortcut names that are one file name.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "updater/FileLists.h"
#include "updater/LevelLog.h"
#include "updater/ListTrust.h"
#include "updater/ZelmUpdateApp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    static updater::LevelLog log;  // no run log open: nothing is written
    updater::UpdateContext server;
    server.languageCode = size % 2 ? 11 : 1;
    if (updater::ReadServerFileList(bytes, "server.xml", server, log) == 1) {
        for (const auto& f : server.serverFiles)
            if (!updater::SplitListPath(f.file) || f.sha256.size() != 64 || f.size < 0)
                std::abort();
        for (const auto& d : server.serverDirs)
            if (!updater::SplitListPath(d.dir))
                std::abort();
        for (const auto* list : {&server.createShortcuts, &server.removeShortcuts})
            for (const auto& s : *list)
                if (!s.fileName.empty() && !updater::IsOneFileName(updater::ShortcutFileName(s.fileName)))
                    std::abort();
    }
    updater::UpdateContext local;
    updater::ReadLocalFileList(bytes, "local.xml", local, log);
    updater::NormalizeServer(bytes);
    updater::EncodeUrlPath(bytes);
    return 0;
}
