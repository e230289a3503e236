#pragma once

// TfrmBQBaseWorkForm: the base of the bond-quote forms. It prepares their
// grids (look, colours, sort order, the row hint), lays a grid out from
// BQGrid.xml, starts or re-aims the data request of a grid, keeps the
// tick lists' "item 0 means all" rule, and offers the grids' pop-up menu
// (export, the small calculators). Its threads are told to exit before the
// form and its grids go, so no late answer reaches them. Main thread only.

#include <QPointer>
#include <QWidget>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bond/quotes/uZrBQDataThread.h"
#include "bond/quotes/uZrBQFilter.h"
#include "bond/quotes/uZrBQModules.h"
#include "bond/quotes/ui/uZrBQGrid.h"
#include "platform/thread/ThreadAffinity.h"
#include "widgets/grid/F9DataGridView.h"

class IZrContext;
class QMenu;
class QAction;
class QTimer;
namespace zmcombo {
class TZMComboBox;
}
namespace bond::base::ui {
class TZrB1HintWindow;
}

namespace bond::quotes::ui {

// Where a form's requests go and what it reads the time from.
struct TBQFormEnv {
    IZrContext* Context = nullptr;
    base::TZrB1ThreadEnv Threads;
    TZrBQThreadManager* Manager = nullptr;
    // BQ.ini and BQGrid.xml live in this user folder.
    std::filesystem::path UserFolder;
    std::function<std::chrono::system_clock::time_point()> Now = [] { return std::chrono::system_clock::now(); };
    int RefreshSeconds = kBQRefreshSeconds;
    // The broker's quotes refresh at any hour.
    int BrokerRefreshSeconds = kBQBrokerRefreshSeconds;
    // The fixed-income platform's today tabs and the swaps' current quotes
    // (ms; tests shorten them): the timers tick on these, the hours they
    // ask in are read from Now.
    std::int64_t PlatformRefreshMs = std::int64_t{kSHBQRefreshSeconds} * 1000;
    std::int64_t SwapRefreshMs = std::int64_t{kSwapRefreshSeconds} * 1000;
    std::int64_t HintPollMs = kBQHintPollMs;
};
// The program's: the bond add-in's context and the "BQ" family.
TBQFormEnv BQProgramEnv();
// The bond add-in's context and the threads of another module's family.
TBQFormEnv BQModuleEnv(const base::TZrB1Module& AModule);
// The rating lists of the filter bars.
const std::vector<std::string>& BQRatings();
const std::vector<std::string>& BQIssuerRatings();
// Switches the timer, then gives it the interval in seconds.
void SetBQTimer(QTimer& ATimer, int ASeconds, bool AEnabled);
// The same with the interval in milliseconds.
void SetBQTimerMs(QTimer& ATimer, std::int64_t AMilliseconds, bool AEnabled);

// A grid on screen; the view owns its TZrBQGrid.
class TZrBQGridView : public widgets::TZrF9DataGridView {
public:
    explicit TZrBQGridView(QWidget* AParent);
    TZrBQGrid& bqGrid() { return static_cast<TZrBQGrid&>(grid()); }
    std::function<void(TZrBQGridView&, int x, int y)> OnGridMouseMove;
    // Before the pop-up menu opens on the grid.
    std::function<void(TZrBQGridView&)> OnPopup;
    QMenu* PopupMenu = nullptr;

protected:
    void mouseMoveEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
};

// A new grid view named AName, added to AParent's layout (made when it has
// none).
TZrBQGridView* NewBQGridView(QWidget* AParent, const std::string& AName);
// The module's sort order on a grid.
void InstallBQCompare(TZrBQGrid& AGrid);
// A data thread's fill of a view, dropped once AAlive expired (its owner
// went first).
std::function<void(TZrBQDataThread&, screener::broker::TPelmoResponse&)> BQViewFill(
    std::weak_ptr<const void> AAlive, TZrBQGridView* AView, std::function<void()> AAfterFill = {});

class TfrmBQBaseWorkForm : public QWidget {
public:
    // Makes a form of the family and finishes its construction (the
    // descendants' set-up runs in AfterConstruction, once the object is whole).
    template <class T>
    static T* Create(TBQFormEnv AEnv, QWidget* AParent) {
        T* form = new T(std::move(AEnv), AParent);
        static_cast<TfrmBQBaseWorkForm*>(form)->AfterConstruction();
        return form;
    }
    TfrmBQBaseWorkForm(TBQFormEnv AEnv, QWidget* AParent);
    ~TfrmBQBaseWorkForm() override;

    // A new grid view in AParent (filling it), prepared by InitWorkGrid.
    TZrBQGridView* CreateGridView(QWidget* AParent, const std::string& AName);
    // Clears the grid, gives it the module's look and the form's handlers.
    void InitWorkGrid(TZrBQGridView& AView, QMenu* APopupMenu = nullptr);
    // Lays the grid out from the layout of that name in BQGrid.xml; a file
    // without it, or one that does not read, leaves the grid as it was.
    void LoadGridLayout(TZrBQGrid& AGrid, const std::string& AGridName);
    // Starts or re-aims the request of a grid; its answer fills it.
    void DoQuery(TZrBQGridView& AView, const std::string& ACMD, std::uint8_t ADataSource, bool AHasRowTime,
                 bool IsLastAlwaysBottom, std::function<void()> AAfterFill = {});
    std::string GetFilterText(const TBQFilterCondition& ACondition) const { return quotes::GetFilterText(ACondition); }

    // The change rule of the tick lists: a newly ticked item replaces
    // "all", ticking item 0 clears the others, nothing ticked is "all".
    virtual void NormalizeComboSelection(zmcombo::TZMComboBox& ABox);
    // Fills an empty tick list with item 0 ticked.
    void FillCheckCombo(zmcombo::TZMComboBox& ABox, const std::vector<std::string>& AItems);
    std::string GetCheckedText(zmcombo::TZMComboBox& ABox);
    // A tick list in a placeholder of the filter bar, made once: its items
    // with item 0 ticked, its prompt, NormalizeComboSelection on a change.
    void MakeCheckList(zmcombo::TZMComboBox*& ABox, QWidget* APlaceholder, const char* APrompt,
                       const std::vector<std::string>& AItems);
    void SetCurrentCode(const std::string& ACode);

    // The row hint: on, and asked for the row under the mouse.
    bool isShowHint = true;
    void GridMouseMove(TZrBQGridView& AView, int x, int y);
    void QueryHint(TZrBQGridView& AView, const std::string& ACMD);
    void ShowHintText(TZrBQGridView* AView, const std::string& AText);
    // The hint's note while its answer is on the way, in the interface's language.
    std::string BQHintLoadingText() const;
    void CloseHint();
    base::ui::TZrB1HintWindow& HintWindow() { return *FHintWindow; }

    void SetPopMenuSchemeA();
    void SetPopMenuSchemeB();
    // The pages that host the form open the bond calculators ("BC1MINI",
    // "BC2MINI") for the row of the grid the menu was opened on (null when
    // none); unset, the menu runs them as they are.
    std::function<void(TZrBQGridView* AView, const std::string& ACommand)> OnCalculator;
    QMenu* pmMain;
    const TBQFormEnv& Env() const { return FEnv; }
    // Expires with the form: what a worker hands over tests it first, as a
    // worker that already ended is no longer told to exit.
    std::weak_ptr<const void> Alive() const { return FAlive; }

protected:
    virtual void AfterConstruction() {}
    // Exports the grid the menu was opened on.
    void Excel1Click();
    void leaveEvent(QEvent* e) override;
    std::vector<TZrBQGridView*> FGrids;
    std::string FPrevSelectIndex = "0";
    // Every query a new foreground thread (TBQQuery::Foreground).
    bool FForegroundQueries = false;
    platform::ThreadAffinity FThread;

private:
    TBQFormEnv FEnv;
    base::ui::TZrB1HintWindow* FHintWindow;
    int FMovePosCol = -2;
    int FMovePosRow = -2;
    QAction* FMenuBC3 = nullptr;
    QAction* FMenuBC4 = nullptr;
    QAction* FMenuBC6 = nullptr;
    QAction* FMenuY1 = nullptr;
    QAction* FMenuY2 = nullptr;
    QPointer<TZrBQGridView> FMenuGrid;
    // Last: gone first.
    std::shared_ptr<const int> FAlive = std::make_shared<const int>(0);
};

}  // namespace bond::quotes::ui
