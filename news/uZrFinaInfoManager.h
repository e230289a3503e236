#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/contracts/IContext.h"
#include "news/IZrFinaInfoUi.h"
#include "news/uZrFinaInfoTypes.h"
#include "news/uZrFinaView.h"
#include "news/uZrInfoReader.h"

namespace news {

// The information centre's entry: the display definition, the user's
// columns, subscriptions and favourites, the listed items, the news sources
// and default columns, the reader of the services and one page per master
// page. One per process; main thread.
class TZrFinaInfoManager {
public:
    // The process's manager, made with the context on the first call (later
    // arguments are ignored). Throws what Init throws; no manager is kept then.
    static TZrFinaInfoManager& InitInstance(IZrContext* AContext);
    static TZrFinaInfoManager* Instance();
    static void FreeInstance();
    // The pages and dialogs the next manager is made with (none: no pages).
    static void SetUi(std::unique_ptr<IZrFinaInfoUi> AUi);
    // Where the reader of the next manager writes its content files, and its
    // service namespace (tests).
    static void SetReaderSettings(TZrInfoReaderSettings ASettings);

    TZrFinaInfoManager(IZrContext* AContext, std::unique_ptr<IZrFinaInfoUi> AUi,
                       TZrInfoReaderSettings AReaderSettings = {});
    ~TZrFinaInfoManager();
    void Init();

    // Pages.
    void ShowFinanceInfo(std::uint8_t AType);
    IZrFinaInfoPage* CreateFinanceInfoForm(TZrFinaUIType ARole);
    void ShowRSSNews();
    void ShowETNNews();
    void ShowInfoContent(const TZrRecordItem& AItem, std::uint8_t AType, bool AIsMHT);

    // Conversions; each ConvertData replaces the listed items only once the
    // new ones were all read (a bad answer keeps the old ones).
    static std::unique_ptr<TZrRecordItem> GetRecordItem(const Title& ATitle);
    static Title RecordToTitle(const TZrRecordItem& AItem);
    void ConvertData(const ArrayOfTitle& ATitles);
    void ConvertData(TZrRecordItems AItems);
    void ConvertData(std::string_view AStream);
    std::string GetStockCodeByZelmCode(const std::string& ACode) const;

    // Favourites, one per caption (case ignored); every change is saved.
    void AddFavorite(const TZrRecordItem* AItem);
    void RemoveFavorite(const TZrRecordItem* AItem);
    // Subscriptions of the current type; every change is saved.
    PZrFinaInfoCondition AddSubscribe();
    bool ModifySubscribe(PZrFinaInfoCondition& AItem);
    void RemoveSubscribe(PZrFinaInfoCondition AItem);
    bool EditAdvSearchCondition(TZrFinaInfoCondition& ACondition);
    bool AdjustCurrentFields();
    std::string GetDefaultNodeID() const;

    IZrContext* Context() const { return FContext.get(); }
    std::uint8_t InfoType() const { return FInfoType; }
    const TZrFinaView& View() const { return FView; }
    const TZrRecordItems& CurrentData() const { return FCurrentData; }
    const TZrRecordItems& FavoriteList() const { return FFavorites; }
    std::int32_t FavoriteCount() const { return static_cast<std::int32_t>(FFavorites.size()); }
    std::int32_t CurrentFieldCount() const { return static_cast<std::int32_t>(FCurrentView.size()); }
    std::int32_t CurrentSubscribeCount() const { return static_cast<std::int32_t>(FCurrentSubscribe.size()); }
    // Null outside 0 to count - 1.
    PZrFinaInfoField CurrentField(std::int32_t AIndex) const;
    PZrFinaInfoCondition CurrentSubscribe(std::int32_t AIndex) const;
    // The subscription of that identity; null once deleted or reloaded away.
    PZrFinaInfoCondition FindSubscribe(std::uint64_t AIdentity) const;
    PZrRecordItem Favorite(std::int32_t AIndex) const;
    const TStringList& SourceList() const { return FSourceList; }
    TZrInfoReader& InfoReader() { return *FInfoReader; }
    // The pages still alive.
    std::size_t PageCount();
    const std::string& DefaultNodeName() const { return FDefaultNodeName; }
    void SetDefaultNodeName(const std::string& AValue) { FDefaultNodeName = AValue; }
    std::string DefaultReportColumnID;
    const std::filesystem::path& UserFolder() const { return FUserFolder; }

private:
    IZrFinaInfoPage* PageOfActiveMaster(bool ACreate);
    // Drops the entries whose page is gone, so a master page made later at
    // the same address gets a page of its own.
    void DropDeadPages();
    void LoadSubscribes();
    void Identify(TZrFinaInfoCondition& ASubscribe) { ASubscribe.FIdentity = FNextIdentity++; }

    ZrPtr<IZrContext> FContext;
    std::unique_ptr<IZrFinaInfoUi> FUi;
    std::filesystem::path FUserFolder;
    std::uint8_t FInfoType = 1;
    TZrFinaView FView;
    TZrRecordItems FCurrentData;
    TZrRecordItems FFavorites;
    std::vector<PZrFinaInfoField> FCurrentView;  // the records belong to FView
    TZrFinaInfoConditions FCurrentSubscribe;
    std::uint64_t FNextIdentity = 1;
    TStringList FSourceList;
    std::map<std::string, std::string> FDefaultIDList;
    std::unique_ptr<TZrInfoReader> FInfoReader;
    // One page per master page, by the master page's window handle.
    std::vector<std::pair<ZrHandle, std::unique_ptr<IZrFinaInfoPage>>> FFormList;
    std::string FDefaultNodeName;
};

}  // namespace news
