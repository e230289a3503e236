/*
 * Turns the ticked ratings, institutions and dates into page requests and shows the answers in a
 * grid, a detail pane and a K-line picture. Query stores the filter, FPaging decides whether a
 * page move is allowed, and RequestPage sends what both hold. Answers come back through FReceiver
 * as a bare request id, and HandleDataMessage then fetches the data from FOrvaneItem. A new list
 * fills the grid and picks its first row, which in turn asks for that view's text. FList and the
 * grid rows run in parallel, so they must be filled together. While the page shows, an
 * application-wide event filter handles its keys.
 */
#include "research/ui/ufrmQVReportBrowser.h"

#include "core/contracts/ICache.h"
#include "core/contracts/ISession.h"
#include "core/datetime/ServerClock.h"
#include "research/ui/ufrmRadar.h"
#include "research/ui/ufrmStockAssess.h"

#include <QApplication>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <utility>

namespace research::ui {

namespace {

using quotedata::TZrReportItem;
using namespace std::chrono;

// Column 0 of each grid row carries the view's ID under this role; RowChosen reads it back from
// there.
constexpr int kBrowserIdRole = Qt::UserRole + 1;
constexpr const char* kBrowserErrorCaption = "错误提示";
// QDate's day number of 1970-01-01.
constexpr qint64 kBrowserJulian1970 = 2440588;

// Both types count days, so one offset converts them: 1970-01-08 is day 7 here and 2440595 for
// QDate. BrowserDayOf takes the same offset off again.
QDate BrowserQDate(sys_days ADay) { return QDate::fromJulianDay(ADay.time_since_epoch().count() + kBrowserJulian1970); }
sys_days BrowserDayOf(const QDate& ADate) { return sys_days{days{ADate.toJulianDay() - kBrowserJulian1970}}; }

}  // namespace

// Builds the panes, then connects the signals, so none of the handlers runs before the widgets it
// reads exist.
TfrmQVReportBrowser::TfrmQVReportBrowser(TOrvaneUiDeps ADeps, QWidget* AParent)
    : TfrmChildPageBase(AParent),
      FDeps(std::move(ADeps)),
      FReceiver(std::make_shared<TOrvaneReceiver>([this](std::uint32_t AID) { HandleDataMessage(AID); })) {
    FThread.check();
    setObjectName(QStringLiteral("TfrmQVReportBrowser"));
    setWindowTitle(QStringLiteral("机构观点浏览器"));
    // May stay null when there is no manager; each use of FOrvaneItem tests for that, and the page
    // then shows no reports.
    FOrvaneItem = FDeps.Manager ? FDeps.Manager->GetOrvane("") : nullptr;
    FEndDate = Today();
    // The period starts as the seven days up to today: with 8 March as the end, it begins on 1
    // March. Both pickers are filled from these two values below.
    FBeginDate = FEndDate - days{7};

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* split = FSplit = new QSplitter(Qt::Horizontal, this);
    layout->addWidget(split);
    auto* leftSplit = FLeftSplit = new QSplitter(Qt::Vertical, split);
    auto* upperTabs = new QTabWidget(leftSplit);
    // All ratings start ticked, so a first query can go out without the user touching the tree.
    TRatingTicks all;
    all.Root = true;
    all.Levels.fill(true);
    FRatings = MakeRatingTree(upperTabs, all);
    upperTabs->addTab(FRatings, QStringLiteral("选择评级"));
    auto* lowerLeftTabs = new QTabWidget(leftSplit);
    // A query asked for before the institutions are in goes once they are.
    FWriter = AddWriterTab(*lowerLeftTabs, FDeps.Manager, 0, "", [this] {
        // The flag is cleared before the query runs, so a waiting query goes out once. The writer
        // counts as loaded by then, so Query does not put itself off again.
        if (std::exchange(FQueryWhenLoaded, false))
            Query();
    });
    leftSplit->addWidget(upperTabs);
    leftSplit->addWidget(lowerLeftTabs);
    // Proportions for the time before the page has a size. showEvent lays out the same shares in
    // pixels, so a changed split has to be changed there too.
    leftSplit->setSizes({26, 74});

    auto* right = new QWidget(split);
    auto* rv = new QVBoxLayout(right);
    rv->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("选择时间区间"), right));
    bar->addWidget(new QLabel(QStringLiteral("起始时间"), right));
    FBegin = new QDateEdit(BrowserQDate(FBeginDate), right);
    bar->addWidget(FBegin);
    bar->addWidget(new QLabel(QStringLiteral("截止时间"), right));
    FEnd = new QDateEdit(BrowserQDate(FEndDate), right);
    bar->addWidget(FEnd);
    for (QDateEdit* d : {FBegin, FEnd}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
        d->installEventFilter(this);
    }
    auto* query = new QPushButton(QStringLiteral("查询"), right);
    bar->addWidget(query);
    bar->addStretch(1);
    rv->addLayout(bar);
    auto* rightSplit = FRightSplit = new QSplitter(Qt::Vertical, right);
    rv->addWidget(rightSplit, 1);
    auto* upper = new QWidget(rightSplit);
    auto* uv = new QVBoxLayout(upper);
    uv->setContentsMargins(0, 0, 0, 0);
    auto* paging = new QHBoxLayout;
    paging->addStretch(1);
    FFirst = new QPushButton(QStringLiteral("首  页"), upper);
    FPrev = new QPushButton(QStringLiteral("上一页"), upper);
    FNext = new QPushButton(QStringLiteral("下一页"), upper);
    for (QPushButton* b : {FFirst, FPrev, FNext}) {
        b->setFlat(true);
        paging->addWidget(b);
    }
    uv->addLayout(paging);
    FGrid = new QTreeWidget(upper);
    QStringList headers;
    for (const std::string& h : BrowserHeaders())
        headers << OrvaneText(h);
    FGrid->setColumnCount(headers.size());
    FGrid->setHeaderLabels(headers);
    FGrid->setRootIsDecorated(false);
    FGrid->setUniformRowHeights(true);
    FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    FGrid->setAllColumnsShowFocus(true);
    // Ten widths for ten columns; the loop below and the one over the cells in ShowReportList
    // count to the same ten.
    const int widths[] = {40, 80, 80, 80, 300, 80, 40, 100, 65, 90};
    for (int i = 0; i < 10; ++i)
        FGrid->setColumnWidth(i, widths[i]);
    FGrid->setItemDelegate(new TAssessDelegate(6, 9, false, FGrid, false));
    uv->addWidget(FGrid, 1);
    FLowerTabs = new QTabWidget(rightSplit);
    FAbstract = new TfrmStockAssessAbstract(FLowerTabs);
    FAbstract->setAutoFillBackground(true);
    FAbstract->TextView()->installEventFilter(this);
    // A scroll area gets its mouse events on the viewport and its keys on the view itself, so the
    // filter watches both.
    FAbstract->TextView()->viewport()->installEventFilter(this);
    FLowerTabs->addTab(FAbstract, QStringLiteral("机构观点"));
    FPicture = new TKLinePicture(FDeps.Comm, FDeps.KLineAddress, FLowerTabs);
    FLowerTabs->addTab(FPicture, QStringLiteral("日K线图"));
    rightSplit->addWidget(upper);
    rightSplit->addWidget(FLowerTabs);
    rightSplit->setSizes({57, 43});
    split->addWidget(leftSplit);
    split->addWidget(right);
    split->setSizes({21, 79});
    split->setStretchFactor(1, 1);
    // White panes, as the research pages have them.
    for (QWidget* w : {static_cast<QWidget*>(FRatings), static_cast<QWidget*>(FWriter),
                       static_cast<QWidget*>(FAbstract), static_cast<QWidget*>(FAbstract->TextView())}) {
        QPalette pal = w->palette();
        pal.setColor(QPalette::Base, Qt::white);
        pal.setColor(QPalette::Window, Qt::white);
        w->setPalette(pal);
    }

    connect(query, &QPushButton::clicked, this, [this] { Query(); });
    connect(FFirst, &QPushButton::clicked, this, [this] { FirstPage(); });
    connect(FPrev, &QPushButton::clicked, this, [this] { PrevPage(); });
    connect(FNext, &QPushButton::clicked, this, [this] { NextPage(); });
    connect(FBegin, &QDateEdit::editingFinished, this, [this] { BeginDateLeft(); });
    connect(FEnd, &QDateEdit::editingFinished, this, [this] { EndDateLeft(); });
    // Pressing the row that is already current changes nothing for currentItemChanged, so presses
    // are connected as well. When both signals come for one click, the second finds the ID already
    // set and does nothing.
    connect(FGrid, &QTreeWidget::itemPressed, this, [this] { RowChosen(); });
    connect(FGrid, &QTreeWidget::currentItemChanged, this, [this] { RowChosen(); });
    connect(FGrid, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* AItem) {
        const int row = FGrid->indexOfTopLevelItem(AItem);
        // The row number serves as the index into FList, hence the check against its size before
        // the chart opens.
        if (row >= 0 && static_cast<std::size_t>(row) < FList.size() && FDeps.OpenChart)
            FDeps.OpenChart(FList[static_cast<std::size_t>(row)].FRPZelmCode);
    });
    UpdateLabels();
}

TfrmQVReportBrowser::~TfrmQVReportBrowser() {
    // A reply still out finds no page.
    FReceiver->Detach();
    // Destroying a page that still shows does not reach this class's hideEvent, so the filter is
    // taken off here.
    if (FFiltering)
        qApp->removeEventFilter(this);
}

sys_days TfrmQVReportBrowser::Today() const {
    const auto now = FDeps.Now ? FDeps.Now() : system_clock::now();
    // The shift to server time comes before the cut to whole days; near midnight the other order
    // could give a different day.
    return floor<days>(core::ServerTime(time_point_cast<seconds>(now)));
}

// A refused date brings back the last accepted one after the message. An accepted one is stored at
// once.
void TfrmQVReportBrowser::BeginDateLeft() {
    FThread.check();
    const sys_days picked = BrowserDayOf(FBegin->date());
    if (const auto error = BeginDateError(picked, Today())) {
        OrvaneMessage(FDeps, *error, kBrowserErrorCaption);
        FBegin->setDate(BrowserQDate(FBeginDate));
    } else {
        FBeginDate = picked;
    }
    // The end follows a later beginning: with the end at 8 May, picking 10 May as the beginning
    // moves the end to 10 May. Query reads both pickers again, so it sees the moved date.
    if (FEnd->date() < FBegin->date())
        FEnd->setDate(FBegin->date());
}

void TfrmQVReportBrowser::EndDateLeft() {
    FThread.check();
    // An end before the beginning is pulled up to it without a message.
    if (FBegin->date() > FEnd->date())
        FEnd->setDate(FBegin->date());
    else
        FEndDate = BrowserDayOf(FEnd->date());
}

// Takes the filter from the widgets as they stand. It either sends the first request, shows why it
// cannot, or puts itself off until the institutions have been read.
void TfrmQVReportBrowser::Query() {
    FThread.check();
    FPaging.Query();
    FBeginDate = BrowserDayOf(FBegin->date());
    FEndDate = BrowserDayOf(FEnd->date());
    const std::string ratings = RatingSelection(RatingTreeTicks(FRatings), "");
    // The institutions still out: the ratings are checked now, the rest then.
    if (!ratings.empty() && !FWriter->Loaded()) {
        // The later call starts Query from the top, so it uses the dates and ticks of that moment.
        // Pressing the button several times while waiting still leads to one query.
        FQueryWhenLoaded = true;
        return;
    }
    const std::string writers = FWriter->GetWriterList();
    if (const auto error = BrowserQueryError(ratings, writers)) {
        OrvaneMessage(FDeps, *error, kBrowserErrorCaption);
        return;
    }
    // Kept for paging: the next page is asked for with the ratings and institutions of the last
    // accepted query, whatever has been ticked since.
    FLevelList = ratings;
    FWriterList = writers;
    RequestPage();
}

void TfrmQVReportBrowser::FirstPage() {
    if (FPaging.First())
        RequestPage();
}

void TfrmQVReportBrowser::NextPage() {
    // FPaging moves first and says whether it could; RequestPage then reads the new page number
    // from it.
    if (FPaging.Next())
        RequestPage();
}

void TfrmQVReportBrowser::PrevPage() {
    if (FPaging.Prev())
        RequestPage();
    else
        UpdateLabels();
}

// Sends nothing when there is no FOrvaneItem. The answer arrives in HandleDataMessage under the
// same request id.
void TfrmQVReportBrowser::RequestPage() {
    if (FOrvaneItem)
        FOrvaneItem->RequestData(
            quotedata::kOrvaneAssessList, FReceiver,
            BrowserParams(FWriterList, FPaging.Page(), YmdOf(FBeginDate), YmdOf(FEndDate), FLevelList), nullptr);
}

// Called after a list has arrived, not when a page is asked for, so the buttons keep their state
// while a request is out.
void TfrmQVReportBrowser::UpdateLabels() {
    FNext->setEnabled(FPaging.NextEnabled());
    FPrev->setEnabled(FPaging.PrevEnabled());
    FFirst->setEnabled(FPaging.FirstEnabled());
}

void TfrmQVReportBrowser::HandleDataMessage(std::uint32_t ARequestID) {
    FThread.check();
    if (ARequestID == quotedata::kOrvaneAssessList)
        ShowReportList();
    else if (ARequestID == quotedata::kOrvaneSummary)
        ShowReportDetail();
}

void TfrmQVReportBrowser::ShowReportList() {
    if (!FOrvaneItem)
        return;
    auto list = FOrvaneItem->GetOrvaneListData(quotedata::kOrvaneQuoteTimeReports, quotedata::dtAssess);
    // Without a list the old rows, FList and the paging state stay as they were.
    if (!list)
        return;
    FList = std::move(*list);
    // Clearing and filling the grid can change its current item; the flag keeps RowChosen from
    // acting on a half-filled grid.
    FFilling = true;
    FGrid->clear();
    // The number of rows received is what the paging has to go by, so this comes before
    // UpdateLabels.
    FPaging.Arrived(FList.size());
    IZrCache* cache = FDeps.Cache.get();
    for (std::size_t i = 0; i < FList.size(); ++i) {
        const TZrReportItem& v = FList[i];
        // With no cache, or a security the cache does not know, the name cell is given an empty
        // name and the row is still shown.
        const ZrPtr<IZrSecurity> sec = cache ? cache->GetSecurity(v.FRPZelmCode) : nullptr;
        const auto cells = BrowserCells(v, static_cast<int>(i), FPaging.Page(), sec ? sec->GetStockName() : "");
        auto* row = new QTreeWidgetItem(FGrid);
        for (int c = 0; c < 10; ++c)
            row->setText(c, OrvaneText(cells[static_cast<std::size_t>(c)]));
        for (int c : {5, 6, 7})
            row->setTextAlignment(c, Qt::AlignCenter);
        row->setData(0, kBrowserIdRole, OrvaneText(v.FRPID));
    }
    FFilling = false;
    // An empty page leaves the detail pane and the picture as they were. The same holds when the
    // first view is the one already current.
    if (!FList.empty()) {
        FGrid->setCurrentItem(FGrid->topLevelItem(0));
        SetCurrentReportID(FList.front().FRPID);
    }
    UpdateLabels();
}

void TfrmQVReportBrowser::RowChosen() {
    if (FFilling)
        return;
    if (QTreeWidgetItem* item = FGrid->currentItem())
        SetCurrentReportID(item->data(0, kBrowserIdRole).toString().toStdString());
}

void TfrmQVReportBrowser::SetCurrentReportID(const std::string& AID) {
    FThread.check();
    if (AID.empty() || AID == FCurrentRepID)
        return;
    // Set before the request goes out, because ShowReportDetail finds the view for the reply by
    // this ID.
    FCurrentRepID = AID;
    const TZrReportItem* view = nullptr;
    for (const TZrReportItem& v : FList)
        if (v.FRPID == AID)
            view = &v;
    if (!view)
        return;
    // A view shown before needs no second reply.
    if (!FAbstract->DownloadReport(*view) && FOrvaneItem)
        FOrvaneItem->RequestData(quotedata::kOrvaneSummary, FReceiver, {AID}, nullptr);
    if (FDeps.SetCurrentCode)
        FDeps.SetCurrentCode(view->FRPZelmCode);
    FPicture->ShowCode(view->FRPZelmCode, OrvaneStamp(FDeps.Now ? FDeps.Now() : system_clock::now()));
}

void TfrmQVReportBrowser::ShowReportDetail() {
    if (!FOrvaneItem)
        return;
    // When the current view is no longer in the list, for instance after a page change, the reply
    // is dropped.
    for (const TZrReportItem& v : FList)
        if (v.FRPID == FCurrentRepID) {
            FAbstract->SetReportReturnValue(FOrvaneItem->GetOrvanestringData(quotedata::kOrvaneSummary), v);
            return;
        }
}

void TfrmQVReportBrowser::showEvent(QShowEvent* AEvent) {
    TfrmChildPageBase::showEvent(AEvent);
    // Done once, so splitters the user has moved keep their place when the page is hidden and
    // shown again.
    if (!FPlaced) {
        // The panes' shares of the page, once it has its size.
        FPlaced = true;
        const auto share = [](QSplitter* ASplit, int APercent) {
            const int whole = ASplit->orientation() == Qt::Horizontal ? ASplit->width() : ASplit->height();
            // The second pane gets the remainder, so rounding loses no pixel: 21 percent of 1001
            // gives 210 and 791.
            if (whole > 0)
                ASplit->setSizes({whole * APercent / 100, whole - whole * APercent / 100});
        };
        share(FSplit, 21);
        share(FLeftSplit, 26);
        share(FRightSplit, 57);
    }
    // The page's keys are looked at only while it shows.
    if (!FFiltering) {
        // A filter on the application sees the events of all its windows, which is why eventFilter
        // sorts out foreign targets.
        qApp->installEventFilter(this);
        FFiltering = true;
    }
}

void TfrmQVReportBrowser::hideEvent(QHideEvent* AEvent) {
    if (FFiltering) {
        qApp->removeEventFilter(this);
        FFiltering = false;
    }
    TfrmChildPageBase::hideEvent(AEvent);
}

// Returning true swallows the event, false lets it go on. The date pickers and the text view carry
// this filter directly besides the application's, so one event may pass here twice.
bool TfrmQVReportBrowser::eventFilter(QObject* AObject, QEvent* AEvent) {
    const QEvent::Type type = AEvent->type();
    // Tested before visibility and activation, so that a picker losing the focus as the window
    // goes inactive still gives the keys back.
    if (AObject == FBegin || AObject == FEnd) {
        // Typing a date: the master page does not take the keys meanwhile.
        if (type == QEvent::FocusIn && FDeps.CaptureKeys)
            FDeps.CaptureKeys(false);
        else if (type == QEvent::FocusOut && FDeps.CaptureKeys)
            FDeps.CaptureKeys(true);
    }
    if (!isVisible() || !window()->isActiveWindow())
        return false;
    // The application filter also sees objects that are no widgets, such as the native window a
    // key reaches first. Those, and widgets of other windows such as dialogs, pass untouched.
    auto* target = qobject_cast<QWidget*>(AObject);
    if (!target || target->window() != window())
        return false;
    if (type == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(AEvent)->key() == Qt::Key_Escape) {
        // The page takes Escape before any short-cut of the window does.
        AEvent->accept();
        // Once the override is accepted, Qt sends Escape as an ordinary key press, which the
        // branch below turns into Hide.
        return true;
    }
    if (type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(AEvent)->key();
        if (key == Qt::Key_Escape) {
            Hide();
            return true;
        }
        // Paging and arrow keys stay in the page's own controls, never
        // reaching the master page.
        const bool own = isAncestorOf(target) && !qobject_cast<QTabWidget*>(target);
        const bool navigation = key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_End ||
                                key == Qt::Key_Home || key == Qt::Key_Left || key == Qt::Key_Up ||
                                key == Qt::Key_Right || key == Qt::Key_Down;
        // Page Down in the grid goes through and scrolls it. The same key on a tab widget, or on a
        // widget outside the page, is swallowed.
        return navigation && !own;
    }
    // Left presses and releases stop here, so a click sets no caret in the text; the right button
    // and the wheel still get through.
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) &&
        static_cast<QMouseEvent*>(AEvent)->button() == Qt::LeftButton) {
        // The abstract is read, not edited.
        if (AObject == FAbstract->TextView() || AObject == FAbstract->TextView()->viewport())
            return true;
    }
    return false;
}

}  // namespace research::ui
