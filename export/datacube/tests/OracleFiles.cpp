// Writes the quotation-sequence export's files for the independent readers
// (oracle_readers.py): layout 1 as CSV, layout 2 as DBF with the plain
// date format, layout 3 and layout 4 as workbooks.
//
//     datacube_oracle_files <folder>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "export/datacube/uZrE2ExportFile.h"

namespace {

using namespace datacube;
namespace fs = std::filesystem;

constexpr double kNone = std::nan("");

// A NaN argument is stored as a missing value, {true, 0}, so the readers meet the null text
// instead of a number.
std::unique_ptr<TE2DataContext> Rec(const char* ACode, const char* ADate, double AOpen, double AClose) {
    auto r = std::make_unique<TE2DataContext>();
    r->ZelmCode = ACode;
    r->DateStr = ADate;
    for (double v : {AOpen, AClose})
        r->Data.push_back({std::isnan(v), std::isnan(v) ? 0 : v});
    return r;
}

// Runs one export to its end and returns whether it went through. The writer only points at
// ARecords and dies with this call, so one set of records serves several layouts.
bool Write(int ALayout, const char* AFileType, const fs::path& AFile, const char* ATimeFormat,
           const std::vector<std::unique_ptr<TE2DataContext>>& ARecords) {
    auto f = MakeE2ExportFile(ALayout, AFile);
    f->ContextList = &ARecords;
    f->E2Config.E2ExportFileType = AFileType;
    f->E2Config.E2ExportType = ALayout;
    f->E2Config.E2TimeFormate = ATimeFormat;
    // Wrapped in std::string so that the text is compared and not a pointer.
    f->IsDataSetExport = std::string(AFileType) == kFileExcel;
    f->FuncList = {"开盘价(元)", "收盘价(元)"};
    if (std::string(AFileType) == kFileDbf)
        f->FuncList = {"开盘价", "收盘价"};
    f->ShortNameOf = [](const std::string& ACode) { return ACode == "600000.SH" ? "浦发银行" : "平安银行"; };
    // Files left from an earlier run are replaced without anyone having to answer.
    f->Ask = [](const std::string&, bool) { return TE2Answer::Yes; };
    f->ExportFile();
    return f->IsAllowExport();
}

}  // namespace

// Returns 0 when the four files are written, 1 when an export fails and 2 on a wrong argument
// count.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: datacube_oracle_files <folder>\n");
        return 2;
    }
    const fs::path folder = argv[1];
    fs::create_directories(folder);
    std::vector<std::unique_ptr<TE2DataContext>> records;
    // Together the records cover a missing opening price, a missing closing price and a record
    // without a date.
    records.push_back(Rec("600000.SH", "20240102", 10.5, 10.75));
    records.push_back(Rec("600000.SH", "20240103", kNone, 11));
    records.push_back(Rec("000001.SZ", "20240102", 9.25, 9.5));
    records.push_back(Rec("000001.SZ", "", 9.75, kNone));
    // The && chain stops at the first failure, so the later files are then not written. CSV and
    // DBF exports put their extension in upper case, so the first file is found as layout1.CSV.
    const bool ok = Write(1, kFileCsv, folder / "layout1.csv", kDateFormatDashed, records) &&
                    Write(2, kFileDbf, folder / "layout2.dbf", kDateFormatPlain, records) &&
                    Write(3, kFileExcel, folder / "layout3.xls", kDateFormatDashed, records) &&
                    Write(4, kFileExcel, folder / "layout4.xls", kDateFormatPlain, records);
    if (!ok) {
        std::fprintf(stderr, "datacube_oracle_files: an export failed\n");
        return 1;
    }
    return 0;
}
