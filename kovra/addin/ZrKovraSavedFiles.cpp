#include "kovra/addin/ZrKovraSavedFiles.h"

#include <algorithm>
#include <system_error>

#include "kovra/core/ZrKovraCommon.h"

namespace kovra {

namespace {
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
    for (int n = 1;; ++n)
        if (const std::string name = "New folder (" + std::to_string(n) + ")"; !taken(name))
            return name;
}

std::optional<std::filesystem::path> KovraRenamedPath(const TKovraSavedFile& AEntry, const std::string& ACaption) {
    if (ACaption.empty() || !IsValidFileName(ACaption) || ACaption.find_first_of("/\\") != std::string::npos ||
        ACaption == "." || ACaption == "..")
        return std::nullopt;
    return AEntry.Path.parent_path() / std::filesystem::u8path(ACaption + KovraSavedFileExtension(AEntry.Kind));
}

std::optional<std::filesystem::path> KovraDropTarget(const std::filesystem::path& AEntry,
                                                     const std::filesystem::path& AFolder) {
    const std::filesystem::path from = AEntry.lexically_normal(), folder = AFolder.lexically_normal();
    std::error_code ec;
    if (from.empty() || !std::filesystem::exists(from, ec) || !std::filesystem::is_directory(folder, ec))
        return std::nullopt;
    // The folder itself or one inside it: a folder cannot hold itself.
    const auto [f, e] = std::mismatch(from.begin(), from.end(), folder.begin(), folder.end());
    if (f == from.end())
        return std::nullopt;
    const std::filesystem::path target = folder / from.filename();
    if (target == from || std::filesystem::exists(target, ec))
        return std::nullopt;
    return target;
}

bool MoveKovraSavedEntry(const std::filesystem::path& AFrom, const std::filesystem::path& ATo) {
    std::error_code ec;
    std::filesystem::rename(AFrom, ATo, ec);
    if (!ec)
        return true;
    std::filesystem::copy(AFrom, ATo, std::filesystem::copy_options::recursive, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove_all(ATo, ignored);
        return false;
    }
    std::filesystem::remove_all(AFrom, ec);
    return true;
}

}  // namespace kovra
