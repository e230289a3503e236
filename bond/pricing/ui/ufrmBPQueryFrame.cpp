/*
 * Shows one result grid for an owner, which stores a command with SetQueryCommand and then calls
 * InitGrid. InitGrid loads the grid's configuration, and its callback goes on to QueryGrid, which
 * sends the stored command; QueryedEvent then counts the answer and tells the owner through
 * OnQueryFinish. The command must therefore be set before InitGrid. The context menu refreshes
 * through the same path and exports the grid to Excel.
 */
#include "bond/pricing/ui/ufrmBPQueryFrame.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

#include "bond/base/ui/uZrB1Grid.h"
#include "bond/base/ui/uZrB1GridExport.h"
#include "bond/base/ui/uZrB1GridView.h"
#include "bond/pricing/uZrBPRules.h"
#include "core/ui/ZrQtBoundary.h"

namespace bond::pricing::ui {

using base::ui::TZrB1Grid;
using base::ui::TZrB1GridView;

TfrmBPQueryFrame::TfrmBPQueryFrame(base::TZrB1ThreadEnv AEnv, QWidget* AParent)
    : TfrmB1BaseFrame(AParent), FEnv(std::move(AEnv)) {
    setObjectName(QStringLiteral("frmBPQueryFrame"));
    ModuleName = kBPModule.DataModuleName;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FQueryGrid = new TZrB1GridView(this);
    FQueryGrid->setObjectName(QStringLiteral("FQueryGrid"));
    layout->addWidget(FQueryGrid);
    // A screen of 768 pixels fits more rows in the pages' stacked areas.
    if (const QScreen* screen = QGuiApplication::primaryScreen(); screen && screen->geometry().height() == 768)
        Grid().SetDefaultRowHeight(kBPRowHeightOn768);
    // The grid's command is the owner's, whatever its configuration names.
    Grid().OnModifyCommand = [this](TZrB1Grid&, std::string& ACommand) { ACommand = FQueryCommand; };
    // The owner's handler is looked up when the edit event comes, so it may be set or replaced
    // after construction.
    Grid().OnEditEnter = [this](void*) {
        if (OnEditEnter)
            OnEditEnter(*this);
    };
    Grid().OnEditExit = [this](void*) {
        if (OnEditExit)
            OnEditExit(*this);
    };
    PopupMenu1 = new QMenu(this);
    Refresh1 = PopupMenu1->addAction(QString::fromUtf8("刷新数据(&R)"));
    Excel1 = PopupMenu1->addAction(QString::fromUtf8("导出到Excel(&E)"));
    // A refresh goes through InitGrid, so the configuration is loaded again before the data.
    connect(Refresh1, &QAction::triggered, this, [this] { core::Guarded(this, [this] { InitGrid(); }); });
    connect(Excel1, &QAction::triggered, this,
            [this] { core::Guarded(this, [this] { base::ui::ExportB1GridToExcel(&Grid(), this); }); });
    FQueryGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FQueryGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& APos) { PopupMenu1->popup(FQueryGrid->mapToGlobal(APos)); });
}

// The base frame tells its workers to exit: a late answer is dropped.
TfrmBPQueryFrame::~TfrmBPQueryFrame() = default;

TZrB1Grid& TfrmBPQueryFrame::Grid() { return FQueryGrid->b1Grid(); }

void TfrmBPQueryFrame::InitGrid() {
    FThread.check();
    // The configuration's answer can come after the frame is gone; the QPointer is then null and
    // nothing is queried.
    LoadB1GridConfig(FEnv, kBPModule, *FQueryGrid, [frame = QPointer<TfrmBPQueryFrame>(this)] {
        if (frame)
            frame->QueryGrid();
    });
}

void TfrmBPQueryFrame::QueryGrid() {
    FThread.check();
    // With no command no query starts, so OnQueryFinish does not follow and the owner must not
    // wait for it.
    if (FQueryCommand.empty())
        return;
    QueryB1Grid(FEnv, kBPModule, *FQueryGrid, [this] { QueryedEvent(); });
}

void TfrmBPQueryFrame::QueryedEvent() {
    ResetHint();
    // Counted before the owner is told, so a handler that reads Finished() finds this query
    // included.
    ++FFinished;
    if (OnQueryFinish)
        OnQueryFinish(*this);
}

}  // namespace bond::pricing::ui
