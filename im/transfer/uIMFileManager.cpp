/*
 * Carries files and pictures between two users by way of a file server, with the IM client's
 * notices steering both sides on the main thread and the blocking socket work done in a worker
 * thread. A sender goes from offer to the peer's consent, asks for the server's address, passes it
 * on, and connects once the receiver has returned its identity. A receiver connects first, after
 * its own query for the address. Workers hold copies and a shared link, and hand results back as
 * posted steps that look the transfer up again by its tag. Closing a transfer fixes its result and
 * halts its worker, but the entry stays until it is deleted.
 */
#include "im/transfer/uIMFileManager.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "im/common/IMCommon.h"
#include "im/common/uIMChatMsgEncrypt.h"
#include "im/common/uZrIMLog.h"
#include "im/protocol/uIMClient.h"
#include "im/transfer/uIMFileStream.h"
#include "im/user/IMMessages.h"
#include "platform/net/TcpSocket.h"

namespace im {

namespace {

// One count for the whole process, not for one manager. It is atomic because workers change it
// from their own threads.
std::atomic<int> gRunningWorkers{0};

}  // namespace

// What a transfer shares with its worker: the worker's socket among it, so
// that a stop cuts the worker's connect or blocked I/O wherever it waits.
// The manager keeps each worker and joins it when it goes, which a stop
// makes prompt: nothing of the library runs on after its manager.
struct TransferLink {
    std::atomic<bool> Stop{false};
    std::atomic<bool> Done{false};  // the worker has returned
    // The worker's stream call is handed this counter, and the main thread reads it for the
    // progress events, so it has to be atomic.
    std::atomic<std::uint64_t> Progress{0};
    std::mutex Lock;
    std::condition_variable GoChanged;
    // Guarded by Lock, unlike the atomics above. Only a sender's worker waits for it; a receiver's
    // worker does not look at it.
    bool Go = false;
    platform::net::TcpSocket Socket;

    void Halt() {
        {
            // Stop is atomic, yet it is set under the lock: otherwise it could change between a
            // waiter's test of its condition and its going to sleep, and the notification would be
            // lost.
            std::lock_guard<std::mutex> g(Lock);
            Stop = true;
            GoChanged.notify_all();
        }
        // The abort comes after Stop is set, so a worker whose connect or read fails because of it
        // already sees Stop and can tell a stop from a network failure.
        Socket.abort();
    }
    void Release() {
        // Go stays true once set, so a release that comes before the worker reaches its wait is
        // not lost: the wait then returns at once.
        std::lock_guard<std::mutex> g(Lock);
        Go = true;
        GoChanged.notify_all();
    }
};

namespace {

// Counts a worker from its start to its end (tests wait for none running)
// and marks its link done.
struct WorkerMark {
    // Made as the first local of a worker's body, and so destroyed last, on whichever return the
    // body takes. The count rises when the thread begins to run, not when StartWorker is called.
    explicit WorkerMark(TransferLink& ALink) : Link(ALink) { ++gRunningWorkers; }
    ~WorkerMark() {
        --gRunningWorkers;
        // Set while the thread is still on its way out, so a join is still needed after it, though
        // it has little left to wait for.
        Link.Done = true;
    }
    // A plain reference is enough, because the worker's lambda holds the shared pointer to the
    // link and outlives the locals of its body.
    TransferLink& Link;
    WorkerMark(const WorkerMark&) = delete;
    WorkerMark& operator=(const WorkerMark&) = delete;
};

}  // namespace

// One transfer of either direction, owned by FTransfers under its tag. Its fields belong to the
// main thread and are not locked; what a worker needs of them is copied before it starts.
struct TIMFileManager::Transfer {
    std::string Tag;
    bool Sender = true;
    TIMTransferCounts::Kind Kind = TIMTransferCounts::Kind::File;
    std::uint32_t Peer = 0;        // the other user
    std::filesystem::path Local;   // the sender's file; the receiver's once whole
    std::filesystem::path Folder;  // where a receiver writes
    std::string Name;              // without folders
    std::uint64_t Size = 0;
    // Known from the offer at a receiver. At a sender it stays 0 until the peer's first answer,
    // which CancelSend uses to choose how to reach the peer.
    std::uint32_t DestAddress = 0;  // the peer's application address
    std::string ServerHost;
    std::uint16_t ServerPort = 0;
    // A fresh identity for each transfer, presented when connecting to the file server. The
    // receiver's one is also sent to the sender, which names both in its 1903 message.
    std::string OwnIdentity = NewGuidString();
    std::string PeerIdentity;
    // Stays tfrPrepare until Close sets the final result.
    TFileResult Result = tfrPrepare;
    // Set once by Close and not taken back. The object can stay in the map long after that, so
    // steps and notices test this flag before they act.
    bool Closing = false;
    // Allows one worker for each transfer, since the link has a single socket and a single Go.
    bool Started = false;
    // A receiver: the user took the offer (its frame's 接收 or 另存为, or a
    // picture of an open chat). Nothing starts a receive before.
    bool Accepted = false;
    // A file server's address was asked for (1901): its answer is awaited.
    bool AskedServer = false;
    // Shared with the worker and with FWorkers, so the socket and the lock outlive a transfer that
    // is erased while its worker is still returning.
    std::shared_ptr<TransferLink> Link = std::make_shared<TransferLink>();

    bool IsFile() const { return Kind == TIMTransferCounts::Kind::File; }
    void Halt() { Link->Halt(); }
    void Release() { Link->Release(); }
    std::uint64_t Progress() const { return Link->Progress; }
    // The worker, told to stop, ends promptly (its manager joins it); what it
    // posts then finds no transfer.
    ~Transfer() { Halt(); }
};

int TIMFileManager::RunningWorkers() { return gRunningWorkers; }

TIMFileManager::TIMFileManager(TIMClient& AClient, platform::MsgTarget::Handle AMain, TIMTransferEvents AEvents,
                               TIMFileManagerSettings ASettings)
    : FClient(AClient), FMain(std::move(AMain)), FEvents(std::move(AEvents)), FSettings(ASettings) {}

TIMFileManager::~TIMFileManager() {
    // The client lives on (the IM panel can close before it): its notices
    // find no handler of this manager any more.
    FClientHandlers.clear();
    // The alive mark goes first: what a worker still posts is dropped.
    FAlive.reset();
    // Destroying the transfers halts their workers together, before the first join below, so the
    // joins do not have to wait out one transfer after another.
    FTransfers.clear();
    // Every worker was told to stop (its socket aborted, its wait cut): each
    // returns at once, and is joined before the manager's code can go.
    for (TWorker& w : FWorkers) {
        // Repeats the halt that the transfer's destructor gave; the link is still there because
        // this list holds it too.
        w.Link->Halt();
        if (w.Thread.joinable())
            w.Thread.join();
    }
}

void TIMFileManager::StartWorker(const std::shared_ptr<TransferLink>& ALink, std::function<void()> ABody) {
    FThread.check();
    // Workers that returned are joined here, so the list holds the running ones.
    std::erase_if(FWorkers, [](TWorker& w) {
        // Done is set at the end of a worker's body, so the join below does not hold up the main
        // thread for a running transfer.
        if (!w.Link->Done)
            return false;
        // The join has to come before the entry is erased: destroying a std::thread that is still
        // joinable ends the program.
        w.Thread.join();
        return true;
    });
    FWorkers.push_back({ALink, std::thread(std::move(ABody))});
}

// Clearing first makes a second call replace the registrations instead of doubling them. The
// handlers capture this, so what the client returns for them is kept in FClientHandlers and
// dropped first in the destructor.
void TIMFileManager::InitCallBack() {
    FClientHandlers.clear();
    FClientHandlers.push_back(FClient.SetOnReceiveFileNotifyMsgEvent(
        [this](std::uint32_t AFrom, const std::string& ATag, const std::string& AName, std::uint32_t ASize,
               std::uint8_t AType, std::uint32_t ASource,
               std::uint32_t ADest) { OnOffer(AFrom, ATag, AName, ASize, AType, ASource, ADest); }));
    FClientHandlers.push_back(FClient.SetOnReceiveFileNotifyMsgResultEvent(
        [this](const std::string& ATag, std::uint8_t AApproval, std::uint32_t ASource) {
            OnOfferAnswer(ATag, AApproval, ASource);
        }));
    FClientHandlers.push_back(FClient.SetOnQryFileServerAddEvent(
        [this](const std::string& ATag, const std::string& AAddr, std::uint16_t APort, std::uint32_t AApp) {
            OnServerAddress(ATag, AAddr, APort, AApp);
        }));
    FClientHandlers.push_back(FClient.SetOnRecSenderFileAddressEvent(
        [this](const std::string& ATag, const std::string& AAddr, std::uint16_t APort, std::uint32_t ASource,
               std::uint32_t AFrom) { OnSenderAddress(ATag, AAddr, APort, ASource, AFrom); }));
    FClientHandlers.push_back(FClient.SetOnRecReceiverFileAddressEvent(
        [this](const std::string& ATag, const std::string& AIdentity) { OnReceiverIdentity(ATag, AIdentity); }));
    FClientHandlers.push_back(FClient.SetOnNotifySendFileInfoEvent(
        [this](const std::string& ATag, const TReturnMsg& ARet) { OnSendInfoAnswer(ATag, ARet.RetCode); }));
    // 1904 and 1905 are only logged. A receiver judges the end by its own stream, and a sender by
    // its own as well.
    FClientHandlers.push_back(FClient.SetOnNotifyEndSendEvent(
        [](const std::string&, const TReturnMsg&) { WriteIMLog("收到发送方结束传送文件通知(1904)"); }));
    FClientHandlers.push_back(FClient.SetOnNotifyServRETEvent(
        [](const std::string&, const TReturnMsg&) { WriteIMLog("收到文件服务器传输结果确认通知(1905)"); }));
}

// The pointer is borrowed from the map and holds until DeleteAFileApply erases the entry. An
// unknown tag gives null.
TIMFileManager::Transfer* TIMFileManager::Find(const std::string& ATag) const {
    const auto it = FTransfers.find(ATag);
    return it == FTransfers.end() ? nullptr : it->second.get();
}

bool TIMFileManager::Has(const std::string& AGuidStr) const { return Find(AGuidStr) != nullptr; }

// An unknown tag gives tfrPrepare, just like a transfer still under way; Has tells the two apart.
TFileResult TIMFileManager::ResultOf(const std::string& AGuidStr) const {
    const Transfer* t = Find(AGuidStr);
    return t ? t->Result : tfrPrepare;
}

// Empty for an unknown tag, for a sender, and for a receiver until its final step has stored the
// path of the whole file.
std::filesystem::path TIMFileManager::ReceivedFile(const std::string& AGuidStr) const {
    const Transfer* t = Find(AGuidStr);
    return t && !t->Sender ? t->Local : std::filesystem::path{};
}

void TIMFileManager::Post(const std::string& ATag, std::function<void(Transfer&)> AStep) {
    PostStep(FMain, FAlive, this, ATag, std::move(AStep));
}

// The worker's progress callback: at most one report an interval, posted.
std::function<void()> TIMFileManager::ProgressReport(const std::function<void(std::function<void(Transfer&)>)>& APost,
                                                     std::chrono::milliseconds AInterval) {
    // The last report is dated one interval back, so the first call reports at once. With an
    // interval of 100 ms, calls at 0, 40, 90 and 110 ms post at 0 and 110, and the next post can
    // come at 210.
    return [this, APost, AInterval, last = std::chrono::steady_clock::now() - AInterval]() mutable {
        const auto now = std::chrono::steady_clock::now();
        if (now - last < AInterval)
            return;
        last = now;
        // The step carries no figure: it reads the counter when it runs on the main thread, so a
        // report that was delayed in the queue still shows the newest count.
        APost([this](Transfer& t) {
            if (t.IsFile() && FEvents.OnProgress)
                FEvents.OnProgress(t.Tag, t.Progress());
        });
    };
}

// Any thread: touches only the copies it is given; the step runs on the
// main thread once the manager is known to be alive.
void TIMFileManager::PostStep(const platform::MsgTarget::Handle& AMain, const std::weak_ptr<bool>& AAlive,
                              TIMFileManager* ASelf, const std::string& ATag, std::function<void(Transfer&)> AStep) {
    // ASelf is only a raw pointer here and is not touched before the alive test. As the step runs
    // on the main thread, the manager has to be destroyed there too, so that it cannot go between
    // the test and the use.
    AMain.post([alive = AAlive, ASelf, ATag, AStep = std::move(AStep)] {
        if (alive.expired())
            return;
        // Looked up by tag instead of keeping a pointer, because the transfer may have been
        // deleted since the step was posted; the step is then dropped.
        if (Transfer* t = ASelf->Find(ATag))
            AStep(*t);
    });
}

// Only files report their state; for a picture this does nothing.
void TIMFileManager::Status(Transfer& T, const std::string& AText) {
    if (T.IsFile() && FEvents.OnStatus)
        FEvents.OnStatus(T.Tag, AText);
}

// --- senders -------------------------------------------------------------------------------

bool TIMFileManager::ApplyAFileSender(const std::string& AGuidStr, std::uint32_t ADestId,
                                      const std::filesystem::path& AFile) {
    FThread.check();
    std::error_code ec;
    const std::uint64_t size = std::filesystem::file_size(AFile, ec);
    // A missing file or a folder gives an error code here. These tests come before FCounts is
    // asked, so a file that cannot be sent leaves no entry there. An empty file passes.
    if (ec || size > kMaxFileSize)
        return false;
    // The entry made here outlasts Close and is given back by FCounts.Remove in DeleteAFileApply.
    if (!FCounts.ApplySender(AGuidStr, ADestId, TIMTransferCounts::Kind::File)) {
        if (FEvents.OnMessageBox)
            FEvents.OnMessageBox(TIMTransferCounts::kTooMany);
        return false;
    }
    auto t = std::make_unique<Transfer>();
    t->Tag = AGuidStr;
    t->Peer = ADestId;
    t->Local = AFile;
    t->Name = OfferedFileName(AFile);
    t->Size = size;
    // Nothing has gone to the peer yet; the offer is sent by SendNotifyToDest, which needs this
    // entry.
    FTransfers[AGuidStr] = std::move(t);
    return true;
}

// Works like the file version, but with the picture limit from the settings, and too many
// transfers just give false, without a message box.
bool TIMFileManager::ApplyAPicSender(const std::string& AGuidStr, std::uint32_t ADestId,
                                     const std::filesystem::path& AFile) {
    FThread.check();
    std::error_code ec;
    const std::uint64_t size = std::filesystem::file_size(AFile, ec);
    // The peer takes no larger picture, and the offer carries 32 bits.
    if (ec || size > FSettings.MaxPictureSize ||
        !FCounts.ApplySender(AGuidStr, ADestId, TIMTransferCounts::Kind::Picture))
        return false;
    auto t = std::make_unique<Transfer>();
    t->Tag = AGuidStr;
    t->Kind = TIMTransferCounts::Kind::Picture;
    t->Peer = ADestId;
    t->Local = AFile;
    t->Name = OfferedFileName(AFile);
    t->Size = size;
    FTransfers[AGuidStr] = std::move(t);
    return true;
}

void TIMFileManager::SendNotifyToDest(const std::string& AGuidStr) {
    FThread.check();
    Transfer* t = Find(AGuidStr);
    if (!t || !t->Sender)
        return;
    // The kind goes out as 1 for a file and 2 for a picture, the values OnOffer branches on at the
    // receiving side. The size is narrowed to 32 bits, relying on the limits tested when the
    // transfer was applied for.
    FClient.SendFileNotify(t->Peer, t->Tag, t->Name, std::uint32_t(t->Size), t->IsFile() ? 1 : 2);
    Status(*t, "等待对方确认");
}

void TIMFileManager::CancelSend(const std::string& AGuidStr) {
    FThread.check();
    Transfer* t = Find(AGuidStr);
    if (!t || !t->Sender || t->Closing)
        return;
    // Once the peer has answered, the cancel goes to the very application that answered. Before
    // that no address is known, and it goes by user and tag alone. The peer has to be told before
    // Close.
    if (t->DestAddress)
        FClient.SendReceiveFileNotify(t->Peer, t->Tag, 2, t->DestAddress);
    else
        FClient.SendCancelToReveiver(t->Peer, t->Tag, 2);
    Close(*t, tfrCancelSelf);
}

void TIMFileManager::StartSender(Transfer& T) {
    // A repeated 1912 ends here, so the link never gets a second worker.
    if (T.Started)
        return;
    T.Started = true;
    // The worker takes copies and the shared link, never the transfer or
    // the manager: both may go while it still connects.
    const std::string tag = T.Tag, host = T.ServerHost, identity = T.OwnIdentity;
    const std::uint16_t port = T.ServerPort;
    const std::filesystem::path local = T.Local;
    // Just the low byte of the size, not a sum over the content: 1000 bytes is 0x3E8 and gives
    // 0xE8, or 232. The receiver passes 0 in its place.
    const std::uint8_t crc = std::uint8_t(T.Size & 0xFF);
    const std::chrono::milliseconds interval = FSettings.ProgressInterval, timeout = FSettings.ReadTimeout,
                                    connectTimeout = FSettings.ConnectTimeout;
    // The worker's way back to the main thread. It holds only a weak alive mark, so a running
    // worker does not make a destroyed manager look alive.
    const auto post = [main = FMain, alive = std::weak_ptr<bool>(FAlive), self = this, tag](
                          std::function<void(Transfer&)> AStep) { PostStep(main, alive, self, tag, std::move(AStep)); };
    StartWorker(
        T.Link, [this, link = T.Link, post, host, port, identity, local, crc, interval, timeout, connectTimeout] {
            WorkerMark mark(*link);
            platform::net::TcpSocket& socket = link->Socket;
            if (ConnectToFileServer(socket, host, port, identity, crc, connectTimeout) != 0) {
                // A connect that fails after a stop was cut by Halt. The transfer is then already
                // closed or gone, so there is no failure to report.
                if (link->Stop)
                    return;
                post([this](Transfer& t) {
                    WriteIMLog("IMFileReceiver.ConnectToServer failed");
                    SocketFailed(t);
                });
                return;
            }
            if (link->Stop)
                return;
            // The client and the events are used in posted steps only, never directly from the
            // worker.
            post([this](Transfer& t) {
                WriteIMLog("发送方建立socket连接成功");
                Status(t, "建立连接");
                TSendFileInfo info;
                info.TaskTag = t.Tag;
                info.SendCUserID = FSelfId;
                info.RecvCUserID = t.Peer;
                info.FileName = t.Name;
                info.FileSize = std::uint32_t(t.Size);
                info.SendTime = GetNowStamp();
                info.SenderIdentify = t.OwnIdentity;
                info.ReceiverIdentify = t.PeerIdentity;
                info.TransType = 1;
                FClient.NotifySendFileInfo(info);
                WriteIMLog("开始传送文件通知服务器(1903)");
            });
            {
                // The worker waits until the server's 1903 answer releases it or a halt stops it.
                // The inner block gives the lock back before the long stream starts; held any
                // longer, it would block Halt and with it the main thread.
                std::unique_lock<std::mutex> lock(link->Lock);
                link->GoChanged.wait(lock, [&] { return link->Go || link->Stop; });
            }
            if (link->Stop)
                return;
            const auto report = ProgressReport(post, interval);
            const StreamResult r = SendFileStream(socket, local, identity, link->Progress, link->Stop, timeout, report);
            post([this, r](Transfer& t) {
                // If the user or the peer ended the transfer while this step was queued, that
                // ending stands and the stream's result is dropped.
                if (t.Closing)
                    return;
                if (r != StreamResult::Success) {
                    SocketFailed(t);
                    return;
                }
                // Sent outside the interval limit, because the throttled reports may have left out
                // the last bytes.
                if (t.IsFile() && FEvents.OnProgress)
                    FEvents.OnProgress(t.Tag, t.Progress());
                FClient.NotifyEndSend(t.Tag, t.Name, 0);
                WriteIMLog("结束传送文件通知对方(1904)");
                if (t.IsFile() && FEvents.OnSucceeded)
                    FEvents.OnSucceeded(t.Tag);
                Close(t, tfrSuccess);
            });
        });
}

// --- receivers -----------------------------------------------------------------------------

void TIMFileManager::Refuse(std::uint32_t AFrom, const std::string& ATag, std::uint32_t ASource) {
    // The results told to the server in this code are 1 for success, 2 for a failure, 3 for a
    // refusal and 4 for a cancel. Refuse takes plain values because a refused offer has no
    // transfer.
    FClient.NotifyServRET(ATag, 3);
    FClient.SendReceiveFileNotify(AFrom, ATag, 1, ASource);
}

// Checks an offer and passes it to an event, but creates no transfer. That happens in
// ApplyAFileReceiver, so a cancel can arrive in between with no entry to match.
void TIMFileManager::OnOffer(std::uint32_t AFrom, const std::string& ATag, const std::string& AName,
                             std::uint32_t ASize, std::uint8_t AType, std::uint32_t ASource, std::uint32_t ADest) {
    FThread.check();
    WriteIMLog("收到对方传送文件通知(1900)");
    // The name is the peer's and will be used inside the receive folder, so its folders are taken
    // off first. An offer whose name or tag fails the check is answered with a refusal.
    const std::optional<std::string> name = FileNameWithoutFolders(AName);
    if (!name || !CheckConnectTag(ATag)) {
        Refuse(AFrom, ATag, ASource);
        return;
    }
    const TFileMsgSendFile offer{ATag, *name, ASize, AType, ASource, ADest, AFrom};
    if (AType == 1) {
        // Without a RecvFileType callback the setting counts as 0.
        if (CheckFileOffer(*name, ASize, RecvFileType ? RecvFileType() : 0) != OfferVerdict::Accept) {
            Refuse(AFrom, ATag, ASource);
            return;
        }
        if (FEvents.OnFileOffer)
            FEvents.OnFileOffer(offer);
    } else if (AType == 2) {
        // Without an IsPicturePeer callback the sender counts as no picture peer.
        if (!AcceptPictureOffer(ASize, FSettings.MaxPictureSize, IsPicturePeer && IsPicturePeer(AFrom))) {
            Refuse(AFrom, ATag, ASource);
            return;
        }
        if (FEvents.OnPictureOffer)
            FEvents.OnPictureOffer(offer);
    } else {
        // A kind this side does not know: the sender is not left waiting.
        Refuse(AFrom, ATag, ASource);
    }
}

// Turns an offer into a transfer waiting for the user. It sends the peer nothing unless it
// refuses, and the consent follows through SendFileNofify.
TIMFileManager::TApply TIMFileManager::ApplyAFileReceiver(const TFileMsgSendFile& AOffer,
                                                          const std::filesystem::path& AFolder) {
    FThread.check();
    const bool file = AOffer.FileType == 1;
    // The sender withdrew the offer before this transfer existed, and OnOfferAnswer remembered its
    // tag. Only the user is told, and only for a file; the peer needs no refusal of what it
    // cancelled itself.
    if (FCounts.IsReceiverInCancelList(AOffer.TaskTag)) {
        if (file && FEvents.OnNotice) {
            auto notice = std::make_unique<TIMSendMsgInfoRec>();
            notice->MsgSendTime = GetNowStamp();
            // The peer's file name is text, never markup.
            notice->MsgInfo =
                "文件传输(" + EscapeChatText(AOffer.FileName) + ")————" + TransferResultText(tfrCancelDest, true);
            notice->MsgAtraInfo = 2038;
            FEvents.OnNotice(AOffer.SendUserId, std::move(notice));
        }
        return TApply::PeerCancelled;
    }
    // The map is asked first, so an offer repeating a tag in use is refused without touching
    // FCounts or the running transfer.
    if (Find(AOffer.TaskTag) ||
        !FCounts.ApplyReceiver(AOffer.TaskTag, AOffer.SendUserId,
                               file ? TIMTransferCounts::Kind::File : TIMTransferCounts::Kind::Picture)) {
        Refuse(AOffer.SendUserId, AOffer.TaskTag, AOffer.SourcAdd);
        return TApply::Refused;
    }
    auto t = std::make_unique<Transfer>();
    t->Tag = AOffer.TaskTag;
    t->Sender = false;
    t->Kind = file ? TIMTransferCounts::Kind::File : TIMTransferCounts::Kind::Picture;
    t->Peer = AOffer.SendUserId;
    t->Name = AOffer.FileName;
    t->Size = AOffer.FileSize;
    t->DestAddress = AOffer.SourcAdd;
    t->Folder = AFolder;
    // After the move below t is null, while the object keeps its address. The status goes out
    // after the insertion, so its handler can already find the tag.
    Transfer& ref = *t;
    FTransfers[AOffer.TaskTag] = std::move(t);
    Status(ref, "等待确认");
    return TApply::Created;
}

TIMFileManager::TApply TIMFileManager::ApplyAPicReceiver(const TFileMsgSendFile& AOffer,
                                                         const std::filesystem::path& AFolder) {
    const TApply made = ApplyAFileReceiver(AOffer, AFolder);
    // A picture is taken at once, with no question to the user, but only when a transfer was
    // really created.
    if (made == TApply::Created)
        SendFileNofify(AOffer.TaskTag, 0);
    return made;
}

// AReceived is 0 to accept, 1 to refuse, and any other value cancels. Accepting only tells the
// sender: the receive starts after its 1902 and the server query that follows.
void TIMFileManager::SendFileNofify(const std::string& AGuidStr, std::uint8_t AReceived,
                                    const std::filesystem::path& AFolder) {
    FThread.check();
    Transfer* t = Find(AGuidStr);
    if (!t || t->Sender || t->Closing)
        return;
    if (AReceived == 0) {
        // An empty folder keeps the one given when the transfer was applied for.
        if (!AFolder.empty())
            t->Folder = AFolder;
        t->Accepted = true;
        FClient.SendReceiveFileNotify(t->Peer, t->Tag, 0, t->DestAddress);
        Status(*t, "正在通讯");
    } else if (AReceived == 1) {
        FClient.NotifyServRET(t->Tag, 3);
        FClient.SendReceiveFileNotify(t->Peer, t->Tag, 1, t->DestAddress);
        Close(*t, tfrRefuse);
    } else {
        FClient.NotifyServRET(t->Tag, 4);
        FClient.SendReceiveFileNotify(t->Peer, t->Tag, 2, t->DestAddress);
        Close(*t, tfrCancelSelf);
    }
}

void TIMFileManager::StartReceiver(Transfer& T) {
    if (T.Started)
        return;
    // From here on the worker has its own copies, so later changes to the transfer, such as
    // another folder, do not reach it.
    T.Started = true;
    const std::string tag = T.Tag, host = T.ServerHost, name = T.Name, identity = T.OwnIdentity;
    const std::uint16_t port = T.ServerPort;
    const std::filesystem::path folder = T.Folder;
    const std::uint64_t size = T.Size;
    const std::chrono::milliseconds interval = FSettings.ProgressInterval, timeout = FSettings.ReadTimeout,
                                    connectTimeout = FSettings.ConnectTimeout;
    const auto post = [main = FMain, alive = std::weak_ptr<bool>(FAlive), self = this, tag](
                          std::function<void(Transfer&)> AStep) { PostStep(main, alive, self, tag, std::move(AStep)); };
    StartWorker(T.Link, [this, link = T.Link, post, host, port, identity, folder, name, size, interval, timeout,
                         connectTimeout] {
        WorkerMark mark(*link);
        auto fail = [this, &post](const std::string& ALog) {
            post([this, ALog](Transfer& t) {
                WriteIMLog(ALog);
                SocketFailed(t);
            });
        };
        TIMReceiveFile file;
        std::string error;
        // The target is opened before the connection is made, so a folder that cannot be written
        // to fails without any contact with the server.
        if (!file.Open(folder, name, size, error)) {
            fail("IMFileReceiver: " + error);
            return;
        }
        platform::net::TcpSocket& socket = link->Socket;
        if (ConnectToFileServer(socket, host, port, identity, 0, connectTimeout) != 0) {
            file.Abandon();
            if (!link->Stop)
                fail("IMFileReceiver.ConnectToServer failed");
            return;
        }
        if (link->Stop) {
            file.Abandon();
            return;
        }
        // This message carries the receiver's identity and is what lets the sender connect. It is
        // posted only after the receiver's own connect, so the receiver is at the server first.
        post([this](Transfer& t) {
            WriteIMLog("接收方建立socket连接成功");
            Status(t, "建立连接");
            FClient.SendReturnFileServerAddress(t.DestAddress, t.Peer, t.Tag, t.OwnIdentity);
            Status(t, "文件接收中");
        });
        const auto report = ProgressReport(post, interval);
        const StreamResult r = ReceiveFileStream(socket, file, link->Progress, link->Stop, timeout, report);
        std::optional<std::filesystem::path> whole;
        // A complete stream is not enough: Finish must also yield a path, or the receive counts as
        // failed. On a stream failure the file is abandoned instead.
        if (r == StreamResult::Success)
            whole = file.Finish();
        else
            file.Abandon();
        if (!whole) {
            // This can also follow a stop. The posted step then finds the transfer closed or gone
            // and changes nothing.
            fail("socket error");
            return;
        }
        post([this, path = *whole](Transfer& t) {
            if (t.Closing)
                return;
            // The path is stored before the events below, so their handlers can already get it
            // from ReceivedFile. The name is taken from the finished path, so the closing notice
            // shows the file as it was saved.
            t.Local = path;
            t.Name = path.filename().string();
            if (t.IsFile() && FEvents.OnProgress)
                FEvents.OnProgress(t.Tag, t.Progress());
            if (t.IsFile() && FEvents.OnSucceeded)
                FEvents.OnSucceeded(t.Tag);
            FClient.NotifyServRET(t.Tag, 1);
            WriteIMLog("发送了传输结果");
            Close(t, tfrSuccess);
        });
    });
}

// --- notices -------------------------------------------------------------------------------

void TIMFileManager::OnOfferAnswer(const std::string& ATag, std::uint8_t AApproval, std::uint32_t ASource) {
    FThread.check();
    WriteIMLog("收到1910消息");
    Transfer* t = Find(ATag);
    if (!t) {
        // The offer was withdrawn before anything was created for it. The tag is kept so that a
        // later ApplyAFileReceiver finds it and does not start a dead transfer.
        if (AApproval == 2)
            FCounts.RememberCancel(ATag);
        return;
    }
    if (t->Closing)
        return;
    t->DestAddress = ASource;
    // At a receiver any answer under its tag counts as the sender's cancel, whatever its value.
    if (!t->Sender) {
        // The sender cancelled.
        FClient.NotifyServRET(t->Tag, 4);
        Close(*t, tfrCancelDest);
    } else if (AApproval == 0) {
        // Consent does not start the sender yet: it needs the server's address first, and
        // OnServerAddress takes an address only while this flag is set.
        t->AskedServer = true;
        FClient.QryFileServerAdd(t->Tag);
        Status(*t, "正在通讯");
        WriteIMLog("获取文件服务器地址(1901)");
    } else {
        // 1 is a refusal; any other value but 0 is treated as the peer's cancel.
        Close(*t, AApproval == 1 ? tfrRefuse : tfrCancelDest);
    }
}

void TIMFileManager::OnServerAddress(const std::string& ATag, const std::string& AAddr, std::uint16_t APort,
                                     std::uint32_t) {
    FThread.check();
    WriteIMLog("收到文件服务器地址返回(1901)返回");
    Transfer* t = Find(ATag);
    if (!t || t->Closing || !t->AskedServer)
        return;
    // Cleared on the first answer, so a second one for the same query changes nothing.
    t->AskedServer = false;
    t->ServerHost = AAddr;
    t->ServerPort = APort;
    // The sender keeps the address and passes it on, then waits: its own connect comes with the
    // receiver's 1912.
    if (t->Sender) {
        FClient.NotifyFileServerAdd(t->Peer, t->Tag, AAddr, APort);
        WriteIMLog("通知对方文件服务器地址(1902)");
    } else {
        // A receiver connects only where its own IM server points.
        StartReceiver(*t);
    }
}

void TIMFileManager::OnSenderAddress(const std::string& ATag, const std::string& AAddr, std::uint16_t APort,
                                     std::uint32_t ASource, std::uint32_t AFrom) {
    FThread.check();
    WriteIMLog("收到发送方文件服务器地址(1902)");
    Transfer* t = Find(ATag);
    if (!t || t->Sender || t->Closing)
        return;
    // Only the offer's sender moves it on, and only once the user took it:
    // a 1902 before that (or from anyone else) starts no receive.
    if (AFrom != t->Peer || !t->Accepted || t->Started || t->AskedServer) {
        // A repeated 1902 ends here too: AskedServer stops it while the query is open, and Started
        // once the worker runs.
        WriteIMLog("1902 ignored: the offer was not taken, or it came from another user");
        return;
    }
    t->DestAddress = ASource;
    WriteIMLog("ServerAddress:-" + AAddr + "ServerPort:-" + std::to_string(APort));
    // The address a peer names is not taken on its word: the IM server is
    // asked for the file server, and that answer is where the receiver goes.
    t->AskedServer = true;
    FClient.QryFileServerAdd(t->Tag);
}

void TIMFileManager::OnReceiverIdentity(const std::string& ATag, const std::string& AIdentity) {
    FThread.check();
    WriteIMLog("收到接收方文件服务器地址(1912)");
    Transfer* t = Find(ATag);
    if (!t || !t->Sender || t->Closing)
        return;
    const std::optional<std::string> identity = CheckConnectTag(AIdentity);
    // An empty host means the receiver's identity came before any server address, so there is
    // nowhere to connect and the transfer fails.
    if (!identity || t->ServerHost.empty()) {
        SocketFailed(*t);
        return;
    }
    // Stored before the worker starts, because the step it posts after connecting puts it into the
    // 1903 message.
    t->PeerIdentity = *identity;
    StartSender(*t);
}

void TIMFileManager::OnSendInfoAnswer(const std::string& ATag, std::uint16_t ARetCode) {
    FThread.check();
    WriteIMLog("收到文件服务器发送确定(1903)");
    Transfer* t = Find(ATag);
    // Only the code 0 lets the worker stream; with any other it stays in its wait.
    if (!t || !t->Sender || t->Closing || ARetCode != 0)
        return;
    t->Release();
    Status(*t, "文件发送中");
}

// --- endings ---------------------------------------------------------------------------------

void TIMFileManager::SocketFailed(Transfer& T) {
    if (T.Closing)
        return;
    // A failed receive is told to both the server and the sender. A failed send is told to the
    // peer for files only. The messages go out before Close, which does nothing but end this side.
    if (T.Sender) {
        if (T.IsFile())
            FClient.SendReceiveFileNotify(T.Peer, T.Tag, 2, T.DestAddress);
    } else {
        FClient.NotifyServRET(T.Tag, 2);
        FClient.SendReceiveFileNotify(T.Peer, T.Tag, 2, T.DestAddress);
    }
    Close(T, tfrNetArror);
}

// Every ending comes through here, and the first one wins: a failure that follows a cancel changes
// neither the result nor the notice. The transfer stays in the map, so its result and file can
// still be asked for.
void TIMFileManager::Close(Transfer& T, TFileResult AResult) {
    if (T.Closing)
        return;
    // Set before the events, so a handler that calls back to cancel this transfer returns at once
    // and no second ending is reported.
    T.Closing = true;
    T.Result = AResult;
    // Tells the worker to stop but does not wait for it; the join comes in StartWorker or in the
    // destructor.
    T.Halt();
    if (T.IsFile()) {
        if (FEvents.OnNotice) {
            auto notice = std::make_unique<TIMSendMsgInfoRec>();
            notice->MsgSendTime = GetNowStamp();
            notice->MsgInfo = TransferNoticeHtml(T.Folder, T.Name, AResult, !T.Sender);
            notice->MsgAtraInfo = 2038;
            FEvents.OnNotice(T.Peer, std::move(notice));
        }
        if (FEvents.OnFileEnded)
            FEvents.OnFileEnded(T.Peer, T.Tag);
    } else if (FEvents.OnPictureEnded) {
        // True only for a picture received whole. For a sent one it is false even on success.
        FEvents.OnPictureEnded(T.Peer, T.Tag, !T.Sender && AResult == tfrSuccess);
    }
}

void TIMFileManager::DeleteAFileApply(const std::string& AGuidStr) {
    FThread.check();
    Transfer* t = Find(AGuidStr);
    if (!t)
        return;
    // A transfer still under way is cancelled first, so the peer hears of it before the entry
    // goes.
    if (t->Result == tfrPrepare && !t->Closing) {
        if (t->Sender)
            CancelSend(AGuidStr);
        else
            SendFileNofify(AGuidStr, 2);
    }
    FCounts.Remove(AGuidStr);
    // Erased before it is freed: a step posted meanwhile finds nothing.
    std::unique_ptr<Transfer> gone = std::move(FTransfers[AGuidStr]);
    // The object is freed only at the return, after this erase, so AGuidStr stays valid even if
    // the caller passed the transfer's own tag.
    FTransfers.erase(AGuidStr);
}

// Ends the transfer and tells the peer, but keeps the entry and its place in the counts until
// DeleteAFileApply.
void TIMFileManager::TeminateATrans(const std::string& AGuidStr) {
    FThread.check();
    Transfer* t = Find(AGuidStr);
    if (!t)
        return;
    if (t->Sender)
        CancelSend(AGuidStr);
    else
        SendFileNofify(AGuidStr, 2);
}

// Ends what is still open as a network error and sends the peers nothing. Transfers already closed
// keep their result, and no entry is erased.
void TIMFileManager::DeleteAllApply() {
    FThread.check();
    for (auto& [tag, t] : FTransfers)
        Close(*t, tfrNetArror);
}

}  // namespace im
