#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The user's own files of the economic database as the page lists them:
// sub-folders, data templates (".qdt"), graphs (".qgt"), series files
// (".qss") and work files (".qet"), the extensions written in small letters.
namespace kovra {

struct TKovraSavedFile {
    // 0 a folder, 1 a data template, 2 a graph, 3 a series file, 4 a work file.
    int Kind = 0;
    std::string Caption;  // the name without its extension (UTF-8)
    std::filesystem::path Path;
    std::vector<TKovraSavedFile> Children;
};

// The kind of a file by its extension; none for other files.
std::optional<int> KovraSavedFileKind(const std::filesystem::path& AFile);
const char* KovraSavedFileExtension(int AKind);

// The folder's entries, walked through its sub-folders; in each folder the
// folders first, then by kind and caption.
std::vector<TKovraSavedFile> ListKovraSavedFiles(const std::filesystem::path& AFolder);

// "New folder", or "New folder (n)" for the smallest n from 1 on that none
// of ACaptions is.
std::string NextKovraNewFolderName(const std::vector<std::string>& ACaptions);

// Where an entry goes when renamed to ACaption: its folder, the caption and
// its kind's extension; none when the caption is empty or holds a character
// a file name may not.
std::optional<std::filesystem::path> KovraRenamedPath(const TKovraSavedFile& AEntry, const std::string& ACaption);

}  // namespace kovra
