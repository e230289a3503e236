#include "reportcentre/calc/ui/URCBetaCalculator.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>

#include "Components/tzmchart/ui/TZMChart.h"
#include "core/format/ZrFormat.h"
#include "core/ui/ZrQtBoundary.h"
#include "platform/text/Text.h"
#include "reportcentre/calc/URCCalcFunctions.h"
#include "reportcentre/calc/URCCalcLayouts.h"
#include "reportcentre/calc/ui/URCCalcCodeEntry.h"
#include "reportcentre/calc/ui/URCCalcPickers.h"
#include "reportcentre/common/URCServices.h"
#include "reportcentre/layout/URCDrawSeries.h"
#include "reportcentre/ui/URCF9Grid.h"
#include "reportcentre/ui/URCFrameManager.h"
#include "widgets/grid/F9DataGridView.h"

namespace reportcentre::calc::ui {

using reportcentre::ui::TZrURCF9Grid;

namespace {

std::int32_t BetaDateOf(const QDateEdit* AEdit) {
    if (!AEdit)
        return 0;
    const QDate d = AEdit->date();
    return d.year() * 10000 + d.month() * 100 + d.day();
}

// The process rows go out in date order: the dates' column (position 1)
// becomes the sort column, ascending, unless the grid is sorted by it.
void SortBetaProcessByDate(TZrURCF9Grid& AGrid) {
    if (AGrid.Columns().ColumnCount() < 2)
        return;
    widgets::TZrF9DataGridColumn* dates = AGrid.Columns().GetColumn(1);
    if (const widgets::TZrF9DataGridColumn* current = AGrid.SortColumn(); current && current->Caption == dates->Caption)
        return;
    AGrid.SetSortColumn(dates);
    dates->Sort = widgets::dgsAsc;
    AGrid.DoSortColumn();
}

}  // namespace

TfrmBetaCalculator::TfrmBetaCalculator(IZrContext* AContext, QWidget* AParent)
    : TfrmURCCalculatorBase(AContext, AParent, "Tarsk::贝塔计算器", 624, 591),
      FCurrentIndexId(kDefaultIndexCode),
      FCurrentIndexName(kDefaultIndexName) {
    setObjectName("frmBetaCalculator");
    FManager = std::make_unique<TBetaManager>(AContext, this);
    FManager->OnInputSecurityID = [this] { ProcessInputSecurityID(); };
    FManager->OnGetMemberTotal = [this] { FillMemberTotalToLable(); };
    btnCompany = ToolBar()->addAction("单公司Beta");
    btnIndustry = ToolBar()->addAction("行业Beta");
    btnExportExcel = ToolBar()->addAction("导出到Excel");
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
    FManager->SelectStock = [this] {
        TfrmStockSelectorDialog dialog(Context(), this);
        const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.Selected().empty();
        return chosen ? dialog.Selected().front() : std::string();
    };
    FManager->SelectSector = [this](QWidget& AAt) {
        TViewSelForm picker(Context(), this);
        std::string name;
        picker.SectorViewSel(name, AAt.mapToGlobal(QPoint(0, 0)));
        return name;
    };
    PickIndex = [this](QComboBox& ACombo) {
        TViewSelForm picker(Context(), this);
        return picker.IndexVeiwSel(ACombo, ACombo.mapToGlobal(QPoint(0, 0)));
    };
    LoadLayout(kBetaLayoutID, kBetaLayoutPath);
}

TfrmBetaCalculator::~TfrmBetaCalculator() = default;

void TfrmBetaCalculator::LayoutReady(reportcentre::ui::TfrmBinderFrame&) {
    FCurrentIndexId = kDefaultIndexCode;
    FCurrentIndexName = kDefaultIndexName;
    SetTextOf("lbIndex", kDefaultIndexCode);
    SetTextOf("lbIndustryIndex", kDefaultIndexCode);
    if (auto* pages = qobject_cast<QTabWidget*>(Component("rzPc"))) {
        pages->setCurrentIndex(0);
        pages->tabBar()->hide();
    }
    FBetaType = TBetaType::tCompany;
    for (const char* name : {"cbbIndCBIndex", "cbbIndIndustryCBIndex"})
        if (QComboBox* combo = Combo(name)) {
            FLastIndex[name[6] == 'I' ? 1 : 0] = combo->currentIndex();
            QPointer<QComboBox> guard(combo);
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
    // The handlers and the empty results (the layout's script sets the
    // time range and switches the D/E percentages).
    const auto click = [this](const char* AName, void (TfrmBetaCalculator::*AHandler)()) {
        if (auto* button = qobject_cast<QPushButton*>(Component(AName)))
            connect(button, &QPushButton::clicked, this,
                    [this, AHandler] { core::Guarded(nullptr, [&] { (this->*AHandler)(); }); });
    };
    click("btnLoadData", &TfrmBetaCalculator::btnLoadDataClick);
    click("btnIndustryLoadData", &TfrmBetaCalculator::btnIndustryLoadDataClick);
    if (TZrURCF9Grid* c5 = Grid("c5"))
        c5->OnLoaded = [this](TZrURCF9Grid&) { FillChart(); };
    if (TZrURCF9Grid* c6 = Grid("c6")) {
        c6->OnLoaded = [this](TZrURCF9Grid&) { FillIndustryResult(); };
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
    if (TZrURCF9Grid* figures = Grid("grdtmpGride"))
        figures->OnLoaded = [this](TZrURCF9Grid&) { FillCompanyResult(); };
    InitResults();
}

void TfrmBetaCalculator::SetResultRows(std::string_view AGrid,
                                       const std::vector<std::pair<std::string, std::string>>& ARows) {
    TZrURCF9Grid* grid = Grid(AGrid);
    if (!grid || grid->Columns().ColumnCount() < 2)
        return;
    grid->ClearNode();
    for (std::size_t i = 0; i < ARows.size(); ++i)
        grid->Nodes().AddNode();
    grid->PrepareVisibleNodes();
    for (std::size_t i = 0; i < ARows.size(); ++i) {
        grid->SetCellText(0, static_cast<int>(i), ARows[i].first);
        grid->SetCellText(1, static_cast<int>(i), ARows[i].second);
    }
    grid->Update();
    if (widgets::TZrF9DataGridView* view = GridView(AGrid))
        view->refresh();
}

void TfrmBetaCalculator::InitResults() {
    std::vector<std::pair<std::string, std::string>> company, industry;
    for (const char* caption : kBetaResultCaptions)
        company.emplace_back(caption, "-");
    for (const char* caption : kIndustryResultCaptions)
        industry.emplace_back(caption, "-");
    SetResultRows("grdResult", company);
    SetResultRows("grdIndutryResult", industry);
    SetTextOf("lbHint", "");
}

void TfrmBetaCalculator::ProcessInputSecurityID() {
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
    const int slot = &ACombo == Combo("cbbIndIndustryCBIndex") ? 1 : 0;
    if (ACombo.currentIndex() == ACombo.count() - 1) {
        // No choice, or the last item still selected: the index stays.
        if (!PickIndex || !PickIndex(ACombo) || ACombo.currentIndex() == ACombo.count() - 1) {
            ACombo.setCurrentIndex(FLastIndex[slot]);
            return;
        }
    }
    FLastIndex[slot] = ACombo.currentIndex();
    FCurrentIndexName = ACombo.currentText().toStdString();
    FCurrentIndexId = FindSecurityStockCode(Context(), FCurrentIndexName);
    SetTextOf("lbIndex", FCurrentIndexId);
    SetTextOf("lbIndustryIndex", FCurrentIndexId);
}

void TfrmBetaCalculator::btnCompanyClick() {
    if (auto* pages = qobject_cast<QTabWidget*>(Component("rzPc")))
        pages->setCurrentIndex(0);
    FBetaType = TBetaType::tCompany;
    if (QLineEdit* code = Edit("EdtCode"))
        code->setFocus();
}

void TfrmBetaCalculator::btnIndustryClick() {
    if (auto* pages = qobject_cast<QTabWidget*>(Component("rzPc")))
        pages->setCurrentIndex(1);
    FBetaType = TBetaType::tIndustry;
    if (QLineEdit* sector = Edit("edtIndustryCode"))
        sector->setFocus();
}

TBetaInputs TfrmBetaCalculator::Inputs(bool AIndustry) const {
    TBetaInputs in;
    const auto index = [this](const char* AName) {
        const QComboBox* combo = Combo(AName);
        return combo ? combo->currentIndex() : 0;
    };
    in.IndexCode = TextOf(AIndustry ? "lbIndustryIndex" : "lbIndex");
    if (in.IndexCode.empty())
        in.IndexCode = FCurrentIndexId;
    in.StartDate = BetaDateOf(qobject_cast<QDateEdit*>(Component(AIndustry ? "dtpF" : "dtpIndustryF")));
    in.EndDate = BetaDateOf(qobject_cast<QDateEdit*>(Component(AIndustry ? "dtpE" : "dtpIndustryE")));
    in.PeriodIndex = index(AIndustry ? "cbbIndIndustryCycle" : "cbbIndCycle");
    in.CalcTypeIndex = index(AIndustry ? "cbbIndCalcIndustryType" : "cbbIndCalcType");
    in.RegularIndex = index(AIndustry ? "cbbIndCBIndustryRegular" : "cbbIndCBRegular");
    in.Percent = TextOf(AIndustry ? "edtInsIndustryPercent" : "edtInsPercent");
    in.WeightIndex = index("cbWeight");
    in.Code = AIndustry ? std::string(platform::text::trim(TextOf("edtIndustryCode"))) : TextOf("lbCode");
    return in;
}

void TfrmBetaCalculator::btnLoadDataClick() {
    TBetaInputs in = Inputs(false);
    if (const std::optional<std::string> refused = CheckBetaCompany(in)) {
        Message(*refused);
        if (in.Percent.size() >= 10)
            SetTextOf("edtInsPercent", "0.00");
        return;
    }
    if (QLineEdit* edit = Edit("EdtCode"); edit && edit->text().isEmpty())
        edit->setText(QString::fromStdString(in.Code));
    if (auto* button = qobject_cast<QPushButton*>(Component("btnLoadData")))
        button->setEnabled(false);
    SetTextOf("edtInsPercent", BetaPercentText(in.Percent));
    LoadGrid("c5", BetaChartCommand(in));
    std::vector<std::pair<std::string, std::string>> empty;
    for (const char* caption : kBetaResultCaptions)
        empty.emplace_back(caption, "-");
    SetResultRows("grdResult", empty);
    LoadGrid("grdtmpGride", BetaFiguresCommand(in));
}

void TfrmBetaCalculator::FillCompanyResult() {
    const std::optional<std::vector<std::string>> row = FirstRow("grdtmpGride");
    const QComboBox* regular = Combo("cbbIndCBRegular");
    const TBetaCompanyResult result = BetaCompanyResult(row ? &*row : nullptr, regular ? regular->currentIndex() : 0);
    std::vector<std::pair<std::string, std::string>> rows;
    for (const TResultRow& r : result.Rows)
        rows.emplace_back(r.Caption, r.Value);
    SetResultRows("grdResult", rows);
    SetTextOf("lbCompanyHint", result.Hint);
    if (auto* button = qobject_cast<QPushButton*>(Component("btnLoadData")))
        button->setEnabled(true);
}

void TfrmBetaCalculator::FillChart() {
    TZrURCF9Grid* grid = Grid("c5");
    auto* chart = dynamic_cast<tzmchart::TZMChart*>(Component("chtResult"));
    if (!grid || !chart || grid->VisibleNodeCount() == 0)
        return;
    layout::TURCDrawSeries series;
    series.Chart = chart;
    for (int i = 0; i < grid->VisibleNodeCount(); ++i) {
        const TBetaPoint point = BetaChartPoint(grid->Cell2Str(2, i), grid->Cell2Str(3, i));
        series.AddValue(point.Label, core::format::FloatToStr(point.Value), "Beta");
    }
    series.CustomDraw(false);
    chart->update();
}

void TfrmBetaCalculator::btnIndustryLoadDataClick() {
    TBetaInputs in = Inputs(true);
    if (const std::optional<std::string> refused = CheckBetaIndustry(in)) {
        Message(*refused);
        if (in.Percent.size() >= 10)
            SetTextOf("edtInsIndustryPercent", "0.00");
        return;
    }
    std::vector<std::pair<std::string, std::string>> empty;
    for (const char* caption : kIndustryResultCaptions)
        empty.emplace_back(caption, "-");
    SetResultRows("grdIndutryResult", empty);
    SetTextOf("edtInsIndustryPercent", BetaPercentText(in.Percent));
    if (auto* button = qobject_cast<QPushButton*>(Component("btnIndustryLoadData")))
        button->setEnabled(false);
    LoadGrid("c6", IndustryBetaCommand(in));
}

void TfrmBetaCalculator::FillIndustryResult() {
    const std::optional<std::vector<std::string>> row = FirstRow("c6");
    const QComboBox* regular = Combo("cbbIndCBIndustryRegular");
    const TBetaIndustryResult result =
        BetaIndustryResult(row ? &*row : nullptr, TextOf("cbWeight"), regular ? regular->currentIndex() : 0);
    std::vector<std::pair<std::string, std::string>> rows;
    for (const TResultRow& r : result.Rows)
        rows.emplace_back(r.Caption, r.Value);
    SetResultRows("grdIndutryResult", rows);
    SetTextOf("lbHint", result.Hint);
    if (auto* button = qobject_cast<QPushButton*>(Component("btnIndustryLoadData")))
        button->setEnabled(true);
}

void TfrmBetaCalculator::btnExportExcelClick() {
    if (FBetaType == TBetaType::tIndustry)
        ExportIndustry();
    else
        ExportCompany();
}

void TfrmBetaCalculator::ExportCompany() {
    TZrURCF9Grid* c5 = Grid("c5");
    if (!c5 || c5->VisibleNodeCount() == 0) {
        Message("请先提取数据!");
        return;
    }
    try {
        std::vector<TExportCell> process = {
            {1, 2, CodeBeforeDot(TextOf("lbCode")), true},
            {1, 3, CodeBeforeDot(TextOf("lbIndex")), true},
            {2, 1, "日期", false},
            {2, 2, TextOf("LabelStockName"), true},
            {2, 3, TextOf("cbbIndCBIndex"), true},
        };
        const int rows = c5->VisibleNodeCount();
        SortBetaProcessByDate(*c5);
        for (int i = 0; i < c5->VisibleNodeCount(); ++i) {
            process.push_back({i + 3, 1, c5->Cell2Str(1, i), true});
            process.push_back({i + 3, 2, BetaProcessPercent(c5->Cell2Str(2, i)), false});
            process.push_back({i + 3, 3, BetaProcessPercent(c5->Cell2Str(3, i)), false});
        }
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
        Error(e.what());
    }
}

void TfrmBetaCalculator::ExportIndustry() {
    TZrURCF9Grid* c6 = Grid("c6");
    if (!c6 || c6->VisibleNodeCount() == 0) {
        Message("请先提取数据!");
        return;
    }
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
    WriteWorkbook("IndustryBeta",
                  {{"计算结果", BetaIndustrySummary([this](std::string_view AName) { return ControlText(AName); }, grid,
                                                    c6->VisibleNodeCount())},
                   {"过程数据", BetaIndustryProcess(copy)}});
}

}  // namespace reportcentre::calc::ui
