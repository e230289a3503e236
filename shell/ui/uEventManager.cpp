#include "shell/ui/uEventManager.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSocketNotifier>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

#include "core/commands/ZrCommand.h"
#include "core/contracts/ICommand.h"
#include "core/contracts/IContext.h"
#include "core/contracts/IMasterPage.h"
#include "core/contracts/IPage.h"
#include "core/contracts/ISession.h"
#include "core/contracts/ZrWeakHandle.h"
#include "core/log/AppLogs.h"
#include "core/ui/QtKeys.h"
#include "core/ui/ZrQtBoundary.h"
#include "outside/tools/Tools.h"
#include "shell/uConfiguration.h"
#include "shell/ui/uMultiMonitorsHelper.h"

namespace shell {
namespace {

// A bus name made printable for the log.
std::string Printable(std::string_view AText) {
    std::string out;
    for (unsigned char c : AText)
        out += (c < 0x20 || c == 0x7F) ? '?' : static_cast<char>(c);
    return out;
}

std::function<void(const std::string&)>& ScreenDumpWriter() {
    static std::function<void(const std::string&)> writer;
    return writer;
}

}  // namespace

void SetScreenDumpWriter(std::function<void(const std::string& AName)> AWriter) {
    ScreenDumpWriter() = std::move(AWriter);
}

namespace {

bool TakesText(const QWidget& AWidget) {
    if (const auto* e = qobject_cast<const QLineEdit*>(&AWidget))
        return !e->isReadOnly();
    if (const auto* e = qobject_cast<const QTextEdit*>(&AWidget))
        return !e->isReadOnly();
    if (const auto* e = qobject_cast<const QPlainTextEdit*>(&AWidget))
        return !e->isReadOnly();
    if (const auto* e = qobject_cast<const QAbstractSpinBox*>(&AWidget))
        return !e->isReadOnly();
    if (const auto* e = qobject_cast<const QComboBox*>(&AWidget))
        return e->isEditable();
    // An item view takes text only where its current item would start an
    // edit (Qt marks every view that edits on any key as taking text).
    if (qobject_cast<const QAbstractItemView*>(&AWidget))
        return false;
    // A self-drawn editor says so the way Qt's own editors do.
    return AWidget.testAttribute(Qt::WA_InputMethodEnabled);
}

// An editor a view opened over one of its items (it lives on the viewport).
bool IsInPlaceEditor(const QWidget& AWidget) {
    for (const QWidget* p = AWidget.parentWidget(); p; p = p->parentWidget())
        if (const auto* view = qobject_cast<const QAbstractItemView*>(p->parentWidget()); view && view->viewport() == p)
            return true;
    return false;
}

// The key starts editing the view's current item, as the view's triggers say.
bool StartsItemEdit(const QAbstractItemView& AView, const QKeyEvent& AEvent, bool APrintable) {
    const QModelIndex current = AView.currentIndex();
    if (!current.isValid() || !(current.flags() & Qt::ItemIsEditable))
        return false;
    const QAbstractItemView::EditTriggers triggers = AView.editTriggers();
    return (APrintable && (triggers & QAbstractItemView::AnyKeyPressed)) ||
           (AEvent.key() == Qt::Key_F2 && AEvent.modifiers() == Qt::NoModifier &&
            (triggers & QAbstractItemView::EditKeyPressed));
}

// A combo box without an edit: its type-ahead picks the entry a typed
// letter or digit begins.
bool IsListCombo(const QWidget& AWidget) {
    const auto* combo = qobject_cast<const QComboBox*>(&AWidget);
    return combo && !combo->isEditable();
}

// One of the widget's own actions is bound to the key: those it lists and
// those it made for itself to show their keys on its menu, which its key
// handler runs (a tree's F2 that renames). An ancestor's actions count when
// they hold for its children too.
bool OwnActionBinds(const QWidget& AFocus, const QKeyEvent& AEvent) {
    const QKeySequence pressed(QKeyCombination(AEvent.modifiers() & ~Qt::KeypadModifier, Qt::Key(AEvent.key())));
    const auto binds = [&](const QAction* AAction, bool AOwn) {
        const Qt::ShortcutContext context = AAction->shortcutContext();
        return (context == Qt::WidgetWithChildrenShortcut || (AOwn && context == Qt::WidgetShortcut)) &&
               AAction->shortcuts().contains(pressed);
    };
    for (const QWidget* w = &AFocus; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        const bool own = w == &AFocus;
        for (const QAction* a : w->actions())
            if (binds(a, own))
                return true;
        for (const QAction* a : w->findChildren<QAction*>(Qt::FindDirectChildrenOnly))
            if (binds(a, own))
                return true;
    }
    return false;
}

}  // namespace

bool FocusTakesKey(const QWidget* AFocus, const QKeyEvent& AEvent) {
    if (!AFocus)
        return false;
    const bool plain = !(AEvent.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const bool printable = plain && !AEvent.text().isEmpty() && AEvent.text().at(0).isPrint();
    if (TakesText(*AFocus) && (printable || AEvent.key() == Qt::Key_Backspace))
        return true;
    if (IsListCombo(*AFocus) && printable)
        return true;
    if (AEvent.key() == Qt::Key_Escape && plain && IsInPlaceEditor(*AFocus))
        return true;
    if (const auto* view = qobject_cast<const QAbstractItemView*>(AFocus);
        view && StartsItemEdit(*view, AEvent, printable))
        return true;
    if (OwnActionBinds(*AFocus, AEvent))
        return true;
    // Any other editor claims its keys through the shortcut-override
    // protocol, as it would against an application shortcut: the question
    // goes on to the widget's parents and their filters, so a page's own
    // key handler claims its keys the same way.
    QKeyEvent probe(QEvent::ShortcutOverride, AEvent.key(), AEvent.modifiers(), AEvent.text(), AEvent.isAutoRepeat(),
                    static_cast<quint16>(AEvent.count()));
    probe.ignore();
    QCoreApplication::sendEvent(const_cast<QWidget*>(AFocus), &probe);
    return probe.isAccepted();
}

QWidget* WidgetOf(ZrHandle AHandle) { return reinterpret_cast<QWidget*>(AHandle); }

std::string ShellMsgName(TZrShellMsg AMsg) { return std::to_string(static_cast<std::uint32_t>(AMsg)); }

bool IsShellMsg(const platform::ipc::BusMessage& AMessage, TZrShellMsg AMsg) {
    return AMessage.name == ShellMsgName(AMsg);
}

TZrShellEvent::TZrShellEvent(platform::ipc::BusMessage AMessage) : QEvent(EventType()), FMessage(std::move(AMessage)) {}

QEvent::Type TZrShellEvent::EventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void PostShellMessage(platform::ipc::BusMessage AMessage, QObject* ATarget) {
    QCoreApplication::postEvent(ATarget ? ATarget : QCoreApplication::instance(),
                                new TZrShellEvent(std::move(AMessage)));
}

void PostShellMessage(TZrShellMsg AMsg, std::int64_t AWParam, std::string AText, QObject* ATarget) {
    platform::ipc::BusMessage m;
    m.name = ShellMsgName(AMsg);
    m.wParam = AWParam;
    m.text = std::move(AText);
    PostShellMessage(std::move(m), ATarget);
}

std::string InstallationBus() { return platform::ipc::busName(tools::GetRootPath()); }

void WriteAppLogLine(const std::string& ALine) {
    try {
        AppLog::AppLine(ALine);
    } catch (...) {
        // A log that cannot be written must not stop the message loop.
    }
}

TZrBusReceiver::TZrBusReceiver(const std::string& ABus, TZrLogLine ALog) : FLog(std::move(ALog)) {
    FListener = std::make_unique<platform::ipc::BusListener>(ABus, [this](const std::string& AReason) {
        if (FLog)
            FLog("Bus: " + AReason + " skipped");
    });
    FNotifier = new QSocketNotifier(FListener->fd(), QSocketNotifier::Read, this);
    QObject::connect(FNotifier, &QSocketNotifier::activated, this,
                     [this] { core::Guarded(this, [this] { Drain(); }); });
}

TZrBusReceiver::~TZrBusReceiver() = default;

void TZrBusReceiver::Drain() {
    while (std::optional<platform::ipc::BusMessage> m = FListener->receive(std::chrono::milliseconds(0))) {
        const std::string& n = m->name;
        if (n == WM_KRM_APP_EXIT || n == WM_KRM_CREATE_MUTEX || n == WM_KRM_CLOSING ||
            IsShellMsg(*m, TZrShellMsg::SetCaption) || IsShellMsg(*m, TZrShellMsg::Shutdown)) {
            PostShellMessage(std::move(*m));
        } else if (n == TARSK_SCREEN_DUMP && ScreenDumpWriter()) {
            // After the events already queued, so that their paints come first.
            QTimer::singleShot(0, this,
                               [this, name = m->text] { core::Guarded(this, [&] { ScreenDumpWriter()(name); }); });
        } else if (n.rfind(WM_KRM_EXIT_, 0) != 0 && FLog) {
            // The guard's exit notice is for the guard; anything else is foreign.
            FLog("Bus: unknown message \"" + Printable(n) + "\" skipped");
        }
    }
}

}  // namespace shell

namespace {

// The window system gave the keyboard to one of the program's windows
// without a word: a short-lived modal window (a download's progress) that
// went before the window manager took it on leaves the focus to fall back
// to the window under the pointer, which the toolkit does not count as
// activation. The program then has no active window: the keys reach that
// window's focused widget as if it were a page's own (Enter opening a
// board's row), yet no letter opens smart input and no menu key works. A
// key the user typed into a window makes it the active one.
void AdoptTheKeyboardsWindow(QObject* AWatched, const QEvent& AEvent) {
    if (AEvent.type() != QEvent::KeyPress || !AEvent.spontaneous() || !AWatched->isWidgetType() ||
        QApplication::activePopupWidget())
        return;
    const QWidget* active = QApplication::activeWindow();
    if (active && active->isVisible())
        return;
    QWidget* window = static_cast<QWidget*>(AWatched)->window();
    if (!window->isVisible() || (window->windowType() & Qt::Popup) == Qt::Popup)
        return;
    QApplication::setActiveWindow(window);
    // The window system hears of it too, so that the activation holds.
    window->activateWindow();
}

}  // namespace

TZrEventManager::TZrEventManager(QObject* AOwner, shell::IZrMainControlHost& AContext, IZrMasterPage* AMasterPage)
    : QObject(AOwner), FContext(AContext), FMasterPage(AMasterPage) {
    QCoreApplication::instance()->installEventFilter(this);
}

TZrEventManager::~TZrEventManager() {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool TZrEventManager::IsModaled() const { return QApplication::activeModalWidget() != nullptr; }

bool TZrEventManager::eventFilter(QObject* AWatched, QEvent* AEvent) {
    const QEvent::Type t = AEvent->type();
    if (t != QEvent::KeyPress && t != QEvent::KeyRelease && t != QEvent::MouseButtonPress &&
        t != QEvent::MouseButtonRelease && t != shell::TZrShellEvent::EventType())
        return false;
    bool handled = false;
    core::Guarded(this, [&] { handled = MessageHook(AWatched, AEvent); });
    return handled;
}

bool TZrEventManager::MessageHook(QObject* AWatched, QEvent* AEvent) {
    FThread.check();
    const auto* shellEvent =
        AEvent->type() == shell::TZrShellEvent::EventType() ? static_cast<shell::TZrShellEvent*>(AEvent) : nullptr;
    if (shellEvent && shell::IsShellMsg(shellEvent->Message(), shell::TZrShellMsg::Shutdown)) {
        FContext.Shutdown();
        return true;
    }
    if (!shellEvent) {
        // An input event that its target left unhandled goes on to the
        // target's parent, through this filter again: act on it once.
        if (IsPropagation(AWatched, AEvent))
            return false;
        AdoptTheKeyboardsWindow(AWatched, *AEvent);
        FLastInput = AEvent;
        FLastInputType = AEvent->type();
        FLastReceiver = AWatched;
        if (AEvent->type() == QEvent::KeyRelease)
            return false;
    }

    bool handled = false;
    shell::IZrSmartInputWindow* smart = FContext.SmartInput();
    // An open popup menu takes its own keys (its entries' letters).
    const bool menuOpen = !shellEvent && QApplication::activePopupWidget() != nullptr;
    if (FEntered || !FEnabled || IsModaled() || menuOpen) {
        if (smart && smart->IsVisible())
            smart->KeepInFront();
    } else if (!smart || !smart->IsVisible()) {
        FEntered = true;
        struct Leave {
            bool& entered;
            ~Leave() { entered = false; }
        } leave{FEntered};
        handled = HandleMessage(AWatched, AEvent);
    }
    // The browser library would translate the message here; it has no
    // windows of its own yet.
    if (shellEvent) {
        TZrMultiMonitorsHelper& monitors = FContext.MultiMonitors();
        monitors.HandleMessage(shellEvent->Message(), handled);
        // The master form's part: the exit message of this instance.
        if (monitors.IsExitAppp(shellEvent->Message()))
            FContext.Shutdown();
    }
    return handled;
}

bool TZrEventManager::IsPropagation(QObject* AWatched, QEvent* AEvent) const {
    if (AEvent != FLastInput || AEvent->type() != FLastInputType || !FLastReceiver)
        return false;
    auto* widget = qobject_cast<QWidget*>(AWatched);
    auto* previous = qobject_cast<QWidget*>(FLastReceiver.data());
    return widget && previous && widget != previous && widget->isAncestorOf(previous);
}

bool TZrEventManager::HandleMessage(QObject*, QEvent* AEvent) {
    switch (AEvent->type()) {
        case QEvent::KeyPress:
            return HandleKeyDown(*static_cast<QKeyEvent*>(AEvent));
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent*>(AEvent)->button() == Qt::LeftButton)
                FLeftButtonDown = true;
            return false;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(AEvent)->button() == Qt::LeftButton)
                HandleLeftButtonUp(*static_cast<QMouseEvent*>(AEvent));
            return false;
        default:
            break;
    }
    if (AEvent->type() == shell::TZrShellEvent::EventType())
        return HandleShellMessage(static_cast<shell::TZrShellEvent*>(AEvent)->Message());
    return false;
}

bool TZrEventManager::HandleShellMessage(const platform::ipc::BusMessage& AMessage) {
    if (shell::IsShellMsg(AMessage, shell::TZrShellMsg::SwitchLanguage)) {
        IZrContext* ctx = FContext.Context();
        if (auto* config = dynamic_cast<TZrConfiguration*>(ctx->GetConfiguration().get()))
            config->SetLocale(AMessage.wParam == 1 ? "CHS" : "ENU");
        ctx->SwitchLanguage();
        return true;
    }
    if (shell::IsShellMsg(AMessage, shell::TZrShellMsg::SetCaption)) {
        FContext.SetCaption(AMessage.text);
        return true;
    }
    return false;
}

bool TZrEventManager::OfferToChildPage(std::uint32_t ACommandID) {
    ZrPtr<IZrMasterPage> master = FContext.Context()->GetActiveMasterPage();
    if (!master || shell::WidgetOf(master->GetPageHandle()) != QApplication::activeWindow())
        return false;
    ZrPtr<IZrPage> pages = master->GetPages();
    ZrPtr<IZrChildPage> page = pages ? pages->GetActivePage() : nullptr;
    return page && page->DoCommand(ACommandID);
}

bool TZrEventManager::OnAPageBehind(IZrMasterPage* AMaster, const QWidget& AFocus) const {
    // Pages stay stacked under the one in front: an editor of one behind
    // keeps the focus, unseen, and must not swallow what the user types.
    ZrPtr<IZrPage> pages = AMaster ? AMaster->GetPages() : nullptr;
    if (!pages)
        return false;
    ZrPtr<IZrChildPage> active = pages->GetActivePage();
    for (std::int32_t i = 0, n = pages->GetCount(); i < n; ++i) {
        ZrPtr<IZrChildPage> page = pages->GetPage(i);
        QWidget* widget = page ? shell::WidgetOf(page->GetPageHandle()) : nullptr;
        if (widget && page.get() != active.get() && (widget == &AFocus || widget->isAncestorOf(&AFocus)))
            return true;
    }
    return false;
}

bool TZrEventManager::HandleKeyDown(QKeyEvent& AEvent) {
    namespace vk = core::vk;
    IZrContext* ctx = FContext.Context();
    std::uint16_t key = core::VirtualKeyFromQt(AEvent);
    const TShiftState shift = core::ShiftStateFromQt(AEvent.modifiers());

    ZrPtr<IZrMasterPage> master = ctx->GetActiveMasterPage();
    QWidget* active = QApplication::activeWindow();
    if (master && shell::WidgetOf(master->GetPageHandle()) != active) {
        if (key != vk::Escape || !active)
            return false;
        QKeyEvent copy(AEvent.type(), AEvent.key(), AEvent.modifiers(), AEvent.text(), AEvent.isAutoRepeat(),
                       static_cast<quint16>(AEvent.count()));
        QCoreApplication::sendEvent(active, &copy);
        return true;
    }
    // The editor with the focus takes its keys before the page and the
    // smart input do.
    if (QWidget* focus = QApplication::focusWidget();
        focus && !OnAPageBehind(master.get(), *focus) && shell::FocusTakesKey(focus, AEvent))
        return false;

    if (key >= vk::F1 && key <= vk::F1 + 11) {
        // Shift and Ctrl combinations are no page's key; they still reach the
        // system-key table, where Ctrl+F11 is bound.
        if (!(shift & (ssShift | ssCtrl)) && OfferToChildPage(key - 100))
            return true;
        if (FOnSystemKeyDown)
            FOnSystemKeyDown(this, key, shift);
        return true;
    }
    if (shift & (ssShift | ssCtrl | ssAlt))
        return false;

    const bool smartInputOn = !ctx->GetIsDisableSmartInput();
    switch (key) {
        case vk::Escape:
            if (!OfferToChildPage(vk::Escape) && master)
                shell::PostShellMessage(shell::TZrShellMsg::PriorPage, 0, {}, shell::WidgetOf(master->GetPageHandle()));
            return true;
        case vk::Back:
            if (!smartInputOn)
                return false;
            if (!OfferToChildPage(vk::Back))
                if (ZrPtr<IZrCommand> commands = ctx->GetCommands())
                    commands->DoPriorCommand();
            return true;
        case vk::OemTilde:
            if (ZrPtr<IZrCommand> commands = ctx->GetCommands())
                commands->DoCommand(900u, nullptr);
            return true;
        case vk::Tab:
            // Qt moves the focus within the child page itself.
            return false;
        default:
            break;
    }
    if (!smartInputOn)
        return false;
    char32_t ch = 0;
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
        ch = key;
    else if (key >= vk::Numpad0 && key <= vk::Numpad0 + 9)
        ch = U'0' + (key - vk::Numpad0);
    else if (key == vk::OemPeriod)
        ch = U'.';
    else if (key == vk::OemMinus)
        ch = U'_';
    if (!ch)
        return false;
    OpenSmartInput(ch);
    return true;
}

void TZrEventManager::OpenSmartInput(char32_t AChar) {
    const TPoint at{FMasterPage->GetLeft() + FMasterPage->GetWidth() - 6,
                    FMasterPage->GetTop() + FMasterPage->GetHeight() - 30};
    TZrCommand* cmd = FMasterPage->ShowSmartInputEx(at, anBottomRight, AChar, false);
    if (!cmd)
        return;
    // Running the command may free it (an add-in unloading): what is needed
    // of it afterwards is taken now.
    const core::Weak<TZrCommand> alive(cmd);
    const std::uint32_t id = cmd->CommandID();
    const bool isSecurity = dynamic_cast<IZrSecurityCommand*>(cmd) != nullptr;
    if (ZrPtr<IZrCommand> commands = FMasterPage->GetCommands())
        commands->DoCommand(id, nullptr);
    if (id != 0 && isSecurity)
        if (TZrCommand* c = alive.get())
            FContext.ExecuteBindingCommand(c);
}

void TZrEventManager::HandleLeftButtonUp(QMouseEvent& AEvent) {
    if (!FLeftButtonDown)
        return;
    FLeftButtonDown = false;
    const QPoint p = AEvent.globalPosition().toPoint();
    IZrContext* ctx = FContext.Context();
    ZrPtr<IZrMasterPage> hit;
    for (std::int32_t i = 0, n = ctx->GetMasterPageCount(); i < n && !hit; ++i) {
        ZrPtr<IZrMasterPage> mp = ctx->GetMasterPage(i);
        if (mp && p.x() >= mp->GetLeft() && p.x() < mp->GetLeft() + mp->GetWidth() && p.y() >= mp->GetTop() &&
            p.y() < mp->GetTop() + mp->GetHeight())
            hit = mp;
    }
    if (!hit || hit == ctx->GetActiveMasterPage())
        return;
    const std::string code = ctx->GetCurrentZelmCode();
    FContext.SetActiveMasterPage(hit.get());
    TZrParamInfo params;
    if (ZrPtr<IZrCommand> commands = hit->GetCommands())
        commands->DoCommand(code, &params);
}
