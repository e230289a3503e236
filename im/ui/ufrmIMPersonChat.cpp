#include "im/ui/ufrmIMPersonChat.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>

#include <algorithm>

#include "core/ui/ModalSteps.h"
#include "im/addin/IMForms.h"
#include "im/common/IMCommon.h"
#include "im/common/IMGlobals.h"
#include "im/common/uIMChatMsgEncrypt.h"
#include "im/common/uIMChatWindowRules.h"
#include "im/common/uIMConfiger.h"
#include "im/common/uZrIMLog.h"
#include "im/data/IMLocalData.h"
#include "im/data/uIMPerson.h"
#include "im/protocol/uIMClient.h"
#include "im/transfer/uIMFileTransfer.h"
#include "im/ui/IMDrawing.h"
#include "im/ui/uIMChatTransfers.h"
#include "im/ui/uIMPortrait.h"
#include "im/ui/uIMScreenCut.h"
#include "im/ui/ufrmIMFileFrames.h"
#include "im/ui/ufrmIMInvit.h"
#include "im/ui/ufrmIMPersonInfo.h"
#include "im/user/uIMFriendManager.h"
#include "im/user/uIMUser.h"
#include "platform/time/Clock.h"

namespace im::ui {

namespace {

QString chatText(const std::string& s) { return QString::fromStdString(s); }

constexpr std::uint32_t kMsgInputHint = 2051;
constexpr std::uint32_t kMsgDealCommon = 2061;
constexpr std::uint32_t kMsgHistory = 2828;
constexpr std::uint32_t kFileOffer = 3224;
constexpr std::uint32_t kPictureOffer = 3230;

const gfx::Bitmap* portraitOf(const TIMPeerInfo& APerson) {
    try {
        return APerson.Available ? TIMPortrait::CreatePortraitFrame().GetPortrait(APerson.HeadPicId)
                                 : TIMPortraitGray::CreatePortraitGrayFrame().GetPortrait(APerson.HeadPicId);
    } catch (const std::exception& e) {
        WriteIMLog(std::string("portrait: ") + e.what());
        return nullptr;
    }
}

}  // namespace

// --- typing notices --------------------------------------------------------------------------

TMsgHintSender::TMsgHintSender(const platform::Clock& AClock, std::int64_t ASendDistance)
    : FClock(AClock), FSendDistance(ASendDistance) {}

bool TMsgHintSender::CheckSendHint() {
    const std::int64_t now = FClock.nowMs();
    if (!FLastTime) {
        FLastTime = now;
        return false;
    }
    if (now - *FLastTime <= FSendDistance)
        return false;
    FLastTime = now;
    return true;
}

TMsgHintReceiver::TMsgHintReceiver(const platform::Clock& AClock, std::int64_t AShowFor)
    : FClock(AClock), FShowFor(AShowFor) {}

bool TMsgHintReceiver::CheckForReceiveHint() {
    // A burst keeps the time of its first notice.
    const bool starts = !FStarted;
    if (starts)
        FStarted = FClock.nowMs();
    if (OnCheckHint)
        OnCheckHint(1);
    return starts;
}

bool TMsgHintReceiver::TimerTick() {
    if (!FStarted)
        return true;
    if (RemainingMs() > 0)
        return false;
    FStarted.reset();
    if (OnCheckHint)
        OnCheckHint(2);
    return true;
}

std::int64_t TMsgHintReceiver::RemainingMs() const {
    return FStarted ? std::max<std::int64_t>(0, *FStarted + FShowFor - FClock.nowMs()) : 0;
}

TIMPeerInfo TIMPeerInfo::Of(const TIMPerson& APerson) {
    TIMPeerInfo p;
    p.UserId = APerson.PersonBaseInfo().CRMUserID;
    p.Name = APerson.PersonBaseInfo().IMUserName;
    p.Sign = APerson.PersonStateInfo().Signature;
    p.HeadPicId = APerson.PersonStateInfo().HeadPicID;
    p.State = static_cast<std::uint8_t>(APerson.State());
    p.Available = APerson.IsPersonAvailable();
    return p;
}

// --- the person chat ---------------------------------------------------------------------------

TfrmIMPersonChat::TfrmIMPersonChat(const TChatInfo& AChatInfo, QWidget* AParent, TChatWndMode AChatMode,
                                   const platform::Clock* AClock, TIMPersonChatSettings ASettings)
    : TIMChatBaseForm(AChatInfo, AParent, AChatMode),
      FSettings(ASettings),
      FClock(AClock ? *AClock : IMClock()),
      FMsgHintSender(FClock, FSettings.HintSendDistanceMs),
      FMsgHintReceiver(FClock, FSettings.HintShowMs) {
    setObjectName("TfrmIMPersonChat");
    // The peer's name is what another user typed: plain text only.
    FriendState().setTextFormat(Qt::PlainText);
    QWidget* strip = FriendState().parentWidget();
    FInputHint = new QLabel(strip);
    FInputHint->setTextFormat(Qt::PlainText);
    FInputHint->hide();
    if (auto* row = qobject_cast<QHBoxLayout*>(strip->layout()))
        row->insertWidget(0, FInputHint, 1);

    GetUserName = [this](std::uint32_t) { return FPersonData ? FPersonData->Name : std::string{}; };
    // The receiver's notices come back as the window's own 2051.
    FMsgHintReceiver.OnCheckHint = [this](int AType) {
        QMetaObject::invokeMethod(
            this, [this, AType] { InputHint(AType); }, Qt::QueuedConnection);
    };
    FHintTimer.setSingleShot(true);
    connect(&FHintTimer, &QTimer::timeout, this, [this] {
        if (!FMsgHintReceiver.TimerTick())
            FHintTimer.start(int(std::max<std::int64_t>(1, FMsgHintReceiver.RemainingMs())));
    });
    FFriendStateTimer.setSingleShot(true);
    FFriendStateTimer.setInterval(FSettings.FriendStateMs);
    connect(&FFriendStateTimer, &QTimer::timeout, this, [this] { FriendState().hide(); });
    connect(&HtmlWriter(), &QTextEdit::textChanged, this, [this] { InputChanged(); });

    ShowMessageBox = [this](const std::string& AText, const std::string& ACaption) {
        auto* box =
            new QMessageBox(QMessageBox::Information, chatText(ACaption), chatText(AText), QMessageBox::Ok, this);
        box->setTextFormat(Qt::PlainText);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    };
    // The box is the window's child on the heap: a window freed while it asks
    // (its group gone, the log-off) frees it once, and the answer is no.
    AskCancelTransfers = [this] {
        return core::ui::AskBox(this, core::ui::BoxKind::Information, chatText("提示"),
                                chatText("有文件在传输中，确实要取消吗?"),
                                QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
    };
    // The window may close while the file is chosen: the dialog is its child
    // and sends through it later, so it goes with the window; it answers no
    // file at once. Every file counts, with a dot in its name or without.
    ChooseFile = [this]() -> std::optional<std::filesystem::path> {
        auto* dialog = new QFileDialog(this, QString(), QString(), chatText("所有文件 (*)"));
        dialog->setFileMode(QFileDialog::ExistingFile);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& AFile) {
            if (!AFile.isEmpty())
                SendAFile(AFile.toStdString());
        });
        dialog->open();
        return std::nullopt;
    };
    OnLookInfo = [](std::uint32_t AUserId) { TIMLookPersonInfoForm::CreateLookInfoForm(AUserId).ShowNormal(); };
    // The window's child: a window freed during the run takes it along.
    OnInviteChat = [this](std::uint32_t) {
        TIMWatchedDialog<TIMInvCreateTmpForm> invit(ChatInfo().ChatId, invCreate, this);
        invit->SetIsConnect(IsConnect());
        invit.Run();
    };
    OnScreenCut = [this](std::uint32_t AChatId) {
        // The capture hands its picture back to this window, if it is still open.
        QPointer<TfrmIMPersonChat> self = this;
        TScreenCutForm& cut = TScreenCutForm::CreateScreenCutForm();
        cut.InitScreen(
            [self](TIMWindowMessage AMessage) {
                if (AMessage.Msg != WM_SCREENCUT_DONE)
                    return;
                QMetaObject::invokeMethod(
                    self,
                    [self] {
                        if (self)
                            self->DealScreenCutData(ToQImage(TScreenCutForm::CreateScreenCutForm().GetScreenCutData()));
                    },
                    Qt::QueuedConnection);
            },
            AChatId);
    };

    ApplyPrincipals();
    RegistToolInfoButtons();
    RegistPageButtons();
    RefreshCaption();
}

TfrmIMPersonChat::~TfrmIMPersonChat() {
    FMsgHintReceiver.OnCheckHint = nullptr;
    CancelTransfers();
}

void TfrmIMPersonChat::ApplyPrincipals() {
    for (const char* r : {"F_IM", "F_IM_USER_QUERY", "F_IM_GROUP_QUERY", "F_IM_GROUP_MANAGE"})
        AddPrincipal(r);
}

void TfrmIMPersonChat::RegistToolInfoButtons() {
    TIMChatToolInfoDisplayer& header = Header();
    if (IMRightFlag("F_IM_USER_QUERY"))
        header.RegistToolButton("img_lookInfo", false, "查看资料", [this](const void*, int) {
            if (OnLookInfo)
                OnLookInfo(ChatInfo().ChatId);
        });
    header.RegistToolButton("img_sendfile", false, "发送文件", [this](const void*, int) { DoSendFile(); });
    if (IMRightFlag("F_IM_GROUP_QUERY") && IMRightFlag("F_IM_GROUP_MANAGE"))
        header.RegistToolButton("img_groupchat", false, "邀请多人聊天", [this](const void*, int) {
            if (OnInviteChat)
                OnInviteChat(ChatInfo().ChatId);
        });
}

void TfrmIMPersonChat::RegistPageButtons() {
    TPageToolButton& strip = ToolStrip();
    // The window may close while the picture is chosen: the dialog is its
    // child and answers through it, so it goes with the window.
    strip.AddAButton(ChatStripButton("img_sendpic", "图片发送", false, [this](const void*, int) {
        auto* dialog =
            new QFileDialog(this, QString(), QString(), chatText("图像文件 (*.bmp *.jpg *.jpeg *.gif *.png)"));
        dialog->setFileMode(QFileDialog::ExistingFile);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& AFile) {
            if (!AFile.isEmpty())
                HtmlWriter().InsertImage(AFile);
        });
        dialog->open();
    }));
    strip.AddAButton(ChatStripButton("img_log", "消息记录", true, [this](const void*, int) { ToggleHistory(); }));
    strip.AddAButton(
        ChatStripButton("img_clear", "清屏", false, [this](const void*, int) { HtmlSender().ClearMsg(); }));
    strip.AddAButton(ChatStripButton("img_cut", "截屏", false, [this](const void*, int) {
        if (OnScreenCut)
            OnScreenCut(ChatInfo().ChatId);
    }));
}

std::string TfrmIMPersonChat::GetChatCaption() const {
    return "与" + (FPersonData && !FPersonData->Name.empty() ? FPersonData->Name : ChatInfo().ChatName) + "聊天";
}

void TfrmIMPersonChat::RefreshCaption() {
    FThread.check();
    const std::string caption = GetChatCaption();
    SetTitle(caption);
    setWindowTitle(chatText(caption));
    if (ChatMode() == twInplace && OnChatNameChange)
        OnChatNameChange();
}

void TfrmIMPersonChat::Box(const std::string& AText, const std::string& ACaption) {
    WriteIMLog(AText);
    if (ShowMessageBox)
        ShowMessageBox(AText, ACaption);
}

// --- the peer ------------------------------------------------------------------------------------

void TfrmIMPersonChat::SetPersonData(const TIMPeerInfo& APerson) {
    FThread.check();
    FPersonData = APerson;
    RefreshCaption();
    UpdatePersonDisplay();
}

void TfrmIMPersonChat::UpdatePersonDisplay() {
    if (!FPersonData)
        return;
    std::optional<gfx::Bitmap> picture;
    if (const gfx::Bitmap* p = portraitOf(*FPersonData)) {
        picture = *p;
        setWindowIcon(QIcon(QPixmap::fromImage(ToQImage(*p)).scaled(24, 24)));
    }
    Header().UpdateInfo({FPersonData->Name, FPersonData->Sign, picture, FPersonData->State},
                        tcfName | tcfSign | tcfImg | tcfState);
}

void TfrmIMPersonChat::UpdatePersonInfo(const TIMPeerInfo& APerson) {
    FThread.check();
    FPersonData = APerson;
    UpdatePersonDisplay();
}

void TfrmIMPersonChat::UpdatePersonState(const TIMPeerInfo& APerson) {
    FThread.check();
    FPersonData = APerson;
    FInputHint->hide();
    // The first on-line state says nothing; each change after it is told once.
    const int tag = APerson.Available ? 0 : 1;
    if (tag != FFriendStateTag) {
        FFriendStateTag = tag;
        FriendState().setText(chatText(APerson.Name + (APerson.Available ? "已经上线" : "已经离线")));
        FriendState().show();
        FFriendStateTimer.start();
    }
    UpdatePersonDisplay();
}

void TfrmIMPersonChat::UpdateChatId(std::uint32_t ANewChatId) {
    FThread.check();
    if (ANewChatId != ChatInfo().ChatId)
        SetChatId(ANewChatId);
}

// --- typing notices ------------------------------------------------------------------------------

void TfrmIMPersonChat::InputChanged() {
    if (FMsgHintSender.CheckSendHint() && OnSendInputHint)
        OnSendInputHint(ChatInfo().ChatId);
}

void TfrmIMPersonChat::InputHint(std::int64_t AType) {
    FThread.check();
    switch (AType) {
        case 0:
            if (FMsgHintReceiver.CheckForReceiveHint())
                FHintTimer.start(int(std::max<std::int64_t>(1, FMsgHintReceiver.RemainingMs())));
            break;
        case 1:
            FInputHint->setText(chatText(GetUserName(ChatInfo().ChatId) + " 正在输入"));
            FInputHint->show();
            FriendState().hide();
            break;
        case 2:
            FInputHint->hide();
            break;
        default:
            WriteIMLog("2051: unknown parameter " + std::to_string(AType));
            break;
    }
}

// --- received records ---------------------------------------------------------------------------

bool TfrmIMPersonChat::FilterRecord(TIMSendMsgInfoRec& AMsg) {
    if (AMsg.MsgAtraInfo == MARK_OFFLINE) {
        if (OnFetchOfflineMsgs)
            OnFetchOfflineMsgs();
        return false;
    }
    if (AMsg.MsgAtraInfo == kFileOffer || AMsg.MsgAtraInfo == kPictureOffer) {
        // Offers reach the window through its transfers, never as a record.
        WriteIMLog("an offer record is not shown: " + std::to_string(AMsg.MsgAtraInfo));
        return false;
    }
    return true;
}

void TfrmIMPersonChat::ShowRecord(std::unique_ptr<TIMSendMsgInfoRec> AMsg) {
    if (SelfId != 0 && AMsg->MsgSendId == SelfId && AMsg->MsgAtraInfo != MARK_NOTICE) {
        // A copy of an own message (sent from another place).
        HtmlSender().InsertAText(GetMsgTitle(true, StampToTimeText(AMsg->MsgSendTime), OwnName ? OwnName() : ""), true);
        HtmlSender().InsertAText(FilterChatHtml(AMsg->MsgInfo), false);
        HtmlSender().DecodeImage();
        return;
    }
    DisplayAMsg(std::move(AMsg), true);
}

void TfrmIMPersonChat::ReceiveMsg(std::unique_ptr<TIMSendMsgInfoRec> AMsg) {
    FThread.check();
    if (!AMsg || !FilterRecord(*AMsg))
        return;
    ShowRecord(std::move(AMsg));
}

void TfrmIMPersonChat::AddACommonMsg(std::unique_ptr<TIMSendMsgInfoRec> AMsg) {
    FThread.check();
    if (AMsg)
        FCommonMsgs.push_back(std::move(AMsg));
}

void TfrmIMPersonChat::DealAllCommonMsg() {
    FThread.check();
    if (GetUserName(ChatInfo().ChatId).empty())
        return;
    std::deque<std::unique_ptr<TIMSendMsgInfoRec>> held;
    held.swap(FCommonMsgs);
    for (std::unique_ptr<TIMSendMsgInfoRec>& m : held)
        if (FilterRecord(*m))
            ShowRecord(std::move(m));
    HtmlSender().ScrollLeft();
}

// --- files ----------------------------------------------------------------------------------------

bool TfrmIMPersonChat::SendAFile(const std::filesystem::path& AFile) {
    FThread.check();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(AFile, ec)) {
        Box("文件不存在", "文件不存在");
        return false;
    }
    if (!IsConnect()) {
        Box("与服务器断开连接。");
        return false;
    }
    // The whole 64-bit size: a file past 4 GiB must not pass as a small one.
    const std::uintmax_t size = std::filesystem::file_size(AFile, ec);
    if (ec) {
        Box("文件不存在", "文件不存在");
        return false;
    }
    if (size > kMaxFileSize) {
        Box("最大支持传输200M的文件");
        return false;
    }
    if (TransferFrameCount() >= kMaxTransfersPerWindow) {
        Box("窗口已经有超过4个文件同时传输，请先结束掉其他传输");
        return false;
    }
    WriteIMLog("发送文件: " + AFile.filename().string());
    if (!OnDropFile)
        return false;
    const int before = TransferFrameCount();
    OnDropFile(AFile);
    return TransferFrameCount() > before;
}

void TfrmIMPersonChat::DoSendFile() {
    FThread.check();
    if (!ChooseFile)
        return;
    if (const std::optional<std::filesystem::path> f = ChooseFile())
        SendAFile(*f);
}

void TfrmIMPersonChat::DropAFile(const std::filesystem::path& AFile) { SendAFile(AFile); }

void TfrmIMPersonChat::DealScreenCutData(const QImage& AData) {
    FThread.check();
    if (AData.isNull())
        return;
    std::error_code ec;
    std::filesystem::create_directories(IMTempDir(), ec);
    const std::filesystem::path file = IMTempDir() / (NewGuidString() + ".jpg");
    if (!SaveBitmapAsJpeg(AData, file)) {
        WriteIMLog("DealScreenCutData: the picture was not saved");
        return;
    }
    HtmlWriter().InsertImage(QString::fromStdString(file.string()));
}

bool TfrmIMPersonChat::QueryCloseChat() {
    if (TransferFrameCount() == 0)
        return true;
    return AskCancelTransfers && AskCancelTransfers();
}

void TfrmIMPersonChat::CancelTransfers() {
    // The frames have no meta-object of their own: found as widgets.
    std::vector<QPointer<QWidget>> frames;
    for (QWidget* w : findChildren<QWidget*>())
        if (dynamic_cast<TIMFileFrameBase*>(w))
            frames.emplace_back(w);
    for (const QPointer<QWidget>& f : frames) {
        if (auto* send = dynamic_cast<TIMFileSendFrame*>(f.data()))
            send->Cancel();
        else if (auto* receive = dynamic_cast<TIMFileReceiverFrame*>(f.data()))
            receive->CancelOrRefuse();
    }
}

// --- the stranger chat ---------------------------------------------------------------------------

TIMStrangerChat::TIMStrangerChat(const TChatInfo& AChatInfo, QWidget* AParent, TChatWndMode AChatMode,
                                 const platform::Clock* AClock, TIMPersonChatSettings ASettings)
    : TfrmIMPersonChat(AChatInfo, AParent, AChatMode, AClock, ASettings) {
    setObjectName("TIMStrangerChat");
    RefreshCaption();
}

TIMStrangerChat::~TIMStrangerChat() {
    if (FPerson && FPerson->IsSubcribe())
        FPerson->UnSubcribe();
}

std::string TIMStrangerChat::GetChatCaption() const {
    return "临时会话-" + (FPersonData && !FPersonData->Name.empty() ? FPersonData->Name : ChatInfo().ChatName);
}

void TIMStrangerChat::UpdateInfo(std::unique_ptr<TIMPerson> AData) {
    FThread.check();
    WriteIMLog("UPDATE_UnKnownCHAT_WND");
    if (!AData)
        return;
    if (FPerson && FPerson->IsSubcribe())
        FPerson->UnSubcribe();
    FPerson = std::move(AData);
    TIMPeerInfo peer = TIMPeerInfo::Of(*FPerson);
    peer.State = 0;
    if (!peer.Name.empty())
        SetChatName(peer.Name);
    SetPersonData(peer);
    if (ChatMode() == twSingle)
        showNormal();
    Enter();
    QMetaObject::invokeMethod(
        this, [this] { DealAllCommonMsg(); }, Qt::QueuedConnection);
    FPerson->Subcribe();
}

void TIMStrangerChat::ReceiveMsg(std::unique_ptr<TIMSendMsgInfoRec> AMsg) {
    FThread.check();
    if (!AMsg)
        return;
    if (AMsg->MsgSendName.empty())
        AMsg->MsgSendName = GetUserName(AMsg->MsgSendId);
    if (AMsg->MsgSendName.empty()) {
        // The stranger's details are still on their way.
        AddACommonMsg(std::move(AMsg));
        return;
    }
    if (FilterRecord(*AMsg))
        DisplayAMsg(std::move(AMsg), true);
}

// --- as the chat manager drives it ------------------------------------------------------------------

TIMPersonChatForm::TIMPersonChatForm(std::unique_ptr<TfrmIMPersonChat> AForm) : FForm(AForm.release()) {}

TIMPersonChatForm::~TIMPersonChatForm() { delete FForm.data(); }

TIMChatBaseForm* TIMPersonChatForm::Window() const { return FForm.data(); }

void TIMPersonChatForm::PostMessage(TIMWindowMessage AMessage) {
    if (!FForm)
        return;
    auto m = std::make_shared<TIMWindowMessage>(std::move(AMessage));
    QPointer<TfrmIMPersonChat> form = FForm;
    QMetaObject::invokeMethod(
        form,
        [form, m] {
            if (!form)
                return;
            try {
                switch (m->Msg) {
                    case WM_IM_CHAT_SHOW:
                        if (TIMSendMsgInfoRec* r = m->DataAs<TIMSendMsgInfoRec>())
                            form->ReceiveMsg(std::make_unique<TIMSendMsgInfoRec>(std::move(*r)));
                        break;
                    case kMsgInputHint:
                        form->InputHint(m->WParam);
                        break;
                    case kMsgDealCommon:
                        form->DealAllCommonMsg();
                        break;
                    case kMsgHistory:
                        if (THistoryMsgStruct* h = m->DataAs<THistoryMsgStruct>())
                            form->ReceiveHistory(std::make_unique<THistoryMsgStruct>(std::move(*h)));
                        break;
                    default:
                        break;
                }
            } catch (const std::exception& e) {
                WriteIMLog(std::string("person chat message: ") + e.what());
            }
        },
        Qt::QueuedConnection);
}

void TIMPersonChatForm::AddACommonMsg(std::unique_ptr<TIMSendMsgInfoRec> AMsg) {
    if (FForm)
        FForm->AddACommonMsg(std::move(AMsg));
}

void TIMPersonChatForm::DealAllCommonMsg() {
    if (FForm)
        FForm->DealAllCommonMsg();
}

void TIMPersonChatForm::UpdateChatId(std::uint32_t AChatId) {
    if (FForm)
        FForm->UpdateChatId(AChatId);
}

void TIMPersonChatForm::SetIsConnect(bool AValue) {
    if (FForm)
        FForm->SetIsConnect(AValue);
}

void TIMPersonChatForm::ShowFront() {
    if (!FForm)
        return;
    if (FForm->ChatMode() == twSingle)
        FForm->showNormal();
    FForm->Enter();
}

void TIMPersonChatForm::SetSendEvent(TSendEvent AEvent) {
    if (FForm)
        FForm->OnSendChatMsg = std::move(AEvent);
}

void TIMPersonChatForm::SetCloseEvent(std::function<void()> AEvent) {
    if (FForm)
        FForm->OnCloseForm = std::move(AEvent);
}

void TIMPersonChatForm::DisplayHistoryMsg() {
    if (FForm)
        FForm->DisplayHistoryMsg();
}

std::unique_ptr<IIMChatForm> CreatePersonChatForm(const TIMChatFormInfo& AInfo, TIMChatTransfers* ATransfers) {
    if (AInfo.ChatType != ctPerson && AInfo.ChatType != ctNone)
        return nullptr;
    const TChatInfo info{AInfo.ChatId, 0, AInfo.ChatType, AInfo.Name, AInfo.Sign};
    std::unique_ptr<TfrmIMPersonChat> form = AInfo.ChatType == ctPerson
                                                 ? std::make_unique<TfrmIMPersonChat>(info, nullptr, AInfo.ChatMode)
                                                 : std::make_unique<TIMStrangerChat>(info, nullptr, AInfo.ChatMode);
    const std::uint32_t id = AInfo.ChatId;
    // The own name of the log-on, as the group chats title their lines.
    form->OwnName = [] { return TIMLocalData::CreateInstance().LocalUserInfo().IMUserName; };
    if (TIMUser* user = GetIMUser()) {
        form->SelfId = user->CRMUserId();
        if (const TIMFriendMember* f = user->FriendManager().SearchPerson(id))
            form->SetPersonData(TIMPeerInfo::Of(*f));
    }
    form->OnSendInputHint = [](std::uint32_t AUserId) {
        if (TIMClient* client = GetIMClient())
            client->SendInputHint(AUserId, 1);
    };
    form->OnQryHistoryMsg = [](std::uint32_t AChat, const std::string& ABegin, const std::string& AEnd,
                               std::uint32_t ATag) {
        if (TIMUser* user = GetIMUser())
            user->ChatManager().QueryHistory(AChat, std::uint8_t(ATag), ABegin, AEnd);
    };
    QPointer<TfrmIMPersonChat> weak = form.get();
    form->OnFetchOfflineMsgs = [weak, id] {
        TIMUser* user = GetIMUser();
        if (!user || !weak)
            return;
        for (std::unique_ptr<TIMSendMsgInfoRec>& m : user->ChatManager().FetchOfflineMsgs(id))
            if (weak && m && m->MsgAtraInfo != MARK_OFFLINE)
                weak->ReceiveMsg(std::move(m));
    };
    if (ATransfers)
        ATransfers->Register(form.get());
    return std::make_unique<TIMPersonChatForm>(std::move(form));
}

void RegisterPersonChatFactory() {
    TIMFormManager::Instance().SetChatFormFactory(
        [](const TIMChatFormInfo& AInfo) { return CreatePersonChatForm(AInfo); });
}

}  // namespace im::ui
