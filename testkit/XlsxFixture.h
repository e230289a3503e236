#pragma once

// Office Open XML workbooks for tests, written by the test kit's own small
// encoder (stored zip entries, literal parts): sheets of cell texts, where a
// text that reads wholly as a number is stored as a number and any other as
// a shared string; an empty text leaves its cell out.

#include <string>
#include <vector>

namespace testkit {

struct XlsxFixtureSheet {
    std::string name;
    std::vector<std::vector<std::string>> rows;  // from row 1, column A
};

std::string xlsxWorkbook(const std::vector<XlsxFixtureSheet>& sheets);

// A zip archive of stored entries (name, bytes), in order.
std::string storedZip(const std::vector<std::pair<std::string, std::string>>& entries);

}  // namespace testkit
