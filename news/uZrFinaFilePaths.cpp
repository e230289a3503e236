#include "news/uZrFinaFilePaths.h"

#include "outside/tools/Tools.h"

namespace news {

namespace fs = std::filesystem;

namespace {

fs::path UserFile(const fs::path& AUserFolder, const char* AName) {
    const fs::path file = AUserFolder / "financeinfo" / AName;
    ForceFileFolder(file);
    return file;
}

}  // namespace

fs::path GetFieldsConfigPath() { return tools::ResolveEtcFile(kFieldsConfigFile); }
fs::path GetInfoConfigPath() { return tools::ResolveEtcFile(kInfoConfigFile); }
fs::path GetFavoritesPath(const fs::path& AUserFolder) { return UserFile(AUserFolder, kFavoritesFile); }
fs::path GetDocumentConfigPath(const fs::path& AUserFolder) { return UserFile(AUserFolder, kDocumentConfigFile); }
fs::path GetNewsTemplatePath() { return tools::ResolveEtcFile("financeinfo/newstemplate.dotx"); }

bool ForceFileFolder(const fs::path& AFile) {
    std::error_code ec;
    const fs::path folder = AFile.parent_path();
    if (folder.empty())
        return true;
    fs::create_directories(folder, ec);
    return fs::is_directory(folder, ec);
}

}  // namespace news
