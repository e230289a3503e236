#include "im/ui/ufrmIMChatBase.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QSplitter>
#include <QUrl>
#include <QVBoxLayout>

#include "im/common/IMCommon.h"

namespace im::ui {

TIMChatBaseForm::TIMChatBaseForm(const TChatInfo& AChatInfo, QWidget* AParent)
    : QWidget(AParent), FChatInfo(AChatInfo) {
    FView = new TIMMsgDisplay(this);
    FEditor = new TIMMsgEditor(this);
    FSend = new QPushButton(QString::fromUtf8("发送"), this);
    FClose = new QPushButton(QString::fromUtf8("关闭"), this);
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(FView);
    split->addWidget(FEditor);
    split->setSizes({400, 187});
    auto* strip = new QHBoxLayout;
    strip->addStretch();
    strip->addWidget(FClose);
    strip->addWidget(FSend);
    auto* all = new QVBoxLayout(this);
    all->setContentsMargins(0, 0, 0, 0);
    all->addWidget(split);
    all->addLayout(strip);
    FEditor->installEventFilter(this);
    FView->installEventFilter(this);
    connect(FSend, &QPushButton::clicked, this, [this] { DoSendMsg(); });
    connect(FClose, &QPushButton::clicked, this, [this] { CloseChat(); });
    FFont.Font_BKColor = 0xF8F8F8;
    ReceiveFolders = {IMReceiveDir()};
    OpenFolder = [](const std::filesystem::path& AFolder) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(AFolder.string())));
    };
    // This client's links are handled here, never navigated; received
    // texts hold none (the filter keeps only web links).
    FView->Set_URLCheckEvent([this](const QString& AUrl) {
        const std::string url = AUrl.toStdString();
        if (!IsOwnLink(url))
            return false;
        if (const std::optional<std::filesystem::path> folder = OwnFolderLink(url, ReceiveFolders);
            folder && OpenFolder)
            OpenFolder(*folder);
        return true;
    });
    resize(630, 597);
    Now = [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
}

TIMChatBaseForm::~TIMChatBaseForm() = default;

void TIMChatBaseForm::ShowNotice(const std::string& AText) {
    FThread.check();
    FView->InsertAText(ChatNoticeLine(AText), false);
}

void TIMChatBaseForm::DoSendMsg() {
    FThread.check();
    std::unique_ptr<TIMChatEncoder> encoder = FEditor->CreateAEncoder();
    encoder->SetSeting({GetNeedImage()});
    std::string reason;
    if (encoder->IsTextEmpty(reason)) {
        ShowNotice(reason);
    } else if (FLastTalkStruct.IsSendTooFast(Now())) {
        ShowNotice("[发送太快，请休息一下！]");
    } else {
        encoder->MsgFont() = FFont;
        const std::string encoded = encoder->EncodedStr();
        FView->InsertAText(GetMsgTitle(true, GetTimeText(), OwnName ? OwnName() : std::string{}), true);
        // What is shown of the own text is what a peer would show of it.
        FView->InsertAText(FilterChatHtml(encoded), false);
        FView->DecodeImage();
        if (OnSendChatMsg)
            OnSendChatMsg(FChatInfo.ChatId, GetNowStamp(), encoded, 0);
    }
    FEditor->ClearMsg();
}

void TIMChatBaseForm::DisplayAMsg(std::unique_ptr<TIMSendMsgInfoRec> AMsg, bool ANeedTitle) {
    FThread.check();
    if (!AMsg)
        return;
    if (AMsg->MsgSendName.empty() && GetUserName)
        AMsg->MsgSendName = GetUserName(AMsg->MsgSendId ? AMsg->MsgSendId : FChatInfo.ChatId);
    if (AMsg->MsgSendTime.empty())
        AMsg->MsgSendTime = GetNowStamp();
    std::string html;
    if (AMsg->MsgAtraInfo == 2038) {
        // This client's own notice lines (their names escaped by their writer).
        html = SystemNoticeLine(StampToTimeText(AMsg->MsgSendTime), AMsg->MsgSendName, AMsg->MsgInfo);
    } else {
        if (ANeedTitle)
            html = GetMsgTitle(false, StampToTimeText(AMsg->MsgSendTime), AMsg->MsgSendName);
        html += FilterChatHtml(AMsg->MsgInfo);
    }
    FView->InsertAText(html, false);
    FView->DecodeImage();
}

void TIMChatBaseForm::CloseChat() {
    FThread.check();
    hide();
    if (OnCloseForm)
        OnCloseForm();
}

bool TIMChatBaseForm::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AEvent->type() != QEvent::KeyPress || (AWatched != FEditor && AWatched != FView))
        return QWidget::eventFilter(AWatched, AEvent);
    const auto* key = static_cast<QKeyEvent*>(AEvent);
    const bool ctrl = key->modifiers() & Qt::ControlModifier, alt = key->modifiers() & Qt::AltModifier;
    if (key->key() == Qt::Key_Escape || (alt && key->key() == Qt::Key_C)) {
        CloseChat();
        return true;
    }
    if (alt && key->key() == Qt::Key_S) {
        DoSendMsg();
        return true;
    }
    if (AWatched == FEditor && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        if (ctrl)
            FEditor->InsertLineReturn();
        else
            DoSendMsg();
        return true;
    }
    return QWidget::eventFilter(AWatched, AEvent);
}

}  // namespace im::ui
