#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "export/writers/ExportDataSet.h"

namespace xls {
class TXLSFile;
}

// Writes a data set into the first sheet of a workbook, under an optional
// band row and title row (or the records of a title data set), followed by a
// footer line, and saves it as an .xls file.
namespace exportwriters {

// A failure text of a step ("WriteDataSet Failed ..." and so on).
using TOnDS2ExcelLogEvent = std::function<void(const std::string& AMessage)>;

class TDS2ExcelFile {
public:
    // The data sets are the caller's and must outlive the export.
    TDS2ExcelFile(const TExportDataSet* ADataSet, std::filesystem::path AFileName);
    ~TDS2ExcelFile();
    TDS2ExcelFile(const TDS2ExcelFile&) = delete;
    TDS2ExcelFile& operator=(const TDS2ExcelFile&) = delete;

    std::vector<std::string> TitleList;
    std::vector<std::string> BandList;
    bool IsShowBand = true;
    bool IsShowTitle = true;
    std::string SheetName = "Zelm资讯";
    std::string FooterInfo = "数据来源：Zelm资讯";
    // Written for null values.
    std::string NullValueDisplay;
    // Its records become the title rows when both lists are empty.
    const TExportDataSet* TitleDataSet = nullptr;
    TOnDS2ExcelLogEvent OnDS2ExcelLogEvent;

    // True when the data rows were written and the workbook saved. Never
    // raises: failures are logged through OnDS2ExcelLogEvent. A data set
    // that is missing, has no records, has more than 256 fields or would
    // reach with its footer past the sheet's last row writes no file.
    bool ExportFile();

private:
    void WriteList(const std::vector<std::string>& AList, const char* AWhat);
    // ARowsAfter: rows that must still fit below the records.
    bool WriteDataSet(const TExportDataSet* ADataSet, int ARowsAfter);
    void WriteFooter();
    bool SaveFile();
    void Log(const std::string& AMessage);

    const TExportDataSet* FDataset;
    std::filesystem::path FFileName;
    int FRow = 0;
    int FCol = 0;
    std::unique_ptr<xls::TXLSFile> FXls;
};

}  // namespace exportwriters
