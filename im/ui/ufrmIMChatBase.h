#pragma once
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "im/common/uIMChatMsgEncrypt.h"
#include "im/common/uIMChatWindowRules.h"
#include "im/ui/uIMChatToolInfo.h"
#include "im/ui/uIMMsgDisplayer.h"
#include "im/ui/uPageButton.h"
#include "im/ui/ufrmIMBaseForm.h"
#include "im/user/IMMessages.h"
#include "im/user/uIMChatManager.h"
#include "im/user/uIMMsgLog.h"
#include "platform/thread/ThreadAffinity.h"

class QComboBox;
class QMimeData;
class QLabel;
class QShortcut;
class QPushButton;
class QTabWidget;
class QToolButton;
class QVBoxLayout;

// The part every chat window shares: the header with the partner's portrait,
// name, signature and tools; the conversation view; the font bar; the tool
// strip (font, emoticons) over the input editor; the send strip; the side
// pane of pages (history, transfers). It turns the input into chat text
// through the encoder, shows own messages under a blue title and received
// ones under a red one (their text through the chat text filter), refuses
// sends faster than five a second, and tells its owner what needs the
// network. Keys of the editor: Enter sends, Ctrl+Enter breaks the line, Esc
// and Alt+C close, Alt+S sends; none while the emoticon pop-up is open.
// The chat kinds add their tools and the transfers. A window of its own is
// the skinned frameless IM form; in place (a container's page) it shows
// without its title strip. Main thread only.
namespace im::ui {

class TIMControlHost;
class TIMEmotionsForm;
class TIMFileFrameBase;
class TTagPopFrame;
class TTagPopPanel;

struct TChatInfo {
    std::uint32_t ChatId = 0;
    int ChatCount = 0;
    TIMChatType ChatType = ctPerson;
    std::string ChatName;
    std::string ChatSign;
};

// A button of the tool strip over the input: the skin's picture of that
// name, its hint as the caption where the skin has none.
TPageButtonInfo ChatStripButton(const char* AName, const char* AHint, bool AToggle, TPageButtonClickEvent AEvent);

class TIMChatBaseForm : public TIMBaseForm {
public:
    using TSendMsgEvent = std::function<void(std::uint32_t, const std::string&, const std::string&, std::uint32_t)>;

    TIMChatBaseForm(const TChatInfo& AChatInfo, QWidget* AParent = nullptr, TChatWndMode AChatMode = twSingle);
    ~TIMChatBaseForm() override;

    // (receiver, send time stamp, encoded chat text, tag 0).
    TSendMsgEvent OnSendChatMsg;
    // (chat, begin, end, tag 1 person or 2 group).
    TSendMsgEvent OnQryHistoryMsg;
    std::function<void()> OnCloseForm;
    // 2073: the container brought this chat forward.
    std::function<void()> OnClearPopMsg;
    // A received message or a picture came while the window had no focus.
    std::function<void()> OnFlashWindow;
    // In place: the chat's name changed (its tab follows).
    std::function<void()> OnChatNameChange;
    // Each user picture of a sent message (its file and the name it travels
    // under); the picture-sending kinds start its transfer.
    std::function<void(const std::filesystem::path&, const std::string&)> OnSendPicture;
    // A file dropped on the input (the person chat sends it).
    std::function<void(const std::filesystem::path&)> OnDropFile;
    // The own user's name in titles, and its id (history names).
    std::function<std::string()> OwnName;
    std::uint32_t SelfId = 0;
    // A name for a sender without one.
    std::function<std::string(std::uint32_t)> GetUserName;
    // Opens a folder of an own notice line's link (the desktop's file
    // manager; a test sets it).
    std::function<void(const std::filesystem::path&)> OpenFolder;
    // Where received files land ("RecvFilePath" and the folders chosen by
    // 另存为); their links open only folders in these.
    std::vector<std::filesystem::path> ReceiveFolders;
    void AddReceiveFolder(const std::filesystem::path& AFolder);
    // Milliseconds of a steady clock, for the send rate (a test sets it).
    std::function<std::int64_t()> Now;

    void DoSendMsg();
    // Files of a drop on the input (their local files go to DropAFile when
    // ADrop); false when it holds none, so it pastes as usual.
    bool DropFiles(const QMimeData* AMime, bool ADrop);
    // Shows a received record (a notice 2038 without a title).
    void DisplayAMsg(std::unique_ptr<TIMSendMsgInfoRec> AMsg, bool ANeedTitle);
    void ShowNotice(const std::string& AText);
    // A shown received message or picture: the owner is told when neither
    // the window nor its input has the focus.
    void FlashIfInactive();
    // The user is in this chat: its own window is active, or, in place, the
    // focus is inside its page.
    bool HoldsTheFocus() const;
    void CloseChat();
    // The title strip's close: as CloseChat.
    void CloseForm() override { CloseChat(); }
    void SetIsConnect(bool AValue) override;
    virtual bool GetNeedImage() const { return true; }
    // Activates the window and puts the focus into the editor (deferred
    // while the editor cannot take it yet, never waiting).
    void Enter();

    // --- tools, font and pages --------------------------------------------------------
    void ToggleFontBar();
    void ShowEmoticons();
    // The emoticon of the picker's list goes into the input.
    void InsertEmoticon(const std::string& AFileName);
    // Loads the font choices from the options over this list of installed
    // fonts (sorted here); "FontName" -1 picks Arial when listed and stores it.
    void LoadFontSetting(std::vector<std::string> AFonts);
    // Applies the font bar to the whole input and stores it (2055, posted).
    void ApplyFont();
    // A page of the side pane: the first widens the window, the last one
    // closing narrows it.
    void OpenSidePage(QWidget* APage, const QString& ACaption);
    void CloseSidePage(QWidget* APage);
    // A transfer's frame on the side page of transfers (in place: in a tag
    // pop-up panel over the window).
    void AddTransferFrame(TIMFileFrameBase* AFrame);
    void RemoveTransferFrame(TIMFileFrameBase* AFrame);
    // A picture transfer of that tag into that file (sent or received).
    void AddPictureTransfer(const std::string& ATag, const std::filesystem::path& AFile);
    // 3229: a picture transfer ended; an arrived one replaces its waiting image.
    void PictureTransferEnded(const std::string& ATag, bool AArrived);

    // --- history ------------------------------------------------------------------------
    void ToggleHistory();
    void DisplayHistoryMsg() { ToggleHistory(); }
    // 2828: the log server's answer.
    void ReceiveHistory(std::unique_ptr<THistoryMsgStruct> AHistory);
    TMsgLogDisplayer* MsgLog() { return FMsgLog.get(); }
    IMsgLogDisplayer* MsgLogDisplayer() { return FMsgLogDisplayer.get(); }
    // The history's wait for an answer (10 s; tests shorten it).
    QTimer& HistoryTimer() { return FHistoryTimer; }

    // --- the container's calls ------------------------------------------------------------
    // In place the window is a page: its own title strip goes.
    void SetChatMode(TChatWndMode AMode);
    TChatWndMode ChatMode() const { return FChatMode; }
    // Its page came to the front: the input takes the focus.
    void Activated();
    void Deactivated() {}
    void ClearPopMsg();

    const TChatInfo& ChatInfo() const { return FChatInfo; }
    // The other user's id changed.
    void SetChatId(std::uint32_t AChatId) { FChatInfo.ChatId = AChatId; }
    // The chat's name (its tab's caption in place).
    void SetChatName(const std::string& AName) { FChatInfo.ChatName = AName; }
    TIMMsgDisplay& HtmlSender() { return *FView; }
    TIMMsgEditor& HtmlWriter() { return *FEditor; }
    TIMChatFont& Font() { return FFont; }
    TIMChatToolInfoDisplayer& Header() { return FIMChatToolInfo; }
    TPageToolButton& ToolStrip() { return FToolButonList; }
    QWidget& FontBar() { return *FFontBar; }
    QComboBox& FontNames() { return *FFontName; }
    QComboBox& FontSizes() { return *FFontSize; }
    QTabWidget& SidePages() { return *FPgeInfo; }
    QWidget& SidePane() { return *FPnlInfo; }
    QLabel& FriendState() { return *FFriendState; }
    QPushButton& SendButton() { return *FSend; }
    bool EmoticonsOpen() const;
    TPopupPanel* EmoticonPanel() { return FPopupPanel.get(); }
    TIMEmotionsForm* Emoticons() { return FEmotions.get(); }
    std::size_t PictureTransfers() const { return FPicFileTransList.size(); }
    // File transfers with a frame on the side page (sent and received).
    int TransferFrameCount() const;
    // In place: the pop-up panel of the transfer list (null before the first).
    TTagPopPanel* TransferPopUp() const { return FTransferPop; }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    // Each picture of a sent message (the base hands it to OnSendPicture).
    virtual void SendPicture(const std::filesystem::path& AFile, const std::string& AName);
    // A regular file dropped on the input (the base hands it to OnDropFile).
    virtual void DropAFile(const std::filesystem::path& AFile);
    // Asked before the window closes; false keeps it open.
    virtual bool QueryCloseChat() { return true; }
    // After each change of the side pane's pages.
    virtual void AdjustInfoPanel() {}

    // Esc outside the input closes as the input's Esc does.
    void reject() override { CloseChat(); }

private:
    void BuildFontBar();
    void RegistFontButtons();
    void BuildShortcuts();
    void LayoutTransferPop();
    void PageResize(bool AShown);
    void PostApplyFont();

    TChatInfo FChatInfo;
    TChatWndMode FChatMode;
    TIMChatToolInfoDisplayer FIMChatToolInfo;
    TPageToolButton FToolButonList{tmHotl, false, true};
    std::unique_ptr<TIMEmotionsForm> FEmotions;
    TIMControlHost* FHeaderHost = nullptr;
    TIMControlHost* FToolHost = nullptr;
    QPointer<TIMControlHost> FEmotionsHost;
    std::unique_ptr<TPopupPanel> FPopupPanel;
    TIMMsgDisplay* FView = nullptr;
    TIMMsgEditor* FEditor = nullptr;
    QWidget* FFontBar = nullptr;
    QComboBox* FFontName = nullptr;
    QComboBox* FFontSize = nullptr;
    QToolButton* FBold = nullptr;
    QToolButton* FItalic = nullptr;
    QToolButton* FUnder = nullptr;
    QToolButton* FFontColorButton = nullptr;
    QWidget* FPnlInfo = nullptr;
    QTabWidget* FPgeInfo = nullptr;
    QWidget* FTransferPage = nullptr;
    QVBoxLayout* FTransferList = nullptr;
    TTagPopPanel* FTransferPop = nullptr;  // a child of the window
    TTagPopFrame* FTransferPopFrame = nullptr;
    QLabel* FFriendState = nullptr;
    QPushButton* FSend = nullptr;
    QPushButton* FClose = nullptr;
    TChatInstance FLastTalkStruct;
    TIMChatFont FFont;
    std::uint32_t FFontColor = 0;
    bool FApplyPending = false;
    bool FLoadingFont = false;
    std::unique_ptr<IMsgLogDisplayer> FMsgLogDisplayer;
    std::unique_ptr<TMsgLogDisplayer> FMsgLog;
    QTimer FHistoryTimer;
    // Picture transfers in flight: tag to local file.
    std::map<std::string, std::filesystem::path> FPicFileTransList;
    bool FIsConnect = true;
};

// A chat window as the chat manager holds it: through a guarded pointer, so
// a window its container or host freed leaves the handle empty, and the
// handle frees a window still there.
class TIMChatWindowHandle : public IIMChatForm {
public:
    virtual TIMChatBaseForm* Window() const = 0;
    void SetFlashEvent(std::function<void()> AEvent) override;
    void SetNameChangeEvent(std::function<void()> AEvent) override;
    void SetClearPopEvent(std::function<void()> AEvent) override;
    void FlashWindow() override;
};

// The handle of a window that takes the manager's calls itself.
class TIMChatFormRef final : public TIMChatWindowHandle {
public:
    // AForm is AWindow's own interface; the handle owns the window.
    TIMChatFormRef(TIMChatBaseForm* AWindow, IIMChatForm* AForm);
    ~TIMChatFormRef() override;
    TIMChatBaseForm* Window() const override { return FWindow.data(); }

    void PostMessage(TIMWindowMessage AMessage) override;
    void AddACommonMsg(std::unique_ptr<TIMSendMsgInfoRec> AMsg) override;
    void DealAllCommonMsg() override;
    void UpdateChatId(std::uint32_t AChatId) override;
    void SetIsConnect(bool AValue) override;
    void ShowFront() override;
    void SetSendEvent(TSendEvent AEvent) override;
    void SetCloseEvent(std::function<void()> AEvent) override;
    void SetMemberChatEvent(std::function<void(std::uint32_t)> AEvent) override;
    void DisplayHistoryMsg() override;

private:
    QPointer<TIMChatBaseForm> FWindow;
    IIMChatForm* FForm;
};

// The window behind a chat the manager holds, as that kind (null when it
// is gone or of another kind).
template <class T = TIMChatBaseForm>
T* ChatWindowOf(IIMChatForm* AForm) {
    auto* handle = dynamic_cast<TIMChatWindowHandle*>(AForm);
    return handle ? dynamic_cast<T*>(handle->Window()) : nullptr;
}

}  // namespace im::ui
