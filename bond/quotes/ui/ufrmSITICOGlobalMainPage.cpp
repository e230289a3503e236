/*
 * Shows one broker's quotes in a grid whose report command carries the filter bar's current
 * choices, inside a page that starts and stops its refresh. Query asks for the rows, on page
 * entry, once the layout is loaded and through the hook on filters and timer; the answer ends in
 * ShowSITICOData, which turns the first row into a caption and finds the remembered bond again.
 * That bond's code lives in FSelectZelmCode, written by the focus handler and read after an
 * answer. The frame knows nothing of its page: it reports focus and double clicks through two
 * callbacks, which the page sets after making it.
 */
#include "bond/quotes/ui/ufrmSITICOGlobalMainPage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <tuple>

#include "bond/base/ui/uZrB1Grid.h"
#include "bond/base/ui/uZrB1GridExport.h"
#include "bond/base/ui/uZrB1GridView.h"
#include "bond/quotes/uZrBQModules.h"
#include "bond/quotes/uZrBQMoneyMarket.h"
#include "bond/quotes/ui/uZrBQControls.h"
#include "bond/quotes/ui/ufrmBQGlobalBasePage.h"
#include "core/ui/ZrQtBoundary.h"
#include "platform/text/Text.h"

namespace bond::quotes::ui {

TfrmSITICOMainFrame::TfrmSITICOMainFrame(TBQFormEnv AEnv, QWidget* AParent)
    : TfrmB1BaseFrame(AParent), FEnv(std::move(AEnv)) {
    setObjectName(QStringLiteral("frmSITICOMainFrame"));
    ModuleName = kSITICOModule.DataModuleName;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* pnl1 = new QWidget(this);
    pnl1->setObjectName(QStringLiteral("pnl1"));
    auto* notice = new QHBoxLayout(pnl1);
    notice->setContentsMargins(4, 2, 4, 2);
    notice->addWidget(
        new QLabel(QString::fromUtf8("本报价数据由上海国利货币经纪公司(TPSITICO)提供，如需交易请联系："), pnl1));
    notice->addWidget(new QLabel(QString::fromUtf8("现券交易："), pnl1));
    RzEdit2 = NewBQReadOnlyEdit(pnl1, BQBrokerContact("SITICO", "CashBond"));
    notice->addWidget(RzEdit2);
    notice->addWidget(new QLabel(QString::fromUtf8("回购、拆借："), pnl1));
    RzEdit3 = NewBQReadOnlyEdit(pnl1, BQBrokerContact("SITICO", "RepoLending"));
    notice->addWidget(RzEdit3);
    notice->addStretch();
    layout->addWidget(pnl1);

    const TBQBrokerFilterBar filters = NewBQBrokerFilterBar(this, kBQSITICOTerms);
    cbBondKind = filters.BondKind;
    cbInterestType = filters.InterestType;
    edtBondCode = filters.BondCode;
    cbMatury = filters.Matury;
    layout->addWidget(filters.Panel);

    FGrid = new base::ui::TZrB1GridView(this);
    FGrid->setObjectName(QStringLiteral("FGrid"));
    layout->addWidget(FGrid, 1);
    base::ui::TZrB1Grid& grid = FGrid->b1Grid();
    grid.ConfigName = "SITICODataGrid";
    // ShowSITICOData reads node 0 as the caption, so the rows must stay in the order they arrive.
    grid.IsAutoSorted = false;
    // The filter texts are read when the command is built, not when a filter changes, so a timer
    // refresh carries the current choices too.
    grid.OnModifyCommand = [this](base::ui::TZrB1Grid&, std::string& ACommand) {
        ACommand += BQSITICOParams(cbBondKind->currentText().toStdString(), cbInterestType->currentText().toStdString(),
                                   cbMatury->currentText().toStdString(), edtBondCode->text().toStdString());
    };
    grid.OnNodeDataDblClick = [this](widgets::TZrF9DataGrid*, TZrF9DataGridColumn*, TZrF9DataGridNode* ANode) {
        std::string code = FGrid->b1Grid().GetZelmCode(ANode);
        if (code.empty() || !OnZelmCodeDblClick)
            return;
        // The listener gets a code with its market suffix: "100001" becomes "100001.IB", while
        // "100001.IB" goes out as it is.
        if (code.find(".IB") == std::string::npos)
            code += ".IB";
        OnZelmCodeDblClick(this, code);
    };
    FGrid->OnGridMouseMove = [this](base::ui::TZrB1GridView& AView, int x, int y) { GridMouseMove(AView, x, y); };
    AttachCodeChanged();

    pmMain = new base::ui::TZrB1GridMenu(this);
    pmMain->setObjectName(QStringLiteral("pmMain"));
    QAction* excel = pmMain->addAction(QString::fromUtf8("导出Excel"));
    excel->setObjectName(QStringLiteral("Excel1"));
    connect(excel, &QAction::triggered, this,
            [this] { core::Guarded(this, [this] { base::ui::ExportB1GridToExcel(&FGrid->b1Grid(), this); }); });
    pmMain->addSeparator();
    // A slot runs long after this loop has ended, so each one captures its command as a string of
    // its own.
    for (const auto& [name, caption, command] : {std::tuple{"mniBC1MINI", "债券综合分析(简版)", "BC1MINI"},
                                                 std::tuple{"mniBC2MINI", "持有期收益分析(简版)", "BC2MINI"}}) {
        QAction* item = pmMain->addAction(QString::fromUtf8(caption));
        item->setObjectName(QString::fromUtf8(name));
        // The calculator opens on the row's bond, made the current security.
        connect(item, &QAction::triggered, this, [this, command = std::string(command)] {
            core::Guarded(this, [&] { RunCommandForGridCode(FEnv.Context, FGrid->b1Grid(), command); });
        });
    }
    FGrid->SetPopupMenu(pmMain);

    tmrMain = new QTimer(this);
    tmrMain->setObjectName(QStringLiteral("tmrMain"));
    SetBQTimer(*tmrMain, FEnv.RefreshSeconds, false);
    QueryOnBrokerFilters(this, *tmrMain, filters, [this] { Query(); });
    // A query made before the layout is in returns at once in Query, even the one from PageEnter,
    // so this callback has to ask for the first rows itself.
    LoadB1GridConfig(FEnv.Threads, kSITICOModule, *FGrid, [this] {
        // Set again after loading, so that it holds whatever the configuration brought, and before
        // the query whose first row is the caption.
        FGrid->b1Grid().IsAutoSorted = false;
        Query();
    });
}

void TfrmSITICOMainFrame::AttachCodeChanged() {
    // A refill clears the current row first: that is no bond of the user's
    // choosing, and a row the user focuses while a refresh is on the way
    // still counts.
    FGrid->b1Grid().OnGridFocusedNodeChange = [this](widgets::TZrF9DataGrid*, TZrF9DataGridNode*,
                                                     TZrF9DataGridNode* ANode) {
        if (!ANode)
            return;
        // Stored before the callback runs, so a listener that reads SelectZelmCode sees the new
        // bond. An empty code is stored as well, and then the next answer moves the focus to no
        // row.
        FSelectZelmCode = FGrid->b1Grid().GetZelmCode(ANode);
        if (OnZelmCodeChanged)
            OnZelmCodeChanged(this, FSelectZelmCode);
    };
}

void TfrmSITICOMainFrame::Query() {
    FFrameThread.check();
    // Before its layout the grid has no report to ask.
    if (FGrid->b1Grid().ReportName.empty())
        return;
    QueryB1Grid(FEnv.Threads, kSITICOModule, *FGrid, [this] {
        // Standard exceptions end here: a row that can't be shown costs a log entry, or nothing
        // when there is no log, and the next refresh tries again.
        try {
            ShowSITICOData();
        } catch (const std::exception& e) {
            if (FEnv.Threads.Log)
                FEnv.Threads.Log->AddOneLog(std::string("TfrmSITICOMainFrame.AfterLoadData出现错误:") + e.what());
        }
    });
}

void TfrmSITICOMainFrame::ShowSITICOData() {
    FFrameThread.check();
    base::ui::TZrB1Grid& grid = FGrid->b1Grid();
    TZrF9DataGridColumn* code = grid.GetColumn("code");
    // An answer without rows, or a layout without the code column or a band, keeps the previous
    // caption; the search for the user's bond below still runs.
    if (code && grid.Bands().Count() > 0 && grid.Nodes().Count() > 0) {
        TZrF9DataGridNode* first = grid.Nodes().GetNode(0);
        grid.Bands().GetBand(0)->Caption = grid.GetCellDisplayStr(code, first);
        // Hidden, not removed: the caption row stays node 0 and the first bond is node 1, which
        // matters to code that walks the nodes by index.
        first->SetVisible(false);
        grid.Update();
        FGrid->refresh();
    }
    if (!FSelectZelmCode.empty())
        base::ui::LocateB1GridRow(grid, "code", FSelectZelmCode);
}

// --- the page ----------------------------------------------------------------------------

TfrmSITICOGlobalMainPage::TfrmSITICOGlobalMainPage(QWidget* AParent, TBQFormEnv AEnv)
    : TfrmB1GlobalBasePage(AParent), FToolItems(BQToolItems(BQMainToolButtons.data(), BQMainToolButtons.size())) {
    setObjectName(QStringLiteral("frmSITICOGlobalMainPage"));
    const ZrPtr<IZrContext> context = PageContext();
    setWindowTitle(QString::fromStdString(base::GetLangText(context.get(), "国利货币现券报价", "SITICO")));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FMainFrame = new TfrmSITICOMainFrame(std::move(AEnv), this);
    layout->addWidget(FMainFrame);
    // Installed only once FMainFrame is set, because eventFilter reads it on every event it
    // receives.
    FMainFrame->edtBondCode->installEventFilter(this);
    FMainFrame->OnZelmCodeChanged = [this](QObject*, const std::string& ACode) { ChangeCurrentSecurity(ACode); };
    FMainFrame->OnZelmCodeDblClick = [this](QObject*, const std::string& ACode) { ShowSecurityKLine(ACode); };
}

bool TfrmSITICOGlobalMainPage::eventFilter(QObject* AWatched, QEvent* AEvent) {
    // The code edit takes the bonds' smart input while it has the focus.
    if (AWatched == FMainFrame->edtBondCode) {
        if (AEvent->type() == QEvent::FocusIn)
            core::Guarded(this, [this] { AttachSmartInput(FMainFrame->edtBondCode); });
        else if (AEvent->type() == QEvent::FocusOut)
            core::Guarded(this, [this] { DetachSmartInput(); });
    }
    // Focus events are only watched here; the base class still gets each event and decides whether
    // it is consumed.
    return TfrmB1GlobalBasePage::eventFilter(AWatched, AEvent);
}

PMbToolItem TfrmSITICOGlobalMainPage::GetToolButton(std::int32_t AIndex) {
    if (AIndex < 0 || AIndex >= GetToolButtonCount())
        return nullptr;
    // The pointer leads into FToolItems, so it holds only while that vector is neither resized nor
    // destroyed.
    return &FToolItems[std::size_t(AIndex)];
}

void TfrmSITICOGlobalMainPage::PageEnter() {
    TfrmB1GlobalBasePage::PageEnter();
    // Asks at once, so that the user doesn't wait a whole timer interval for rows after coming
    // back to the page.
    FMainFrame->Query();
    FMainFrame->tmrMain->start();
    SetToolButtonDownIndex(3);
}

void TfrmSITICOGlobalMainPage::PageLeave() {
    TfrmB1GlobalBasePage::PageLeave();
    // No refresh is timed for a page that isn't active; the next PageEnter asks anew and starts
    // the timer again.
    FMainFrame->tmrMain->stop();
}

}  // namespace bond::quotes::ui
