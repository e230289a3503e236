/*
 * Implements the IM's main window, which joins the user object, the panes, the tray icon, hot
 * keys, edge docking, idle watching and file transfers. The constructor builds these services;
 * then BuidUI places the panes in a host's widgets, or BuildUI lays them out in this window and
 * may turn docking on, and StartLogOn connects. Tray and hot key callbacks go through the window's
 * message sink, so they are handled from its queue. Minimise and close requests meet in
 * SysCommand, which hides the window or leaves the exit to the owner. The tray picture follows
 * pending messages first and the user's own state otherwise. The destructor takes the parts down
 * in an order set by who refers to whom.
 */
#include "im/ui/ufrmIMMainForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <exception>

#include "core/nimra/uIBaseNimraClient.h"
#include "core/ui/OutsideText.h"
#include "core/ui/QtLoop.h"
#include "core/ui/ZrQtBoundary.h"
#include "core/xml/XmlHelpers.h"
#include "im/common/IMCommon.h"
#include "im/common/IMGlobals.h"
#include "im/common/uIMConfiger.h"
#include "im/common/uIMSetOption.h"
#include "im/common/uZrIMLog.h"
#include "im/data/IMLocalData.h"
#include "im/data/IMSubscribeManagement.h"
#include "im/protocol/uIMClient.h"
#include "im/transfer/uIMFileManager.h"
#include "im/ui/IMDrawing.h"
#include "im/ui/IMTimers.h"
#include "im/ui/uIMChatListFrame.h"
#include "im/ui/uIMChatTransfers.h"
#include "im/ui/uIMDM.h"
#include "im/ui/uIMFriendListFrame.h"
#include "im/ui/uIMHint.h"
#include "im/ui/uIMHook.h"
#include "im/ui/uIMHotKey.h"
#include "im/ui/uIMPortrait.h"
#include "im/ui/uIMRiser.h"
#include "im/ui/uIMScreenCut.h"
#include "im/ui/uIMSysMsgDialogs.h"
#include "im/ui/uIMTray.h"
#include "im/ui/ufrmIMChatBase.h"
#include "im/ui/ufrmIMChatContainer.h"
#include "im/ui/ufrmIMDialogFamily.h"
#include "im/ui/ufrmIMGroupChat.h"
#include "im/ui/ufrmIMGroupInfo.h"
#include "im/ui/ufrmIMMainFrame.h"
#include "im/ui/ufrmIMPersonChat.h"
#include "im/ui/ufrmIMPersonInfo.h"
#include "im/ui/ufrmIMQrySysInfo.h"
#include "im/ui/ufrmSearchSmart.h"
#include "im/user/uIMMainDispatch.h"
#include "im/user/uIMUser.h"

namespace im::ui {

namespace {

// Lets the docking code drive a QTimer through its own interface. The timer is borrowed: it is a
// child of the form and is freed after the form's members.
class TIMMainFormDockTimer : public IIMDockTimer {
public:
    explicit TIMMainFormDockTimer(QTimer& ATimer) : FTimer(ATimer) {}
    void Start(int AIntervalMs) override { FTimer.start(AIntervalMs); }
    void Stop() override { FTimer.stop(); }
    bool Active() const override { return FTimer.isActive(); }

private:
    QTimer& FTimer;
};

}  // namespace

// Gives the docking code its view of the form: position, cursor, screen edge and mouse buttons.
// Place goes through PlaceWindow, so that moves made by docking are not taken for moves by the
// user.
class TIMMainDockWindow : public IIMDockWindow {
public:
    explicit TIMMainDockWindow(TfrmIMMainForm& AForm) : FForm(AForm) {}
    gfx::Rect Bounds() const override {
        const QRect g = FForm.geometry();
        // Right and bottom lie one past the last pixel, so they are computed from the size. With
        // left 100 and width 296 the right side is 396, where QRect::right() would give 395.
        return {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
    }
    void Place(const gfx::Rect& ABounds, bool ATopmost) override { FForm.PlaceWindow(ABounds, ATopmost); }
    gfx::Point Cursor() const override {
        const QPoint p = QCursor::pos();
        return {p.x(), p.y()};
    }
    // Uses the area of all screens together, so with two 1920 pixel screens side by side the edge
    // is at 3840 and the border between them is no edge. Without a screen the answer is 0.
    int ScreenRight() const override {
        const QScreen* s = QGuiApplication::primaryScreen();
        return s ? s->virtualGeometry().left() + s->virtualGeometry().width() : 0;
    }
    bool MouseButtonsDown() const override { return QGuiApplication::mouseButtons() != Qt::NoButton; }

private:
    TfrmIMMainForm& FForm;
};

// A log-on in progress already shows the online picture, and so does a value not listed here. The
// logged-out, closing and unknown states share the offline one.
TIMTrayIndex TrayIconIndexOfState(int AState) {
    switch (AState) {
        case STLOGING:
        case STONLINE:
            return trayOnline;
        case STBUSY:
            return trayBusy;
        case STINTERRUPT:
            return trayInterrupt;
        case STAWAY:
            return trayAway;
        case STHIDE:
            return trayHidden;
        case STOFFLINE:
        case STLOGOUT:
        case STAPPCLOSING:
        case STUNKNOWN:
            return trayOffline;
        default:
            return trayOnline;
    }
}

// A capture needs a chat to go to and at least 2 pixels each way. A plain click, say 1 x 1, is
// therefore not passed on.
bool CaptureHandedOn(std::uint32_t AChatId, int AWidth, int AHeight) {
    return AChatId != 0 && AWidth >= 2 && AHeight >= 2;
}

// The last state is restored when the option asks for it. The stored number may be anything, so it
// is cast only after matching one of the five states a user can choose; otherwise the user comes
// up online.
TIMUserState StatusAfterLogOn() {
    TIMSetOption& options = TIMSetOption::CreateIMSetOption();
    if (!options.GetBooleanOption("CurStatus"))
        return STONLINE;
    const int last = options.GetIntOption("LASTSTATUS");
    switch (last) {
        case STBUSY:
        case STINTERRUPT:
        case STAWAY:
        case STHIDE:
        case STONLINE:
            return static_cast<TIMUserState>(last);
        default:
            return STONLINE;
    }
}

// --- construction ---------------------------------------------------------------------

TfrmIMMainForm::TfrmIMMainForm(TIMMainFormSettings ASettings, QWidget* AParent)
    : TIMBaseForm(AParent), FSettings(ASettings) {
    // The target and the sink come first, because the user, tray and hot keys made below are given
    // the sink or a copy of it.
    FTarget.setExceptionHandler([](std::exception_ptr AError) { WriteIMLogException("TfrmIMMainForm", AError); });
    FSink = MakeTargetSink(FTarget.handle(), [this](TIMWindowMessage& AMessage) { WndProc(AMessage); });
    if (QCoreApplication::instance())
        FTarget.setHostExecutor(core::QtLoopHostPost, nullptr);
    PanesFactory = DefaultMainFormPanesFactory();
    setObjectName("frmIMMainForm");
    resize(296, 573);
    setMinimumSize(260, 400);
    setMaximumSize(2000, 2000);
    ApplyCaptionSkin();
    WriteIMLog("TfrmIMMainForm.AfterConstruction------------");
    SetIMBrowserVersion(ReadIEVersion());

    // The title strip's buttons follow the hiding rules.
    QObject::disconnect(btnMin(), nullptr, this, nullptr);
    QObject::disconnect(btnRestore(), nullptr, this, nullptr);
    QObject::disconnect(btnClose(), nullptr, this, nullptr);
    // The base class's connections were cut above, so a click runs just the handler given here.
    // Close goes through SysCommand, which may hide the window instead.
    QObject::connect(btnMin(), &QToolButton::clicked, this,
                     [this] { core::Guarded(this, [&] { btnMinimizeClick(); }); });
    QObject::connect(btnRestore(), &QToolButton::clicked, this,
                     [this] { core::Guarded(this, [&] { btnRestoreMaxClick(); }); });
    QObject::connect(btnClose(), &QToolButton::clicked, this,
                     [this] { core::Guarded(this, [&] { SysCommand(scClose); }); });

    // Created but not started: RefreshTrayNotice starts it when something is waiting.
    tmrFlashTray = new QTimer(this);
    tmrFlashTray->setInterval(FSettings.FlashIntervalMs);
    QObject::connect(tmrFlashTray, &QTimer::timeout, this,
                     [this] { core::Guarded(this, [&] { tmrFlashTrayTimer(); }); });
    // The docking starts the shrink timer with its interval.
    tmrShrink = new QTimer(this);
    tmrRefresh = new QTimer(this);
    tmrRefresh->setInterval(FSettings.Dock.RefreshIntervalMs);
    // The docking object keeps to the window and timer adapters passed to it, so both have to
    // exist before it is made.
    FShrinkTimer = std::make_unique<TIMMainFormDockTimer>(*tmrShrink);
    FDockWindow = std::make_unique<TIMMainDockWindow>(*this);
    FDocking = std::make_unique<TIMDocking>(*FDockWindow, *FShrinkTimer, FSettings.Dock);
    QObject::connect(tmrShrink, &QTimer::timeout, this,
                     [this] { core::Guarded(this, [&] { FDocking->ShrinkStep(); }); });
    QObject::connect(tmrRefresh, &QTimer::timeout, this, [this] {
        core::Guarded(this, [&] {
            if (!FDockingActive)
                return;
            // Carries out a topmost change that PlaceWindow put off during a drag, once the mouse
            // buttons are up.
            if (FPendingTopmost && !FDockWindow->MouseButtonsDown())
                PlaceWindow(FDockWindow->Bounds(), *FPendingTopmost);
            FDocking->CheckDockedWindow();
        });
    });
    // Runs whether or not docking is in use; while FDockingActive is false its handler returns at
    // once.
    tmrRefresh->start();

    IMDialogs();
    // The pop-up notices' clicks come back here (2050, 3034).
    TIMRiserManager::Instance().SetMainWindowSink(Sink());
    CreateTray();
    FIMState = TIMState{};
    // If a host has already made the user, this window neither owns one nor sets up file
    // transfers. FUserOwned records the difference for CloseAllIMForms.
    if (!GetIMUser()) {
        FUser = std::make_unique<TIMUser>(Sink());
        FUserOwned = true;
        CreateFileTransfers();
    }
    FHooker = std::make_unique<TIMHooker>(MakeX11LastInputSource());
    // The idle watch may switch between online and away. Other states it reports are not applied.
    FHooker->OnStateChange = [this](TIMUserState AState) {
        if (AState == STONLINE || AState == STAWAY)
            ChangeOwnStatus(AState);
    };
    // Holds a reference to the hooker, so the destructor deletes it before the hooker.
    FIdleWatch = new TIMIdleWatch(*FHooker, this);
    FHooker->InitHook();
    FHotKeys = std::make_unique<TIMHotKeys>(
        [sink = FSink](const TIMMessage& AMessage) {
            sink(MakeIMMessage(AMessage.Msg, AMessage.WParam, AMessage.LParam));
        },
        kIMChatHotKeyTag, FSettings.KeyGrabber);
    // Both slots start at -1, before the Register calls below take them.
    FRegistChatKeyId = -1;
    FRegistScreenCutId = -1;
    RegisterMsgHotKey();
    RegisterScreenCutHotKey();
    WriteIMLog("-----------TfrmIMMainForm.AfterConstruction");
}

// Nothing may leave a destructor, so errors are caught and logged. A throw skips the steps after
// it inside the block, while the smart pointer members are still freed by their own destructors.
TfrmIMMainForm::~TfrmIMMainForm() {
    try {
        UnregisterHotKeySlot(FHotKeys.get(), FRegistChatKeyId);
        UnregisterHotKeySlot(FHotKeys.get(), FRegistScreenCutId);
        // Timers stop first, so that no tick reaches a part that is already gone.
        tmrFlashTray->stop();
        tmrShrink->stop();
        tmrRefresh->stop();
        FIMInfoDisplay.reset();
        // The subscriptions are cancelled while the user and the panes still exist; the manager
        // itself is freed further down.
        if (TIMSubscribeManagement* subs = GetIMSubscribeManagement())
            subs->UnSubscribeAllItems();
        if (FUser)
            FUser->LogOut();
        delete FIdleWatch;
        FIdleWatch = nullptr;
        FHooker.reset();
        FPanes.reset();
        // The chat windows go with the user; then the transfers they used.
        FUser.reset();
        // The file manager was built on the events of FTransfers, so it has to go before them.
        FFileManager.reset();
        FTransfers.reset();
        FreeIMSubscribeManagement();
        FreeIMDialogs();
        TIMGroupInfoForm::FreeAllGroupInfoForms();
        FreePersonInfoForms();
        // The handlers capture this window, so they are taken off before the tray is released.
        if (FTray)
            FTray->UnRegistTrayMessageEvent(FTrayMessageEventId);
        FTray.reset();
        FHotKeys.reset();
        TIMRiserManager::FreeRiserManager();
        // Comes last, to catch the forms that the steps above left open.
        CloseAllIMForms();
    } catch (const std::exception& e) {
        WriteIMLog(std::string("TfrmIMMainForm.Destroy: ") + e.what());
    } catch (...) {
        WriteIMLog("TfrmIMMainForm.Destroy: unknown exception");
    }
}

// Sets built-in defaults first and then lets the skin override them. Each early return leaves the
// defaults from there on, so without a skin the caption stays hidden and the drawn logo shows.
void TfrmIMMainForm::ApplyCaptionSkin() {
    SetFormCaption("iZelm平台");
    QLabel* caption = lblFormCaption();
    caption->setVisible(false);
    QFont font(QString::fromUtf8("微软雅黑"));
    font.setBold(true);
    font.setPixelSize(12);
    caption->setFont(font);
    // The logo: drawn here, 86 x 19, left in the title strip; a press drags the window.
    FLogo = new QLabel(pnlTitle());
    FLogo->setObjectName("imgLogo");
    FLogo->setFixedSize(86, 19);
    QPixmap logo(86, 19);
    logo.fill(Qt::transparent);
    {
        QPainter p(&logo);
        QFont f(QString::fromUtf8("Tahoma"));
        f.setBold(true);
        f.setPixelSize(15);
        p.setFont(f);
        p.setPen(QColor(30, 80, 160));
        p.drawText(QRect(0, 0, 86, 19), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8("iZelm"));
    }
    FLogo->setPixmap(logo);
    FLogo->installEventFilter(this);
    // The logo 30 pixels in: behind the title icon when it shows.
    auto* gap = new QWidget(pnlTitle());
    gap->setFixedWidth(28);
    if (auto* bar = qobject_cast<QBoxLayout*>(pnlTitle()->layout())) {
        // With the icon at index 0 the gap goes to 1 and the logo to 2. If the icon is not in the
        // layout, indexOf gives -1 and both go to the front.
        const int at = bar->indexOf(imgIcon()) + 1;
        bar->insertWidget(at, gap);
        bar->insertWidget(at + 1, FLogo, 0, Qt::AlignVCenter);
    }
    TConfigerData& skin = TConfigerData::CreateConfigData();
    if (!skin.IsAvaiable())
        return;
    // A missing element gives a null node whose child() is null again, so one test after the chain
    // is enough.
    const pugi::xml_node area = skin.FirstNode().child("TfrmIMMainForm").child("captionarea");
    if (!area)
        return;
    if (const pugi::xml_node n = area.child("icon")) {
        imgIcon()->setVisible(core::GetXMLDOMAttrBool(n, "visible"));
        // Tests isHidden because isVisible is still false while the window itself has not been
        // shown, as here during construction.
        if (!imgIcon()->isHidden()) {
            imgIcon()->setPixmap(windowIcon().pixmap(16, 16));
            gap->setFixedWidth(3);
        }
    }
    if (const pugi::xml_node n = area.child("imglogo"))
        FLogo->setVisible(core::GetXMLDOMAttrBool(n, "visible"));
    const pugi::xml_node n = area.child("caption");
    if (!n)
        return;
    const bool visible = core::GetXMLDOMAttrBool(n, "visible");
    caption->setVisible(visible);
    if (!visible)
        return;
    core::ui::SetOutsideText(caption, QString::fromUtf8(n.attribute("text").value()));
    const std::string name = n.attribute("fontname").value();
    const std::string color = n.attribute("fontcolor").value();
    QFont f = caption->font();
    // A skin's size beyond what a title strip holds is held at its bounds.
    constexpr int kMinCaptionSize = 1, kMaxCaptionSize = 72;
    // A missing size keeps the current one. A fontsize of 200 becomes 72, and 0 becomes 1, since a
    // font needs a positive pixel size.
    f.setPixelSize(std::clamp(core::GetXMLDOMAttrInt(n, "fontsize", f.pixelSize()), kMinCaptionSize, kMaxCaptionSize));
    if (!name.empty())
        f.setFamily(QString::fromUtf8(name));
    caption->setFont(f);
    if (!color.empty()) {
        // A decimal 0x00BBGGRR colour.
        const unsigned long c = std::strtoul(color.c_str(), nullptr, 10);
        QPalette p = caption->palette();
        // Red sits in the lowest byte: 255 gives pure red, and 16711680 (0xFF0000) gives pure
        // blue.
        p.setColor(QPalette::WindowText, QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
        caption->setPalette(p);
    }
}

// Events handled here return true and go no further. A press on the logo hands the drag to the
// window system, which needs a native window, so before one exists the press falls through to the
// base class.
bool TfrmIMMainForm::eventFilter(QObject* AWatched, QEvent* AEvent) {
    // A double click on the title toggles maximised as the restore button does, undocking.
    if ((AWatched == pnlTitle() || AWatched == lblFormCaption()) && AEvent->type() == QEvent::MouseButtonDblClick) {
        btnRestoreMaxClick();
        return true;
    }
    if (AWatched == FLogo && AEvent->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(AEvent)->button() == Qt::LeftButton && windowHandle()) {
        windowHandle()->startSystemMove();
        return true;
    }
    return TIMBaseForm::eventFilter(AWatched, AEvent);
}

// Needs a client and a user made by this window; otherwise no transfers exist and Transfers users
// must cope with null. The events object is made first because the manager is built on it.
void TfrmIMMainForm::CreateFileTransfers() {
    TIMClient* client = GetIMClient();
    if (!client || !FUser)
        return;
    FTransfers = std::make_unique<TIMChatTransfers>();
    FFileManager = std::make_unique<TIMFileManager>(*client, FTarget.handle(), FTransfers->Events());
    // Read from the options at each call, so a changed setting takes effect at once. The receive
    // folder below is read a single time.
    FFileManager->RecvFileType = [] { return TIMSetOption::CreateIMSetOption().GetIntOption("RecvFileType"); };
    FFileManager->IsPicturePeer = [](std::uint32_t AUserId) {
        TIMUser* user = GetIMUser();
        return user && (user->ChatManager().SearchAChat(AUserId) || user->FriendManager().SearchFriend(AUserId));
    };
    // The two callbacks above are set before the manager is started.
    FFileManager->InitCallBack();
    FTransfers->SetManager(FFileManager.get());
    FTransfers->ReceiveFolder = TIMSetOption::CreateIMSetOption().GetStrOption("RecvFilePath");
    FTransfers->PictureFolder = IMTempDir();
    // Opens the chat as a person chat when the user is known and with ctNone otherwise. Without an
    // IM user there is no window to give.
    FTransfers->OnOpenChat = [](std::uint32_t AUserId) -> TIMChatBaseForm* {
        TIMUser* user = GetIMUser();
        if (!user)
            return nullptr;
        return ChatWindowOf(user->ChatManager().CreateChatForm(
            user->FriendManager().SearchPerson(AUserId) ? ctPerson : ctNone, AUserId));
    };
}

// Works once: with panes already made, or without a factory, the call does nothing.
void TfrmIMMainForm::CreatePanes(QWidget* AFunParent) {
    if (!PanesFactory || FPanes)
        return;
    TIMMainFormPanesHooks hooks;
    hooks.OnConnectChanged = [this](bool AValue) { SetIsConnect(AValue); };
    hooks.OnLogEvent = [this] { StartLogOn(); };
    hooks.Main = Sink();
    // The file manager hook may be asked after the window is gone and then answers null. The hooks
    // that capture this rely on the panes going before the window.
    QPointer<TfrmIMMainForm> self = this;
    hooks.FileManager = [self]() -> TIMFileManager* { return self ? self->FFileManager.get() : nullptr; };
    FPanes = PanesFactory(AFunParent, std::move(hooks));
}

// The embedded form of the interface, where a host supplies the parents. Unlike BuildUI it adds no
// tray items for the window and does not turn docking on.
void TfrmIMMainForm::BuidUI(QWidget* AInfoParent, QWidget* AFunParent, QWidget* ADetailParent, QWidget*) {
    auto display = std::make_unique<TIMSingleInfoDisplayer>(
        [this](TIMStates AStates, const TStateValue& AValue) { PublishOwnState(AStates, AValue); }, tfmInplace);
    display->SetParent(AInfoParent);
    // In a laid-out host the band follows its width.
    if (display->Frame() && AInfoParent && AInfoParent->layout())
        AInfoParent->layout()->addWidget(display->Frame());
    FIMInfoDisplay = std::move(display);
    CreatePanes(AFunParent);
    // The IM's dialogs stay over the panel.
    SetIMHostWidget(AFunParent);
    // The chats open in place, as pages of a tabbed container in the chat area.
    if (TIMUser* user = GetIMUser(); user && ADetailParent) {
        // The displayer is handed to the chat manager, which owns it from here. Without a detail
        // parent or a user this step is left out.
        auto displayer = std::make_unique<TIMMultiChatFormsDisplayer>();
        displayer->AssociateParent(ADetailParent);
        user->ChatManager().AssociateDiplay(std::move(displayer));
    }
    RegisterChatFormFactories();
}

// The stand-alone form of the interface: an info band on top and the panes below it, both inside
// this window.
void TfrmIMMainForm::BuildUI() {
    WriteIMLog("TfrmIMMainForm.CreateMainFrame!");
    auto* layout = new QVBoxLayout(pnlMain());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* info = new QWidget(pnlMain());
    info->setObjectName("pnlInfo");
    auto* infoLayout = new QVBoxLayout(info);
    infoLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(info);
    auto* fun = new QWidget(pnlMain());
    fun->setObjectName("pnlFun");
    auto* funLayout = new QVBoxLayout(fun);
    funLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(fun, 1);
    auto display = std::make_unique<TIMSingleInfoDisplayer>(
        [this](TIMStates AStates, const TStateValue& AValue) { PublishOwnState(AStates, AValue); }, tfmSingle);
    display->SetParent(info);
    if (display->Frame()) {
        // The band is held at the displayer's height, so all remaining height goes to the panes,
        // which have the stretch factor.
        info->setFixedHeight(display->Frame()->height());
        infoLayout->addWidget(display->Frame());
    }
    FIMInfoDisplay = std::move(display);
    CreatePanes(fun);
    SetIMHostWidget(this);
    RegisterChatFormFactories();
    AddStandAloneTrayItems();
    FDockingActive = FSettings.DockingAllowed;
    // Docking depends on placing the window at given coordinates, which a Wayland client cannot do
    // for itself.
    if (FDockingActive && QGuiApplication::platformName() == QLatin1String("wayland")) {
        FDockingActive = false;
        WriteIMLog("Wayland: edge docking off (windows cannot be placed)");
    }
}

void TfrmIMMainForm::Run() { StartLogOn(); }

void TfrmIMMainForm::StartLogOn() {
    if (ZrPtr<IBaseNimraClient> client = IMBaseNimraClient(); client && !client->GetConnected())
        client->Connect(false);
    // The client's messages are routed to this window before the panes and the user start. The
    // callback holds a copy of the sink, not the window.
    if (TIMClient* client = GetIMClient())
        client->SetMainFormHandle([sink = FSink](std::uint32_t AMessage) { sink(MakeIMMessage(AMessage)); });
    if (FPanes)
        FPanes->StartLog();
    if (TIMUser* user = GetIMUser())
        user->Start();
}

void TfrmIMMainForm::RegisterChatFormFactories() {
    // The person chats get this window's transfers while it lives.
    QPointer<TfrmIMMainForm> self = this;
    // The factory can outlive this window, so it goes through the guarded pointer and then makes
    // chats without transfers.
    TIMFormManager::Instance().SetChatFormFactory([self](const TIMChatFormInfo& AInfo) {
        return CreatePersonChatForm(AInfo, self ? self->Transfers() : nullptr);
    });
    RegisterGroupChatForms(Sink());
}

// --- window states and hiding ---------------------------------------------------------

void TfrmIMMainForm::SysCommand(TIMSysCommand ACommand) {
    FThread.check();
    switch (ACommand) {
        case scMinimize:
            FIMState.IsHidden = true;
            hide();
            break;
        case scClose:
            // With the close-to-tray setting a close request just hides the window. During a
            // shutdown it must get through, so the setting is ignored then.
            if (FIMState.IsCloseMin && !FIMState.IsShutdowning)
                SysCommand(scMinimize);
            else
                FormClose();
            break;
        case scRestore:
            RestoreMainWindow();
            break;
    }
}

// Without a handler for the exit event a close request has no effect.
void TfrmIMMainForm::FormClose() {
    // The window never closes itself; its owner decides.
    if (NotifyExitEvent)
        NotifyExitEvent();
}

void TfrmIMMainForm::btnMinimizeClick() {
    FIMState.IsHidden = true;
    // A window shrunk at the screen edge is brought back first, so that it is not hidden in its
    // shrunk form.
    if (FDocking->IsShrink())
        FDocking->SetShrink(false);
    // Hiding waits for the event loop, after the click has been dealt with. The timer is bound to
    // this window and is dropped if the window goes first.
    QTimer::singleShot(0, this, [this] { core::Guarded(this, [&] { SysCommand(scMinimize); }); });
}

void TfrmIMMainForm::btnRestoreMaxClick() {
    btnRestoreClick();
    FDocking->SetShrink(false);
}

// Clears just the minimised bit, so a window that was maximised before comes back maximised.
void TfrmIMMainForm::RestoreMainWindow() {
    if (windowState() & Qt::WindowMinimized)
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    FIMState.IsHidden = false;
}

// The list gets the focus only when the main frame is showing, not while another page such as the
// log-on is up.
void TfrmIMMainForm::ActivateMainWindow() {
    raise();
    activateWindow();
    if (FPanes && FPanes->MainFrame() && FPanes->MainFrame()->isVisible())
        FPanes->FocusList();
}

// While a modal dialog is open it is raised instead and the window stays as it is.
void TfrmIMMainForm::ShowHideToggle() {
    if (CheckAllModalForm())
        return;
    if (!isVisible() || (windowState() & Qt::WindowMinimized)) {
        RestoreMainWindow();
        ActivateMainWindow();
    } else {
        FIMState.IsHidden = true;
        hide();
    }
}

// Brings an open modal dialog to the front and answers true, which tells the caller to drop its
// own action. The IM's own forms are searched first, then whatever Qt holds as the active modal
// widget, such as a message box.
bool TfrmIMMainForm::CheckAllModalForm() {
    auto raiseModal = [](QWidget* AForm) {
        AForm->raise();
        AForm->activateWindow();
        QApplication::alert(AForm);
    };
    for (auto& [id, form] : GetIMFormList())
        if (form && form != this && form->isModal() && form->isVisible()) {
            raiseModal(form);
            return true;
        }
    if (QWidget* modal = QApplication::activeModalWidget()) {
        raiseModal(modal);
        return true;
    }
    return false;
}

// An open modal dialog refuses the exit. With the ExitConfirm option on, a missing confirm handler
// counts as a refusal too.
bool TfrmIMMainForm::TryExit() {
    if (CheckAllModalForm())
        return false;
    if (!TIMSetOption::CreateIMSetOption().GetBooleanOption("ExitConfirm"))
        return true;
    const auto& confirm = TIMDialogService::Instance().Confirm;
    return confirm && confirm("是否确认退出iZelm？");
}

void TfrmIMMainForm::DoMainFormMove() {
    if (FPanes)
        FPanes->HideSearchForm();
}

void TfrmIMMainForm::InformActiveMsg(bool AActive, QWidget* AOther) {
    if (AActive || !FPanes)
        return;
    // The search form stays up when it is the one that took the activation; otherwise it would
    // vanish as the user clicks into it.
    if (!AOther || AOther != FPanes->SearchForm())
        FPanes->HideSearchForm();
}

void TfrmIMMainForm::CloseAllIMForms() {
    // Collects first and deletes afterwards, because deleting forms may change the list being
    // walked. The guarded pointers also cover a form that goes with one deleted before it.
    std::vector<QPointer<TIMBaseForm>> forms;
    for (auto& [id, form] : GetIMFormList())
        // Chat windows of a user this window did not make stay with their manager.
        if (form && form != this && (FUserOwned || !dynamic_cast<TIMChatBaseForm*>(form.data())))
            forms.push_back(form);
    for (QPointer<TIMBaseForm>& form : forms)
        if (form) {
            form->hide();
            delete form.data();
        }
}

void TfrmIMMainForm::reject() {
    // Esc does not close the engine window: only the hiding rules and its owner do.
}

// The event is refused so that Qt does not close the window by itself; SysCommand then decides
// between hiding and leaving.
void TfrmIMMainForm::closeEvent(QCloseEvent* AEvent) {
    AEvent->ignore();
    SysCommand(scClose);
}

// Minimising through the window system ends as hiding, like the window's own button. It is
// deferred so that the window is not hidden inside its own state change.
void TfrmIMMainForm::changeEvent(QEvent* AEvent) {
    TIMBaseForm::changeEvent(AEvent);
    if (AEvent->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized))
        QTimer::singleShot(0, this, [this] { core::Guarded(this, [&] { SysCommand(scMinimize); }); });
}

// Losing the activation may hide the search form. Gaining it posts a message instead of moving the
// focus at once, and the base class still sees both events.
bool TfrmIMMainForm::event(QEvent* AEvent) {
    if (AEvent->type() == QEvent::WindowDeactivate) {
        InformActiveMsg(false, QApplication::activeWindow());
    } else if (AEvent->type() == QEvent::WindowActivate && QGuiApplication::mouseButtons() == Qt::NoButton) {
        // Activated by the window system (the keys, the task bar): the list
        // takes the focus; a click puts it where it was aimed instead.
        PostMessage(MakeIMMessage(WM_IMMAIN_ACTIVATED));
    }
    return TIMBaseForm::event(AEvent);
}

// --- docking ---------------------------------------------------------------------------

void TfrmIMMainForm::PlaceWindow(const gfx::Rect& ABounds, bool ATopmost) {
    // setGeometry and show can call moveEvent and resizeEvent straight away. While this flag is
    // set they return early, so docking does not react to its own placement.
    FPlacing = true;
    const bool topmost = windowFlags() & Qt::WindowStaysOnTopHint;
    // A new placement replaces an older postponed topmost change; the branch below stores a new
    // one if it is needed.
    FPendingTopmost.reset();
    if (topmost != ATopmost && isVisible() && FDockWindow->MouseButtonsDown()) {
        // A flag change re-creates the native window, which would end the
        // user's drag: it waits for the buttons to come up.
        FPendingTopmost = ATopmost;
    } else if (topmost != ATopmost && isVisible()) {
        // A flag change re-creates the native window: shown again, not activated.
        setAttribute(Qt::WA_ShowWithoutActivating, true);
        setWindowFlag(Qt::WindowStaysOnTopHint, ATopmost);
        show();
        setAttribute(Qt::WA_ShowWithoutActivating, false);
    }
    // The position is applied even when the topmost change has been put off.
    setGeometry(ABounds.left, ABounds.top, ABounds.width(), ABounds.height());
    FPlacing = false;
}

void TfrmIMMainForm::moveEvent(QMoveEvent* AEvent) {
    TIMBaseForm::moveEvent(AEvent);
    if (FPlacing || !FDockingActive || !isVisible())
        return;
    // With a button down the user is dragging, and docking decides about the new position. If it
    // answers with other bounds, handling ends here.
    if (FDockWindow->MouseButtonsDown()) {
        const gfx::Rect now = FDockWindow->Bounds();
        if (FDocking->Moving(now) != now)
            return;
    } else {
        const gfx::Rect now = FDockWindow->Bounds();
        const gfx::Point p = FDocking->ClampPosition({now.left, now.top});
        // A move that no mouse made is corrected to the allowed position. If the window is at
        // (-20, 30) and the clamp gives (0, 30), the bounds are shifted by (20, 0) and the size
        // stays.
        if (p.x != now.left || p.y != now.top)
            PlaceWindow(now.offset(p.x - now.left, p.y - now.top), windowFlags() & Qt::WindowStaysOnTopHint);
    }
    DoMainFormMove();
}

// Acts only while the user drags a border. Docking may correct the size, and the present topmost
// flag is passed back so that the window is not re-created.
void TfrmIMMainForm::resizeEvent(QResizeEvent* AEvent) {
    TIMBaseForm::resizeEvent(AEvent);
    if (FPlacing || !FDockingActive || !isVisible() || !FDockWindow->MouseButtonsDown())
        return;
    const gfx::Rect now = FDockWindow->Bounds();
    const TIMSizingResult r = FDocking->Sizing(now);
    if (r.Rect != now)
        PlaceWindow(r.Rect, windowFlags() & Qt::WindowStaysOnTopHint);
    DoMainFormMove();
}

// --- tray and status -------------------------------------------------------------------

IIMTrayEvent* TfrmIMMainForm::GetTrayEventInf() const { return FTray.get(); }

bool TfrmIMMainForm::TrayFlashing() const { return tmrFlashTray && tmrFlashTray->isActive(); }

void TfrmIMMainForm::SetTrayPicture(int AIndex) {
    FTrayIcon = AIndex;
    TrayShow();
}

void TfrmIMMainForm::ShowTrayStateIcon(TIMUserState AState) { SetTrayPicture(TrayIconIndexOfState(AState)); }

// Chooses what the tray shows by priority: a waiting system message, then the last unread chat,
// then the user's own state. It is called again after messages are taken, so the picture follows
// the queues.
void TfrmIMMainForm::RefreshTrayNotice() {
    TIMUser* user = GetIMUser();
    if (!user)
        return;
    if (user->MsgManager().GetRecentSysMsg()) {
        FFlashIcon = traySystem;
        FTrayHint = "系统消息";
        // The flash picture itself appears at the next tick; TrayShow here already updates the
        // hint. Starting a running timer restarts its interval.
        tmrFlashTray->start();
        TrayShow();
        return;
    }
    // The chat's portrait is remembered by its id and looked up when TrayShow draws it.
    if (const std::optional<TIMTrayTip> tip = user->ChatManager().GetLastChatIcon()) {
        FTrayHint = tip->Name;
        FFlashIcon = kTrayPortrait;
        FFlashPortrait = tip->HeadPicId;
        tmrFlashTray->start();
        TrayShow();
        return;
    }
    FTrayHint = "iZelm";
    // Stopped before the state icon is set, otherwise the next tick would cover it.
    tmrFlashTray->stop();
    ShowTrayStateIcon(user->UserState());
}

// Shows the notice and the blank picture in turn, so a full blink takes two intervals.
void TfrmIMMainForm::tmrFlashTrayTimer() {
    SetTrayPicture(FFlash ? FFlashIcon : kTrayBlank);
    FFlash = !FFlash;
}

// The base class goes first, since UpdateTrayStatusItems asks IsConnect for the new value.
void TfrmIMMainForm::SetIsConnect(bool AValue) {
    TIMBaseForm::SetIsConnect(AValue);
    TIMUser* user = GetIMUser();
    if (user)
        user->ChatManager().SetIsConnect(AValue);
    UpdateTrayStatusItems();
    if (AValue) {
        RefreshTrayNotice();
    } else {
        // Offline nothing flashes. The state picture is shown, or the offline one when there is no
        // user.
        tmrFlashTray->stop();
        ShowTrayStateIcon(user ? user->UserState() : STOFFLINE);
    }
}

void TfrmIMMainForm::PublishOwnState(TIMStates AStates, const TStateValue& AStateValue) {
    if (TIMUser* user = GetIMUser())
        user->BroadcastState(AStates, AStateValue);
}

// Tells the others and updates the info band, so a state picked from the tray or set by the idle
// watch shows in the window too.
void TfrmIMMainForm::ChangeOwnStatus(TIMUserState AState) {
    PublishOwnState(stState, TStateValue{AState, {}, 0});
    if (FIMInfoDisplay)
        FIMInfoDisplay->UpdateUserStatus(AState);
}

void TfrmIMMainForm::TrayStateItemClick(std::int32_t AMenuId) {
    // In the same order as the items in CreateTray, since the two are matched by index. The third
    // item, index 2, is STBUSY; a new state has to be put in both places.
    static constexpr TIMUserState kStates[5] = {STONLINE, STHIDE, STBUSY, STINTERRUPT, STAWAY};
    for (std::size_t i = 0; i < FTrayStateMenuItemId.size(); ++i)
        if (FTrayStateMenuItemId[i] >= 0 && FTrayStateMenuItemId[i] == AMenuId) {
            ChangeOwnStatus(kStates[i]);
            return;
        }
}

// Takes one system message per call, and opens chats only when none is left. With two system
// messages and a chat waiting, the chats come up at the third call.
bool TfrmIMMainForm::ShowNextPendingMessage() {
    TIMUser* user = GetIMUser();
    if (!user)
        return false;
    bool shown = false;
    try {
        if (std::optional<TIMSysQueueEntry> entry = user->MsgManager().AttainASysMsg()) {
            // The record travels in a posted message, so its dialog opens from the queue after
            // this method has returned.
            PostMessage(MakeIMMessage(entry->Tag, 0, 0, TIMQueuedSysRecord(entry->Data)));
            shown = true;
        } else {
            shown = user->ChatManager().DisplayAllChatForm();
        }
    } catch (...) {
        // The entry may already have been taken from the queue, so the tray is brought up to date
        // before the error goes on.
        RefreshTrayNotice();
        throw;
    }
    RefreshTrayNotice();
    return shown;
}

// True means the double click has been used, either to raise a modal dialog or to show a message.
bool TfrmIMMainForm::TrayDoubleClick(std::int64_t AMouseMessage) {
    if (AMouseMessage != WM_LBUTTONDBLCLK)
        return false;
    return CheckAllModalForm() || ShowNextPendingMessage();
}

bool TfrmIMMainForm::StandAloneTrayDoubleClick(std::int64_t AMouseMessage) {
    if (AMouseMessage != WM_LBUTTONDBLCLK)
        return false;
    // Without a connection the click simply brings up the window and counts as used.
    if (!IsConnect()) {
        RestoreMainWindow();
        ActivateMainWindow();
        return true;
    }
    // Connected, a hidden window is restored and one fully on screen is minimised. A window shrunk
    // at the edge and not forced out falls through both cases to the SetForceShow below.
    if (FIMState.IsHidden) {
        RestoreMainWindow();
        ActivateMainWindow();
    } else if (FDocking->IsForceShow() || !FDocking->IsShrink()) {
        // Covered here means hidden or minimised: other programs' windows cannot be seen.
        if (!isVisible() || (windowState() & Qt::WindowMinimized)) {
            RestoreMainWindow();
            ActivateMainWindow();
        } else {
            QTimer::singleShot(0, this, [this] { core::Guarded(this, [&] { SysCommand(scMinimize); }); });
        }
    }
    if (FDocking->IsShrink())
        FDocking->SetForceShow(true);
    return false;
}

// --- tray icon and hot keys ------------------------------------------------------------

void TfrmIMMainForm::CreateTray() {
    // The icon's callback message comes back through the window's queue.
    FTray = std::make_unique<TIMTray>([sink = FSink](const TIMMessage& AMessage) {
        sink(MakeIMMessage(AMessage.Msg, AMessage.WParam, AMessage.LParam));
    });
    FTray->SetupTrayIcon();
    FTrayStateParentId = FTray->RegistAMenuItem("我的状态", -1, {}, nullptr);
    // A parent id of -1 means the submenu was not registered, so its items are left out.
    if (FTrayStateParentId != -1) {
        static constexpr struct {
            const char* Caption;
            std::int32_t Image;
        } kItems[5] = {{"我在线上", 1}, {"隐身", 6}, {"忙碌", 2}, {"请勿打扰", 3}, {"离开", 4}};
        for (std::size_t i = 0; i < 5; ++i)
            FTrayStateMenuItemId[i] = FTray->RegistAMenuItem(kItems[i].Caption, kItems[i].Image, {FTrayStateParentId},
                                                             [this](std::int32_t AId) { TrayStateItemClick(AId); });
    }
    // A result of -1 in the message marks the double click as handled. The id is kept so that the
    // destructor can take the handler off again.
    FTrayMessageEventId.push_back(FTray->RegistATrayMessageEvent({true, [this](void*, TIMMessage& AMessage) {
                                                                      if (TrayDoubleClick(AMessage.LParam))
                                                                          AMessage.Result = -1;
                                                                  }}));
}

// Added by BuildUI alone, because an embedded window has no show, hide or exit of its own. The
// double click handler is registered next to the one from CreateTray.
void TfrmIMMainForm::AddStandAloneTrayItems() {
    if (!FTray)
        return;
    FTray->RegistAMenuItem("显示/隐藏主窗体", -1, {}, [this](std::int32_t) { ShowHideToggle(); });
    FTray->RegistAMenuItem("退出", -1, {}, [this](std::int32_t) { FormClose(); });
    FTrayMessageEventId.push_back(FTray->RegistATrayMessageEvent({true, [this](void*, TIMMessage& AMessage) {
                                                                      if (StandAloneTrayDoubleClick(AMessage.LParam))
                                                                          AMessage.Result = -1;
                                                                  }}));
}

// Enables the five state items while connected and disables them otherwise, as a state cannot be
// published offline.
void TfrmIMMainForm::UpdateTrayStatusItems() {
    if (!FTray)
        return;
    std::vector<std::int32_t> ids(FTrayStateMenuItemId.begin(), FTrayStateMenuItemId.end());
    FTray->SetMenuEnable(IsConnect(), {FTrayStateParentId}, ids);
}

// FTrayIcon selects the source: 0 and up is a picture from the tray list, kTrayPortrait the
// portrait of the waiting chat, and anything else a blank. The index stays -1 unless the picture
// came from the list.
void TfrmIMMainForm::TrayShow() {
    if (!FTray)
        return;
    QIcon icon;
    std::int32_t index = -1;
    if (FTrayIcon >= 0) {
        const gfx::ImageList& list = TIMDM::GetIMDM().ImageListTrayIcon();
        if (const gfx::Bitmap* image = list.image(FTrayIcon)) {
            icon = BitmapToIcon(*image, list.transparentColor());
            index = FTrayIcon;
        }
    } else if (FTrayIcon == kTrayPortrait) {
        if (const gfx::Bitmap* portrait = TIMPortrait::CreatePortraitFrame().GetPortrait(FFlashPortrait))
            icon = BitmapToIcon(*portrait, gfx::kInvalidColor);
    } else {
        // The off phase of flashing: a blank picture.
        icon = MakeBlankIcon();
    }
    FTray->SetTrayHint(FTrayHint);
    FTray->SetIconHandle(icon, index);
    FTray->ModifyTrayIcon();
}

// Repacks the window message for the tray, whose registered handlers then run. Their result stays
// in the local copy and is not passed back.
void TfrmIMMainForm::DoTray(TIMWindowMessage& AMessage) {
    if (!FTray)
        return;
    TIMMessage m{AMessage.Msg, AMessage.WParam, AMessage.LParam, 0};
    FTray->DealTrayMessage(m);
}

void TfrmIMMainForm::DoHotKey(TIMWindowMessage& AMessage) {
    if (!FHotKeys)
        return;
    TIMMessage m{AMessage.Msg, AMessage.WParam, AMessage.LParam, 0};
    FHotKeys->OnHotKeyessage(m);
}

void TfrmIMMainForm::RegisterMsgHotKey() {
    // The key acts as a double click on the tray icon.
    RegisterHotKeyInSlot(FHotKeys.get(), FRegistChatKeyId,
                         MsgHotKeyOf(TIMSetOption::CreateIMSetOption().GetIntOption("MsgKey"), [this](void*) {
                             // Posted, so the key handler returns before any window is shown.
                             PostMessage(MakeIMMessage(WM_IM_TRAYICON, 0, WM_LBUTTONDBLCLK));
                         }));
}

void TfrmIMMainForm::RegisterScreenCutHotKey() {
    RegisterHotKeyInSlot(FHotKeys.get(), FRegistScreenCutId,
                         ScreenCutHotKeyOf(TIMSetOption::CreateIMSetOption().GetIntOption("ScreenCutKey"),
                                           [this](void*) { PostMessage(MakeIMMessage(WM_IM_SCREENCUT, 0, 0)); }));
}

}  // namespace im::ui
