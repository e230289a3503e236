/*
 * Gives a pad window its menus, link-group choice, keyboard commands, edge snapping and border
 * flash. The larger menus are rebuilt from Site's data on each request, and their entries call
 * click handlers with a tag, a name or a group number. Keys arrive through eventFilter when a
 * child has the focus and through keyPressEvent when the form itself has it; both offer them to
 * FormKeyDown first and to FormKeyPress if it declines. Site and FreePadMainHandle may be null,
 * and SnapTargets leaves that check to its callers.
 */
#include "pad/ui/FreePadBase.h"

#include "core/base/FunctionKeys.h"
#include "core/ui/QtKeys.h"
#include "pad/ui/SkinControls.h"
#include "pad/ui/Snapping.h"

#include <QAction>
#include <QApplication>
#include <QChildEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

namespace pad::ui {

namespace {

QString freePadBaseQs(const std::string& s) { return QString::fromStdString(s); }

// The handler and tag are copied into the connection, so the caller's may be temporaries. The menu
// is the connection's context, which drops the connection when the menu is destroyed.
QAction* addTagged(QMenu* menu, const char* caption, int tag, const std::function<void(int)>& handler) {
    QAction* a = menu->addAction(QString::fromUtf8(caption));
    a->setData(tag);
    QObject::connect(a, &QAction::triggered, menu, [handler, tag] { handler(tag); });
    return a;
}

}  // namespace

// The menus and the timer are children of the form, so Qt deletes them with it. The client area
// must already exist here, as key watching starts on it.
TfrmFreePadBase::TfrmFreePadBase(QWidget* owner) : TfrmSkinBaseForm(owner) {
    m_mnPage = new QMenu(this);
    m_mnPageRButton = new QMenu(this);
    m_mnFile = new QMenu(this);
    m_mnGroup = new TSkinPopupMenu(this);
    m_mnGroup->GroupMenu = true;
    m_mnServices = new QMenu(this);
    m_mnComponents = new QMenu(this);
    FActiveTimer = new QTimer(this);
    FActiveTimer->setInterval(1);
    QObject::connect(FActiveTimer, &QTimer::timeout, this, [this] { OnActiveTimer(); });
    WatchKeys(ClientArea());
}

// Qt sends a key to the focused widget, not to the form, so the filter has to sit on the whole
// widget subtree. Installing it again on a widget only moves it to the front, so a subtree may be
// walked twice.
void TfrmFreePadBase::WatchKeys(QObject* o) {
    o->installEventFilter(this);
    for (QObject* c : o->children())
        if (c->isWidgetType())
            WatchKeys(c);
}

// A key event that reaches the form from a focused widget inside it was
// previewed there already.
bool TfrmFreePadBase::PreviewedByFocus() const {
    // The focus widget is null while another application has the focus. The form itself does not
    // count, since its keys are not previewed by the filter.
    QWidget* focus = QApplication::focusWidget();
    return focus && focus != this && isAncestorOf(focus);
}

bool TfrmFreePadBase::eventFilter(QObject* watched, QEvent* e) {
    // Widgets added later are picked up here, together with the children they already have. The
    // child may still be under construction, so only isWidgetType and QObject calls are used on
    // it.
    if (e->type() == QEvent::ChildAdded) {
        QObject* child = static_cast<QChildEvent*>(e)->child();
        if (child->isWidgetType())
            WatchKeys(child);
    } else if ((e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) &&
               watched == QApplication::focusWidget()) {
        // A key the focused widget ignores travels on to its parents, which are watched too; the
        // test against the focus widget makes the preview run once per key.
        auto* k = static_cast<QKeyEvent*>(e);
        if (e->type() == QEvent::KeyRelease) {
            // A held key produces auto-repeat releases. Passing them on would clear m_bKeyDown
            // while the key is still down.
            if (!k->isAutoRepeat())
                FormKeyUp();
        } else if (FormKeyDown(k->key(), k->modifiers())) {
            // A consumed key never reaches the focused widget; any other key still goes to it
            // after FormKeyPress has seen the text.
            return true;
        } else {
            FormKeyPress(k->text().toStdString());
        }
    }
    return TfrmSkinBaseForm::eventFilter(watched, e);
}

TfrmFreePadBase::~TfrmFreePadBase() = default;

// Starts from an empty menu and a fresh copy of the data. Without a Site the data is empty and
// just the empty first submenu and the separator remain.
QMenu* TfrmFreePadBase::BuildComponentsMenu() {
    m_mnComponents->clear();
    const PadMenuData data = Site ? Site->MenuData() : PadMenuData{};
    const auto addComponent = [this](QMenu* menu, const PadMenuComponent& c) {
        QAction* a = menu->addAction(freePadBaseQs(c.caption));
        a->setData(freePadBaseQs(c.name));
        // The name is copied because the component data is a local that is gone by the time the
        // entry is clicked.
        QObject::connect(a, &QAction::triggered, this, [this, name = c.name] { ComponentMenuClick(name); });
    };
    QMenu* hot = m_mnComponents->addMenu(QString::fromUtf8("热门组件hot!"));
    hot->menuAction()->setProperty("hint", QStringLiteral("red"));
    for (const auto& c : data.recommended)
        addComponent(hot, c);
    m_mnComponents->addSeparator();
    for (const auto& g : data.groups) {
        QMenu* sub = m_mnComponents->addMenu(freePadBaseQs(g.caption));
        for (const auto& c : g.components)
            addComponent(sub, c);
    }
    return m_mnComponents;
}

QMenu* TfrmFreePadBase::BuildFileMenu() {
    m_mnFile->clear();
    const PadMenuData data = Site ? Site->MenuData() : PadMenuData{};
    const auto command = [this](int tag) { MenuCommandClick(tag); };
    addTagged(m_mnFile, "新建ZelmPad", 21, command);
    addTagged(m_mnFile, "重命名", 22, command);
    addTagged(m_mnFile, "保存", 23, command)->setEnabled(data.canSave);
    m_mnFile->addSeparator();
    QMenu* open = m_mnFile->addMenu(QString::fromUtf8("打开"));
    // One helper serves opening and deleting; `remove` decides which handler the click reaches.
    // The caption is both the text shown and the key passed on.
    const auto addView = [this](QMenu* menu, const std::string& caption, bool remove) {
        QAction* a = menu->addAction(freePadBaseQs(caption));
        QObject::connect(a, &QAction::triggered, this, [this, caption, remove] {
            if (remove)
                DeleteViewClick(caption);
            else
                OpenViewClick(caption);
        });
    };
    for (const auto& v : data.userViews)
        addView(open, v, false);
    if (!data.userViews.empty())
        open->addSeparator();
    for (const auto& v : data.systemViews)
        addView(open, v, false);
    // A submenu with no entries is greyed out. Only user views can be listed for deletion, so the
    // delete submenu below depends on them alone.
    open->menuAction()->setEnabled(!data.userViews.empty() || !data.systemViews.empty());
    QMenu* del = m_mnFile->addMenu(QString::fromUtf8("删除"));
    for (const auto& v : data.userViews)
        addView(del, v, true);
    del->menuAction()->setEnabled(!data.userViews.empty());
    m_mnFile->addSeparator();
    for (const auto& v : data.recentViews)
        addView(m_mnFile, v, false);
    return m_mnFile;
}

// Groups are numbered 1 to 9 here and 0 means no group. The menu is rebuilt each time so that the
// tick follows the current GroupID.
TSkinPopupMenu* TfrmFreePadBase::BuildGroupMenu() {
    m_mnGroup->clear();
    for (int i = 1; i <= 9; ++i) {
        QAction* a = m_mnGroup->CreateMenuItem(QString::fromUtf8("设置为 %1 组").arg(i), i);
        a->setCheckable(true);
        a->setChecked(i == GroupID());
        QObject::connect(a, &QAction::triggered, this, [this, i] { GroupMenuClick(i); });
        m_mnGroup->addAction(a);
    }
    // The separator's -1 lies outside the 0 to 9 that the group entries carry.
    m_mnGroup->addSeparator()->setData(-1);
    QAction* none = m_mnGroup->CreateMenuItem(QString::fromUtf8("取消编组"), 0);
    QObject::connect(none, &QAction::triggered, this, [this] { GroupMenuClick(0); });
    m_mnGroup->addAction(none);
    return m_mnGroup;
}

QMenu* TfrmFreePadBase::BuildPageMenu() {
    m_mnPage->clear();
    const PadMenuData data = Site ? Site->MenuData() : PadMenuData{};
    const auto command = [this](int tag) { MenuCommandClick(tag); };
    addTagged(m_mnPage, "新建页面", 1, command);
    QMenu* templates = m_mnPage->addMenu(QString::fromUtf8("打开系统模板"));
    // Here the tag is the template's index and goes to TemplateMenuClick, so index 1 cannot be
    // confused with command 1 of the page menu.
    for (int i = 0; i < int(data.pageTemplates.size()); ++i)
        addTagged(templates, data.pageTemplates[std::size_t(i)].c_str(), i,
                  [this](int index) { TemplateMenuClick(index); });
    addTagged(m_mnPage, "保存全部页面", 2, command)->setEnabled(data.canSave);
    m_mnPage->addSeparator();
    addTagged(m_mnPage, "导出页面为kvx文件", 4, command);
    addTagged(m_mnPage, "从kvx文件导入页面", 3, command);
    m_mnPage->addSeparator();
    addTagged(m_mnPage, "系统设置", 5, command);
    addTagged(m_mnPage, "查看快捷键", 6, command);
    return m_mnPage;
}

QMenu* TfrmFreePadBase::BuildServicesMenu() {
    m_mnServices->clear();
    addTagged(m_mnServices, "关于", 46, [this](int tag) { MenuCommandClick(tag); });
    return m_mnServices;
}

// Moves the window from its old group to group g. Site counts groups from 0 and the window from 1:
// going from 2 to 5 with nine groups calls RemoveFromGroup(1, ...), AddToGroup(4, ...) and then
// GroupChanged(2, 5). Choosing the current group again does nothing.
void TfrmFreePadBase::GroupMenuClick(int g) {
    FThread.check();
    if (g == GroupID() || !Site || !Site->HasCurrentPage())
        return;
    const int groups = Site->GroupCount();
    if (GroupID() > 0 && groups >= GroupID())
        Site->RemoveFromGroup(GroupID() - 1, Info.FrameName, GUID);
    if (g > 0 && groups >= g)
        Site->AddToGroup(g - 1, Info.FrameName + "_" + GUID);
    // Kept before SetGroupID overwrites it, because GroupChanged needs both numbers.
    const int old = GroupID();
    SetGroupID(g);
    GroupChanged(old, g);
    if (FreePadMainHandle)
        FreePadMainHandle->ApplyGroupNumbers();
}

// Returns true when the key is used up. The first key without Ctrl sets m_bKeyDown, and until a
// release every further press, repeats included, returns false at once. Ctrl presses do not set
// it, so Ctrl can be held while the second key is pressed.
bool TfrmFreePadBase::FormKeyDown(int key, Qt::KeyboardModifiers mods) {
    FThread.check();
    if (m_bKeyDown)
        return false;
    // The press of Ctrl itself may arrive without the modifier set. Counting it as an ordinary key
    // would set m_bKeyDown and block the letter that follows.
    const bool ctrl = mods.testFlag(Qt::ControlModifier) || key == Qt::Key_Control;
    if (!ctrl) {
        m_bKeyDown = true;
        return false;
    }
    if (!FreePadMainHandle)
        return false;
    // These count as used whatever CtrlKeyDown does with them.
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z)) {
        CtrlKeyDown(key);
        return true;
    }
    // Ctrl+F1 .. Ctrl+F9 open the view's page of that short key.
    const std::uint16_t code = core::VirtualKeyFromQt(key, mods);
    // The range stops before F10. Ctrl+F3 gives F1 + 2, whose text is compared with each page's
    // short key; the first match opens, and without a match the key passes on.
    if (code >= core::vk::F1 && code < core::vk::F1 + 9) {
        if (!Site || !Site->HasCurrentView())
            return false;
        const std::string text = core::FunctionKeyText(code);
        for (const auto& page : Site->PageShortKeys())
            if (page.shortKey == text) {
                FreePadMainHandle->OpenPageByName(page.name);
                return true;
            }
    }
    return false;
}

// Any release clears the flag, even if another key is still held.
void TfrmFreePadBase::FormKeyUp() { m_bKeyDown = false; }

void TfrmFreePadBase::CtrlKeyDown(int key) {
    FThread.check();
    if (!FreePadMainHandle || !Site)
        return;
    // Puts the pointer at the middle of the panel's top edge, 10 below it: a panel with left 100,
    // width 400 and top 50 gives (300, 60).
    if (key == Qt::Key_0) {
        FreePadMainHandle->ActivatePanel();
        const gfx::Rect r = FreePadMainHandle->PanelRect();
        Site->SetCursorPos({r.left + r.width() / 2, r.top + 10});
        return;
    }
    // Ctrl+1 to Ctrl+8 mean monitors 0 to 7 of the list. A number beyond the list does nothing,
    // and a pointer already on that monitor stays where it is.
    if (key >= Qt::Key_1 && key <= Qt::Key_8) {
        const std::size_t index = std::size_t(key - Qt::Key_1);
        const std::vector<gfx::Rect> monitors = Site->MonitorRects();
        if (index < monitors.size() && !monitors[index].contains(Site->CursorPos()))
            Site->SetCursorPos({monitors[index].left + 10, monitors[index].top + 10});
    }
}

// The first step comes after 50 ms; OnActiveTimer then slows the timer to 500 ms.
void TfrmFreePadBase::StartFlash() {
    FThread.check();
    FActiveTimer->setInterval(50);
    FActiveTimer->start();
}

// Advances the border count by one per tick and ends at -1. Starting from -1 it runs 0, 1, 2, -1
// and stops on the fourth tick; if ActiveForm() is false it goes to -1 at once. The repaint
// follows the last step too, so the border is drawn in its resting state.
void TfrmFreePadBase::OnActiveTimer() {
    FActiveTimer->setInterval(500);
    const int c = BorderFlashCount();
    int step = c + 1;
    if (c == 2 || !ActiveForm()) {
        step = -1;
        FActiveTimer->stop();
    }
    SetBorderFlashCount(step);
    RepaintFrame();
}

std::vector<gfx::Rect> TfrmFreePadBase::SnapTargets() {
    std::vector<gfx::Rect> targets;
    // The window itself is left out, or its own edges would be among the targets it snaps to.
    for (QWidget* w : Site->PageWindows())
        if (w && w != this) {
            const QRect g = w->geometry();
            targets.push_back(gfx::rectXYWH(g.x(), g.y(), g.width(), g.height()));
        }
    for (const gfx::Rect& m : Site->MonitorWorkRects())
        targets.push_back(m);
    return targets;
}

void TfrmFreePadBase::Moving(gfx::Rect& r) {
    TfrmSkinBaseForm::Moving(r);
    if (!Site || !Site->LinkWindow() || !Site->HasCurrentPage())
        return;
    // The unsnapped rectangle follows the cursor from the press, so a
    // window leaves a snapped edge as soon as the pointer has moved far
    // enough.
    m_rcVirtual = r;
    const std::vector<gfx::Rect> targets = SnapTargets();
    // m_rcVirtual is adjusted in place, and the caller's rectangle changes only when a snap is
    // reported.
    if (SnapMoving(m_rcVirtual, targets))
        r = m_rcVirtual;
}

void TfrmFreePadBase::Sizing(int edge, gfx::Rect& r) {
    TfrmSkinBaseForm::Sizing(edge, r);
    if (!Site || !Site->LinkWindow() || !Site->HasCurrentPage())
        return;
    const std::vector<gfx::Rect> targets = SnapTargets();
    // Snapping works on a copy, so without a snap both r and m_rcVirtual keep their values.
    gfx::Rect s = r;
    if (SnapSizing(s, targets)) {
        r = s;
        m_rcVirtual = s;
    }
}

void TfrmFreePadBase::NcLButtonDown(int code, gfx::Point screen) {
    m_rcLastRect = WindowRect();
    m_ptLButtonCursor = screen;
    // A maximized window must not be dragged by its caption, so the base class is told the press
    // hit nothing.
    if (code == HTCAPTION && isMaximized())
        code = HTNOWHERE;
    TfrmSkinBaseForm::NcLButtonDown(code, screen);
}

// popup() returns at once while the menu stays open, so the menu has to outlive this call; the
// ones passed here are members.
void TfrmFreePadBase::PopupBelow(QMenu* menu, const gfx::Rect& button) {
    menu->popup(QPoint(button.left, button.bottom));
}

void TfrmFreePadBase::FileButtonClick() { PopupBelow(BuildFileMenu(), ButtonRectsFor(WindowRect()).file); }

void TfrmFreePadBase::HelpButtonClick() { PopupBelow(BuildServicesMenu(), ButtonRectsFor(WindowRect()).help); }

void TfrmFreePadBase::GroupButtonClick() {
    if (!ShowGroupButton)
        return;
    const gfx::Rect r = ButtonRectsFor(WindowRect()).group;
    BuildGroupMenu()->Popup(r.left, r.bottom);
}

// With the focus in a child, the filter has already run both key handlers, and running them again
// would handle one key twice.
void TfrmFreePadBase::keyPressEvent(QKeyEvent* e) {
    if (PreviewedByFocus() || FormKeyDown(e->key(), e->modifiers()))
        return;
    FormKeyPress(e->text().toStdString());
    TfrmSkinBaseForm::keyPressEvent(e);
}

void TfrmFreePadBase::keyReleaseEvent(QKeyEvent* e) {
    // The same rule for releases: the filter has already called FormKeyUp if a child has the
    // focus.
    if (!e->isAutoRepeat() && !PreviewedByFocus())
        FormKeyUp();
    TfrmSkinBaseForm::keyReleaseEvent(e);
}

}  // namespace pad::ui
