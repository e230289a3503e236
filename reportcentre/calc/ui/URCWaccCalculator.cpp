/*
 * Connects the WACC layout's named controls to TWaccManager and to this form's handlers. The
 * constructor sets up the manager and toolbar, then requests the layout; LayoutReady attaches the
 * edits and choosers once they exist. An entered code comes back through OnInputSecurityID to
 * ProcessInputSecurityID, which validates it, moves the focus and triggers the layout's script by
 * clicking lbCode. Export reads the control texts by name at the moment of the click.
 */
#include "reportcentre/calc/ui/URCWaccCalculator.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolBar>
#include <QWidget>

#include "core/ui/ZrQtBoundary.h"
#include "reportcentre/calc/URCCalcFunctions.h"
#include "reportcentre/calc/URCCalcLayouts.h"
#include "reportcentre/calc/ui/URCCalcCodeEntry.h"
#include "reportcentre/calc/ui/URCCalcPickers.h"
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

}  // namespace

TfrmWaccCalculator::TfrmWaccCalculator(IZrContext* AContext, QWidget* AParent)
    : TfrmURCCalculatorBase(AContext, AParent, "WACC计算器", 640, 453) {
    setObjectName("frmWaccCalculator");
    FManager = std::make_unique<TWaccManager>(AContext, this);
    FManager->OnInputSecurityID = [this] { ProcessInputSecurityID(); };
    btnExportExcel = ToolBar()->addAction("导出到Excel");
    btnExportExcel->setObjectName("btnExportExcel");
    // An empty widget that takes the spare width, pushing the help action to the far end of the
    // toolbar.
    auto* spacer = new QWidget(ToolBar());
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    ToolBar()->addWidget(spacer);
    btnUserHelp = ToolBar()->addAction("使用帮助");
    btnUserHelp->setObjectName("btnUserHelp");
    connect(btnExportExcel, &QAction::triggered, this,
            [this] { core::Guarded(nullptr, [&] { btnExportExcelClick(); }); });
    connect(btnUserHelp, &QAction::triggered, this, [this] { core::Guarded(nullptr, [&] { btnUserHelpClick(); }); });
    FManager->SelectStock = [this] { return SelectOneStock(Context(), this); };
    // Comes last because LayoutReady uses FManager. It is called here and not in the base
    // constructor, where LayoutReady is still pure virtual.
    LoadLayout(kWaccLayoutID, kWaccLayoutPath);
}

// Defined here because the header only forward-declares TWaccManager, and unique_ptr needs the
// complete type to delete it.
TfrmWaccCalculator::~TfrmWaccCalculator() = default;

void TfrmWaccCalculator::LayoutReady(reportcentre::ui::TfrmBinderFrame&) {
    FThread.check();
    if (QLineEdit* code = Edit("EdtCode")) {
        FManager->AttachCodeEdit(code);
        code->setFocus();
    }
    for (const char* name : {"cbRiskFreeYield", "cbMarketYield"})
        if (QComboBox* combo = Combo(name))
            combo->installEventFilter(this);
    for (const char* name : kWaccNumberEdits)
        FManager->AttachNumberEdit(Edit(name));
}

bool TfrmWaccCalculator::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AEvent->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(AEvent)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    // Enter on a chooser moves on to its user value, or past it.
    const auto next = [this](const char* AUser, const char* AOther) {
        // isVisible is also false when a parent is hidden. For cbRiskFreeYield, the focus goes to
        // edtRiskFreeYield while that shows, otherwise to edtshortTermYield.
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
    // Consumes the key, so neither the combo box nor the dialog acts on Enter as well.
    return true;
}

void TfrmWaccCalculator::ProcessInputSecurityID() {
    FThread.check();
    const auto stock = AcceptEnteredStock(*FManager);
    if (!stock)
        return;
    const std::string& code = stock->first;
    QLineEdit* edit = Edit("EdtCode");
    // The focus chain is a ring, so a widget with no other in it is its own successor.
    if (QWidget* next = edit->nextInFocusChain(); next && next != edit)
        next->setFocus(Qt::TabFocusReason);
    // The text goes in before the click, because the click's handler loads the company named by
    // this label.
    SetTextOf("lbCode", code);
    // Counted before the click, and even if the layout gave lbCode no handler.
    ++FInitialLoads;
    ClickControl("lbCode");
}

void TfrmWaccCalculator::btnExportExcelClick() {
    FThread.check();
    // Rows in either grid are enough to export; with both empty the click does nothing and shows
    // no message.
    if (VisibleRows("c5") == 0 && VisibleRows("c6") == 0)
        return;
    WriteWorkbook("WACC", {{"Sheet1", WaccExportCells([this](std::string_view AName) { return ControlText(AName); })}});
}

void TfrmWaccCalculator::btnUserHelpClick() { FManager->ShowHelpPdf(kCalculatorHelpFile); }

}  // namespace reportcentre::calc::ui
