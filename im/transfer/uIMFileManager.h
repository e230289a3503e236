#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "im/common/IMHandlerToken.h"
#include "im/transfer/uIMFileTransfer.h"
#include "platform/msgwin/MsgTarget.h"
#include "platform/thread/ThreadAffinity.h"

// The signed-in user's file and picture transfers by task tag. The two
// clients agree on a transfer through the notices 1900 to 1912 over the IM
// server; the bytes go through the file server, each side connecting out.
// Notices and the transfers' state live on the IM core's main thread; each
// transfer's worker thread connects, streams and posts what happened back
// there, to the transfer's tag (a transfer gone by then drops it). A
// transfer that goes stops its worker (its socket aborted, its waits cut);
// the manager joins its workers when it goes, so none runs the library's
// code after it. What the chat windows show comes out through
// TIMTransferEvents.
namespace im {

class TIMClient;
struct TransferLink;
struct TIMSendMsgInfoRec;

// A transfer offer as the receiving chat window gets it.
struct TFileMsgSendFile {
    std::string TaskTag;
    std::string FileName;  // without folders
    std::uint32_t FileSize = 0;
    std::uint8_t FileType = 1;  // 1 file, 2 picture
    std::uint32_t SourcAdd = 0;
    std::uint32_t DestAdd = 0;
    std::uint32_t SendUserId = 0;
};

// What the transfers tell the chat windows (main thread; any may be unset).
struct TIMTransferEvents {
    // 3225, 3226, 3228: a file transfer's frame.
    std::function<void(const std::string& ATag, std::uint64_t ABytes)> OnProgress;
    std::function<void(const std::string& ATag, const std::string& AStatus)> OnStatus;
    std::function<void(const std::string& ATag)> OnSucceeded;
    // 2035: a notice line (MsgAtraInfo 2038) for the chat with that user.
    std::function<void(std::uint32_t AChatId, std::unique_ptr<TIMSendMsgInfoRec> ANotice)> OnNotice;
    // 3227: a file transfer ended (the window removes it).
    std::function<void(std::uint32_t AChatId, const std::string& ATag)> OnFileEnded;
    // 3229: a picture transfer ended; AArrived when a picture came whole.
    std::function<void(std::uint32_t AChatId, const std::string& ATag, bool AArrived)> OnPictureEnded;
    // 3224, 3230: an offer the options let through.
    std::function<void(const TFileMsgSendFile& AOffer)> OnFileOffer;
    std::function<void(const TFileMsgSendFile& AOffer)> OnPictureOffer;
    // A message box for the user ("已超出传输上限!").
    std::function<void(const std::string& AText)> OnMessageBox;
};

struct TIMFileManagerSettings {
    // Pictures above this are refused.
    std::uint64_t MaxPictureSize = 10u << 20;
    std::chrono::milliseconds ConnectTimeout{10000};
    std::chrono::milliseconds ReadTimeout{300000};
    // Progress reports to a frame at most this often.
    std::chrono::milliseconds ProgressInterval{100};
};

class TIMFileManager {
public:
    enum class TApply { Created, PeerCancelled, Refused };

    TIMFileManager(TIMClient& AClient, platform::MsgTarget::Handle AMain, TIMTransferEvents AEvents,
                   TIMFileManagerSettings ASettings = {});
    ~TIMFileManager();
    TIMFileManager(const TIMFileManager&) = delete;
    TIMFileManager& operator=(const TIMFileManager&) = delete;

    void SetSelfId(std::uint32_t AId) { FSelfId = AId; }
    // "RecvFileType" (0 all, 1 no programs, 2 none); read at each offer.
    std::function<int()> RecvFileType;
    // Whether a picture from that user is taken (an open chat or a friend).
    std::function<bool(std::uint32_t AUserId)> IsPicturePeer;
    // Sets the client's eight notice handlers, withdrawn when the manager goes.
    void InitCallBack();

    // A file sender; false (with the message box) beyond 50 senders or the
    // window's 4 transfers. Then SendNotifyToDest offers it.
    bool ApplyAFileSender(const std::string& AGuidStr, std::uint32_t ADestId, const std::filesystem::path& AFile);
    // A picture sender: counted, never refused.
    bool ApplyAPicSender(const std::string& AGuidStr, std::uint32_t ADestId, const std::filesystem::path& AFile);
    void SendNotifyToDest(const std::string& AGuidStr);
    // An offer's receiver, into AFolder (files: the receive folder, pictures
    // the temporary one). PeerCancelled: the sender cancelled before, the
    // window shows it (a notice goes out); Refused: the window is full.
    TApply ApplyAFileReceiver(const TFileMsgSendFile& AOffer, const std::filesystem::path& AFolder);
    // Pictures are taken at once.
    TApply ApplyAPicReceiver(const TFileMsgSendFile& AOffer, const std::filesystem::path& AFolder);
    // The frame's answer: 0 accept (into AFolder when given), 1 refuse, 2 cancel.
    void SendFileNofify(const std::string& AGuidStr, std::uint8_t AReceived, const std::filesystem::path& AFolder = {});
    // The send frame's cancel.
    void CancelSend(const std::string& AGuidStr);

    // Removes the transfer (cancelling one still being agreed on).
    void DeleteAFileApply(const std::string& AGuidStr);
    // Cancels without removing.
    void TeminateATrans(const std::string& AGuidStr);
    // The connection was lost: every transfer ends with a network failure.
    void DeleteAllApply();
    bool Has(const std::string& AGuidStr) const;
    TFileResult ResultOf(const std::string& AGuidStr) const;
    // A received file's final path once whole.
    std::filesystem::path ReceivedFile(const std::string& AGuidStr) const;
    std::size_t Count() const { return FTransfers.size(); }
    // Workers still running, of every manager.
    static int RunningWorkers();

private:
    struct Transfer;
    struct TWorker {
        std::shared_ptr<TransferLink> Link;
        std::thread Thread;
    };
    // Starts a transfer's worker (joining those that returned).
    void StartWorker(const std::shared_ptr<TransferLink>& ALink, std::function<void()> ABody);
    Transfer* Find(const std::string& ATag) const;
    // Runs on the main thread for the tag's transfer, if it is still there.
    void Post(const std::string& ATag, std::function<void(Transfer&)> AStep);
    static void PostStep(const platform::MsgTarget::Handle& AMain, const std::weak_ptr<bool>& AAlive,
                         TIMFileManager* ASelf, const std::string& ATag, std::function<void(Transfer&)> AStep);
    // A worker's progress notice for its transfer, at most one per interval.
    std::function<void()> ProgressReport(const std::function<void(std::function<void(Transfer&)>)>& APost,
                                         std::chrono::milliseconds AInterval);
    void Close(Transfer& T, TFileResult AResult);
    void SocketFailed(Transfer& T);
    void Status(Transfer& T, const std::string& AText);
    void StartSender(Transfer& T);
    void StartReceiver(Transfer& T);
    void Refuse(std::uint32_t AFrom, const std::string& ATag, std::uint32_t ASource);

    // Notice handlers.
    void OnOffer(std::uint32_t AFrom, const std::string& ATag, const std::string& AName, std::uint32_t ASize,
                 std::uint8_t AType, std::uint32_t ASource, std::uint32_t ADest);
    void OnOfferAnswer(const std::string& ATag, std::uint8_t AApproval, std::uint32_t ASource);
    void OnServerAddress(const std::string& ATag, const std::string& AAddr, std::uint16_t APort, std::uint32_t AApp);
    void OnSenderAddress(const std::string& ATag, const std::string& AAddr, std::uint16_t APort, std::uint32_t ASource,
                         std::uint32_t AFrom);
    void OnReceiverIdentity(const std::string& ATag, const std::string& AIdentity);
    void OnSendInfoAnswer(const std::string& ATag, std::uint16_t ARetCode);

    platform::ThreadAffinity FThread;
    TIMClient& FClient;
    platform::MsgTarget::Handle FMain;
    TIMTransferEvents FEvents;
    TIMFileManagerSettings FSettings;
    std::uint32_t FSelfId = 0;
    TIMTransferCounts FCounts;
    std::map<std::string, std::unique_ptr<Transfer>> FTransfers;
    TIMHandlerTokens FClientHandlers;
    std::vector<TWorker> FWorkers;
    // Last: posted steps see it gone before anything else goes.
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

}  // namespace im
