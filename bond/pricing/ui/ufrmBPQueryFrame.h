#pragma once

// One result area of a bond-pricing page: a configured grid whose layout
// comes from the pricing module's configurations and whose data is the
// answer to the command its owner hands it (QueryCommand) before each
// query. Two quick queries share one worker: the later command re-aims it
// while its answer is not in, and one OnQueryFinish follows. The grid
// raises no code events and shows no hints. Main thread only.

#include <string>

#include "bond/base/uZrB1Module.h"
#include "bond/base/ui/ufrmB1BaseFrame.h"
#include "platform/thread/ThreadAffinity.h"

class QAction;
class QMenu;

namespace bond::base::ui {
class TZrB1Grid;
class TZrB1GridView;
}  // namespace bond::base::ui

namespace bond::pricing::ui {

// The grids' row height on a screen exactly 768 pixels high.
inline constexpr int kBPRowHeightOn768 = 17;

class TfrmBPQueryFrame : public base::ui::TfrmB1BaseFrame {
public:
    TfrmBPQueryFrame(base::TZrB1ThreadEnv AEnv, QWidget* AParent);
    ~TfrmBPQueryFrame() override;

    base::ui::TZrB1GridView* GridView() const { return FQueryGrid; }
    base::ui::TZrB1Grid& Grid();
    // The command every query sends; an empty one asks nothing.
    void SetQueryCommand(std::string ACommand) { FQueryCommand = std::move(ACommand); }
    const std::string& QueryCommand() const { return FQueryCommand; }

    // The configuration (cached, then the service's newer one), and with it
    // the data of the current command.
    void InitGrid();
    void QueryGrid();
    // The queries that ended (for tests).
    int Finished() const { return FFinished; }

    QMenu* PopupMenu1;
    QAction* Refresh1;
    QAction* Excel1;

private:
    void QueryedEvent();

    base::TZrB1ThreadEnv FEnv;
    base::ui::TZrB1GridView* FQueryGrid;
    std::string FQueryCommand;
    int FFinished = 0;
    platform::ThreadAffinity FThread;
};

}  // namespace bond::pricing::ui
