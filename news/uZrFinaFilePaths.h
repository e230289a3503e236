#pragma once

#include <filesystem>

// Where the information centre's files lie. The shipped files are read
// from the user's copy of etc first, then the installation's; the user's
// own files live in the user's folder under "financeinfo".
namespace news {

std::filesystem::path GetFieldsConfigPath();  // etc: financefields.config
std::filesystem::path GetInfoConfigPath();    // etc: financeinfo.xml
// The user's "financeinfo" folder is made when missing.
std::filesystem::path GetFavoritesPath(const std::filesystem::path& AUserFolder);       // Favorite.xml
std::filesystem::path GetDocumentConfigPath(const std::filesystem::path& AUserFolder);  // document.config
// etc: financeinfo/newstemplate.dotx (the documents' template); no folder is made.
std::filesystem::path GetNewsTemplatePath();
// Makes every missing folder of the file's folder; false when it cannot.
bool ForceFileFolder(const std::filesystem::path& AFile);

inline constexpr const char* kFieldsConfigFile = "financefields.config";
inline constexpr const char* kInfoConfigFile = "financeinfo.xml";
inline constexpr const char* kFavoritesFile = "Favorite.xml";
inline constexpr const char* kDocumentConfigFile = "document.config";
inline constexpr const char* kEmptyFavorites = "<?xml version=\"1.0\" encoding=\"gb2312\" ?><Root></Root>";

}  // namespace news
