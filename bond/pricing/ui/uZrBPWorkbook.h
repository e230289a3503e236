#pragma once

// The pricing page's workbook: one sheet per result grid, written by the
// bond pages' workbook writer (uZrB1Workbook). Any thread (one workbook
// per call).

#include <filesystem>
#include <string>
#include <vector>

namespace bond::pricing::ui {

struct TBPWorkbookSheet {
    std::string Name;
    std::vector<std::string> Captions;           // every column of the grid
    std::vector<std::vector<std::string>> Rows;  // the visible rows' display texts
    bool Numbered = false;                       // row numbers in the first column
};

// False with AError set when nothing was written.
bool WriteBPWorkbook(const std::vector<TBPWorkbookSheet>& ASheets, const std::filesystem::path& AFile,
                     std::string& AError);

}  // namespace bond::pricing::ui
