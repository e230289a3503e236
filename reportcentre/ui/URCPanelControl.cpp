/*
 * Runs the parameter panel with its drop-down pop-up and turns the checked items into the panel's
 * value texts. Mouse entry or the button leads to Open, which places the container under the panel
 * and starts the pop-up's mouse watch. Two flags, one for the panel and one for the pop-up, keep
 * it open; once both are down the panel's timer closes it through DoUnFocused and UnFocused, which
 * reads the checks. The values are therefore a snapshot of the last closing, not of what is ticked
 * at the moment. A pop-up is best filled before SetDlg, which takes such a snapshot at once.
 */
#include "reportcentre/ui/URCPanelControl.h"

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>

#include "core/datetime/ServerClock.h"
#include "core/ui/ZrQtBoundary.h"
#include "platform/text/Text.h"
#include "reportcentre/layout/URCPeriods.h"

namespace reportcentre::ui {

namespace {

// Shared by two independent timers: the pop-up's watch, which lowers the pop-up's flag, and the
// panel's timer, which acts on the flags. A mouse that leaves the list may thus wait for one tick
// of each, up to about 1000 ms, before the pop-up closes.
constexpr int kPopUpWatchMs = 500;
// Item data starts above Qt::UserRole so that it does not collide with Qt's own roles for text,
// font and check state.
constexpr int kDateRole = Qt::UserRole + 1;
constexpr int kGroupRole = Qt::UserRole + 2;

std::pair<int, int> ServersYearMonth() {
    const std::chrono::year_month_day d = core::ServerToday();
    // A chrono month converts to unsigned but not directly to int, hence the two steps.
    return {int(d.year()), int(unsigned(d.month()))};
}

// The layout belongs to the frame and has no margins, so resizing the pop-up frame resizes its
// list to the same area.
void FillPopUpLayout(QFrame& AFrame, QWidget& AList) {
    auto* box = new QVBoxLayout(&AFrame);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(&AList);
}

}  // namespace

// --- the pop-ups' mouse watch ----------------------------------------------------------

TURCPopUpFrame::TURCPopUpFrame(QWidget* AParent) : QFrame(AParent), tmr1(new QTimer(this)) {
    // The watch is set up but not started; ListEntered starts it, so a closed pop-up costs no
    // ticks.
    tmr1->setInterval(kPopUpWatchMs);
    connect(tmr1, &QTimer::timeout, this, [this] { core::Guarded(this, [this] { WatchMouse(); }); });
}

std::pair<int, int> TURCPopUpFrame::CurrentYearMonth() const { return Today ? Today() : ServersYearMonth(); }

// Reached from the list's Enter event and directly from TURCPanelControl::Open, which shows the
// pop-up while the mouse is still on the panel. Starting a running timer just begins its interval
// again.
void TURCPopUpFrame::ListEntered() {
    tmr1->start();
    if (OnFormMouseEnter)
        OnFormMouseEnter(*ListWidget());
}

void TURCPopUpFrame::WatchMouse() {
    bool over = false;
    if (MouseOverList) {
        over = MouseOverList();
    } else {
        QWidget* at = QApplication::widgetAt(QCursor::pos());
        // widgetAt returns the deepest widget, which over the rows is the list's viewport, so
        // descendants have to count as the list. It returns null when the pointer is over no
        // widget of the application, and that counts as having left.
        over = at && (at == ListWidget() || ListWidget()->isAncestorOf(at));
    }
    if (over)
        return;
    // Stopped before the callback, so one leaving is reported once; the next ListEntered starts
    // the watch again.
    tmr1->stop();
    if (OnFormMouseLeave)
        OnFormMouseLeave(*ListWidget());
}

bool TURCPopUpFrame::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AEvent->type() == QEvent::Enter && AWatched == ListWidget())
        core::Guarded(this, [this] { ListEntered(); });
    // The filter merely observes: the Enter event still goes on to the list.
    return QFrame::eventFilter(AWatched, AEvent);
}

// --- check list ------------------------------------------------------------------------

TfrmURCPopUpCheckList::TfrmURCPopUpCheckList(QWidget* AParent)
    : TURCPopUpFrame(AParent), ContentList(new QListWidget(this)) {
    setObjectName("TfrmURCPopUpCheckList");
    ContentList->setObjectName("ContentList");
    ContentList->setFrameShape(QFrame::NoFrame);
    ContentList->setFont(QFont("Tahoma", 8));
    ContentList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Without this filter the base class would not see the mouse enter the list, and the watch
    // would start from Open alone.
    ContentList->installEventFilter(this);
    FillPopUpLayout(*this, *ContentList);
}

QWidget* TfrmURCPopUpCheckList::ListWidget() const { return ContentList; }

// Appends one row. A group header is bold, carries no date and takes no check, so AObj and
// IsChecked have no effect on it.
void TfrmURCPopUpCheckList::AddItem(const std::string& AText, const std::string& AObj, bool IsGroup, bool IsChecked) {
    FThread.check();
    auto* item = new QListWidgetItem(QString::fromStdString(AText), ContentList);
    item->setSizeHint(QSize(0, 17));
    item->setData(kGroupRole, IsGroup);
    if (IsGroup) {
        QFont bold = ContentList->font();
        bold.setBold(true);
        item->setFont(bold);
        // Replacing the flags outright, not adding to them, takes away both selecting and
        // checking. No check state is stored either, so no box is drawn.
        item->setFlags(Qt::ItemIsEnabled);
        return;
    }
    item->setData(kDateRole, QString::fromStdString(AObj));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Set even when unchecked, because Qt draws the check box only for an item that has a check
    // state.
    item->setCheckState(IsChecked ? Qt::Checked : Qt::Unchecked);
}

// The items get an empty date, so ObjectOf returns "" for them. Row 0 of the whole list is then
// checked, which is an older row if the list was not empty before.
void TfrmURCPopUpCheckList::AddItems(const std::vector<std::string>& AItems) {
    FThread.check();
    for (const std::string& text : AItems)
        AddItem(text, {}, false);
    if (ContentList->count() > 0)
        SetSelectedItem(0);
}

// Adds to what the list already holds, so a second call puts the periods in twice.
void TfrmURCPopUpCheckList::InitContent(int AType) {
    FThread.check();
    const auto [year, month] = CurrentYearMonth();
    const auto items = layout::CheckListPeriods(AType, year, month);
    for (const layout::TURCPeriodItem& item : items)
        AddItem(item.Text, item.Date, item.IsGroup);
    // The annual list starts on the latest year's report (item 0 is that
    // year's header, which takes no check).
    if (AType == 1)
        SetSelectedItem(1);
}

// Gives the items' shown texts, whereas the check tree's method of the same name gives dates.
std::string TfrmURCPopUpCheckList::GetCheckValues() const {
    std::vector<std::string> values;
    for (int i = 0; i < ContentList->count(); ++i) {
        const QListWidgetItem* item = ContentList->item(i);
        if (!item->data(kGroupRole).toBool() && item->checkState() == Qt::Checked)
            values.push_back(item->text().toStdString());
    }
    return platform::text::joinDelimited(values);
}

// The numbers are row numbers with the group headers counted. With a header in row 0 and checks on
// rows 1 and 3 the result is "1,3".
std::string TfrmURCPopUpCheckList::GetCheckIndexs() const {
    std::vector<std::string> indexes;
    for (int i = 0; i < ContentList->count(); ++i) {
        const QListWidgetItem* item = ContentList->item(i);
        if (!item->data(kGroupRole).toBool() && item->checkState() == Qt::Checked)
            indexes.push_back(std::to_string(i));
    }
    return platform::text::joinDelimited(indexes);
}

// One text per line, each ended by a line feed, so that UnFocused can split the list without
// undoing the comma text.
std::string TfrmURCPopUpCheckList::GetCheckValuesList() const {
    std::string lines;
    for (int i = 0; i < ContentList->count(); ++i) {
        const QListWidgetItem* item = ContentList->item(i);
        if (!item->data(kGroupRole).toBool() && item->checkState() == Qt::Checked)
            lines += item->text().toStdString() + "\n";
    }
    return lines;
}

std::string TfrmURCPopUpCheckList::ObjectOf(int AIndex) const {
    // item() is null for a negative index or one past the end, so these give "" just as a header
    // does.
    const QListWidgetItem* item = ContentList->item(AIndex);
    return item ? item->data(kDateRole).toString().toStdString() : std::string();
}

// Adds a check and leaves the others as they are; an index outside the list or on a group header
// does nothing.
void TfrmURCPopUpCheckList::SetSelectedItem(int AIndex) {
    FThread.check();
    if (QListWidgetItem* item = ContentList->item(AIndex); item && !item->data(kGroupRole).toBool())
        item->setCheckState(Qt::Checked);
}

void TfrmURCPopUpCheckList::SetFittableWidth() {
    const QFontMetrics metrics(ContentList->font());
    int widest = 0;
    for (int i = 0; i < ContentList->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(ContentList->item(i)->text()));
    // A widest text of 120 pixels gives a width of 150, and an empty list gives 30. The height
    // stays as it was.
    resize(std::max(30, widest + 30), height());
}

// --- check tree ------------------------------------------------------------------------

TfrmURCPopUpCheckTree::TfrmURCPopUpCheckTree(QWidget* AParent)
    : TURCPopUpFrame(AParent), ContentList(new QTreeWidget(this)) {
    setObjectName("TfrmURCPopUpCheckTree");
    ContentList->setObjectName("ContentList");
    ContentList->setFrameShape(QFrame::NoFrame);
    ContentList->setHeaderHidden(true);
    ContentList->setIndentation(19);
    ContentList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ContentList->installEventFilter(this);
    FillPopUpLayout(*this, *ContentList);
}

QWidget* TfrmURCPopUpCheckTree::ListWidget() const { return ContentList; }

// Builds one top node per year with its periods below. Years carry no date, and since the nodes
// are not auto-tristate, checking a year does not check its leaves.
void TfrmURCPopUpCheckTree::InitContent(int AType) {
    FThread.check();
    const auto [year, month] = CurrentYearMonth();
    for (const layout::TURCPeriodYear& y : layout::CheckTreePeriods(AType, year, month)) {
        auto* top = new QTreeWidgetItem(ContentList, QStringList(QString::fromStdString(y.Text)));
        top->setFlags(top->flags() | Qt::ItemIsUserCheckable);
        top->setCheckState(0, Qt::Unchecked);
        for (const layout::TURCPeriodItem& leaf : y.Leaves) {
            auto* node = new QTreeWidgetItem(top, QStringList(QString::fromStdString(leaf.Text)));
            node->setData(0, kDateRole, QString::fromStdString(leaf.Date));
            node->setFlags(node->flags() | Qt::ItemIsUserCheckable);
            node->setCheckState(0, Qt::Unchecked);
        }
    }
}

std::string TfrmURCPopUpCheckTree::GetCheckValues() const {
    std::vector<std::string> dates;
    for (QTreeWidgetItemIterator it(ContentList); *it; ++it)
        if ((*it)->childCount() == 0 && (*it)->checkState(0) == Qt::Checked)
            dates.push_back((*it)->data(0, kDateRole).toString().toStdString());
    return platform::text::joinDelimited(dates);
}

void TfrmURCPopUpCheckTree::SetSelectedItem(int AIndex) {
    FThread.check();
    int i = 0;
    // The iterator goes depth first: for two years of two leaves, index 0 is the first year, 1 and
    // 2 its leaves, and 3 the second year. An index past the end checks nothing.
    for (QTreeWidgetItemIterator it(ContentList); *it; ++it, ++i)
        if (i == AIndex) {
            (*it)->setCheckState(0, Qt::Checked);
            return;
        }
}

// --- the panel -------------------------------------------------------------------------

TURCPanelControl::TURCPanelControl(QWidget* AParent, QWidget* AHost)
    : QFrame(AParent), FContainerPanel(new QFrame(AHost)), FDownBtn(new QPushButton(this)), FTimer(new QTimer(this)) {
    setObjectName("TURCPanelControl");
    setFixedHeight(21);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    FContainerPanel->setFrameShape(QFrame::Box);
    FContainerPanel->hide();
    FDownBtn->setObjectName("DownButton");
    // Clicking the button must not take the keyboard focus away from the panel.
    FDownBtn->setFocusPolicy(Qt::NoFocus);
    FDownBtn->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    connect(FDownBtn, &QPushButton::clicked, this, [this] { core::Guarded(this, [this] { DownButtonClick(); }); });
    FTimer->setInterval(kPopUpWatchMs);
    connect(FTimer, &QTimer::timeout, this, [this] {
        core::Guarded(this, [this] {
            if (!ControlFocused())
                DoUnFocused();
        });
    });
    // Runs for the panel's whole life; while the pop-up is closed a tick merely resets the
    // background role.
    FTimer->start();
    ReSize();
}

TURCPanelControl::~TURCPanelControl() {
    // The container sits on the host window, not on this control.
    delete FContainerPanel;
}

// Hands the pop-up over to the container as its parent. With null the panel has no pop-up, and
// Open stops after taking the focus.
void TURCPanelControl::SetDlg(TURCPopUpFrame* ADlg) {
    FThread.check();
    FDlg = ADlg;
    if (!FDlg)
        return;
    FDlg->setParent(FContainerPanel);
    FDlg->move(0, 0);
    // setParent hides a widget, so it has to be shown again; it becomes visible along with the
    // container.
    FDlg->show();
    FDlg->OnFormMouseEnter = [this](QWidget& ASender) { DlgMouseEnter(ASender); };
    FDlg->OnFormMouseLeave = [this](QWidget& ASender) { DlgMouseLeave(ASender); };
    FContainerPanel->show();  // so that UnFocused finds it open once
    // Called directly to take the initial checks. It also fires OnUnFoused, so a handler that
    // wants the first values must be set before SetDlg.
    UnFocused();
}

// Asks for the explicit hidden state, since isVisible would also be false while the host window
// itself is not shown.
bool TURCPanelControl::IsOpen() const { return !FContainerPanel->isHidden(); }

void TURCPanelControl::DlgMouseEnter(QWidget&) { FDlgEntered = true; }

void TURCPanelControl::DlgMouseLeave(QWidget&) { FDlgEntered = false; }

void TURCPanelControl::DoUnFocused() {
    setBackgroundRole(QPalette::Base);
    // The timer comes here on each tick with both flags down; this test makes a closing take the
    // values and fire OnUnFoused once.
    if (IsOpen())
        UnFocused();
}

// For a check list Value holds the item texts and the index and line lists are filled too. For a
// check tree Value holds dates and the other two stay empty, as all three do without a pop-up.
void TURCPanelControl::UnFocused() {
    FIndexValue.clear();
    FValue.clear();
    FValueList.clear();
    if (auto* list = dynamic_cast<TfrmURCPopUpCheckList*>(FDlg)) {
        FIndexValue = list->GetCheckIndexs();
        FValue = list->GetCheckValues();
        FValueList = platform::text::splitLines(list->GetCheckValuesList());
    } else if (auto* tree = dynamic_cast<TfrmURCPopUpCheckTree*>(FDlg)) {
        FValue = tree->GetCheckValues();
    }
    // The handler runs with the new values already in place but the container still shown, so
    // IsOpen is true inside it.
    if (OnUnFoused)
        OnUnFoused(*this);
    FContainerPanel->hide();
}

// Can run while the pop-up is already open, for example when the mouse comes back from the list to
// the panel; it then places the pop-up afresh and calls OnFocused again.
void TURCPanelControl::Open() {
    FThread.check();
    FControlEntered = true;
    setBackgroundRole(QPalette::Base);
    setFocus();
    if (!FDlg)
        return;
    QWidget* host = FContainerPanel->parentWidget();
    // The panel's lower left corner, first in window coordinates and then in the host's if the
    // host is not the window. mapTo needs that window to be an ancestor of the panel. A corner at
    // (100, 80) in a host that is the window puts the container at (98, 78).
    const QPoint at = host ? mapTo(host->window(), QPoint(0, height())) : QPoint(0, height());
    const QPoint local = host && host != host->window() ? host->mapFrom(host->window(), at) : at;
    FContainerPanel->move(local.x() - 2, local.y() - 2);
    if (auto* list = dynamic_cast<TfrmURCPopUpCheckList*>(FDlg))
        list->SetFittableWidth();
    // Keeps the pop-up at least 2 pixels wider than the panel. The container takes its size
    // afterwards, when the width is final.
    if (FDlg->width() < width() + 2)
        FDlg->resize(width() + 2, FDlg->height());
    FContainerPanel->resize(FDlg->size());
    FContainerPanel->show();
    FContainerPanel->raise();
    FDlgEntered = true;
    // Starts the watch even if the mouse does not reach the list. Without it the flag raised above
    // would stay up and the timer could not close the pop-up.
    FDlg->ListEntered();
    FContainerPanel->setFocus();
    if (OnFocused)
        OnFocused(*FDlg);
}

void TURCPanelControl::DownButtonClick() {
    FThread.check();
    setFocus();
    // The mouse has normally opened the pop-up on its way to the button, so the first click closes
    // it and the next one opens it again.
    if (FControlEntered) {
        FControlEntered = false;
        DoUnFocused();
    } else {
        Open();
    }
}

void TURCPanelControl::SetCaption(const std::string& ACaption) {
    FThread.check();
    FCaption = ACaption;
    const int text = QFontMetrics(font()).horizontalAdvance(QString::fromStdString(ACaption));
    // Room for the square button, the text and 12 pixels: a 60-pixel text at height 21 gives 93.
    // The repaint is asked for separately because an unchanged width causes no resize.
    resize(height() + text + 12, height());
    update();
}

// A square at the right edge: at 120 by 21 the button starts at x = 99.
void TURCPanelControl::ReSize() { FDownBtn->setGeometry(width() - height(), 0, height(), height()); }

void TURCPanelControl::enterEvent(QEnterEvent* AEvent) {
    QFrame::enterEvent(AEvent);
    core::Guarded(this, [this] { Open(); });
}

void TURCPanelControl::leaveEvent(QEvent* AEvent) {
    QFrame::leaveEvent(AEvent);
    // Lowers just the panel's own flag. Closing is left to the timer, which gives the mouse time
    // to reach the pop-up.
    FControlEntered = false;
}

void TURCPanelControl::resizeEvent(QResizeEvent* AEvent) {
    QFrame::resizeEvent(AEvent);
    ReSize();
}

void TURCPanelControl::paintEvent(QPaintEvent* AEvent) {
    QFrame::paintEvent(AEvent);
    if (FCaption.empty())
        return;
    QPainter painter(this);
    painter.setPen(palette().color(isEnabled() ? QPalette::Text : QPalette::Dark));
    // Starts 3 pixels in and stops short of the button, whose width equals the panel's height.
    painter.drawText(rect().adjusted(3, 0, -height(), 0), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromStdString(FCaption));
}

}  // namespace reportcentre::ui
