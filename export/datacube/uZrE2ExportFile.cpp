/*
 * Turns downloaded records into Excel, CSV or DBF files, in small steps so that the caller can
 * keep its window alive and cancel in between. Start resets the run, and Step is then called until
 * it returns false. The records are first collected into lists of dates and codes; after that
 * either one table is built and written, or one file is written per code. The base class owns this
 * sequence, the questions and the writing, while each layout decides the shape of the table and
 * the cell a record goes to. The records belong to the caller and must stay alive and unchanged
 * until the run ends.
 */
#include "export/datacube/uZrE2ExportFile.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "core/datetime/uZrTimeUtils.h"
#include "core/format/ZrFormat.h"
#include "export/datacube/uZrDCType.h"
#include "export/datacube/uZrVantorE2Logger.h"
#include "export/writers/ExportHost.h"
#include "export/writers/VantorE2DataToOut.h"
#include "export/writers/uZrDSWriteToExcelFile.h"
#include "platform/text/Text.h"

namespace datacube {

namespace fs = std::filesystem;
using exportwriters::TExportTable;
using exportwriters::TExportValue;

namespace {

constexpr const char* kProgressHint = "正在文件导出中，请等待...";
// A sheet's name holds at most 31 characters.
constexpr std::size_t kMaxSheetName = 31;

std::string SheetNameOf(const fs::path& AFile) {
    // Cut in UTF-16 so that the limit counts characters rather than bytes: 31 Chinese characters
    // are 93 bytes in UTF-8, and a cut by bytes could fall inside one.
    std::u16string name = platform::text::utf8ToUtf16(AFile.stem().string());
    if (name.size() > kMaxSheetName)
        name.resize(kMaxSheetName);
    const std::string out = platform::text::utf16ToUtf8(name);
    return out.empty() ? std::string("Sheet1") : out;
}

std::string ExtensionOf(const std::string& AFileType) {
    if (AFileType == kFileCsv)
        return ".CSV";
    if (AFileType == kFileDbf)
        return ".DBF";
    // Also the answer for an unknown type, for which WriteCurrent writes nothing.
    return ".xls";
}

}  // namespace

TZrE2BaseExportFile::TZrE2BaseExportFile(fs::path AFileName) : FileName(std::move(AFileName)) {}

TZrE2BaseExportFile::~TZrE2BaseExportFile() = default;

int TZrE2BaseExportFile::FuncCount() const {
    // Taken from the first record alone; 0 without records.
    return ContextList && !ContextList->empty() ? static_cast<int>(ContextList->front()->Data.size()) : 0;
}

std::string TZrE2BaseExportFile::FormatDate(const TE2DataContext& ARecord) const {
    // The text made here is also the key of the date index: CollectSlice stores it and PlaceRecord
    // looks it up again. The date format, file type and null text must therefore stay the same
    // during a run, or records would no longer find their place.
    const std::string blank(platform::text::trim(ARecord.DateStr));
    if (blank.empty())
        return E2Config.E2NullType;
    // A DBF file gets dashed dates whatever format is set. Otherwise "20240102" stays as it is
    // unless the dashed format is chosen, which gives "2024-01-02".
    if (E2Config.E2TimeFormate != kDateFormatDashed && E2Config.E2ExportFileType != kFileDbf)
        return ARecord.DateStr;
    const auto n = platform::text::parseInt32(blank);
    return core::format::FormatDateTime("yyyy-mm-dd", IntDateToDate(n.value_or(0)));
}

TExportValue TZrE2BaseExportFile::ValueCell(const TE2DataContext::TValue& AValue) const {
    // A missing value becomes the chosen null text, so a column of numbers can also hold texts.
    if (AValue.Null)
        return E2Config.E2NullType;
    return AValue.Number;
}

std::string TZrE2BaseExportFile::NameOf(const std::string& ACode) const {
    // A name function set by the caller goes before the shared cache.
    return ShortNameOf ? ShortNameOf(ACode) : GetDCSecurityShortName(ACode);
}

void TZrE2BaseExportFile::DoProgress(double A, double B, double C, double D) {
    if (!OnProgressEvent)
        return;
    // D is where the stage begins and C its share of the hundred. With 50 of 200 records built, a
    // share of 60 and a start of 20, this gives 20 + 15 = 35. A total of 0 gives the start value
    // instead of dividing by zero.
    const int percent = static_cast<int>(D + (B == 0 ? 0 : std::trunc(A / B * C)));
    OnProgressEvent(this, percent, kProgressHint);
}

void TZrE2BaseExportFile::Start(bool AMuchFile) {
    // Everything the last run gathered is dropped, including an "overwrite all" answer, so one
    // object can export again. The tables are not cleared here because BeginTable makes a new one.
    FState = qsStarted;
    FIsAllowExport = true;
    FMuchFile = AMuchFile;
    FOverwriteAll = false;
    FPhase = TPhase::Collect;
    FPos = 0;
    FWritten.clear();
    FDateList.clear();
    FDateIndex.clear();
    FDateWork.clear();
    FZelmCodeList.clear();
    FZelmCodeNameList.clear();
    FCodeIndex.clear();
}

void TZrE2BaseExportFile::ExportFile() {
    Start(false);
    // Runs to the end without returning to the caller; a caller that needs to stay responsive
    // makes the steps itself.
    while (Step()) {}
}

void TZrE2BaseExportFile::ExportMuchFile() {
    Start(true);
    while (Step()) {}
}

void TZrE2BaseExportFile::Finish(bool AAllowed) {
    // Permission is only ever taken away here. When WriteCurrent has refused a file, the
    // Finish(true) that follows in Step does not give it back.
    if (!AAllowed)
        FIsAllowExport = false;
    FState = qsStopped;
    FPhase = TPhase::Done;
    FBuildRecords.clear();
}

bool TZrE2BaseExportFile::Step() {
    if (FPhase == TPhase::Done)
        return false;
    // The state may have been changed from outside since the last step, which is how a cancel
    // takes effect.
    if (FState != qsStarted) {
        Finish(false);
        return false;
    }
    try {
        switch (FPhase) {
            case TPhase::Collect:
                // Both ways need the full lists of codes and dates first: the tables of layouts 3
                // and 4 are sized by them, and the many-file way walks the codes.
                if (CollectSlice()) {
                    if (FMuchFile) {
                        FPhase = TPhase::NextCode;
                        FPos = 0;
                    } else {
                        // Plain pointers into the caller's list, in its order; Finish drops them.
                        FBuildRecords.clear();
                        if (ContextList)
                            for (const auto& r : *ContextList)
                                FBuildRecords.push_back(r.get());
                        BeginTable(static_cast<int>(FBuildRecords.size()));
                        DoProgress(1, 1, 10, 10);
                        FPhase = TPhase::Build;
                        FPos = 0;
                    }
                }
                break;
            case TPhase::Build:
                if (BuildSlice())
                    FPhase = TPhase::Write;
                break;
            case TPhase::Write: {
                // The question is about the name that will really be on disk, which may have
                // another extension than FileName.
                const fs::path target = WrittenName(FileName);
                std::error_code ec;
                // A failing check counts as "not there" because the error code keeps it from
                // throwing. Any answer but Yes ends the run, All and Cancel included.
                if (fs::exists(target, ec) &&
                    Question("该导出目录存在同文件名，是否要覆盖？", false) != TE2Answer::Yes) {
                    Finish(false);
                    break;
                }
                // The state may change while the question is open, so it is checked again before
                // anything is written.
                if (FState != qsStarted) {
                    Finish(false);
                    break;
                }
                WriteCurrent(FileName);
                DoProgress(1, 1, 20, 80);
                Finish(true);
                break;
            }
            case TPhase::NextCode:
                CodeStep();
                break;
            case TPhase::Done:
                break;
        }
    } catch (const std::exception& e) {
        E2Log(std::string("Export failed: ") + e.what());
        // The run is ended before the message opens, so a step made while the box is up does
        // nothing. Files already written stay in the list.
        Finish(false);
        Show(e.what());
    }
    return FPhase != TPhase::Done;
}

bool TZrE2BaseExportFile::CollectSlice() {
    const int n = ContextList ? static_cast<int>(ContextList->size()) : 0;
    // At least one record is taken per call, so a slice size of 0 or less still gets to the end.
    const int end = std::min(n, FPos + std::max(1, SliceSize));
    for (int k = FPos; k < end; ++k) {
        const TE2DataContext& r = *(*ContextList)[k];
        // Records without a date all carry the null text and so share one entry in the date list.
        FDateWork.push_back(FormatDate(r));
        // The size before the push is the new code's index, and emplace succeeds only for a code
        // not seen yet. Codes thus keep the order of their first record, and the name is asked
        // once per code.
        if (FCodeIndex.emplace(r.ZelmCode, static_cast<int>(FZelmCodeList.size())).second) {
            FZelmCodeList.push_back(r.ZelmCode);
            FZelmCodeNameList.push_back(NameOf(r.ZelmCode));
        }
    }
    FPos = end;
    DoProgress(end, n, 10, 0);
    if (FPos < n)
        return false;
    // Dates order as texts; both formats order by date.
    std::sort(FDateWork.begin(), FDateWork.end());
    // unique removes only neighbours, so it relies on the sort above. Two codes with the same 250
    // days leave 250 dates, not 500.
    FDateWork.erase(std::unique(FDateWork.begin(), FDateWork.end()), FDateWork.end());
    FDateList = std::move(FDateWork);
    // A moved-from vector has no defined content, so it is emptied explicitly.
    FDateWork.clear();
    for (std::size_t i = 0; i < FDateList.size(); ++i)
        FDateIndex.emplace(FDateList[i], static_cast<int>(i));
    return true;
}

bool TZrE2BaseExportFile::BuildSlice() {
    const int n = static_cast<int>(FBuildRecords.size());
    const int end = std::min(n, FPos + std::max(1, SliceSize));
    for (int k = FPos; k < end; ++k)
        PlaceRecord(*FBuildRecords[k], k);
    FPos = end;
    DoProgress(end, n, 60, 20);
    if (FPos < n)
        return false;
    // The data set is copied from the finished table, so it has to wait for the last slice.
    if (IsDataSetExport)
        BuildDataSetFromTable();
    return true;
}

void TZrE2BaseExportFile::CodeStep() {
    // Reached one step after the last file, and at once when there were no records; that run ends
    // as allowed, with no file written.
    if (FPos >= static_cast<int>(FZelmCodeList.size())) {
        Finish(true);
        return;
    }
    // Moved on before anything can return, so a file the user declines is passed over instead of
    // being asked about again.
    const int i = FPos++;
    const std::string& code = FZelmCodeList[i];
    const std::string extension = ExtensionOf(E2Config.E2ExportFileType);
    const fs::path file = DirectoryName / (code + extension);
    // One step handles one code completely, however many records it has. A cancel therefore takes
    // effect between files or at the check after the question.
    FBuildRecords.clear();
    if (ContextList)
        for (const auto& r : *ContextList)
            if (r->ZelmCode == code)
                FBuildRecords.push_back(r.get());
    BeginTable(static_cast<int>(FBuildRecords.size()));
    for (int k = 0; k < static_cast<int>(FBuildRecords.size()); ++k)
        PlaceRecord(*FBuildRecords[k], k);
    if (IsDataSetExport)
        BuildDataSetFromTable();
    DoProgress(i + 1, static_cast<double>(FZelmCodeList.size()), 90, 10);
    std::error_code ec;
    if (fs::exists(WrittenName(file), ec) && !FOverwriteAll) {
        switch (Question("该导出目录存在同文件名" + code + extension + "，是否要覆盖？", true)) {
            case TE2Answer::Yes:
                break;
            case TE2Answer::All:
                FOverwriteAll = true;
                break;
            case TE2Answer::No:
                // Only this file is left out and the run goes on, unlike the single-file way,
                // where No ends it.
                return;
            case TE2Answer::Cancel:
                Finish(false);
                return;
        }
    }
    // Checked again because the run may have been cancelled while the question was open.
    if (FState != qsStarted) {
        Finish(false);
        return;
    }
    WriteCurrent(file);
}

fs::path TZrE2BaseExportFile::WrittenName(const fs::path& AFile) const {
    // "out.txt" becomes "out.CSV" or "out.DBF", while an Excel path stays as given. The same name
    // serves the overwrite question and the list of written files, so the two agree.
    fs::path out = AFile;
    if (E2Config.E2ExportFileType == kFileCsv)
        out.replace_extension(".CSV");
    else if (E2Config.E2ExportFileType == kFileDbf)
        out.replace_extension(".DBF");
    return out;
}

void TZrE2BaseExportFile::WriteCurrent(const fs::path& AFile) {
    const std::string& nullText = E2Config.E2NullType;
    if (E2Config.E2ExportFileType == kFileExcel) {
        if (IsDataSetExport) {
            // The writer points into this object's data sets and lives only inside this block.
            exportwriters::TDS2ExcelFile writer(&FDataSet, AFile);
            writer.TitleList = FTitleList;
            writer.BandList = FBandList;
            writer.IsShowBand = FIsShowBand;
            writer.IsShowTitle = FIsShowTitle;
            writer.TitleDataSet = FUseTitleDataSet ? &FTitleDataSet : nullptr;
            writer.NullValueDisplay = nullText;
            writer.SheetName = SheetNameOf(AFile);
            writer.FooterInfo.clear();
            writer.OnDS2ExcelLogEvent = [](const std::string& AText) { E2Log(AText); };
            // These belong to one file; BuildDataSetFromTable fills them again for the next one.
            FTitleList.clear();
            FBandList.clear();
            if (!writer.ExportFile()) {
                // The workbook refused the rows (or could not be saved): no
                // file to open.
                Finish(false);
                Show("输出行数超过Excel的最大长度！");
                return;
            }
        } else {
            exportwriters::TExcelOut writer(AFile, GetHeaderRowBound(), GetTextColumnCount(), nullText);
            writer.Host = Host;
            writer.SetArrayValue(FTable);
            if (!writer.ExportDataSetToExcel()) {
                // No message is shown here, only the run is ended.
                Finish(false);
                return;
            }
        }
    } else if (E2Config.E2ExportFileType == kFileCsv) {
        exportwriters::TCSV().StartOut(AFile, FTable, nullText);
    } else if (E2Config.E2ExportFileType == kFileDbf) {
        // The DBF writer is given no null text; missing values already carry it from ValueCell.
        exportwriters::TDBF().StartOutByArray(AFile, FTable);
    } else {
        // Nothing is written for an unknown type, so nothing may enter the list below.
        return;
    }
    // The refusals above return early, so a file enters the list only after its writer has run
    // through.
    FWritten.push_back(WrittenName(AFile));
}

TE2Answer TZrE2BaseExportFile::Question(const std::string& AText, bool AWithAll) {
    // All and Cancel can come only from the caller's own function. The message box has just Yes
    // and No, so without that function AWithAll has no effect and each existing file is asked
    // about.
    if (Ask)
        return Ask(AText, AWithAll);
    exportwriters::IExportHost& host = Host ? *Host : exportwriters::ExportHost();
    return host.MessageBox(AText, kE2Caption, exportwriters::TMsgIcon::Question, exportwriters::TMsgButtons::YesNo) ==
                   exportwriters::TMsgResult::Yes
               ? TE2Answer::Yes
               : TE2Answer::No;
}

void TZrE2BaseExportFile::Show(const std::string& AText) {
    exportwriters::IExportHost& host = Host ? *Host : exportwriters::ExportHost();
    host.MessageBox(AText, kE2Caption, exportwriters::TMsgIcon::Information, exportwriters::TMsgButtons::Ok);
}

// The data rows of the table from AFirstRow on as records of unnamed
// fields; cells nobody filled are nulls.
static void RowsToDataSet(const TExportTable& ATable, int AFirstRow, exportwriters::TExportDataSet& ADataSet) {
    ADataSet = exportwriters::TExportDataSet();
    // Fields come before records, one per table column, even when there are no data rows.
    for (int c = 0; c < ATable.ColCount(); ++c)
        ADataSet.AddField("");
    for (int r = AFirstRow; r < ATable.RowCount(); ++r) {
        std::vector<TExportValue> values;
        values.reserve(ATable.ColCount());
        for (int c = 0; c < ATable.ColCount(); ++c) {
            const TExportValue& v = ATable.At(r, c);
            // A layout 3 or 4 cell without a record, such as a code not traded on that date, was
            // never assigned and becomes a null here, unlike a missing value, which is already the
            // null text.
            values.push_back(exportwriters::IsUnassigned(v) ? TExportValue(exportwriters::TNullValue{}) : v);
        }
        ADataSet.AppendRecord(std::move(values));
    }
}

static std::vector<std::string> RowTexts(const TExportTable& ATable, int ARow) {
    std::vector<std::string> out;
    for (int c = 0; c < ATable.ColCount(); ++c)
        out.push_back(exportwriters::ValueText(ATable.At(ARow, c)));
    return out;
}

void TZrE2BaseExportFile::BuildDataSetFromTable() {
    // One title row in the table: its texts become the titles and the data starts at row 1.
    // Layouts with more head rows override this.
    RowsToDataSet(FTable, 1, FDataSet);
    FTitleList = RowTexts(FTable, 0);
    FBandList.clear();
    FIsShowTitle = true;
    FIsShowBand = false;
    FUseTitleDataSet = false;
}

// --- layouts 1 and 2 ----------------------------------------------------------

void TZrE2NormalExportFile::BeginTable(int ARecordCount) {
    const int f = static_cast<int>(FuncList.size());
    // One row per record under the title, with code, name and date before the indicators: 500
    // records with 2 indicators give 501 rows by 5 columns.
    FTable = TExportTable(ARecordCount + 1, 3 + f);
    FTable.At(0, 0) = std::string("代码");
    FTable.At(0, 1) = std::string("简称");
    FTable.At(0, 2) = std::string("日期");
    for (int i = 0; i < f; ++i)
        FTable.At(0, 3 + i) = FuncList[i];
}

void TZrE2NormalExportFile::PlaceRecord(const TE2DataContext& ARecord, int AIndex) {
    const int row = AIndex + 1;
    const auto at = FCodeIndex.find(ARecord.ZelmCode);
    FTable.At(row, 0) = ARecord.ZelmCode;
    // The name found while collecting is used again, which saves a look-up for every row.
    FTable.At(row, 1) = at != FCodeIndex.end() ? FZelmCodeNameList[at->second] : NameOf(ARecord.ZelmCode);
    FTable.At(row, 2) = FormatDate(ARecord);
    // A record with more values than the table has columns loses the rest; one with fewer leaves
    // its last cells unassigned.
    const int f = std::min(static_cast<int>(ARecord.Data.size()), FTable.ColCount() - 3);
    for (int i = 0; i < f; ++i)
        FTable.At(row, 3 + i) = ValueCell(ARecord.Data[i]);
}

// --- layout 3 -----------------------------------------------------------------

void TZrE2VarietyTimeExportFile::BeginTable(int) {
    const int c = static_cast<int>(FZelmCodeList.size());
    const int d = static_cast<int>(FDateList.size());
    const int f = static_cast<int>(FuncList.size());
    // One row per code under two head rows. The columns run through all dates of the first
    // indicator, then all dates of the next. With 3 dates and 2 indicators there are 8 columns,
    // and the second indicator on the third date is at 2 + 1 * 3 + 2 = 7, the last one.
    FTable = TExportTable(c + 2, d * f + 2);
    FTable.At(0, 0) = std::string("代码");
    FTable.At(0, 1) = std::string("简称");
    for (int fi = 0; fi < f; ++fi)
        for (int di = 0; di < d; ++di) {
            FTable.At(0, 2 + fi * d + di) = FuncList[fi];
            FTable.At(1, 2 + fi * d + di) = FDateList[di];
        }
    for (int i = 0; i < c; ++i) {
        FTable.At(2 + i, 0) = FZelmCodeList[i];
        FTable.At(2 + i, 1) = FZelmCodeNameList[i];
    }
}

void TZrE2VarietyTimeExportFile::PlaceRecord(const TE2DataContext& ARecord, int) {
    const auto code = FCodeIndex.find(ARecord.ZelmCode);
    const auto date = FDateIndex.find(FormatDate(ARecord));
    // A record whose code or date is not in the lists has no cell and is skipped.
    if (code == FCodeIndex.end() || date == FDateIndex.end())
        return;
    const int d = static_cast<int>(FDateList.size());
    const int f = std::min(static_cast<int>(ARecord.Data.size()), static_cast<int>(FuncList.size()));
    for (int fi = 0; fi < f; ++fi)
        FTable.At(2 + code->second, 2 + date->second + fi * d) = ValueCell(ARecord.Data[fi]);
}

void TZrE2VarietyTimeExportFile::BuildDataSetFromTable() {
    // The first head row, with the indicators, becomes the bands and the second, with the dates,
    // the titles; data starts at row 2.
    RowsToDataSet(FTable, 2, FDataSet);
    FBandList = RowTexts(FTable, 0);
    FTitleList = RowTexts(FTable, 1);
    // The first two titles stand under 代码 and 简称, whose cells in the date row were never filled.
    // The table has at least two columns, so both entries exist.
    FTitleList[0] = " ";
    FTitleList[1] = " ";
    FIsShowBand = true;
    FIsShowTitle = true;
    FUseTitleDataSet = false;
}

// --- layout 4 -----------------------------------------------------------------

void TZrE2TimeVarietyExportFile::BeginTable(int) {
    const int c = static_cast<int>(FZelmCodeList.size());
    const int d = static_cast<int>(FDateList.size());
    const int f = static_cast<int>(FuncList.size());
    // Layout 3 turned round: one row per date under three head rows, and the columns run through
    // all codes of an indicator before the next. With 3 codes and 2 indicators there are 7
    // columns, and the second indicator of the third code is at 1 + 1 * 3 + 2 = 6.
    FTable = TExportTable(d + 3, c * f + 1);
    for (int di = 0; di < d; ++di)
        FTable.At(3 + di, 0) = FDateList[di];
    for (int fi = 0; fi < f; ++fi)
        for (int j = 0; j < c; ++j) {
            const int e = 1 + fi * c + j;
            FTable.At(0, e) = FZelmCodeList[j];
            FTable.At(1, e) = FZelmCodeNameList[j];
            FTable.At(2, e) = FuncList[fi];
        }
}

void TZrE2TimeVarietyExportFile::PlaceRecord(const TE2DataContext& ARecord, int) {
    const auto code = FCodeIndex.find(ARecord.ZelmCode);
    const auto date = FDateIndex.find(FormatDate(ARecord));
    if (code == FCodeIndex.end() || date == FDateIndex.end())
        return;
    // The step between indicators is the number of codes here, where layout 3 uses the number of
    // dates.
    const int c = static_cast<int>(FZelmCodeList.size());
    const int f = std::min(static_cast<int>(ARecord.Data.size()), static_cast<int>(FuncList.size()));
    for (int fi = 0; fi < f; ++fi)
        FTable.At(3 + date->second, 1 + code->second + fi * c) = ValueCell(ARecord.Data[fi]);
}

void TZrE2TimeVarietyExportFile::BuildDataSetFromTable() {
    RowsToDataSet(FTable, 3, FDataSet);
    // The three title rows come from a title data set of their own: codes,
    // names and captions over the value columns.
    FTitleDataSet = exportwriters::TExportDataSet();
    for (int c = 0; c < FTable.ColCount(); ++c)
        FTitleDataSet.AddField("");
    for (int r = 0; r < 3; ++r) {
        std::vector<TExportValue> values;
        // The corner above the dates was never filled in the table, so it is given an empty text.
        for (int c = 0; c < FTable.ColCount(); ++c)
            values.push_back(c == 0 ? TExportValue(std::string()) : FTable.At(r, c));
        FTitleDataSet.AppendRecord(std::move(values));
    }
    // The titles come from the data set, so the text lists stay empty while both show flags are
    // on.
    FTitleList.clear();
    FBandList.clear();
    FIsShowBand = true;
    FIsShowTitle = true;
    FUseTitleDataSet = true;
}

std::unique_ptr<TZrE2BaseExportFile> MakeE2ExportFile(int AExportType, fs::path AFileName) {
    switch (AExportType) {
        case 1:
            return std::make_unique<TZrE2StockByStockExportFile>(std::move(AFileName));
        case 2:
            return std::make_unique<TZrE2SequenceExportFile>(std::move(AFileName));
        case 3:
            return std::make_unique<TZrE2VarietyTimeExportFile>(std::move(AFileName));
        case 4:
            return std::make_unique<TZrE2TimeVarietyExportFile>(std::move(AFileName));
        default:
            // Any other number gives null, which the caller has to check before using the result.
            return nullptr;
    }
}

}  // namespace datacube
