#include "reportcentre/calc/ui/URCWaccCalculator.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QWidget>

#include "core/ui/ZrQtBoundary.h"
#include "reportcentre/calc/URCCalcFunctions.h"
#include "reportcentre/calc/URCCalcLayouts.h"
#include "reportcentre/calc/ui/URCCalcCodeEntry.h"
#include "reportcentre/calc/ui/URCCalcPickers.h"
#include "reportcentre/ui/URCF9Grid.h"
#include "reportcentre/ui/URCFrameManager.h"

namespace reportcentre::calc::ui {

namespace {

constexpr const char* kWaccNumberEdits[] = {"edtshortTermYield",
                                            "edtBeta",
                                            "edtlongTermYield",
                                            "edtMarketYield",
                                            "edtbondAdjustParam",
                                            "edtKe",
                                            "edtincomeTax",
                                            "edtKd",
                                            "edtcommonStockPrice",
                                            "edtshortTermDebt",
                                            "edtpreferenceStockPrice",
                                            "edtlongTermDebt"};
constexpr const char* kWaccCapitalEdits[] = {"edtcommonStockPrice", "edtpreferenceStockPrice", "edtshortTermDebt",
                                             "edtlongTermDebt"};
constexpr const char* kWaccShareLabels[] = {"lbcommonStockPrice", "lbpreferenceStockPrice", "lbshortTermDebt",
                                            "lblongTermDebt"};

void SetShown(QWidget* AWidget, bool AShown) {
    if (AWidget)
        AWidget->setVisible(AShown);
}

}  // namespace

TfrmWaccCalculator::TfrmWaccCalculator(IZrContext* AContext, QWidget* AParent)
    : TfrmURCCalculatorBase(AContext, AParent, "WACC计算器", 640, 453) {
    setObjectName("frmWaccCalculator");
    FManager = std::make_unique<TWaccManager>(AContext, this);
    FManager->OnInputSecurityID = [this] { ProcessInputSecurityID(); };
    btnExportExcel = ToolBar()->addAction("导出到Excel");
    btnExportExcel->setObjectName("btnExportExcel");
    auto* spacer = new QWidget(ToolBar());
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    ToolBar()->addWidget(spacer);
    btnUserHelp = ToolBar()->addAction("使用帮助");
    btnUserHelp->setObjectName("btnUserHelp");
    connect(btnExportExcel, &QAction::triggered, this,
            [this] { core::Guarded(nullptr, [&] { btnExportExcelClick(); }); });
    connect(btnUserHelp, &QAction::triggered, this, [this] { core::Guarded(nullptr, [&] { btnUserHelpClick(); }); });
    FManager->SelectStock = [this] {
        TfrmStockSelectorDialog dialog(Context(), this);
        const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.Selected().empty();
        return chosen ? dialog.Selected().front() : std::string();
    };
    LoadLayout(kWaccLayoutID, kWaccLayoutPath);
}

TfrmWaccCalculator::~TfrmWaccCalculator() = default;

void TfrmWaccCalculator::LayoutReady(reportcentre::ui::TfrmBinderFrame&) {
    if (QLineEdit* code = Edit("EdtCode")) {
        FManager->AttachCodeEdit(code);
        code->setFocus();
    }
    for (const char* name : {"cbRiskFreeYield", "cbMarketYield"})
        if (QComboBox* combo = Combo(name)) {
            combo->installEventFilter(this);
            connect(combo, &QComboBox::currentIndexChanged, this,
                    [this] { core::Guarded(nullptr, [&] { UpdateSwitches(); }); });
        }
    for (const char* name : kWaccNumberEdits)
        FManager->AttachNumberEdit(Edit(name));
    if (auto* button = qobject_cast<QPushButton*>(Component("btnLoadData"))) {
        button->setEnabled(false);
        connect(button, &QPushButton::clicked, this, [this] { core::Guarded(nullptr, [&] { btnLoadDataClick(); }); });
    }
    if (reportcentre::ui::TZrURCF9Grid* c5 = Grid("c5"))
        c5->OnLoaded = [this](reportcentre::ui::TZrURCF9Grid&) { FillInputs(); };
    if (reportcentre::ui::TZrURCF9Grid* c6 = Grid("c6"))
        c6->OnLoaded = [this](reportcentre::ui::TZrURCF9Grid&) { FillResult(); };
    SetShown(Edit("edtMarketYield"), false);
    SetShown(Label("lbpercent"), false);
    SetShown(Edit("edtRiskFreeYield"), false);
    SetShown(Label("lbpercent1"), false);
    ResetInputs();
}

bool TfrmWaccCalculator::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AEvent->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(AEvent)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    // Enter on a chooser moves on to its user value, or past it.
    const auto next = [this](const char* AUser, const char* AOther) {
        QLineEdit* user = Edit(AUser);
        QWidget* target = user && user->isVisible() ? user : Edit(AOther);
        if (target)
            target->setFocus(Qt::TabFocusReason);
    };
    if (AWatched == Combo("cbRiskFreeYield"))
        next("edtRiskFreeYield", "edtshortTermYield");
    else if (AWatched == Combo("cbMarketYield"))
        next("edtMarketYield", "edtbondAdjustParam");
    else
        return false;
    return true;
}

void TfrmWaccCalculator::ResetInputs() {
    for (const char* name :
         {"edtcommonStockPrice", "edtpreferenceStockPrice", "edtshortTermDebt", "edtlongTermDebt", "edtBeta",
          "edtRiskFreeYield", "edtMarketYield", "edtKe", "edtshortTermYield", "edtlongTermYield", "edtKd"})
        SetTextOf(name, "0.00");
    SetTextOf("edtbondAdjustParam", "2.00");
    SetTextOf("edtincomeTax", "25.00");
    for (const char* name : {"cbRiskFreeYield", "cbMarketYield"})
        if (QComboBox* combo = Combo(name))
            combo->setCurrentIndex(0);
    UpdateSwitches();
}

void TfrmWaccCalculator::UpdateSwitches() {
    const QComboBox* market = Combo("cbMarketYield");
    const bool ownMarket = market && market->currentIndex() == kCustomMarketYieldIndex;
    SetShown(Edit("edtMarketYield"), ownMarket);
    SetShown(Label("lbpercent"), ownMarket);
    SetShown(Label("lbMarketYield"), !ownMarket);
    const QComboBox* risk = Combo("cbRiskFreeYield");
    const bool ownRisk = risk && risk->currentIndex() == kCustomRiskFreeIndex;
    SetShown(Edit("edtRiskFreeYield"), ownRisk);
    SetShown(Label("lbpercent1"), ownRisk);
    SetShown(Label("lbRiskFreeYield"), !ownRisk);
}

void TfrmWaccCalculator::ProcessInputSecurityID() {
    const auto stock = AcceptEnteredStock(*FManager);
    if (!stock)
        return;
    const std::string& code = stock->first;
    QLineEdit* edit = Edit("EdtCode");
    if (QWidget* next = edit->nextInFocusChain(); next && next != edit)
        next->setFocus(Qt::TabFocusReason);
    SetTextOf("lbCode", code);
    lbCodeClick();
}

void TfrmWaccCalculator::lbCodeClick() {
    const std::string code = TextOf("lbCode");
    if (code.empty()) {
        Message(kChooseAStockFirst);
        return;
    }
    if (QLineEdit* edit = Edit("EdtCode"); edit && edit->text().isEmpty())
        edit->setText(QString::fromStdString(code));
    if (auto* button = qobject_cast<QPushButton*>(Component("btnLoadData")))
        button->setEnabled(false);
    ++FInitialLoads;
    LoadGrid("c5", WaccInitCommand(code));
}

void TfrmWaccCalculator::FillInputs() {
    const std::optional<std::vector<std::string>> row = FirstRow("c5");
    if (!row)
        return;  // the inputs stay; the button stays disabled
    ResetInputs();
    const auto at = [&](std::size_t AIndex) { return AIndex < row->size() ? (*row)[AIndex] : std::string(); };
    for (std::size_t i = 0; i < 4; ++i)
        SetTextOf(kWaccCapitalEdits[i], at(i + 1));
    SetTextOf("lbRiskFreeYield", at(5) + "%");
    SetTextOf("edtBeta", at(6));
    SetTextOf("lbMarketYield", at(7) + "%");
    SetTextOf("edtKe", at(8));
    SetTextOf("edtshortTermYield", at(9));
    SetTextOf("edtlongTermYield", at(10));
    SetTextOf("edtbondAdjustParam", at(11));
    SetTextOf("edtincomeTax", at(12));
    SetTextOf("edtKd", at(13));
    SetTextOf("lbwacc", at(14));
    SetTextOf("lbtotalCapital", at(15));
    SetTextOf("lbReportDate", at(16));
    SetTextOf("lbmarketDate", at(17));
    if (!WaccShares(Capitals()))
        return;
    ShowShares();
    if (auto* button = qobject_cast<QPushButton*>(Component("btnLoadData")))
        button->setEnabled(true);
}

std::array<std::string, 4> TfrmWaccCalculator::Capitals() const {
    std::array<std::string, 4> capitals;
    for (std::size_t i = 0; i < 4; ++i)
        capitals[i] = TextOf(kWaccCapitalEdits[i]);
    return capitals;
}

void TfrmWaccCalculator::ShowShares() {
    if (const auto shares = WaccShares(Capitals()))
        for (std::size_t i = 0; i < 4; ++i)
            SetTextOf(kWaccShareLabels[i], (*shares)[i]);
}

void TfrmWaccCalculator::btnLoadDataClick() {
    if (QLineEdit* edit = Edit("EdtCode"); edit && edit->text().isEmpty())
        edit->setText(QString::fromStdString(TextOf("lbCode")));
    if (auto* button = qobject_cast<QPushButton*>(Component("btnLoadData")))
        button->setEnabled(false);
    TWaccInputs in;
    in.Code = TextOf("EdtCode");
    in.CommonStock = TextOf("edtcommonStockPrice");
    in.PreferredStock = TextOf("edtpreferenceStockPrice");
    in.ShortTermDebt = TextOf("edtshortTermDebt");
    in.LongTermDebt = TextOf("edtlongTermDebt");
    in.RiskFreeIndex = Combo("cbRiskFreeYield") ? Combo("cbRiskFreeYield")->currentIndex() : 0;
    in.Beta = TextOf("edtBeta");
    in.MarketYield = TextOf("edtMarketYield");
    in.ShortTermYield = TextOf("edtshortTermYield");
    in.LongTermYield = TextOf("edtlongTermYield");
    in.BondAdjust = TextOf("edtbondAdjustParam");
    in.IncomeTax = TextOf("edtincomeTax");
    in.MarketYieldIndex = Combo("cbMarketYield") ? Combo("cbMarketYield")->currentIndex() : 0;
    in.RiskFreeValue = TextOf("edtRiskFreeYield");
    LoadGrid("c6", WaccCalcCommand(in));
}

void TfrmWaccCalculator::FillResult() {
    if (auto* button = qobject_cast<QPushButton*>(Component("btnLoadData")))
        button->setEnabled(true);
    const std::optional<std::vector<std::string>> row = FirstRow("c6");
    if (!row)
        return;
    const auto at = [&](std::size_t AIndex) { return AIndex < row->size() ? (*row)[AIndex] : std::string(); };
    SetTextOf("lbRiskFreeYield", at(1) + "%");
    SetTextOf("edtKe", at(2));
    SetTextOf("edtKd", at(3));
    SetTextOf("lbtotalCapital", at(4));
    SetTextOf("lbwacc", at(5));
    SetTextOf("lbMarketYield", at(6) + "%");
    ShowShares();  // all four capitals 0: the shares stay as they were
}

void TfrmWaccCalculator::btnExportExcelClick() {
    if (VisibleRows("c5") == 0 && VisibleRows("c6") == 0)
        return;
    WriteWorkbook("WACC", {{"Sheet1", WaccExportCells([this](std::string_view AName) { return ControlText(AName); })}});
}

void TfrmWaccCalculator::btnUserHelpClick() { FManager->ShowHelpPdf(kCalculatorHelpFile); }

}  // namespace reportcentre::calc::ui
