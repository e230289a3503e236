// The screener page's run and result view: running the temporary plan over
// the scope, the executor's events, the result tree, quote links, user
// sectors and the export. UI thread, except where a function says otherwise.
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMetaObject>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "core/addin/ZrAddInBase.h"
#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/contracts/ZrExceptions.h"
#include "core/quote/UHQGlobalCommandIntf.h"
#include "core/ui/OutsideText.h"
#include "core/ui/QtLoop.h"
#include "core/ui/ZrQtBoundary.h"
#include "platform/text/Text.h"
#include "screener/SecQuery/QEDataBrowser.h"
#include "screener/SecQuery/QEDataClient.h"
#include "screener/SecQuery/QEPlan.h"
#include "screener/SecQuery/QEScriptExecutor.h"
#include "screener/pages/ConditionGridView.h"
#include "screener/pages/ResultExport.h"
#include "screener/pages/ResultTree.h"
#include "screener/pages/ResultView.h"
#include "screener/pages/ScreenerKeyCapture.h"
#include "screener/pages/ScreenerPage.h"

namespace screener::pages {

using namespace secquery;

namespace {

// The byte length is passed along, so the text is not cut at an embedded zero byte as a plain C
// string would be.
QString screenerRunQ(const std::string& AText) {
    return QString::fromUtf8(AText.data(), static_cast<int>(AText.size()));
}

constexpr int kMaxUserSectors = 100;
// One of these characters anywhere refuses the name. They are all ASCII, so the byte search in
// AskSectorName cannot match inside a multi-byte UTF-8 character.
const char* const kSectorForbidden = "~!@#$%^&*()+=|/\\:;'?.<>\"";

using PageRef = platform::WeakRef<TFrmPageEquityQuery2>;

// Hands a call to the UI thread, in order with every other call handed so
// far; it is dropped when the page is gone by then.
template <class F>
void PostToPage(const PageRef& APage, F AFunction) {
    // The weak reference is resolved when the call runs, not when it is posted, because the page
    // can go in between. Worker code may therefore hold a PageRef but must not touch the page
    // outside AFunction.
    core::PostToQtLoop([APage, AFunction = std::move(AFunction)]() mutable {
        if (TFrmPageEquityQuery2* page = APage.get())
            core::Guarded(page, [&] { AFunction(*page); });
    });
}

// The key handling of the result tree and the expression box.
class TKeyFilter : public QObject {
public:
    // FKey gets the watched object and the Qt key code. Returning true swallows the key press,
    // false lets the widget handle it too. The parent deletes the filter.
    TKeyFilter(QObject* AParent, std::function<bool(QObject*, int)> AKey) : QObject(AParent), FKey(std::move(AKey)) {}
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
        if (AEvent->type() == QEvent::KeyPress) {
            bool handled = false;
            core::Guarded(this, [&] { handled = FKey(AWatched, static_cast<QKeyEvent*>(AEvent)->key()); });
            return handled;
        }
        return false;
    }

private:
    std::function<bool(QObject*, int)> FKey;
};

// A missing context or cache ends in a null query, so callers test the result before they send a
// command.
ZrPtr<IHQGlobalCommand> HQCommand(IZrContext* AContext) {
    const ZrPtr<IZrCache> cache = AContext ? AContext->GetCache() : nullptr;
    return zrQuery<IHQGlobalCommand>(cache ? cache->GetObject(core::kHQGlobalCommandKey) : nullptr);
}

}  // namespace

// Builds the button bars, result tree and status line, then the timer, browser and executor.
// edExpression must exist already, as the key filter is installed on it at the end. The timer's
// first tick comes from the event loop and uses actions made elsewhere, such as
// FSaveToSectorAction, so BuildResultMenu has to run before control returns to that loop.
void TFrmPageEquityQuery2::BuildRunControls(QWidget* ARight) {
    auto* lower = new QWidget(ARight);
    auto* column = new QVBoxLayout(lower);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    nbButtons = new QStackedWidget(lower);
    nbButtons->setObjectName("nbButtons");
    // Adds one bar to the stack and gives it the buttons, which are created without a parent. The
    // order of the two calls below fixes the indexes SetBusy relies on: 0 is the run bar, 1 the
    // stop bar.
    const auto page = [this](std::vector<QPushButton*> AButtons) {
        auto* bar = new QWidget(nbButtons);
        auto* row = new QHBoxLayout(bar);
        row->setContentsMargins(2, 2, 2, 2);
        for (QPushButton* button : AButtons) {
            button->setParent(bar);
            row->addWidget(button);
        }
        row->addStretch(1);
        nbButtons->addWidget(bar);
    };
    // Every click goes through core::Guarded, so the actions themselves can throw. A null hint
    // means no tooltip.
    const auto button = [this](const char* ACaption, const char* AHint, std::function<void()> ARun) {
        auto* b = new QPushButton(QString::fromUtf8(ACaption));
        if (AHint)
            b->setToolTip(core::ui::PlainToolTip(QString::fromUtf8(AHint)));
        connect(b, &QPushButton::clicked, this, [this, ARun = std::move(ARun)] { core::Guarded(this, ARun); });
        return b;
    };
    btnQuery = button("执行", nullptr, [this] { actQueryExecute(); });
    btnSaveToSector = button("保存到板块", nullptr, [this] { Action_SaveToSectorExecute(); });
    btnExport = button("导出到Excel", nullptr, [this] { ExportResultToExcel(); });
    page({btnQuery, button("保存方案", nullptr, [this] { actSavePlanExecute(); }),
          button("隐藏标题参数", "在结果中显示参数", [this] { actParamLabelExecute(); }), btnSaveToSector, btnExport});
    page({button("停止", nullptr, [this] { actStopQueryExecute(); })});
    // The height is fixed to the stack's own hint, so switching between the run and stop bars does
    // not shift the result tree below.
    nbButtons->setFixedHeight(nbButtons->sizeHint().height());
    column->addWidget(nbButtons);

    auto* resultPages = new QTabWidget(lower);
    FQueryResultv = new TResultTreeView(resultPages);
    FQueryResultv->setObjectName("QueryResultv");
    resultPages->addTab(FQueryResultv, QString::fromUtf8("选择结果"));
    column->addWidget(resultPages, 1);

    auto* status = new QHBoxLayout;
    pnlHint = new QLabel(QString::fromUtf8(ResultHintText(0, 0).c_str()), lower);
    pnlHint->setObjectName("pnlHint");
    pnlHint->setTextFormat(Qt::PlainText);
    status->addWidget(pnlHint, 1);
    pnlProgress = new QWidget(lower);
    auto* progress = new QHBoxLayout(pnlProgress);
    progress->setContentsMargins(0, 0, 0, 0);
    lblProgress = new QLabel(QString::fromUtf8("正在计算数据:"), pnlProgress);
    pbProgress = new QProgressBar(pnlProgress);
    pbProgress->setRange(0, 100);
    progress->addWidget(lblProgress);
    progress->addWidget(pbProgress);
    pnlProgress->hide();
    status->addWidget(pnlProgress);
    column->addLayout(status);

    connect(FQueryResultv->header(), &QHeaderView::sectionClicked, this,
            [this](int AColumn) { core::Guarded(this, [&] { SortResult(AColumn); }); });
    connect(FQueryResultv, &QAbstractItemView::clicked, this,
            [this] { core::Guarded(this, [&] { ResultClicked(); }); });
    connect(FQueryResultv, &QAbstractItemView::doubleClicked, this,
            [this] { core::Guarded(this, [&] { ResultDoubleClicked(); }); });
    // One filter serves two widgets and tells them apart by AWatched. During a run the focus sits
    // in the expression box, which is why Esc is caught there.
    auto* keys = new TKeyFilter(this, [this](QObject* AWatched, int AKey) {
        if (AWatched == FQueryResultv) {
            ResultKeyPressed(AKey);
            return false;  // the tree still moves its focus
        }
        if (AWatched == edExpression && AKey == Qt::Key_Escape) {
            // Esc stops a run only while the result tree is shut; else it only moves there.
            const bool stop = !FQueryResultv->isEnabled();
            // Stopping comes before the focus change: actStopQueryExecute enables the tree again
            // through SetBusy, and a disabled widget would not take the focus.
            if (stop)
                actStopQueryExecute();
            FQueryResultv->setFocus();
            return true;
        }
        return false;
    });
    FQueryResultv->installEventFilter(keys);
    edExpression->installEventFilter(keys);

    FTimer = new QTimer(this);
    FTimer->setInterval(300);
    connect(FTimer, &QTimer::timeout, this, [this] { core::Guarded(this, [&] { TimerTick(); }); });
    FTimer->start();

    FDataBrowser = TQEDataBrowser::CreateInstance();
    FScriptExecutor = std::make_unique<TQEScriptExecutor>(FDataBrowser);
    Spreadsheet = std::make_shared<TWorkbookSpreadsheet>();
}

// Needs FQueryResultv, which owns the menu, so it runs after BuildRunControls. The sector submenu
// starts empty and is filled each time the menu is about to show.
void TFrmPageEquityQuery2::BuildResultMenu() {
    auto* menu = new QMenu(FQueryResultv);
    const auto add = [&](QMenu* AMenu, const char* ACaption, std::function<void()> ARun) {
        QAction* action = AMenu->addAction(QString::fromUtf8(ACaption));
        connect(action, &QAction::triggered, this, [this, ARun = std::move(ARun)] { core::Guarded(this, ARun); });
        return action;
    };
    add(menu, "实时行情", [this] { Action_HQIntimeExecute(); });
    add(menu, "历史走势", [this] { Action_HistoryForSomeoneExecute(); });
    add(menu, "个股资料", [this] { Action_SomeoneInfoExecute(); });
    menu->addSeparator();
    mnuAddToSector = menu->addMenu(QString::fromUtf8("加入到自选股"));
    FSaveToSectorAction = add(menu, "保存到板块", [this] { Action_SaveToSectorExecute(); });
    menu->addSeparator();
    add(menu, "隐藏标题参数", [this] { actParamLabelExecute(); });
    // The user's sectors as they are when the menu opens.
    connect(menu, &QMenu::aboutToShow, this, [this] {
        // Without this the entries of the previous opening would stay and pile up.
        mnuAddToSector->clear();
        const ZrPtr<IZrContext> context = PageContext();
        const ZrPtr<IZrCache> cache = context ? context->GetCache() : nullptr;
        const ZrPtr<IZrSector> root = cache ? cache->GetUserSectorRoot() : nullptr;
        if (!root)
            return;
        std::vector<std::string> names;
        for (std::int32_t i = 0; i < root->GetSubSectorTotal(); ++i)
            if (const ZrPtr<IZrSector> sector = root->GetSubSector(i)) {
                const std::string name = sector->GetSectorName();
                // A name is listed once even if two sectors share it, since AddToUserSector looks
                // the sector up by name and could not tell them apart.
                if (std::find(names.begin(), names.end(), name) != names.end())
                    continue;
                names.push_back(name);
                QAction* item = mnuAddToSector->addAction(screenerRunQ(name));
                // The name is read back from the item when it is chosen. Qt uses '&' in menu texts
                // to mark a shortcut letter, so it is taken out before the lookup.
                connect(item, &QAction::triggered, this, [this, item] {
                    core::Guarded(this, [&] { AddToUserSector(item->text().remove('&').toUtf8().toStdString()); });
                });
            }
    });
    FQueryResultv->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scrolling view Qt reports this position relative to the viewport, so the viewport does
    // the mapping to the screen.
    connect(FQueryResultv, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& APos) { menu->popup(FQueryResultv->viewport()->mapToGlobal(APos)); });
}

// The executor goes first: once its worker is joined, nobody can be inside OnAddSecurity while it
// is cleared. A second call finds no executor and does nothing. The other methods use
// FScriptExecutor without a null test, so none that needs it may run afterwards.
void TFrmPageEquityQuery2::ReleaseRun() {
    if (!FScriptExecutor)
        return;
    FScriptExecutor.reset();  // tells the worker to stop and joins it
    if (FDataBrowser)
        FDataBrowser->OnAddSecurity = nullptr;
}

// Switches the page between idle and running. The stack nbButtons itself is not disabled, so the
// stop button on bar 1 stays usable during a run. ADownloading picks the progress text alone.
void TFrmPageEquityQuery2::SetBusy(bool ABusy, bool ADownloading) {
    FPlanTree->setEnabled(!ABusy);
    pnlLeft->setEnabled(!ABusy);
    FQueryResultv->setEnabled(!ABusy);
    btnQuery->setEnabled(!ABusy);
    pnlToolBar->setEnabled(!ABusy);
    nbButtons->setCurrentIndex(ABusy ? 1 : 0);
    pnlProgress->setVisible(ABusy);
    lblProgress->setText(QString::fromUtf8(ADownloading ? "正在下载数据:" : "正在计算数据:"));
}

// The total comes from FSelectedSecuritesCount, so that field has to be up to date before the
// call.
void TFrmPageEquityQuery2::ShowHint(int AMatches) {
    core::ui::SetOutsideText(pnlHint, screenerRunQ(ResultHintText(AMatches, FSelectedSecuritesCount)));
}

// Starts a run: takes a new run number, ends the previous worker, checks the plan and the scope,
// wires the events, starts the executor and builds the columns. A refusal is thrown as an
// exception, so every failure leaves through the one catch, which returns the page to idle and
// shows the text.
void TFrmPageEquityQuery2::actQueryExecute() {
    FPlanTree->setFocus();  // an open grid editor loses the focus and stores its text
    btnQuery->setEnabled(false);
    try {
        // This run's events carry its number: a late event of an earlier run is dropped.
        const int run = ++FRunId;
        // A worker told to stop may still be finishing; the browser it fills is
        // not touched before it is gone.
        FScriptExecutor->Stop();
        FScriptExecutor->WaitFor();
        nbButtons->setCurrentIndex(1);
        SetKeyCapture();
        // Cleared once the previous worker has ended, and set again by actStopQueryExecute.
        ScreeningStopped = false;
        ResultArrayFlag = false;
        // Until the scope is collected the count is zero, which makes the hint start from zero and
        // OnQueryEvent return early.
        FSelectedSecuritesCount = 0;
        ShowHint(0);
        SetBusy(true, false);
        // SetBusy has just disabled the tree. With the focus here, Esc reaches the key filter and
        // stops the run.
        edExpression->setFocus();
        const std::shared_ptr<TJPDataManager> data = TJPDataManager::InitInstance();
        PrepareTempPlan(true);
        TQEPlan& temp = FPlanManager->TempPlan();
        temp.SetIsParsered(false);
        std::string syntax;
        // CheckSyntax can report through its string or by throwing. Both are folded into syntax,
        // and the user sees the same general message for either.
        try {
            temp.CheckSyntax(syntax);
        } catch (const std::exception& e) {
            syntax = e.what();
        }
        if (!syntax.empty())
            throw Exception("条件设置或输入有错！");
        // CollectScope returns each code once, so the size is the true number of securities and
        // serves as the 100 percent mark in OnQueryEvent.
        FSelectedSecurites = CollectScope();
        FSelectedSecuritesCount = static_cast<int>(FSelectedSecurites.size());
        if (FSelectedSecurites.empty())
            throw Exception("待选板块为空！");

        data->SetZelmCodes(FSelectedSecurites);
        FDataBrowser->SetFunctionManager(FFunctionManager);
        temp.AssignTo(FDataBrowser->Plan());
        // The browser and the tree are emptied together, before the new callbacks are set, so both
        // start the run without rows and the positions begin at 1 again.
        FDataBrowser->Clear();
        FQueryResultv->Model().Clear();
        FDataBrowser->Init_Compile();

        const PageRef self = FWeak.ref();
        // Each run has its own queue, shared by the worker's callback and the posted calls. Rows
        // left over from an earlier run cannot mix with the new ones.
        auto queue = std::make_shared<TResultRowQueue>();
        FDataBrowser->OnAddSecurity = [self, run, queue](TQEDataBrowser& ABrowser) {
            // Worker thread: the browser's rows are read here, the tree is filled on the UI thread.
            const std::int32_t r = ABrowser.Rows();
            // The new row is the browser's last one. For the third match Rows() is 3: the position
            // cell becomes "3" and the other cells are read from row index 2.
            std::vector<std::string> row{std::to_string(r)};
            for (std::int32_t k = 0; k < ABrowser.Cols(); ++k)
                row.push_back(ABrowser.GetCellText(r - 1, k));
            // When Push returns false nothing is posted. One posted Take can thus deliver several
            // rows, which keeps a fast worker from flooding the UI loop with calls.
            if (!queue->Push(std::move(row)))
                return;
            PostToPage(self, [run, queue](TFrmPageEquityQuery2& APage) {
                // The queue is emptied before the run number is compared, so rows of an outdated
                // run are taken out and dropped.
                std::vector<std::vector<std::string>> rows = queue->Take();
                if (APage.RunId() == run)
                    APage.OnAddRows(std::move(rows));
            });
        };
        // run is captured by value and compared with RunId() on the UI thread. The comparison has
        // to happen there, since FRunId may have moved on between posting and running.
        FScriptExecutor->QueryEvent = [self, run](std::int32_t ACount, bool AIsResult, bool AIsFinished) {
            PostToPage(self, [=](TFrmPageEquityQuery2& APage) {
                if (APage.RunId() == run)
                    APage.OnQueryEvent(ACount, AIsResult, AIsFinished);
            });
        };
        FScriptExecutor->BeforeDownData = [self, run] {
            PostToPage(self, [=](TFrmPageEquityQuery2& APage) {
                if (APage.RunId() == run)
                    APage.OnBeforeDownData();
            });
        };
        FScriptExecutor->AfterDownData = [self, run] {
            PostToPage(self, [=](TFrmPageEquityQuery2& APage) {
                if (APage.RunId() == run)
                    APage.OnAfterDownData();
            });
        };
        FScriptExecutor->DownProgress = [self, run](std::int32_t AFinished, std::int32_t ATotal) {
            PostToPage(self, [=](TFrmPageEquityQuery2& APage) {
                if (APage.RunId() == run)
                    APage.OnDownProgress(AFinished, ATotal);
            });
        };
        // A failed data request is told on the worker; the page shows it.
        data->OnNotice = [self, run](const std::string& AText) {
            PostToPage(self, [=](TFrmPageEquityQuery2& APage) {
                if (APage.RunId() == run)
                    APage.ShowNotice(AText);
            });
        };
        data->ClearData();
        pnlProgress->show();

        // Run starts the worker, so the script, its condition count, the securities and the data
        // function names all have to be set before it.
        FScriptExecutor->Script = temp.Script();
        FScriptExecutor->ScriptFunctionNumber = temp.ConditionCount();
        FScriptExecutor->Securites = FSelectedSecurites;
        FScriptExecutor->DataFunctionNames = temp.DataFunctionNames;
        FScriptExecutor->Run();
        // The worker may have found rows by now, but calls posted to the UI loop wait until this
        // method returns. The columns are therefore in place before the first rows are added.
        BuildResultColumns();
    } catch (const std::exception& e) {
        // The controls are released before the message appears, so the page is already idle while
        // the user reads it. The run number is not taken back, and the next attempt simply uses a
        // higher one.
        SetBusy(false, false);
        btnQuery->setEnabled(true);
        Tell(e.what(), TPageMessageIcon::Error);
        return;
    }
    // SetBusy disabled this button for the run. It can be enabled here already because the stop
    // bar covers it until SetBusy(false) brings the run bar back.
    btnQuery->setEnabled(true);
}

// Asks the worker to stop without waiting for it; the next run or ReleaseRun does the waiting.
// FRunId stays the same, so rows already on their way are still added.
void TFrmPageEquityQuery2::actStopQueryExecute() {
    FScriptExecutor->Stop();
    SetKeyCapture();
    ScreeningStopped = true;
    SetBusy(false, false);
}

// AResultCount has two meanings. With AIsResult it is the number of matches so far; otherwise it
// is the number of securities worked through, shown as a percentage. For a finished run it is not
// used.
void TFrmPageEquityQuery2::OnQueryEvent(int AResultCount, bool AIsResult, bool AIsFinished) {
    // Set before the zero test, so the end of a run is recorded even when the count is zero. That
    // test also guards the division below.
    FIsQuerying = !AIsFinished;
    if (FSelectedSecuritesCount == 0)
        return;
    if (AIsFinished) {
        SetBusy(false, false);
        FQueryResultv->viewport()->update();
    } else if (AIsResult) {
        ShowHint(AResultCount);
        // The first nine matches ask for a repaint at once; from the tenth on this event updates
        // the hint alone.
        if (AResultCount < 10)
            FQueryResultv->viewport()->update();
    } else {
        // With 1000 securities in scope, 250 done gives 25 percent. The clamp keeps the bar in its
        // range if the count exceeds the scope.
        const int percent = static_cast<int>(std::lround(AResultCount * 100.0 / FSelectedSecuritesCount));
        pbProgress->setValue(std::clamp(percent, 0, 100));
        // At a rounded 100 percent the page leaves the busy state without waiting for the
        // finishing event, which later calls SetBusy(false) again without harm.
        if (percent >= 100)
            SetBusy(false, false);
        FIsQuerying = percent != 100;
    }
}

// Downloading and calculating share one progress bar. This event resets it and switches the text;
// OnAfterDownData switches back, and FIsLoadDataing is true in between.
void TFrmPageEquityQuery2::OnBeforeDownData() {
    pbProgress->setValue(0);
    lblProgress->setText(QString::fromUtf8("正在下载数据:"));
    pnlProgress->show();
    FIsLoadDataing = true;
}

void TFrmPageEquityQuery2::OnDownProgress(int AFinishedCount, int ATotal) {
    // A total of zero shows 0 instead of dividing by it. Otherwise the share is rounded: 3 of 8 is
    // 37.5 and shows as 38.
    pbProgress->setValue(
        ATotal == 0 ? 0 : std::clamp(static_cast<int>(std::lround(AFinishedCount * 100.0 / ATotal)), 0, 100));
}

void TFrmPageEquityQuery2::OnAfterDownData() {
    pbProgress->setValue(100);
    lblProgress->setText(QString::fromUtf8("正在计算数据:"));
    FIsLoadDataing = false;
}

void TFrmPageEquityQuery2::ShowNotice(const std::string& AText) { Tell(AText, TPageMessageIcon::Information); }

// Each row holds the position followed by the browser's cells in column order, the same layout
// BuildResultColumns gives the tree.
void TFrmPageEquityQuery2::OnAddRows(std::vector<std::vector<std::string>> ARows) {
    FQueryResultv->Model().AppendRows(std::move(ARows));
}

// Tree column 0 is the position, which the browser does not have, so tree column c stands for
// browser column c - 1. Callers must keep c between 0 and the browser's column count.
std::string TFrmPageEquityQuery2::ResultCaption(int AColumn) const {
    if (AColumn == 0)
        return "序号";
    const TQEColumn& column = FDataBrowser->Columns(AColumn - 1);
    std::string caption = FParamsShown ? column.Name : column.ShortName;
    // A blank caption falls back to the first line of the full name: "Price\n(5)" gives "Price". A
    // name without a line break is taken whole.
    if (platform::text::trim(caption).empty())
        caption = column.Name.substr(0, column.Name.find_first_of("\r\n"));
    return caption;
}

// Takes the tallest caption but never less than the default height, so it must run again whenever
// captions change. The position column is not measured.
void TFrmPageEquityQuery2::UpdateHeaderHeight() {
    const QFontMetrics metrics(FQueryResultv->font());
    int height = HeaderDefaultHeight;
    for (int c = 1; c < FQueryResultv->Model().ColumnCount(); ++c)
        height = std::max(
            height,
            MeasureHeader(ResultCaption(c), FParamsShown, metrics.averageCharWidth(), metrics.height(), c).Height);
    FQueryResultv->SetHeaderHeight(height);
}

// Lays the tree out from the browser's columns: captions, alignment, widths and sort state. It
// reads the browser, so actQueryExecute calls it after the plan was assigned and Init_Compile has
// run.
void TFrmPageEquityQuery2::BuildResultColumns() {
    FQueryResultv->IsFirstDrawHeader = true;
    FQueryResultv->SortColumn = -1;
    HeaderDefaultMinWidth = 100;
    HeaderDefaultMaxWidth = 300;
    std::vector<TResultColumn> columns{{"序号", false}};
    // Numeric columns are marked as right-aligned. ExportResultToExcel reads the same mark to
    // decide which columns are written as text, so changing the alignment here changes the export
    // too.
    for (std::int32_t k = 0; k < FDataBrowser->Cols(); ++k) {
        const TQEFuncType type = FDataBrowser->Columns(k).ColumnType;
        columns.push_back({ResultCaption(k + 1), type == ftFloat || type == ftInteger || type == ftCurrency});
    }
    // The rows found so far stay: only a new run empties the tree.
    FQueryResultv->Model().SetColumns(std::move(columns));
    const QFontMetrics metrics(FQueryResultv->font());
    FQueryResultv->setColumnWidth(0, 40);
    // One flag per tree column; true means that the next click on it sorts descending. Column 1 is
    // set to true further down, so its first click sorts descending.
    FSortFlags.assign(static_cast<std::size_t>(FQueryResultv->Model().ColumnCount()), false);
    for (int c = 1; c < FQueryResultv->Model().ColumnCount(); ++c) {
        const THeaderSize size =
            MeasureHeader(ResultCaption(c), FParamsShown, metrics.averageCharWidth(), metrics.height(), c);
        FQueryResultv->SetMinimumWidth(c, size.Width);
        FQueryResultv->SetMaximumWidth(c, HeaderDefaultMaxWidth);
        // The caption's measured width is used up to the maximum of 300: a width of 180 stays 180,
        // one of 420 becomes 300.
        FQueryResultv->setColumnWidth(c, std::min(size.Width, HeaderDefaultMaxWidth));
        // Every browser column takes its share when the tree is resized.
        FQueryResultv->SetSpring(c, true);
    }
    FQueryResultv->SetSpring(0, false);
    if (FSortFlags.size() > 1)
        FSortFlags[1] = true;
    UpdateHeaderHeight();
    // The position, code and name stay in place when the tree scrolls sideways.
    FQueryResultv->SetFrozenColumns(3);
}

// Switches between full and short names. Just the captions and the header height are redone; rows,
// column widths and sort order stay. Before the first run there are no columns and nothing
// happens.
void TFrmPageEquityQuery2::actParamLabelExecute() {
    if (FQueryResultv->Model().ColumnCount() == 0)
        return;
    SetKeyCapture();
    FParamsShown = !FParamsShown;
    for (int c = 1; c < FQueryResultv->Model().ColumnCount(); ++c)
        FQueryResultv->Model().SetCaption(c, ResultCaption(c));
    UpdateHeaderHeight();
}

// Repeated clicks on a column alternate its direction. The position column and indexes outside the
// model are ignored.
void TFrmPageEquityQuery2::SortResult(int AColumn) {
    TResultModel& model = FQueryResultv->Model();
    if (AColumn <= 0 || AColumn >= model.ColumnCount())
        return;
    FSortFlags.resize(static_cast<std::size_t>(model.ColumnCount()), false);
    // Setting the other flags makes a later change of column start descending. Right after a run,
    // column 2 starts with false and sorts ascending; a click on column 3 then sorts descending,
    // because its flag was set during the first click.
    for (std::size_t i = 0; i < FSortFlags.size(); ++i)
        if (static_cast<int>(i) != AColumn)
            FSortFlags[i] = true;
    const bool descending = FSortFlags[static_cast<std::size_t>(AColumn)];
    model.Sort(AColumn, !descending);
    // Sorting moves the rows, so the row-to-code list in sResult no longer fits. The next double
    // click rebuilds it.
    ResultArrayFlag = false;
    CurrColumn = AColumn;
    FSortFlags[static_cast<std::size_t>(AColumn)] = !descending;
    FQueryResultv->SortColumn = AColumn;
    FQueryResultv->SortAscending = !descending;
    FQueryResultv->header()->viewport()->update();
}

// Finds the security by its short code, because after a sort a tree row no longer has the index of
// its browser row. The first match wins. AStopAtMissing decides what a code unknown to the cache
// does: true ends the search with null, false skips it. Each call walks the browser's securities
// from the start.
ZrPtr<IZrSecurity> TFrmPageEquityQuery2::RowSecurity(int ARow, bool AStopAtMissing) {
    const TResultModel& model = FQueryResultv->Model();
    if (ARow < 0 || ARow >= model.RowCount() || model.Row(ARow).size() < 2)
        return nullptr;
    const ZrPtr<IZrContext> context = PageContext();
    const ZrPtr<IZrCache> cache = context ? context->GetCache() : nullptr;
    if (!cache)
        return nullptr;
    const std::string& code = model.Row(ARow)[1];
    for (std::int32_t i = 0; i < FDataBrowser->Rows(); ++i) {
        const ZrPtr<IZrSecurity> security = cache->GetSecurity(FDataBrowser->Securities(i));
        if (!security) {
            if (AStopAtMissing)
                return nullptr;
            continue;
        }
        if (security->GetStockCode() == code)
            return security;
    }
    return nullptr;
}

// Fills sResult so that index r holds the full code of tree row r, or an empty string where none
// was found. emplace keeps the first entry of a repeated short code, the same choice RowSecurity
// makes. The map avoids one walk through the browser per row.
void TFrmPageEquityQuery2::RebuildResultMap() {
    const ZrPtr<IZrContext> context = PageContext();
    const ZrPtr<IZrCache> cache = context ? context->GetCache() : nullptr;
    // The first browser security of each short code, found once.
    std::map<std::string, std::string> byCode;
    for (std::int32_t i = 0; cache && i < FDataBrowser->Rows(); ++i)
        if (const ZrPtr<IZrSecurity> security = cache->GetSecurity(FDataBrowser->Securities(i)))
            byCode.emplace(security->GetStockCode(), security->GetZelmCode());
    const TResultModel& model = FQueryResultv->Model();
    sResult.assign(static_cast<std::size_t>(model.RowCount()), std::string());
    for (int r = 0; r < model.RowCount(); ++r)
        if (model.Row(r).size() > 1)
            if (const auto it = byCode.find(model.Row(r)[1]); it != byCode.end())
                sResult[static_cast<std::size_t>(r)] = it->second;
}

void TFrmPageEquityQuery2::ResultClicked() {
    // The click changes the context's current security below. The flag keeps action_LocateExecute
    // from answering that change by moving the selection.
    LocateFlag = true;
    SetKeyCapture();
    const ZrPtr<IZrContext> context = PageContext();
    if (const ZrPtr<IZrSecurity> security = RowSecurity(FQueryResultv->FocusedRow(), false); security && context)
        context->SetCurrentZelmCode(security->GetZelmCode());
}

// Opens the chart of the double-clicked row. The first double click after a run or a sort rebuilds
// sResult and takes the code from it. Later ones use the context's current security, which the
// first click of the pair has set through ResultClicked.
void TFrmPageEquityQuery2::ResultDoubleClicked() {
    if (FQueryResultv->SelectedRows().empty())
        return;
    // Lets the tick follow the context's current security again.
    LocateFlag = false;
    const ZrPtr<IZrContext> context = PageContext();
    if (!context)
        return;
    std::string code;
    if (!ResultArrayFlag) {
        RebuildResultMap();
        const int row = FQueryResultv->FocusedRow();
        if (row >= 0 && row < static_cast<int>(sResult.size()))
            code = sResult[static_cast<std::size_t>(row)];
        context->SetCurrentZelmCode(code);
        ResultArrayFlag = true;
    } else {
        code = context->GetCurrentZelmCode();
    }
    if (const ZrPtr<IHQGlobalCommand> hq = HQCommand(context.get())) {
        hq->CreateHQForm();
        hq->DoHQCommand("HQCMD_TECHANALYZE", {ZrVariant(code), ZrVariant(std::string("KLine"))});
    }
}

// Arrow keys make the focused row's security current; Enter also opens its chart. Other keys are
// ignored.
void TFrmPageEquityQuery2::ResultKeyPressed(int AKey) {
    const bool arrow = AKey == Qt::Key_Up || AKey == Qt::Key_Down || AKey == Qt::Key_Left || AKey == Qt::Key_Right;
    const bool enter = AKey == Qt::Key_Return || AKey == Qt::Key_Enter;
    if (!arrow && !enter)
        return;
    const ZrPtr<IZrContext> context = PageContext();
    if (!context)
        return;
    const ZrPtr<IZrSecurity> security = RowSecurity(FQueryResultv->FocusedRow(), false);
    if (security)
        context->SetCurrentZelmCode(security->GetZelmCode());
    if (arrow) {
        // The code is remembered as already located and the flag is set, so the tick does not move
        // the selection while the user walks through the rows.
        CZelmCode = context->GetCurrentZelmCode();
        LocateFlag = true;
    } else if (security) {
        if (const ZrPtr<IHQGlobalCommand> hq = HQCommand(context.get())) {
            hq->CreateHQForm();
            hq->DoHQCommand("HQCMD_TECHANALYZE", {ZrVariant(security->GetZelmCode()), ZrVariant(std::string("KLine"))});
            hq->DoHQCommand("HQCMD_CLEANUNDOHIS", {});
        }
    }
}

// Common path of the three quote actions. A null APage opens the information page, and the two
// flags then have no effect. Without a context or a security for the focused row nothing is sent.
void TFrmPageEquityQuery2::OpenQuote(const char* APage, bool ACreateForm, bool AClearUndo) {
    const ZrPtr<IZrContext> context = PageContext();
    const ZrPtr<IZrSecurity> security = RowSecurity(FQueryResultv->FocusedRow(), true);
    if (!context || !security)
        return;
    const std::string code = security->GetZelmCode();
    // Set before the commands because the information page command carries no code of its own.
    context->SetCurrentZelmCode(code);
    const ZrPtr<IHQGlobalCommand> hq = HQCommand(context.get());
    if (!hq)
        return;
    if (!APage) {
        hq->DoHQCommand("HQCMD_F10", {ZrVariant(std::string("[F10_URL]"))});
        return;
    }
    if (ACreateForm)
        hq->CreateHQForm();
    hq->DoHQCommand("HQCMD_TECHANALYZE", {ZrVariant(code), ZrVariant(std::string(APage))});
    if (AClearUndo)
        hq->DoHQCommand("HQCMD_CLEANUNDOHIS", {});
}

void TFrmPageEquityQuery2::Action_HQIntimeExecute() { OpenQuote("Minute", true, true); }
void TFrmPageEquityQuery2::Action_HistoryForSomeoneExecute() { OpenQuote("KLine", true, true); }
void TFrmPageEquityQuery2::Action_SomeoneInfoExecute() { OpenQuote(nullptr, false, false); }

// Adds to an existing sector and never creates one; a sector gone since the menu opened makes this
// do nothing. Selected rows without a security are skipped.
void TFrmPageEquityQuery2::AddToUserSector(const std::string& ASectorName) {
    const ZrPtr<IZrContext> context = PageContext();
    const ZrPtr<IZrCache> cache = context ? context->GetCache() : nullptr;
    const ZrPtr<IZrSector> root = cache ? cache->GetUserSectorRoot() : nullptr;
    const ZrPtr<IZrSector> sector = root ? root->GetSubSectorByName(ASectorName) : nullptr;
    if (!sector)
        return;
    TStringList codes;
    for (int row : FQueryResultv->SelectedRows())
        if (const ZrPtr<IZrSecurity> security = RowSecurity(row, true))
            codes.push_back(security->GetZelmCode());
    if (!codes.empty())
        sector->AddElements(codes);
}

// Asks until a name passes every check or the user cancels, which returns false. AName goes into
// the dialog and comes back out, so a refused name is offered again for correction. AOverwrite is
// true only if the user agreed to replace one of their own sectors.
bool TFrmPageEquityQuery2::AskSectorName(std::string& AName, bool& AOverwrite) {
    const ZrPtr<IZrContext> context = PageContext();
    const ZrPtr<IZrCache> cache = context ? context->GetCache() : nullptr;
    const ZrPtr<IZrSector> root = cache ? cache->GetUserSectorRoot() : nullptr;
    AName = "选股结果";
    // A dialog can run its own event loop, in which the page may be destroyed. Each round tests
    // this pointer before it asks again.
    const QPointer<QWidget> self(this);
    for (;;) {
        if (!self || !AskName("保存到板块", "请输入板块名称", AName))
            return false;
        // Counted in UTF-16 units, not bytes: 35 common Chinese characters pass although they take
        // 105 bytes in UTF-8, and 36 are refused.
        if (platform::text::utf16Length(AName) >= 36) {
            Tell("板块名限制长度为35位,请重新输入。", TPageMessageIcon::Warning);
            continue;
        }
        if (platform::text::trim(AName).empty()) {
            Tell("板块名不能为空，请重新输入。", TPageMessageIcon::Warning);
            continue;
        }
        if (AName == "我的自选股") {
            Tell("板块名不能为“我的自选股”,请重新输入。", TPageMessageIcon::Warning);
            continue;
        }
        if (AName.find_first_of(kSectorForbidden) != std::string::npos) {
            Tell("板块名称不能包含以下字符(~!@#$%^&*()+=:;/\\|)，请重新输入。", TPageMessageIcon::Warning, false,
                 "信息");
            continue;
        }
        AOverwrite = false;
        // The cache is asked first, as a name may belong to a sector outside the user's own. Such
        // a name is refused, while one of the user's own sectors can be replaced after a question.
        if (cache && cache->GetSector(AName)) {
            if (root && root->GetSubSectorByName(AName)) {
                if (!Tell("板块名已存在自选股中，是否覆盖原有板块？", TPageMessageIcon::Question, true))
                    continue;
                AOverwrite = true;
            } else {
                Tell("板块名已存在，请重新输入。", TPageMessageIcon::Warning);
                continue;
            }
        }
        return true;
    }
}

// Saves result rows as a user sector, replacing the content of one with the same name. The codes
// are gathered before the name is asked, so the dialog does not affect what is saved.
void TFrmPageEquityQuery2::Action_SaveToSectorExecute() {
    SetKeyCapture();
    const ZrPtr<IZrContext> context = PageContext();
    const ZrPtr<IZrCache> cache = context ? context->GetCache() : nullptr;
    const ZrPtr<IZrSector> root = cache ? cache->GetUserSectorRoot() : nullptr;
    if (!root)
        return;
    // Tested before the name dialog, so at 100 sectors the user is not asked for a name first.
    if (root->GetSubSectorTotal() >= kMaxUserSectors) {
        Tell("自选股板块个数不能超过100个！", TPageMessageIcon::Error);
        return;
    }
    TStringList all, selected;
    for (int row = 0; row < FQueryResultv->Model().RowCount(); ++row)
        if (const ZrPtr<IZrSecurity> security = RowSecurity(row, true))
            all.push_back(security->GetZelmCode());
    const std::vector<int> rows = FQueryResultv->SelectedRows();
    for (int row : rows)
        if (const ZrPtr<IZrSecurity> security = RowSecurity(row, true))
            selected.push_back(security->GetZelmCode());
    // One selected row stands for the whole result.
    const TStringList& codes = rows.size() == 1 ? all : selected;
    // Also the way out when no row is selected. With 200 results, one selected row saves all 200,
    // three save those three, and none saves nothing.
    if (codes.empty())
        return;
    std::string name;
    bool overwrite = false;
    if (!AskSectorName(name, overwrite))
        return;
    // An existing sector is emptied first, so the codes replace its old content instead of joining
    // it as in AddToUserSector. A new one is returned through the last argument, and a failure
    // ends the save here.
    ZrPtr<IZrSector> sector = root->GetSubSectorByName(name);
    if (sector)
        sector->RemoveElements(sector->GetElementAll());
    else if (!root->AddSubSector(name, 0, sector) || !sector)
        return;
    sector->AddElements(codes);
    // The sectors have changed, so the scope tree is rebuilt before the scope is reset on it.
    FillScopeTree();
    actResetScopeExecute();
}

std::vector<std::vector<std::string>> TFrmPageEquityQuery2::ExportRows() const {
    const TResultModel& model = FQueryResultv->Model();
    std::vector<std::vector<std::string>> rows(1);
    for (int c = 1; c < model.ColumnCount(); ++c)
        rows[0].push_back(CutExportText(model.Column(c).Caption));
    for (int r = 0; r < model.RowCount(); ++r) {
        std::vector<std::string> line;
        const auto& stored = model.Row(r);
        for (int c = 1; c < model.ColumnCount(); ++c)
            line.push_back(static_cast<std::size_t>(c) < stored.size()
                               ? CutExportText(stored[static_cast<std::size_t>(c)])
                               : std::string());
        rows.push_back(std::move(line));
    }
    return rows;
}

void TFrmPageEquityQuery2::ExportResultToExcel() {
    // The right is checked here too, not only by hiding the button.
    const ZrPtr<IZrContext> context = PageContext();
    const ZrPtr<IZrPrincipal> principal = context ? context->GetPrincipal() : nullptr;
    if (!principal || !principal->IsAuthorized("F_EXPORT2EXCEL"))
        return;
    const TResultModel& model = FQueryResultv->Model();
    if (model.RowCount() == 0 || !Spreadsheet)
        return;
    // Sheet columns count from 0 and lack the position column, so tree column 1 is sheet column 0.
    std::vector<int> textColumns;
    for (int c = 1; c < model.ColumnCount(); ++c)
        if (!model.Column(c).RightAligned)
            textColumns.push_back(c - 1);  // codes and names stay texts
    // Qt stacks override cursors, so each one set needs exactly one restore. The catch does it for
    // a failed export and passes the exception on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        Spreadsheet->WriteSheet("选股结果", ExportRows(), textColumns);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
}

// Does nothing while LocateFlag holds it back or while the current security is the one handled
// last. Rows can be found once sResult has been filled by a double click.
void TFrmPageEquityQuery2::action_LocateExecute() {
    const ZrPtr<IZrContext> context = PageContext();
    const std::string current = context ? context->GetCurrentZelmCode() : std::string();
    if (LocateFlag || CZelmCode == current)
        return;
    if (!sResult.empty() && !platform::text::trim(current).empty()) {
        const auto it = std::find(sResult.begin(), sResult.end(), current);
        // A security that is not among the results is passed on as row -1.
        FQueryResultv->SelectOnly(it == sResult.end() ? -1 : static_cast<int>(it - sResult.begin()));
    }
    // Remembered even when nothing was selected, so the following ticks return early until the
    // current security changes.
    CZelmCode = current;
}

// Polls the selections and sets the buttons and actions to match, so a changed selection shows
// within about 300 ms. Then it follows the context's current security.
void TFrmPageEquityQuery2::TimerTick() {
    const bool rows = !FQueryResultv->SelectedRows().empty();
    btnSaveToSector->setEnabled(rows);
    FSaveToSectorAction->setEnabled(rows);
    FFunctionHelpAction->setEnabled(!FPlanTree->SelectedRows().empty());
    action_LocateExecute();
}

void TFrmPageEquityQuery2::showEvent(QShowEvent* AEvent) {
    TfrmChildPageBase::showEvent(AEvent);
    core::Guarded(this, [&] { ResultShown(); });
}

void TFrmPageEquityQuery2::changeEvent(QEvent* AEvent) {
    TfrmChildPageBase::changeEvent(AEvent);
    // When the user comes back to this window, a security chosen elsewhere may be located again.
    if (AEvent->type() == QEvent::ActivationChange && isActiveWindow())
        LocateFlag = false;
}

// Runs at every show of the page, not just the first, and puts the view state back to its
// defaults. It also checks the export right again, so a changed right takes effect at the next
// show; without a principal the button is hidden.
void TFrmPageEquityQuery2::ResultShown() {
    pnlProgress->hide();
    FParamsShown = true;
    actResetScopeExecute();
    ShowHint(0);
    RzPageControl_Func->setCurrentIndex(0);
    FIsQuerying = FIsLoadDataing = LocateFlag = false;
    const ZrPtr<IZrContext> context = PageContext();
    const ZrPtr<IZrPrincipal> principal = context ? context->GetPrincipal() : nullptr;
    btnExport->setVisible(principal && principal->IsAuthorized("F_EXPORT2EXCEL"));
}

}  // namespace screener::pages
