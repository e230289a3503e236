#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "news/uZrFinaInfoTypes.h"

namespace news {

class TZrFinaView;

// The information centre's XML files: the shipped field catalogue
// (financefields.config) and source list (financeinfo.xml), and the user's
// column choice with subscriptions (document.config) and favourites
// (Favorite.xml), both written as GB2312 and replaced whole. The user's
// files are those of AUserFolder.
class TZrFinaInfoConfigReader {
public:
    // Throws EConfigurationError "配置文件 [financefields.config] 未找到！"
    // when the catalogue is missing, EReadError when it does not parse.
    static void LoadView(TZrFinaView& AView);
    static void LoadSources(TStringList& AList);
    static void LoadDefaultIDs(std::map<std::string, std::string>& AMap);
    static void LoadUserFavorites(TZrRecordItems& AList, const std::filesystem::path& AUserFolder);
    // The user's fields of the type, else the catalogue's defaults.
    static void LoadUserView(const TZrFinaView& AView, std::vector<PZrFinaInfoField>& AList, std::uint8_t AType,
                             const std::filesystem::path& AUserFolder);
    static void LoadUserSubscribes(TZrFinaInfoConditions& AList, std::uint8_t AType,
                                   const std::filesystem::path& AUserFolder);
};

class TZrFinaInfoConfigWriter {
public:
    // Throw EWriteError when the file cannot be written.
    static void SaveUserView(const std::vector<PZrFinaInfoField>& AList, std::uint8_t AType,
                             const std::filesystem::path& AUserFolder);
    static void SaveUserSubscribes(const TZrFinaInfoConditions& AList, std::uint8_t AType,
                                   const std::filesystem::path& AUserFolder);
    static void SaveUserFavorites(const TZrRecordItems& AList, const std::filesystem::path& AUserFolder);
};

}  // namespace news
