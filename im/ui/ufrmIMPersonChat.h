#pragma once
#include <QPointer>
#include <QTimer>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "im/ui/ufrmIMChatBase.h"
#include "im/user/uIMChatManager.h"

class QImage;
class QLabel;

namespace platform {
class Clock;
}

namespace im {
class TIMPerson;
}

// The chat with one other user: a friend (TfrmIMPersonChat) or a user who
// is not one (TIMStrangerChat, "临时会话-"). It adds to the chat base the
// peer's name, portrait and on-line state, typing notices both ways, the
// file transfers of the window with their limits, the capture and the
// invitation to a multi-person chat. Typing notices run on a steady clock:
// at most one goes out per interval, and a received one shows until the
// interval after the first of a burst. Main thread only.
namespace im::ui {

class TIMChatTransfers;

struct TIMPersonChatSettings {
    // Typing notices go strictly more than this apart.
    std::int64_t HintSendDistanceMs = 2000;
    // A received notice shows this long after the first of its burst.
    std::int64_t HintShowMs = 2000;
    // "…已经上线" / "…已经离线" shows this long.
    int FriendStateMs = 3000;
};

// Typing notices, sending side: the first change only arms it.
class TMsgHintSender {
public:
    TMsgHintSender(const platform::Clock& AClock, std::int64_t ASendDistance);
    // A change of the input: true when a notice goes out now.
    bool CheckSendHint();

private:
    const platform::Clock& FClock;
    std::int64_t FSendDistance;
    std::optional<std::int64_t> FLastTime;
};

// Typing notices, receiving side: 1 shows the notice, 2 hides it.
class TMsgHintReceiver {
public:
    TMsgHintReceiver(const platform::Clock& AClock, std::int64_t AShowFor);
    std::function<void(int AType)> OnCheckHint;
    // A notice came: true when it starts a burst (the caller's timer runs).
    bool CheckForReceiveHint();
    // The timer's check: hides the notice once its time is up; false while
    // it is not (the timer runs on for RemainingMs).
    bool TimerTick();
    bool Running() const { return FStarted.has_value(); }
    std::int64_t RemainingMs() const;

private:
    const platform::Clock& FClock;
    std::int64_t FShowFor;
    std::optional<std::int64_t> FStarted;
};

// What the window shows of its peer: a copy, since the friend list may free
// its person while the window is open.
struct TIMPeerInfo {
    std::uint32_t UserId = 0;
    std::string Name;
    std::string Sign;
    std::uint16_t HeadPicId = 0;
    std::uint8_t State = 0;
    bool Available = false;
    static TIMPeerInfo Of(const TIMPerson& APerson);
};

class TfrmIMPersonChat : public TIMChatBaseForm {
public:
    // Null clock: the library's steady clock.
    TfrmIMPersonChat(const TChatInfo& AChatInfo, QWidget* AParent = nullptr, TChatWndMode AChatMode = twSingle,
                     const platform::Clock* AClock = nullptr, TIMPersonChatSettings ASettings = {});
    ~TfrmIMPersonChat() override;

    // A typing notice to the peer (the IM client's input hint).
    std::function<void(std::uint32_t AUserId)> OnSendInputHint;
    // A record marked 2057: the chat's offline messages are to be fetched.
    std::function<void()> OnFetchOfflineMsgs;
    // "截屏": the capture for this chat (2063 with the chat id).
    std::function<void(std::uint32_t AChatId)> OnScreenCut;
    // "查看资料" and "邀请多人聊天" (defaults: the profile viewer, the
    // invitation to a new temporary chat).
    std::function<void(std::uint32_t AUserId)> OnLookInfo;
    std::function<void(std::uint32_t AUserId)> OnInviteChat;
    // The file to send at once, if any (the default opens the dialog, which
    // sends the chosen file itself later; a test sets it).
    std::function<std::optional<std::filesystem::path>()> ChooseFile;
    // A refusal's message box (text, caption).
    std::function<void(const std::string& AText, const std::string& ACaption)> ShowMessageBox;
    // "有文件在传输中，确实要取消吗?": true for OK.
    std::function<bool()> AskCancelTransfers;

    void SetPersonData(const TIMPeerInfo& APerson);
    const std::optional<TIMPeerInfo>& PersonData() const { return FPersonData; }
    void UpdatePersonInfo(const TIMPeerInfo& APerson);
    void UpdatePersonState(const TIMPeerInfo& APerson);
    void UpdateChatId(std::uint32_t ANewChatId);
    void RefreshCaption();
    virtual std::string GetChatCaption() const;

    // --- the window's messages -------------------------------------------------------
    // 2035: a chat record for this window.
    virtual void ReceiveMsg(std::unique_ptr<TIMSendMsgInfoRec> AMsg);
    // 2051: 0 the peer typed, 1 show the notice, 2 hide it; others are ignored.
    void InputHint(std::int64_t AType);
    // Records held until the peer is known, shown by DealAllCommonMsg (2061).
    void AddACommonMsg(std::unique_ptr<TIMSendMsgInfoRec> AMsg);
    void DealAllCommonMsg();
    std::size_t PendingCount() const { return FCommonMsgs.size(); }

    // --- files and pictures -----------------------------------------------------------
    // A file of this chat: refused with a message box when it is missing,
    // the window is off line, it is over 200 MiB or 4 transfers are open.
    bool SendAFile(const std::filesystem::path& AFile);
    void DoSendFile();
    // The capture started from this window goes into the input as a JPEG
    // of the temporary folder.
    void DealScreenCutData(const QImage& AData);

    QLabel& InputHintLabel() { return *FInputHint; }
    TMsgHintReceiver& HintReceiver() { return FMsgHintReceiver; }
    QTimer& HintTimer() { return FHintTimer; }
    QTimer& FriendStateTimer() { return FFriendStateTimer; }

protected:
    bool QueryCloseChat() override;
    void DropAFile(const std::filesystem::path& AFile) override;
    void ApplyPrincipals() override;
    // Shows a displayable record (own copies under the own title).
    void ShowRecord(std::unique_ptr<TIMSendMsgInfoRec> AMsg);
    // The record filter of 2035 and 2061: false when it was taken otherwise.
    bool FilterRecord(TIMSendMsgInfoRec& AMsg);
    void UpdatePersonDisplay();
    void Box(const std::string& AText, const std::string& ACaption = "提示");

    std::optional<TIMPeerInfo> FPersonData;

private:
    void RegistToolInfoButtons();
    void RegistPageButtons();
    void InputChanged();
    // The frames of the transfers still open (their cancel is the window's).
    void CancelTransfers();

    TIMPersonChatSettings FSettings;
    const platform::Clock& FClock;
    TMsgHintSender FMsgHintSender;
    TMsgHintReceiver FMsgHintReceiver;
    QTimer FHintTimer;
    QTimer FFriendStateTimer;
    QLabel* FInputHint = nullptr;
    int FFriendStateTag = 0;
    std::deque<std::unique_ptr<TIMSendMsgInfoRec>> FCommonMsgs;
};

class TIMStrangerChat : public TfrmIMPersonChat {
public:
    TIMStrangerChat(const TChatInfo& AChatInfo, QWidget* AParent = nullptr, TChatWndMode AChatMode = twSingle,
                    const platform::Clock* AClock = nullptr, TIMPersonChatSettings ASettings = {});
    ~TIMStrangerChat() override;

    // The stranger's details arrived: name, caption, portrait, the window
    // shown and the held messages with it; his state topic is subscribed.
    void UpdateInfo(std::unique_ptr<TIMPerson> AData);
    // The stranger as his details and pushed states have him (null before
    // the details came).
    TIMPerson* Person() const { return FPerson.get(); }
    std::string GetChatCaption() const override;
    void ReceiveMsg(std::unique_ptr<TIMSendMsgInfoRec> AMsg) override;

private:
    std::unique_ptr<TIMPerson> FPerson;
};

// A person or stranger chat as the chat manager drives it; the window's
// messages run from the Qt loop, so nothing runs inside the caller's step.
class TIMPersonChatForm : public TIMChatWindowHandle {
public:
    explicit TIMPersonChatForm(std::unique_ptr<TfrmIMPersonChat> AForm);
    ~TIMPersonChatForm() override;
    TIMChatBaseForm* Window() const override;

    void PostMessage(TIMWindowMessage AMessage) override;
    void AddACommonMsg(std::unique_ptr<TIMSendMsgInfoRec> AMsg) override;
    void DealAllCommonMsg() override;
    void UpdateChatId(std::uint32_t AChatId) override;
    void SetIsConnect(bool AValue) override;
    void ShowFront() override;
    void SetSendEvent(TSendEvent AEvent) override;
    void SetCloseEvent(std::function<void()> AEvent) override;
    void SetMemberChatEvent(std::function<void(std::uint32_t)>) override {}
    void DisplayHistoryMsg() override;

    TfrmIMPersonChat* Form() const { return FForm.data(); }

private:
    QPointer<TfrmIMPersonChat> FForm;
};

// The window for a person or stranger chat (null for group kinds), wired to
// the logged-on user's client, chat manager and, when given, transfers.
std::unique_ptr<IIMChatForm> CreatePersonChatForm(const TIMChatFormInfo& AInfo, TIMChatTransfers* ATransfers = nullptr);
// Makes these the chat manager's windows for person and stranger chats.
void RegisterPersonChatFactory();

}  // namespace im::ui
