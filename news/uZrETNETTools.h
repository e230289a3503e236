#pragma once

// The Hong Kong news feed's plain parts: the rows of a `NewDataSet` answer,
// the categories a news is filed under, and the merge of new rows at the
// head of a stored file, which keeps at most 500 rows. Qt-free.

#include <pugixml.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace news {

struct TZrETNItem {
    std::string FNewsID;
    std::string FPubDate;
    std::string FTitle;
    std::string FDescription;
    std::string FPubCategory;
    std::string FNewsIntOrder;
    std::string FPubDJNDate;
    std::string FPubTime;
};

inline constexpr std::size_t kMaxETNRows = 500;

// The rows of /NewDataSet, last to first (so the answer's first row comes last).
std::vector<TZrETNItem> ReadETNRowsReversed(const pugi::xml_document& AAnswer);
// The menu categories a news goes to: its comma-separated codes without
// "M7" and "M9", only those the menu lists, each once.
std::vector<std::string> ETNCategoriesOf(std::string_view APubCategory, const std::vector<std::string>& AMenuCodes);
// Inserts each row, in the array's order, before the first row of
// /NewDataSet (made when missing) with its seven elements; past 500 rows
// the 501st goes.
void MergeETNRows(pugi::xml_document& AFile, const std::vector<TZrETNItem>& AReversed);
// The order number to ask from next: the answer's first row's, or ACurrent
// for an empty answer.
std::string NextETNOrder(const std::vector<TZrETNItem>& AReversed, const std::string& ACurrent);

}  // namespace news
