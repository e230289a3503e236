#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "news/ii/uZrIITopic.h"
#include "news/ii/uZrIIType.h"

// The user's favourites folders of information items and their file,
// Favorite.xml in the user's "II" folder (the older copy directly in the
// user's folder is read when that one is missing). Written whole, as GB2312,
// through an atomic replace: a failed save leaves the old file as it was.
// Main thread.
namespace news::ii {

class TZrIIFavorite : public TZrIITopic {
public:
    // A copy of ANews under the title AName; an item with the same id is
    // overwritten unless AIsCheckDiff (then false and nothing changes).
    bool AddNews(const TZrIINewsInfo* ANews, const std::string& AName, bool AIsCheckDiff);
    bool RemoveNews(const TZrIINewsInfo& ANews);
    void ClearNodeList() { NewsList.clear(); }
    int NewsCount() const { return static_cast<int>(NewsList.size()); }

    TZrIINewsList NewsList;
    bool LastSelected = false;
    // Who the folder is in this process (never stored, never reused): a
    // sheet or button that outlives a deletion keeps this, not the address.
    std::uint64_t Identity = 0;
};

class TZrIIFavoriteMgr {
public:
    // AUserFolder: the user's folder; the file lives in its "II" folder. An
    // unreadable file gives one empty folder and is kept beside as
    // "Favorite.xml.unreadable".
    explicit TZrIIFavoriteMgr(std::filesystem::path AUserFolder);
    // Saves when changed; a failed save is logged.
    ~TZrIIFavoriteMgr();
    TZrIIFavoriteMgr(const TZrIIFavoriteMgr&) = delete;
    TZrIIFavoriteMgr& operator=(const TZrIIFavoriteMgr&) = delete;

    TZrIIFavorite* CreateFavorite(const std::string& AName);
    void DeleteFavorite(const TZrIIFavorite* AFavorite);
    // Writes the whole file when the store is changed; throws
    // std::system_error when the file cannot be written (the old one stays).
    void SaveFavorite();
    bool IsNameValidity(const std::string& AName) const;
    void SelectFavorite(const TZrIIFavorite* AFavorite);
    TZrIIFavorite* FindFavorite(int AIndex) const;
    TZrIIFavorite* FindFavorite(const std::string& AName) const;
    void SetIsChanged(bool AValue) { FIsChanged = AValue; }
    bool IsChanged() const { return FIsChanged; }
    bool Loaded() const { return FLoaded; }
    // The folders in a new order (the dialog's tree); every folder once.
    void Reorder(const std::vector<TZrIIFavorite*>& AOrder);
    // The folder of that identity; null once deleted.
    TZrIIFavorite* FavoriteOf(std::uint64_t AIdentity) const;
    // Listeners are told after a folder was made, deleted or reordered, or
    // the items of one changed (NotifyChanged); their owners withdraw them.
    int AddListener(std::function<void()> AChanged);
    void RemoveListener(int AId);
    void NotifyChanged();

    std::filesystem::path FileName() const;
    std::vector<std::unique_ptr<TZrIIFavorite>> FavoriteList;

private:
    void Identify(TZrIIFavorite& AFolder) { AFolder.Identity = FNextIdentity++; }

    std::filesystem::path FUserFolder;
    std::uint64_t FNextIdentity = 1;
    std::map<int, std::function<void()>> FListeners;
    int FNextListener = 1;
    bool FLoaded = false;
    bool FIsChanged = true;
};

// The folders of a Favorite.xml text; unreadable folders and items are
// left out. Used by the store and the fuzz target.
std::vector<std::unique_ptr<TZrIIFavorite>> ReadIIFavorites(std::string_view AXml, bool* AParsed = nullptr);
// The document of the folders (UTF-8, declared gb2312; the caller converts).
std::string WriteIIFavorites(const std::vector<std::unique_ptr<TZrIIFavorite>>& AFolders);

}  // namespace news::ii
