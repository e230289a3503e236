// The file server's answers: a digest list and a file-data answer, read as
// the downloader reads them, and the bytes as a name from an answer. Nothing
// may crash or read past the answer, a digest entry always has a name and a
// digest, and no name ever leads outside its base folder.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "QuoteFileWorkDir.h"
#include "platform/paths/Paths.h"
#include "quotes/filedata/ZrDownLoader.h"

using namespace quotes::filedata;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path& work = FuzzWorkDir("filedata_answers");
    static const bool once = [&] {
        platform::paths::setUserDir(work / "user");
        return true;
    }();
    (void)once;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const std::filesystem::path base = work / "base";
    if (const auto target = SafeTarget(base, bytes)) {
        const std::filesystem::path rel = target->lexically_relative(base);
        if (rel.empty() || *rel.begin() == "..")
            std::abort();
    }

    std::vector<TDigestEntry> entries;
    ParseDigestList(bytes, entries);
    for (const TDigestEntry& e : entries)
        if (e.Name.empty() || e.Digest.empty())
            std::abort();

    // Small limits keep the replay quick; the refusals are paths of their own.
    TDownloadLimits limits;
    limits.MaxEntryBytes = 1 << 16;
    limits.MaxUnzippedBytes = 1 << 16;
    SaveFileData(bytes, "cfg=data&type=1&files=", work / "user" / "Update", limits);
    return 0;
}
