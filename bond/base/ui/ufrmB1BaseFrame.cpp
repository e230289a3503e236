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
    HintEnv = [] { return B1ModuleEnv(B1Context().get(), kCBAModule); };
}

TfrmB1BaseFrame::~TfrmB1BaseFrame() {
    // Its workers hand nothing more to a frame that is going.
    for (const auto& [manager, alive] : FManagers)
        if (!alive.expired())
            manager->ExitThreadsOf(this);
}

void TfrmB1BaseFrame::SetZelmCode(const std::string& AValue) {
    FZelmCode = AValue;
    if (OnZelmCodeChanged)
        OnZelmCodeChanged(this, FZelmCode);
}

void TfrmB1BaseFrame::ResetHint() {
    FHoverColumn = FHoverRow = -2;
    FHoverHintType = chtNone;
    FHint->Init();
}

void TfrmB1BaseFrame::RunCommandForGridCode(TZrB1Grid& AGrid, const std::string& ACommandName) {
    std::string code = AGrid.GetZelmCode();
    const ZrPtr<IZrContext> context = B1Context();
    if (SetCurrentBondCode(context.get(), code))
        RunB1CommandNotActive(context.get(), ACommandName);
}

void TfrmB1BaseFrame::GridMouseMove(TZrB1GridView& AView, int x, int y) {
    FThread.check();
    TZrB1Grid& grid = AView.b1Grid();
    const gfx::Point cell = grid.MouseCoord(x, y);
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
    FHint->DoShowHint(std::string());
    auto* running = dynamic_cast<TZrB1GridHintThread*>(found.get());
    // The running worker takes the new code while it can; else a new one.
    if (running && (running->ZelmCode() == code || running->TryReload(code)))
        return;
    auto thread = TZrB1BaseThread::CreateEx<TZrCBAGridHintThread>(true, env);
    thread->SetMainFrame(this);
    thread->ModuleName = ModuleName.empty() ? thread->ModuleName : ModuleName;
    thread->SetTarget(&grid);
    thread->HintType = info->HintType;
    thread->SetZelmCode(code);
    // The box may go with the frame before the answer comes.
    thread->OnDecode = [box = QPointer<TZrB1HintWindow>(FHint)](TZrB1GridHintThread&, const std::string& AHint) {
        if (box)
            box->DoShowHint(AHint);
    };
    const bool known = std::any_of(FManagers.begin(), FManagers.end(),
                                   [&](const auto& AEntry) { return AEntry.first == env.Manager; });
    if (!known)
        FManagers.emplace_back(env.Manager, env.Manager->Alive());
    thread->Start();
}

}  // namespace bond::base::ui
