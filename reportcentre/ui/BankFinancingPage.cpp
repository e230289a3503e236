/*
 * Builds the bank wealth-product screener page and wires its tool bar to the one frame that does
 * the work. The constructor lays out bar and frame, hands the frame its hooks and connects the
 * buttons to frame methods; Start then sets up the grids and begins loading. Through the hooks the
 * frame turns the buttons off and on again. For the master page it supplies two tool items, and
 * entering or leaving the page switches the tool bar part of that window.
 */
#include "reportcentre/ui/BankFinancingPage.h"

#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/contracts/IContext.h"
#include "core/contracts/IMasterPage.h"
#include "core/contracts/ISession.h"
#include "reportcentre/common/URCCommon.h"
#include "reportcentre/ui/BankFinancingFrame.h"
#include "reportcentre/ui/URCAddInMainForm.h"

namespace reportcentre::ui {

namespace {

QString BpQ(const std::string& AText) { return QString::fromUtf8(AText.data(), static_cast<int>(AText.size())); }

// The bar wraps the widget in an action of its own, so showing or hiding the button later has to
// go through that action. The bar owns the button; the returned pointer only serves for wiring.
QToolButton* BpButton(QToolBar* ABar, const char* AName, const char* AText) {
    auto* b = new QToolButton(ABar);
    b->setObjectName(AName);
    b->setText(AText);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ABar->addWidget(b);
    return b;
}

}  // namespace

TfrmGlobalBankFinancingPage::TfrmGlobalBankFinancingPage(QWidget* AParent, IZrContext* AContext)
    : widgets::TfrmChildPageBase(AParent), FContext(AContext) {
    setObjectName("frmGlobalBankFinancingPage");
    setWindowTitle(BpQ(URCLangText("银行理财产品筛选", "BankFinancingProductFilter")));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FBar = new QToolBar(this);
    FBar->setObjectName("tlbProductFilterToolBar");
    FCalc = BpButton(FBar, "btnCalc", "提取数据");
    FExportSeparator = FBar->addSeparator();
    FExport = BpButton(FBar, "btnExport", "导出到Excel");
    auto* menu = new QMenu(FExport);
    menu->setObjectName("pmExcelExport");
    FExportAll = menu->addAction("导出全部");
    FExportAll->setObjectName("mniExportAll");
    FExportSel = menu->addAction("导出选择的行");
    FExportSel->setObjectName("mniExportSel");
    FExport->setMenu(menu);
    // A click on the button itself still fires clicked and exports everything; only the arrow
    // beside it opens the menu.
    FExport->setPopupMode(QToolButton::MenuButtonPopup);
    FFilter = BpButton(FBar, "btnFilter", "自动筛选");
    FCompare = BpButton(FBar, "btnCompare", "产品比较");
    FSetColumn = BpButton(FBar, "btnSetColumn", "指标配置");
    FShowHelp = BpButton(FBar, "btnShowHelp", "使用帮助");
    layout->addWidget(FBar);
    auto* main = new QWidget(this);
    main->setObjectName("pnlMain");
    auto* mainLayout = new QVBoxLayout(main);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    FFrame = new TfrmBankFinancingFrame(main, FContext);
    mainLayout->addWidget(FFrame);
    layout->addWidget(main, 1);

    // A page without a context gets an empty user id. This and the hooks are set before Start,
    // since the loads it begins may need them at once.
    FFrame->UserId = FContext ? FContext->GetUserID() : std::string();
    FFrame->OnSetBtnEnabledProc = [this] { SetButtonsEnabled(true); };
    FFrame->OnSetBtnUnEnabledProc = [this] { SetButtonsEnabled(false); };
    // Smart input is off from the edit's enter event until its exit event. The two hooks must stay
    // a pair: without the second one it would remain off for the whole context.
    FFrame->OnEditEnterEvent = [this] {
        if (FContext)
            FContext->SetIsDisableSmartInput(true);
    };
    FFrame->OnEditExitEvent = [this] {
        if (FContext)
            FContext->SetIsDisableSmartInput(false);
    };
    connect(FCalc, &QToolButton::clicked, this, [this] { FFrame->LoadData(); });
    connect(FExport, &QToolButton::clicked, this, [this] { FFrame->ExportToExcel(false); });
    connect(FExportAll, &QAction::triggered, this, [this] { FFrame->ExportToExcel(false); });
    connect(FExportSel, &QAction::triggered, this, [this] { FFrame->ExportToExcel(true); });
    connect(FFilter, &QToolButton::clicked, this, [this] { FFrame->FilterClickAction(); });
    connect(FCompare, &QToolButton::clicked, this, [this] { FFrame->Compare(); });
    connect(FSetColumn, &QToolButton::clicked, this, [this] { FFrame->SetColumn(); });
    FCompare->setVisible(false);
    const ZrPtr<IZrPrincipal> principal = FContext ? FContext->GetPrincipal() : nullptr;
    // No context or no principal counts as no right: the export button and the separator before it
    // are then hidden.
    const bool canExport = principal && principal->IsAuthorized("F_EXPORT2EXCEL");
    FExportSeparator->setVisible(canExport);
    for (QAction* a : FBar->actions())
        if (FBar->widgetForAction(a) == FExport)
            a->setVisible(canExport);
    // The compare button's own action holds its visibility in the bar.
    for (QAction* a : FBar->actions())
        if (FBar->widgetForAction(a) == FCompare)
            a->setVisible(false);
}

TfrmGlobalBankFinancingPage::~TfrmGlobalBankFinancingPage() = default;

void TfrmGlobalBankFinancingPage::Start() {
    FThread.check();
    // The grids come first, since AfterShow starts the loads that fill them.
    FFrame->InitGrid();
    FFrame->AfterShow();
}

ZrPtr<IZrContext> TfrmGlobalBankFinancingPage::PageContext() { return ZrPtr<IZrContext>(FContext); }

void TfrmGlobalBankFinancingPage::SetButtonsEnabled(bool AEnabled) {
    FThread.check();
    for (QToolButton* b : {FExport, FFilter, FCompare, FSetColumn, FShowHelp})
        b->setEnabled(AEnabled);
}

std::int32_t TfrmGlobalBankFinancingPage::GetToolButtonCount() {
    // The list is rebuilt on each call, which ends the life of the items GetToolButton handed out
    // before: take the count first, then the pointers. The two arrays pair up by position, so 2953
    // goes with ProductFull and 2955 with ColligateStatute.
    FToolItems.clear();
    const char* const names[][2] = {{"产品大全", "ProductFull"}, {"综合统计", "ColligateStatute"}};
    const std::int32_t ids[] = {2953, 2955};
    for (int i = 0; i < 2; ++i) {
        TMbToolItem item;
        item.FID = ids[i];
        item.FNameCN = names[i][0];
        item.FNameEN = names[i][1];
        FToolItems.push_back(std::move(item));
    }
    return static_cast<std::int32_t>(FToolItems.size());
}

PMbToolItem TfrmGlobalBankFinancingPage::GetToolButton(std::int32_t AIndex) {
    // A caller that never asked for the count still gets a filled list. With two items, 0 and 1
    // are valid, while -1 and 2 throw.
    if (FToolItems.empty())
        GetToolButtonCount();
    if (AIndex < 0 || AIndex >= static_cast<std::int32_t>(FToolItems.size()))
        throw EInvalidArgument("Invalid ToolButton Index Parameter!");
    return &FToolItems[static_cast<std::size_t>(AIndex)];
}

void TfrmGlobalBankFinancingPage::SetToolbarState(bool AOn) {
    const ZrPtr<IZrMasterPage> master = FContext ? FContext->GetActiveMasterPage() : nullptr;
    if (!master)
        return;
    // Only the vsToolbar bit changes; the other states are read and written back as they were.
    const TZrVisualStates states = master->GetVisualStates();
    master->SetVisualStates(AOn ? TZrVisualStates(states | vsToolbar) : TZrVisualStates(states & ~vsToolbar));
}

void TfrmGlobalBankFinancingPage::PageEnter() {
    FThread.check();
    SetToolbarState(true);
}

void TfrmGlobalBankFinancingPage::PageLeave() {
    FThread.check();
    SetToolbarState(false);
}

}  // namespace reportcentre::ui
