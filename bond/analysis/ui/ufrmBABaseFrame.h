#pragma once

// What the bond-analysis frames share: where their workers run (the "BA"
// family, and the quote depth's for the curve picker), the base frame with
// its two grid requests and grid-event wiring, the cell and message
// routines, and the sector tree and sector lists of the liquidity and
// risk-return frames. A frame's workers are told to exit when it goes, so a
// late answer never reaches a freed grid. Main thread only (checked).

#include <QDate>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bond/analytics/ui/uZrCBAEnv.h"
#include "bond/base/ui/ufrmB1BaseFrame.h"
#include "platform/thread/ThreadAffinity.h"

class QHBoxLayout;
class QLineEdit;
class QTabWidget;
class QTreeWidget;
class QVBoxLayout;
class QWidget;

namespace tzmchart {
class TZMChart;
}
namespace widgets {
class TZrF9DataGridNode;
}
namespace bond::base::ui {
class TZrB1Grid;
class TZrB1GridView;
}  // namespace bond::base::ui

namespace bond::analysis::ui {

// The frames' context, their workers (Threads: the "BA" family;
// QMAThreads: the curve picker's), clock and the servers' moment.
using TBAEnv = analytics::ui::TCBAEnv;
TBAEnv BAProgramEnv();
// The servers' day, ADaysBack before, and as yyyymmdd.
QDate BAServerDate(const TBAEnv& AEnv, int ADaysBack = 0);
int BAYmd(const QDate& ADate);

class TfrmBABaseFrame : public base::ui::TfrmB1BaseFrame {
public:
    TfrmBABaseFrame(TBAEnv AEnv, QWidget* AParent);
    ~TfrmBABaseFrame() override;

    // The grid's configuration through a worker of the family; AOnDone once
    // the grid has its columns.
    void LoadGridConfig(base::ui::TZrB1GridView& AGrid, std::function<void()> AOnDone);
    // The grid's data: a worker that has not posted yet takes the new command,
    // else it is told to exit and a new one asks. AOnDone after the fill. A
    // grid whose configuration is still on its way asks once it came.
    void QueryGridData(base::ui::TZrB1GridView& AGrid, std::function<void()> AOnDone);
    // The grid's worker is told to exit; its answer is dropped.
    void StopGridData(base::ui::TZrB1GridView& AGrid);
    // Focus changes give OnZelmCodeChanged, double clicks OnZelmCodeDblClick.
    void WireGridEvents(base::ui::TZrB1GridView& AGrid);

    // What the pages reach: the query ("提取数据"), the export, the data grid,
    // the chart, and a picked bond taken into a slot edit.
    virtual void QueryData() {}
    virtual void ExportExcel() {}
    virtual base::ui::TZrB1Grid* DataGrid() { return nullptr; }
    virtual tzmchart::TZMChart* Chart() { return nullptr; }
    virtual bool IsSecurityIDInput(QLineEdit& AEdit) {
        (void)AEdit;
        return false;
    }
    bool IsLoadData() const { return FIsLoadData; }
    // The loading state changed (fired on the main thread).
    std::function<void(bool ALoading)> OnLoadData;

    const TBAEnv& Env() const { return FEnv; }

protected:
    void SetLoadData(bool AValue);

    bool FIsLoadData = false;

private:
    TBAEnv FEnv;
    // Grids whose configuration is on its way, and the queries that wait for it.
    std::set<const base::ui::TZrB1GridView*> FLoading;
    std::map<const base::ui::TZrB1GridView*, std::function<void()>> FPending;
    platform::ThreadAffinity FThread;
};

// The lower half of the chart frames: a tool bar (its controls the
// caller's) over the tabs 图形, holding the chart, and 数据, whose layout
// the caller fills; tabs at the bottom, 图形 shown. The tabs come once the
// bar has its controls, so that those come first in the focus chain.
struct TBAChartArea {
    QWidget* Panel = nullptr;
    QHBoxLayout* Tools = nullptr;
    QTabWidget* Pages = nullptr;
    tzmchart::TZMChart* Chart = nullptr;
    QVBoxLayout* DataLayout = nullptr;
};
TBAChartArea BuildBAChartBar(QWidget* AParent);
void AddBAChartPages(TBAChartArea& AArea);
// The analysis charts: white, no tool bar or template colours, the legend
// shown, the title centred.
void SetUpBAChart(tzmchart::TZMChart& AChart);

// The display text of a node's cell in the named column; empty without it.
std::string GetBACellText(base::ui::TZrB1Grid& AGrid, const std::string& AColumn,
                          const widgets::TZrF9DataGridNode* ANode);
// Its value: 0 without the column, for the null sentinel, a value that is no
// number or not finite.
double GetBACellFloat(base::ui::TZrB1Grid& AGrid, const std::string& AColumn, const widgets::TZrF9DataGridNode* ANode);
// An information box captioned "信息", and a plain message. Both are modal:
// false when AOwner went while the box was up.
bool ShowBAInfo(QWidget* AOwner, const std::string& AText);
bool ShowBAMessage(QWidget* AOwner, const std::string& AText);

// The bond sectors and the user's own (mask 0x808) without "转债类",
// "回购类" and "存款类"; the first node expanded, the second selected.
void FillBABondSectorTree(QTreeWidget& ATree, IZrContext* AContext, unsigned AMask);
// The sector's members as rows (cell 1 code, cell 2 name): every member of a
// system sector, only known bonds of another; none for an unknown sector.
void FillBAGridFromSector(IZrContext* AContext, const std::string& ASectorName, base::ui::TZrB1Grid& AGrid);
// The texts of cell 1 of every row.
std::vector<std::string> BAGridCodes(base::ui::TZrB1Grid& AGrid);

}  // namespace bond::analysis::ui
