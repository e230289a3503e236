/*
 * Implements a combo box whose drop-down is a panel that moves into the form, where it can lie
 * over the neighbouring controls. DropDown hides the other panels of the window, lets
 * ShowListControl pick the list for the current type, has Layout size and show the panel, and then
 * starts watching the application for a reason to close. CloseUp ends an opening with a notice to
 * the owner, HidePanList without one. A user's tick arrives through the lists' change signals,
 * rebuilds the stored selection and ends in OnChange; FUpdating mutes those signals while the code
 * itself changes items. Qt handlers run inside Guarded, so an owner's exception stays out of the
 * event loop.
 */
#include "export/zmcombo/uZrZMComboBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/text/Text.h"

namespace zmcombo {
namespace {

// Caps the automatic height alone; a height set by the owner may exceed it.
constexpr int kMaxAutoHeight = 340;
constexpr int kDefaultCustomHeight = 100;
// Ticks or clears every item when it is item 0.
const char* const kAllItem = "全部";

// One handler for the whole program. As a function's static it is built on first use, so it does
// not depend on the order in which globals are initialised.
std::function<void(const std::exception&)>& ExceptionHandler() {
    static std::function<void(const std::exception&)> handler;
    return handler;
}

// Runs the body of a Qt handler; what it throws goes to the exception
// handler, never into Qt's event loop.
template <class F>
void Guarded(F&& ABody) noexcept {
    // Since the function is noexcept, an exception leaving it would end the program, which is why
    // the calls to the handler have a try of their own. With no handler set, the exception is
    // dropped.
    try {
        ABody();
    } catch (const std::exception& e) {
        try {
            if (ExceptionHandler())
                ExceptionHandler()(e);
        } catch (...) {
            // The exception handler failed as well: the event loop must go on.
        }
    } catch (...) {
        try {
            if (ExceptionHandler())
                ExceptionHandler()(std::runtime_error("an exception of an unknown type"));
        } catch (...) {
            // The exception handler failed as well: the event loop must go on.
        }
    }
}

// Calling an empty std::function throws, so an event that the owner left unset is skipped.
void Fire(const TNotifyEvent& AEvent) {
    if (AEvent)
        AEvent();
}

QString Q(const std::string& AText) { return QString::fromUtf8(AText.data(), static_cast<int>(AText.size())); }
std::string S(const QString& AText) { return AText.toUtf8().toStdString(); }

// The drop button with its drawn down arrow (the program's "HXHDOWN").
class TDropButton final : public QAbstractButton {
public:
    // Without NoFocus a press on the button would take the focus from the open list, the focus
    // watch would close the panel, and the click that follows would open it again.
    explicit TDropButton(QWidget* AParent) : QAbstractButton(AParent) { setFocusPolicy(Qt::NoFocus); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QStyleOptionButton option;
        option.initFrom(this);
        option.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &option, &p, this);
        const QPoint c = rect().center();
        // Seven pixels wide and four high around the centre: for (8, 8) the corners are (5, 7),
        // (11, 7) and (8, 10).
        const QPolygon arrow({QPoint(c.x() - 3, c.y() - 1), QPoint(c.x() + 3, c.y() - 1), QPoint(c.x(), c.y() + 2)});
        p.setPen(Qt::NoPen);
        p.setBrush(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        p.drawPolygon(arrow);
    }
};

// Rows of the check list as tall as a line of its text: the panel's
// automatic height counts lines of text, and holds every item that way.
class TTextRowDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The default hint may include padding or a taller check mark. With rows of exactly 12 pixels,
    // ten items take 120 of the 126 that PanListAutoHeight gives.
    QSize sizeHint(const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override {
        QSize size = QStyledItemDelegate::sizeHint(AOption, AIndex);
        size.setHeight(AOption.fontMetrics.height());
        return size;
    }
};

// Calls back when a key is released in the watched widget (its parent).
class TKeyUpHook final : public QObject {
public:
    // Being a child of the watched object, the hook is deleted with it. It does not install
    // itself; the creator has to pass it to installEventFilter.
    TKeyUpHook(QObject* AWatched, std::function<void()> AOnKeyUp) : QObject(AWatched), FOnKeyUp(std::move(AOnKeyUp)) {}

protected:
    bool eventFilter(QObject* AObject, QEvent* AEvent) override {
        if (AObject == parent() && AEvent->type() == QEvent::KeyRelease)
            Guarded(FOnKeyUp);
        return false;
    }

private:
    std::function<void()> FOnKeyUp;
};

// Adds the nodes depth first, a parent before its children; a null AParent makes top-level items.
// Setting a check state raises itemChanged on the tree, so the caller must have set FUpdating.
void AddNodes(QTreeWidgetItem* AParent, QTreeWidget* ATree, const std::vector<TZMTreeNode>& ANodes, bool ACheckable) {
    for (const TZMTreeNode& node : ANodes) {
        auto* item = AParent ? new QTreeWidgetItem(AParent) : new QTreeWidgetItem(ATree);
        item->setText(0, Q(node.Text));
        if (ACheckable) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, Qt::Unchecked);
        }
        AddNodes(item, ATree, node.Children, ACheckable);
    }
}

int NodeCount(QTreeWidget* ATree) {
    int n = 0;
    for (QTreeWidgetItemIterator it(ATree); *it; ++it)
        ++n;
    return n;
}

}  // namespace

// Half a line is added as slack: 3 items of 13 pixels give 13 * 3.5 = 45.5, rounded to 46. An
// empty list still gets half a line.
int PanListAutoHeight(int ATextHeight, int AItemCount) {
    const int height = static_cast<int>(std::lround(ATextHeight * (AItemCount + 0.5)));
    return std::min(height, kMaxAutoHeight);
}

TCustomPanelSize CustomPanelSize(int AComboWidth, int APanListWidth, int APanListHeight, int AControlWidth,
                                 int AControlHeight) {
    TCustomPanelSize size{APanListWidth ? APanListWidth : AComboWidth,
                          APanListHeight ? APanListHeight : kDefaultCustomHeight, AControlWidth, AControlHeight};
    // The width is compared with the combo, not with the panel: a control of 220 in a combo of 200
    // narrows a panel of 250 to 220, while one of 150 is stretched to 250.
    if (AControlWidth < AComboWidth)
        size.ControlWidth = size.PanelWidth;
    else
        size.PanelWidth = AControlWidth;
    // The height is compared with the panel itself, so the larger of the two wins for both.
    if (AControlHeight < size.PanelHeight)
        size.ControlHeight = size.PanelHeight;
    else
        size.PanelHeight = AControlHeight;
    return size;
}

void SetExceptionHandler(std::function<void(const std::exception&)> AHandler) {
    ExceptionHandler() = std::move(AHandler);
}

// The application-wide hook of an open panel: it only watches (every event
// goes on to its receiver and to the other filters) and belongs to one open
// panel, withdrawn on every way of closing.
class TZMComboBox::TPanelFilter final : public QObject {
public:
    // The combo owns the filter, so the reference holds as long as the filter exists.
    explicit TPanelFilter(TZMComboBox& ACombo) : FCombo(ACombo) {}

protected:
    bool eventFilter(QObject* AObject, QEvent* AEvent) override {
        // An application-wide filter also gets events of objects that are not widgets, such as
        // timers and native windows; this test makes the cast below valid.
        if (!AObject->isWidgetType())
            return false;
        const auto* widget = static_cast<const QWidget*>(AObject);
        Guarded([&] {
            if (AEvent->type() == QEvent::MouseButtonRelease) {
                // If the button were not exempt, its release would close the panel here, and the
                // click it then emits would find the panel hidden and open it again.
                const auto* mouse = static_cast<QMouseEvent*>(AEvent);
                // A release that its widget ignored travels on to the parents,
                // each holding the widget at the event's position: only the
                // first counts. The drop button toggles the panel itself.
                const bool keepsOpen = widget == &FCombo || widget == FCombo.PanDown ||
                                       FCombo.PanDown->isAncestorOf(widget) || FCombo.InPanel(widget);
                if (mouse->button() == Qt::LeftButton && !widget->childAt(mouse->position().toPoint()) && !keepsOpen)
                    FCombo.CloseUp();
            } else if (AEvent->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(AEvent)->key() == Qt::Key_Escape &&
                       FCombo.Owns(widget)) {
                // Escape counts when pressed in the combo or its panel; in another control of the
                // form it leaves the panel open.
                FCombo.CloseUp();
            }
        });
        return false;
    }

private:
    TZMComboBox& FCombo;
};

TZMComboBox::TZMComboBox(QWidget* AParent)
    : QWidget(AParent),
      ChkList(nullptr),
      FPanList(nullptr),
      FEdtSelect(new QLineEdit(this)),
      PanDown(new QWidget(this)),
      FBtnDown(new TDropButton(PanDown)),
      FTreeView(nullptr),
      FCheckTreeView(nullptr),
      FListControl(nullptr),
      FTimer(new QTimer(this)),
      FFilter(std::make_unique<TPanelFilter>(*this)) {
    FEdtSelect->setReadOnly(true);
    FEdtSelect->setFocusPolicy(Qt::NoFocus);
    // The edit takes no focus for most list types, so keys reach it mainly when a tree node may be
    // typed; the hook reports the text after the edit has handled the key press.
    FEdtSelect->installEventFilter(new TKeyUpHook(FEdtSelect, [this] {
        if (OnKeyUp)
            OnKeyUp(Text());
    }));
    QFont font(QStringLiteral("新宋体"));
    font.setPointSize(9);
    FEdtSelect->setFont(font);
    // Keeps the text from running under the drop button, which lies over the right end of the
    // edit.
    FEdtSelect->setTextMargins(0, 0, GetSysDropButtonWidth(), 0);

    // The panel starts as a child of the combo and moves to the window in Layout, once the combo
    // has a window other than itself.
    FPanList = new QFrame(this);
    static_cast<QFrame*>(FPanList.data())->setFrameShape(QFrame::NoFrame);
    FPanList->hide();
    ChkList = new QListWidget(FPanList);
    ChkList->setUniformItemSizes(true);
    // A view does not own its delegate, so the list is made its parent to have it freed.
    ChkList->setItemDelegate(new TTextRowDelegate(ChkList));
    FTreeView = new QTreeWidget(FPanList);
    FCheckTreeView = new QTreeWidget(FPanList);
    for (QTreeWidget* tree : {FTreeView, FCheckTreeView}) {
        tree->setHeaderHidden(true);
        tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
        tree->hide();
    }
    // A blank widget stands in as the custom control until SetListControl names another.
    FListControl = new QWidget(FPanList);
    FListControl->hide();

    QObject::connect(FBtnDown, &QAbstractButton::clicked, this, [this] { Guarded([&] { BtnDownClick(); }); });
    QObject::connect(ChkList, &QListWidget::itemChanged, this, [this](QListWidgetItem* AItem) {
        if (!FUpdating)
            Guarded([&] { ChkListClickCheck(AItem); });
    });
    QObject::connect(FCheckTreeView, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* AItem, int) {
        if (!FUpdating)
            Guarded([&] { CheckTreeStateChanged(AItem); });
    });
    // The first click after an opening takes the node even if it was already the current one, for
    // which currentItemChanged stays silent. CanChange is set again by the next DropDown.
    QObject::connect(FTreeView, &QTreeWidget::itemClicked, this, [this] {
        Guarded([&] {
            CanChangeTreeItem = true;
            if (CanChange && FTreeView->currentItem())
                TakeTreeNode(FTreeView->currentItem());
            CanChange = false;
        });
    });
    QObject::connect(FCheckTreeView, &QTreeWidget::itemClicked, this, [this] { CanChangeTreeItem = true; });
    // A change of the current node counts as a choice once a click in either tree has set
    // CanChangeTreeItem. The node is null when the tree has no current one left.
    QObject::connect(FTreeView, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* AItem) {
        if (CanChangeTreeItem && AItem)
            Guarded([&] { TakeTreeNode(AItem); });
    });
    QObject::connect(FTreeView, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* AItem) {
        if (AItem && AItem->isSelected())
            Guarded([&] {
                CloseUp();
                HideAllPanList();
            });
    });

    // The initial selection applies once the owner has set it up.
    FTimer->setSingleShot(true);
    FTimer->setInterval(1);
    // The owner may set indexes before items: "1,2" on an empty list ticks nothing but is kept in
    // FSelectedItemsIndex, and this later call ticks the rows that exist by then.
    QObject::connect(FTimer, &QTimer::timeout, this, [this] {
        Guarded([&] {
            SetChkList(platform::text::joinDelimited(FSelectedItemsIndex));
            Layout();
        });
    });
    FTimer->start();

    // Runs after the lists are created, because ShowListControl hides and shows them.
    SetListType(LtCheckList);
    resize(145, FEdtSelect->sizeHint().height());
    Layout();
}

TZMComboBox::~TZMComboBox() {
    FThread.check();
    // The application must stop calling into the combo before it goes. The panel usually belongs
    // to the form and would outlive the combo, so it is deleted here; if the form freed it first,
    // the pointer is null and the delete does nothing. A custom control inside the panel is
    // deleted with it.
    RemoveFilter();
    delete FPanList.data();
}

std::vector<std::string> TZMComboBox::Items() const {
    std::vector<std::string> items;
    for (int i = 0; i < ChkList->count(); ++i)
        items.push_back(S(ChkList->item(i)->text()));
    return items;
}

void TZMComboBox::SetItems(const std::vector<std::string>& AItems) {
    FThread.check();
    // Setting the check states raises itemChanged, which would otherwise be taken for ticks by the
    // user. The stored selection is not touched here and keeps its old entries until SetChkList or
    // the next tick.
    FUpdating = true;
    ChkList->clear();
    for (const std::string& text : AItems) {
        auto* item = new QListWidgetItem(Q(text), ChkList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    FUpdating = false;
}

std::string TZMComboBox::Text() const { return S(FEdtSelect->text()); }

void TZMComboBox::SetText(const std::string& AText) {
    FThread.check();
    FEdtSelect->setText(Q(AText));
    FEdtSelect->setReadOnly(FListType != LtTreeView);
}

QFont TZMComboBox::TextFont() const { return FEdtSelect->font(); }

void TZMComboBox::SetTextFont(const QFont& AFont) {
    FThread.check();
    FEdtSelect->setFont(AFont);
    // The edit's preferred height depends on its font, and the combo's height follows it.
    Layout();
}

void TZMComboBox::SetSelectedItemsIndex(const std::vector<std::string>& AIndexes) {
    FThread.check();
    SetChkList(platform::text::joinDelimited(AIndexes));
}

void TZMComboBox::SetListType(TListType AValue) {
    FThread.check();
    FListType = AValue;
    // Only a tree's choice may be typed.
    const bool typed = AValue == LtTreeView;
    FEdtSelect->setReadOnly(!typed);
    FEdtSelect->setFocusPolicy(typed ? Qt::StrongFocus : Qt::NoFocus);
    ShowListControl();
}

// Gives the owner the plain tree to fill directly; ShowListControl copies its nodes to the check
// tree when the node counts differ.
QTreeWidget* TZMComboBox::TreeItems() {
    Layout();
    return FTreeView;
}

void TZMComboBox::SetTreeItems(const std::vector<TZMTreeNode>& ANodes) {
    FThread.check();
    FUpdating = true;
    FTreeView->clear();
    FCheckTreeView->clear();
    // Both trees get the same nodes, so the list type can be switched before or after filling. The
    // second one has check boxes.
    AddNodes(nullptr, FTreeView, ANodes, false);
    AddNodes(nullptr, FCheckTreeView, ANodes, true);
    FUpdating = false;
}

void TZMComboBox::SetListControl(QWidget* AControl) {
    FThread.check();
    // The former control is hidden, not deleted. The new one enters the panel when ShowListControl
    // next runs for the custom type.
    if (FListControl && FListControl->parentWidget() == FPanList && FListControl != AControl)
        FListControl->hide();
    FListControl = AControl;
}

// Applies the entries as they stand: neither single selection nor the rule of item 0 has a say,
// and OnChange is not fired. An entry that is no number counts as 0; one out of range ticks
// nothing but stays in FSelectedItemsIndex.
void TZMComboBox::SetChkList(const std::string& ASelectIndex) {
    FSelectedItemsIndex = platform::text::splitDelimited(ASelectIndex);
    FUpdating = true;
    for (int i = 0; i < ChkList->count(); ++i)
        ChkList->item(i)->setCheckState(Qt::Unchecked);
    // Removes the highlight of rows, which is separate from their ticks.
    ChkList->clearSelection();
    FSelectedItems.clear();
    for (const std::string& entry : FSelectedItemsIndex) {
        const int index = platform::text::parseInt32(entry).value_or(0);
        if (index >= 0 && index < ChkList->count()) {
            ChkList->item(index)->setCheckState(Qt::Checked);
            FSelectedItems.push_back(S(ChkList->item(index)->text()));
        }
    }
    FUpdating = false;
}

void TZMComboBox::HideAllPanList() {
    QWidget* top = window();
    // findChildren leaves out the widget it starts from, so a combo that is itself the window is
    // handled first.
    if (auto* self = dynamic_cast<TZMComboBox*>(top))
        self->HidePanList();
    for (QWidget* w : top->findChildren<QWidget*>())
        if (auto* combo = dynamic_cast<TZMComboBox*>(w))
            combo->HidePanList();
}

int TZMComboBox::GetSysDropButtonWidth() const {
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

void TZMComboBox::CloseUp() {
    // The watch ends before the panel is hidden: hiding moves the focus, and a live focus watch
    // would call CloseUp again from within. A call on a hidden panel stops after this, so an
    // opening gives at most one OnCloseUp.
    RemoveFilter();
    if (FPanList && !FPanList->isHidden()) {
        FPanList->hide();
        // Cleared before Layout, which would otherwise show the panel again.
        ShowList = false;
        Layout();
        Fire(OnCloseUp);
    }
}

// isHidden asks for the panel's own state, so an open panel counts as dropped down even while its
// form is not on the screen.
bool TZMComboBox::IsDroppedDown() const { return FPanList && !FPanList->isHidden(); }

void TZMComboBox::resizeEvent(QResizeEvent* AEvent) {
    QWidget::resizeEvent(AEvent);
    Guarded([&] { Layout(); });
}

void TZMComboBox::Layout() {
    // setFixedHeight below can raise a resize event, which leads back here; the flag ends that
    // inner call.
    if (FInLayout)
        return;
    FInLayout = true;
    // Resets the flag on the early returns as well as on an exception.
    struct TDone {
        bool& Flag;
        ~TDone() { Flag = false; }
    } done{FInLayout};
    // A combo that is its own window has no form to hold the panel, so the panel is not shown.
    QWidget* form = window() != this ? window() : nullptr;
    const int editHeight = FEdtSelect->sizeHint().height();
    FEdtSelect->setGeometry(0, 0, width(), editHeight);
    if (height() != editHeight)
        setFixedHeight(editHeight);
    const int buttonWidth = GetSysDropButtonWidth();
    // Leaves one pixel at the right and two above and below: with a width of 200 and a button of
    // 16 it starts at 183.
    PanDown->setGeometry(width() - buttonWidth - 1, 2, buttonWidth, editHeight - 4);
    FBtnDown->setGeometry(0, 0, buttonWidth, editHeight - 4);
    if (!FPanList)
        return;
    // Runs again if the combo has moved to another window, so the panel follows it.
    if (form && FPanList->parentWidget() != form) {
        FPanList->setParent(form);
        FPanList->hide();
    }
    if (!form || !ShowList)
        return;
    // For a custom control the panel was sized by ShowListControl. For the others a width or
    // height of zero means automatic.
    if (FListType != LtCustom) {
        // The check list's count sizes every list type.
        const int w = FPanListWidth ? FPanListWidth : width();
        const int h = FPanListHeight ? FPanListHeight
                                     : PanListAutoHeight(QFontMetrics(ChkList->font()).height(), ChkList->count());
        FPanList->resize(w, h);
        for (QWidget* list :
             {static_cast<QWidget*>(ChkList), static_cast<QWidget*>(FTreeView), static_cast<QWidget*>(FCheckTreeView)})
            list->setGeometry(FPanList->rect());
    }
    // mapTo turns the combo's lower left corner into the form's coordinates, since the panel is
    // placed in the form.
    FPanList->move(mapTo(form, QPoint(0, editHeight)));
    FUpdating = true;
    FPanList->show();
    FPanList->raise();
    FUpdating = false;
    // The visible list takes the focus, so that the focus leaving it can later close the panel. A
    // custom control gets its focus in ShowListControl.
    for (QWidget* list :
         {static_cast<QWidget*>(ChkList), static_cast<QWidget*>(FTreeView), static_cast<QWidget*>(FCheckTreeView)})
        if (list->isVisibleTo(FPanList)) {
            list->setFocus();
            break;
        }
}

void TZMComboBox::ShowListControl() {
    if (!FPanList)
        return;
    // Prepares a hidden panel: the lists are switched and a custom control is sized here, and
    // Layout shows the result if ShowList is set.
    FPanList->hide();
    for (QWidget* list : {static_cast<QWidget*>(ChkList), static_cast<QWidget*>(FTreeView),
                          static_cast<QWidget*>(FCheckTreeView), FListControl.data()})
        if (list)
            list->hide();
    switch (FListType) {
        case LtCheckList:
            ChkList->show();
            break;
        case LtTreeView:
            FTreeView->show();
            break;
        case LtCheckTreeView:
            // Nodes added through TreeItems exist in the plain tree alone and are cloned here.
            // While the counts agree the check tree is left as it is, so its ticks last from one
            // opening to the next.
            if (NodeCount(FCheckTreeView) != NodeCount(FTreeView)) {
                FUpdating = true;
                FCheckTreeView->clear();
                for (int i = 0; i < FTreeView->topLevelItemCount(); ++i)
                    FCheckTreeView->addTopLevelItem(FTreeView->topLevelItem(i)->clone());
                for (QTreeWidgetItemIterator it(FCheckTreeView); *it; ++it) {
                    (*it)->setFlags((*it)->flags() | Qt::ItemIsUserCheckable);
                    (*it)->setCheckState(0, Qt::Unchecked);
                }
                FUpdating = false;
            }
            FCheckTreeView->show();
            break;
        case LtCustom: {
            // With no control the panel keeps its last size and opens empty.
            if (!FListControl)
                break;
            // Changing the parent hides a widget, so show() has to follow.
            FListControl->setParent(FPanList);
            FListControl->move(0, 0);
            // Uses the control's present size, which an earlier opening may have stretched: 300 x
            // 50 became 300 x 100 and now gives the same again.
            const TCustomPanelSize size =
                CustomPanelSize(width(), FPanListWidth, FPanListHeight, FListControl->width(), FListControl->height());
            FPanList->resize(size.PanelWidth, size.PanelHeight);
            FListControl->resize(size.ControlWidth, size.ControlHeight);
            FListControl->show();
            if (FListControl->focusPolicy() != Qt::NoFocus)
                FListControl->setFocus();
            break;
        }
    }
}

void TZMComboBox::BtnDownClick() {
    if (FPanList && !FPanList->isHidden()) {
        CloseUp();
        HideAllPanList();
        return;
    }
    DropDown();
}

void TZMComboBox::DropDown() {
    // Also resets this combo, so the focus watch below is not connected a second time beside an
    // old one.
    HideAllPanList();
    FUpdating = true;
    ShowListControl();
    ShowList = true;
    FUpdating = false;
    // Shows the panel and moves the focus into it before the filter is installed, so that the
    // opening's own focus changes cannot close it. OnDropDown comes last and finds the panel open.
    Layout();
    CanChange = true;
    InstallFilter();
    Fire(OnDropDown);
}

// The silent counterpart of CloseUp, used when another combo opens: OnCloseUp is not called.
void TZMComboBox::HidePanList() {
    RemoveFilter();
    if (FPanList)
        FPanList->hide();
    ShowList = false;
}

void TZMComboBox::InstallFilter() {
    qApp->installEventFilter(FFilter.get());
    // The list losing the focus to anything outside the panel closes it; a
    // window that loses the focus as a whole (no new focus widget) does not.
    FFocusWatch = QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget* AOld, QWidget* ANow) {
        if (AOld && ANow && InPanel(AOld) && !InPanel(ANow))
            Guarded([&] { CloseUp(); });
    });
}

// Harmless when nothing is installed, so the closing paths call it without asking first.
void TZMComboBox::RemoveFilter() {
    qApp->removeEventFilter(FFilter.get());
    QObject::disconnect(FFocusWatch);
}

// The panel is usually a child of the form, so being inside the combo does not cover it and it is
// asked separately.
bool TZMComboBox::Owns(const QWidget* AWidget) const {
    return AWidget == this || isAncestorOf(AWidget) || InPanel(AWidget);
}

bool TZMComboBox::InPanel(const QWidget* AWidget) const {
    return FPanList && (AWidget == FPanList || FPanList->isAncestorOf(AWidget));
}

void TZMComboBox::ChkListClickCheck(QListWidgetItem* AItem) {
    const int clicked = ChkList->row(AItem);
    const int count = ChkList->count();
    // Taken before the code changes any tick, and so includes the user's new one.
    bool allTicked = true;
    for (int i = 0; i < count; ++i)
        allTicked = allTicked && ChkList->item(i)->checkState() == Qt::Checked;
    const bool hasAll = count > 0 && S(ChkList->item(0)->text()) == kAllItem;
    const bool ticked = AItem->checkState() == Qt::Checked;
    FUpdating = true;
    // Item 0 passes its state on to the rest, except when it is ticked under single selection,
    // where it stays alone. Unticking it clears the list in both modes.
    if (hasAll && clicked == 0 && (!ticked || !FSingleSelect))
        for (int i = 0; i < count; ++i)
            ChkList->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    // With three items ticked, unticking item 1 also clears item 0, as the list is no longer full,
    // and leaves item 2.
    if (!allTicked && hasAll && clicked != 0)
        ChkList->item(0)->setCheckState(Qt::Unchecked);
    if (FSingleSelect && ticked)
        for (int i = 0; i < count; ++i)
            if (i != clicked)
                ChkList->item(i)->setCheckState(Qt::Unchecked);
    FUpdating = false;
    // Rebuilt from the rows in ascending order, so entries that SetChkList kept without a matching
    // row drop out at the first tick.
    FSelectedItems.clear();
    FSelectedItemsIndex.clear();
    for (int i = 0; i < count; ++i)
        if (ChkList->item(i)->checkState() == Qt::Checked) {
            FSelectedItems.push_back(S(ChkList->item(i)->text()));
            FSelectedItemsIndex.push_back(std::to_string(i));
        }
    Changed();
}

void TZMComboBox::CheckTreeStateChanged(QTreeWidgetItem* AItem) {
    // The muted signal keeps a child's change from coming back here, so the state goes down one
    // level and no further.
    FUpdating = true;
    for (int i = 0; i < AItem->childCount(); ++i)
        AItem->child(i)->setCheckState(0, AItem->checkState(0));
    FUpdating = false;
    FSelectedItems.clear();
    FSelectedItemsIndex.clear();
    // Counts the nodes parent first at all depths, ticked or not, so a node's number does not
    // depend on the ticks before it.
    int index = 0;
    for (QTreeWidgetItemIterator it(FCheckTreeView); *it; ++it, ++index)
        if ((*it)->checkState(0) == Qt::Checked) {
            FSelectedItems.push_back(S((*it)->text(0)));
            FSelectedItemsIndex.push_back(std::to_string(index));
        }
    // The check tree writes the chosen texts to the edit itself; a check list leaves the edit to
    // the owner.
    FEdtSelect->setText(Q(platform::text::joinDelimited(FSelectedItems)));
    Changed();
}

void TZMComboBox::TakeTreeNode(QTreeWidgetItem* AItem) {
    // The text is set before the notice, so an OnChange handler that reads Text() gets the new
    // choice.
    FEdtSelect->setText(AItem->text(0));
    Changed();
}

void TZMComboBox::Changed() { Fire(OnChange); }

}  // namespace zmcombo
