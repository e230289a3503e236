/*
 * Runs the convertible-bond calculator: inputs at the top, fifteen read-only results below them,
 * and a list of saved results. Focus events reach eventFilter, which records an input's text on
 * entry and compares it on exit. A change that counts goes through ChangeRule, which empties the
 * results and calls Calculate. That queries the hidden FCalcGrid, whose command hook appends the
 * current inputs, and ShowResults copies the first row of the answer into the boxes. The grids
 * need InitGrid first: Calculate does nothing while the report name is empty, and saving does
 * nothing while the list has no bands.
 */
#include "bond/analytics/ui/ufrmCBACalculatorFrame.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "bond/analytics/uZrCBACommands.h"
#include "bond/analytics/ui/uZrCBAUiText.h"
#include "bond/base/uZrB1Utils.h"
#include "bond/base/uZrCBAThread.h"
#include "bond/base/ui/uZrB1Grid.h"
#include "bond/base/ui/uZrB1GridExport.h"
#include "bond/base/ui/uZrB1GridView.h"
#include "bond/base/ui/uZrB1NumberEdit.h"
#include "bond/base/ui/uZrB1UiHooks.h"
#include "core/ui/ZrQtBoundary.h"
#include "platform/text/Text.h"

namespace bond::analytics::ui {

using base::ui::TZrB1Grid;
using base::ui::TZrB1GridView;
using base::ui::TZrF9DataGridNode;

namespace {

// The combo box takes these in this order and the command carries the chosen index, not the text,
// so moving an entry changes what is asked for. Entry 0 is the default that each reset goes back
// to.
constexpr const char* kCurves[8] = {"上交所企债即期利率曲线(Zelm)",        "交易所固定利率企业债收益率曲线(AAA)",
                                    "银行间固定利率企业债收益率曲线(AAA)", "银行间固定利率企业债收益率曲线(AA+)",
                                    "银行间固定利率企业债收益率曲线(AA)",  "银行间固定利率企业债收益率曲线(AA-)",
                                    "银行间固定利率企业债收益率曲线(A+)",  "银行间固定利率企业债收益率曲线(A)"};

// One result box: its object name, its caption and the column of the answer that fills it.
struct TResult {
    const char* Name;
    const char* Label;
    const char* Column;
};
// The order is fixed by more than the layout: the constructor picks edtConvPrice, edtCurYield and
// others out of Results by index. An entry inserted in the middle shifts those, and the loops here
// and in ShowResults count to 15.
constexpr TResult kResults[15] = {{"edtSurplusTerm", "剩余期限(年)", "leftTime"},
                                  {"edtDistillDay", "提取日期", "getdate"},
                                  {"edtAccruedInterest", "应计利息(元)", "accruedInterest"},
                                  {"edtConvPrice", "转股价(元)", "covertStockPrice"},
                                  {"edtCurYield", "当期收益率(%)", "curYield"},
                                  {"edtConvScale", "转股比例", "covertStockRate"},
                                  {"edtMatureYield", "到期收益率(%)", "currYTM"},
                                  {"edtConvValue", "转换价值(元)", "changeValue"},
                                  {"edtBondValue", "纯债价值(元)", "bondValue"},
                                  {"edtConvOverflowPrice", "转股溢价(元)", "covertStockOverPrice"},
                                  {"edtBondOverflowPrice", "纯债溢价(元)", "bondOverPrice"},
                                  {"edtConvOverflowPriceRate", "转股溢价率(%)", "covertStockOverRate"},
                                  {"edtBondOverflowPriceRate", "纯债溢价率(%)", "bondOverRate"},
                                  {"edtParityOverflowPriceRate", "平价底价溢价率(%)", "parOverRate"},
                                  {"edtArbitrageSpace", "套利空间(元)", "arbitrageSpace"}};

// Day 0 is 1899-12-30 and the cast drops the time of day, so 2.75 gives 1900-01-01. The calls to
// daysTo from the same date in this frame are the reverse conversion.
QDate dateOf(TDateTime ADay) { return QDate(1899, 12, 30).addDays(static_cast<qint64>(ADay)); }

}  // namespace

// Builds the widgets, then connects the signals, then sets the starting values. AEnv is moved into
// FEnv, so the body must read FEnv. Nothing is calculated here; the first query comes from
// InitGrid.
TfrmCBACalculatorFrame::TfrmCBACalculatorFrame(TCBAEnv AEnv, QWidget* AParent)
    : TfrmB1BaseFrame(AParent), FEnv(std::move(AEnv)) {
    setObjectName(QStringLiteral("frmCBACalculator"));
    ModuleName = base::kCBAModule.DataModuleName;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    auto* top = new QWidget(this);
    auto* form = new QGridLayout(top);
    form->setContentsMargins(0, 0, 0, 0);
    form->addWidget(new QLabel(q("证券代码"), top), 0, 0);
    edtSecurityID = new QLineEdit(top);
    edtSecurityID->setObjectName(QStringLiteral("edtSecurityID"));
    edtSecurityID->installEventFilter(this);
    form->addWidget(edtSecurityID, 0, 1);
    form->addWidget(new QLabel(q("分析日"), top), 0, 2);
    dtpAnalyseDay = new QDateEdit(top);
    dtpAnalyseDay->setObjectName(QStringLiteral("dtpAnalyseDay"));
    dtpAnalyseDay->setCalendarPopup(true);
    dtpAnalyseDay->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtpAnalyseDay->setMinimumDate(QDate(1900, 1, 1));
    dtpAnalyseDay->installEventFilter(this);
    form->addWidget(dtpAnalyseDay, 0, 3);
    rbCurCurve = new QRadioButton(q("即期曲线法"), top);
    rbCurCurve->setObjectName(QStringLiteral("rbCurCurve"));
    form->addWidget(rbCurCurve, 1, 0);
    cbbSelectCurve = new QComboBox(top);
    cbbSelectCurve->setObjectName(QStringLiteral("cbbSelectCurve"));
    // Filled before currentIndexChanged is connected, so the jump from no entry to entry 0 does
    // not run cbbSelectCurveChange.
    for (const char* c : kCurves)
        cbbSelectCurve->addItem(q(c));
    cbbSelectCurve->installEventFilter(this);
    form->addWidget(cbbSelectCurve, 1, 1);
    form->addWidget(new QLabel(q("曲线平移(bp)"), top), 1, 2);
    edtCurveMove = NewNumberEdit(top, "edtCurveMove", {kCBANumberFormat});
    form->addWidget(edtCurveMove, 1, 3);
    rbAtTermCurve = new QRadioButton(q("到期收益率法(%)"), top);
    rbAtTermCurve->setObjectName(QStringLiteral("rbAtTermCurve"));
    form->addWidget(rbAtTermCurve, 2, 0);
    edtAtTermCurve = NewNumberEdit(top, "edtAtTermCurve", {kCBARateFormat, -100.0, 100.0});
    form->addWidget(edtAtTermCurve, 2, 1);
    form->addWidget(new QLabel(q("转债价格(元)"), top), 3, 0);
    edtCBPrice = NewNumberEdit(top, "edtCBPrice", {kCBANumberFormat, std::nullopt, kCBAMaxPrice});
    form->addWidget(edtCBPrice, 3, 1);
    form->addWidget(new QLabel(q("股票价格(元)"), top), 3, 2);
    edtStockPrice = NewNumberEdit(top, "edtStockPrice", {kCBANumberFormat, std::nullopt, kCBAMaxPrice});
    form->addWidget(edtStockPrice, 3, 3);
    // Two results to a row from row 4, each a label with its box to the right. For i = 5 the row
    // is 4 + 2 = 6 and the label column 2, so the box is in column 3; i = 14 ends alone in row 11,
    // which leaves row 12 for the save button.
    for (int i = 0; i < 15; ++i) {
        const int r = 4 + i / 2, c = (i % 2) * 2;
        form->addWidget(new QLabel(q(kResults[i].Label), top), r, c);
        auto* e = new QLineEdit(top);
        e->setObjectName(q(kResults[i].Name));
        e->setReadOnly(true);
        form->addWidget(e, r, c + 1);
        Results[std::size_t(i)] = e;
    }
    // Second names for boxes already in Results, used when a result is saved. The indexes must
    // follow kResults.
    edtConvPrice = Results[3];
    edtCurYield = Results[4];
    edtConvValue = Results[7];
    edtBondValue = Results[8];
    edtConvOverflowPriceRate = Results[11];
    edtParityOverflowPriceRate = Results[13];
    edtArbitrageSpace = Results[14];
    btnSaveResult = new QPushButton(q("保存结果"), top);
    btnSaveResult->setObjectName(QStringLiteral("btnSaveResult"));
    form->addWidget(btnSaveResult, 12, 3);
    outer->addWidget(top);

    auto* listBar = new QHBoxLayout;
    listBar->addWidget(new QLabel(q("计算明细"), this));
    listBar->addStretch();
    btnExportToExcel = new QPushButton(q("导出Excel"), this);
    btnExportToExcel->setObjectName(QStringLiteral("btnExportToExcel"));
    listBar->addWidget(btnExportToExcel);
    outer->addLayout(listBar);
    FSaveListGrid = new TZrB1GridView(this);
    FSaveListGrid->setObjectName(QStringLiteral("FSaveListGrid"));
    FSaveListGrid->b1Grid().ConfigName = "CBASaveListGrid";
    outer->addWidget(FSaveListGrid, 1);
    // A strip two pixels high that receives the focus when Return is pressed in an input, which
    // makes that input lose it and run its exit rule.
    pnlBottom = new QWidget(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    pnlBottom->setFocusPolicy(Qt::StrongFocus);
    pnlBottom->setFixedHeight(2);
    outer->addWidget(pnlBottom);
    // Stays hidden: it serves to run the query and hold its answer, which ShowResults reads.
    FCalcGrid = new TZrB1GridView(this);
    FCalcGrid->setObjectName(QStringLiteral("FCalcGrid"));
    FCalcGrid->hide();
    FCalcGrid->b1Grid().ConfigName = "CBACalculator";
    // Reads the widgets when the command is put together, so whatever must not be sent has to be
    // cleared before Calculate is called. The input of the method not in use holds "-" and is
    // passed on as that text.
    FCalcGrid->b1Grid().OnModifyCommand = [this](TZrB1Grid&, std::string& ACommand) {
        ACommand +=
            CBACalcParams({textOf(edtSecurityID), cbbSelectCurve->currentIndex(), CBAYmd(dtpAnalyseDay->date()),
                           textOf(edtCurveMove), textOf(edtCBPrice), textOf(edtStockPrice), textOf(edtAtTermCurve)});
    };

    pmPopMenu = new QMenu(this);
    mniDelete = pmPopMenu->addAction(q("删除"));
    mniClear = pmPopMenu->addAction(q("清空"));
    pmPopMenu->addSeparator();
    mniExportToExcel = pmPopMenu->addAction(q("导出Excel"));
    FSaveListGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FSaveListGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& APos) { pmPopMenu->popup(FSaveListGrid->mapToGlobal(APos)); });
    connect(mniDelete, &QAction::triggered, this, [this] { core::Guarded(this, [this] { mniDeleteClick(); }); });
    connect(mniClear, &QAction::triggered, this, [this] { core::Guarded(this, [this] { mniClearClick(); }); });
    connect(mniExportToExcel, &QAction::triggered, this,
            [this] { core::Guarded(this, [this] { btnExportToExcelClick(); }); });
    connect(btnExportToExcel, &QPushButton::clicked, this,
            [this] { core::Guarded(this, [this] { btnExportToExcelClick(); }); });
    connect(btnSaveResult, &QPushButton::clicked, this,
            [this] { core::Guarded(this, [this] { btnSaveResultClick(); }); });
    // clicked comes from the user's click and not from setChecked, so the handlers can set both
    // buttons without calling each other.
    connect(rbCurCurve, &QRadioButton::clicked, this, [this] { core::Guarded(this, [this] { rbCurCurveClick(); }); });
    connect(rbAtTermCurve, &QRadioButton::clicked, this,
            [this] { core::Guarded(this, [this] { rbAtTermCurveClick(); }); });
    // This signal also fires when code changes the index. That is why the resets block the combo
    // box's signals and update FOldSelectCurve themselves.
    connect(cbbSelectCurve, &QComboBox::currentIndexChanged, this,
            [this] { core::Guarded(this, [this] { cbbSelectCurveChange(); }); });

    edtSecurityID->setText(QString::fromStdString(base::GetDefaultConvertibleBond(FEnv.Context)));
    FOldSelectCurve = kCurves[0];
    const QDate today = CBAServerDate(FEnv);
    dtpAnalyseDay->setDate(
        dateOf(base::GetLatestTradeDate(FEnv.Context, static_cast<double>(QDate(1899, 12, 30).daysTo(today)))));
    FOldZelmCode = textOf(edtSecurityID);
    rbCurCurveClick();
}

TfrmCBACalculatorFrame::~TfrmCBACalculatorFrame() = default;

// For number inputs: the event filter installed here is what brings their focus changes to
// NumberEnter and NumberExit. An edit made without it would never trigger a calculation.
base::ui::TZrB1NumberEdit* TfrmCBACalculatorFrame::NewNumberEdit(QWidget* AParent, const char* AName,
                                                                 base::ui::TZrB1NumberFormat AFormat) {
    auto* e = new base::ui::TZrB1NumberEdit(std::move(AFormat), AParent);
    e->setObjectName(QString::fromUtf8(AName));
    e->installEventFilter(this);
    return e;
}

// Loads the layouts of both grids. The calculation grid's callback starts the first calculation
// with the inputs as they are then; the saved list needs no follow-up.
void TfrmCBACalculatorFrame::InitGrid() {
    FThread.check();
    LoadB1GridConfig(FEnv.Threads, base::kCBAModule, *FCalcGrid, [this] { Calculate(); });
    LoadB1GridConfig(FEnv.Threads, base::kCBAModule, *FSaveListGrid, nullptr);
}

// Puts a code in the edit without resetting the other inputs or calculating. The old code is set
// along with it, so the new one does not count as a change made by the user. A blank value is
// ignored.
void TfrmCBACalculatorFrame::SetFirstSelectedZelmCode(const std::string& AValue) {
    if (platform::text::trim(AValue).empty())
        return;
    FFirstSelectedZelmCode = AValue;
    if (textOf(edtSecurityID) != AValue) {
        edtSecurityID->setText(QString::fromStdString(AValue));
        FOldZelmCode = AValue;
    }
}

// Unlike SetFirstSelectedZelmCode this acts as if the user had entered another bond: it resets the
// day, curve and prices and recalculates. A blank code, or the one already in the edit, changes
// nothing there.
void TfrmCBACalculatorFrame::SetCurQuoteSelectedZelmCode(const std::string& AValue) {
    if (platform::text::trim(AValue).empty())
        return;
    FCurQuoteSelectedZelmCode = AValue;
    FOldZelmCode = textOf(edtSecurityID);
    if (FOldZelmCode != AValue) {
        edtSecurityID->setText(QString::fromStdString(AValue));
        // Must come after setText and before ChangeRule: ChangeRule reads the code from the edit,
        // and the query it starts would otherwise carry the previous bond's prices.
        ResetForNewBond();
        ChangeRule(FOldZelmCode, AValue);
    }
}

void TfrmCBACalculatorFrame::ClearResults() {
    for (QLineEdit* e : Results)
        e->clear();
}

void TfrmCBACalculatorFrame::Calculate() {
    FThread.check();
    TZrB1Grid& grid = FCalcGrid->b1Grid();
    if (grid.ReportName.empty())
        return;
    // Drops the previous answer, since ShowResults takes the first row it finds.
    grid.Nodes().Clear();
    QueryB1Grid(FEnv.Threads, base::kCBAModule, *FCalcGrid, [this] { ShowResults(); });
}

// Runs when the query is done. Without a row it leaves the boxes alone, which ChangeRule has
// already emptied. A column the grid does not have gives an empty text.
void TfrmCBACalculatorFrame::ShowResults() {
    TZrB1Grid& grid = FCalcGrid->b1Grid();
    TZrF9DataGridNode* first = FirstShownRow(grid);
    if (!first)
        return;
    const auto cell = [&](const char* AColumn) {
        const auto* column = grid.GetColumn(AColumn);
        return QString::fromStdString(column ? grid.GetCellDisplayStr(column, first) : std::string());
    };
    for (int i = 0; i < 15; ++i)
        Results[std::size_t(i)]->setText(cell(kResults[i].Column));
    // Number edits hold numbers: an answer's text that is none empties them.
    const auto number = [&](base::ui::TZrB1NumberEdit* AEdit, const char* AColumn) {
        if (const std::optional<double> v = platform::text::parseGroupedDecimal(cell(AColumn).toStdString()))
            AEdit->SetValue(*v);
        else
            AEdit->clear();
    };
    // The prices are inputs too: emptied for a new bond or day, they are filled here from the
    // answer, and the next query sends them back.
    number(edtCBPrice, "covertPrice");
    number(edtStockPrice, "stockPrice");
    // Under the yield method this edit is disabled and shows "-", which the answer must not
    // overwrite.
    if (edtCurveMove->isEnabled())
        number(edtCurveMove, "BP");
}

// The common end of the exit rules. CBACalcChangeDue decides from the old text, the new text and
// the current code whether to calculate. The results are emptied first, so figures for the old
// inputs do not stand beside the new ones while the query runs.
void TfrmCBACalculatorFrame::ChangeRule(const std::string& AOld, const std::string& ANew) {
    if (!CBACalcChangeDue(AOld, ANew, textOf(edtSecurityID)))
        return;
    ClearResults();
    Calculate();
}

// Returns the inputs tied to a bond to their defaults: latest trade date, first curve, no shift,
// no prices. The chosen method and the yield stay. It does not calculate; callers follow it with
// ChangeRule.
void TfrmCBACalculatorFrame::ResetForNewBond() {
    const QDate today = CBAServerDate(FEnv);
    const QSignalBlocker quietDay(dtpAnalyseDay);
    dtpAnalyseDay->setDate(
        dateOf(base::GetLatestTradeDate(FEnv.Context, static_cast<double>(QDate(1899, 12, 30).daysTo(today)))));
    // Without the blocker, going from curve 3 to 0 would run cbbSelectCurveChange and could start
    // a query before the prices below are cleared. As the handler is skipped, FOldSelectCurve is
    // set by hand.
    const QSignalBlocker quietCurve(cbbSelectCurve);
    cbbSelectCurve->setCurrentIndex(0);
    FOldSelectCurve = cbbSelectCurve->currentText().toStdString();
    if (edtCurveMove->isEnabled())
        edtCurveMove->clear();
    edtCBPrice->clear();
    edtStockPrice->clear();
}

// Switches to the spot-curve method: curve and shift become editable, with the shift at 0, and the
// yield is disabled and shows "-". It starts no query itself; the new method takes effect with the
// next calculation.
void TfrmCBACalculatorFrame::rbCurCurveClick() {
    rbCurCurve->setChecked(true);
    rbAtTermCurve->setChecked(false);
    cbbSelectCurve->setEnabled(true);
    edtCurveMove->setEnabled(true);
    edtCurveMove->SetValue(0);
    edtAtTermCurve->setEnabled(false);
    edtAtTermCurve->setText(QStringLiteral("-"));
    const QSignalBlocker quiet(cbbSelectCurve);
    cbbSelectCurve->setCurrentIndex(0);
    FOldSelectCurve = cbbSelectCurve->currentText().toStdString();
}

// The mirror of rbCurCurveClick: the yield becomes editable at 0 and the shift shows "-". The
// disabled curve still goes back to entry 0, because its index is part of the parameters under
// either method.
void TfrmCBACalculatorFrame::rbAtTermCurveClick() {
    rbAtTermCurve->setChecked(true);
    rbCurCurve->setChecked(false);
    cbbSelectCurve->setEnabled(false);
    edtCurveMove->setEnabled(false);
    edtCurveMove->setText(QStringLiteral("-"));
    edtAtTermCurve->setEnabled(true);
    edtAtTermCurve->SetValue(0);
    const QSignalBlocker quiet(cbbSelectCurve);
    cbbSelectCurve->setCurrentIndex(0);
    FOldSelectCurve = cbbSelectCurve->currentText().toStdString();
}

// Shows the text in the interface language under the calculator's caption. On false
// edtSecurityIDExit returns at once, without touching its widgets again.
bool TfrmCBACalculatorFrame::Message(const char* AChinese, const char* AEnglish) {
    return base::ui::ShowB1Message(this, base::GetLangText(FEnv.Context, AChinese, AEnglish),
                                   base::GetLangText(FEnv.Context, kCBACalcCaption, kCBACalcCaptionEN));
}

void TfrmCBACalculatorFrame::edtSecurityIDEnter() {
    // A blank code (emptied after a refusal) keeps the one before it.
    if (!platform::text::trim(textOf(edtSecurityID)).empty())
        FOldZelmCode = textOf(edtSecurityID);
    if (FOnSmartInput)
        FOnSmartInput(*edtSecurityID);
}

// Three outcomes. With "A" as the old code, typing convertible bond "B" resets the inputs and
// calls ChangeRule("A", "B"). A code that is no convertible bond is reported, cleared and given
// the focus again; the old code stays "A", as edtSecurityIDEnter ignores a blank edit. Leaving it
// blank then brings "A" back.
void TfrmCBACalculatorFrame::edtSecurityIDExit() {
    if (FOnSmartInputLeave)
        FOnSmartInputLeave(*edtSecurityID);
    // Read after the leave hook, so a code the hook puts into the edit is the one checked.
    std::string text = textOf(edtSecurityID);
    const bool blank = platform::text::trim(text).empty();
    if (!blank && !base::IsConvertibleBond(FEnv.Context, text)) {
        if (!Message("你输入证券不是可转债", "Please input convertible bond code"))
            return;
        edtSecurityID->clear();
        edtSecurityID->setFocus();
        return;
    }
    // Taking the old code makes the comparison below find no difference, so a blank edit does not
    // reset the day, curve and prices.
    if (blank) {
        text = FOldZelmCode;
        edtSecurityID->setText(QString::fromStdString(text));
    }
    if (text != FOldZelmCode)
        ResetForNewBond();
    ChangeRule(FOldZelmCode, text);
}

// The same text form serves for comparing days and for the day cell of a saved result.
std::string TfrmCBACalculatorFrame::DayText() const {
    return dtpAnalyseDay->date().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
}

void TfrmCBACalculatorFrame::dtpAnalyseDayEnter() {
    if (OnEditEnter)
        OnEditEnter(*this);
    FOldAnalyseDay = DayText();
}

void TfrmCBACalculatorFrame::dtpAnalyseDayExit() {
    if (OnEditExit)
        OnEditExit(*this);
    const QDate earliest(1990, 1, 1);
    // The edit accepts days from 1900 on, but a day before 1990 is raised here, before the
    // comparison: 1985-06-01 counts as 1990-01-01.
    if (dtpAnalyseDay->date() < earliest)
        dtpAnalyseDay->setDate(earliest);
    const std::string day = DayText();
    // The prices belong to the day they were fetched or typed for. They are emptied before
    // ChangeRule so that the query for the new day does not send them.
    if (day != FOldAnalyseDay) {
        edtCBPrice->clear();
        edtStockPrice->clear();
    }
    ChangeRule(FOldAnalyseDay, day);
    FOldAnalyseDay = day;
}

// The combo box acts on each change of index rather than on leaving, so the old text is kept up to
// date here and not on entry.
void TfrmCBACalculatorFrame::cbbSelectCurveChange() {
    const std::string text = cbbSelectCurve->currentText().toStdString();
    ChangeRule(FOldSelectCurve, text);
    FOldSelectCurve = text;
}

// Brings the number to its display form before remembering it, so that NumberExit compares two
// texts written the same way.
void TfrmCBACalculatorFrame::NumberEnter(QLineEdit& AEdit) {
    if (OnEditEnter)
        OnEditEnter(*this);
    if (auto* number = dynamic_cast<base::ui::TZrB1NumberEdit*>(&AEdit))
        number->Reformat();
    FOldNumber = textOf(&AEdit);
}

void TfrmCBACalculatorFrame::NumberExit(QLineEdit& AEdit) {
    if (OnEditExit)
        OnEditExit(*this);
    // Compared as it will show, so that "1" over "1.0000" is no change.
    if (auto* number = dynamic_cast<base::ui::TZrB1NumberEdit*>(&AEdit))
        number->Reformat();
    const std::string text = textOf(&AEdit);
    ChangeRule(FOldNumber, text);
    // One field serves all number edits. That works because Qt sends FocusOut to the edit being
    // left before FocusIn to the next, so the comparison is done before NumberEnter overwrites the
    // field.
    FOldNumber = text;
}

// Adds a row with the texts now in the boxes, without a new query. It needs a code and a loaded
// list layout.
void TfrmCBACalculatorFrame::btnSaveResultClick() {
    if (platform::text::trim(textOf(edtSecurityID)).empty()) {
        Message("证券代码不能为空！", "Security ID Is Null!");
        return;
    }
    TZrB1Grid& grid = FSaveListGrid->b1Grid();
    if (grid.Bands().Count() == 0)
        return;
    TZrF9DataGridNode* node = grid.Nodes().AddNode();
    // In the order of the list's columns. The row number is counted after AddNode, so the first
    // saved row gets "1".
    const std::string cells[12] = {std::to_string(grid.Nodes().Count()),
                                   textOf(edtSecurityID),
                                   DayText(),
                                   textOf(edtCBPrice),
                                   textOf(edtStockPrice),
                                   textOf(edtConvPrice),
                                   textOf(edtCurYield),
                                   textOf(edtConvValue),
                                   textOf(edtConvOverflowPriceRate),
                                   textOf(edtBondValue),
                                   textOf(edtParityOverflowPriceRate),
                                   textOf(edtArbitrageSpace)};
    // Cells go to columns by position, addressed by the column's Tag. With a layout of 10 columns
    // the last two cells are left out; columns beyond the twelfth stay empty.
    for (int c = 0; c < 12 && c < grid.Columns().ColumnCount(); ++c)
        node->SetValue(grid.Columns().GetColumn(c)->Tag(), cells[c]);
    FSaveListGrid->refresh();
}

// Removes the current row, or the first one when none is current; an empty list is left alone.
void TfrmCBACalculatorFrame::mniDeleteClick() {
    TZrB1Grid& grid = FSaveListGrid->b1Grid();
    TZrF9DataGridNode* node = grid.CurrentNode();
    if (!node && grid.Nodes().Count() > 0)
        node = grid.Nodes().GetNode(0);
    if (!node)
        return;
    grid.Nodes().RemoveNode(node);
    grid.UpdateGridLayout();
    FSaveListGrid->refresh();
}

void TfrmCBACalculatorFrame::mniClearClick() {
    TZrB1Grid& grid = FSaveListGrid->b1Grid();
    if (grid.Nodes().Count() == 0)
        return;
    auto& box = base::ui::B1UiHooks().MessageBox;
    // The question is modal: the frame may go meanwhile.
    const QPointer<TfrmCBACalculatorFrame> self(this);
    // Without a message box hook the answer counts as no, and the list is kept. After the question
    // self has to be tested before a member or the grid reference is used, since both go with the
    // frame.
    const bool sure =
        box &&
        box(this, base::GetLangText(FEnv.Context, "确信要清空所有的已存结果？", "Sure Clear Saved Result Data？"),
            base::GetLangText(FEnv.Context, kCBACalcCaption, kCBACalcCaptionEN), base::ui::TZrB1BoxKind::Question);
    if (!self || !sure)
        return;
    grid.Nodes().Clear();
    grid.UpdateGridLayout();
    FSaveListGrid->refresh();
}

void TfrmCBACalculatorFrame::btnExportToExcelClick() { base::ui::ExportB1GridToExcel(&FSaveListGrid->b1Grid(), this); }

// Turns key and focus events of the watched inputs into the enter and exit rules. Return is
// consumed here; focus events are still handed to the base class after their rule has run.
bool TfrmCBACalculatorFrame::eventFilter(QObject* AWatched, QEvent* AEvent) {
    const QEvent::Type type = AEvent->type();
    if (type == QEvent::KeyPress && static_cast<QKeyEvent*>(AEvent)->key() == Qt::Key_Return &&
        (AWatched == edtSecurityID || AWatched == dtpAnalyseDay || AWatched == edtCBPrice ||
         AWatched == edtStockPrice || AWatched == edtCurveMove || AWatched == edtAtTermCurve)) {
        // Enter leaves the input, so that its exit rule runs.
        pnlBottom->setFocus();
        return true;
    }
    if (type != QEvent::FocusIn && type != QEvent::FocusOut)
        return TfrmB1BaseFrame::eventFilter(AWatched, AEvent);
    const bool in = type == QEvent::FocusIn;
    core::Guarded(this, [&] {
        // The code edit is a QLineEdit too, so it has to be tested before the cast below, or it
        // would be treated as a number. The combo box calls the outer hooks alone, as its changes
        // are handled by cbbSelectCurveChange.
        if (AWatched == edtSecurityID)
            in ? edtSecurityIDEnter() : edtSecurityIDExit();
        else if (AWatched == dtpAnalyseDay)
            in ? dtpAnalyseDayEnter() : dtpAnalyseDayExit();
        else if (auto* edit = qobject_cast<QLineEdit*>(AWatched))
            in ? NumberEnter(*edit) : NumberExit(*edit);
        else if (AWatched == cbbSelectCurve && in && OnEditEnter)
            OnEditEnter(*this);
        else if (AWatched == cbbSelectCurve && !in && OnEditExit)
            OnEditExit(*this);
    });
    return TfrmB1BaseFrame::eventFilter(AWatched, AEvent);
}

}  // namespace bond::analytics::ui
