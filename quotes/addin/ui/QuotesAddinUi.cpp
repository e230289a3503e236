/*
 * Connects the quotes add-in to real Qt windows by filling two tables of callbacks on it, one for
 * general UI services and one for its windows. Callbacks that must remember something capture the
 * same shared TUiState, which therefore lives as long as they do. The pad callbacks depend on
 * order: the manager's creation builds the dialogs and the host, the component windows are made
 * over that host, and the manager's going takes both down. The start-up function at the end only
 * hands the shell the procedures that create, return and finalise the add-in; the create step
 * passes the installer along.
 */
#include "quotes/addin/ui/QuotesAddinUi.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <memory>

#include "core/base/ZrTrace.h"
#include "core/commands/ZrCommand.h"
#include "core/contracts/IBossKeyService.h"
#include "core/contracts/ICache.h"
#include "core/contracts/ICommand.h"
#include "core/contracts/IContext.h"
#include "core/contracts/ILog.h"
#include "core/contracts/IMasterPage.h"
#include "core/contracts/ISession.h"
#include "core/ui/HeapDialog.h"
#include "core/ui/ModalSteps.h"
#include "core/ui/QtLoop.h"
#include "core/ui/ZrQtBoundary.h"
#include "pad/ui/FormComposite.h"
#include "pad/ui/FormCompositeWebTV.h"
#include "pad/ui/FreePadMain.h"
#include "pad/ui/PadCompositeHost.h"
#include "pad/ui/PadFrameAdapters.h"
#include "pad/ui/PadQtDialogs.h"
#include "platform/thread/ThreadAffinity.h"
#include "quotedata/ui/QuoteMessageBox.h"
#include "quotes/addin/adapter/uHQ3rdInvoke.h"
#include "quotes/addin/alerts/uZrInvestAssist.h"
#include "quotes/addin/alerts/ui/FrmInvestAssist.h"
#include "quotes/addin/alerts/ui/FrmInvestHint.h"
#include "quotes/addin/personal/ufrmChangePwd.h"
#include "quotes/addin/personal/ufrmCustConfig.h"
#include "quotes/addin/personal/ufrmHKNews.h"
#include "quotes/addin/personal/ufrmOnlineTradingManager.h"
#include "quotes/addin/personal/ufrmZelmNETAbout.h"
#include "quotes/addin/uZrHQTestAddIn.h"
#include "quotes/addin/ui/FormHQ.h"
#include "quotes/addin/ui/FrmTavroStatus.h"
#include "quotes/widgets/shortsmart/ShortSmartWindow.h"
#include "shell/uZrLoadStaticAddIns.h"
#include "widgets/commands/UHQCommands.h"
#include "widgets/framewin/FrameWindow.h"
#include "widgets/pageframe/GraphicsFrameEx.h"

namespace quotes::addin::ui {

namespace {

// The thread that loaded the add-in, the one its windows and hooks run on.
const platform::ThreadAffinity QuotesUiThread;

using pad::ui::PadWindowLink;
using pad::ui::TFormComposite;

// The quotes page as its command owns it; a page Qt already freed (with its
// master page) is not freed twice.
class THQPageForm : public TZrCommandForm {
public:
    THQPageForm(TFormHQ* APage, ZrHandle AParent) : FPage(APage), FParent(AParent) {}
    // The guarded pointer turns null when Qt destroys the page, and deleting null does nothing, so
    // page and command may go in either order.
    ~THQPageForm() override { delete FPage.data(); }
    ZrHandle GetParentWindow() const override { return FParent; }

private:
    QPointer<TFormHQ> FPage;
    ZrHandle FParent;
};

// Keeps the index bar's window on the whole status bar.
class TFillParent : public QObject {
public:
    // The filter is a child of the window it resizes and goes with it; Qt then drops it from the
    // parent's filters. It reacts to later resizes only, so the caller sets the first geometry
    // itself.
    TFillParent(QWidget* AChild, QWidget* AParent) : QObject(AChild), FChild(AChild) {
        AParent->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Resize)
            if (auto* p = qobject_cast<QWidget*>(o))
                FChild->setGeometry(p->rect());
        // False lets the parent go on to handle its own resize.
        return false;
    }

private:
    QWidget* FChild;
};

// The pad's audit records go to the application's audit log.
class TPadAuditLog : public pad::IPadAudit {
public:
    explicit TPadAuditLog(IZrContext* AContext) : FContext(AContext) {}
    void WriteAuditLog(const std::string& AKey, const std::vector<std::string>& ANames,
                       const std::vector<std::string>& AValues) override {
        // The log is looked up for each record instead of being kept, so one registered later is
        // still found; without a log the record is dropped.
        ZrPtr<IZrCache> cache = FContext ? FContext->GetCache() : nullptr;
        if (ZrPtr<IBaseLog> log = zrCacheGet<IBaseLog>(cache.get(), "IBaseLog"))
            log->WriteAuditLog(AKey, "", ANames, AValues);
    }

private:
    IZrContext* FContext;
};

// What the installer keeps for the add-in's lifetime.
struct TUiState {
    // Set in PadManagerCreated and reset in PadManagerGoing; component windows receive it as a raw
    // pointer.
    std::unique_ptr<pad::ui::TPadCompositeHost> host;
    std::unique_ptr<pad::ui::TPadQtDialogs> padDialogs;
    std::unique_ptr<TPadAuditLog> audit;
    // The two guarded pointers own nothing. They turn null when their windows are destroyed, and
    // the close and free hooks do the deleting.
    QPointer<pad::ui::TfrmFreePadMain> padMain;
    QPointer<alerts::TfrmInvestHint> investHint;
};

// The windows of the frames that outside callers embed in their own.
class TFrameWindows : public IHQFrameWindows {
public:
    // The new window is not stored here: the other methods find it again from the frame through
    // TFrameWindow::Of.
    void Attach(::widgets::TGraphicsFrameEx& AFrame, void* AParent) override {
        auto* window = new ::widgets::TFrameWindow(AFrame, static_cast<QWidget*>(AParent));
        window->show();
    }
    void Detach(::widgets::TGraphicsFrameEx& AFrame) override { delete ::widgets::TFrameWindow::Of(AFrame); }
    void SetProp(::widgets::TGraphicsFrameEx& AFrame, HQFrameProp AProp, const ZrVariant& AValue) override {
        QWidget* w = ::widgets::TFrameWindow::Of(AFrame);
        if (!w)
            return;
        // Reads the value as a whole number whatever numeric type it holds: 12.9 becomes 12, true
        // becomes 1. Text or an empty value counts as 0, which for poVisible means hide and for
        // poEnable means disable.
        const auto num = [&AValue]() -> int {
            if (const auto* i = std::get_if<std::int64_t>(&AValue))
                return int(*i);
            if (const auto* d = std::get_if<double>(&AValue))
                return int(*d);
            if (const auto* b = std::get_if<bool>(&AValue))
                return *b ? 1 : 0;
            return 0;
        };
        // Each geometry case changes one coordinate and passes the window's current value for the
        // other, so a caller can set left, top, width and height one at a time and in any order.
        switch (AProp) {
            case HQFrameProp::poLeft:
                w->move(num(), w->y());
                break;
            case HQFrameProp::poTop:
                w->move(w->x(), num());
                break;
            case HQFrameProp::poWidth:
                w->resize(num(), w->height());
                break;
            case HQFrameProp::poHeight:
                w->resize(w->width(), num());
                break;
            case HQFrameProp::poEnable:
                w->setEnabled(num() != 0);
                break;
            case HQFrameProp::poVisible:
                w->setVisible(num() != 0);
                break;
            // The handle and the parent window can be read through GetProp but not set; they end
            // up here and are ignored.
            default:
                break;
        }
    }
    // An empty variant means that the frame has no window or the property is not one of those
    // listed, which a caller can tell apart from a real 0 or false.
    ZrVariant GetProp(::widgets::TGraphicsFrameEx& AFrame, HQFrameProp AProp) override {
        QWidget* w = ::widgets::TFrameWindow::Of(AFrame);
        if (!w)
            return {};
        switch (AProp) {
            case HQFrameProp::poHandle:
                return std::int64_t(reinterpret_cast<std::intptr_t>(w));
            case HQFrameProp::poParentWindow:
                return std::int64_t(reinterpret_cast<std::intptr_t>(w->parentWidget()));
            case HQFrameProp::poLeft:
                return std::int64_t(w->x());
            case HQFrameProp::poTop:
                return std::int64_t(w->y());
            case HQFrameProp::poWidth:
                return std::int64_t(w->width());
            case HQFrameProp::poHeight:
                return std::int64_t(w->height());
            case HQFrameProp::poEnable:
                return w->isEnabled();
            // Qt reports a widget as visible only while its ancestors are shown too, so this can
            // be false right after poVisible was set to true.
            case HQFrameProp::poVisible:
                return w->isVisible();
            default:
                return {};
        }
    }
};

// The modal dialogs of the module by command id.
void installDialogs(TZrHQTestAddIn& AAddIn) {
    // The closures outlive this call and hold the add-in by plain pointer: they do not keep it
    // alive and must not run after it is gone.
    TZrHQTestAddIn* addIn = &AAddIn;
    auto& d = AAddIn.Ui().Dialogs;
    // Evaluated when a dialog is opened, not at installation, so the owner is the window active at
    // that moment, or null if there is none.
    auto owner = [] { return QApplication::activeWindow(); };
    d[203] = [owner](const THQDialogArgs& a) {
        core::ui::ExecWatched(new alerts::TfrmInvestAssist(a.Context, owner()));
    };
    d[204] = [owner, addIn](const THQDialogArgs& a) {
        // The boss key's global grab belongs to the shell's hot-key service;
        // without it the dialog saves the key and says so.
        ZrPtr<IZrCache> cache = a.Context ? a.Context->GetCache() : nullptr;
        // The dialog gets only the raw pointer; this local counted one keeps the service alive
        // until ExecWatched returns.
        ZrPtr<IZrBossKeyService> keys = zrCacheGet<IZrBossKeyService>(cache.get(), "IZrBossKeyService");
        core::ui::ExecWatched(new personal::TfrmCustConfig(owner(), a.Context, keys.get(), addIn->ColorMgr()));
    };
    d[206] = [owner](const THQDialogArgs& a) {
        core::ui::ExecWatched(new personal::TfrmChangePwd(owner(), a.Context));
    };
    d[509] = [owner](const THQDialogArgs& a) {
        core::ui::ExecWatched(new personal::TfrmZelmNETAbout(owner(), a.Context));
    };
    d[23003] = [owner](const THQDialogArgs& a) {
        core::ui::ExecWatched(new personal::TfrmOnlineTradingManager(owner(), a.Context));
    };
    d[21310] = [owner](const THQDialogArgs& a) {
        // A small tool window that stays open while the user tries markets.
        auto* f = new TFrmChangeMarket(a.Context, owner());
        f->setWindowFlag(Qt::Tool);
        // The window is shown without blocking and no pointer to it is kept, so closing it has to
        // free it.
        f->setAttribute(Qt::WA_DeleteOnClose);
        f->setWindowTitle(QString::fromUtf8("选择市场"));
        f->resize(260, 420);
        f->show();
        f->raise();
    };
    d[21516] = [owner, addIn](const THQDialogArgs& a) {
        core::ui::HeapDialog<personal::TfrmHKNews> f(owner());
        ::widgets::TGraphicsFrameFactory* factory = addIn->FrameFactory();
        // The current code is fetched through the closure whenever the news window asks for it,
        // and is empty when there is no frame factory.
        f->SetContext(a.Context, addIn->UrlMgr(),
                      [factory] { return factory ? factory->GetCurrentCode() : std::string(); });
        f->ShowHKNews(a.IsSecurity);
    };
}

// Window handles here are QWidget pointers in integer form, so only a handle made from a QWidget
// may be passed in. Zero gives a null pointer, meaning no widget.
QWidget* asWidget(ZrHandle AHandle) { return reinterpret_cast<QWidget*>(AHandle); }

// The values are given by position, so their order has to match the one PadWindowLink expects.
PadWindowLink linkOf(const ::widgets::TFreePadInfo& i) {
    return {i.LayoutStyle, i.ViewName, i.PageName, i.FrameName, i.GUID};
}

pad::TMultipleMonitorInfo screens() {
    pad::TMultipleMonitorInfo out;
    for (QScreen* s : QGuiApplication::screens()) {
        // The first rectangle is the whole screen, the second leaves out task bars and docks: a
        // 1920x1080 screen with a 40 pixel bar at the bottom gives heights of 1080 and 1040.
        const QRect g = s->geometry(), a = s->availableGeometry();
        out.push_back(
            {gfx::rectXYWH(g.x(), g.y(), g.width(), g.height()), gfx::rectXYWH(a.x(), a.y(), a.width(), a.height())});
    }
    return out;
}

bool messageBox(const std::string& AText, const std::string& ACaption, THQBoxKind AKind) {
    QuotesUiThread.check();
    QWidget* owner = QApplication::activeWindow();
    const QString text = QString::fromStdString(AText), caption = QString::fromStdString(ACaption);
    switch (AKind) {
        // False also when the window it is over went while it was up.
        case THQBoxKind::Question:
            return core::ui::AskYesNo(owner, caption, text);
        case THQBoxKind::Information:
            return core::ui::ShowBox(owner, core::ui::BoxKind::Information, caption, text);
        case THQBoxKind::Warning:
            return core::ui::ShowBox(owner, core::ui::BoxKind::Warning, caption, text);
    }
    // A kind that matches no case shows no box and gets the same answer as a No.
    return false;
}

// Only web addresses go to the desktop: nothing here starts a program.
void openUrl(const std::string& AUrl) {
    QuotesUiThread.check();
    const QUrl url(QString::fromStdString(AUrl));
    // QUrl lower-cases the scheme while parsing, so an upper-case HTTPS passes too. A file
    // address, or a host name written without a scheme, fails the test and is only traced.
    if (url.scheme() == "http" || url.scheme() == "https")
        QDesktopServices::openUrl(url);
    else
        core::ZrTrace("[PlovanHQ] not opened (not a web address): " + AUrl);
}

// A command of the context as the pad's windows link it: security commands
// and the HQ configuration commands by their kind, the others by none.
std::optional<pad::ui::LinkCommand> padLinkCommand(TZrCommand* ACommand) {
    // Callers pass lookup results straight in, so an unknown command arrives as null and gives no
    // link.
    if (!ACommand)
        return std::nullopt;
    pad::ui::LinkCommand link;
    // A command of neither kind keeps the default class name but can still be linked and run.
    if (dynamic_cast<IZrSecurityCommand*>(ACommand))
        link.className = "TZrSecurityCommand";
    else if (dynamic_cast<::widgets::TZrHQConfigCommand*>(ACommand))
        link.className = "TZrHQConfigCommand";
    link.name = ACommand->CommandName();
    // The link may outlive the command, so it holds it weakly: running it after the command has
    // gone does nothing.
    link.execute =
        [weak = core::Weak<TZrCommand>(ACommand)](const std::vector<std::pair<std::string, std::string>>& AParams) {
            TZrCommand* command = weak.get();
            if (!command)
                return;
            // Built afresh for each run, so parameters of one run do not leak into the next. It
            // lives on the stack and is valid only while Execute runs.
            TZrParamInfo params;
            for (const auto& [name, value] : AParams)
                params.SetParam(name, value);
            command->Execute(&params);
        };
    return link;
}

::widgets::TGraphicsFrameEx* frameOf(QWidget* AWindow) {
    // Walks from the component window to its frame, then to the frame's widget and the graphics
    // frame in it. Each step passes null on, so a window of another kind, or null itself, gives
    // null.
    auto* form = dynamic_cast<TFormComposite*>(AWindow);
    pad::ui::ICompositeFrame* frame = form ? form->Frame() : nullptr;
    auto* window = frame ? dynamic_cast<::widgets::TFrameWindow*>(frame->Widget()) : nullptr;
    return window ? dynamic_cast<::widgets::TGraphicsFrameEx*>(&window->Frame()) : nullptr;
}

}  // namespace

// The hooks ask the add-in for its pad manager, frame factory and URL manager when they run, not
// here, so they see what it has at that time.
void InstallQuotesAddinUi(TZrHQTestAddIn& AAddIn) {
    QuotesUiThread.check();
    // Each hook that captures this holds a count, so the state goes when the last of them is
    // replaced or destroyed.
    auto state = std::make_shared<TUiState>();
    TZrHQTestAddIn* addIn = &AAddIn;
    THQAddinUi& ui = AAddIn.Ui();
    THQAddinWindows& w = AAddIn.Windows();

    ui.MessageBox = &messageBox;
    // The quote layer's boxes offer their own buttons and answer with the
    // one pressed.
    static quotedata::TQtQuoteMessageBox quoteBox;
    // The hook is a raw pointer, which is why the box is static: it has to outlive the add-in.
    ui.QuoteMessageBox = &quoteBox;
    ui.ShowTavroStatus = [](const quotedata::TTavroConnectionStatus& AStatus) {
        core::ui::ExecWatched(new TFrmTavroStatus(QApplication::activeWindow(), AStatus));
    };
    ui.HostPost = &core::QtLoopHostPost;
    ui.HostContext = nullptr;
    installDialogs(AAddIn);
    ui.OpenUrl = &openUrl;
    ui.WorkArea = [] {
        // With no screen attached a 1024x768 area at the origin stands in, so callers always get a
        // usable rectangle.
        QScreen* s = QGuiApplication::primaryScreen();
        const QRect r = s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
        return THQRect{r.x(), r.y(), r.width(), r.height()};
    };
    ui.PostToMain = [](std::function<void()> f) { core::PostToQtLoop(std::move(f)); };
    // The timer ticks inside the Qt boundary while its handle lives; a handle
    // dropped in the timer's own tick stops it at once and frees it later.
    ui.StartTimer = [](std::uint32_t AIntervalMs, std::function<void()> ATick) -> std::shared_ptr<void> {
        // The caller sees only a shared_ptr<void>, but that still carries this deleter, so
        // dropping the last copy is all it takes to end the ticks. Deleting directly would destroy
        // the timer inside its own signal when the tick drops the handle.
        std::shared_ptr<QTimer> timer(new QTimer, [](QTimer* t) {
            t->stop();
            t->deleteLater();
        });
        QObject::connect(timer.get(), &QTimer::timeout, [tick = std::move(ATick)] { core::Guarded(nullptr, tick); });
        timer->start(int(AIntervalMs));
        return timer;
    };
    ui.CreateHQForm = [addIn](IZrContext* AContext, ZrHandle AParent) -> std::unique_ptr<TZrCommandForm> {
        // The page is a child of the parent widget and is also held by the command form, so either
        // can be the one that frees it.
        auto* page = new TFormHQ(AContext, addIn->PadManager(), asWidget(AParent));
        return std::make_unique<THQPageForm>(page, AParent);
    };
    ui.FreePadMainOpen = [state] { return !state->padMain.isNull(); };
    ui.OpenFreePadMain = [state, addIn](IZrContext* AContext) {
        pad::TCompositeWidgetsMgr* mgr = addIn->PadManager();
        // Without a manager nothing opens, and while a panel is up a second call changes nothing,
        // so there is one panel at most.
        if (!mgr || state->padMain)
            return;
        // This frees the audit object of an earlier opening, to which the manager may still point,
        // so its pointer is renewed before the manager is used again.
        state->audit = std::make_unique<TPadAuditLog>(AContext);
        mgr->Audit = state->audit.get();
        auto* panel = pad::ui::TfrmSkinBaseForm::Make<pad::ui::TfrmFreePadMain>(*mgr, addIn->UserConfigPath());
        state->padMain = panel;
        // The host is the state's own: a counted capture would keep the state
        // alive through itself.
        if (state->host)
            state->host->CurrentPage = [owner = state.get()] {
                // Read anew at each call, so the answer is null once the panel has closed and
                // follows the next panel that opens.
                return owner->padMain ? owner->padMain->CurrentPage() : nullptr;
            };
        // "关于" of the panel's services menu runs the terminal's command.
        panel->RunCommand = [context = ZrPtr<IZrContext>(AContext)](int id) {
            if (const ZrPtr<IZrCommand> commands = context ? context->GetCommands() : nullptr)
                commands->DoCommand(static_cast<std::uint32_t>(id), nullptr);
        };
        panel->OnCloseEvent = [state](pad::ui::TfrmFreePadMain* p) {
            // Only the current panel clears the state. It is cleared at once, so FreePadMainOpen
            // answers false and a new panel may open although the old one is not yet destroyed;
            // the delete is deferred because the panel is still inside its own close event.
            if (state->padMain == p) {
                state->padMain = nullptr;
                p->deleteLater();
            }
        };
        mgr->FixPosPrompt();
        panel->SetWindowRect(gfx::rectXYWH(mgr->FreePadMainInitX, mgr->FreePadMainInitY, mgr->FreePadMainInitWidth,
                                           mgr->FreePadMainInitHeight()));
        panel->show();
        // Names and values are parallel lists and must grow together. Two monitors of 1920x1080
        // and 1280x1024 give COUNT, DISP1, DISP2 with 2, 1920x1080, 1280x1024.
        std::vector<std::string> names{"COUNT"}, values{std::to_string(mgr->MonitorInfo().size())};
        int n = 0;
        for (const pad::TMonitorInfo& m : mgr->MonitorInfo()) {
            names.push_back("DISP" + std::to_string(++n));
            values.push_back(std::to_string(m.rcMonitor.width()) + "x" + std::to_string(m.rcMonitor.height()));
        }
        mgr->WriteAudit("ZELMPAD\\MONITORINFO", names, values);
    };

    w.Monitors = &screens;
    // The factory and manager arguments are ignored, since the host already reaches both. The host
    // is read when a window is made, so PadManagerCreated must have run by then.
    auto composite = [state](const ::widgets::TFreePadInfo& i, ::widgets::TGraphicsFrameFactory*,
                             pad::TCompositeWidgetsMgr*) -> QWidget* {
        return pad::ui::TfrmSkinBaseForm::Make<pad::ui::TFormCompositeExt>(linkOf(i), state->host.get());
    };
    w.CompositeClass = composite;
    w.ShortSmartClass = [state](const ::widgets::TFreePadInfo& i, ::widgets::TGraphicsFrameFactory*,
                                pad::TCompositeWidgetsMgr*) -> QWidget* {
        using TShortSmart = quotes::widgets::shortsmart::TfrmShortSmartBase<pad::ui::TFormCompositeExt>;
        return pad::ui::TfrmSkinBaseForm::Make<TShortSmart>(linkOf(i), state->host.get());
    };
    w.WebTVClass = [state, addIn](const ::widgets::TFreePadInfo& i, ::widgets::TGraphicsFrameFactory*,
                                  pad::TCompositeWidgetsMgr*) -> QWidget* {
        return pad::ui::TfrmSkinBaseForm::Make<pad::ui::TfrmCompositeWebTV>(linkOf(i), state->host.get(),
                                                                            addIn->UrlMgr());
    };
    w.FrameOf = &frameOf;
    w.PlaceShortSmart = [state, addIn](QWidget* AWindow) -> ZrHandle {
        AWindow->setGeometry(0, 0, 280, 453);
        // The minimum equals the initial size, so the window can grow but not shrink below its
        // layout.
        AWindow->setMinimumSize(280, 453);
        return reinterpret_cast<ZrHandle>(AWindow);
    };
    w.FreeWindow = [](QWidget* AWindow) {
        // Deleting a widget sends it no close event, so a visible window is closed first to let
        // its close handling run while the object is still whole.
        if (AWindow->isVisible())
            AWindow->close();
        delete AWindow;
    };
    w.ShowIndexBar = [](::widgets::TGraphicsFrameEx& AFrame, IZrContext* AContext) {
        ZrPtr<IZrMasterPage> master = AContext ? AContext->GetActiveMasterPage() : nullptr;
        QWidget* bar = master ? asWidget(master->GetStatusBarHandle()) : nullptr;
        if (!bar)
            return;
        // As a child of the status bar the window goes with it, unless FreeIndexBar deletes it
        // earlier.
        auto* window = new ::widgets::TFrameWindow(AFrame, bar);
        window->setObjectName("IndexBar");
        ZrPtr<IZrCache> cache = AContext->GetCache();
        ZrPtr<IPlovanUser> user = zrQuery<IPlovanUser>(cache ? cache->GetObject("IPlovanUser") : nullptr);
        // A user of login type "8" keeps the bar's height; any other type, or no user at all, gets
        // 47. This comes before the geometry is taken below, so the index window starts at the new
        // height.
        if (!user || user->GetLoginUserType() != "8")
            bar->setFixedHeight(47);
        // Owned by the window, so it needs no variable and no delete of its own.
        new TFillParent(window, bar);
        window->setGeometry(bar->rect());
        window->show();
        bar->update();
    };
    w.FreeIndexBar = [](::widgets::TGraphicsFrameEx& AFrame) { delete ::widgets::TFrameWindow::Of(AFrame); };
    w.CreateInvestHint = [state](IZrContext* AContext) {
        auto* hint = new alerts::TfrmInvestHint(AContext);
        hint->hide();
        // Kept weakly, so the hint stays until FreeInvestHint is called or Qt destroys it.
        state->investHint = hint;
    };
    w.ConnectInvestHint = [state](IZrUnknown* AManager) {
        // Connects only when the manager is of the expected type and the hint still exists, so
        // CreateInvestHint has to come first; otherwise the call does nothing.
        if (auto* m = dynamic_cast<alerts::TZrInvestAssistManager*>(AManager); m && state->investHint)
            alerts::ConnectInvestHint(*m, state->investHint.data());
    };
    // Deleting the hint nulls the guarded pointer, so a second call finds nothing to delete.
    w.FreeInvestHint = [state] { delete state->investHint.data(); };
    w.FrameWindows = [] { return std::make_shared<TFrameWindows>(); };
    // The panel goes now, not at a deferred delete: its destructor writes its
    // options back to the pad manager, which goes right after this.
    w.ClosePadMain = [state] {
        // Closing runs OnCloseEvent, which clears state->padMain, so the panel is remembered here
        // first. The copy is guarded as well and turns null if the panel is destroyed during the
        // close; deleting it now also cancels the deferred delete.
        const QPointer<pad::ui::TfrmFreePadMain> panel = state->padMain;
        if (panel)
            panel->close();
        delete panel.data();
    };

    // The pad's component windows reach the manager through one host.
    w.PadManagerCreated = [state, addIn] {
        // Without a manager neither dialogs nor host are made.
        if (pad::TCompositeWidgetsMgr* mgr = addIn->PadManager()) {
            // The manager's questions and page-file dialogs stand over the
            // pad's panel, which floats on top.
            state->padDialogs = std::make_unique<pad::ui::TPadQtDialogs>(
                [state] { return static_cast<QWidget*>(state->padMain.data()); });
            // A raw pointer: the state owns the dialogs, and PadManagerGoing clears this before
            // freeing them.
            mgr->Dialogs = state->padDialogs.get();
            state->host = std::make_unique<pad::ui::TPadCompositeHost>(*mgr);
            if (::widgets::TGraphicsFrameFactory* factory = addIn->FrameFactory())
                pad::ui::UseFrameFactory(*state->host, *factory);
            // A component's title names the security it shows.
            state->host->StockNameOf = [addIn](const std::string& ACode) -> std::optional<std::string> {
                // The context is asked for at each lookup. A missing context, cache or security
                // gives no name, which the host can tell from an empty one.
                IZrContext* context = addIn->ModuleContext();
                ZrPtr<IZrCache> cache = context ? context->GetCache() : nullptr;
                ZrPtr<IZrSecurity> security = cache ? cache->GetSecurity(ACode) : nullptr;
                if (!security)
                    return std::nullopt;
                return security->GetStockName();
            };
            // A code chosen in a component, or what the user typed into it,
            // is linked as the context's command.
            state->host->CommandOfCode = [addIn](const std::string& ACode) -> std::optional<pad::ui::LinkCommand> {
                IZrContext* context = addIn->ModuleContext();
                ZrPtr<IZrCommand> commands = context ? context->GetCommands() : nullptr;
                return commands ? padLinkCommand(commands->GetCommandByName(ACode)) : std::nullopt;
            };
            state->host->SmartInput = [addIn](gfx::Point AAt,
                                              const std::string& ATyped) -> std::optional<pad::ui::LinkCommand> {
                IZrContext* context = addIn->ModuleContext();
                ZrPtr<IZrMasterPage> master = context ? context->GetActiveMasterPage() : nullptr;
                const QString typed = QString::fromUtf8(ATyped);
                // The empty case has to be turned away here, because the first character is read
                // below.
                if (!master || typed.isEmpty())
                    return std::nullopt;
                // Only the first UTF-16 unit of the typed text is passed on: "600" opens the input
                // with '6', that is 54.
                return padLinkCommand(
                    master->ShowSmartInputEx(TPoint{AAt.x, AAt.y}, anBottomRight, typed.at(0).unicode(), false));
            };
        }
    };
    // The host goes with the manager and the factory it reaches; its
    // windows whose delete is pending let go of their frames first.
    w.PadManagerGoing = [state, addIn] {
        state->host.reset();
        // The manager may outlast the dialogs by a moment, so its pointer is cleared before they
        // are freed.
        if (pad::TCompositeWidgetsMgr* mgr = addIn->PadManager())
            mgr->Dialogs = nullptr;
        state->padDialogs.reset();
    };
}

}  // namespace quotes::addin::ui

void registerStartupQuotesAddin() {
    using quotes::addin::TZrHQTestAddIn;
    shell::TZrCompiledInProcs procs;
    // Registering creates nothing; the add-in is made when the shell calls Create, and a repeated
    // call keeps the existing instance.
    procs.Create = [] { TZrHQTestAddIn::CreateOnce(&quotes::addin::ui::InstallQuotesAddinUi); };
    procs.GetAddIn = []() -> ZrPtr<IZrAddIn> { return ZrPtr<IZrAddIn>(TZrHQTestAddIn::Instance()); };
    procs.Finalize = [] { AddinFinalization(); };
    shell::CompiledInAddIns().Register("PlovanHQ.DLL", std::move(procs));
}

void AddinFinalization() {
    // A standard exception from the teardown ends in the trace, so the global reference below is
    // still released and the shell's own shutdown goes on.
    try {
        quotes::addin::TZrHQTestAddIn::FinalizeModule();
    } catch (const std::exception& e) {
        core::ZrTrace(std::string("[PlovanHQ] AddinFinalization: ") + e.what());
    }
    // The add-in goes with the shell's list, not at the program's exit.
    if (quotes::addin::TZrHQTestAddIn::Instance())
        GlobalAddIn() = nullptr;
}
