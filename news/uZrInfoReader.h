#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/contracts/IContext.h"
#include "core/contracts/ZrTypes.h"
#include "news/uZrFinaInfoTypes.h"
#include "news/uZrNewsDataService.h"
#include "news/uZrNewsReceiver.h"

class IZrContext;

namespace news {

// One node of a column tree.
class TZrInfoColumnItem {
public:
    TZrInfoColumnItem(TZrInfoColumnItem* AParent, std::string AColumnID);
    std::string ColumnID;
    std::string ColumnName;
    std::string ColumnNameEN;
    std::int32_t Index = 0;
    std::string IndexName;
    std::string Value;
    std::uint8_t Mark = 1;

    TZrInfoColumnItem* Parent() const { return FParent; }
    std::int32_t SubColumnCount() const { return static_cast<std::int32_t>(FSubColumns.size()); }
    // Null outside 0 to count - 1.
    TZrInfoColumnItem* SubColumn(std::int32_t AIndex) const;
    // The sub-column of that id (case ignored), made and appended when none.
    TZrInfoColumnItem* AddSubColumn(const std::string& AColumnID);
    // A new sub-column, even when one has that id.
    TZrInfoColumnItem* AppendSubColumn(const std::string& AColumnID);

private:
    TZrInfoColumnItem* FParent;
    std::vector<std::unique_ptr<TZrInfoColumnItem>> FSubColumns;
};

enum TZrRequestType : std::uint8_t { rtNormalSearch, rtTitleSearch, rtAdvSearch };
enum TZrRequestMethod : std::uint8_t { rmInfoSearch, rmTopicSearch };

// A list request: a column or a condition and a page.
class TZrInfoListRequest {
public:
    std::uint8_t InfoType() const { return FInfoType; }
    // A different type or column starts again at page 0.
    void SetInfoType(std::uint8_t AValue);
    TZrInfoColumnItem* InfoColumn() const { return FInfoColumn; }
    void SetInfoColumn(TZrInfoColumnItem* AValue);

    TZrRequestMethod RequestMethod = rmInfoSearch;
    TZrRequestType RequestType = rtNormalSearch;
    std::int32_t PageNo = 0;
    // After a list call, the number of titles the service reports.
    std::int32_t PageSize = 0;
    PZrFinaInfoCondition Condition = nullptr;  // not owned

private:
    std::uint8_t FInfoType = 1;
    TZrInfoColumnItem* FInfoColumn = nullptr;  // not owned
};

// The id of the column whose children are the day's focus topics.
inline constexpr const char* kFocusTopicColumnID = "1020000";

struct TZrInfoReaderSettings {
    std::string Namespace = kNewsServiceNamespace;
    // Where content files go ("tmp/financeinfo2" of the user's folder unless set).
    std::filesystem::path ContentFolder;
    TZrNewsReceiver::TMessageEvent Message;
};

// The information centre's client of the news services: column trees per
// type (cached), title lists, content files, and the catalogue service's
// titles. Main thread.
class TZrInfoReader {
public:
    explicit TZrInfoReader(IZrContext* AContext, TZrInfoReaderSettings ASettings = {});
    ~TZrInfoReader();

    // "Tarsk" for the role "S7" (case ignored), else "*".
    static std::string GetNewsUserType(const std::string& ARole);
    static std::string GetInfoTypeName(std::uint8_t AType) { return InfoTypeName(AType); }

    // The type's root column: from the catalogue service for its types, from
    // the SOAP service for the others; null when there is none (a SOAP
    // type's null is kept and not asked for again).
    TZrInfoColumnItem* GetRootColumn(std::uint8_t AInfoType);
    // The titles for the request; sets its PageSize. Nothing for null.
    void GetInfoList(TZrInfoListRequest* ARequest, ArrayOfTitle& ATitles);
    // The catalogue service's answer bytes for the request.
    void GetMarvekInfo(TZrInfoListRequest* ARequest, std::string& AStream);
    // The body GetMarvekInfo posts.
    static std::string TitlesRequestBody(const TZrInfoListRequest& ARequest);
    // A new content file of the title ("zelm000.html", "zelm001.mht", ...),
    // written when the service gave its content; the name in any case.
    std::string GetInfoContentFile(const Title& ATitle, bool AIsMHT);

    bool HasService() const { return FNewsService != nullptr; }
    const NewsUserType& UserType() const { return FNewsUserType; }

private:
    TZrInfoColumnItem* LoadColumnTree(std::uint8_t AType);
    void DecodeCatalogue(pugi::xml_node ASection);
    TZrInfoColumnItem* FindRoot(const std::string& AKey) const;

    std::int32_t FFileID = 0;
    ZrPtr<IZrContext> FContext;
    TZrInfoReaderSettings FSettings;
    std::unique_ptr<NewsDataServiceSoap> FNewsService;
    // Key (the type as decimal text) to root; lookups find the first.
    std::vector<std::pair<std::string, std::unique_ptr<TZrInfoColumnItem>>> FRootColumns;
    NewsUserType FNewsUserType;
    TZrNewsReceiver FNewsReceiver;
};

}  // namespace news
