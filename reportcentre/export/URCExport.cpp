/*
 * Copies a report grid into a typed export table, hands it to a dBASE or workbook writer, and
 * returns the written file's name or an empty string. BuildExportTable turns visible columns into
 * fields and data rows into records, and both exports go through it. The workbook export also
 * needs ExcelConfig, which walks the bands in the same order so that its column entries line up
 * with the table's fields. Both exports check the user's right before showing the save dialog,
 * which is given SaveDialogCanClose as its check on the chosen name.
 */
#include "reportcentre/export/URCExport.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <exception>
#include <filesystem>

#include "export/writers/VantorE2DataToOut.h"
#include "reportcentre/common/URCCommon.h"

namespace reportcentre {

using namespace exportwriters;
using namespace screener::broker;

// Narrows the grid's data types to the few kinds used for export fields. Dates with and without a
// time both become ftDate, and a type not listed here is exported as text.
TFieldType ToFieldType(TPelmoDataType AType) {
    switch (AType) {
        case qdtBool:
            return ftBoolean;
        case qdtByte:
            return ftWord;
        case qdtSmallInt:
        case qdtWord:
        case qdtInteger:
        case qdtDWord:
            return ftInteger;
        case qdtInt64:
            return ftLargeint;
        case qdtFloat:
        case qdtDouble:
            return ftFloat;
        case qdtChar8Date:
        case qdtDateTime:
            return ftDate;
        case qdtMemo:
            return ftVariant;  // long text
        default:
            return ftString;
    }
}

std::unique_ptr<TExportDataSet> BuildExportTable(const TZrReportGrid& AGrid, bool ADbf) {
    auto table = std::make_unique<TExportDataSet>();
    try {
        for (int b = 0; b < AGrid.BandCount(); ++b) {
            int visible = 0;
            for (int c = 0; c < AGrid.Band(b).ColumnCount(); ++c) {
                const TZrGridColumn& column = AGrid.Band(b).Column(c);
                if (!column.Visible)
                    continue;
                // The second number counts visible columns within the band, not column positions:
                // if band 1 has a hidden column followed by two shown ones, the fields are
                // Field_1_0 and Field_1_1. The counter restarts with the next band, and the band
                // number keeps the names unique.
                const std::string name = "Field_" + std::to_string(b) + "_" + std::to_string(visible++);
                TFieldType type = column.ColumnType() == wctSeqNo ? ftInteger : ToFieldType(column.DataType());
                int size = 100;
                // 254 bytes is the classic limit of a dBASE character field, so memos become plain
                // text there; for a workbook they stay ftVariant.
                if (type == ftString || (type == ftVariant && ADbf)) {
                    type = ftString;
                    size = 254;
                }
                table->AddField(name, type, size);
            }
        }
        for (int r = AGrid.FirstDataRow(); r < AGrid.RowCount(); ++r) {
            // Starting from nulls keeps the record as wide as the table even when a cell below
            // fails.
            std::vector<TExportValue> values(static_cast<std::size_t>(table->FieldCount()), TNullValue{});
            for (int i = 0; i < AGrid.ColCount() && i < table->FieldCount(); ++i) {
                // A failing cell is logged and stays null, so the rest of the row is still
                // exported.
                try {
                    // The visible-column index doubles as the field index, so the fields have to
                    // be added in the grid's visible order.
                    TExportValue v = AGrid.GetGridCellValue(AGrid.GetVisibleColumnByIndex(i), r);
                    if (const auto* s = std::get_if<std::string>(&v); s && (s->empty() || *s == "-"))
                        v = TNullValue{};
                    if (IsUnassigned(v))
                        v = TNullValue{};
                    values[static_cast<std::size_t>(i)] = std::move(v);
                } catch (const std::exception&) {
                    URCWriteLog("Error Column:" + std::to_string(i) + " Row:" + std::to_string(r));
                }
            }
            table->AppendRecord(std::move(values));
        }
    } catch (const std::exception& e) {
        URCWriteLog(std::string("Create ADODataSet error when exporting:") + e.what());
    }
    return table;
}

bool IsFileLocked(const std::string& AFileName) {
    std::error_code ec;
    if (!std::filesystem::exists(AFileName, ec))
        return false;
    const int fd = ::open(AFileName.c_str(), O_RDWR | O_CLOEXEC);
    // A file that exists but cannot be opened for writing, such as a read-only one, counts as
    // locked too.
    if (fd < 0)
        return true;
    // The lock is tried without waiting and fails while another holder has a flock on the file.
    // Closing the descriptor gives it up again, so the answer holds only for the moment of the
    // call.
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return locked;
}

bool TZrURCExport::SaveDialogCanClose(const std::string& AFileName, const std::string& ADefaultExt) {
    std::string name = AFileName;
    // The check has to look at the name with its extension: "report" with the default "xls" is
    // tested as "report.xls".
    if (std::filesystem::path(name).extension().empty())
        name += "." + ADefaultExt;
    if (!IsFileLocked(name))
        return true;
    FDialogs.Warning(URCLangText("错误", "Error"),
                     URCLangText(kFileLocked, "File access denied，please try another filename"));
    return false;
}

std::string TZrURCExport::ExportToDBF(const TZrURCReportGrid* AGrid) {
    FThread.check();
    if (!AGrid || AGrid->BandCount() == 0)
        return {};
    try {
        const std::unique_ptr<TExportDataSet> table = BuildExportTable(*AGrid, true);
        if (!FDialogs.CanExportToExcel())
            return {};
        std::string name = FDialogs.AskExportFileName(
            URCLangText("保存导出文件", "Save the exported file"), "DBF文件(.DBF)|*.DBF", "dbf", ExportFolder,
            [this](const std::string& n) { return SaveDialogCanClose(n, "dbf"); });
        ForceFileExt(name, ".DBF");
        if (name.empty())
            return {};
        TPelmoDBF dbf;
        dbf.Today = Today;
        dbf.OnLog = [](const std::string& line) { URCWriteLog(line); };
        return dbf.StartOut(name, table.get()) ? name : std::string();
    } catch (const std::exception& e) {
        URCWriteLog(std::string("Create ADODataSet error when exporting:") + e.what());
        return {};
    }
}

TZrExcelCfgInfo TZrURCExport::ExcelConfig(const TZrURCReportGrid& AGrid) {
    TZrExcelCfgInfo cfg;
    cfg.IsShowBand = AGrid.ShowBandCaption;
    cfg.FixedRows = AGrid.FixedRows();
    cfg.FixedCols = AGrid.FixedCols();
    for (int b = 0; b < AGrid.BandCount(); ++b) {
        const TZrGridBand& band = AGrid.Band(b);
        TZrExcelBandInfo* info = cfg.BandInfos().GetItem(cfg.BandInfos().Add(band.Caption, 1));
        for (int c = 0; c < band.ColumnCount(); ++c) {
            const TZrGridColumn& column = band.Column(c);
            if (!column.Visible)
                continue;
            TZrExcelColumnInfo* ci = info->GetColumnInfo(
                info->AddColumn(column.Caption, "", xls::xlHAlignGeneral, xls::xlVAlignTop, ftUnknown, true));
            if (column.ColumnType() == wctSeqNo) {
                // The sequence column keeps a hidden entry because BuildExportTable still makes a
                // field for it; dropping the entry would shift later columns against their fields.
                // It stops counting as fixed, so 3 fixed columns including it become 2.
                ci->Visible = false;
                --cfg.FixedCols;
                ci->FieldType = ftInteger;
            } else {
                ci->Visible = true;
                ci->FieldType = ToFieldType(column.DataType());
            }
            // A column's own format wins; otherwise floating-point columns get two decimals and
            // thousands separators, so 1234.5 shows as 1,234.50.
            if (!column.DataFormat.empty())
                ci->Format = column.DataFormat;
            else if (column.DataType() == qdtFloat || column.DataType() == qdtDouble)
                ci->Format = "#,##0.00";
        }
    }
    return cfg;
}

std::string TZrURCExport::ExportToExcel(bool AIsOle, const TZrURCReportGrid* AGrid) {
    FThread.check();
    try {
        if (!FDialogs.CanExportToExcel())
            return {};
        const std::string name =
            FDialogs.AskExportFileName("保存导出文件", "Excel电子表格文件(.XLS)|*.xls", "xls", ExportFolder,
                                       [this](const std::string& n) { return SaveDialogCanClose(n, "xls"); });
        if (name.empty() || !AGrid || AGrid->BandCount() == 0)
            return {};
        const TZrExcelCfgInfo cfg = ExcelConfig(*AGrid);
        const std::unique_ptr<TExportDataSet> table = BuildExportTable(*AGrid, false);
        TZrExcelExport excel;
        excel.OnExcelLogEvent = [](const std::string& line) { URCWriteLog(line); };
        return excel.ExportFile(table.get(), name, cfg, AIsOle) ? name : std::string();
    } catch (const std::exception& e) {
        URCWriteLog(std::string("Create ADODataSet error when exporting:") + e.what());
        return {};
    }
}

}  // namespace reportcentre
