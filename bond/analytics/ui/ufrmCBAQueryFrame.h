#pragma once

// The convertible-bond page's grid frames. TfrmCBAQueryFrame: one grid
// whose layout and data come from the bond service on the convertible
// bonds' workers, with an optional refresh on the env's clock.
// TfrmCBACompare: no controls; the list of all convertibles with each
// one's share, asked once, and the pair of the current code handed on.
// TfrmCBADiagramBase and TfrmCBAScatterDiagram: the grid on a "数据" tab
// and a chart on "图表", the scatter of each bond's conversion premium
// against its pure-bond premium on a picked day. Main thread only.

#include <QPointer>
#include <functional>
#include <string>
#include <vector>

#include "bond/analytics/ui/uZrCBAEnv.h"
#include "bond/base/ui/ufrmB1BaseFrame.h"

class QAction;
class QDateEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTimer;

namespace tzmchart {
class TZMChart;
}
namespace bond::base::ui {
class TZrB1Grid;
class TZrB1GridView;
}  // namespace bond::base::ui

namespace bond::analytics::ui {

class TfrmCBAQueryFrame : public base::ui::TfrmB1BaseFrame {
public:
    TfrmCBAQueryFrame(TCBAEnv AEnv, QWidget* AParent);
    ~TfrmCBAQueryFrame() override;

    base::ui::TZrB1GridView* GridView() const { return FQueryGrid; }
    base::ui::TZrB1Grid& Grid();
    bool AutoQuery() const { return FAutoQuery; }
    // Also switches the timer.
    void SetAutoQuery(bool AValue);
    bool TimerEnabled() const { return FTimerOn; }
    int TimerInterval() const { return FInterval; }

    // The hint state reset; AInterval >= 0 asks for a refresh that often
    // (ms); then the configuration, and with it the data.
    virtual void InitGrid(int AInterval);
    virtual void LoadGridConfig(base::ui::TZrB1GridView& AGrid, bool AChain);
    virtual void GridConfigLoaded(base::ui::TZrB1GridView& AGrid);
    // The grid's query: a running worker of the grid takes the new command.
    virtual void QueryGrid(base::ui::TZrB1GridView& AGrid, std::function<void()> AQueried);
    virtual void QueryedEvent();
    // The timer's tick, and the poll that fires it once the clock got there.
    void tmrGridTimer();
    void CheckTimer();

    QMenu* PopupMenu1;
    QAction* Refresh1;
    QAction* Excel1;
    QAction* N2;

protected:
    const TCBAEnv& Env() const { return FEnv; }
    void SetTimer(bool AOn);
    // Wires a grid view of the frame: code changes, double clicks, hints.
    void WireGrid(base::ui::TZrB1GridView& AView);

private:
    TCBAEnv FEnv;
    base::ui::TZrB1GridView* FQueryGrid;
    bool FAutoQuery = false;
    bool FTimerOn = false;
    int FInterval = kCBAGridTimerMs;
    std::int64_t FDueMs = 0;
    QTimer* FPoll;
};

// The bonds with their shares, "bond=stock" a line.
class TfrmCBACompare : public base::ui::TfrmB1BaseFrame {
public:
    using TCompareEvent = std::function<void(const std::string& ABond, const std::string& AStock)>;
    TfrmCBACompare(TCBAEnv AEnv, QWidget* AParent);

    // An empty code stands for the default bond; a new code is stored
    // (OnZelmCodeChanged) and its pair handed on.
    void SetZelmCode(const std::string& AValue) override;
    void RequestCompare();
    void NotifyCompare();
    // The stock of a bond; empty when unknown.
    std::string StockOf(const std::string& ABond) const;

    std::vector<std::string> CompareList;  // "bond=stock"
    std::vector<std::string> LCBList;      // the bonds in the order received
    TCompareEvent OnCompareStr;
    // The answers decoded (for tests).
    int Decodes() const { return FDecodes; }

private:
    void DecodeCompare(const std::vector<std::string>& AColumns, screener::broker::TPelmoResponse& AResponse);

    TCBAEnv FEnv;
    int FDecodes = 0;
    platform::ThreadAffinity FThread;
};

class TfrmCBADiagramBase : public TfrmCBAQueryFrame {
public:
    TfrmCBADiagramBase(TCBAEnv AEnv, QWidget* AParent);
    ~TfrmCBADiagramBase() override;

    void QueryGrid(base::ui::TZrB1GridView& AGrid, std::function<void()> AQueried) override;
    void QueryedEvent() override;
    virtual void DrawDiagram();
    virtual void ClearDiagram() {}

    std::function<void(TfrmCBADiagramBase&)> OnCustomDraw;
    QTabWidget* pgeDiagram;
    tzmchart::TZMChart* ZMChart1;
};

class TfrmCBAScatterDiagram : public TfrmCBADiagramBase {
public:
    TfrmCBAScatterDiagram(TCBAEnv AEnv, QWidget* AParent);

    void QueryGrid(base::ui::TZrB1GridView& AGrid, std::function<void()> AQueried) override;
    void QueryedEvent() override;
    void DrawDiagram() override;
    void SetOnEditEnter(TNotify AValue) override;
    void SetOnEditExit(TNotify AValue) override;
    void actQueryGridExecute();

    QDateEdit* dtpSelected;
    QPushButton* RzBitBtn1;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
};

}  // namespace bond::analytics::ui
