#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/url/ServerAddress.h"
#include "quotes/news/NewsRecords.h"

// The pure steps of the push-news list: which items it keeps, what its cells
// say, how its zoom moves and which address a row opens.
namespace quotes::news {

// " " + the first ten characters (date part) or the five from position 12
// (time part) of a "yyyy-mm-dd HH:MM:SS" text; " " alone for a text shorter
// than 12 characters.
std::string FormatNewsTime(std::string_view AText, bool ADatePart);

// The date cell: today's items (date part equal to ACurDateStr) show " HH:MM",
// others " MM-DD".
std::string NewsDateCell(const TGPScrollNewsItem& AItem, const std::string& ACurDateStr);

// Merges a delivery (newest first) into the kept items (newest first) so that
// at most ACount stay: a delivery larger than the room replaces everything
// with its first ACount items, otherwise the oldest kept items make room.
// ALatestIndex becomes the ID of the delivery's first item when it has one.
void MergeNewsDelivery(TGPScrollNewsList& AKept, const TGPScrollNewsList& ADelivery, std::int32_t ACount,
                       std::int32_t& ALatestIndex);

// The smallest integer not below AValue * ARate.
std::int32_t ScaleSize(std::int32_t AValue, double ARate);

// The zoom after one Ctrl+wheel step: 0.9 times while the scaled font is
// above 12, 1.1 times while it is below 80, else unchanged.
double NextFontChangeRate(double ARate, std::int32_t AFontHeightDef, bool ASmaller);

// A news row, portal link or picture box opens web addresses only.
using core::url::IsWebAddress;

// The address a news row opens: its URL, with "&usertype=" and the login
// user type added for types "5" and "6"; nullopt when it is no web address.
std::optional<std::string> NewsPageAddress(const std::string& AUrl, const std::string& ALoginUserType);

}  // namespace quotes::news
