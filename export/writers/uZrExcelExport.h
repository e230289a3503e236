#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "export/writers/ExportDataSet.h"
#include "export/writers/ExportHost.h"
#include "export/xls/XlsStyles.h"

namespace xls {
class TXLSFile;
class TSheet;
}  // namespace xls

// The grid export: a data set written to a sheet under rows of column bands
// and column titles, with a footer line, frozen panes and per-column formats,
// through an abstract sheet writer with two back ends. Rows and columns of
// the sheet writer are 1-based. Not synchronised: an export and its settings
// are used by one thread at a time.
namespace exportwriters {

class TZrExcelColumnInfo {
public:
    bool Visible = true;
    std::string Caption;
    TFieldType FieldType = ftUnknown;
    // A number format of the workbook.
    std::string Format;
    xls::TCellVAlignment VAlign = xls::xlVAlignTop;
    xls::TCellHAlignment HAlign = xls::xlHAlignGeneral;

    // Format when it is not blank; else by the field type: "yyyy-m-d;@" for
    // dates, "h:mm:ss" for times, none otherwise.
    std::string GetFormat() const;
};

class TZrExcelBandInfo {
public:
    std::string Caption;

    // The rows the band occupies, at least 1.
    int BandHeight() const { return FBandHeight; }
    void SetBandHeight(int AValue) { FBandHeight = AValue < 1 ? 1 : AValue; }
    int ColumnCount() const { return static_cast<int>(FColumns.size()); }
    int VisibleColumnCount() const;

    // The column's index.
    int AddColumn(std::unique_ptr<TZrExcelColumnInfo> AColumn);
    int AddColumn(std::string ACaption, std::string AFormat, xls::TCellHAlignment AHAlign, xls::TCellVAlignment AVAlign,
                  TFieldType AFieldType, bool AVisible);
    // nullptr out of range.
    TZrExcelColumnInfo* GetColumnInfo(int AIndex) const;

private:
    int FBandHeight = 1;
    std::vector<std::unique_ptr<TZrExcelColumnInfo>> FColumns;
};

// The bands from left to right.
class TZrExcelBandInfos {
public:
    int Add(std::unique_ptr<TZrExcelBandInfo> ABand);
    int Add(std::string ACaption, int ABandHeight);
    int Count() const { return static_cast<int>(FBands.size()); }
    // nullptr out of range.
    TZrExcelBandInfo* GetItem(int AIndex) const;
    // Over all bands, in band order.
    int ColumnCount() const;
    int VisibleColumnCount() const;
    // The n-th column info (counting all, or only the visible ones) over all
    // bands; nullptr beyond the end.
    TZrExcelColumnInfo* GetColumn(int AIndex) const;
    TZrExcelColumnInfo* GetVisibleColumn(int AIndex) const;

private:
    std::vector<std::unique_ptr<TZrExcelBandInfo>> FBands;
};

// The settings of one export.
class TZrExcelCfgInfo {
public:
    bool IsShowBand = true;
    // Also decides whether the columns get their formats and alignments.
    bool IsShowTitle = true;
    int FixedRows = 0;
    int FixedCols = 0;
    std::string SheetName = "Zelm资讯";
    std::string FooterInfo = "数据来源：Zelm资讯";
    std::string NullValueDisplay;

    TZrExcelBandInfos& BandInfos() { return FBandInfos; }
    const TZrExcelBandInfos& BandInfos() const { return FBandInfos; }

private:
    TZrExcelBandInfos FBandInfos;
};

// The sheet writer of the grid export.
class TExcel {
public:
    virtual ~TExcel() = default;

    virtual void AddSheet(const std::string& AName) = 0;
    virtual bool CheckColumnCount(int ACount) = 0;
    virtual void MergeCells(int ARow1, int ARow2, int ACol1, int ACol2) = 0;
    // AValues[r - ARow1, c - ACol1] into each cell; nothing when ARow2 < ARow1.
    virtual void SetRangeValues(int ARow1, int ARow2, int ACol1, int ACol2, const TExportTable& AValues) = 0;
    virtual void SetCellValue(int ARow, int ACol, const TExportValue& AValue) = 0;
    virtual TExportValue GetCellValue(int ARow, int ACol) = 0;
    // An index of the spreadsheet's colour palette.
    virtual void SetCellFontColor(int ARow, int ACol, int AColorIndex) = 0;
    virtual void SetColumnFormat(int ACol, const std::string& AFormat) = 0;
    virtual std::string GetColumnFormat(int ACol) = 0;
    virtual void FreezePanes(int ARows, int ACols) = 0;
    virtual void AutoFitColumn(int ACol) = 0;
    virtual void SetColumnAlign(int ACol, xls::TCellHAlignment AHAlign, xls::TCellVAlignment AVAlign) = 0;
    virtual void SetCellAlign(int ARow, int ACol, xls::TCellHAlignment AHAlign, xls::TCellVAlignment AVAlign) = 0;
    virtual void FinishSheet() = 0;
    virtual void SaveToFile(const std::filesystem::path& AFileName) = 0;
    // Gives up the workbook unsaved.
    virtual void Close() = 0;
    // After a successful export: hands the workbook to the user where the
    // back end leaves it open; nothing for a plain file.
    virtual void ShowWorkbook() {}
};

// Fills the program's own workbook model and saves an .xls file.
class TFileExcel : public TExcel {
public:
    TFileExcel();
    ~TFileExcel() override;

    // The next sheet: the workbook's first sheet (renamed when its name
    // differs), then new ones.
    void AddSheet(const std::string& AName) override;
    // Any count: the workbook refuses a cell past its last column itself.
    bool CheckColumnCount(int ACount) override;
    void MergeCells(int ARow1, int ARow2, int ACol1, int ACol2) override;
    void SetRangeValues(int ARow1, int ARow2, int ACol1, int ACol2, const TExportTable& AValues) override;
    void SetCellValue(int ARow, int ACol, const TExportValue& AValue) override;
    TExportValue GetCellValue(int ARow, int ACol) override;
    void SetCellFontColor(int ARow, int ACol, int AColorIndex) override;
    // A blank format changes nothing; a format already in the workbook is
    // used again.
    void SetColumnFormat(int ACol, const std::string& AFormat) override;
    std::string GetColumnFormat(int ACol) override;
    // Negative counts are taken as 0.
    void FreezePanes(int ARows, int ACols) override;
    void AutoFitColumn(int) override {}
    void SetColumnAlign(int ACol, xls::TCellHAlignment AHAlign, xls::TCellVAlignment AVAlign) override;
    void SetCellAlign(int ARow, int ACol, xls::TCellHAlignment AHAlign, xls::TCellVAlignment AVAlign) override;
    // Centres every merged range.
    void FinishSheet() override;
    void SaveToFile(const std::filesystem::path& AFileName) override;
    void Close() override {}

    const xls::TXLSFile& Xls() const { return *FXls; }

protected:
    // Raises "Current Sheet is not Exit" before the first AddSheet.
    xls::TSheet& Sheet() const;
    xls::TXLSFile& XlsFile() { return *FXls; }

private:
    std::unique_ptr<xls::TXLSFile> FXls;
    int FSheetIndex = -1;
};

// The export that ends with the workbook open in the spreadsheet
// application: the same workbook model, saved to the caller's file
// or, without one, to a new file named after the sheet in the user's tmp/
// folder ("<sheet> (2).xls" when that name is taken: an earlier export is
// never written over), then opened through the host. The format's column limit applies.
class TOleExcel : public TFileExcel {
public:
    explicit TOleExcel(IExportHost& AHost) : FHost(AHost) {}

    void AddSheet(const std::string& AName) override;
    // Above 256 columns: the message, and false.
    bool CheckColumnCount(int ACount) override;
    void SaveToFile(const std::filesystem::path& AFileName) override;
    void Close() override { FClosed = true; }
    void ShowWorkbook() override;

private:
    IExportHost& FHost;
    std::string FSheetName;
    std::filesystem::path FSavedFile;
    bool FClosed = false;
};

// A failure text of a step ("ExportData Failed ..." and so on).
using TOnExcelLogEvent = std::function<void(const std::string& AMessage)>;

class TZrExcelExport {
public:
    TZrExcelExport() : Host(&ExportHost()) {}

    // Messages of the file-name check and the back ends, and the opener.
    IExportHost* Host;
    TOnExcelLogEvent OnExcelLogEvent;

    // True when everything was written (and saved, with a file name). A
    // blank file name skips the name check and the saving. Step failures are
    // logged and answer false; errors outside the steps (a sheet name the
    // workbook refuses) raise.
    bool ExportFile(const TExportDataSet* ADataSet, const std::string& AFileName, const TZrExcelCfgInfo& AExcelCfgInfo,
                    bool AIsOLE);
    // The settings from two lists: a non-empty band entry starts a band at
    // its column, the titles name the columns.
    bool ExportFile(const TExportDataSet* ADataSet, const std::string& AFileName,
                    const std::vector<std::string>& ABandList, const std::vector<std::string>& ATitleList, bool AIsOLE);
    // Creates the file's folder and checks its name; shows its own messages.
    bool CheckFileName(const std::string& AFileName);
    void OpenExcel(const std::filesystem::path& AFileName);

private:
    bool ExportBand(const TZrExcelCfgInfo& ACfg);
    bool ExportColumn(const TZrExcelCfgInfo& ACfg);
    bool ExportData(const TExportDataSet* ADataSet, const TZrExcelCfgInfo& ACfg);
    void ExportFooter(const TZrExcelCfgInfo& ACfg);
    void Log(const std::string& AMessage);

    std::unique_ptr<TExcel> FExcel;
    int FCurrentRow = 0;
};

}  // namespace exportwriters
