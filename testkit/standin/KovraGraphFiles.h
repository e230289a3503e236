#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Graph files of the economic database's chart (version 8, chart layout 7)
// written by a minimal writer of the stand-in's own, over histories the
// data service serves: what a user who saved two graphs before would find
// in the economic database's folder.
namespace testkit::standin {

struct KovraGraphFile {
    std::string name;   // UTF-8 file name, with its ".qgt"
    std::string bytes;  // the whole file
};

// "GDP与CPI.qgt": quarterly real GDP growth as bars in the upper pane over
// monthly CPI as a line in the lower one, a text arrow on the upper pane;
// "M2增速.qgt": the growth of M2 as a line with a vertical band. The
// histories run up to the month before AToday (yyyymmdd).
std::vector<KovraGraphFile> kovraGraphFiles(int32_t AToday);

// Writes the files of kovraGraphFiles into AFolder (created when missing),
// each only when no file of its name is there: a user's own changes stay.
void writeKovraGraphFiles(const std::filesystem::path& AFolder, int32_t AToday);

}  // namespace testkit::standin
