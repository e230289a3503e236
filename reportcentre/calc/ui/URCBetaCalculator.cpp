/*
 * Runs the beta calculator's form around a layout that is loaded at the end of the constructor.
 * The constructor creates the manager and the pickers, and LayoutReady then ties them to the
 * layout's controls. A stock or index chosen by the user ends up in the FCurrent fields and in
 * labels, and the export reads those labels and the result grids back. FBetaType follows the page
 * shown and decides which of the two workbooks is written.
 */
#include "reportcentre/calc/ui/URCBetaCalculator.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QToolBar>

#include "Components/tzmchart/ui/TZMChart.h"
#include "core/ui/ZrQtBoundary.h"
#include "reportcentre/calc/URCCalcFunctions.h"
#include "reportcentre/calc/URCCalcLayouts.h"
#include "reportcentre/calc/ui/URCCalcCodeEntry.h"
#include "reportcentre/calc/ui/URCCalcPickers.h"
#include "reportcentre/common/URCServices.h"
#include "reportcentre/ui/URCF9Grid.h"
#include "reportcentre/ui/URCFrameManager.h"
#include "widgets/grid/F9DataGridView.h"

namespace reportcentre::calc::ui {

using reportcentre::ui::TZrURCF9Grid;

namespace {

// The process rows go out in date order: the dates' column (position 1)
// becomes the sort column, ascending, unless the grid is sorted by it.
void SortBetaProcessByDate(TZrURCF9Grid& AGrid) {
    // With fewer than two columns there is no date column at position 1, and the grid keeps its
    // order.
    if (AGrid.Columns().ColumnCount() < 2)
        return;
    widgets::TZrF9DataGridColumn* dates = AGrid.Columns().GetColumn(1);
    // Columns are matched by caption. If the dates are already the sort column, the direction in
    // use stays, even a descending one.
    if (const widgets::TZrF9DataGridColumn* current = AGrid.SortColumn(); current && current->Caption == dates->Caption)
        return;
    AGrid.SetSortColumn(dates);
    dates->Sort = widgets::dgsAsc;
    AGrid.DoSortColumn();
}

}  // namespace

// The callbacks and pickers are set before LoadLayout, because LayoutReady hands the layout's
// edits to FManager and wires the choosers that call PickIndex.
TfrmBetaCalculator::TfrmBetaCalculator(IZrContext* AContext, QWidget* AParent)
    : TfrmURCCalculatorBase(AContext, AParent, "Tarsk::贝塔计算器", 624, 591),
      FCurrentIndexId(kDefaultIndexCode),
      FCurrentIndexName(kDefaultIndexName) {
    setObjectName("frmBetaCalculator");
    // The manager has this form as its Qt parent and is also held by a unique_ptr. The member is
    // destroyed before the QWidget base deletes its children, and a destroyed QObject leaves its
    // parent's list, so it is deleted once.
    FManager = std::make_unique<TBetaManager>(AContext, this);
    FManager->OnInputSecurityID = [this] { ProcessInputSecurityID(); };
    FManager->OnGetMemberTotal = [this] { FillMemberTotalToLable(); };
    btnCompany = ToolBar()->addAction("单公司Beta");
    btnIndustry = ToolBar()->addAction("行业Beta");
    btnExportExcel = ToolBar()->addAction("导出到Excel");
    // An expanding empty widget pushes the help action to the far end of the toolbar.
    auto* spacer = new QWidget(ToolBar());
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    ToolBar()->addWidget(spacer);
    btnUserHelp = ToolBar()->addAction("使用帮助");
    const auto bind = [this](QAction* AAction, void (TfrmBetaCalculator::*AHandler)()) {
        connect(AAction, &QAction::triggered, this,
                [this, AHandler] { core::Guarded(nullptr, [&] { (this->*AHandler)(); }); });
    };
    bind(btnCompany, &TfrmBetaCalculator::btnCompanyClick);
    bind(btnIndustry, &TfrmBetaCalculator::btnIndustryClick);
    bind(btnExportExcel, &TfrmBetaCalculator::btnExportExcelClick);
    connect(btnUserHelp, &QAction::triggered, this,
            [this] { core::Guarded(nullptr, [&] { FManager->ShowHelpPdf(kCalculatorHelpFile); }); });
    // The pickers: the stock selector, the sector and index trees.
    FManager->SelectStock = [this] { return SelectOneStock(Context(), this); };
    FManager->SelectSector = [this](QWidget& AAt) {
        // The picker is a child of this form and can go with it while it is open. The QPointer is
        // null then, and deleting null does nothing, so the picker is not deleted twice.
        const QPointer<TViewSelForm> picker = new TViewSelForm(Context(), this);
        std::string name;
        picker->SectorViewSel(name, AAt.mapToGlobal(QPoint(0, 0)));
        delete picker.data();
        return name;
    };
    PickIndex = [this](QComboBox& ACombo) {
        // The QPointer serves the same purpose as in SelectSector. The result is kept in a local,
        // so it can be returned after the picker is gone.
        const QPointer<TViewSelForm> picker = new TViewSelForm(Context(), this);
        const bool chosen = picker->IndexVeiwSel(ACombo, ACombo.mapToGlobal(QPoint(0, 0)));
        delete picker.data();
        return chosen;
    };
    LoadLayout(kBetaLayoutID, kBetaLayoutPath);
}

TfrmBetaCalculator::~TfrmBetaCalculator() = default;

// Puts the form into its starting state once the controls exist: default index, company page,
// focus in the code edit. Each control is looked up by name and skipped when the lookup gives
// null, so a layout without one of them still opens.
void TfrmBetaCalculator::LayoutReady(reportcentre::ui::TfrmBinderFrame&) {
    FThread.check();
    FCurrentIndexId = kDefaultIndexCode;
    FCurrentIndexName = kDefaultIndexName;
    SetTextOf("lbIndex", kDefaultIndexCode);
    SetTextOf("lbIndustryIndex", kDefaultIndexCode);
    if (auto* pages = qobject_cast<QTabWidget*>(Component("rzPc"))) {
        pages->setCurrentIndex(0);
        // The tabs are hidden because the page has to change together with FBetaType, which the
        // company and industry actions see to.
        pages->tabBar()->hide();
    }
    FBetaType = TBetaType::tCompany;
    for (const char* name : {"cbbIndCBIndex", "cbbIndIndustryCBIndex"})
        if (QComboBox* combo = Combo(name)) {
            // The seventh character tells the two names apart: 'C' in "cbbIndCBIndex" gives slot
            // 0, 'I' in "cbbIndIndustryCBIndex" gives slot 1. cbbIndCBIndexChange must use the
            // same slots, since it restores from them.
            FLastIndex[name[6] == 'I' ? 1 : 0] = combo->currentIndex();
            QPointer<QComboBox> guard(combo);
            // QComboBox::activated is sent for a user's choice and not for setCurrentIndex, so
            // putting the old index back inside the handler does not call it again.
            connect(combo, &QComboBox::activated, this, [this, guard] {
                if (guard)
                    core::Guarded(nullptr, [&] { cbbIndCBIndexChange(*guard); });
            });
        }
    if (QLineEdit* code = Edit("EdtCode")) {
        FManager->AttachCodeEdit(code);
        code->setFocus();
    }
    FManager->AttachSectorEdit(Edit("edtIndustryCode"));
    if (QLineEdit* percent = Edit("edtInsPercent"))
        percent->setContextMenuPolicy(Qt::NoContextMenu);
    if (TZrURCF9Grid* c6 = Grid("c6")) {
        // The last four columns are the broker's own.
        for (int c = std::max(0, c6->Columns().ColumnCount() - 4); c < c6->Columns().ColumnCount(); ++c)
            c6->Columns().GetColumn(c)->SetVisible(false);
    }
    // The result grids are two columns of captions and values, no header,
    // as wide as the layout makes them.
    for (const char* name : {"grdResult", "grdIndutryResult"})
        if (TZrURCF9Grid* result = Grid(name)) {
            result->SetIsShowHeader(false);
            for (int c = 0; c < result->Columns().ColumnCount(); ++c) {
                widgets::TZrF9DataGridColumn* column = result->Columns().GetColumn(c);
                column->SetSize(column->Width());
            }
        }
}

void TfrmBetaCalculator::ProcessInputSecurityID() {
    FThread.check();
    // A refused entry gives no stock, and the label and the stock remembered before stay as they
    // were.
    const auto stock = AcceptEnteredStock(*FManager);
    if (!stock)
        return;
    const auto& [code, name] = *stock;
    SetTextOf("lbCode", code);
    FCurrentStockId = CodeBeforeDot(code);
    FCurrentStockZelmId = code;
    FCurrentStockName = name;
}

void TfrmBetaCalculator::FillMemberTotalToLable() {
    SetTextOf("LabelTotalSectors", "证券数量: " + std::to_string(FManager->MemberTotal) + "个");
}

void TfrmBetaCalculator::cbbIndCBIndexChange(QComboBox& ACombo) {
    FThread.check();
    const int slot = &ACombo == Combo("cbbIndIndustryCBIndex") ? 1 : 0;
    // The last item stands for choosing another index: with five items, position 4 opens the
    // picker and positions 0 to 3 are plain choices.
    if (ACombo.currentIndex() == ACombo.count() - 1) {
        // No choice, or the last item still selected: the index stays.
        const QPointer<TfrmBetaCalculator> self(this);
        // The order of the tests matters. PickIndex can outlive the form, and the combo goes with
        // the form, so self is checked before ACombo is read again.
        if (!PickIndex || !PickIndex(ACombo) || !self || ACombo.currentIndex() == ACombo.count() - 1) {
            if (!self)
                return;  // closed while the picker was up
            // Without this the chooser would go on showing the picker's item as if it were an
            // index.
            ACombo.setCurrentIndex(FLastIndex[slot]);
            return;
        }
    }
    // Recorded once the choice is final, so the slot never holds the picker's item from this path
    // and remains a position to go back to.
    FLastIndex[slot] = ACombo.currentIndex();
    FCurrentIndexName = ACombo.currentText().toStdString();
    FCurrentIndexId = FindSecurityStockCode(Context(), FCurrentIndexName);
    SetTextOf("lbIndex", FCurrentIndexId);
    SetTextOf("lbIndustryIndex", FCurrentIndexId);
}

void TfrmBetaCalculator::btnCompanyClick() {
    FThread.check();
    if (auto* pages = qobject_cast<QTabWidget*>(Component("rzPc")))
        pages->setCurrentIndex(0);
    // btnExportExcelClick reads this and not the page index, so both have to change together.
    FBetaType = TBetaType::tCompany;
    if (QLineEdit* code = Edit("EdtCode"))
        code->setFocus();
}

void TfrmBetaCalculator::btnIndustryClick() {
    FThread.check();
    if (auto* pages = qobject_cast<QTabWidget*>(Component("rzPc")))
        pages->setCurrentIndex(1);
    FBetaType = TBetaType::tIndustry;
    if (QLineEdit* sector = Edit("edtIndustryCode"))
        sector->setFocus();
}

void TfrmBetaCalculator::btnExportExcelClick() {
    FThread.check();
    if (FBetaType == TBetaType::tIndustry)
        ExportIndustry();
    else
        ExportCompany();
}

// Writes a summary sheet and a process sheet with a scatter chart. An absent or empty c5 counts as
// no data and ends with a message before any workbook is begun.
void TfrmBetaCalculator::ExportCompany() {
    TZrURCF9Grid* c5 = Grid("c5");
    if (!c5 || c5->VisibleNodeCount() == 0) {
        Message("请先提取数据!");
        return;
    }
    try {
        // The first two numbers are row and column, counted from 1. Row 1 takes the codes and row
        // 2 the headings, which leaves row 3 for the first day.
        std::vector<TExportCell> process = {
            {1, 2, CodeBeforeDot(TextOf("lbCode")), true},
            {1, 3, CodeBeforeDot(TextOf("lbIndex")), true},
            {2, 1, "日期", false},
            {2, 2, TextOf("LabelStockName"), true},
            {2, 3, TextOf("cbbIndCBIndex"), true},
        };
        const int rows = c5->VisibleNodeCount();
        // This sorts the grid on screen, so the user sees the new order as well. It must come
        // before the loop, which copies the rows in the order shown.
        SortBetaProcessByDate(*c5);
        for (int i = 0; i < c5->VisibleNodeCount(); ++i) {
            // Cell2Str takes the column first and counts from 0, while the sheet takes the row
            // first: grid row 0 goes to sheet row 3, grid row 99 to row 102.
            process.push_back({i + 3, 1, c5->Cell2Str(1, i), true});
            process.push_back({i + 3, 2, BetaProcessPercent(c5->Cell2Str(2, i)), false});
            process.push_back({i + 3, 3, BetaProcessPercent(c5->Cell2Str(3, i)), false});
        }
        // An empty optional means that there is no such grid, which the summary can tell from a
        // cell that is merely empty.
        const TGridText grid = [this](std::string_view AName, int ACol, int ARow) -> std::optional<std::string> {
            TZrURCF9Grid* g = Grid(AName);
            if (!g)
                return std::nullopt;
            return g->Cell2Str(ACol, ARow);
        };
        // The chart of the returns, with a trend line when the form's chart
        // shows the one series of the returns.
        auto* chart = dynamic_cast<tzmchart::TZMChart*>(Component("chtResult"));
        const bool trendLine = chart && chart->AllImg().AllSe.Count() == 1;
        WriteWorkbook(
            "Beta",
            {{"计算结果", BetaCompanySummary([this](std::string_view AName) { return ControlText(AName); }, grid)},
             {"过程数据",
              process,
              {BetaScatterChart(rows, TextOf("LabelStockName"), TextOf("cbbIndCBIndex"), trendLine)}}});
    } catch (const std::exception& e) {
        // An exception from collecting the cells or writing the workbook becomes a message here,
        // and the form stays open.
        Error(e.what());
    }
}

void TfrmBetaCalculator::ExportIndustry() {
    TZrURCF9Grid* c6 = Grid("c6");
    if (!c6 || c6->VisibleNodeCount() == 0) {
        Message("请先提取数据!");
        return;
    }
    // Hidden columns are copied too, each with its Visible flag. Captions, flags and cells share
    // one column position, so leaving a column out of just one of them would shift the rest.
    TGridCopy copy;
    for (int c = 0; c < c6->Columns().ColumnCount(); ++c) {
        copy.Captions.push_back(c6->Columns().GetColumn(c)->Caption);
        copy.Visible.push_back(c6->Columns().GetColumn(c)->Visible());
    }
    for (int r = 0; r < c6->VisibleNodeCount(); ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < c6->Columns().ColumnCount(); ++c)
            row.push_back(c6->Cell2Str(c, r));
        copy.Rows.push_back(std::move(row));
    }
    const TGridText grid = [this](std::string_view AName, int ACol, int ARow) -> std::optional<std::string> {
        TZrURCF9Grid* g = Grid(AName);
        if (!g)
            return std::nullopt;
        return g->Cell2Str(ACol, ARow);
    };
    // The summary gets the row count on its own, because the reader passed to it returns single
    // cells and cannot say how many rows there are.
    WriteWorkbook("IndustryBeta",
                  {{"计算结果", BetaIndustrySummary([this](std::string_view AName) { return ControlText(AName); }, grid,
                                                    c6->VisibleNodeCount())},
                   {"过程数据", BetaIndustryProcess(copy)}});
}

}  // namespace reportcentre::calc::ui
