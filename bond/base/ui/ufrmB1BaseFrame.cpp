/*
 * Links a bond frame's grids to worker threads that fetch hints, configurations and data. Each
 * request sets up a worker with the frame and grid it serves, remembers its manager, then starts
 * it. Answers come back through callbacks that hold guarded pointers, since the view, hint box or
 * frame may be gone by then. The remembered managers let the destructor call off whatever is still
 * running.
 */
#include "bond/base/ui/ufrmB1BaseFrame.h"

#include <QCursor>
#include <QPointer>

#include "bond/base/uZrB1Utils.h"
#include "bond/base/uZrCBAThread.h"
#include "bond/base/ui/uZrB1Grid.h"
#include "bond/base/ui/uZrB1GridView.h"
#include "bond/base/ui/uZrB1Hint.h"
#include "bond/base/ui/uZrQ1108AddInBase.h"

namespace bond::base::ui {

TfrmB1BaseFrame::TfrmB1BaseFrame(QWidget* AParent) : QWidget(AParent), FHint(new TZrB1HintWindow(this)) {
    setObjectName(QStringLiteral("frmB1BaseFrame"));
    resize(320, 240);
    // Evaluated at each request, not here, so a frame built before the add-in has its context
    // still works once it has one.
    HintEnv = [] { return B1ModuleEnv(B1Context().get(), kCBAModule); };
}

TfrmB1BaseFrame::~TfrmB1BaseFrame() {
    // Its workers hand nothing more to a frame that is going.
    for (const auto& [manager, alive] : FManagers)
        if (!alive.expired())
            manager->ExitThreadsOf(this);
}

void TfrmB1BaseFrame::SetZelmCode(const std::string& AValue) {
    // Stored before the event, so a handler that reads ZelmCode() sees the new value. The event
    // fires even when the code is unchanged.
    FZelmCode = AValue;
    if (OnZelmCodeChanged)
        OnZelmCodeChanged(this, FZelmCode);
}

void TfrmB1BaseFrame::ResetHint() {
    // Forgetting the hovered row and type lets the next move over the same cell ask again instead
    // of stopping at the unchanged-cell test.
    FHoverColumn = FHoverRow = -2;
    FHoverHintType = chtNone;
    FHint->Init();
}

void TfrmB1BaseFrame::RunCommandForGridCode(TZrB1Grid& AGrid, const std::string& ACommandName) {
    RunCommandForGridCode(B1Context().get(), AGrid, ACommandName);
}

void TfrmB1BaseFrame::RunCommandForGridCode(IZrContext* AContext, TZrB1Grid& AGrid, const std::string& ACommandName) {
    std::string code = AGrid.GetZelmCode();
    // The command runs only if the code was accepted as the current one, so it does not open on
    // the previous security.
    if (SetCurrentBondCode(AContext, code))
        RunB1CommandNotActive(AContext, ACommandName);
}

void TfrmB1BaseFrame::GridMouseMove(TZrB1GridView& AView, int x, int y) {
    FThread.check();
    TZrB1Grid& grid = AView.b1Grid();
    const gfx::Point cell = grid.MouseCoord(x, y);
    // In a vertical grid the columns are laid out downwards, so the y index picks the column.
    TZrF9DataGridColumn* column = grid.Columns().GetColumn(grid.IsVertical() ? cell.y : cell.x);
    const TZrB1GridColumnInfo* info = TZrB1Grid::ColumnInfoOf(column);
    if (!info)
        return;
    // Along a row between columns of one hint type nothing changes.
    if (cell.y == FHoverRow && info->HintType == FHoverHintType)
        return;
    FHoverColumn = cell.x;
    FHoverRow = cell.y;
    FHoverHintType = info->HintType;
    if (info->HintType == chtNone) {
        FHint->Close();
        return;
    }
    const int first = grid.DataOffset();
    // Only rows showing data are asked about: with an offset of 1 and 20 visible nodes, rows 1 to
    // 20 pass, while 0 and 21 do not.
    if (cell.y < first || cell.y >= first + grid.VisibleNodeCount())
        return;
    const std::string code = grid.GetZelmCodeAtRow(cell.y);
    if (code.empty())
        return;
    TZrB1ThreadEnv env = HintEnv();
    if (!env.Manager)
        return;
    const std::shared_ptr<TZrB1QueryThread> found = env.Manager->FindThread(cttGridHint, this, &grid);
    FHint->move(QCursor::pos() + QPoint(12, 18));
    FHint->SetTarget(&AView);
    // The box is given an empty text for now; the worker's answer fills it through OnDecode.
    FHint->DoShowHint(std::string());
    auto* running = dynamic_cast<TZrB1GridHintThread*>(found.get());
    // The running worker takes the new code while it can; else a new one.
    if (running && (running->ZelmCode() == code || running->TryReload(code)))
        return;
    auto thread = TZrB1BaseThread::CreateEx<TZrCBAGridHintThread>(true, env);
    thread->SetMainFrame(this);
    // A frame without a module name leaves the worker's own default in place.
    thread->ModuleName = ModuleName.empty() ? thread->ModuleName : ModuleName;
    thread->SetTarget(&grid);
    thread->HintType = info->HintType;
    thread->SetZelmCode(code);
    // The box may go with the frame before the answer comes.
    thread->OnDecode = [box = QPointer<TZrB1HintWindow>(FHint)](TZrB1GridHintThread&, const std::string& AHint) {
        if (box)
            box->DoShowHint(AHint);
    };
    // Done before Start, so the destructor already knows the manager when the worker begins to
    // run.
    Remember(env.Manager);
    thread->Start();
}

// Keeps one entry per manager however many workers are started, so the destructor calls each one
// once.
void TfrmB1BaseFrame::Remember(TZrB1ThreadManager* AManager) {
    const bool known =
        std::any_of(FManagers.begin(), FManagers.end(), [&](const auto& AEntry) { return AEntry.first == AManager; });
    if (!known)
        FManagers.emplace_back(AManager, AManager->Alive());
}

void TfrmB1BaseFrame::LoadB1GridConfig(const TZrB1ThreadEnv& AEnv, const TZrB1Module& AModule, TZrB1GridView& AView,
                                       std::function<void()> AOnLoaded) {
    FThread.check();
    // Without a manager no worker starts, and AOnLoaded is not called.
    if (!AEnv.Manager)
        return;
    TZrB1Grid& grid = AView.b1Grid();
    auto thread = TZrB1BaseThread::CreateEx<TZrB1ModuleGridConfigThread>(true, AEnv, AModule);
    thread->SetMainFrame(this);
    thread->SetTarget(&grid);
    thread->ConfigFileName = grid.ConfigName;
    // The frame tells its workers to exit before the grid goes.
    thread->OnAfterLoad = [view = QPointer<TZrB1GridView>(&AView)](const std::string& AXml) {
        // The callback can run more than once for one worker, as the cached layout may be followed
        // by a newer one, so the view is tested each time.
        if (view) {
            view->b1Grid().LoadFromStream(AXml);
            view->refresh();
        }
    };
    // A worker that ended leaves its manager before its end reaches the
    // frame, so the frame going cannot tell it to exit: the end finds the
    // frame gone instead.
    if (AOnLoaded)
        thread->OnTerminate = [frame = QPointer<TfrmB1BaseFrame>(this), done = std::move(AOnLoaded)](TZrB1BaseThread&) {
            if (frame)
                done();
        };
    Remember(AEnv.Manager);
    thread->Start();
}

void TfrmB1BaseFrame::QueryB1Grid(const TZrB1ThreadEnv& AEnv, const TZrB1Module& AModule, TZrB1GridView& AView,
                                  std::function<void()> AOnDone) {
    FThread.check();
    if (!AEnv.Manager)
        return;
    TZrB1Grid& grid = AView.b1Grid();
    // Fires before it is known whether a running worker takes the command, so a re-aimed request
    // announces itself too.
    if (OnQueryStart)
        OnQueryStart(*this);
    const std::string command = grid.GetCommand();
    const std::shared_ptr<TZrB1QueryThread> found = AEnv.Manager->FindThread(cttData, this, &grid);
    auto* running = dynamic_cast<TZrB1DownloadDataThread*>(found.get());
    // On this path the running worker keeps the OnTerminate it was started with; the AOnDone of
    // this call is not installed.
    if (running && running->TryReload(command))
        return;
    // Too late to take the new command, the old worker is told to exit so that its answer does not
    // land in the grid after the newer one's.
    if (running)
        running->SetIsExitting();
    auto thread = TZrB1BaseThread::CreateEx<TZrB1ModuleDataThread>(true, AEnv, AModule);
    thread->SetMainFrame(this);
    thread->SetTarget(&grid);
    thread->SetCommand(command);
    thread->OnDecode = [view = QPointer<TZrB1GridView>(&AView)](const TStringList& AColumns,
                                                                screener::broker::TPelmoResponse& AResponse) {
        // The grid belongs to the view, so this one test covers both the decoding and the repaint.
        if (view) {
            view->b1Grid().DecodeResponse(AColumns, AResponse);
            view->refresh();
        }
    };
    if (AOnDone)
        thread->OnTerminate = [frame = QPointer<TfrmB1BaseFrame>(this), done = std::move(AOnDone)](TZrB1BaseThread&) {
            if (frame)
                done();
        };
    Remember(AEnv.Manager);
    thread->Start();
}

void TfrmB1BaseFrame::StopB1GridQuery(const TZrB1ThreadEnv& AEnv, TZrB1Grid& AGrid) {
    FThread.check();
    // Looks for the same type, frame and grid as QueryB1Grid, so hint workers and other grids'
    // requests go on.
    if (AEnv.Manager)
        AEnv.Manager->StopThread(cttData, this, &AGrid);
}

}  // namespace bond::base::ui
