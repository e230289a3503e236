/*
 * Exports a data set to a workbook laid out by a configuration of bands and columns.
 * TZrExcelExport writes the band row, title row, records and footer through a TExcel back end,
 * while FCurrentRow holds the last row used, counted from 1. TFileExcel turns these positions into
 * the 0-based ones of the xls classes; TOleExcel builds on it, adding a column limit and opening
 * the result through the host. A back end needs AddSheet before any cell is touched, and lives for
 * one ExportFile call.
 */
#include "export/writers/uZrExcelExport.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <system_error>

#include "core/contracts/ZrExceptions.h"
#include "export/writers/XlsValues.h"
#include "export/xls/uZrXlsFile.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"

namespace fs = std::filesystem;
using platform::text::trimControlsAndBlanks;

namespace exportwriters {
namespace {

// The spreadsheet palette's red.
constexpr int kFooterColorIndex = 3;
// The widest sheet of the file format.
constexpr int kMaxSheetColumns = 256;
// "name (2).xls" up to this number before the folder counts as full.
constexpr int kMaxNameTries = 9999;

// A file of its own in the folder: "<stem>.xls", else "<stem> (2).xls" and
// so on, made empty at once so that no other export takes the name. A file
// already there (an earlier export the spreadsheet may still show) is never
// written over.
fs::path ReserveFreeName(const fs::path& AFolder, const std::string& AStem) {
    // For the stem "S" the names tried are "S.xls", "S (2).xls", "S (3).xls" and so on.
    for (int n = 1; n <= kMaxNameTries; ++n) {
        const fs::path file = AFolder / (AStem + (n == 1 ? std::string() : " (" + std::to_string(n) + ")") + ".xls");
        // The "x" makes fopen fail if the file exists, so testing for the name and taking it are
        // one step. Only EEXIST moves on to the next number; any other error, such as a folder
        // that cannot be written, would repeat for each name and is raised at once.
        if (std::FILE* f = std::fopen(file.c_str(), "wbx")) {
            std::fclose(f);
            return file;
        }
        if (errno != EEXIST)
            throw std::system_error(errno, std::generic_category(), file.string());
    }
    throw EWriteError("no free file name for " + AStem + ".xls in " + AFolder.string());
}

}  // namespace

// --- settings ----------------------------------------------------------------

std::string TZrExcelColumnInfo::GetFormat() const {
    // A format of its own wins over the field type's default; one of blanks or control characters
    // alone counts as none. Types without a default give an empty string, which SetColumnFormat
    // ignores.
    if (!trimControlsAndBlanks(Format).empty())
        return Format;
    switch (FieldType) {
        case ftDate:
        case ftDateTime:
            return "yyyy-m-d;@";
        case ftTime:
            return "h:mm:ss";
        default:
            return {};
    }
}

int TZrExcelBandInfo::VisibleColumnCount() const {
    return static_cast<int>(std::count_if(FColumns.begin(), FColumns.end(), [](const auto& c) { return c->Visible; }));
}

// Takes ownership and returns the new column's index within this band.
int TZrExcelBandInfo::AddColumn(std::unique_ptr<TZrExcelColumnInfo> AColumn) {
    FColumns.push_back(std::move(AColumn));
    return ColumnCount() - 1;
}

int TZrExcelBandInfo::AddColumn(std::string ACaption, std::string AFormat, xls::TCellHAlignment AHAlign,
                                xls::TCellVAlignment AVAlign, TFieldType AFieldType, bool AVisible) {
    auto column = std::make_unique<TZrExcelColumnInfo>();
    column->Caption = std::move(ACaption);
    column->Format = std::move(AFormat);
    column->HAlign = AHAlign;
    column->VAlign = AVAlign;
    column->FieldType = AFieldType;
    column->Visible = AVisible;
    return AddColumn(std::move(column));
}

// An index outside the band gives null. The pointer stays owned by the band.
TZrExcelColumnInfo* TZrExcelBandInfo::GetColumnInfo(int AIndex) const {
    return AIndex >= 0 && AIndex < ColumnCount() ? FColumns[AIndex].get() : nullptr;
}

int TZrExcelBandInfos::Add(std::unique_ptr<TZrExcelBandInfo> ABand) {
    FBands.push_back(std::move(ABand));
    return Count() - 1;
}

int TZrExcelBandInfos::Add(std::string ACaption, int ABandHeight) {
    auto band = std::make_unique<TZrExcelBandInfo>();
    band->Caption = std::move(ACaption);
    band->SetBandHeight(ABandHeight);
    return Add(std::move(band));
}

TZrExcelBandInfo* TZrExcelBandInfos::GetItem(int AIndex) const {
    return AIndex >= 0 && AIndex < Count() ? FBands[AIndex].get() : nullptr;
}

int TZrExcelBandInfos::ColumnCount() const {
    int n = 0;
    for (const auto& band : FBands)
        n += band->ColumnCount();
    return n;
}

int TZrExcelBandInfos::VisibleColumnCount() const {
    int n = 0;
    for (const auto& band : FBands)
        n += band->VisibleColumnCount();
    return n;
}

// Takes an index running through the columns of all bands, hidden ones included. With bands of 2
// and 3 columns, index 3 passes the first band, becomes 1 and finds the second band's second
// column. An index outside the range gives null.
TZrExcelColumnInfo* TZrExcelBandInfos::GetColumn(int AIndex) const {
    for (const auto& band : FBands) {
        if (AIndex < band->ColumnCount())
            return band->GetColumnInfo(AIndex);
        AIndex -= band->ColumnCount();
    }
    return nullptr;
}

TZrExcelColumnInfo* TZrExcelBandInfos::GetVisibleColumn(int AIndex) const {
    if (AIndex < 0)
        return nullptr;
    // The index is lowered only at visible columns, because && skips the decrement for hidden
    // ones. For visible, hidden, visible and index 1, the first column lowers it to 0, the hidden
    // one is passed over and the third is returned.
    for (const auto& band : FBands)
        for (int i = 0; i < band->ColumnCount(); ++i)
            if (band->GetColumnInfo(i)->Visible && AIndex-- == 0)
                return band->GetColumnInfo(i);
    return nullptr;
}

// --- the file back end -----------------------------------------------------------

TFileExcel::TFileExcel() : FXls(std::make_unique<xls::TXLSFile>()) {}

TFileExcel::~TFileExcel() = default;

// Cell, column and range methods reach the sheet through here, so an index without a sheet raises
// before anything is written.
xls::TSheet& TFileExcel::Sheet() const {
    if (FSheetIndex < 0 || FSheetIndex >= FXls->Workbook().Sheets().Count())
        throw Exception("Current Sheet is not Exit");
    return FXls->Workbook().Sheets().Items(FSheetIndex);
}

// If the workbook already has a sheet at the next index, that one is renamed and used; otherwise a
// new one is added. The index moves last, so a failure leaves the current sheet as it was.
void TFileExcel::AddSheet(const std::string& AName) {
    xls::TSheets& sheets = FXls->Workbook().Sheets();
    if (FSheetIndex + 1 >= sheets.Count())
        sheets.Add(AName);
    else
        NameSheet(sheets.Items(FSheetIndex + 1), AName);
    ++FSheetIndex;
}

// Accepts any count up front; TOleExcel overrides this with a real limit.
bool TFileExcel::CheckColumnCount(int) { return true; }

// Rows and columns count from 1 and both ends belong to the area. A single cell still gets a
// range, so its text is centred like that of merged ones.
void TFileExcel::MergeCells(int ARow1, int ARow2, int ACol1, int ACol2) {
    xls::TRange& range = Sheet().Ranges().Add();
    range.AddRect(ARow1 - 1, ARow2 - 1, ACol1 - 1, ACol2 - 1);
    // A single cell has nothing to merge with, as in the spreadsheet.
    if (ARow2 > ARow1 || ACol2 > ACol1)
        range.MergeCells();
    range.SetVAlign(xls::xlVAlignCenter);
    range.SetHAlign(xls::xlHAlignCenter);
}

void TFileExcel::SetRangeValues(int ARow1, int ARow2, int ACol1, int ACol2, const TExportTable& AValues) {
    xls::TCells& cells = Sheet().Cells();
    // The table counts from 0 at the area's top left corner: with ARow1 = 3, sheet row 3 takes
    // table row 0 and goes to cell row 2. The table must cover the whole area.
    for (int r = ARow1; r <= ARow2; ++r)
        for (int c = ACol1; c <= ACol2; ++c) {
            const TExportValue& v = AValues.At(r - ARow1, c - ACol1);
            // An unassigned or null value leaves the cell empty.
            if (!IsUnassigned(v) && !IsNull(v))
                cells.Item(r - 1, c - 1).SetValue(ToXlsValue(v));
        }
}

// A null or unassigned value empties the cell. That path uses Find and clears only a cell that is
// there, instead of asking Item for one.
void TFileExcel::SetCellValue(int ARow, int ACol, const TExportValue& AValue) {
    if (!IsUnassigned(AValue) && !IsNull(AValue)) {
        Sheet().Cells().Item(ARow - 1, ACol - 1).SetValue(ToXlsValue(AValue));
        return;
    }
    xls::CheckRowCol(ARow - 1, xls::kMaxRow);
    xls::CheckRowCol(ACol - 1, xls::kMaxColumn);
    if (xls::TCell* cell = Sheet().Cells().Find(ARow - 1, ACol - 1))
        cell->Clear();
}

// Looks the cell up with Find; where there is none, the result is a default TExportValue.
TExportValue TFileExcel::GetCellValue(int ARow, int ACol) {
    xls::CheckRowCol(ARow - 1, xls::kMaxRow);
    xls::CheckRowCol(ACol - 1, xls::kMaxColumn);
    const xls::TCell* cell = Sheet().Cells().Find(ARow - 1, ACol - 1);
    return cell ? FromXlsValue(cell->Value()) : TExportValue{};
}

void TFileExcel::SetCellFontColor(int ARow, int ACol, int AColorIndex) {
    Sheet().Cells().Item(ARow - 1, ACol - 1).SetFontColorIndex(static_cast<xls::TXLColorIndex>(AColorIndex));
}

void TFileExcel::SetColumnFormat(int ACol, const std::string& AFormat) {
    // A blank format leaves the column as it is.
    if (trimControlsAndBlanks(AFormat).empty())
        return;
    // The format texts belong to the workbook; a column holds only an index into their list, which
    // GetColumnFormat follows back.
    Sheet().Columns().Item(ACol - 1).SetFormatStringIndex(FXls->Workbook().FormatStrings().IndexOfOrAdd(AFormat));
}

std::string TFileExcel::GetColumnFormat(int ACol) {
    const int index = Sheet().Columns().Item(ACol - 1).FormatStringIndex();
    const xls::TFormatStrings& formats = FXls->Workbook().FormatStrings();
    // An index outside the list means no format text and gives an empty string.
    return index >= 0 && index < formats.FormatsCount() ? formats.Formats(index).FormatString : std::string();
}

void TFileExcel::FreezePanes(int ARows, int ACols) { Sheet().Freeze(std::max(ARows, 0), std::max(ACols, 0)); }

void TFileExcel::SetColumnAlign(int ACol, xls::TCellHAlignment AHAlign, xls::TCellVAlignment AVAlign) {
    xls::TColumn& column = Sheet().Columns().Item(ACol - 1);
    column.SetHAlign(AHAlign);
    column.SetVAlign(AVAlign);
}

void TFileExcel::SetCellAlign(int ARow, int ACol, xls::TCellHAlignment AHAlign, xls::TCellVAlignment AVAlign) {
    xls::TCell& cell = Sheet().Cells().Item(ARow - 1, ACol - 1);
    cell.SetHAlign(AHAlign);
    cell.SetVAlign(AVAlign);
}

// Centres the ranges of the current sheet once more; in an export these are the band areas added
// by MergeCells.
void TFileExcel::FinishSheet() {
    const xls::TRanges& ranges = Sheet().Ranges();
    for (int i = 0; i < ranges.RangesCount(); ++i) {
        ranges.Items(i).SetVAlign(xls::xlVAlignCenter);
        ranges.Items(i).SetHAlign(xls::xlHAlignCenter);
    }
}

void TFileExcel::SaveToFile(const fs::path& AFileName) { SaveWorkbook(*FXls, AFileName); }

// --- the stand-in of automation ----------------------------------------------------

void TOleExcel::AddSheet(const std::string& AName) {
    TFileExcel::AddSheet(AName);
    // Kept to name the file if the workbook is shown without having been saved.
    FSheetName = AName;
}

// 256 columns pass; 257 bring up a message and the export stops before a sheet is added.
bool TOleExcel::CheckColumnCount(int ACount) {
    if (ACount <= kMaxSheetColumns)
        return true;
    FHost.MessageBox("Excel 2003 及以下版本，列数不能超过256！请检查", "", TMsgIcon::Information, TMsgButtons::Ok);
    return false;
}

void TOleExcel::SaveToFile(const fs::path& AFileName) {
    TFileExcel::SaveToFile(AFileName);
    // Set only after the save succeeded, so ShowWorkbook opens this file and makes no temporary
    // one.
    FSavedFile = AFileName;
}

// Opens the saved file, or first writes the workbook to the temporary folder. A sheet named "A/B"
// becomes "A_B.xls", or "A_B (2).xls" if that name is taken. The file is remembered, so a second
// call opens it again without writing another.
void TOleExcel::ShowWorkbook() {
    if (FClosed)
        return;
    if (FSavedFile.empty()) {
        // A sheet name may hold a '/', which no file name can.
        std::string name = FSheetName.empty() ? "Sheet" : FSheetName;
        std::replace(name.begin(), name.end(), '/', '_');
        const fs::path folder = platform::paths::tmpDir();
        fs::create_directories(folder);
        const fs::path file = ReserveFreeName(folder, name);
        try {
            TFileExcel::SaveToFile(file);
        } catch (...) {
            // The reserved file is still empty or half written, so it is removed. The error_code
            // form of remove does not throw, which lets the save's own exception reach the caller.
            std::error_code ec;
            fs::remove(file, ec);
            throw;
        }
        FSavedFile = file;
    }
    FHost.OpenDocument(FSavedFile);
}

// --- the export ----------------------------------------------------------------

bool TZrExcelExport::ExportFile(const TExportDataSet* ADataSet, const std::string& AFileName,
                                const TZrExcelCfgInfo& AExcelCfgInfo, bool AIsOLE) {
    // A blank file name means no save; the workbook then goes straight to ShowWorkbook.
    const bool save = !trimControlsAndBlanks(AFileName).empty();
    if (save && !CheckFileName(AFileName))
        return false;
    // Frees the back end on each way out, exceptions included, so no workbook is kept between
    // exports.
    struct TRelease {
        std::unique_ptr<TExcel>& Excel;
        ~TRelease() { Excel.reset(); }
    } release{FExcel};
    if (AIsOLE)
        FExcel = std::make_unique<TOleExcel>(*Host);
    else
        FExcel = std::make_unique<TFileExcel>();
    // Asked before AddSheet, so a refused export has written nothing. Only visible columns count,
    // as hidden ones take no room on the sheet.
    if (!FExcel->CheckColumnCount(AExcelCfgInfo.BandInfos().VisibleColumnCount())) {
        FExcel->Close();
        return false;
    }
    FExcel->AddSheet(AExcelCfgInfo.SheetName);
    // 0 means no row is used yet; the steps below raise it before they write. Their order sets the
    // layout, and the first one to fail ends the export.
    FCurrentRow = 0;
    if (!ExportBand(AExcelCfgInfo) || !ExportColumn(AExcelCfgInfo) || !ExportData(ADataSet, AExcelCfgInfo)) {
        FExcel->Close();
        return false;
    }
    FExcel->FreezePanes(AExcelCfgInfo.FixedRows, AExcelCfgInfo.FixedCols);
    FExcel->FinishSheet();
    ExportFooter(AExcelCfgInfo);
    try {
        if (save)
            FExcel->SaveToFile(AFileName);
        FExcel->ShowWorkbook();
    } catch (const std::exception& e) {
        Log(std::string("SaveToFile Failed ") + e.what());
        return false;
    }
    return true;
}

// Builds a configuration from two lists matched by position. A band text opens a new band, and an
// empty one keeps adding to the band before it: bands "A", "", "B" with titles t1 to t4 put t1 and
// t2 under A, t3 and t4 under B. Positions without a title get an empty caption.
bool TZrExcelExport::ExportFile(const TExportDataSet* ADataSet, const std::string& AFileName,
                                const std::vector<std::string>& ABandList, const std::vector<std::string>& ATitleList,
                                bool AIsOLE) {
    TZrExcelCfgInfo cfg;
    cfg.IsShowTitle = !ATitleList.empty();
    cfg.IsShowBand = !ABandList.empty();
    TZrExcelBandInfos& bands = cfg.BandInfos();
    const int count = ABandList.empty() ? 1 : static_cast<int>(ABandList.size());
    TZrExcelBandInfo* band = bands.GetItem(bands.Add(ABandList.empty() ? std::string() : ABandList[0], 1));
    // The lambda holds band by reference, so it adds to whichever band was opened last.
    const auto addColumn = [&](int AIndex) {
        band->AddColumn(AIndex < static_cast<int>(ATitleList.size()) ? ATitleList[AIndex] : std::string(), "",
                        xls::xlHAlignGeneral, xls::xlVAlignTop, ftUnknown, true);
    };
    addColumn(0);
    for (int a = 1; a < count; ++a) {
        if (!ABandList[a].empty())
            band = bands.GetItem(bands.Add(ABandList[a], 1));
        addColumn(a);
    }
    // Titles beyond the end of the band list go to the last band.
    for (int a = count; a < static_cast<int>(ATitleList.size()); ++a)
        addColumn(a);
    return ExportFile(ADataSet, AFileName, cfg, AIsOLE);
}

// Both checks run, so one call can show two messages. Missing folders are created along the way.
bool TZrExcelExport::CheckFileName(const std::string& AFileName) {
    const fs::path file(AFileName);
    const fs::path folder = file.parent_path();
    bool result = true;
    std::error_code ec;
    // create_directories also returns false for a folder that already exists, so is_directory
    // decides in that case. A bare name such as "a.xls" has no folder part and is refused.
    if (folder.empty() || (!fs::create_directories(folder, ec) && !fs::is_directory(folder, ec))) {
        Host->MessageBox("无效的目录名" + folder.string() + "!", "提示", TMsgIcon::Information, TMsgButtons::Ok);
        result = false;
    }
    if (file.filename().string().find_first_of("|<>?[]:*/\\") != std::string::npos) {
        Host->MessageBox("文件名当中包含非法字符!", "提示", TMsgIcon::Information, TMsgButtons::Ok);
        result = false;
    }
    return result;
}

void TZrExcelExport::OpenExcel(const fs::path& AFileName) { Host->OpenDocument(AFileName); }

bool TZrExcelExport::ExportBand(const TZrExcelCfgInfo& ACfg) {
    const TZrExcelBandInfos& bands = ACfg.BandInfos();
    // Without bands, or with a single band that has no caption, no row is used and the titles move
    // up.
    if (!ACfg.IsShowBand || bands.Count() == 0 || (bands.Count() == 1 && bands.GetItem(0)->Caption.empty()))
        return true;
    try {
        ++FCurrentRow;
        int c = 1;
        for (int i = 0; i < bands.Count(); ++i) {
            const TZrExcelBandInfo& band = *bands.GetItem(i);
            const int v = band.VisibleColumnCount();
            // A band without visible columns takes no room on the sheet.
            if (v > 0) {
                // Each band spans its visible columns: bands with 2 and 3 of them take columns 1
                // to 2 and 3 to 5. The caption goes into the area's top left cell.
                FExcel->MergeCells(FCurrentRow, FCurrentRow + band.BandHeight() - 1, c, c + v - 1);
                FExcel->SetCellValue(FCurrentRow, c, band.Caption);
            }
            c += v;
        }
        // The first band's height decides where the next row starts. From row 0 with height 2, the
        // bands fill rows 1 and 2, FCurrentRow ends at 2 and the titles go to row 3.
        FCurrentRow += bands.GetItem(0)->BandHeight() - 1;
        return true;
    } catch (const std::exception& e) {
        Log(std::string("ExportBand Failed ") + e.what());
        return false;
    }
}

// Formats and alignments of the columns are set together with the captions, so an export without a
// title row sets neither.
bool TZrExcelExport::ExportColumn(const TZrExcelCfgInfo& ACfg) {
    const TZrExcelBandInfos& bands = ACfg.BandInfos();
    if (!ACfg.IsShowTitle || bands.VisibleColumnCount() == 0)
        return true;
    try {
        ++FCurrentRow;
        for (int i = 1; i <= bands.VisibleColumnCount(); ++i) {
            const TZrExcelColumnInfo& column = *bands.GetVisibleColumn(i - 1);
            FExcel->SetCellValue(FCurrentRow, i, column.Caption);
            FExcel->SetColumnFormat(i, column.GetFormat());
            FExcel->SetColumnAlign(i, column.HAlign, column.VAlign);
            // The caption is centred whatever alignment its column has just been given.
            FExcel->SetCellAlign(FCurrentRow, i, xls::xlHAlignCenter, xls::xlVAlignCenter);
        }
        return true;
    } catch (const std::exception& e) {
        Log(std::string("ExportColumn Failed ") + e.what());
        return false;
    }
}

// A missing or empty data set counts as success: the sheet then holds the headings and the footer
// only.
bool TZrExcelExport::ExportData(const TExportDataSet* ADataSet, const TZrExcelCfgInfo& ACfg) {
    if (!ADataSet || ADataSet->RecordCount() == 0)
        return true;
    try {
        // Fields whose column info is hidden are left out; the rest move left.
        const TZrExcelBandInfos& bands = ACfg.BandInfos();
        std::vector<int> fields;
        // Field k belongs to column k counted through all bands. With columns visible, hidden,
        // visible and four fields, fields 0, 2 and 3 remain. The test against ColumnCount must
        // come first, since GetColumn gives null for a field without column info.
        for (int k = 0; k < ADataSet->FieldCount(); ++k)
            if (k >= bands.ColumnCount() || bands.GetColumn(k)->Visible)
                fields.push_back(k);
        const int n = ADataSet->RecordCount();
        const int m = static_cast<int>(fields.size());
        TExportTable values(n, m);
        for (int r = 0; r < n; ++r) {
            ++FCurrentRow;
            for (int j = 0; j < m; ++j) {
                const TExportValue& v = ADataSet->Value(r, fields[j]);
                // Only nulls are replaced by the display text; unassigned values pass through, and
                // SetRangeValues leaves their cells empty.
                values.At(r, j) = IsNull(v) ? TExportValue(ACfg.NullValueDisplay) : v;
            }
        }
        // FCurrentRow has already moved past the records, so the first row is counted back: from
        // row 3 with 2 records it ends at 5, and the area is rows 4 to 5.
        FExcel->SetRangeValues(FCurrentRow - n + 1, FCurrentRow, 1, m, values);
        return true;
    } catch (const std::exception& e) {
        Log(std::string("ExportData Failed ") + e.what());
        return false;
    }
}

void TZrExcelExport::ExportFooter(const TZrExcelCfgInfo& ACfg) {
    // Leaves one row empty: after a last record in row 5 the footer stands in row 7.
    FCurrentRow += 2;
    FExcel->SetCellValue(FCurrentRow, 1, ACfg.FooterInfo);
    FExcel->SetCellFontColor(FCurrentRow, 1, kFooterColorIndex);
}

void TZrExcelExport::Log(const std::string& AMessage) {
    // An unset handler is skipped, since calling an empty std::function would throw.
    if (OnExcelLogEvent)
        OnExcelLogEvent(AMessage);
}

}  // namespace exportwriters
