/*
 * Supplies what the quote forms share: environments for their requests, a grid view with hover and
 * menu hooks, and a form base that joins them. A query goes from DoQuery to the thread manager and
 * returns through BQViewFill, which checks a lifetime token before touching the view. Hovering
 * follows its own path, from GridMouseMove through QueryHint and a hint thread to ShowHintText.
 * FMenuGrid links the opening of the menu with the action chosen in it, and the hint window's
 * target decides whether a late hint still applies. Layouts are loaded after InitWorkGrid, since
 * both clear the grid.
 */
#include "bond/quotes/ui/ufrmBQBaseWorkForm.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdint>

#include "bond/base/uZrB1CommandText.h"
#include "bond/base/uZrB1Utils.h"
#include "bond/base/ui/uZrB1Hint.h"
#include "bond/base/ui/uZrB1UiUtils.h"
#include "bond/base/ui/uZrQ1108AddInBase.h"
#include "bond/base/ui/ufrmB1DM.h"
#include "bond/quotes/uZrBQGridLayout.h"
#include "bond/quotes/ui/uZrBQGridExport.h"
#include "bond/quotes/ui/uZrBQImages.h"
#include "core/ui/ZrQtBoundary.h"
#include "export/zmcombo/uZrZMComboBox.h"
#include "platform/text/Text.h"
#include "screener/broker/PelmoResponse.h"

namespace bond::quotes::ui {

namespace {

constexpr int kHintShowMs = 10000;
constexpr int kHintSenseMs = 500;

}  // namespace

TBQFormEnv BQProgramEnv() {
    TBQFormEnv env;
    const ZrPtr<IZrContext> context = base::ui::B1Context();
    env.Context = context.get();
    env.Threads = base::B1ModuleEnv(context.get(), kBQModule);
    env.Manager = &TZrBQThreadManager::CreateManager();
    env.UserFolder = env.Threads.UserFolder;
    return env;
}

// Only the thread environment is swapped; the manager and UserFolder remain those of BQProgramEnv,
// so layouts are still read from the same folder.
TBQFormEnv BQModuleEnv(const base::TZrB1Module& AModule) {
    TBQFormEnv env = BQProgramEnv();
    env.Threads = base::B1ModuleEnv(env.Context, AModule);
    return env;
}

void SetBQTimer(QTimer& ATimer, int ASeconds, bool AEnabled) {
    // Widened before multiplying, so a large number of seconds cannot overflow int: 3,000,000 s
    // becomes 3,000,000,000 ms, which is then cut to INT32_MAX.
    SetBQTimerMs(ATimer, std::int64_t{ASeconds} * 1000, AEnabled);
}

void SetBQTimerMs(QTimer& ATimer, std::int64_t AMilliseconds, bool AEnabled) {
    if (AEnabled)
        ATimer.start();
    else
        ATimer.stop();
    // On a running timer setInterval restarts the countdown with the new interval, so each enabled
    // call postpones the next tick. The lower bound of 1 keeps out 0, with which Qt would fire on
    // every pass of the event loop.
    ATimer.setInterval(static_cast<int>(std::clamp<std::int64_t>(AMilliseconds, 1, INT32_MAX)));
}

// The TZrBQGrid created here is what makes the static_cast in bqGrid() valid.
TZrBQGridView::TZrBQGridView(QWidget* AParent) : widgets::TZrF9DataGridView(AParent, std::make_unique<TZrBQGrid>()) {
    // Without tracking Qt delivers moves only while a button is held, and hovering would bring no
    // hint.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
}

void TZrBQGridView::mouseMoveEvent(QMouseEvent* e) {
    widgets::TZrF9DataGridView::mouseMoveEvent(e);
    if (OnGridMouseMove)
        core::Guarded(this, [&] { OnGridMouseMove(*this, int(e->position().x()), int(e->position().y())); });
}

void TZrBQGridView::contextMenuEvent(QContextMenuEvent* e) {
    if (!PopupMenu)
        return;
    // Must come before popup(), which returns at once: the menu's actions later read the grid that
    // OnPopup recorded.
    if (OnPopup)
        OnPopup(*this);
    PopupMenu->popup(e->globalPos());
}

TZrBQGridView* NewBQGridView(QWidget* AParent, const std::string& AName) {
    auto* view = new TZrBQGridView(AParent);
    view->setObjectName(QString::fromStdString(AName));
    view->bqGrid().Name = AName;
    if (AParent) {
        // An existing layout is reused, so the view joins whatever the parent already holds; a new
        // one gets no margins and the view fills the parent.
        QLayout* layout = AParent->layout();
        if (!layout) {
            layout = new QVBoxLayout(AParent);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        layout->addWidget(view);
    }
    return view;
}

void InstallBQCompare(TZrBQGrid& AGrid) {
    AGrid.OnCompare = [&AGrid](widgets::TZrF9DataGrid*, TZrF9DataGridColumn* AColumn, TZrF9DataGridNode* A,
                               TZrF9DataGridNode* B, widgets::TZrF9DataGridSortType ASort,
                               int& AResult) { AResult = CompareBQNodes(AGrid, AColumn, ASort, A, B); };
}

// The token vouches for the owner, not for the view, whose pointer is raw: the view has to live as
// long as the owner of AAlive.
std::function<void(TZrBQDataThread&, screener::broker::TPelmoResponse&)> BQViewFill(std::weak_ptr<const void> AAlive,
                                                                                    TZrBQGridView* AView,
                                                                                    std::function<void()> AAfterFill) {
    return [alive = std::move(AAlive), view = AView, after = std::move(AAfterFill)](
               TZrBQDataThread& AThread, screener::broker::TPelmoResponse& AResponse) {
        if (alive.expired())
            return;
        TZrBQGrid* grid = &view->bqGrid();
        // Options and tree style are read when the answer arrives, not when the query was made, so
        // a re-aimed thread fills with its current settings.
        const TBQFillOptions options{AThread.HasBandTime, AThread.IsLastAlwaysBottom};
        if (grid->IsTreeStyle())
            FillBQTreeGrid(*grid, AResponse.Report.get(), options, after);
        else
            FillBQGrid(*grid, AResponse.Report.get(), options, after);
        view->refresh();
    };
}

TfrmBQBaseWorkForm::TfrmBQBaseWorkForm(TBQFormEnv AEnv, QWidget* AParent) : QWidget(AParent), FEnv(std::move(AEnv)) {
    setObjectName(QStringLiteral("frmBaseWorkForm"));
    pmMain = new QMenu(this);
    QAction* excel = pmMain->addAction(QString::fromUtf8("导出Excel"));
    connect(excel, &QAction::triggered, this, [this] { core::Guarded(this, [this] { Excel1Click(); }); });
    pmMain->addSeparator();
    auto calculator = [this](const char* ACaption, const char* ACommand) {
        QAction* action = pmMain->addAction(QString::fromUtf8(ACaption));
        connect(action, &QAction::triggered, this, [this, command = std::string(ACommand)] {
            core::Guarded(this, [&] {
                // Tested when the action fires, so OnCalculator may be set after construction. The
                // other three commands go to ExecuteB1Command whether or not it is set.
                if (OnCalculator && (command == "BC1MINI" || command == "BC2MINI"))
                    OnCalculator(FMenuGrid.data(), command);
                else
                    base::ExecuteB1Command(FEnv.Context, "NotActivePage", command);
            });
        });
        return action;
    };
    FMenuY1 = calculator("债券综合分析(简版)", "BC1MINI");
    FMenuY2 = calculator("持有期收益分析(简版)", "BC2MINI");
    FMenuBC3 = calculator("质押式回购分析(简版)", "BC3MINI");
    FMenuBC4 = calculator("买断式回购分析(简版)", "BC4MINI");
    FMenuBC6 = calculator("拆借分析(简版)", "BC6MINI");
    FHintWindow = new base::ui::TZrB1HintWindow(this);
    FHintWindow->SetIntervals(kHintShowMs, kHintSenseMs);
}

TfrmBQBaseWorkForm::~TfrmBQBaseWorkForm() {
    // The threads still working for the form or its grids hand nothing over.
    if (FEnv.Manager) {
        // Covers threads registered with the form as their main form, such as hints; the loop then
        // covers those aimed at a grid. FAlive is still valid here and expires once this body has
        // ended.
        FEnv.Manager->ExitThreadsOf(this);
        for (TZrBQGridView* view : FGrids)
            FEnv.Manager->ExitThreadsOf(&view->bqGrid());
    }
}

// The two schemes only hide entries and nothing here shows them again, so applying both would
// leave just the export.
void TfrmBQBaseWorkForm::SetPopMenuSchemeA() {
    FMenuBC3->setVisible(false);
    FMenuBC4->setVisible(false);
    FMenuBC6->setVisible(false);
}

void TfrmBQBaseWorkForm::SetPopMenuSchemeB() {
    FMenuY1->setVisible(false);
    FMenuY2->setVisible(false);
}

TZrBQGridView* TfrmBQBaseWorkForm::CreateGridView(QWidget* AParent, const std::string& AName) {
    TZrBQGridView* view = NewBQGridView(AParent, AName);
    FGrids.push_back(view);
    InitWorkGrid(*view);
    return view;
}

// Clears the grid's columns too, so call it before LoadGridLayout. It is also what gives the view
// its menu and hover handlers.
void TfrmBQBaseWorkForm::InitWorkGrid(TZrBQGridView& AView, QMenu* APopupMenu) {
    TZrBQGrid& grid = AView.bqGrid();
    grid.ClearAll();
    grid.InitGrid(kBQDrawPlain);
    grid.Images = &BQGridImages();
    AView.PopupMenu = APopupMenu ? APopupMenu : pmMain;
    // Forgets the last hovered row, so the next move counts as a new one. MouseCoord's result is
    // compared with this value.
    FMovePosCol = FMovePosRow = -2;
    grid.OnCustomSetNodeIconIndex = [&grid](widgets::TZrF9DataGrid*, TZrF9DataGridColumn*, TZrF9DataGridNode* ANode,
                                            gfx::Color& AColor, int& AIcon, bool& AHandled) {
        const TZrBQGridTheme& theme = BQGridTheme();
        AIcon = ANode->Level() == 1 ? 4 : -1;
        // A top-level node of a tree keeps the parent colour even when it is current, because this
        // test comes first.
        if (grid.IsTreeStyle() && ANode->Level() == 0)
            AColor = theme.FGridParentNodeColor;
        else if (ANode == grid.CurrentNode())
            AColor = theme.FGridCellSelected;
        else {
            const auto& list = grid.visibleList();
            // Striping follows the position among visible rows, so it stays alternating after
            // sorting or folding. Index 0 takes the even colour, index 1 the odd one. The search
            // walks the list for each node asked about.
            const auto at = std::find(list.begin(), list.end(), ANode) - list.begin();
            AColor = at % 2 ? theme.FGridOddRowCell : theme.FGridEvenRowCell;
        }
        AHandled = true;
    };
    InstallBQCompare(grid);
    AView.OnPopup = [this](TZrBQGridView& AGridView) { FMenuGrid = &AGridView; };
    AView.OnGridMouseMove = [this](TZrBQGridView& AGridView, int x, int y) { GridMouseMove(AGridView, x, y); };
}

void TfrmBQBaseWorkForm::LoadGridLayout(TZrBQGrid& AGrid, const std::string& AGridName) {
    FThread.check();
    std::optional<std::vector<TBQLayoutElement>> layout;
    try {
        // Read completely before the grid is touched, so a failure can still return with the old
        // columns in place.
        layout = LoadBQGridLayout(GetBQGridXMLFile(FEnv.UserFolder), AGridName);
    } catch (const std::exception& e) {
        if (FEnv.Threads.Log)
            FEnv.Threads.Log->AddOneLog(e.what());
        return;
    }
    if (!layout)
        return;
    AGrid.LockUpdate();
    AGrid.ClearAll();
    const IZrContext* context = FEnv.Context;
    auto caption = [&](const TBQLayoutElement& E) {
        return base::GetLangText(const_cast<IZrContext*>(context), E.N, E.EN);
    };
    // Walks the elements in order and appends to the grid. For a band A holding x with V "1" and y
    // with V "0", then a band B holding z with V "1", the columns become 序号, x, z, and of the
    // latter two only x is fixed. Elements of other names are ignored together with their
    // children.
    std::function<void(const TBQLayoutElement&, int)> parse = [&](const TBQLayoutElement& E, int ADepth) {
        if (E.Name == "BAND") {
            const bool first = AGrid.Bands().Count() == 0;
            TZrBandItem* band = AGrid.Bands().Add();
            band->Caption = caption(E);
            // The row number column goes into the first band only, ahead of the columns from the
            // layout, which moves these to index 1 and up. GridMouseMove reads the code from index
            // 1.
            if (first)
                band->AddColumn(AGrid.Columns().AddColumn("序号"));
            band->Data = AGrid.NewColumnInfo(E.F, 0);
            for (const TBQLayoutElement& child : E.Children)
                parse(child, ADepth + 1);
        } else if (E.Name == "COL") {
            // A column that comes before any band gets one without a caption. The next BAND is
            // then not the first and adds no row number column.
            if (AGrid.Bands().Count() == 0)
                AGrid.Bands().Add();
            TZrBandItem* band = AGrid.Bands().GetBand(AGrid.Bands().Count() - 1);
            // Only columns marked "1" are created; the others leave no gap in the indexes.
            if (E.V != "1")
                return;
            TZrF9DataGridColumn* column = AGrid.Columns().AddColumn(caption(E));
            band->AddColumn(column);
            column->Data = AGrid.NewColumnInfo(E.F, 0);
            // Every layout column added while there is a single band belongs to the first band and
            // is fixed.
            if (AGrid.Bands().Count() == 1)
                column->IsFixed = true;
        }
    };
    for (const TBQLayoutElement& e : *layout)
        parse(e, 0);
    AGrid.UnlockUpdate();
}

// Without a manager nothing is sent and AAfterFill is dropped. Unlike the frames' QueryGrid, it
// does not look at the number of columns.
void TfrmBQBaseWorkForm::DoQuery(TZrBQGridView& AView, const std::string& ACMD, std::uint8_t ADataSource,
                                 bool AHasRowTime, bool IsLastAlwaysBottom, std::function<void()> AAfterFill) {
    FThread.check();
    if (!FEnv.Manager)
        return;
    TZrBQGrid* grid = &AView.bqGrid();
    TZrBQGridView* view = &AView;
    TBQQuery q;
    // Registers the form with the query, so the destructor's ExitThreadsOf(this) can find its
    // thread.
    q.MainForm = this;
    q.Target = grid;
    q.CMD = ACMD;
    q.DataSource = ADataSource;
    q.HasBandTime = AHasRowTime;
    q.IsLastAlwaysBottom = IsLastAlwaysBottom;
    q.Foreground = FForegroundQueries;
    // The form tells the thread to exit before the grid goes; a thread that
    // ended first finds the form gone.
    q.OnFill = BQViewFill(Alive(), view, std::move(AAfterFill));
    StartBQQuery(*FEnv.Manager, FEnv.Threads, q);
}

// Compares the ticks with the selection stored at the last change to see which item is new. From
// "0", ticking item 3 gives "0,3", and dropping the leading two characters leaves "3". From "3",
// ticking item 0 also gives "0,3", but now the result is "0". Unticking the last item gives an
// empty text, which becomes "0".
void TfrmBQBaseWorkForm::NormalizeComboSelection(zmcombo::TZMComboBox& ABox) {
    std::string s = platform::text::joinDelimited(ABox.SelectedItemsIndex());
    const std::string previous = ABox.property("bqSelection").toString().toStdString();
    if (previous == "0")
        s.erase(0, std::min<std::size_t>(2, s.size()));
    else if (s.rfind("0", 0) == 0)
        s = "0";
    if (s.empty())
        s = "0";
    // Stored as the "previous" value for the next change; every place that sets the ticks must
    // keep this property in step.
    ABox.setProperty("bqSelection", QString::fromStdString(s));
    ABox.SetChkList(s);
}

void TfrmBQBaseWorkForm::FillCheckCombo(zmcombo::TZMComboBox& ABox, const std::vector<std::string>& AItems) {
    // A list that already has items is left alone, so a repeated call does not discard the user's
    // ticks.
    if (!ABox.Items().empty())
        return;
    ABox.SetItems(AItems);
    ABox.setProperty("bqSelection", QStringLiteral("0"));
    ABox.SetChkList("0");
}

void TfrmBQBaseWorkForm::MakeCheckList(zmcombo::TZMComboBox*& ABox, QWidget* APlaceholder, const char* APrompt,
                                       const std::vector<std::string>& AItems) {
    if (ABox)
        return;
    ABox = new zmcombo::TZMComboBox(APlaceholder);
    if (APlaceholder->layout())
        APlaceholder->layout()->addWidget(ABox);
    FillCheckCombo(*ABox, AItems);
    ABox->SetText(APrompt);
    // The handler keeps this copy of the pointer, as ABox is a reference to the caller's variable.
    // It is attached after the first fill, which sets a valid selection by itself.
    zmcombo::TZMComboBox* box = ABox;
    ABox->OnChange = [this, box] { NormalizeComboSelection(*box); };
}

const std::vector<std::string>& BQRatings() {
    // Item 0 has to stay the "all" entry, because NormalizeComboSelection gives index 0 that
    // meaning. The same holds for BQIssuerRatings.
    static const std::vector<std::string> ratings = {"全部评级", "AAA", "AA",        "AA+", "AA-", "A",
                                                     "A+",       "A-",  "BBB及以下", "A-1", "A-2", "A-3"};
    return ratings;
}

const std::vector<std::string>& BQIssuerRatings() {
    static const std::vector<std::string> ratings = {"全部评级", "AAA", "AAA-", "AA", "AA+",
                                                     "AA-",      "A",   "A+",   "A-", "BBB及以下"};
    return ratings;
}

std::string TfrmBQBaseWorkForm::GetCheckedText(zmcombo::TZMComboBox& ABox) {
    return base::ui::GetComboCheckedText(ABox);
}

void TfrmBQBaseWorkForm::SetCurrentCode(const std::string& ACode) { base::SetContextZelmCode(FEnv.Context, ACode); }

void TfrmBQBaseWorkForm::GridMouseMove(TZrBQGridView& AView, int x, int y) {
    FThread.check();
    TZrBQGrid& grid = AView.bqGrid();
    const gfx::Point cell = grid.MouseCoord(x, y);
    // Only a change of row goes further; moves along the same row would otherwise repeat the
    // request with every pixel.
    if (cell.y == FMovePosRow)
        return;
    FMovePosCol = cell.x;
    FMovePosRow = cell.y;
    // Set before any request, since ShowHintText drops a text whose view is not the current
    // target.
    FHintWindow->SetTarget(&AView);
    if (cell.x < 0)
        return;
    // Columns 0 to 2 bring up the hint. Further right an empty command ends the running hint
    // thread and the window closes.
    if (cell.x > 2) {
        QueryHint(AView, "");
        CloseHint();
        return;
    }
    const int headerRows = grid.IsShowBand() ? 2 : 1;
    if (cell.y < headerRows)
        return;
    TZrF9DataGridColumn* column = nullptr;
    TZrF9DataGridNode* node = nullptr;
    // The code is taken from column 1 whichever of the hint columns the mouse is over.
    grid.CellToNC(1, cell.y, column, node);
    const std::string code = node && column ? node->GetValue(column->Tag()) : std::string();
    // A code that cannot stand in a command has no hint.
    if (!code.empty() && isShowHint && base::IsSafeB1CommandValue(code))
        QueryHint(AView, "report name=Hint zelmCode=" + code);
}

// An empty ACMD means stop. Otherwise a running hint thread of this form and grid is reused if it
// already has the command or accepts the new one; if it refuses, it is told to exit and a new
// thread takes over.
void TfrmBQBaseWorkForm::QueryHint(TZrBQGridView& AView, const std::string& ACMD) {
    if (!FEnv.Manager)
        return;
    TZrBQGrid* grid = &AView.bqGrid();
    auto found = std::dynamic_pointer_cast<TZrBQHintThread>(FEnv.Manager->FindThread(this, grid, ttHint));
    CloseHint();
    FHintWindow->move(QCursor::pos());
    if (found) {
        if (ACMD.empty()) {
            found->SetIsExit();
            return;
        }
        if (ACMD == found->CMD() || found->SetCMD(ACMD))
            return;
        found->SetIsExitting();
    }
    if (ACMD.empty())
        return;
    auto thread = base::TZrB1BaseThread::CreateEx<TZrBQHintThread>(true, FEnv.Threads, FEnv.HintPollMs);
    thread->SetMainFrame(this);
    thread->SetTarget(grid);
    thread->SetCMD(ACMD);
    TZrBQGridView* view = &AView;
    // The token is tested before the captured form pointer is used; the order matters, because the
    // answer may come after the form has gone.
    thread->OnResponse = [this, alive = Alive(), view](TZrBQHintThread&, const std::string& AText) {
        if (!alive.expired())
            ShowHintText(view, AText);
    };
    // Handler, target and command are all set before the thread is registered and started, so it
    // never runs half configured, and the next QueryHint can find it under ttHint.
    FEnv.Manager->Add(thread, ttHint);
    thread->Start();
}

void TfrmBQBaseWorkForm::ShowHintText(TZrBQGridView* AView, const std::string& AText) {
    CloseHint();
    // Discards an answer that came too late: the form is hidden, there is no text, or the mouse
    // has moved to another grid.
    if (!isVisible() || AText.empty() || FHintWindow->Target() != AView)
        return;
    // The loading note stays until its answer replaces it or the mouse leaves.
    FHintWindow->DoShowHint(AText, AText != BQHintLoadingText());
}

std::string TfrmBQBaseWorkForm::BQHintLoadingText() const {
    return base::GetLangText(FEnv.Context, "正在加载. . .", "Loading...");
}

void TfrmBQBaseWorkForm::CloseHint() { FHintWindow->Close(); }

// Closes only the window; a running hint thread is not told to exit here.
void TfrmBQBaseWorkForm::leaveEvent(QEvent* e) {
    QWidget::leaveEvent(e);
    CloseHint();
}

void TfrmBQBaseWorkForm::Excel1Click() {
    // FMenuGrid is a QPointer and turns null when its view is deleted, so the export does nothing
    // then, or when no menu was opened yet.
    if (FMenuGrid)
        ExportBQGridToExcel(&FMenuGrid->bqGrid(), this);
}

}  // namespace bond::quotes::ui
