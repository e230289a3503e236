/*
 * Turns a folder on disk into a sorted tree of entries, and works out names for new and renamed
 * ones. A table ties each kind number to its file extension in both directions, so that listing
 * strips from a caption what renaming puts back. Nothing here changes the disk: the folder is
 * read, and names and paths are handed to the caller.
 */
#include "kovra/addin/ZrKovraSavedFiles.h"

#include <algorithm>
#include <system_error>

#include "kovra/core/ZrKovraCommon.h"

namespace kovra {

namespace {
// Indexed by the kind, so the order must follow the kind numbers; the search by extension starts
// at 1 to pass over the folder's slot.
constexpr const char* kSavedFileExtensions[] = {"", ".qdt", ".qgt", ".qss", ".qet"};
}  // namespace

const char* KovraSavedFileExtension(int AKind) { return AKind >= 1 && AKind <= 4 ? kSavedFileExtensions[AKind] : ""; }

std::optional<int> KovraSavedFileKind(const std::filesystem::path& AFile) {
    const std::string ext = AFile.extension().string();
    for (int k = 1; k <= 4; ++k)
        if (ext == kSavedFileExtensions[k])
            return k;
    return std::nullopt;
}

std::vector<TKovraSavedFile> ListKovraSavedFiles(const std::filesystem::path& AFolder) {
    namespace fs = std::filesystem;
    std::vector<TKovraSavedFile> out;
    std::error_code ec;
    // With the error_code a missing or unreadable folder does not throw: the walk ends and what
    // was gathered so far is listed.
    for (fs::directory_iterator it(AFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        TKovraSavedFile f;
        f.Path = p;
        if (it->is_directory(ec)) {
            f.Caption = p.filename().string();
            f.Children = ListKovraSavedFiles(p);
        } else if (const std::optional<int> kind = KovraSavedFileKind(p)) {
            f.Kind = *kind;
            f.Caption = p.filename().string();
            const std::string ext = KovraSavedFileExtension(*kind);
            for (std::size_t at; (at = f.Caption.find(ext)) != std::string::npos;)
                f.Caption.erase(at, ext.size());
        } else {
            continue;
        }
        out.push_back(std::move(f));
    }
    std::sort(out.begin(), out.end(), [](const TKovraSavedFile& a, const TKovraSavedFile& b) {
        // Kind 0 is the lowest, which puts folders first; captions compare byte by byte, so "B"
        // comes before "a".
        return a.Kind != b.Kind ? a.Kind < b.Kind : a.Caption < b.Caption;
    });
    return out;
}

std::string NextKovraNewFolderName(const std::vector<std::string>& ACaptions) {
    const auto taken = [&ACaptions](const std::string& AName) {
        return std::find(ACaptions.begin(), ACaptions.end(), AName) != ACaptions.end();
    };
    if (!taken("New folder"))
        return "New folder";
    // With "New folder" and "New folder (1)" taken, n = 2 is the first free one.
    for (int n = 1;; ++n)
        if (const std::string name = "New folder (" + std::to_string(n) + ")"; !taken(name))
            return name;
}

std::optional<std::filesystem::path> KovraRenamedPath(const TKovraSavedFile& AEntry, const std::string& ACaption) {
    if (ACaption.empty() || !IsValidFileName(ACaption) || ACaption.find_first_of("/\\") != std::string::npos ||
        ACaption == "." || ACaption == "..")
        return std::nullopt;
    // Caption "gdp" for a graph (kind 2) in folder d gives d/gdp.qgt.
    return AEntry.Path.parent_path() / std::filesystem::u8path(ACaption + KovraSavedFileExtension(AEntry.Kind));
}

}  // namespace kovra
