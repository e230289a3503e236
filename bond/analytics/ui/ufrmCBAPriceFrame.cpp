/*
 * Prices a convertible with two models from terms and parameters that are fetched by code and
 * partly editable. A new code or a changed combo queries hidden grids, whose first row is then
 * copied into the edits; the two buttons send the edits' texts back out as command parameters. Two
 * properties on an edit carry the state between these steps: "tag" is 1 once its text was changed
 * and 0 after a proposed value, and "red" marks refused input and is read by the check before
 * pricing. Focus events of the edits arrive through eventFilter.
 */
#include "bond/analytics/ui/ufrmCBAPriceFrame.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "bond/analytics/uZrCBACommands.h"
#include "bond/analytics/ui/uZrCBAUiText.h"
#include "bond/analytics/ui/ufrmCBAQueryFrame.h"
#include "bond/base/uZrB1Utils.h"
#include "bond/base/uZrCBAThread.h"
#include "bond/base/ui/uZrB1Grid.h"
#include "bond/base/ui/uZrB1GridView.h"
#include "bond/base/ui/uZrB1UiHooks.h"
#include "bond/base/ui/uZrB1UiUtils.h"
#include "core/ui/ZrQtBoundary.h"

namespace bond::analytics::ui {

using base::ui::TZrB1Grid;
using base::ui::TZrB1GridView;
using base::ui::TZrF9DataGridColumn;
using base::ui::TZrF9DataGridNode;

namespace {

constexpr const char* kHelpDocument = "可转债定价算法说明.pdf";
constexpr const char* kCalculating = "正在计算，请稍候...";

}  // namespace

TfrmCBAPriceFrame::TfrmCBAPriceFrame(TCBAEnv AEnv, QWidget* AParent) : TfrmB1BaseFrame(AParent), FEnv(std::move(AEnv)) {
    setObjectName(QStringLiteral("frmCBAPrice"));
    ModuleName = base::kCBAModule.DataModuleName;
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);

    // The terms and parameters.
    auto* left = new QWidget(this);
    auto* form = new QGridLayout(left);
    form->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    const auto label = [&](const char* AText, int ARow, int ACol) {
        form->addWidget(new QLabel(q(AText), left), ARow, ACol);
    };
    label("代码", row, 0);
    edtCode = NewEdit(left, "edtCode", false);
    // Set before textChanged is connected, so the default code starts no query here. InitGrid
    // leads to the first ones.
    edtCode->setText(q(kCBADefaultCode));
    form->addWidget(edtCode, row, 1);
    edtName = NewEdit(left, "edtName", true);
    form->addWidget(edtName, row, 2);
    label("剩余期限", row, 3);
    edtRemainYear = NewEdit(left, "edtRemainYear", true);
    form->addWidget(edtRemainYear, row++, 4);
    label("转债票息", row, 0);
    auto* coupons = new QWidget(left);
    auto* couponRow = new QHBoxLayout(coupons);
    couponRow->setContentsMargins(0, 0, 0, 0);
    // The array counts from 0 while the object names count from 1: edtCp[0] is "edtCp1", in step
    // with the columns "coupon1" to "coupon6" read by FillTerms.
    for (int i = 0; i < 6; ++i) {
        edtCp[std::size_t(i)] = NewEdit(coupons, ("edtCp" + std::to_string(i + 1)).c_str(), true);
        couponRow->addWidget(edtCp[std::size_t(i)]);
    }
    form->addWidget(coupons, row++, 1, 1, 4);
    label("转股价", row, 0);
    edtConversionPrice = NewEdit(left, "edtConversionPrice", false);
    form->addWidget(edtConversionPrice, row, 1);
    // The service's "putClauses" beside "赎回条款", "callClauses" beside "回售条款".
    label("赎回条款", row, 2);
    edtPutClauses = NewEdit(left, "edtPutClauses", true);
    form->addWidget(edtPutClauses, row++, 3, 1, 2);
    label("T-1日正股价", row, 0);
    edtStockPrice = NewEdit(left, "edtStockPrice", false);
    form->addWidget(edtStockPrice, row, 1);
    label("回售条款", row, 2);
    edtCallClauses = NewEdit(left, "edtCallClauses", true);
    form->addWidget(edtCallClauses, row++, 3, 1, 2);
    label("年波动率(%)", row, 0);
    cmbVolatility = new QComboBox(left);
    cmbVolatility->setObjectName(QStringLiteral("cmbVolatility"));
    cmbVolatility->addItems({q("1年历史数据"), q("2年历史数据"), q("自定义")});
    form->addWidget(cmbVolatility, row, 1);
    edtVolatility = NewEdit(left, "edtVolatility", true);
    form->addWidget(edtVolatility, row++, 2);
    label("无风险利率(%)", row, 0);
    cmbFiskFree = new QComboBox(left);
    cmbFiskFree->setObjectName(QStringLiteral("cmbFiskFree"));
    cmbFiskFree->addItems({q("一年定存"), q("同期限国债收益率"), q("自定义")});
    form->addWidget(cmbFiskFree, row, 1);
    edtFiskFree = NewEdit(left, "edtFiskFree", true);
    form->addWidget(edtFiskFree, row++, 2);
    // The label, the combo and the edit share one panel so that ModelSwitch can hide the whole
    // discount-rate row at once.
    pnlPureBond = new QWidget(left);
    pnlPureBond->setObjectName(QStringLiteral("pnlPureBond"));
    auto* pure = new QHBoxLayout(pnlPureBond);
    pure->setContentsMargins(0, 0, 0, 0);
    pure->addWidget(new QLabel(q("纯债贴现率(%)"), pnlPureBond));
    cmbDiscountRate = new QComboBox(pnlPureBond);
    cmbDiscountRate->setObjectName(QStringLiteral("cmbDiscountRate"));
    cmbDiscountRate->addItems({q("同期限上证所企债收益率"), q("自定义")});
    pure->addWidget(cmbDiscountRate);
    edtDiscountRate = NewEdit(pnlPureBond, "edtDiscountRate", true);
    pure->addWidget(edtDiscountRate);
    form->addWidget(pnlPureBond, row++, 0, 1, 5);
    auto* result = new QGroupBox(q("定价结果"), left);
    auto* resultLayout = new QVBoxLayout(result);
    btnCounting = new QPushButton(q("计算定价"), result);
    btnCounting->setObjectName(QStringLiteral("btnCounting"));
    resultLayout->addWidget(btnCounting, 0, Qt::AlignLeft);
    PnlPrice = new QWidget(result);
    PnlPrice->setObjectName(QStringLiteral("PnlPrice"));
    (new QVBoxLayout(PnlPrice))->setContentsMargins(0, 0, 0, 0);
    resultLayout->addWidget(PnlPrice, 1);
    // The label is in no layout and lies over the results. The grid is made after it and so stacks
    // above it, which is why the label is raised each time it is shown.
    lbResultProgress = new QLabel(PnlPrice);
    lbResultProgress->setObjectName(QStringLiteral("lbResultProgress"));
    lbResultProgress->hide();
    form->addWidget(result, row++, 0, 1, 5);
    form->setRowStretch(row, 1);
    outer->addWidget(left, 1);

    // The theoretical prices.
    auto* right = new QGroupBox(q("理论价"), this);
    auto* rightLayout = new QVBoxLayout(right);
    auto* models = new QHBoxLayout;
    chkZL = new QRadioButton(q("Zheng Lin模型"), right);
    chkZL->setObjectName(QStringLiteral("chkZL"));
    chkBS = new QRadioButton(q("Black Scholes模型"), right);
    chkBS->setObjectName(QStringLiteral("chkBS"));
    btnShowDetail = new QPushButton(q("计算"), right);
    btnShowDetail->setObjectName(QStringLiteral("btnShowDetail"));
    btnCalcRemark = new QPushButton(q("算法说明"), right);
    btnCalcRemark->setObjectName(QStringLiteral("btnCalcRemark"));
    for (QWidget* w : std::initializer_list<QWidget*>{chkZL, chkBS, btnShowDetail, btnCalcRemark})
        models->addWidget(w);
    models->addStretch();
    rightLayout->addLayout(models);
    PnlSigma = new QWidget(right);
    PnlSigma->setObjectName(QStringLiteral("PnlSigma"));
    (new QVBoxLayout(PnlSigma))->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(PnlSigma, 1);
    lbSigmaProgress = new QLabel(PnlSigma);
    lbSigmaProgress->setObjectName(QStringLiteral("lbSigmaProgress"));
    lbSigmaProgress->hide();
    auto* note =
        new QLabel(q("Zheng Lin模型参见：郑振龙、林海，《中国可转换债券定价研究》，厦门大学学报（哲学社会科学版），"
                     "2004年第2期，第93-99页。"),
                   right);
    note->setWordWrap(true);
    rightLayout->addWidget(note);
    outer->addWidget(right, 1);

    // This panel stays hidden: its three grids serve as holders of query results, and their cells
    // are copied into the edits and into FResultShowGrid.
    pnlGrid = new QWidget(this);
    pnlGrid->setObjectName(QStringLiteral("pnlGrid"));
    (new QVBoxLayout(pnlGrid))->setContentsMargins(0, 0, 0, 0);
    pnlGrid->hide();

    // The five grids.
    FConditionGrid = NewGrid(pnlGrid, "FConditionGrid", "CBAPriceBaseInfo");
    FCmbGrid = NewGrid(pnlGrid, "FCmbGrid", "CBAThreeParamValue");
    FResultGrid = NewGrid(pnlGrid, "FResultGrid", "CBAPriceResult");
    FSigmaGrid = NewGrid(PnlSigma, "FSigmaGrid", "CBAPriceMatrixMore");
    FResultShowGrid = NewGrid(PnlPrice, "FResultShowGrid", "CBAShowResultGrid");
    // The handlers append their parameters when a command is being prepared, so they send the
    // code, the combos and the texts as they stand then, not as they were at construction.
    FConditionGrid->b1Grid().OnModifyCommand = [this](TZrB1Grid&, std::string& ACommand) {
        ACommand += CBAConditionParams(FPriceZelmCode);
    };
    FCmbGrid->b1Grid().OnModifyCommand = [this](TZrB1Grid&, std::string& ACommand) {
        ACommand += CBAParameterParams(cmbVolatility->currentIndex(), cmbFiskFree->currentIndex(), FPriceZelmCode);
    };
    const auto inputs = [this] {
        return TCBAPricingInputs{textOf(edtConversionPrice), textOf(edtStockPrice),   textOf(edtVolatility),
                                 textOf(edtFiskFree),        textOf(edtDiscountRate), FPriceZelmCode,
                                 textOf(edtRemainYear)};
    };
    FResultGrid->b1Grid().OnModifyCommand = [inputs](TZrB1Grid&, std::string& ACommand) {
        ACommand += CBAPricingParams(inputs());
    };
    FSigmaGrid->b1Grid().OnModifyCommand = [this, inputs](TZrB1Grid&, std::string& ACommand) {
        ACommand += CBASigmaParams(chkBS->isChecked(), inputs());
    };

    // The Black-Scholes model, its discount rate shown.
    connect(chkBS, &QRadioButton::clicked, this, [this] { core::Guarded(this, [this] { ModelSwitch(true); }); });
    connect(chkZL, &QRadioButton::clicked, this, [this] { core::Guarded(this, [this] { ModelSwitch(false); }); });
    ModelSwitch(true);
    FParamEdits = {edtConversionPrice, edtStockPrice, edtVolatility, edtFiskFree, edtDiscountRate};
    // These five edits can carry a typed value, so they alone have the changed mark. Their handler
    // is connected after the tag is set to 0.
    for (QLineEdit* e : FParamEdits) {
        SetTag(*e, 0);
        connect(e, &QLineEdit::textChanged, this, [this, e] { core::Guarded(this, [&] { ParamEditChange(*e); }); });
    }
    for (QLineEdit* e : {edtName, edtRemainYear, edtPutClauses, edtCallClauses})
        e->installEventFilter(this);
    for (QLineEdit* e : edtCp)
        e->installEventFilter(this);
    connect(edtCode, &QLineEdit::textChanged, this, [this] { core::Guarded(this, [this] { edtCodeChange(); }); });
    for (QComboBox* c : {cmbVolatility, cmbFiskFree, cmbDiscountRate})
        connect(c, &QComboBox::currentIndexChanged, this, [this, c] { core::Guarded(this, [&] { ComboChange(*c); }); });
    connect(btnCounting, &QPushButton::clicked, this, [this] { core::Guarded(this, [this] { btnCountingClick(); }); });
    connect(btnShowDetail, &QPushButton::clicked, this,
            [this] { core::Guarded(this, [this] { btnShowDetailClick(); }); });
    connect(btnCalcRemark, &QPushButton::clicked, this,
            [this] { core::Guarded(this, [this] { btnCalcRemarkClick(); }); });

    // The compare frame is never shown here; it is kept for its LCBList, the list of codes that
    // InBondList searches. It has to exist before the code edit can change, since edtCodeChange
    // reads that list.
    FCompareFrame = new TfrmCBACompare(FEnv, this);
    FCompareFrame->hide();
    FPriceZelmCode = textOf(edtCode);
}

TfrmCBAPriceFrame::~TfrmCBAPriceFrame() = default;

// The event filter is what brings focus changes to the enter and exit methods, so an edit made
// without this method would need its own. The tooltip background marks an edit as read-only;
// ComboChange uses the same colour when it locks one again.
QLineEdit* TfrmCBAPriceFrame::NewEdit(QWidget* AParent, const char* AName, bool AReadOnly) {
    auto* e = new QLineEdit(AParent);
    e->setObjectName(QString::fromUtf8(AName));
    e->setReadOnly(AReadOnly);
    e->installEventFilter(this);
    if (AReadOnly) {
        QPalette p = e->palette();
        p.setColor(QPalette::Base, p.color(QPalette::ToolTipBase));
        e->setPalette(p);
    }
    return e;
}

TZrB1GridView* TfrmCBAPriceFrame::NewGrid(QWidget* AParent, const char* AName, const char* AConfig) {
    TZrB1GridView* view = base::ui::AddB1GridView(AParent, AName, AConfig);
    view->OnGridMouseMove = [this](TZrB1GridView& AView, int x, int y) { GridMouseMove(AView, x, y); };
    return view;
}

// The condition and parameter queries start from the callbacks of their own grids' configurations,
// because Query does nothing without a report name. Each callback starts from its own grid, so the
// order in which the loads finish does not matter.
void TfrmCBAPriceFrame::InitGrid() {
    FThread.check();
    const auto load = [this](TZrB1GridView* AView, std::function<void()> ADone) {
        LoadB1GridConfig(FEnv.Threads, base::kCBAModule, *AView, std::move(ADone));
    };
    load(FConditionGrid, [this] { QueryCondition(); });
    load(FCmbGrid, [this] { QueryParameters(); });
    load(FResultGrid, nullptr);
    load(FSigmaGrid, nullptr);
    load(FResultShowGrid, [this] { AddModelRows(); });
}

// A grid without a report name is left alone, and ADone does not run for it.
void TfrmCBAPriceFrame::Query(TZrB1GridView& AGrid, std::function<void()> ADone) {
    if (AGrid.b1Grid().ReportName.empty())
        return;
    QueryB1Grid(FEnv.Threads, base::kCBAModule, AGrid, std::move(ADone));
}

void TfrmCBAPriceFrame::QueryCondition() {
    Query(*FConditionGrid, [this] { FillTerms(); });
}

void TfrmCBAPriceFrame::QueryParameters() {
    Query(*FCmbGrid, [this] { FillParameters(); });
}

// Gives the formatted text of the first shown row, not the raw value. A missing column or an empty
// grid gives an empty string, which callers then put in the edit or cell.
std::string TfrmCBAPriceFrame::CellOf(TZrB1GridView& AGrid, const char* AColumn) const {
    TZrB1Grid& grid = AGrid.b1Grid();
    const TZrF9DataGridColumn* column = grid.GetColumn(AColumn);
    TZrF9DataGridNode* first = FirstShownRow(grid);
    return column && first ? grid.GetCellDisplayStr(column, first) : std::string();
}

void TfrmCBAPriceFrame::Propose(QLineEdit& AEdit, const std::string& AValue) {
    if (!CBAAcceptsProposal(AEdit.isReadOnly(), Tag(AEdit), AEdit.hasFocus()))
        return;
    AEdit.setText(QString::fromStdString(AValue));
    // The tag is reset after setText on purpose: setText emits textChanged, ParamEditChange then
    // sets the tag to 1, and the proposed value would pass for one the user typed.
    SetTag(AEdit, 0);
}

void TfrmCBAPriceFrame::FillTerms() {
    // An answer without rows leaves the edits as they were instead of blanking them.
    if (FConditionGrid->b1Grid().Nodes().Count() == 0)
        return;
    const auto set = [&](QLineEdit* AEdit, const char* AColumn) {
        AEdit->setText(QString::fromStdString(CellOf(*FConditionGrid, AColumn)));
    };
    set(edtName, "name");
    for (int i = 0; i < 6; ++i)
        set(edtCp[std::size_t(i)], ("coupon" + std::to_string(i + 1)).c_str());
    set(edtRemainYear, "remainYear");
    set(edtCallClauses, "callClauses");
    set(edtPutClauses, "putClauses");
    // These two prices may hold the user's own figures, so they go through Propose; the fields
    // above are read-only and are overwritten directly.
    Propose(*edtConversionPrice, CellOf(*FConditionGrid, "conversionPrice"));
    Propose(*edtStockPrice, CellOf(*FConditionGrid, "stockPrice"));
}

void TfrmCBAPriceFrame::FillParameters() {
    if (FCmbGrid->b1Grid().Nodes().Count() == 0)
        return;
    // The last item of each combo means a value of the user's own, which no query may replace. It
    // is index 2 for the first two combos but 1 for the discount rate, which has two items.
    if (cmbVolatility->currentIndex() != 2)
        Propose(*edtVolatility, CellOf(*FCmbGrid, "volatility"));
    if (cmbFiskFree->currentIndex() != 2)
        Propose(*edtFiskFree, CellOf(*FCmbGrid, "fiskFree"));
    if (cmbDiscountRate->currentIndex() != 1)
        Propose(*edtDiscountRate, CellOf(*FCmbGrid, "discountRate"));
}

// Shows the two model names before anything is priced. Values are stored under the column's tag,
// so without a first column there is nothing to store them under.
void TfrmCBAPriceFrame::AddModelRows() {
    TZrB1Grid& grid = FResultShowGrid->b1Grid();
    if (grid.Bands().Count() == 0 || grid.Columns().ColumnCount() == 0)
        return;
    grid.Nodes().Clear();
    const int tag = grid.Columns().GetColumn(0)->Tag();
    grid.Nodes().AddNode()->SetValue(tag, "Zheng Lin");
    grid.Nodes().AddNode()->SetValue(tag, "Black Scholes");
    FResultShowGrid->refresh();
}

void TfrmCBAPriceFrame::ModelSwitch(bool ABlackScholes) {
    chkBS->setChecked(ABlackScholes);
    chkZL->setChecked(!ABlackScholes);
    pnlPureBond->setVisible(ABlackScholes);
}

// Choosing the custom item unlocks the edit, keeps its text as a starting point and asks nothing.
// Leaving it locks the edit, drops the red mark and colour, and queries for the value that belongs
// to the new choice.
void TfrmCBAPriceFrame::ComboChange(QComboBox& ACombo) {
    QLineEdit* edit = &ACombo == cmbVolatility ? edtVolatility : &ACombo == cmbFiskFree ? edtFiskFree : edtDiscountRate;
    const int custom = &ACombo == cmbDiscountRate ? 1 : 2;
    const bool own = ACombo.currentIndex() == custom;
    edit->setReadOnly(!own);
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, own ? palette().color(QPalette::Base) : palette().color(QPalette::ToolTipBase));
    if (!own)
        p.setColor(QPalette::Text, palette().color(QPalette::Text));
    edit->setPalette(p);
    if (!own) {
        edit->setProperty("red", false);
        QueryParameters();
    }
}

bool TfrmCBAPriceFrame::InBondList(const std::string& ACode) const {
    const std::vector<std::string>& list = FCompareFrame->LCBList;
    return std::find(list.begin(), list.end(), ACode) != list.end();
}

// Stores the text as the current code. A code equal to the stored one changes nothing, and an
// empty text brings the stored code back into the edit.
void TfrmCBAPriceFrame::TakeCode(const std::string& AText) {
    if (InBondList(AText) && IsRed(*edtCode))
        SetRed(*edtCode, false);
    if (!AText.empty() && AText != FPriceZelmCode) {
        FPriceZelmCode = AText;
        IsCodeChanged = true;
    } else if (AText.empty()) {
        IsCodeChanged = false;
        // Without the blocker, restoring the text would run edtCodeChange again from inside this
        // method.
        const QSignalBlocker quiet(edtCode);
        edtCode->setText(QString::fromStdString(FPriceZelmCode));
    }
}

void TfrmCBAPriceFrame::edtCodeEnter() {
    if (FOnSmartInput)
        FOnSmartInput(*edtCode);
}

void TfrmCBAPriceFrame::edtCodeChange() {
    // A change in the code text withdraws the changed marks, so figures typed for the previous
    // bond no longer count as the user's own when the new values are proposed.
    for (QLineEdit* e : FParamEdits)
        SetTag(*e, 0);
    const std::string text = textOf(edtCode);
    // A code of three characters or more is taken; only a convertible of the
    // list (or any, before the list is in) goes into the commands.
    const std::string before = FPriceZelmCode;
    if (text.size() >= 3)
        TakeCode(text);
    // With the list loaded, typing a six-digit code stores it from the third digit on, but the
    // queries wait until the stored text is in the list. While the list is empty, each new text of
    // three or more starts them.
    const bool known = FCompareFrame->LCBList.empty() || InBondList(FPriceZelmCode);
    // IsCodeChanged can still be true from an earlier change, so the comparison with the earlier
    // code shows whether this call changed it.
    if (IsCodeChanged && FPriceZelmCode != before && known) {
        QueryCondition();
        QueryParameters();
    }
}

void TfrmCBAPriceFrame::edtCodeExit() {
    if (FOnSmartInputLeave)
        FOnSmartInputLeave(*edtCode);
    TakeCode(textOf(edtCode));
    if (FCompareFrame->LCBList.empty())
        return;
    // The text is read again because TakeCode may have just refilled an empty edit.
    if (InBondList(textOf(edtCode))) {
        SetRed(*edtCode, false);
    } else if (!IsRed(*edtCode)) {
        // Marked red before the box opens, so another loss of focus while it is up finds the mark
        // and gives no second warning. A listed code clears the mark and allows the next warning.
        SetRed(*edtCode, true);
        if (Warn("请输入可转债代码", "Please input convertible bond code"))
            edtCode->setFocus();
    }
}

void TfrmCBAPriceFrame::ParamEditEnter(QLineEdit& AEdit) {
    (void)AEdit;
    if (OnEditEnter)
        OnEditEnter(*this);
}

// Also runs when a program sets the text, not only on typing. A refused text is only coloured
// here; the message waits until the edit is left.
void TfrmCBAPriceFrame::ParamEditChange(QLineEdit& AEdit) {
    SetTag(AEdit, 1);
    const TCBAEditState state = CBAPricingEditState(textOf(&AEdit));
    SetRed(AEdit, state != TCBAEditState::Normal);
}

void TfrmCBAPriceFrame::ParamEditExit(QLineEdit& AEdit) {
    if (OnEditExit)
        OnEditExit(*this);
    // The exit notice above goes out for read-only edits too, since ParamEditEnter announced them
    // as well; in this page the pair switches the terminal's smart input off and on.
    if (AEdit.isReadOnly())
        return;
    if (AEdit.text().isEmpty()) {
        // An emptied edit gives up its typed value: the mark is dropped first, so that Propose
        // sees an unchanged edit, and the last fetched value is offered again. The two prices come
        // from FConditionGrid, the three rates from FCmbGrid.
        SetTag(AEdit, 0);
        const bool terms = &AEdit == edtConversionPrice || &AEdit == edtStockPrice;
        const char* column = &AEdit == edtConversionPrice ? "conversionPrice"
                             : &AEdit == edtStockPrice    ? "stockPrice"
                             : &AEdit == edtVolatility    ? "volatility"
                             : &AEdit == edtFiskFree      ? "fiskFree"
                                                          : "discountRate";
        Propose(AEdit, CellOf(terms ? *FConditionGrid : *FCmbGrid, column));
    }
    // Judged on the text after that refill, so an edit that got its value back is not refused for
    // having been empty.
    const TCBAEditState state = CBAPricingExitState(textOf(&AEdit));
    if (state == TCBAEditState::Normal) {
        SetRed(AEdit, false);
        return;
    }
    SetRed(AEdit, true);
    // Told once per text: leaving again with the same text does not nag.
    if (AEdit.property("warned").toString() == AEdit.text())
        return;
    // Stored before the box opens, so a focus loss during it meets the same text and returns
    // above. Only the latest text is kept: leaving with refused texts A, B and then A again warns
    // three times.
    AEdit.setProperty("warned", AEdit.text());
    if (state == TCBAEditState::NotNumber ? Warn("非法字符", "InCorrect Char")
                                          : Warn("不支持负数", "Negative char is not support"))
        AEdit.setFocus();
}

bool TfrmCBAPriceFrame::CheckInputs() {
    const auto edit = [](QLineEdit* AEdit) { return TCBAPricingEdit{IsRed(*AEdit), !AEdit->isReadOnly()}; };
    TCBAPricingCheck check{edit(edtCode),     edit(edtConversionPrice), edit(edtStockPrice), edit(edtVolatility),
                           edit(edtFiskFree), edit(edtDiscountRate),    chkZL->isChecked()};
    // The result is an index in the order of the fields of check, and the array below must keep
    // that order. An index of 3 leads to edtVolatility, and 0, the code, has its own message.
    const int failed = CBAFirstFailingEdit(check);
    if (failed < 0)
        return true;
    QLineEdit* edits[] = {edtCode, edtConversionPrice, edtStockPrice, edtVolatility, edtFiskFree, edtDiscountRate};
    if (failed == 0 ? Warn("请输入可转债代码", "Please input convertible bond code")
                    : Warn("请输入非负实数", "Please input positive number"))
        edits[failed]->setFocus();
    return false;
}

void TfrmCBAPriceFrame::btnCountingClick() {
    FThread.check();
    if (!CheckInputs())
        return;
    TZrB1Grid& summary = FResultShowGrid->b1Grid();
    summary.LockUpdate();
    // Old prices are removed before the query, so they never stand beside changed inputs while the
    // new ones are computed.
    summary.Nodes().Clear();
    summary.UnlockUpdate();
    FResultShowGrid->refresh();
    lbResultProgress->setText(q(kCalculating));
    lbResultProgress->show();
    lbResultProgress->raise();
    Query(*FResultGrid, [this] {
        TZrB1Grid& grid = FResultShowGrid->b1Grid();
        if (grid.Bands().Count() > 0 && grid.Columns().ColumnCount() >= 4) {
            grid.Nodes().Clear();
            // One result row holds the figures of both models, and this table spreads it over two
            // shown rows. The second row takes bsPrice1, marketPrice and bsDiff into columns 1 to
            // 3; the market price is the same cell in both.
            const char* rows[2][4] = {{"Zheng Lin", "zlPrice1", "marketPrice", "zlPriceDiff"},
                                      {"Black Scholes", "bsPrice1", "marketPrice", "bsDiff"}};
            for (const auto& r : rows) {
                TZrF9DataGridNode* node = grid.Nodes().AddNode();
                node->SetValue(grid.Columns().GetColumn(0)->Tag(), r[0]);
                for (int c = 1; c < 4; ++c)
                    node->SetValue(grid.Columns().GetColumn(c)->Tag(), CellOf(*FResultGrid, r[c]));
            }
            FResultShowGrid->refresh();
        }
        lbResultProgress->hide();
        lbResultProgress->clear();
    });
}

// Prices only the model whose radio button is set, as the command handler of FSigmaGrid reads
// chkBS, whereas btnCountingClick fills in both models.
void TfrmCBAPriceFrame::btnShowDetailClick() {
    FThread.check();
    if (!CheckInputs())
        return;
    FSigmaGrid->b1Grid().Nodes().Clear();
    FSigmaGrid->refresh();
    lbSigmaProgress->setText(q(kCalculating));
    lbSigmaProgress->show();
    lbSigmaProgress->raise();
    Query(*FSigmaGrid, [this] {
        lbSigmaProgress->hide();
        lbSigmaProgress->clear();
    });
}

void TfrmCBAPriceFrame::btnCalcRemarkClick() { base::ui::OpenB1HelpDocument(FEnv.Context, kHelpDocument); }

// Callers set the focus only when this returns true, so they touch no edit after a false return.
bool TfrmCBAPriceFrame::Warn(const char* AChinese, const char* AEnglish) {
    return base::ui::ShowB1Message(this, base::GetLangText(FEnv.Context, AChinese, AEnglish),
                                   base::GetLangText(FEnv.Context, kCBAPriceCaption, kCBAPriceCaptionEN),
                                   base::ui::TZrB1BoxKind::Error);
}

// A property that was never set reads as false, so a new edit starts as not red; in the same way
// Tag gives 0.
bool TfrmCBAPriceFrame::IsRed(const QLineEdit& AEdit) { return AEdit.property("red").toBool(); }

int TfrmCBAPriceFrame::Tag(const QLineEdit& AEdit) { return AEdit.property("tag").toInt(); }

void TfrmCBAPriceFrame::SetTag(QLineEdit& AEdit, int ATag) { AEdit.setProperty("tag", ATag); }

// The property is what the checks read, and the colour only shows it. The normal colour is taken
// from the frame's palette because the edit's own text colour may already be red.
void TfrmCBAPriceFrame::SetRed(QLineEdit& AEdit, bool ARed) {
    AEdit.setProperty("red", ARed);
    QPalette p = AEdit.palette();
    p.setColor(QPalette::Text, ARed ? QColor(255, 0, 0) : palette().color(QPalette::Text));
    AEdit.setPalette(p);
}

bool TfrmCBAPriceFrame::eventFilter(QObject* AWatched, QEvent* AEvent) {
    auto* edit = qobject_cast<QLineEdit*>(AWatched);
    if (edit && (AEvent->type() == QEvent::FocusIn || AEvent->type() == QEvent::FocusOut)) {
        const bool in = AEvent->type() == QEvent::FocusIn;
        core::Guarded(this, [&] {
            // The code edit has its own pair of methods, as it takes the smart input; the other
            // edits share one pair.
            if (edit == edtCode)
                in ? edtCodeEnter() : edtCodeExit();
            else
                in ? ParamEditEnter(*edit) : ParamEditExit(*edit);
        });
    }
    // The event is passed on and not consumed, so the edit still handles its focus itself, with
    // its cursor and selection.
    return TfrmB1BaseFrame::eventFilter(AWatched, AEvent);
}

}  // namespace bond::analytics::ui
