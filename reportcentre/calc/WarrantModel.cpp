/*
 * Holds the warrant form's fixed name lists and two functions that depend on their arguments
 * alone: the numeric edits' key rule and the time-based code of a user warrant. Neither keeps
 * state, so they may be called in any order.
 */
#include "reportcentre/calc/WarrantModel.h"

#include <algorithm>
#include <cstdio>

namespace reportcentre::calc {

const char* const kWarrantNumericEdits[kWarrantNumericCount] = {
    "edtStockPrice", "edtWarrantPrice", "edtXQJG", "edtXQBL", "edtZGB", "edtQZFE", "edtHSJG", "edtWFXLL", "edtBDL"};

const std::vector<std::string> kWarrantClassItems = {"欧式", "美式", "百慕大式"};
const std::vector<std::string> kWarrantTypeItems = {"认购权证", "认沽权证"};
const std::vector<std::string> kWarrantStyleItems = {"股本权证", "备兑权证"};
const std::vector<std::string> kWarrantSectors = {"权证", "权证类", "港股权证类", "牛熊证"};

bool WarrantKeyAllowed(std::string_view AText, int ACaret, char AKey) {
    if (AText.size() >= 19)
        return false;
    if (AKey == '\b')
        return true;
    const int size = static_cast<int>(AText.size());
    const int caret = std::clamp(ACaret, 0, size);
    const std::size_t dot = AText.find('.');
    if (AKey == '.') {
        if (dot != std::string_view::npos)
            return false;
        if ((AText.find('+') != std::string_view::npos || AText.find('-') != std::string_view::npos) && caret == 0)
            return false;
        // A dot may leave at most two digits behind it: in "1234" it is taken at caret 2, giving
        // "12.34", and refused at caret 1.
        return size - caret <= 2;
    }
    if (AKey < '0' || AKey > '9')
        return false;
    if (dot != std::string_view::npos && caret > static_cast<int>(dot))
        return size - static_cast<int>(dot) - 1 < 4;
    return true;
}

std::string UserWarrantCode(int AHour, int AMinute, int ASecond, int AMillisecond) {
    char text[16];
    // Zero padding keeps the width fixed: 9:05:03 and 7 ms give "090503007".
    std::snprintf(text, sizeof text, "%02d%02d%02d%03d", AHour % 100, AMinute % 100, ASecond % 100,
                  AMillisecond % 1000);
    return text;
}

}  // namespace reportcentre::calc
