/*
 * Turns the rows of a feed answer into items and writes items back as elements of a stored file.
 * One table of element names and members drives both directions, and MergeETNRows and NextETNOrder
 * count on the reversed order that ReadETNRowsReversed makes.
 */
#include "news/uZrETNETTools.h"

#include <algorithm>

#include "platform/text/Text.h"

namespace news {

namespace {

// InitialETNOrder finds the order number by position, so F9_4048 has to stay the seventh entry of
// the table below.
struct TElement {
    const char* Name;
    std::string TZrETNItem::*Field;
};
// The order rows are written in.
constexpr TElement kElements[] = {{"F1_4048", &TZrETNItem::FNewsID},      {"F3_4048", &TZrETNItem::FPubDJNDate},
                                  {"F4_4048", &TZrETNItem::FPubTime},     {"F5_4048", &TZrETNItem::FTitle},
                                  {"F6_4048", &TZrETNItem::FDescription}, {"F8_4048", &TZrETNItem::FPubCategory},
                                  {"F9_4048", &TZrETNItem::FNewsIntOrder}};

}  // namespace

std::vector<TZrETNItem> ReadETNRowsReversed(const pugi::xml_document& AAnswer) {
    std::vector<TZrETNItem> rows;
    for (pugi::xml_node t : AAnswer.child("NewDataSet").children("Table")) {
        TZrETNItem item;
        // A missing element reads as an empty text, so an incomplete row still becomes an item.
        for (const TElement& e : kElements)
            item.*e.Field = t.child(e.Name).child_value();
        rows.push_back(std::move(item));
    }
    std::reverse(rows.begin(), rows.end());
    return rows;
}

// With the menu codes M1 and M2, "M2, M7,M1,M2" gives M2, M1: blanks are trimmed, the order of the
// text is kept and the repeat is dropped.
std::vector<std::string> ETNCategoriesOf(std::string_view APubCategory, const std::vector<std::string>& AMenuCodes) {
    std::vector<std::string> out;
    for (const std::string& raw : platform::text::splitDelimited(APubCategory, ',')) {
        const std::string code(platform::text::trim(raw));
        if (code.empty() || code == "M7" || code == "M9")
            continue;
        if (std::find(AMenuCodes.begin(), AMenuCodes.end(), code) != AMenuCodes.end() &&
            std::find(out.begin(), out.end(), code) == out.end())
            out.push_back(code);
    }
    return out;
}

void MergeETNRows(pugi::xml_document& AFile, const std::vector<TZrETNItem>& AReversed) {
    pugi::xml_node set = AFile.child("NewDataSet");
    if (!set)
        set = AFile.append_child("NewDataSet");
    for (const TZrETNItem& item : AReversed) {
        // Each row goes above the one before it: an answer A, B, C arrives as C, B, A and is
        // stored as A, B, C above the older rows.
        const pugi::xml_node first = set.child("Table");
        pugi::xml_node row = first ? set.insert_child_before("Table", first) : set.append_child("Table");
        for (const TElement& e : kElements)
            row.append_child(e.Name).text() = (item.*e.Field).c_str();
        // Counting from 0, the child met at count 500 is the 501st. One insertion and at most one
        // removal per turn keep a file that started within the limit there.
        std::size_t count = 0;
        pugi::xml_node extra;
        for (pugi::xml_node c = set.first_child(); c; c = c.next_sibling())
            if (count++ == kMaxETNRows)
                extra = c;
        if (extra)
            set.remove_child(extra);
    }
}

std::string NextETNOrder(const std::vector<TZrETNItem>& AReversed, const std::string& ACurrent) {
    // The last item of the reversed rows is the answer's first row.
    return AReversed.empty() ? ACurrent : AReversed.back().FNewsIntOrder;
}

}  // namespace news
