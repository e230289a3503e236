#pragma once

// The RSS reader's plain parts: the feed items of RSS 2.0 and RDF feeds,
// their two date forms turned into the servers' time (UTC+8), the folders of
// stored feeds, and the merge of downloaded items into a stored feed (titles
// are the items' identity; a feed keeps at most 510 child nodes). Qt-free.

#include <pugixml.hpp>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/contracts/ZrTypes.h"

namespace news {

struct TZrDJNNewsItem {
    std::string FTitle;
    std::string FLink;
    std::string FAuthor;
    std::string FPubDate;
    std::string FDescription;
    std::string FNewsID;
    std::string FPubDJNDate;
    std::string FPubTime;
    std::string FPubCategory;
};

// One node of the channel tree.
struct TZrDJNInfo {
    std::string FCaption;
    std::string FUrl;
    std::string FDir;
    std::string FProperty;  // "w": shipped with the installation
    std::string FCode;
    std::string FType;  // "g" group, "c" channel
};

// The largest number of child nodes a stored feed's item parent keeps.
inline constexpr std::size_t kMaxFeedNodes = 510;

// "Tue, 10 Jun 2003 04:00:00 GMT" as "2003-06-10 12:00:00" (GMT + 8 hours,
// CST + 14, other zones as they are); a text that does not read comes back unchanged.
std::string RssDateToText(std::string_view AText);
// "2003-06-10T04:00:00+0000" as "2003-06-10 12:00:00", an hour less when
// that lies after ANow (the servers' present, a date-time number); texts
// without "+0000" and texts that do not read come back unchanged.
std::string IsoDateToText(std::string_view AText, TDateTime ANow);
// The text without \ / : ? " < > | and *.
std::string StripFileNameChars(std::string_view AText);

// The items of a loaded feed: RSS 2.0 (items of its channel) or RDF (items
// of the document element). Another RSS version is refused: no items, and
// ARefused (when given) is set.
std::vector<TZrDJNNewsItem> ParseFeedItems(const pugi::xml_document& ADoc, TDateTime ANow, bool* ARefused = nullptr);

// Merges the downloaded items into the stored feed's document: nothing when
// the download is empty or its first title is stored already; otherwise
// every new title, in feed order, lands above the stored items. Answers how
// many were inserted.
int MergeFeedItems(pugi::xml_document& AStored, const std::vector<TZrDJNNewsItem>& ADownloaded, TDateTime ANow);

// Where a channel's feed is stored, and its download copy, under the user's "DJN" folder.
std::filesystem::path StoredFeedPath(const std::filesystem::path& ADJNFolder, const TZrDJNInfo& AInfo);
std::filesystem::path DownloadCopyPath(const std::filesystem::path& ADJNFolder, const TZrDJNInfo& AInfo);

}  // namespace news
