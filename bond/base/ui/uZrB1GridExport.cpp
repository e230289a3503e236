/*
 * Turns the visible rows of a bond grid into export records and writes them to a workbook, with
 * the dialogs that go with it. ExportB1GridToExcel settles the file first, then builds the band
 * layout, then the records, and only then starts the writer. Layout and records both pick their
 * columns through exportedColumns and walk the bands in index order, so a change to that choice or
 * order has to reach both. A failure inside the writing step, whether returned or thrown as a
 * std::exception, ends in one message box.
 */
#include "bond/base/ui/uZrB1GridExport.h"

#include <QPointer>
#include <QWidget>
#include <cmath>
#include <exception>

#include "bond/base/uZrB1Utils.h"
#include "bond/base/ui/uZrB1Grid.h"
#include "bond/base/ui/uZrB1UiHooks.h"
#include "core/format/ZrFormat.h"
#include "export/writers/uZrExcelExport.h"

namespace bond::base::ui {

namespace ew = exportwriters;

namespace {

constexpr const char* kCaption = "提示";

// The columns that go: visible, configured, no check box; band by band.
std::vector<TZrF9DataGridColumn*> exportedColumns(const TZrBandItem& ABand) {
    std::vector<TZrF9DataGridColumn*> columns;
    for (int i = 0; i < ABand.Count(); ++i) {
        TZrF9DataGridColumn* c = ABand.GetColumn(i);
        const TZrB1GridColumnInfo* info = TZrB1Grid::ColumnInfoOf(c);
        // Requiring a column info here is what lets B1GridExportData dereference ColumnInfoOf
        // without a test.
        if (c && c->Visible() && info && info->ColumnType != cctCheckBox)
            columns.push_back(c);
    }
    return columns;
}

}  // namespace

ew::TExportValue FormatB1ExportValue(const std::string& AFormat, TZrB1DataType AType, const ew::TExportValue& AValue) {
    try {
        if (AType == b1dtFloat || AType == b1dtDouble) {
            const std::optional<double> v = ew::ValueNumber(AValue);
            if (!v)
                return {};
            // The result is text, so the number reaches the workbook already rounded to the
            // column's format.
            return core::format::FormatFloat(MakeB1FloatFormat(AFormat, AType), *v);
        }
        if (AType == b1dtChar8Date) {
            const std::optional<double> v = ew::ValueNumber(AValue);
            return v ? ew::TExportValue(core::format::FormatDateTime("yyyy-mm-dd", *v)) : ew::TExportValue();
        }
        return AValue;
    } catch (const std::exception&) {
        // One bad value or format costs its own cell, not the whole export.
        return {};
    }
}

ew::TExportDataSet B1GridExportData(TZrB1Grid& AGrid) {
    ew::TExportDataSet data;
    std::vector<TZrF9DataGridColumn*> columns;
    for (int b = 0; b < AGrid.Bands().Count(); ++b) {
        const TZrBandItem& band = *AGrid.Bands().GetBand(b);
        const std::vector<TZrF9DataGridColumn*> own = exportedColumns(band);
        for (std::size_t c = 0; c < own.size(); ++c) {
            // Band index and position among the band's exported columns keep equal captions apart:
            // "Price" leading bands 0 and 1 gives "Price_0_0" and "Price_1_0". Skipped columns do
            // not count.
            data.AddField(own[c]->Caption + "_" + std::to_string(b) + "_" + std::to_string(c), ew::ftVariant, 100);
            columns.push_back(own[c]);
        }
    }
    const bool tree = AGrid.IsTreeStyle();
    for (int r = 0; r < AGrid.VisibleNodeCount(); ++r) {
        TZrF9DataGridNode* node = AGrid.GetVisibleNode(r);
        std::vector<ew::TExportValue> record;
        for (TZrF9DataGridColumn* column : columns) {
            const TZrB1GridColumnInfo& info = *TZrB1Grid::ColumnInfoOf(column);
            // In a tree the serial number of a leaf is replaced below, so index 2 is written as 3;
            // a node with children keeps the value fetched here.
            ew::TExportValue v = AGrid.GetGridCellValue(column, node);
            // A tree's leaf counts among its siblings.
            if (tree && (info.isSerNo || column->Kind() == widgets::gctSerNo) && node->SubNodeCount() == 0)
                v = static_cast<std::int64_t>(node->AbsoluteIndex() + 1);
            // An empty value still takes its place, otherwise later values would slide under the
            // wrong fields.
            if (ew::IsUnassigned(v)) {
                record.emplace_back();
            } else if (const auto* text = std::get_if<std::string>(&v)) {
                // The null text counts as blank in flat grids only; a tree writes it out as it
                // stands.
                const bool blank = text->empty() || *text == "-" || (!tree && *text == kB1NullText);
                record.push_back(blank ? ew::TExportValue() : v);
            } else {
                record.push_back(FormatB1ExportValue(info.DataFormat, info.DataType, v));
            }
        }
        data.AppendRecord(std::move(record));
    }
    return data;
}

std::filesystem::path ChooseB1ExportFile(QWidget* AOwner) {
    TZrB1UiHooks& hooks = B1UiHooks();
    // The dialogs are modal: the owner, and the grid it holds, may go meanwhile.
    const QPointer<QWidget> owner(AOwner);
    // Without an owner there is nothing to watch, so this stays false.
    const auto gone = [&] { return AOwner && !owner; };
    const std::filesystem::path file = hooks.SaveFile(AOwner, {".xls", "Excel|*.xls", ""});
    if (file.empty() || gone())
        return {};
    // The name is checked before anything is done to a file of that name.
    if (HasInvalidFileNameChar(file.filename().string())) {
        hooks.MessageBox(AOwner, InvalidFileNameMessage(), kCaption, TZrB1BoxKind::Information);
        return {};
    }
    // With the error code, a failed check does not throw but reads as "no such file", and the
    // question is skipped.
    std::error_code ec;
    if (std::filesystem::exists(file, ec) &&
        !hooks.MessageBox(AOwner, "该导出目录存在同文件名，是否要覆盖？", kCaption, TZrB1BoxKind::Question))
        return {};
    // The question box may have outlived the owner too; an empty path makes ExportB1GridToExcel
    // return before it touches the grid again.
    return gone() ? std::filesystem::path() : file;
}

bool WriteB1Workbook(const ew::TExportDataSet& AData, const std::filesystem::path& AFile,
                     const ew::TZrExcelCfgInfo& AConfig, QWidget* AOwner, bool AOpen) {
    return WriteB1Workbook(
        [&](std::string& AError) {
            ew::TZrExcelExport exporter;
            // Each message overwrites the one before, so the box shows the last one logged.
            exporter.OnExcelLogEvent = [&](const std::string& AMessage) { AError = AMessage; };
            return exporter.ExportFile(&AData, AFile.string(), AConfig, AOpen);
        },
        AOwner);
}

bool WriteB1Workbook(const std::function<bool(std::string& AError)>& AWrite, QWidget* AOwner) {
    std::string failure;
    try {
        if (AWrite(failure))
            return true;
    } catch (const std::exception& e) {
        // The exception's text replaces a message AWrite had already stored.
        failure = e.what();
    }
    B1UiHooks().MessageBox(AOwner, failure.empty() ? "导出失败" : failure, kCaption, TZrB1BoxKind::Error);
    return false;
}

void AddB1ExcelBands(ew::TZrExcelCfgInfo& AConfig, const widgets::TZrF9DataGrid& AGrid,
                     const TB1ExportedColumns& AColumnsOf) {
    AConfig.IsShowBand = AGrid.IsShowBand();
    for (int b = 0; b < AGrid.Bands().Count(); ++b) {
        const TZrBandItem& band = *AGrid.Bands().GetBand(b);
        // A band with no exported columns still gets its entry.
        ew::TZrExcelBandInfo* info = AConfig.BandInfos().GetItem(AConfig.BandInfos().Add(band.Caption, 1));
        for (TZrF9DataGridColumn* column : AColumnsOf(band))
            info->AddColumn(column->Caption, "", xls::xlHAlignGeneral, xls::xlVAlignTop, ew::ftVariant, true);
    }
}

bool ExportB1GridToExcel(TZrB1Grid* AGrid, QWidget* AOwner) {
    // An empty grid ends here without a dialog or a message.
    if (!AGrid || AGrid->Bands().Count() == 0 || AGrid->VisibleNodeCount() == 0)
        return false;
    const std::filesystem::path file = ChooseB1ExportFile(AOwner);
    if (file.empty())
        return false;
    ew::TZrExcelCfgInfo config;
    AddB1ExcelBands(config, *AGrid, exportedColumns);
    // The rows are read after the dialogs closed, so the records show the grid as it is now, not
    // as it was when the export was asked for.
    return WriteB1Workbook(B1GridExportData(*AGrid), file, config, AOwner);
}

}  // namespace bond::base::ui
