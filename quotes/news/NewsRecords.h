#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/contracts/ZrInterface.h"

namespace msgframe {
class TMemoryStream;
}

// The news item that the push-news adapter and the news widgets share, the
// adapter's interface as widgets reach it in the shared cache, and the pure
// readers of the news records on the messaging wire.
namespace quotes::news {

struct TGPScrollNewsItem {
    std::int32_t ID = 0;   // sequence number within its sector's store
    std::string NewsDate;  // "yyyy-mm-dd HH:MM:SS" as the server sends it
    std::string URL;
    std::string Title;
    std::string Column;  // the news kind's name
    std::string Source;
    bool Browsed = false;
};
using TGPScrollNewsList = std::vector<TGPScrollNewsItem>;

// A widget's receiver of news: the list is the caller's and lives only
// during the call, so a receiver copies what it keeps.
using TPublishNewsData = std::function<void(const TGPScrollNewsList& ADataList, const std::string& ANewsSector)>;

inline constexpr const char* kNimraNewsDataManageKey = "IZrNimraNewsDataManage";

// Called by widgets on the main thread.
class ZR_INTERFACE IZrNimraNewsDataManage : public virtual IZrUnknown {
public:
    // AWidgetID := the widget's id (1 upwards), or -1 for an empty receiver.
    virtual void AddNimraNewsWidget(const TPublishNewsData& APublishNewsData, std::int32_t& AWidgetID) = 0;
    virtual void RemoveNimraNewsWidget(std::int32_t AWidgetID) = 0;
    virtual bool Subscibe(const std::string& ANewsSector, std::int32_t AWidgetID) = 0;
    virtual bool DeSubscibe(const std::string& ANewsSector, std::int32_t AWidgetID) = 0;
};

// Field ids of a news record.
enum class TNewsField : std::uint16_t {
    QueryName = 2003,
    Title = 2007,
    NewsDate = 2008,
    URL = 2010,
    IndexType = 2011,
    Source = 2012,
};

// The news kind's name for its index-type value (non-numeric text is 0).
std::string MapIndexType(std::string_view AIndex);

// Fills the item's field for one indicator (values already joined by ",");
// other ids are ignored. Values pass through code page 936 as the system
// keeps them: characters outside it become '?'.
void FillNewsField(TGPScrollNewsItem& AItem, std::uint16_t AId, std::string_view AValue);

// Reads one record (Word field count; per field Word id, Word n, n texts)
// from the stream's position; nullopt when it is cut short. The stream's
// position ends after what was read.
std::optional<TGPScrollNewsItem> ReadNewsRecord(msgframe::TMemoryStream& AStream);

// Reads a pull answer body: Word count, then that many records, oldest
// first. An unreadable record is skipped (the rest may still be read only
// if its own bytes were complete, which a cut stream never is, so reading
// stops there); an unreadable count gives no items.
TGPScrollNewsList ReadNewsAnswer(msgframe::TMemoryStream& AStream);

// The query text of a sector's pull request.
std::string NewsQueryText(std::string_view AQueryName);

}  // namespace quotes::news
