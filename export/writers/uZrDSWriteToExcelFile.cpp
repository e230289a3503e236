/*
 * Fills the first sheet of a workbook from top to bottom and saves it. FRow is the next free row,
 * counted from 0, and each writing step leaves it below what it wrote, so the steps must run in
 * the order ExportFile gives them. Exceptions are caught in the step or in ExportFile, and reach
 * the caller as a log text and, for records, footer and saving, as a false result.
 */
#include "export/writers/uZrDSWriteToExcelFile.h"

#include <exception>

#include "export/writers/XlsValues.h"
#include "export/xls/uZrXlsFile.h"

namespace exportwriters {
namespace {

// The footer takes an empty row and its own.
constexpr int kFooterRows = 2;

}  // namespace

TDS2ExcelFile::TDS2ExcelFile(const TExportDataSet* ADataSet, std::filesystem::path AFileName)
    : FDataset(ADataSet), FFileName(std::move(AFileName)), FXls(std::make_unique<xls::TXLSFile>()) {}

// Defined here because the header only declares xls::TXLSFile, and deleting it through the
// unique_ptr needs the full type.
TDS2ExcelFile::~TDS2ExcelFile() = default;

bool TDS2ExcelFile::ExportFile() {
    FRow = 0;
    FCol = 0;
    if (IsShowBand)
        WriteList(BandList, "WriteBand");
    if (IsShowTitle) {
        WriteList(TitleList, "WriteTitle");
        // The result is ignored: without title records the export goes on with the data rows.
        if (BandList.empty() && TitleList.empty())
            WriteDataSet(TitleDataSet, 0);
    }
    if (!WriteDataSet(FDataset, kFooterRows))
        return false;
    try {
        WriteFooter();
    } catch (const std::exception& e) {
        Log(std::string("WriteFooter Failed ") + e.what());
        return false;
    }
    return SaveFile();
}

// An empty list takes no row. FRow moves on only once the whole list is written, and a failure is
// logged without stopping the export.
void TDS2ExcelFile::WriteList(const std::vector<std::string>& AList, const char* AWhat) {
    if (AList.empty())
        return;
    try {
        xls::TCells& cells = FXls->Workbook().Sheets().Items(0).Cells();
        for (std::size_t i = 0; i < AList.size(); ++i)
            cells.Item(FRow, static_cast<int>(i)).SetValue(AList[i]);
        ++FRow;
    } catch (const std::exception& e) {
        Log(std::string(AWhat) + " Failed " + e.what());
    }
}

// A missing or empty data set returns false without a log text.
bool TDS2ExcelFile::WriteDataSet(const TExportDataSet* ADataSet, int ARowsAfter) {
    if (!ADataSet || ADataSet->RecordCount() == 0)
        return false;
    try {
        // Rows are never wrapped: records that would pass the sheet's last
        // row are refused before any is written.
        const int last = FRow + ADataSet->RecordCount() - 1 + ARowsAfter;
        // With FRow 2, 3 records and 2 rows after them, last is 2 + 3 - 1 + 2 = 6: the records
        // take rows 2 to 4, row 5 stays empty and the footer lands on row 6.
        if (last > xls::kMaxRow)
            throw Exception(std::to_string(ADataSet->RecordCount()) + " records from row " + std::to_string(FRow) +
                            " reach row " + std::to_string(last) + ", past the sheet's last row " +
                            std::to_string(xls::kMaxRow));
        xls::TCells& cells = FXls->Workbook().Sheets().Items(0).Cells();
        for (int r = 0; r < ADataSet->RecordCount(); ++r) {
            FCol = 0;
            for (int k = 0; k < ADataSet->FieldCount(); ++k, ++FCol) {
                const TExportValue& v = ADataSet->Value(r, k);
                if (IsNull(v) || IsUnassigned(v))
                    cells.Item(FRow, FCol).SetValue(NullValueDisplay);
                else
                    cells.Item(FRow, FCol).SetValue(ToXlsValue(v));
            }
            ++FRow;
        }
        return true;
    } catch (const std::exception& e) {
        Log(std::string("WriteDataSet Failed ") + e.what());
        return false;
    }
}

void TDS2ExcelFile::WriteFooter() {
    // FRow already stands on the row below the records, so one step more leaves that row empty.
    FRow += kFooterRows - 1;
    FXls->Workbook().Sheets().Items(0).Cells().Item(FRow, 0).SetValue(FooterInfo);
}

bool TDS2ExcelFile::SaveFile() {
    try {
        NameSheet(FXls->Workbook().Sheets().Items(0), SheetName);
        SaveWorkbook(*FXls, FFileName);
        return true;
    } catch (const std::exception& e) {
        Log(std::string("SaveToFile Failed ") + e.what());
        return false;
    }
}

void TDS2ExcelFile::Log(const std::string& AMessage) {
    if (OnDS2ExcelLogEvent)
        OnDS2ExcelLogEvent(AMessage);
}

}  // namespace exportwriters
