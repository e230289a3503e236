#pragma once
#include <QPointer>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "im/transfer/uIMFileManager.h"
#include "platform/thread/ThreadAffinity.h"

// Joins the user's transfers to their chat windows: a file sent from a
// window gets a send frame on its side page, an offer a receive frame
// (接收, 另存为, 拒接), a picture offer goes into the temporary folder at
// once and replaces its waiting image when whole; notices show in the
// window, ended transfers leave their frame and the manager. Windows and
// frames are known by chat id and task tag only. Main thread only.
namespace im::ui {

class TIMChatBaseForm;
class TIMFileFrameBase;

class TIMChatTransfers {
public:
    TIMChatTransfers();
    ~TIMChatTransfers();
    TIMChatTransfers(const TIMChatTransfers&) = delete;
    TIMChatTransfers& operator=(const TIMChatTransfers&) = delete;

    // What the manager tells (give it to the manager, then SetManager).
    TIMTransferEvents Events();
    void SetManager(TIMFileManager* AManager) { FManager = AManager; }

    // The window of a chat; a window opened for an offer comes from
    // OnOpenChat (none: the offer is refused).
    void Register(TIMChatBaseForm* AForm);
    std::function<TIMChatBaseForm*(std::uint32_t AUserId)> OnOpenChat;
    // Where received files land ("RecvFilePath"), and pictures.
    std::filesystem::path ReceiveFolder;
    std::filesystem::path PictureFolder;

    // A file of the window's chat; false when it is refused (too large,
    // unreadable, or the limits).
    bool SendFile(std::uint32_t AChatId, const std::filesystem::path& AFile);
    // A picture of a sent message, under the name it travels by.
    bool SendPicture(std::uint32_t AChatId, const std::filesystem::path& AFile);
    TIMFileFrameBase* Frame(const std::string& ATag) const;
    std::size_t FrameCount() const { return FFrames.size(); }

private:
    TIMChatBaseForm* Form(std::uint32_t AChatId, bool AOpen);
    // Removes the transfer once the manager's own call has returned.
    void Forget(const std::string& ATag);
    void FileOffer(const TFileMsgSendFile& AOffer);
    void PictureOffer(const TFileMsgSendFile& AOffer);
    void FileEnded(std::uint32_t AChatId, const std::string& ATag);

    platform::ThreadAffinity FThread;
    TIMFileManager* FManager = nullptr;
    std::map<std::uint32_t, QPointer<TIMChatBaseForm>> FForms;
    std::map<std::string, QPointer<TIMFileFrameBase>> FFrames;
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

}  // namespace im::ui
