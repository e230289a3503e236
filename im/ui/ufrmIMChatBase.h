#pragma once
#include <QWidget>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "im/common/uIMChatMsgEncrypt.h"
#include "im/common/uIMChatWindowRules.h"
#include "im/ui/uIMMsgDisplayer.h"
#include "im/user/IMMessages.h"
#include "platform/thread/ThreadAffinity.h"

class QPushButton;

// The part every chat window shares: the conversation view over the input
// editor and the send strip. It turns the input into chat text through the
// encoder, shows own messages under a blue title and received ones under a
// red one (their text through the chat text filter), refuses sends faster
// than five a second, and tells its owner what needs the network. Keys of
// the editor: Enter sends, Ctrl+Enter breaks the line, Esc and Alt+C close,
// Alt+S sends. The chat kinds add the header, tools and transfers.
// Main thread only.
namespace im::ui {

struct TChatInfo {
    std::uint32_t ChatId = 0;
    int ChatCount = 0;
    TIMChatType ChatType = ctPerson;
    std::string ChatName;
    std::string ChatSign;
};

class TIMChatBaseForm : public QWidget {
public:
    TIMChatBaseForm(const TChatInfo& AChatInfo, QWidget* AParent = nullptr);
    ~TIMChatBaseForm() override;

    // (receiver, send time stamp, encoded chat text, tag 0).
    std::function<void(std::uint32_t, const std::string&, const std::string&, std::uint32_t)> OnSendChatMsg;
    std::function<void()> OnCloseForm;
    // The own user's name in titles.
    std::function<std::string()> OwnName;
    // A name for a sender without one.
    std::function<std::string(std::uint32_t)> GetUserName;
    // Opens a folder of an own notice line's link (the desktop's file
    // manager; a test sets it).
    std::function<void(const std::filesystem::path&)> OpenFolder;
    // Where received files land; their links open only folders in these.
    std::vector<std::filesystem::path> ReceiveFolders;
    // Milliseconds of a steady clock, for the send rate (a test sets it).
    std::function<std::int64_t()> Now;

    void DoSendMsg();
    // Shows a received record (a notice 2038 without a title).
    void DisplayAMsg(std::unique_ptr<TIMSendMsgInfoRec> AMsg, bool ANeedTitle);
    void ShowNotice(const std::string& AText);
    void CloseChat();
    virtual bool GetNeedImage() const { return true; }

    const TChatInfo& ChatInfo() const { return FChatInfo; }
    TIMMsgDisplay& HtmlSender() { return *FView; }
    TIMMsgEditor& HtmlWriter() { return *FEditor; }
    TIMChatFont& Font() { return FFont; }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    platform::ThreadAffinity FThread;
    TChatInfo FChatInfo;
    TIMMsgDisplay* FView = nullptr;
    TIMMsgEditor* FEditor = nullptr;
    QPushButton* FSend = nullptr;
    QPushButton* FClose = nullptr;
    TChatInstance FLastTalkStruct;
    TIMChatFont FFont;
};

}  // namespace im::ui
