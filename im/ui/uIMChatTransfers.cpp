/*
 * Connects a file manager's transfers to chat windows and to the frames that show their progress.
 * A send is first accepted by the manager, then gets its frame or picture in the window, and the
 * other side is told last. Incoming events run the opposite way, from the manager through the
 * callbacks of Events() to a frame found by task tag or a window found by chat id. Both maps hold
 * QPointers, so a window or frame that Qt has deleted reads as null. Callbacks hold FAlive weakly
 * and do nothing once the destructor has dropped it.
 */
#include "im/ui/uIMChatTransfers.h"

#include <QMessageBox>
#include <QTimer>

#include "im/common/IMCommon.h"
#include "im/common/uZrIMLog.h"
#include "im/ui/ufrmIMChatBase.h"
#include "im/ui/ufrmIMFileFrames.h"
#include "im/user/IMMessages.h"

namespace im::ui {

TIMChatTransfers::TIMChatTransfers() : ReceiveFolder(IMReceiveDir()), PictureFolder(IMTempDir()) {}

TIMChatTransfers::~TIMChatTransfers() {
    // Expires the weak pointers held by the callbacks before the frames go, so one fired during
    // the deletes below no longer reaches this object.
    FAlive.reset();
    // A frame with a parent is deleted by that parent. What is left to delete here are frames that
    // sit in no window.
    for (auto& [tag, frame] : FFrames)
        if (frame && !frame->parent())
            delete frame.data();
}

TIMTransferEvents TIMChatTransfers::Events() {
    // The manager may outlive this object's windows but not this object:
    // each call still checks, so a late event after a reset goes nowhere.
    const std::weak_ptr<bool> alive = FAlive;
    // Takes a handler with whatever parameters it has and forwards the arguments, so the move-only
    // message of OnNotice passes through without a copy.
    auto guard = [alive](auto AFn) {
        return [alive, AFn](auto&&... AArgs) {
            if (!alive.expired())
                AFn(std::forward<decltype(AArgs)>(AArgs)...);
        };
    };
    TIMTransferEvents e;
    e.OnProgress = guard([this](const std::string& ATag, std::uint64_t ABytes) {
        // Pictures have no entry in FFrames, so progress under a picture's tag finds no frame and
        // is dropped.
        if (TIMFileFrameBase* f = Frame(ATag))
            f->Progress(ABytes);
    });
    e.OnStatus = guard([this](const std::string& ATag, const std::string& AText) {
        if (TIMFileFrameBase* f = Frame(ATag))
            f->Status(AText);
    });
    e.OnSucceeded = guard([this](const std::string& ATag) {
        if (TIMFileFrameBase* f = Frame(ATag))
            f->Success();
    });
    e.OnNotice = guard([this](std::uint32_t AChatId, std::unique_ptr<TIMSendMsgInfoRec> ANotice) {
        // A notice does not open a window. Without one the message is destroyed together with the
        // parameter.
        if (TIMChatBaseForm* form = Form(AChatId, false))
            form->DisplayAMsg(std::move(ANotice), false);
    });
    e.OnFileEnded = guard([this](std::uint32_t AChatId, const std::string& ATag) { FileEnded(AChatId, ATag); });
    e.OnPictureEnded = guard([this](std::uint32_t AChatId, const std::string& ATag, bool AArrived) {
        if (TIMChatBaseForm* form = Form(AChatId, false))
            form->PictureTransferEnded(ATag, AArrived);
        Forget(ATag);
    });
    e.OnFileOffer = guard([this](const TFileMsgSendFile& AOffer) { FileOffer(AOffer); });
    e.OnPictureOffer = guard([this](const TFileMsgSendFile& AOffer) { PictureOffer(AOffer); });
    e.OnMessageBox = guard([](const std::string& AText) {
        auto* box = new QMessageBox(QMessageBox::Information, QString::fromUtf8("提示"), QString::fromStdString(AText));
        // It names a peer's file: shown as written.
        box->setTextFormat(Qt::PlainText);
        // show() returns at once and no pointer to the box is kept, so the box has to delete
        // itself when closed.
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->show();
    });
    return e;
}

void TIMChatTransfers::Register(TIMChatBaseForm* AForm) {
    FThread.check();
    if (!AForm)
        return;
    // A second window of the same chat replaces the first one here. The callbacks below capture
    // the id by value and do not need the form.
    FForms[AForm->ChatInfo().ChatId] = AForm;
    // The window may outlive this object: its calls check first.
    AForm->OnSendPicture = [this, alive = std::weak_ptr<bool>(FAlive), id = AForm->ChatInfo().ChatId](
                               const std::filesystem::path& AFile, const std::string&) {
        if (!alive.expired())
            SendPicture(id, AFile);
    };
    AForm->OnDropFile = [this, alive = std::weak_ptr<bool>(FAlive),
                         id = AForm->ChatInfo().ChatId](const std::filesystem::path& AFile) {
        if (!alive.expired())
            SendFile(id, AFile);
    };
}

// An entry whose window has closed holds a null QPointer and counts as absent; with AOpen set,
// Register then overwrites it with the new window.
TIMChatBaseForm* TIMChatTransfers::Form(std::uint32_t AChatId, bool AOpen) {
    const auto it = FForms.find(AChatId);
    if (it != FForms.end() && it->second)
        return it->second;
    if (AOpen && OnOpenChat)
        if (TIMChatBaseForm* form = OnOpenChat(AChatId)) {
            Register(form);
            return form;
        }
    return nullptr;
}

TIMFileFrameBase* TIMChatTransfers::Frame(const std::string& ATag) const {
    const auto it = FFrames.find(ATag);
    return it == FFrames.end() ? nullptr : it->second.data();
}

void TIMChatTransfers::Forget(const std::string& ATag) {
    // The zero timer fires from the event loop after the current call has unwound. This object or
    // its manager may be gone by then, so both are checked, and the tag is copied because the
    // caller's reference need not live that long.
    QTimer::singleShot(0, [this, ATag, alive = std::weak_ptr<bool>(FAlive)] {
        if (!alive.expired() && FManager)
            FManager->DeleteAFileApply(ATag);
    });
}

bool TIMChatTransfers::SendFile(std::uint32_t AChatId, const std::filesystem::path& AFile) {
    FThread.check();
    TIMChatBaseForm* form = Form(AChatId, false);
    if (!form || !FManager)
        return false;
    const std::string tag = NewGuidString();
    // The manager decides before anything is built, so a refused file leaves no frame behind.
    if (!FManager->ApplyAFileSender(tag, AChatId, AFile))
        return false;
    std::error_code ec;
    auto* frame = new TIMFileSendFrame(std::filesystem::file_size(AFile, ec), AFile.filename().string());
    frame->OnCancelEvent = [this, tag, alive = std::weak_ptr<bool>(FAlive)] {
        if (!alive.expired() && FManager)
            FManager->CancelSend(tag);
    };
    // The frame is in the map and the window before the other side is told, so an event that the
    // notification sets off already finds it.
    FFrames[tag] = frame;
    form->AddTransferFrame(frame);
    FManager->SendNotifyToDest(tag);
    return true;
}

bool TIMChatTransfers::SendPicture(std::uint32_t AChatId, const std::filesystem::path& AFile) {
    FThread.check();
    TIMChatBaseForm* form = Form(AChatId, false);
    if (!form || !FManager)
        return false;
    const std::string tag = NewGuidString();
    if (!FManager->ApplyAPicSender(tag, AChatId, AFile))
        return false;
    // The window tracks the picture by its tag. The end of the transfer comes back through
    // OnPictureEnded and not through a frame.
    form->AddPictureTransfer(tag, AFile);
    FManager->SendNotifyToDest(tag);
    return true;
}

void TIMChatTransfers::FileOffer(const TFileMsgSendFile& AOffer) {
    if (!FManager)
        return;
    // A window opens only for an offer this side takes.
    const TIMFileManager::TApply made = FManager->ApplyAFileReceiver(AOffer, ReceiveFolder);
    if (made != TIMFileManager::TApply::Created)
        return;
    TIMChatBaseForm* form = Form(AOffer.SendUserId, true);
    if (!form) {
        WriteIMLog("a file offer without a chat window is refused");
        // The manager has already made a receiver for this offer, so the sender gets a refusal
        // under its tag.
        FManager->SendFileNofify(AOffer.TaskTag, 1);
        return;
    }
    auto* frame = new TIMFileReceiverFrame(AOffer.FileSize, AOffer.FileName, ReceiveFolder);
    // The frame holds the callback below and can be deleted before it runs, as can the window, so
    // both are captured as QPointers.
    QPointer<TIMFileReceiverFrame> self = frame;
    QPointer<TIMChatBaseForm> chat = form;
    frame->OnReceiveEvent = [this, tag = AOffer.TaskTag, self, chat,
                             alive = std::weak_ptr<bool>(FAlive)](std::uint8_t AReceived) {
        // The folder is read when the user answers, so a choice made in the frame counts; a
        // vanished frame gives an empty path.
        const std::filesystem::path folder = self ? self->FilePath() : std::filesystem::path{};
        // The window's link to the file opens the folder it went to.
        if (AReceived == 0 && chat)
            chat->AddReceiveFolder(folder);
        if (!alive.expired() && FManager)
            FManager->SendFileNofify(tag, AReceived, folder);
    };
    FFrames[AOffer.TaskTag] = frame;
    form->AddTransferFrame(frame);
}

void TIMChatTransfers::PictureOffer(const TFileMsgSendFile& AOffer) {
    if (!FManager)
        return;
    TIMChatBaseForm* form = Form(AOffer.SendUserId, false);
    if (!form) {
        // Pictures come only into an open chat.
        if (FManager->ApplyAFileReceiver(AOffer, PictureFolder) == TIMFileManager::TApply::Created)
            FManager->SendFileNofify(AOffer.TaskTag, 1);
        return;
    }
    if (FManager->ApplyAPicReceiver(AOffer, PictureFolder) == TIMFileManager::TApply::Created)
        form->AddPictureTransfer(AOffer.TaskTag, PictureFolder / AOffer.FileName);
}

// The map entry goes first, then the frame leaves its window. deleteLater keeps the frame alive
// until the event loop runs again, so an end raised from one of its own callbacks, such as a
// cancel, does not destroy it in mid-call. The manager's entry is forgotten even when no frame was
// found.
void TIMChatTransfers::FileEnded(std::uint32_t AChatId, const std::string& ATag) {
    const auto it = FFrames.find(ATag);
    if (it != FFrames.end()) {
        TIMFileFrameBase* frame = it->second;
        FFrames.erase(it);
        if (frame) {
            if (TIMChatBaseForm* form = Form(AChatId, false))
                form->RemoveTransferFrame(frame);
            frame->deleteLater();
        }
    }
    Forget(ATag);
}

}  // namespace im::ui
