/*
 * Builds the history forms and turns their filter controls into query commands. The two trade
 * forms share one layout and one filter, and differ in their columns and in the flag given to
 * HistoryTradeCMD; the quote form instead extends the best-quote form with dates, an institution
 * and its own command. Constructors make the controls, and AfterConstruction then sets the dates,
 * fills the grid and connects the buttons. The trade forms create their check lists late, so
 * HistoryFilter makes sure of them before reading any.
 */
#include "bond/quotes/ui/ufrmBQHistoryForms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "bond/base/ui/uZrB1UiUtils.h"
#include "bond/quotes/ui/uZrBQControls.h"
#include "bond/quotes/ui/uZrBQGridExport.h"
#include "bond/quotes/ui/ufrmBQFilter.h"
#include "core/datetime/ServerClock.h"
#include "core/ui/ZrQtBoundary.h"
#include "export/zmcombo/uZrZMComboBox.h"
#include "screener/broker/PelmoResponse.h"

namespace bond::quotes::ui {

namespace {

QString historyText(const char* AText) { return QString::fromUtf8(AText); }

QDate serverDate(const TBQFormEnv& AEnv, int ADaysBack) { return BQServerDate(AEnv, ADaysBack); }
std::string ymdOf(const QDateEdit* AEdit) { return BQYmdOf(AEdit); }
QDateEdit* datePicker(QWidget* AParent) { return NewBQDatePicker(AParent); }
QToolButton* toolButton(QWidget* AParent, const char* AText, const char* AName) {
    return NewBQToolButton(AParent, AText, AName);
}

}  // namespace

// Makes controls only. The grid waits for AfterConstruction, because a virtual BuildColumns called
// from this constructor would not reach the override in TfrmBQHisDealForm.
TfrmBQHisHQForm::TfrmBQHisHQForm(TBQFormEnv AEnv, QWidget* AParent) : TfrmBQBaseWorkForm(std::move(AEnv), AParent) {
    setObjectName(QStringLiteral("frmBQHisHQForm"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* toolbar = new QWidget(this);
    auto* tools = new QHBoxLayout(toolbar);
    tools->setContentsMargins(2, 2, 2, 2);
    tbHisHQQuery = toolButton(toolbar, "提取数据", "tbHisHQQuery");
    tbHisHQExportExcel = toolButton(toolbar, "导出Excel", "tbHisHQExportExcel");
    tools->addWidget(tbHisHQQuery);
    tools->addWidget(tbHisHQExportExcel);
    tools->addStretch();
    layout->addWidget(toolbar);
    auto* panel = new QWidget(this);
    auto* bar = new QGridLayout(panel);
    bar->setContentsMargins(4, 2, 4, 2);
    auto label = [&](const char* AText, int ARow, int ACol) {
        bar->addWidget(new QLabel(historyText(AText), panel), ARow, ACol);
    };
    // Makes an empty holder of fixed height with a margin-free layout. InitComBox later hands
    // these holders to MakeCheckList, so the bar keeps its shape before the lists exist.
    auto slot = [&](int ARow, int ACol) {
        auto* w = new QWidget(panel);
        w->setMinimumWidth(130);
        w->setFixedHeight(22);
        (new QHBoxLayout(w))->setContentsMargins(0, 0, 0, 0);
        bar->addWidget(w, ARow, ACol);
        return w;
    };
    label("债券类型", 0, 0);
    pnlBondKind = slot(0, 1);
    label("债券代码", 0, 2);
    edtBondCode = new QLineEdit(panel);
    edtBondCode->setObjectName(QStringLiteral("edtBondCode"));
    // textEdited fires for the user's input but not for setText, so writing the upper-case text
    // back does not call this handler again. setText also moves the cursor to the end; without
    // restoring it, typing in the middle of a code would jump there after one character.
    connect(edtBondCode, &QLineEdit::textEdited, this, [this](const QString& AText) {
        const int at = edtBondCode->cursorPosition();
        edtBondCode->setText(AText.toUpper());
        edtBondCode->setCursorPosition(at);
    });
    bar->addWidget(edtBondCode, 0, 3);
    label("票息类别", 0, 4);
    cbInterestType = new QComboBox(panel);
    for (const char* t : {"全部债券", "固息债", "浮息债", "含期权债券"})
        cbInterestType->addItem(historyText(t));
    bar->addWidget(cbInterestType, 0, 5);
    btnMoreSel = new QPushButton(historyText("更多筛选"), panel);
    bar->addWidget(btnMoreSel, 0, 6);
    label("债券评级", 1, 0);
    pnlRating = slot(1, 1);
    label("主体评级", 1, 2);
    pnlZTRating = slot(1, 3);
    label("起始日期", 1, 4);
    dtpFrom = datePicker(panel);
    bar->addWidget(dtpFrom, 1, 5);
    label("截止日期", 1, 6);
    dtpTo = datePicker(panel);
    bar->addWidget(dtpTo, 1, 7);
    ckRateFunctions = new QCheckBox(historyText("含权债行权指标"), panel);
    bar->addWidget(ckRateFunctions, 1, 8);
    bar->setColumnStretch(9, 1);
    layout->addWidget(panel);
    pnlWorkSpace = new QWidget(this);
    layout->addWidget(pnlWorkSpace, 1);
    // These pickers feed eventFilter, which does not look at which object it watches. Another
    // widget given this filter would trigger the same focus hooks.
    for (QDateEdit* d : {dtpFrom, dtpTo})
        d->installEventFilter(this);
}

void TfrmBQHisHQForm::AfterConstruction() {
    // The default range ends one day back and starts five days back from the server's date, so the
    // current day is left out.
    dtpTo->setDate(serverDate(Env(), 1));
    dtpFrom->setDate(serverDate(Env(), 5));
    FMainGrid = CreateGridView(pnlWorkSpace, "BQHistoryTrade");
    // The grid must exist by now, since BuildColumns adds its bands to FMainGrid.
    BuildColumns();
    FMainGrid->bqGrid().OnGridFocusedNodeChange = [this](widgets::TZrF9DataGrid*, TZrF9DataGridNode*,
                                                         TZrF9DataGridNode* ANode) {
        core::Guarded(this, [&] { SetCurrentCode(BQNodeCode(FMainGrid->bqGrid(), ANode)); });
    };
    FMainGrid->bqGrid().DrawDataCellType = kBQDrawColoured;
    FMainGrid->refresh();
    // Takes the end date as its reference, so it has to follow the setting of dtpTo above.
    ResetFilterCondition(FFilterCondition, ymdOf(dtpTo));
    connect(tbHisHQQuery, &QToolButton::clicked, this, [this] { core::Guarded(this, [this] { QueryMainGrid(); }); });
    connect(tbHisHQExportExcel, &QToolButton::clicked, this,
            [this] { core::Guarded(this, [this] { ExportBQGridToExcel(&FMainGrid->bqGrid(), this); }); });
    connect(ckRateFunctions, &QCheckBox::clicked, this,
            [this] { core::Guarded(this, [this] { ckRateFunctionsClick(); }); });
    connect(btnMoreSel, &QPushButton::clicked, this, [this] { core::Guarded(this, [this] { btnMoreSelClick(); }); });
}

void TfrmBQHisHQForm::BuildColumns() {
    AddBQBand(FMainGrid->bqGrid(), "",
              {"序号", "债券代码", "债券简称", "剩余年限", "成交日期", "交易方式", "收盘净价", "收盘收益率",
               "成交量(万元)", "涨跌幅(%)", "加权平均净价", "加权平均收益率", "开盘净价", "最高净价", "最低净价",
               "开盘收益率", "最高收益率", "最低收益率"});
    // This band starts without columns and must stay the last one: ticking ckRateFunctions fills
    // the last band, and unticking empties it.
    AddBQBand(FMainGrid->bqGrid(), "含权债行权指标(中债)", {});
}

// Adds a band of basic figures between the main one and the option band, so the option band is
// still last, as the inherited ckRateFunctionsClick requires.
void TfrmBQHisDealForm::BuildColumns() {
    AddBQBand(FMainGrid->bqGrid(), "",
              {"序号", "债券代码", "债券简称", "剩余年限", "成交日期", "成交时间", "交易方式", "收盘净价", "收盘收益率",
               "累计成交量(万元)", "涨跌幅(%)", "加权平均净价", "加权平均收益率"});
    AddBQBand(FMainGrid->bqGrid(), "基础指标", {"票面利率/参考利率(%)", "中债理论净价", "债券评级", "主体评级"});
    AddBQBand(FMainGrid->bqGrid(), "含权债行权指标(中债)", {});
}

void TfrmBQHisHQForm::AddOptionColumns() {
    TZrBQGrid& grid = FMainGrid->bqGrid();
    if (grid.Bands().Count() == 0)
        return;
    TZrBandItem* last = grid.Bands().GetBand(grid.Bands().Count() - 1);
    // Each column is created in the grid's column list and then placed in the band, so removing it
    // later takes both steps too.
    for (const char* caption : {"行权年限", "行权净价"})
        last->AddColumn(grid.Columns().AddColumn(caption));
}

// Ticking appends two columns without looking for earlier ones, so this must run once for each
// change of the box. A second call while it is ticked would add the same pair again.
void TfrmBQHisHQForm::ckRateFunctionsClick() {
    FThread.check();
    TZrBQGrid& grid = FMainGrid->bqGrid();
    if (ckRateFunctions->isChecked()) {
        AddOptionColumns();
    } else if (grid.Bands().Count() >= 2) {
        // At least two bands are required here; with a single band the last one would be the main
        // band, and its columns would be removed.
        TZrBandItem* last = grid.Bands().GetBand(grid.Bands().Count() - 1);
        std::vector<TZrF9DataGridColumn*> columns;
        // The column pointers are copied out first, because after Clear the band can no longer
        // list them. For the two option columns the vector holds two entries, and both are then
        // removed from the grid.
        for (int i = 0; i < last->Count(); ++i)
            columns.push_back(last->GetColumn(i));
        last->Clear();
        for (TZrF9DataGridColumn* c : columns)
            grid.Columns().RemoveColumn(c);
    }
    FMainGrid->refresh();
}

// Runs when the form's tab is opened and again for each filter that is read, so it has to bear
// repeated calls.
void TfrmBQHisHQForm::InitComBox() {
    MakeCheckList(cbBondType, pnlBondKind, "请选择债券", GetBQBondTypes());
    MakeCheckList(FCKRating, pnlRating, "请选择债券评级", BQRatings());
    MakeCheckList(FCKZTRating, pnlZTRating, "请选择主体评级", BQIssuerRatings());
}

TBQHistoryFilter TfrmBQHisHQForm::HistoryFilter() {
    FThread.check();
    // The three check lists start as null pointers and are dereferenced below, so they must be
    // made first. This also covers a query started before the tab change has created them.
    InitComBox();
    TBQHistoryFilter f;
    f.From = ymdOf(dtpFrom);
    f.To = ymdOf(dtpTo);
    f.ShowOptionBonds = ckRateFunctions->isChecked();
    f.BondType = GetCheckedText(*cbBondType);
    f.CouponType = base::ui::GetComboSelectedText(*cbInterestType);
    f.Rating = GetCheckedText(*FCKRating);
    f.ZTRating = GetCheckedText(*FCKZTRating);
    f.Code = edtBondCode->text().toStdString();
    f.FilterText = GetFilterText(FFilterCondition);
    return f;
}

void TfrmBQHisHQForm::QueryMainGrid() { DoQuery(*FMainGrid, HistoryTradeCMD(false, HistoryFilter()), 0, false, false); }

// The flag true asks for single trades where the base form passes false for daily ones; filter and
// grid handling are the same.
void TfrmBQHisDealForm::QueryMainGrid() {
    DoQuery(*FMainGrid, HistoryTradeCMD(true, HistoryFilter()), 0, false, false);
}

void TfrmBQHisHQForm::btnMoreSelClick() {
    btnMoreSel->setEnabled(false);
    // The dialog edits a copy, so cancelling leaves the stored condition as it was.
    // RunFilterDialog, when set, takes the place of the built-in dialog. The button stays disabled
    // meanwhile, so a second dialog cannot be opened from it.
    TBQFilterCondition condition = FFilterCondition;
    const bool ok = RunFilterDialog ? RunFilterDialog(condition) : TfrmBQFilter::Execute(this, condition, ymdOf(dtpTo));
    if (ok) {
        FFilterCondition = condition;
        QueryMainGrid();
    }
    btnMoreSel->setEnabled(true);
}

bool TfrmBQHisHQForm::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AEvent->type() == QEvent::FocusIn && FEditEnter)
        core::Guarded(this, [this] { FEditEnter(); });
    else if (AEvent->type() == QEvent::FocusOut && FEditExit)
        core::Guarded(this, [this] { FEditExit(); });
    // The event is passed on after the hook has run, so the picker still handles its own focus
    // change.
    return TfrmBQBaseWorkForm::eventFilter(AWatched, AEvent);
}

// --- the bilateral quotes of the past -------------------------------------------------

TfrmBQHisQuoteForm::TfrmBQHisQuoteForm(TBQFormEnv AEnv, QWidget* AParent)
    : TfrmBQBestQuoteForm(std::move(AEnv), AParent, kHistoryQuoteMainGrid) {
    setObjectName(QStringLiteral("frmBQHisQuoteForm"));
    // The new controls are appended to the layout the base form has already given pnlExtra, so
    // they follow whatever it holds.
    QLayout* extra = pnlExtra->layout();
    extra->addWidget(new QLabel(historyText("起始日期"), pnlExtra));
    dtpFrom = datePicker(pnlExtra);
    extra->addWidget(dtpFrom);
    extra->addWidget(new QLabel(historyText("截止日期"), pnlExtra));
    dtpTo = datePicker(pnlExtra);
    extra->addWidget(dtpTo);
    extra->addWidget(new QLabel(historyText("报价机构"), pnlExtra));
    cbOrg = new QComboBox(pnlExtra);
    // QComboBox makes its first item current, so this blank entry is the selection until another
    // one is chosen.
    cbOrg->addItem(QString());
    extra->addWidget(cbOrg);
    tbHisHQQuery = toolButton(pnlExtra, "提取数据", "tbHisHQQuery");
    tbHisHQExportExcel = toolButton(pnlExtra, "导出Excel", "tbHisHQExportExcel");
    extra->addWidget(tbHisHQQuery);
    extra->addWidget(tbHisHQExportExcel);
}

void TfrmBQHisQuoteForm::AfterConstruction() {
    // The base step comes first, because the lines below change the grid and controls it sets up.
    TfrmBQBestQuoteForm::AfterConstruction();
    // The detail tabs are hidden, and the class overrides QueryDetailGrid with an empty body, so
    // selecting a quote fetches no details.
    RzPageControl1->hide();
    lblFirstChoice->hide();
    cmbFirstChoice->hide();
    RzLabel1->hide();
    // Unlike the trade forms, this range includes the current day: it runs from seven days back to
    // zero.
    dtpTo->setDate(serverDate(Env(), 0));
    dtpFrom->setDate(serverDate(Env(), 7));
    if (FMainGrid->bqGrid().Bands().Count() > 0)
        FMainGrid->bqGrid().Bands().GetBand(0)->Caption.clear();
    connect(tbHisHQQuery, &QToolButton::clicked, this, [this] { core::Guarded(this, [this] { QueryMainGrid(); }); });
    connect(tbHisHQExportExcel, &QToolButton::clicked, this,
            [this] { core::Guarded(this, [this] { ExportBQGridToExcel(&FMainGrid->bqGrid(), this); }); });
    QueryOrgs();
}

void TfrmBQHisQuoteForm::QueryOrgs() { QueryBQOrganizations(*this, *cbOrg); }

std::string TfrmBQHisQuoteForm::GetMainGridCMD() {
    TBQHistoryFilter f;
    f.From = ymdOf(dtpFrom);
    f.To = ymdOf(dtpTo);
    // cbBondType may still be null here, and "全部" then stands in for the checked text. The rating
    // lists are passed on as pointers and not dereferenced in this method.
    f.BondType = cbBondType ? GetCheckedText(*cbBondType) : std::string("全部");
    f.CouponType = base::ui::GetComboSelectedText(*cbInterestType);
    f.Rating = GetCheckSelection(FCKRating);
    f.ZTRating = GetCheckSelection(FCKZTRating);
    f.Code = edtBondCode->text().toStdString();
    f.FilterText = GetFilterText(FFilterCondition);
    // cmbFirstChoice is hidden on this form, yet its current index still goes into the command.
    return HistoryQuoteCMD(RequestBands(), f, cmbFirstChoice->currentIndex(), cbOrg->currentText().toStdString());
}

}  // namespace bond::quotes::ui
