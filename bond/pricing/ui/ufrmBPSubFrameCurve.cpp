/*
 * Moves curve values between the result grids, the delivered copy in FDelivered and the parameters
 * sent for pricing. When a query ends its columns are copied into FDelivered and PendingPrice
 * runs; user edits then live in the grids, where CollectParams reads them. The shift and the reset
 * both start from FDelivered, so neither depends on earlier edits. The same grids also feed the
 * workbook, cell by cell as displayed.
 */
#include "bond/pricing/ui/ufrmBPSubFrame.h"

#include <QLineEdit>
#include <QPushButton>
#include <filesystem>

#include "bond/base/ui/uZrB1GridExport.h"
#include "bond/base/ui/uZrB1GridView.h"
#include "bond/base/ui/uZrB1UiHooks.h"
#include "bond/pricing/ui/uZrBPGridCells.h"
#include "bond/pricing/ui/uZrBPWorkbook.h"
#include "bond/pricing/ui/ufrmBPQueryFrame.h"
#include "bond/yieldcurve/uZrYCDataDefine.h"
#include "core/format/ZrFormat.h"
#include "export/writers/ExportHost.h"
#include "platform/text/Text.h"

// The sub frame's curve parameters: what it keeps of the delivered curve
// and cash flows, what it sends, the basis-point shift, the reset, and the
// workbook of its result grids.
namespace bond::pricing::ui {

using base::ui::TZrB1Grid;

// Reads the grids rather than FDelivered, so hand edits and a basis-point shift reach the pricing
// request. Volatilities and cash flows stay empty for models that don't use them. The previous
// FParamsValues is passed in as the starting point of the new one.
void TfrmBPSubFrame::CollectParams() {
    const TBPModel model = Model();
    TZrB1Grid* curve = CurveGrid();
    const std::vector<std::string> rates = BPColumnTexts(curve, 3);
    const std::vector<std::string> waves = BPIsTreeModel(model) ? BPColumnTexts(curve, 5) : std::vector<std::string>{};
    // The forward-rate model's cash flows travel from the column the reset restores.
    const std::vector<std::string> flows =
        BPIsForwardRate(model) ? BPColumnTexts(CashFlowGrid(), 4) : std::vector<std::string>{};
    FParamsValues = BPCollectParams(model, FParamsValues, rates, waves, flows);
}

// The flag drops before PendingPrice so that the wait no longer counts the flows as outstanding.
// FDelivered.Second holds cash flows here but volatilities for a tree model; the model in force
// decides which.
void TfrmBPSubFrame::CashFlowsIn() {
    FAwaitFlows = false;
    if (BPIsForwardRate(Model()))
        FDelivered.Second = BPColumnTexts(CashFlowGrid(), 4);
    PendingPrice();
}

void TfrmBPSubFrame::CurveLoaded() {
    const TBPModel model = Model();
    TZrB1Grid* curve = CurveGrid();
    // Cleared first, so an empty answer leaves no rates of the previous curve for the shift to
    // work on.
    FDelivered.Rates.clear();
    if (curve && curve->VisibleNodeCount() > 0) {
        if (BPIsTreeModel(model))
            FDelivered.Second = BPColumnTexts(curve, 5);
        FDelivered.Rates = BPColumnTexts(curve, 3);
    }
    // The single volatility edit is filled from column 4 of the first row.
    if (FFrameType == TZrBPType::BP3 && model.ModulesIndex == 0)
        edtWaveRate->setText(QString::fromStdString(BPCellAt(curve, 0, 4)));
    // The count must exceed 3 because column index 3 is renamed below.
    if (FFrameType == TZrBPType::BP1 && model.ModulesIndex == 1 && curve && curve->Columns().ColumnCount() > 3) {
        curve->Columns().GetColumn(2)->Caption = "到期收益率(%)";
        curve->Columns().GetColumn(3)->Caption = "自定义到期收益率(%)";
        if (TfrmBPQueryFrame* frame = QueryFrameOf(PnlBPCashCurveData))
            frame->GridView()->update();
    }
    btnCalc1->setEnabled(true);
    PendingPrice();
}

// The shift is applied to the delivered rates, not to what the grid shows, so shifts don't add up:
// 10 and then 5 leaves the curve 5 points up, not 15. Hand edits in column 3 are overwritten.
void TfrmBPSubFrame::edtNumExit() {
    if (!BPHasCurveShift(FFrameType))
        return;
    const std::string text = std::string(platform::text::trim(edtNum->text().toStdString()));
    // Only the edit is reformatted, 7.5 to 7.50; the shift below gets the text as typed.
    if (const std::optional<double> v = platform::text::parseDecimal(text))
        edtNum->setText(QString::fromStdString(core::format::FormatFloat("0.00", *v)));
    const TBPShift shifted = BPShiftCurve(FDelivered.Rates, text);
    TZrB1Grid* curve = CurveGrid();
    BPWriteColumn(curve, 3, shifted.Texts);
    if (TfrmBPQueryFrame* frame = QueryFrameOf(PnlBPCashCurveData))
        frame->GridView()->update();
    // Without delivered rates there is nothing to shift, so bad text raises no box. The box comes
    // last because the frame may be gone when it closes.
    if (shifted.Stopped && !FDelivered.Rates.empty())
        Message("\"" + text + "\" 不是有效的数值");
}

void TfrmBPSubFrame::RzBitBtn1Click() {
    const TBPModel model = Model();
    TZrB1Grid* curve = CurveGrid();
    BPWriteColumn(curve, 3, FDelivered.Rates);
    if (BPIsTreeModel(model))
        BPWriteColumn(curve, 5, FDelivered.Second);
    // Column 4 of the cash flows is also the one CollectParams sends, so the next pricing uses the
    // restored flows.
    if (BPIsForwardRate(model)) {
        BPWriteColumn(CashFlowGrid(), 4, FDelivered.Second);
        if (TfrmBPQueryFrame* frame = QueryFrameOf(pnlBPCashFlow))
            frame->GridView()->update();
    }
    if (FFrameType == TZrBPType::BP1)
        edtNum->setText(QString::fromStdString(kBPShiftReset));
    if (TfrmBPQueryFrame* frame = QueryFrameOf(PnlBPCashCurveData))
        frame->GridView()->update();
}

void TfrmBPSubFrame::RzBitBtn2Click() {
    // The file's name is checked, and replacing one asked, before anything is written.
    std::filesystem::path file = base::ui::ChooseB1ExportFile(this);
    if (file.empty())
        return;
    // "rates" becomes "rates.xls"; a name with an extension keeps it.
    if (file.extension().empty())
        file += ".xls";
    std::string error;
    if (!WriteWorkbook(file, error)) {
        Message("导出到Excel失败：" + error);
        return;
    }
    exportwriters::ExportHost().OpenDocument(file);
}

// Panels are looked up by object name, so renaming one breaks its sheet. A panel without a grid
// still gives a sheet, with no captions or rows, which keeps the sheet list the same for a kind.
bool TfrmBPSubFrame::WriteWorkbook(const std::filesystem::path& AFile, std::string& AError) {
    std::vector<TBPWorkbookSheet> sheets;
    for (const TBPSheet& s : BPWorkbookSheets(FFrameType)) {
        QWidget* panel = findChild<QWidget*>(QString::fromStdString(s.Panel));
        TZrB1Grid* grid = panel == PnlBPCashCurveData ? CurveGrid() : GridOf(panel);
        TBPWorkbookSheet sheet{s.Name, {}, {}, s.Numbered};
        if (grid) {
            for (int c = 0; c < grid->Columns().ColumnCount(); ++c)
                sheet.Captions.push_back(grid->Columns().GetColumn(c)->Caption);
            for (int r = 0; r < grid->VisibleNodeCount(); ++r) {
                std::vector<std::string> row;
                for (int c = 0; c < grid->Columns().ColumnCount(); ++c)
                    row.push_back(grid->GetCellDisplayStr(grid->Columns().GetColumn(c), grid->GetVisibleNode(r)));
                sheet.Rows.push_back(std::move(row));
            }
        }
        sheets.push_back(std::move(sheet));
    }
    return WriteBPWorkbook(sheets, AFile, AError);
}

}  // namespace bond::pricing::ui
