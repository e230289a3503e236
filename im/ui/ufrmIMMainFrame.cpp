/*
 * Builds the IM contact area and the log-on frame, and turns widget events, connection changes and
 * worker results into calls on the lists, dialogs and user objects. The constructor lays out the
 * widgets first and then adds the page and tool buttons, whose callbacks lead back to SelectPage
 * and the Show...Form methods. Text typed in the search box reaches a drop-down form that is made
 * on first need and dropped when the box is left or the frame resized. A manual reconnect runs on
 * a worker thread and posts its result to the Qt loop, where a weak reference decides whether the
 * frame still hears of it. The worker list is shared by all frames, because a worker may outlast
 * the frame that started it.
 */
#include "im/ui/ufrmIMMainFrame.h"

#include <QAction>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <atomic>
#include <cmath>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/ui/QtLoop.h"
#include "core/ui/ZrQtBoundary.h"
#include "im/common/IMGlobals.h"
#include "im/common/uIMConfiger.h"
#include "im/common/uZrIMLog.h"
#include "im/data/IMSubscribeManagement.h"
#include "im/protocol/uIMClient.h"
#include "im/transfer/uIMFileManager.h"
#include "im/ui/IMControl.h"
#include "im/ui/IMSkinImages.h"
#include "im/ui/uIMFriendListFrame.h"
#include "im/ui/uIMGroupListFrame.h"
#include "im/ui/uPageButton.h"
#include "im/ui/ufrmIMDialogs.h"
#include "im/ui/ufrmIMQrySysInfo.h"
#include "im/ui/ufrmSearchSmart.h"
#include "im/user/uIMFriendManager.h"
#include "im/user/uIMUser.h"
#include "platform/time/Clock.h"

namespace im::ui {

namespace {

constexpr const char* kMainFrameSkinGroup = "TfrmIMMainFrame";

// The picture of TfrmIMMainFrame/AKind/AName with its width.
std::optional<TIMSkinImage> MainFrameImage(const char* AKind, const std::string& AName) {
    // No value comes back when the skin has no such picture, so callers need a fallback.
    return SkinImage(TConfigerData::CreateConfigData(), {kMainFrameSkinGroup, AKind, AName});
}

// For callers that need no width: the bitmap is moved out of the temporary image, and a missing
// picture stays an empty optional.
std::optional<gfx::Bitmap> MainFramePicture(const char* AKind, const std::string& AName) {
    std::optional<TIMSkinImage> image = MainFrameImage(AKind, AName);
    return image ? std::optional<gfx::Bitmap>(std::move(image->Picture)) : std::nullopt;
}

// Changes the text colour alone, on a copy of the box's own palette, so its other colours stay as
// they are. Grey marks the prompt, black what the user types.
void SetSearchGray(QLineEdit* AEdit, bool AGray) {
    QPalette p = AEdit->palette();
    p.setColor(QPalette::Text, AGray ? QColor(128, 128, 128) : QColor(Qt::black));
    AEdit->setPalette(p);
}

QWidget* MainFramePanel(QWidget* AParent, const char* AName, const char* AStyle) {
    auto* w = new QWidget(AParent);
    w->setObjectName(AName);
    w->setAttribute(Qt::WA_StyledBackground);
    // The id selector ties the style to this one panel; a bare declaration would also reach its
    // child widgets.
    w->setStyleSheet(QStringLiteral("#%1 { %2 }").arg(QLatin1String(AName), QLatin1String(AStyle)));
    return w;
}

QLabel* MainFrameNoticeLabel(QWidget* AParent, const char* AName, const char* AText, int AWidth) {
    auto* l = new QLabel(QString::fromUtf8(AText), AParent);
    l->setObjectName(AName);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    // The size is fixed, so a longer text wraps within the 40 pixels of height and does not push
    // the bottom bar apart.
    l->setFixedSize(AWidth, 40);
    return l;
}

// A magnifier for the search box's find button.
QIcon SearchFindIcon() {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(70, 80, 100), 2));
    // The circle has its centre at (6.5, 6.5) and radius 4. The handle starts at (9.5, 9.5), about
    // 4.2 from the centre, so it meets the rim without crossing the glass.
    p.drawEllipse(QRectF(2.5, 2.5, 8, 8));
    p.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
    return QIcon(pm);
}

// The frames live on the main thread: a plain count serves.
std::uint32_t NextSearchEditId() {
    static std::uint32_t next = 1;
    return next++;
}

// For dialogs that need no setup beyond being shown; when DialogAs gives null, nothing happens.
template <class T>
void ShowMainFrameDialog(TIMDialogKind AKind) {
    if (T* form = IMDialogs().DialogAs<T>(AKind))
        form->ShowNormal();
}

// The "连接" workers, kept so that the add-in's end can join them.
struct TReconnectWorkers {
    // Guards Threads only; Running is atomic and is read and changed without it.
    std::mutex Lock;
    // Each thread is paired with a flag it sets as its last act. A set flag means that joining it
    // will not hold up the caller.
    std::vector<std::pair<std::thread, std::shared_ptr<std::atomic<bool>>>> Threads;
    // Workers started whose job has not yet returned. It may be 0 while Threads still holds
    // finished threads that wait to be joined.
    std::atomic<int> Running{0};
    // Where the add-in's end did not join them, the library's unload does.
    ~TReconnectWorkers() {
        for (auto& w : Threads)
            if (w.first.joinable())
                w.first.join();
    }
};
// Made on first use and shared by all frames, so a thread is still owned here after its frame is
// gone.
TReconnectWorkers& ReconnectWorkers() {
    static TReconnectWorkers workers;
    return workers;
}

}  // namespace

// --- the main frame ------------------------------------------------------------------------------

TfrmIMMainFrame::TfrmIMMainFrame(TIMWindowSink AMain, QWidget* AParent)
    : TfrmIMBaseFrame(AParent),
      FMain(std::move(AMain)),
      FPageButton(std::make_unique<TPageToolButton>(tmHotl, true, true)),
      FToolButton(std::make_unique<TPageToolButton>(tmHotl, false, false)),
      FSearchHistory(std::make_unique<TSearchHistoryManager>()),
      FEditId(NextSearchEditId()) {
    setObjectName("TfrmIMMainFrame");
    resize(451, 304);
    pnlBase()->setStyleSheet(QStringLiteral("#pnlBase { background: rgb(240, 240, 240); }"));
    auto* l = new QVBoxLayout(pnlBase());
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);

    QWidget* center = new QWidget(pnlBase());
    center->setObjectName("pnlCenter");
    auto* cl = new QVBoxLayout(center);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->setSpacing(0);
    // The host keeps to a strip that the frame owns through a unique_ptr, which is why the
    // destructor has to remove the hosts by hand.
    FPageHost = new TIMControlHost(*FPageButton, center);
    FPageHost->setObjectName("PageButton");
    FPageHost->setFixedHeight(30);
    cl->addWidget(FPageHost);
    FPages = new QStackedWidget(center);
    FPages->setObjectName("pgcMain");
    const char* sheets[3][2] = {{"tabFriend", "我的好友"}, {"tabGroup", "我的群"}, {"tabRecent", "最近联系人"}};
    // The order is that of the page tags, 0 to 2, and SelectPage lists the tabs in the same order.
    // The pointers let the loop fill the three members directly.
    QWidget** tabs[3] = {&FTabFriend, &FTabGroup, &FTabRecent};
    for (int i = 0; i < 3; ++i) {
        auto* t = new QWidget(FPages);
        t->setObjectName(sheets[i][0]);
        t->setWindowTitle(QString::fromUtf8(sheets[i][1]));
        auto* tl = new QVBoxLayout(t);
        tl->setContentsMargins(0, 0, 0, 0);
        FPages->addWidget(t);
        *tabs[i] = t;
    }
    cl->addWidget(FPages, 1);
    l->addWidget(center, 1);

    QWidget* search = MainFramePanel(pnlBase(), "pnlSearch",
                                     "background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgb(223, 223, 223), "
                                     "stop:1 rgb(207, 207, 207));");
    search->setFixedHeight(24);
    auto* sl = new QHBoxLayout(search);
    sl->setContentsMargins(0, 0, 0, 0);
    FSearch = new QLineEdit(search);
    FSearch->setObjectName("edtHistorySearch");
    FSearch->setToolTip(QStringLiteral("搜索好友或者群组"));
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(11);
    FSearch->setFont(f);
    FSearch->setAttribute(Qt::WA_InputMethodEnabled, false);
    // Set before textChanged is connected below, so the first prompt does not run edtSearchChange
    // and make a search form while the frame is still being built.
    FSearch->setText(QString::fromUtf8(kIMSearchPrompt));
    SetSearchGray(FSearch, true);
    QAction* find = FSearch->addAction(SearchFindIcon(), QLineEdit::TrailingPosition);
    find->setObjectName("btnFind");
    QObject::connect(find, &QAction::triggered, this,
                     [this] { core::Guarded(this, [&] { edtHistorySearchAltBtnClick(); }); });
    QObject::connect(FSearch, &QLineEdit::textChanged, this,
                     [this] { core::Guarded(this, [&] { edtSearchChange(); }); });
    // Focus, mouse and key events of the box arrive in eventFilter, which calls the edtSearch
    // handlers.
    FSearch->installEventFilter(this);
    sl->addWidget(FSearch);
    l->addWidget(search);

    QWidget* bottom = MainFramePanel(pnlBase(), "pnlBottom", "background: rgb(189, 199, 209);");
    bottom->setFixedHeight(51);
    auto* bl = new QHBoxLayout(bottom);
    bl->setContentsMargins(3, 3, 3, 3);
    bl->setSpacing(0);
    FToolHost = new TIMControlHost(*FToolButton, bottom);
    FToolHost->setObjectName("ToolButton");
    FToolHost->setFixedHeight(30);
    bl->addWidget(FToolHost, 0, Qt::AlignVCenter);
    QWidget* notice = new QWidget(bottom);
    notice->setObjectName("pnlNotification");
    auto* nl = new QHBoxLayout(notice);
    nl->setContentsMargins(0, 0, 0, 0);
    FDisConnectInfo =
        MainFrameNoticeLabel(notice, "lblDisConnectInfo", "你已经与服务断开连接，请确认网络连通后重新连接。", 144);
    QPalette red = FDisConnectInfo->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    FDisConnectInfo->setPalette(red);
    nl->addWidget(FDisConnectInfo);
    FAutoReConnect = MainFrameNoticeLabel(notice, "lblAutoReConnect", "你已经与服务断开连接，正在尝试重连...", 108);
    nl->addWidget(FAutoReConnect);
    FConnect = new QLabel(QStringLiteral("<a href=\"#\">连接</a>"), notice);
    FConnect->setObjectName("lblConnect");
    FConnect->setTextFormat(Qt::RichText);
    QObject::connect(FConnect, &QLabel::linkActivated, this,
                     [this] { core::Guarded(this, [&] { lblConnectClick(); }); });
    nl->addWidget(FConnect);
    nl->addStretch(1);
    bl->addWidget(notice, 1);
    l->addWidget(bottom);

    FPageButton->SetBackColor(gfx::rgb(232, 234, 238));
    FToolButton->SetBackColor(gfx::rgb(189, 199, 209));
    // InitUI touches the labels and the page stack, so it must follow the layout above. The page
    // strip has no buttons yet, so its SelectPage(0) only turns the stack.
    InitUI();
    // Virtual, but called from the constructor: it runs this class's version even if the object is
    // of a derived class.
    ApplyPrincipals();
    BuildPages();
    BuildToolButtons();
}

TfrmIMMainFrame::~TfrmIMMainFrame() {
    // The hosts paint the strips, which outlive them as members: the hosts go first.
    delete FPageHost;
    delete FToolHost;
    // The form was handed a raw pointer to FSearchHistory. That member is declared after the form
    // and would be destroyed before it, so the form has to go here.
    FfrmSearchSmart.reset();
}

void TfrmIMMainFrame::InitUI() {
    FThread.check();
    FDisConnectInfo->hide();
    FAutoReConnect->hide();
    FConnect->hide();
    SelectPage(0);
}

void TfrmIMMainFrame::ApplyPrincipals() {
    // Three of these names are asked again through IMRightFlag when the group page and the tool
    // buttons are built.
    for (const char* r :
         {"F_IM", "F_IM_GROUP_QUERY", "F_IM_FRIEND_MANAGE", "F_IM_GROUP_MANAGE", "F_IM_USERINFO_MODIFY"})
        AddPrincipal(r);
}

void TfrmIMMainFrame::BuildPages() {
    // Adds one page button. Its pictures are found by suffix: "img_page_person" uses
    // "img_page_person_normal" for the first slot and "img_page_person_focus" for the other two.
    auto page = [this](int ATag, const std::string& AName) {
        TPageButtonInfo b;
        b.Name = AName;
        b.Tag = ATag;
        b.ImgList[0] = MainFramePicture("pagebutton", AName + "_normal");
        b.ImgList[1] = MainFramePicture("pagebutton", AName + "_focus");
        b.ImgList[2] = b.ImgList[1];
        // The button hands back its tag, not its position, so the page it opens does not depend on
        // which other buttons exist.
        b.Event = [this](const void*, int ATagOf) { core::Guarded(this, [&] { SelectPage(ATagOf); }); };
        FPageButton->AddAButton(std::move(b));
    };
    auto place = [](QWidget* ATab, QWidget* AFrame) {
        ATab->layout()->addWidget(AFrame);
        AFrame->show();
    };
    page(0, "img_page_person");
    FIMFriendListFrame = new TIMFriendListFrame(FMain, FTabFriend);
    FIMFriendListFrame->OnSearchPerson = [](QObject*) {
        ShowMainFrameDialog<TIMAddFriendForm>(TIMDialogKind::AddFriend);
    };
    FIMFriendListFrame->onListModeChange = [](QObject*, std::int32_t AModeIndex) {
        // Only a settings window that exists follows; none is made for it.
        if (IMDialogs().Exists(TIMDialogKind::Settings))
            if (TIMSetForm* set = IMDialogs().DialogAs<TIMSetForm>(TIMDialogKind::Settings))
                set->SetSortModeIndex(AModeIndex);
    };
    place(FTabFriend, FIMFriendListFrame);
    // Repeated after InitUI because the friend button exists only now and can be shown as pressed.
    SelectPage(0);
    // Without this right neither the button nor the list is made: FIMGroupListFrame stays null,
    // and other methods test it before use. The group tab itself still exists, empty.
    if (IMRightFlag("F_IM_GROUP_QUERY")) {
        page(1, "img_page_group");
        FIMGroupListFrame = new TIMGroupListFrame(FMain, FTabGroup);
        FIMGroupListFrame->SetOnSearchGroupEvent([] {
            if (TIMAddFriendForm* form = IMDialogs().DialogAs<TIMAddFriendForm>(TIMDialogKind::AddFriend)) {
                form->ShowNormal();
                form->SetPageIndex(1);
            }
        });
        place(FTabGroup, FIMGroupListFrame);
    }
    // Keeps tag 2 even when the group button was left out and this button sits at position 1.
    page(2, "img_page_circle");
    FIMRecentListFrame = new TIMRecentListFrame(FMain, FTabRecent);
    place(FTabRecent, FIMRecentListFrame);
}

void TfrmIMMainFrame::BuildToolButtons() {
    // One row per possible tool button: its picture name, whether the user's rights allow it, and
    // the method a click runs.
    struct Tool {
        const char* Name;
        bool Shown;
        void (TfrmIMMainFrame::*Click)();
    };
    const Tool tools[] = {
        {"img_set", true, &TfrmIMMainFrame::ShowSetForm},
        {"img_addfriend", IMRightFlag("F_IM_FRIEND_MANAGE"), &TfrmIMMainFrame::ShowAddFriendForm},
        {"img_creategroup", IMRightFlag("F_IM_GROUP_MANAGE") && IMRightFlag("F_IM_GROUP_QUERY"),
         &TfrmIMMainFrame::ShowCreateGroupForm},
        {"img_sysmsg", true, &TfrmIMMainFrame::ShowSysMsgForm},
    };
    // Sums the widths of the buttons really added, so the host is just as wide as its strip. With
    // four buttons and no pictures that is 4 * 55 = 220.
    int width = 0;
    for (const Tool& t : tools) {
        if (!t.Shown)
            continue;
        std::optional<TIMSkinImage> img = MainFrameImage("toolbutton", t.Name);
        width += img ? img->Width : kIMToolButtonDefaultWidth;
        TPageButtonInfo b;
        b.Name = t.Name;
        if (img)
            b.ImgList[0] = std::move(img->Picture);
        // The method pointer is copied into the closure, since t and the tools array are gone once
        // this method returns.
        b.Event = [this, click = t.Click](const void*, int) { core::Guarded(this, [&] { (this->*click)(); }); };
        FToolButton->AddAButton(std::move(b));
        // Filled only for buttons that are added, so a name's index is the same as its button's
        // index in the strip.
        FToolNames.emplace_back(t.Name);
    }
    FToolHost->setFixedWidth(width);
}

void TfrmIMMainFrame::SelectPage(int ATag) {
    FThread.check();
    QWidget* tabs[3] = {FTabFriend, FTabGroup, FTabRecent};
    // Any other tag is ignored and the page shown stays; the check also guards the array access
    // below.
    if (ATag < 0 || ATag > 2)
        return;
    FPages->setCurrentWidget(tabs[ATag]);
    // Looks the button up by tag because positions shift: without the group page, tag 2 is at
    // index 1. A button already selected is not pressed again.
    for (int i = 0; i < FPageButton->ButtonCount(); ++i)
        if (FPageButton->Button(i).Info.Tag == ATag && FPageButton->SelIndex() != i)
            FPageButton->ChangeButtonDown(i);
}

int TfrmIMMainFrame::ActivePage() const {
    const QWidget* w = FPages->currentWidget();
    // Anything that is not the friend or group tab counts as 2, so the result is always a valid
    // index for a three-entry array.
    return w == FTabFriend ? 0 : w == FTabGroup ? 1 : 2;
}

void TfrmIMMainFrame::SetIsConnect(bool AValue) {
    FThread.check();
    // The base records the state first; then the search box, the tool buttons and the lists that
    // exist follow it.
    TfrmIMBaseFrame::SetIsConnect(AValue);
    FSearch->setEnabled(AValue);
    FToolButton->SetEnabled(AValue);
    FToolHost->setEnabled(AValue);
    if (FIMFriendListFrame)
        FIMFriendListFrame->SetIsConnect(AValue);
    if (FIMGroupListFrame)
        FIMGroupListFrame->SetIsConnect(AValue);
    if (FIMRecentListFrame)
        FIMRecentListFrame->SetIsConnect(AValue);
    // Both are hidden whichever way the state goes. On a loss only the "trying to reconnect"
    // notice shows, until AutoReConnectFailed swaps it for the link.
    FDisConnectInfo->hide();
    FConnect->hide();
    FAutoReConnect->setVisible(!AValue);
    if (OnConnectChanged)
        OnConnectChanged(AValue);
    // Asked only on a connection, after the listeners have been told.
    if (AValue)
        if (TIMUser* user = GetIMUser())
            user->QuerySysInfo();
}

void TfrmIMMainFrame::Disconnect() {
    FThread.check();
    SetIsConnect(false);
    // Two things may be lacking: the callback itself, and the manager it returns.
    if (FileManager)
        if (TIMFileManager* files = FileManager())
            files->DeleteAllApply();
    if (TIMUser* user = GetIMUser())
        user->FriendManager().UpdateFriendList(true);
}

// A successful manual reconnect ends here too, through ManualReConnectDone, so both ways renew the
// subscriptions and friend states alike.
void TfrmIMMainFrame::AutoReConnected() {
    FThread.check();
    SetIsConnect(true);
    if (TIMSubscribeManagement* subs = GetIMSubscribeManagement())
        subs->ReSubscribeAllItems();
    if (TIMUser* user = GetIMUser())
        user->FriendManager().UpdateFriendList(false);
}

void TfrmIMMainFrame::AutoReConnectFailed() {
    FThread.check();
    FConnect->show();
    FDisConnectInfo->show();
    FAutoReConnect->hide();
}

void TfrmIMMainFrame::lblConnectClick() {
    FThread.check();
    // Set below and cleared in ManualReConnectDone, both on the main thread, so a plain bool is
    // enough to keep a second worker from starting.
    if (FReconnecting)
        return;
    // A job set from outside wins over the client's own. If neither gives one, the user sees the
    // failure message and no thread is started.
    std::function<bool()> job = ManualReConnect;
    if (!job)
        if (TIMClient* client = GetIMClient())
            job = client->ManualReConnectJob();
    if (!job) {
        TIMFormManager::Instance().ShowMessage(kIMReconnectFailed);
        return;
    }
    FReconnecting = true;
    // Connecting, agreeing a key and logging in wait on the server: never on
    // the UI thread. Only the add-in's end waits for a worker still at it
    // (JoinReconnectWorkers), as the library's code must not outlive it.
    TReconnectWorkers& workers = ReconnectWorkers();
    std::lock_guard lock(workers.Lock);
    // Those that returned are joined here, so the list holds the running ones.
    std::erase_if(workers.Threads, [](auto& w) {
        // Only finished workers are joined, so the UI thread is not held up by a running one. The
        // join must come before the erase, since destroying or overwriting a joinable std::thread
        // ends the program.
        if (!*w.second)
            return false;
        w.first.join();
        return true;
    });
    // Shared by the list entry and the worker, so the flag lives as long as either needs it.
    auto done = std::make_shared<std::atomic<bool>>(false);
    // Raised before the thread starts; otherwise a quick worker could lower the count first and
    // take it below zero.
    ++workers.Running;
    // The closure takes a weak reference and not the frame itself, since the frame may be
    // destroyed while the job waits on the server.
    workers.Threads.emplace_back(std::thread([job = std::move(job), self = FWeak.ref(), done] {
                                     bool ok = false;
                                     // An exception leaving a thread's function would end the
                                     // whole program, so each one is logged here and counts as a
                                     // failed reconnect.
                                     try {
                                         ok = job();
                                     } catch (const std::exception& e) {
                                         WriteIMLog(std::string("ManualReConnect: ") + e.what());
                                     } catch (...) {
                                         WriteIMLog("ManualReConnect: failed");
                                     }
                                     // The weak reference is resolved inside the posted call, on
                                     // the frame's own thread, so the frame cannot vanish between
                                     // the check and ManualReConnectDone.
                                     core::PostToQtLoop([self, ok] {
                                         if (TfrmIMMainFrame* frame = self.get())
                                             frame->ManualReConnectDone(ok);
                                     });
                                     --ReconnectWorkers().Running;
                                     *done = true;
                                 }),
                                 done);
}

void TfrmIMMainFrame::JoinReconnectWorkers() {
    // The threads are moved out under the lock and joined after it is released. The shared list is
    // left empty, so its destructor finds nothing more to join.
    std::vector<std::pair<std::thread, std::shared_ptr<std::atomic<bool>>>> threads;
    {
        TReconnectWorkers& workers = ReconnectWorkers();
        std::lock_guard lock(workers.Lock);
        threads.swap(workers.Threads);
    }
    // A worker waits on its connect (bounded by the client's connect time).
    for (auto& [thread, done] : threads)
        thread.join();
}

int TfrmIMMainFrame::RunningReconnects() { return ReconnectWorkers().Running; }

void TfrmIMMainFrame::ManualReConnectDone(bool AOk) {
    FThread.check();
    // Cleared before the outcome is handled, so from here on a new click is accepted. After a
    // failure the notices are left as they were.
    FReconnecting = false;
    if (AOk)
        AutoReConnected();
    else
        TIMFormManager::Instance().ShowMessage(kIMReconnectFailed);
}

void TfrmIMMainFrame::FocusFrame() {
    FThread.check();
    TfrmIMBaseFrame* frames[3] = {FIMFriendListFrame, FIMGroupListFrame, FIMRecentListFrame};
    // The entry is null when the group tab is shown without its right; then the focus stays where
    // it is.
    if (TfrmIMBaseFrame* target = frames[ActivePage()])
        target->PostFocus();
}

// --- the search box ------------------------------------------------------------------------------

TfrmSearchSmart* TfrmIMMainFrame::SearchFormHandle() const { return FfrmSearchSmart.get(); }

// Gives the existing form or makes one. A source set through SetSearchSource comes first,
// otherwise the user's friends and groups are used; with neither a source nor a user the result is
// null. A source set while a form exists counts only from the next form on.
TfrmSearchSmart* TfrmIMMainFrame::GetSearchForm() {
    if (FfrmSearchSmart)
        return FfrmSearchSmart.get();
    const ISearchSource* source = FSearchSource;
    if (!source) {
        TIMUser* user = GetIMUser();
        if (!user)
            return nullptr;
        if (!FOwnSearchSource)
            FOwnSearchSource = std::make_unique<TManagerSearchSource>(user->FriendManager(), user->GroupManager());
        source = FOwnSearchSource.get();
    }
    FfrmSearchSmart = std::make_unique<TfrmSearchSmart>(*source, FMain);
    // The history belongs to the frame, so it outlasts the forms that HideSearchForm drops.
    FfrmSearchSmart->SetHistoryManager(FSearchHistory.get());
    // A form handed to deleteLater may live past the box, so the callback holds a guarded pointer
    // and not the frame.
    QPointer<QLineEdit> edit(FSearch);
    FfrmSearchSmart->SetOnReturnFocus([edit] {
        if (edit && edit->isVisible() && edit->isEnabled())
            edit->setFocus();
    });
    return FfrmSearchSmart.get();
}

void TfrmIMMainFrame::ShowSearchForm() {
    TfrmSearchSmart* form = GetSearchForm();
    if (!form)
        return;
    // The form opens upwards, as wide as the box, with its lower edge on the box's top. With the
    // box at y 600 and a form 200 high, it is placed at y 400.
    const QPoint at = FSearch->mapToGlobal(QPoint(0, 0));
    form->resize(FSearch->width(), form->height());
    form->move(at.x(), at.y() - form->height());
    form->ShowSearch();
}

void TfrmIMMainFrame::HideSearchForm() {
    FThread.check();
    if (!FfrmSearchSmart)
        return;
    // It may be inside one of its own handlers: it goes on the next turn.
    TfrmSearchSmart* form = FfrmSearchSmart.release();
    form->hide();
    form->deleteLater();
}

// Each mouse press in the box empties it, whether it held the prompt or typed text. The empty text
// makes edtSearchChange return at once, so no form opens.
void TfrmIMMainFrame::edtHistorySearchClick() {
    FThread.check();
    SetSearchGray(FSearch, false);
    FSearch->clear();
}

// QLineEdit's setText resets this flag, so it has to be set again on each entry after the prompt
// was restored.
void TfrmIMMainFrame::edtSearchEnter() { FSearch->setModified(true); }

void TfrmIMMainFrame::edtSearchExit() {
    FThread.check();
    SetSearchGray(FSearch, true);
    // Comes before HideSearchForm because the change runs edtSearchChange, which may make a form
    // to take the prompt as its filter; that form is then dropped as well.
    FSearch->setText(QString::fromUtf8(kIMSearchPrompt));
    HideSearchForm();
}

void TfrmIMMainFrame::edtSearchChange() {
    FThread.check();
    const std::string text = FSearch->text().toStdString();
    if (text.empty())
        return;
    TfrmSearchSmart* form = GetSearchForm();
    if (!form)
        return;
    form->SetFilter(text);
    // The prompt has gone to the filter but must not open the drop-down, as it is put back
    // whenever the box is left.
    if (text == kIMSearchPrompt)
        return;
    WriteIMLog("edthandle:" + std::to_string(FEditId));
    if (!form->isVisible())
        ShowSearchForm();
    // Showing the form may take the focus from the box; this brings it back so that typing can go
    // on.
    FSearch->setFocus();
}

bool TfrmIMMainFrame::edtSearchKeyDown(int AKey) {
    FThread.check();
    switch (AKey) {
        case Qt::Key_Escape:
            // The form is only hidden here and can be used again; the focus goes to the list of
            // the page shown.
            if (FfrmSearchSmart && FfrmSearchSmart->isVisible())
                FfrmSearchSmart->hide();
            FocusFrame();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
            // Until a search has been run the arrows are left to the edit box. Afterwards they are
            // taken even when the form is hidden and there is nothing to move into.
            if (!FfrmSearchSmart || !FfrmSearchSmart->HasSearched())
                return false;
            if (FfrmSearchSmart->isVisible() && FfrmSearchSmart->isEnabled()) {
                FfrmSearchSmart->activateWindow();
                FfrmSearchSmart->tvSearch()->setFocus();
            }
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Without a form there is no result to open, so the key goes on to the box.
            if (FfrmSearchSmart) {
                FfrmSearchSmart->TryDoChatEvent();
                return true;
            }
            return false;
        default:
            return false;
    }
}

void TfrmIMMainFrame::edtHistorySearchAltBtnClick() {
    FThread.check();
    // The button works as a switch: a visible form is hidden, otherwise the search history is
    // shown.
    if (FfrmSearchSmart && FfrmSearchSmart->isVisible()) {
        FfrmSearchSmart->hide();
        return;
    }
    if (TfrmSearchSmart* form = GetSearchForm()) {
        // Called before ShowSearchForm, which places the form by the height it has at that moment.
        form->ShowHistorySearch();
        ShowSearchForm();
    }
}

bool TfrmIMMainFrame::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AWatched == FSearch) {
        switch (AEvent->type()) {
            case QEvent::FocusIn:
                edtSearchEnter();
                break;
            case QEvent::FocusOut: {
                // Another window taking the activation is no exit from the box.
                const Qt::FocusReason r = static_cast<QFocusEvent*>(AEvent)->reason();
                // A popup, such as the box's context menu, must not count either: leaving the box
                // would replace the typed text with the prompt and drop the form.
                if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason)
                    edtSearchExit();
                break;
            }
            case QEvent::MouseButtonPress:
                edtHistorySearchClick();
                break;
            case QEvent::KeyPress:
                // A key that was taken stops here; the other events are only observed and still
                // reach the box.
                if (edtSearchKeyDown(static_cast<QKeyEvent*>(AEvent)->key()))
                    return true;
                break;
            default:
                break;
        }
    }
    return TfrmIMBaseFrame::eventFilter(AWatched, AEvent);
}

void TfrmIMMainFrame::resizeEvent(QResizeEvent* AEvent) {
    TfrmIMBaseFrame::resizeEvent(AEvent);
    // The form gets its place and width only when it is shown, so after a resize it would no
    // longer line up with the box.
    HideSearchForm();
}

// --- the tool buttons ----------------------------------------------------------------------------

void TfrmIMMainFrame::ShowSetForm() {
    FThread.check();
    TIMSetForm* form = IMDialogs().DialogAs<TIMSetForm>(TIMDialogKind::Settings);
    if (!form)
        return;
    // The dialog is not owned by this frame and may outlast it, so its callbacks hold a copy of
    // the sink rather than the frame. They are set anew on each opening.
    TIMWindowSink main = FMain;
    form->OnSetInfoEvent = [main] {
        if (main)
            main(MakeIMMessage(WM_IM_SETINFO_CHANGED));
    };
    // This callback does need the frame, so it checks that the frame and its friend list still
    // exist. The mode is read when the change happens, not when the dialog opens.
    QPointer<TfrmIMMainFrame> self(this);
    form->OnListModeChange = [self] {
        if (self && self->FIMFriendListFrame)
            self->FIMFriendListFrame->ListManager().ChangeMode(TIMFriendListFrame::GetLocallistMode());
    };
    form->OnMsgKeyChange = [main] {
        if (main)
            main(MakeIMMessage(WM_IM_HOTKEY_CHANGED, 0));
    };
    form->OnScreenCutKeyChange = [main] {
        if (main)
            main(MakeIMMessage(WM_IM_HOTKEY_CHANGED, 1));
    };
    form->ShowNormal();
    form->InitFrm();
}

void TfrmIMMainFrame::ShowAddFriendForm() { ShowMainFrameDialog<TIMAddFriendForm>(TIMDialogKind::AddFriend); }

void TfrmIMMainFrame::ShowCreateGroupForm() { ShowMainFrameDialog<TIMCreateGroupForm>(TIMDialogKind::CreateGroup); }

void TfrmIMMainFrame::ShowSysMsgForm() {
    FThread.check();
    if (TfrmIMQrySysInfo* form = IMDialogs().DialogAs<TfrmIMQrySysInfo>(TIMDialogKind::SysMsg)) {
        form->SetMainWindowSink(FMain);
        form->ShowGrid();
    }
    // Asked even when no dialog could be had.
    if (TIMUser* user = GetIMUser())
        user->QuerySysInfo();
}

// --- the log-on frame ----------------------------------------------------------------------------

TIMLogAnimation::TIMLogAnimation(QWidget* AParent) : QWidget(AParent) {
    setObjectName("imgLog");
    setAttribute(Qt::WA_TranslucentBackground);
}

void TIMLogAnimation::Step() {
    // Wraps from 11 to 0. At one step per 300 ms tick a full turn takes 3.6 seconds.
    FFrame = (FFrame + 1) % 12;
    update();
}

void TIMLogAnimation::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(width() / 2.0, height() / 2.0);
    // For the 102 by 100 picture the radius is 100 * 0.36 = 36, which leaves room for dots of
    // radius 6.
    const double r = std::min(width(), height()) * 0.36;
    for (int i = 0; i < 12; ++i) {
        // Twelve dots stand 30 degrees apart; as y grows downwards, a rising index runs clockwise.
        const double a = i * 3.14159265358979 / 6;
        // The dots fade behind the bright one.
        const int age = (FFrame - i + 12) % 12;
        // Age 0 gives 60, the strongest blue, and age 10 gives 220; age 11 would give 236 and is
        // held at 220.
        const int shade = std::min(220, 60 + age * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(shade, std::min(230, shade + 15), 250 - age * 2));
        p.drawEllipse(QPointF(c.x() + r * std::cos(a), c.y() + r * std::sin(a)), 6.0, 6.0);
    }
}

TIMLogOnFrame::TIMLogOnFrame(TIMWindowSink AMain, QWidget* AParent, const platform::Clock* AClock)
    : QFrame(AParent), FMain(std::move(AMain)), FClock(AClock ? *AClock : platform::systemClock()) {
    setObjectName("TIMLogOnFrame");
    resize(315, 400);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QWidget* logOn = MainFramePanel(this, "pnlLogOn", "background: rgb(255, 251, 240);");
    outer->addWidget(logOn);
    auto* inner = new QVBoxLayout(logOn);
    inner->setContentsMargins(0, 0, 0, 0);
    FPanel = MainFramePanel(logOn, "pnlLog", "background: white;");
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(16);
    f.setBold(true);
    FPanel->setFont(f);
    inner->addWidget(FPanel);
    FImg = new TIMLogAnimation(FPanel);
    FImg->setGeometry(107, 61, 102, 100);
    FLog = new QLabel(QStringLiteral("<a href=\"#\" style=\"text-decoration: underline;\"><b>登录</b></a>"), FPanel);
    FLog->setObjectName("lblLog");
    FLog->setTextFormat(Qt::RichText);
    FLog->setGeometry(136, 180, 34, 19);
    QObject::connect(FLog, &QLabel::linkActivated, this, [this] { core::Guarded(this, [&] { lblLogClick(); }); });
    // The panel's resize events are watched so that the link is centred again whenever the panel
    // changes size.
    FPanel->installEventFilter(this);

    FLogTime = 0;
    FLog->hide();
    FTimer.setInterval(kTickMs);
    QObject::connect(&FTimer, &QTimer::timeout, this, [this] { core::Guarded(this, [&] { TimerTick(); }); });
}

TIMLogOnFrame::~TIMLogOnFrame() { FTimer.stop(); }

void TIMLogOnFrame::StartLog() {
    FThread.check();
    // The time is measured from here by the clock and not by counting ticks, so late ticks do not
    // stretch the limit. Calling this again starts the full span anew.
    FStart = FClock.nowMs();
    FLogTime = 0;
    FLog->hide();
    FImg->show();
    FTimer.start();
}

void TIMLogOnFrame::TimerTick() {
    FThread.check();
    if (!FImg->isVisible())
        FImg->show();
    FImg->Step();
    FLogTime = FClock.nowMs() - FStart;
    // The limit itself does not yet end the wait. With punctual ticks, the 66th at 19800 ms goes
    // on and the 67th at 20100 ms stops it.
    if (FLogTime > kLogTimeoutMs) {
        FTimer.stop();
        FImg->hide();
        // Undoes the disabling in lblLogClick, so the user can try again after a log-on that ran
        // too long.
        FLog->setEnabled(true);
        FLog->show();
        FPanel->update();
    }
}

void TIMLogOnFrame::EndLog() {
    FThread.check();
    FTimer.stop();
    FLog->show();
    FImg->hide();
}

void TIMLogOnFrame::lblLogClick() {
    FThread.check();
    // LogEvent may destroy this frame, so the members are touched afterwards only if the guarded
    // pointer still holds.
    QPointer<TIMLogOnFrame> self(this);
    if (LogEvent)
        LogEvent();
    if (self)
        FLog->setEnabled(false);
}

void TIMLogOnFrame::pnlLogResize() {
    // Whole-number halves: a 315 by 400 panel and a 34 by 19 link give 157 - 17 = 140 and 200 - 9
    // = 191.
    FLog->move(FPanel->width() / 2 - FLog->width() / 2, FPanel->height() / 2 - FLog->height() / 2);
}

bool TIMLogOnFrame::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AWatched == FPanel && AEvent->type() == QEvent::Resize)
        pnlLogResize();
    return QFrame::eventFilter(AWatched, AEvent);
}

}  // namespace im::ui
