/*
 * Builds the frames that show news grids and carries a sheet between its docked place and a
 * floating window. NewGrid makes a grid and InitGrid wires its clicks and keys to the virtual
 * handlers, which open browser windows and record read items through the shared environment; loads
 * and subscriptions go to the manager's receiver under the address of the grid's model. The sheet
 * adds a side bar, a splitter and a refresh timer, and works out the splitter's sizes from
 * FRightOpen and FRightWidth. Floating and docking move the same widget to another parent, so grid
 * and rows survive, but docking needs SetParentControl to have been called first.
 */
#include "news/ii/pages/ufrmIIBaseSheet.h"
#include "core/ui/QtLoop.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

#include "core/ui/ZrQtBoundary.h"
#include "news/ii/pages/uZrIISheetManager.h"
#include "news/ii/pages/ufrmIIFavorite.h"
#include "news/ii/pages/ufrmIISideBar.h"
#include "news/ii/uZrIIInstanceManager.h"
#include "news/ii/uZrIILog.h"
#include "news/ii/uZrIIReceiver.h"
#include "news/ii/uZrIISheetRules.h"
#include "news/ii/uZrIITheme.h"
#include "news/ii/uZrIITopic.h"
#include "news/ii/uZrIIUserConfig.h"
#include "news/ii/ui/dmIIMain.h"
#include "news/ii/ui/uZrIIGrid.h"
#include "news/ii/ui/ufrmIIBrowser.h"

namespace news::ii {

namespace {

// The low byte is red and the third byte blue, so the bytes are written lowest first: 0x00112233
// gives #332211. Each is padded to two digits, since a byte below 16 would otherwise shorten the
// string; bits above the third byte are ignored.
QString IIColour(std::uint32_t ABgr) {
    return QString("#%1%2%3")
        .arg(ABgr & 0xFF, 2, 16, QChar('0'))
        .arg((ABgr >> 8) & 0xFF, 2, 16, QChar('0'))
        .arg((ABgr >> 16) & 0xFF, 2, 16, QChar('0'));
}

}  // namespace

// Callers set the flag through the returned reference. It starts false and is one for the whole
// process, so pnlRightResize of any sheet reads the same value.
bool& IIPageActive() {
    static bool active = false;
    return active;
}

// --- TZrIIGridView ---------------------------------------------------------

TZrIIGridView::TZrIIGridView(QWidget* AParent, const TZrIIConfigManager* AConfig)
    : widgets::TZrF9DataGridView(AParent, std::make_unique<TZrIIGrid>(AConfig)) {
    // The base class owns the grid handed to its constructor; FGrid is a borrowed pointer to it.
    // The unchecked cast holds because the initializer above made exactly this type.
    FGrid = static_cast<TZrIIGrid*>(&grid());
    TZrIIGridModel& model = FGrid->Model();
    // The grid's messages drain on the application's Qt loop, which outlives
    // every page.
    model.Messages().setHostExecutor(&core::QtLoopHostPost, QCoreApplication::instance());
    // An error thrown while a message is handled is rethrown inside core::Guarded, so it takes the
    // same way as an error in one of the Qt slots here.
    model.Messages().setExceptionHandler(
        [this](std::exception_ptr e) { core::Guarded(this, [e] { std::rethrow_exception(e); }); });
    model.Handle = reinterpret_cast<std::intptr_t>(this);
    // A handler already on the model is kept and runs first, so its work on the changed rows is
    // done before the view refreshes and paints. Assigning over it would lose that work.
    const std::function<void()> sync = model.OnChanged;
    model.OnChanged = [this, sync] {
        if (sync)
            sync();
        refresh();
        viewport()->update();
    };
    // The timer ticks for the view's whole life, but a repaint follows only when RollingTick
    // reports a change, so a grid with nothing to fade is not painted each second.
    FRollingTimer = new QTimer(this);
    FRollingTimer->setInterval(1000);
    connect(FRollingTimer, &QTimer::timeout, this, [this] {
        core::Guarded(this, [this] {
            if (FGrid->Model().RollingTick()) {
                refresh();
                viewport()->update();
            }
        });
    });
    FRollingTimer->start();
}

TZrIIGridView::~TZrIIGridView() { FRollingTimer->stop(); }

// OnKey is asked first, and the base class sees the key only when there is no handler or it
// returns false. Without this the view would act on an Enter that already opened an item.
void TZrIIGridView::keyPressEvent(QKeyEvent* AEvent) {
    bool used = false;
    core::Guarded(this, [&] { used = OnKey && OnKey(AEvent); });
    if (!used)
        widgets::TZrF9DataGridView::keyPressEvent(AEvent);
}

// --- TfrmIIBaseFrame -------------------------------------------------------

TfrmIIBaseFrame::TfrmIIBaseFrame(QWidget* AParent, TZrIIPagesEnv& AEnv) : QWidget(AParent), FEnv(AEnv) {
    QFont f = font();
    f.setFamily("Tahoma");
    setFont(f);
}

// Without a manager the grid is still made, with no configuration and no read lookup. InitGrid is
// virtual, but TfrmIIBaseSheet calls this from its constructor, where overrides of derived sheets
// are not yet in force: a derived InitGrid is not run for the sheet's main grid.
TZrIIGridView* TfrmIIBaseFrame::NewGrid(QWidget* AParent) {
    auto* view = new TZrIIGridView(AParent, FEnv.Manager ? &FEnv.Manager->Config() : nullptr);
    if (FEnv.Manager)
        view->IIGrid().Model().IsReaded = [m = FEnv.Manager](const std::string& id) {
            return m->ReadedList().Contains(id);
        };
    InitGrid(view);
    return view;
}

void TfrmIIBaseFrame::InitGrid(TZrIIGridView* AView) {
    FThread.check();
    TZrIIGrid* grid = &AView->IIGrid();
    // The node's Data is cast without a check, so a grid whose DblClickType is dctNews must hold
    // TZrIINewsInfo items in its nodes.
    grid->OnNodeDataDblClick = [this, grid](widgets::TZrF9DataGrid*, widgets::TZrF9DataGridColumn*,
                                            widgets::TZrF9DataGridNode* node) {
        if (grid->DblClickType == dctNews && node && node->Data)
            DoGridDblClick(grid, static_cast<TZrIINewsInfo*>(node->Data));
    };
    grid->OnNodeDataClick = [this, grid, AView](widgets::TZrF9DataGrid*, widgets::TZrF9DataGridColumn* column,
                                                widgets::TZrF9DataGridNode* node) {
        if (!node || !node->Data || !column)
            return;
        const auto* info = static_cast<const TZrIIColumnInfo*>(column->Data);
        if (!info || info->FDrawType != gdAttechment)
            return;
        // The click event carries no position, so the pointer is read now and brought into the
        // viewport's coordinates. CellRect's left edge is in the same coordinates, which lets
        // IIAttachmentIconAt subtract one from the other.
        const QPoint p = AView->viewport()->mapFromGlobal(QCursor::pos());
        const gfx::Point cell = grid->MouseCoord(p.x(), p.y());
        if (cell.x < 0)
            return;
        DoGridCellClick(grid, static_cast<TZrIINewsInfo*>(node->Data), grid->CellRect(cell.x, cell.y).left, p.x());
    };
    // The grid goes with the frame's children, after the frame itself: it
    // reaches the add-in's environment, not the frame.
    grid->OnDestroy = [&env = FEnv](TZrIIGrid* g) {
        if (!env.Manager)
            return;
        // The receiver knows the grid by its model's address, so both calls have to come while the
        // model still exists.
        env.Manager->Receiver().UnSubscribe(&g->Model());
        env.Manager->Receiver().DoGridFree(&g->Model());
    };
    // Return and the keypad's Enter both become 13, the one key DoGridKeyPress acts on. Other keys
    // give false and go on to the view.
    AView->OnKey = [this, grid](QKeyEvent* e) {
        return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter ? DoGridKeyPress(grid, 13) : false;
    };
}

void TfrmIIBaseFrame::DoGridDblClick(TZrIIGrid*, TZrIINewsInfo* AItem) {
    FThread.check();
    if (!AItem)
        return;
    // The item is marked and its id recorded as well: the grids made by NewGrid look the id up
    // through IsReaded, so the same news in another grid counts as read too.
    AItem->FReaded = true;
    if (FEnv.Manager)
        FEnv.Manager->ReadedList().AddID(AItem->FID);
    if (FEnv.Browsers) {
        auto* browser = new TfrmIIBrowser(FEnv.Context, FEnv.Browsers, window());
        // The browser has no parent and outlives this sheet (closed or
        // replaced): it reaches the favourites through the add-in's
        // environment, whose browser manager closes every browser first.
        TZrIIPagesEnv& env = FEnv;
        browser->Browser()->OnAddFavorite = [&env, browser](const TZrIINewsInfo& AInfo) {
            ShowAddFavoriteDialog(browser, env.Favorites, &AInfo);
        };
        browser->show();
        browser->Navigate(*AItem, false, 1);
    }
    // Runs even when no browser was opened, because the read state has changed by now and the
    // other sheets may show the same item.
    if (FEnv.Sheets)
        FEnv.Sheets->UpdateAllGridNode();
}

// Rounding up makes the first icon cover the offsets 1 to 16. With the cell's left edge at 100, x
// = 101 and x = 116 give 1 and x = 117 gives 2; x = 100 gives 0, which DoGridCellClick rejects.
int IIAttachmentIconAt(int ACellLeft, int AX) { return static_cast<int>(std::ceil((AX - ACellLeft) / 16.0)); }

// The window opens 20 pixels up and left of the given corner, with neither coordinate below 10:
// (300, 200) gives (280, 180), while (15, 5) gives (10, 10).
QRect IIFloatRectFrom(QPoint ATopLeft) {
    const int left = std::max(10, ATopLeft.x() - 20), top = std::max(10, ATopLeft.y() - 20);
    return QRect(left, top, 400, 600);
}

void TfrmIIBaseFrame::DoGridCellClick(TZrIIGrid*, TZrIINewsInfo* AItem, int AColumnLeft, int AX) {
    FThread.check();
    // The number travels on as one byte, so the test below stops at 255; 257 would otherwise wrap
    // round to 1. A click left of the first icon gives 0 or less and is dropped as well. Unlike a
    // double-click, this method leaves the read state alone.
    const int id = IIAttachmentIconAt(AColumnLeft, AX);
    if (!AItem || AItem->FAttechmentURL.empty() || id < 1 || id > 255 || !FEnv.Browsers)
        return;
    auto* browser = new TfrmIIBrowser(FEnv.Context, FEnv.Browsers, window());
    browser->Navigate(*AItem, true, static_cast<std::uint8_t>(id));
    browser->show();
}

// True tells the view that the key is used up. With no current row, or a row without data, it
// returns false and the view handles Enter itself.
bool TfrmIIBaseFrame::DoGridKeyPress(TZrIIGrid* AGrid, int AKey) {
    if (AKey != 13 || !AGrid)
        return false;
    widgets::TZrF9DataGridNode* node = AGrid->CurrentNode();
    if (!node || !node->Data)
        return false;
    DoGridDblClick(AGrid, static_cast<TZrIINewsInfo*>(node->Data));
    return true;
}

// The receiver gets the model's address, and UnSubscribe must later be given the same one;
// SetAutoRefresh(false) and the grid's OnDestroy do that.
void TfrmIIBaseFrame::SubscribeGrid(TZrIIGrid* AGrid) {
    if (FEnv.Manager && AGrid)
        FEnv.Manager->Receiver().Subscribe(&AGrid->Model());
}

void TfrmIIBaseFrame::LoadGridData(TZrIIGrid* AGrid) {
    if (FEnv.Manager && AGrid)
        FEnv.Manager->Receiver().GetNewsList(&AGrid->Model());
}

// The environment is told before the frame's own handler here and after it in EditExit, so both
// handlers run while editing is on. The two calls belong in pairs, or the page would stay in its
// editing state.
void TfrmIIBaseFrame::EditEnter(QWidget* AEdit) {
    if (FEnv.SetEditing)
        FEnv.SetEditing(true);
    if (OnEditEnter)
        OnEditEnter(AEdit);
}

void TfrmIIBaseFrame::EditExit(QWidget* AEdit) {
    if (OnEditExit)
        OnEditExit(AEdit);
    if (FEnv.SetEditing)
        FEnv.SetEditing(false);
}

// --- TfrmIIFloating --------------------------------------------------------

// The stay-on-top window of a floating sheet; closing it docks the sheet
// back before the window goes (Qt would free the sheet with it).
class TfrmIIFloating : public QWidget {
public:
    explicit TfrmIIFloating(TfrmIIBaseSheet* ASheet)
        : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint), FSheet(ASheet) {
        setObjectName("frmIIFloating");
        // Closing deletes the window, not merely hides it, and Qt deletes a window's children
        // along with it. The sheet therefore has to be out before that happens, in closeEvent or
        // at the latest in the destructor.
        setAttribute(Qt::WA_DeleteOnClose);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        // The window keeps its 400 x 600 whatever the sheet's tool bars ask for.
        layout->setSizeConstraint(QLayout::SetNoConstraint);
    }
    ~TfrmIIFloating() override {
        // A sheet still inside (the program ends) leaves before Qt frees children.
        if (FSheet && FSheet->parentWidget() == this) {
            FSheet->hide();
            FSheet->setParent(nullptr);
        }
    }
    void Take(TfrmIIBaseSheet* ASheet) { layout()->addWidget(ASheet); }

protected:
    void closeEvent(QCloseEvent* AEvent) override {
        core::Guarded(this, [this] {
            if (FSheet) {
                // The geometry is read first because DockSheet clears FFloatingForm, without which
                // SavePosition does nothing. The next FloatSheet then opens at the saved place. A
                // sheet with no parent control stays inside here and is let go by the destructor.
                FSheet->SavePosition();
                FSheet->DockSheet();
            }
        });
        QWidget::closeEvent(AEvent);
    }

private:
    // Goes null when the sheet is deleted first, which is why both users test it.
    QPointer<TfrmIIBaseSheet> FSheet;
};

// --- TfrmIIBaseSheet -------------------------------------------------------

TfrmIIBaseSheet::TfrmIIBaseSheet(TZrIIPagesEnv& AEnv) : TfrmIIBaseFrame(nullptr, AEnv) {
    // From left to right: a thin bevel, the client area, a second bevel. The client panel is added
    // inside the loop's first pass so that it lands between the two, and it alone takes the spare
    // width.
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    for (int i = 0; i < 2; ++i) {
        auto* bevel = new QFrame(this);
        bevel->setObjectName(i == 0 ? "bvlLeft" : "bvlRight");
        bevel->setFrameShape(QFrame::VLine);
        bevel->setFixedWidth(3);
        outer->addWidget(bevel);
        if (i == 0) {
            pnlParentClient = new QWidget(this);
            pnlParentClient->setObjectName("pnlParentClient");
            outer->addWidget(pnlParentClient, 1);
        }
    }
    auto* column = new QVBoxLayout(pnlParentClient);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    pnlMainTop = new QWidget(pnlParentClient);
    pnlMainTop->setObjectName("pnlMainTop");
    pnlMainTop->setFixedHeight(27);
    auto* top = new QHBoxLayout(pnlMainTop);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    tbrMain = new QToolBar(pnlMainTop);
    tbrMain->setObjectName("tbrMain");
    tbrMain->setToolButtonStyle(Qt::ToolButtonTextOnly);
    top->addWidget(tbrMain, 1);
    tbrSheet = new QToolBar(pnlMainTop);
    tbrSheet->setObjectName("tbrSheet");
    tbrSheet->setToolButtonStyle(Qt::ToolButtonTextOnly);
    top->addWidget(tbrSheet);
    column->addWidget(pnlMainTop);

    splClient = new QSplitter(Qt::Horizontal, pnlParentClient);
    splClient->setObjectName("splClient");
    splClient->setHandleWidth(7);
    splClient->setChildrenCollapsible(true);
    pnlClient = new QWidget(splClient);
    pnlClient->setObjectName("pnlClient");
    auto* client = new QVBoxLayout(pnlClient);
    client->setContentsMargins(0, 0, 0, 0);
    client->setSpacing(0);
    pnlRight = new QWidget(splClient);
    pnlRight->setObjectName("pnlRight");
    pnlRight->setAutoFillBackground(true);
    pnlRight->setStyleSheet("#pnlRight { background: " + IIColour(IIGridTheme.FBGColor) + "; }");
    auto* right = new QVBoxLayout(pnlRight);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    pnlRightCaption = new QWidget(pnlRight);
    pnlRightCaption->setObjectName("pnlRightCaption");
    pnlRightCaption->setFixedHeight(24);
    right->addWidget(pnlRightCaption);
    splClient->addWidget(pnlClient);
    splClient->addWidget(pnlRight);
    splClient->setStretchFactor(0, 1);
    splClient->setStretchFactor(1, 0);
    pnlRight->hide();
    column->addWidget(splClient, 1);
    // Qt sends this when the handle is dragged, not for setSizes, so ApplyRightPanel does not come
    // back here. Dragging the panel to nothing marks it closed but keeps the last width: a panel
    // dragged from 300 to 0 opens at 300 again.
    connect(splClient, &QSplitter::splitterMoved, this, [this] {
        core::Guarded(this, [this] {
            const int right = splClient->sizes().back();
            FRightOpen = right > 0;
            if (right > 0)
                FRightWidth = right;
            pnlRightResize();
        });
    });

    FInfoGridView = NewGrid(pnlClient);
    FInfoGridView->setObjectName("InfoGrid");
    client->addWidget(FInfoGridView, 1);
    FSideBar = new TfrmIISideBar(pnlRight, AEnv);
    FSideBar->setObjectName("SideBar");
    right->addWidget(FSideBar, 1);

    // The interval is five minutes. The timer is only set up here; starting it is left to
    // SetAutoRefresh or to a user of MainTimer.
    tmrMain = new QTimer(this);
    tmrMain->setInterval(300000);
    connect(tmrMain, &QTimer::timeout, this, [this] { core::Guarded(this, [this] { tmrMainTimer(); }); });

    const TdmIIMain& images = TdmIIMain::CreateInstance();
    actFloating = new QAction(images.Icon(iiFloating), "弹出组屏", this);
    actFloating->setToolTip("弹出组屏");
    connect(actFloating, &QAction::triggered, this, [this] { core::Guarded(this, [this] { actFloatingExecute(); }); });
    actClose = new QAction(images.Icon(iiCloseSheet), "关闭栏目", this);
    actClose->setToolTip("关闭栏目");
    connect(actClose, &QAction::triggered, this, [this] { core::Guarded(this, [this] { actCloseExecute(); }); });
    tbrSheet->addAction(actFloating);
    tbrSheet->addAction(actClose);
}

// The derived part of the sheet is already gone when the two callbacks run, so a handler may use
// base members only. OnVisibleChanged gets null here, not the sheet, and its handlers must allow
// for that.
TfrmIIBaseSheet::~TfrmIIBaseSheet() {
    tmrMain->stop();
    if (OnDestroy)
        OnDestroy(this);
    if (OnVisibleChanged)
        OnVisibleChanged(nullptr);
    // The sheet steps out of its window before deleting it. Otherwise the window would still find
    // the sheet among its children and deal with an object that is already being destroyed.
    if (FFloatingForm) {
        TfrmIIFloating* form = FFloatingForm.data();
        FFloatingForm = nullptr;
        if (parentWidget() == form)
            setParent(nullptr);
        delete form;
    }
}

TZrIIGrid& TfrmIIBaseSheet::InfoGrid() const { return FInfoGridView->IIGrid(); }

QWidget* TfrmIIBaseSheet::FloatingForm() const { return FFloatingForm.data(); }

// With the focus elsewhere, one enabled child that accepts focus is enough to make the sheet
// inactive. The answer therefore changes with the application's focus and is not stored.
bool TfrmIIBaseSheet::Active() const {
    const QWidget* focus = QApplication::focusWidget();
    if (focus && isAncestorOf(focus))
        return true;
    // A sheet without a control that can take the focus counts as active.
    for (const QWidget* w : findChildren<QWidget*>())
        if (w->focusPolicy() != Qt::NoFocus && w->isEnabled())
            return false;
    return true;
}

// Acts on a change only. FAutoRefresh starts true, so passing true to a sheet just made does
// nothing.
void TfrmIIBaseSheet::SetAutoRefresh(bool AValue) {
    if (AValue == FAutoRefresh)
        return;
    FAutoRefresh = AValue;
    if (AValue) {
        // Started before the load, because DoLoadData restarts the timer only if it found it
        // running. A grid that is not of the push kind gets no subscription and relies on the
        // timer.
        tmrMain->start();
        DoLoadData();
        if (InfoGrid().Model().ReceiveType == rtPush)
            SubscribeGrid(&InfoGrid());
    } else {
        tmrMain->stop();
        if (FEnv.Manager)
            FEnv.Manager->Receiver().UnSubscribe(&InfoGrid().Model());
    }
    FSideBar->SetAutoRefresh(AValue);
}

// Restarting the timer makes the interval count from this load: one asked for by hand four minutes
// after a tick puts the next tick five minutes later, not one. A stopped timer stays stopped.
void TfrmIIBaseSheet::DoLoadData() {
    const bool running = tmrMain->isActive();
    tmrMain->stop();
    LoadGridData(&InfoGrid());
    if (running)
        tmrMain->start();
}

void TfrmIIBaseSheet::GotoPage(int AValue, const std::function<void(const std::string&)>& APageText) {
    TZrIIGridModel& model = InfoGrid().Model();
    const int value = ClampIIPage(AValue);
    try {
        // The text is written back even when the page stays the same, so a number typed beyond the
        // range is replaced by the page really shown. Nothing is loaded in that case.
        if (value == model.PageNo) {
            if (APageText)
                APageText(std::to_string(model.PageNo));
            return;
        }
        model.PageNo = value;
        if (APageText)
            APageText(std::to_string(value));
        DoLoadData();
    } catch (const std::exception& e) {
        // The failure is logged and goes no further. PageNo was set before the load, so after a
        // failed load the text shows the requested page.
        IILog().AddLog(std::string("GotoPage: ") + e.what());
        if (APageText)
            APageText(std::to_string(model.PageNo));
    }
}

void TfrmIIBaseSheet::FloatToRect(const QRect& ARect) {
    FFloatRect = ARect;
    // Tells FloatSheet that FFloatRect already holds a place; otherwise it would replace the
    // rectangle with one worked out from the sheet's present position.
    FLoadedConfig = true;
    FloatSheet();
}

// Does nothing when the source is docked, so this sheet then stays where it is.
void TfrmIIBaseSheet::AssignPosition(const TfrmIIBaseSheet* ASource) {
    if (!ASource || !ASource->FFloatingForm)
        return;
    FloatToRect(ASource->FFloatingForm->geometry());
}

void TfrmIIBaseSheet::SavePosition() {
    if (!FFloatingForm)
        return;
    FFloatRect = FFloatingForm->geometry();
    FLoadedConfig = true;
}

void TfrmIIBaseSheet::ShowCaptions(bool AOn) {
    const Qt::ToolButtonStyle style = AOn ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly;
    for (QToolBar* bar : {tbrMain, tbrSheet}) {
        bar->setToolButtonStyle(style);
        // Buttons placed as widgets (the topic buttons) do not follow their
        // bar; a picture alone needs no room for the caption.
        for (QToolButton* b : bar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
            // Buttons the bar made for its actions have a default action and follow the bar's
            // style. For the others the caption's width comes from the property; one that lacks it
            // reads as 0, which means no minimum.
            if (b->defaultAction())
                continue;
            b->setToolButtonStyle(style);
            b->setMinimumWidth(AOn ? b->property(kIICaptionWidth).toInt() : 0);
        }
    }
}

void TfrmIIBaseSheet::FloatSheet() {
    if (!FFloatingForm)
        FFloatingForm = new TfrmIIFloating(this);
    // Measured before the sheet changes its parent, while its corner still lies at the docked
    // place. After the first time FLoadedConfig is true and the remembered rectangle is used
    // instead.
    if (!FLoadedConfig)
        FFloatRect = IIFloatRectFrom(mapToGlobal(QPoint(0, 0)));
    FFloatingForm->resize(400, 600);
    setParent(FFloatingForm);
    FFloatingForm->Take(this);
    FLoadedConfig = true;
    // Qt hides a widget when its parent changes, so the sheet has to be shown again in its new
    // window; DockSheet does the same.
    show();
    FFloatingForm->show();
    // Comes last and replaces the 400 x 600 set above with the remembered or computed rectangle.
    FFloatingForm->setGeometry(FFloatRect);
    ShowCaptions(false);
    FInfoGridView->refresh();
    if (OnVisibleChanged)
        OnVisibleChanged(this);
}

// Without a parent control the sheet stays floating. Otherwise it leaves the window first, and
// only then is the pointer dropped; the window itself is not deleted here, but goes by its own
// close. Docking opens the right panel even if it was closed while floating.
void TfrmIIBaseSheet::DockSheet() {
    if (!FParentControl)
        return;
    setParent(FParentControl);
    FFloatingForm = nullptr;
    SetRightOpen(true);
    show();
    FInfoGridView->refresh();
    ShowCaptions(true);
    if (OnVisibleChanged)
        OnVisibleChanged(this);
}

void TfrmIIBaseSheet::actCloseExecute() {
    // The last docked sheet cannot be closed, nor can any sheet when there is no manager to ask.
    if (!FEnv.Sheets || FEnv.Sheets->NormalSheetCount() == 1)
        return;
    // Hidden and detached before the callback, so a handler finds Docked() already false. Deletion
    // waits for the event loop because this runs inside a signal of actClose, which the sheet owns
    // and would destroy in the middle of it.
    hide();
    setParent(nullptr);
    if (OnVisibleChanged)
        OnVisibleChanged(this);
    deleteLater();
}

// Values are joined to what the model already holds for the same FID, so two entries with one FID
// both count. Nothing is reset first, and conditions set earlier stay.
void TfrmIIBaseSheet::ApplyTopic(const TZrIITopic& ATopic) {
    TZrIIGridModel& model = InfoGrid().Model();
    model.SetServerName(ATopic.IndexName);
    for (const TZrIIIndicator& p : ATopic.ParamList)
        model.SetConditionValue(p.FID, AppendCommaText(model.GetConditionValue(p.FID), p.FValue));
}

// Unlike ApplyTopic, this first runs InitIndicator with the configuration when there is a manager,
// and then joins the topic's values to the result.
void TfrmIIBaseSheet::ApplyUserTopic(const TZrIIUserTopic& ATopic) {
    TZrIIGridModel& model = InfoGrid().Model();
    if (FEnv.Manager)
        model.InitIndicator(FEnv.Manager->Config());
    model.SetServerName(ATopic.ServerName);
    for (const TZrIIIndicator& i : ATopic.IndicatorList)
        model.SetConditionValue(i.FID, AppendCommaText(model.GetConditionValue(i.FID), i.FValue));
}

bool TfrmIIBaseSheet::RightOpen() const { return FRightOpen; }

int TfrmIIBaseSheet::RightWidth() const { return FRightWidth; }

void TfrmIIBaseSheet::SetRightWidth(int AWidth) {
    FRightWidth = AWidth;
    ApplyRightPanel();
}

// The state is set first, since ApplyRightPanel and pnlRightResize both read it.
void TfrmIIBaseSheet::SetRightOpen(bool AOpen) {
    FRightOpen = AOpen;
    ApplyRightPanel();
    pnlRightResize();
}

void TfrmIIBaseSheet::ApplyRightPanel() {
    // Panes before the last two keep their sizes, the right panel gets its width or 0, and the
    // client pane takes the rest. With 1000 pixels, a first pane of 200 and an open panel of 300
    // the result is 200, 500, 300; closed it is 200, 800, 0. The lower limit of FRightWidth + 1
    // leaves the client a pixel before the splitter has a real width.
    const int total = std::max(splClient->width(), FRightWidth + 1);
    const QList<int> sizes = splClient->sizes();
    QList<int> want;
    for (int i = 0; i + 2 < splClient->count(); ++i)
        want << (i < sizes.size() ? sizes[i] : 0);
    int used = 0;
    for (int v : want)
        used += v;
    want << std::max(0, total - used - (FRightOpen ? FRightWidth : 0)) << (FRightOpen ? FRightWidth : 0);
    splClient->setSizes(want);
}

// Applied again on each resize, so the right panel keeps its width and the client pane takes up
// the difference.
void TfrmIIBaseSheet::resizeEvent(QResizeEvent* AEvent) {
    TfrmIIBaseFrame::resizeEvent(AEvent);
    ApplyRightPanel();
}

// The side bar refreshes only while it can be seen: panel open, page active and panel not hidden.
// isVisibleTo(this) leaves the sheet's own visibility out of the question.
void TfrmIIBaseSheet::pnlRightResize() {
    if (FSideBar)
        FSideBar->SetAutoRefresh(RightOpen() && IIPageActive() && pnlRight->isVisibleTo(this));
}

}  // namespace news::ii
