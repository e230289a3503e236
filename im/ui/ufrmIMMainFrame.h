#pragma once

#include <QFrame>
#include <QPointer>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "im/ui/ufrmIMBaseForm.h"
#include "im/user/IMMessages.h"
#include "platform/msgwin/WeakRef.h"
#include "platform/thread/ThreadAffinity.h"

class QLabel;
class QLineEdit;
class QStackedWidget;

namespace platform {
class Clock;
}

// The contact area of the IM: the friend, group and recent pages switched
// by a row of page buttons, the search box with its drop-down, the tool
// buttons (settings, add contact, create group, system messages) and the
// notices of a lost connection with a manual reconnect; and the log-on
// frame that stands in its place while the log-on runs. The IM main window
// makes both and swaps them when the log-on completes. Main thread only.
namespace im {
class TIMFileManager;
}

namespace im::ui {

class ISearchSource;
class TIMControlHost;
class TIMFriendListFrame;
class TIMGroupListFrame;
class TIMRecentListFrame;
class TPageToolButton;
class TSearchHistoryManager;
class TfrmSearchSmart;

// What the search box shows while it is not being typed into.
inline constexpr const char* kIMSearchPrompt = "搜索你的好友或者群组";
inline constexpr const char* kIMReconnectFailed = "连接服务器失败，请检查本地网络是否连通？";
// What the main frame posts to the IM main window: the settings were saved
// (2071), a hot key changed (3038, wParam 0 the message key, 1 the capture key).
inline constexpr std::uint32_t WM_IM_SETINFO_CHANGED = 2071;
inline constexpr std::uint32_t WM_IM_HOTKEY_CHANGED = 3038;
// A tool button without picture counts this wide.
inline constexpr int kIMToolButtonDefaultWidth = 55;

class TfrmIMMainFrame : public TfrmIMBaseFrame {
public:
    // AMain: the IM main window's notices.
    explicit TfrmIMMainFrame(TIMWindowSink AMain, QWidget* AParent = nullptr);
    ~TfrmIMMainFrame() override;

    // The notices hidden, the friend page shown.
    void InitUI();
    // 3025: disconnected, the transfers stopped, the friends shown off line.
    void Disconnect();
    // 3026: connected again, subscriptions renewed, the friends' states asked.
    void AutoReConnected();
    // 3027: the notice with the "连接" link.
    void AutoReConnectFailed();
    void HideSearchForm();
    // The drop-down, null when there is none.
    TfrmSearchSmart* SearchFormHandle() const;
    TIMFriendListFrame* GetFrdListFrame() const { return FIMFriendListFrame; }
    // Null without the right F_IM_GROUP_QUERY.
    TIMGroupListFrame* GetGrpListFrame() const { return FIMGroupListFrame; }
    TIMRecentListFrame* GetRctListFrame() const { return FIMRecentListFrame; }

    std::function<void(bool AConnect)> OnConnectChanged;
    void SetOnConnectChanged(std::function<void(bool)> AEvent) { OnConnectChanged = std::move(AEvent); }
    void SetIsConnect(bool AValue) override;
    // 3032: the list of the page shown takes the focus (queued to it).
    void FocusFrame() override;
    void WMFocusList() { FocusFrame(); }
    // The main window's messages are the base's Perform and PostMessage (3032).

    // The transfers the IM main window owns (stopped on a disconnection).
    std::function<TIMFileManager*()> FileManager;
    // The reconnection "连接" asks for (the IM client's unless a test says).
    // It runs on a worker thread, since it waits on the server; its outcome
    // comes back to the frame, if the frame is still there.
    std::function<bool()> ManualReConnect;
    // A "连接" is under way (its clicks are ignored meanwhile).
    bool Reconnecting() const { return FReconnecting; }
    // The "连接" workers outlive their frame (the frame never waits for one)
    // but not the library: the add-in's end joins them, after which none
    // runs. Main thread. RunningReconnects counts those not yet returned.
    static void JoinReconnectWorkers();
    static int RunningReconnects();
    // What the search looks through (the user's friends and groups unless set).
    void SetSearchSource(const ISearchSource* ASource) { FSearchSource = ASource; }

    // The search box's events.
    void edtHistorySearchClick();
    void edtSearchEnter();
    void edtSearchExit();
    void edtSearchChange();
    // True when the key was taken.
    bool edtSearchKeyDown(int AKey);
    void edtHistorySearchAltBtnClick();
    void lblConnectClick();

    // The tool buttons' actions.
    void ShowSetForm();
    void ShowAddFriendForm();
    void ShowCreateGroupForm();
    void ShowSysMsgForm();

    // Selects the page of a tag: 0 friends, 1 groups, 2 recent contacts.
    void SelectPage(int ATag);
    int ActivePage() const;
    QStackedWidget* pgcMain() const { return FPages; }
    QWidget* tabFriend() const { return FTabFriend; }
    QWidget* tabGroup() const { return FTabGroup; }
    QWidget* tabRecent() const { return FTabRecent; }
    QLineEdit* edtHistorySearch() const { return FSearch; }
    QLabel* lblDisConnectInfo() const { return FDisConnectInfo; }
    QLabel* lblAutoReConnect() const { return FAutoReConnect; }
    QLabel* lblConnect() const { return FConnect; }
    TPageToolButton& PageButton() const { return *FPageButton; }
    TPageToolButton& ToolButton() const { return *FToolButton; }
    TIMControlHost* ToolButtonHost() const { return FToolHost; }
    TIMControlHost* PageButtonHost() const { return FPageHost; }
    // The tool buttons' pictures by name, in order ("img_set"...).
    const std::vector<std::string>& ToolButtonNames() const { return FToolNames; }
    TSearchHistoryManager& SearchHistory() const { return *FSearchHistory; }

protected:
    void ApplyPrincipals() override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    void BuildPages();
    void BuildToolButtons();
    TfrmSearchSmart* GetSearchForm();
    void ShowSearchForm();
    void ManualReConnectDone(bool AOk);
    TIMFriendListFrame* FIMFriendListFrame = nullptr;
    TIMGroupListFrame* FIMGroupListFrame = nullptr;
    TIMRecentListFrame* FIMRecentListFrame = nullptr;

    TIMWindowSink FMain;
    std::unique_ptr<TPageToolButton> FPageButton;
    std::unique_ptr<TPageToolButton> FToolButton;
    TIMControlHost* FPageHost = nullptr;
    TIMControlHost* FToolHost = nullptr;
    std::vector<std::string> FToolNames;
    std::unique_ptr<ISearchSource> FOwnSearchSource;
    const ISearchSource* FSearchSource = nullptr;
    std::unique_ptr<TfrmSearchSmart> FfrmSearchSmart;
    std::unique_ptr<TSearchHistoryManager> FSearchHistory;
    QStackedWidget* FPages = nullptr;
    QWidget* FTabFriend = nullptr;
    QWidget* FTabGroup = nullptr;
    QWidget* FTabRecent = nullptr;
    QLineEdit* FSearch = nullptr;
    QLabel* FDisConnectInfo = nullptr;
    QLabel* FAutoReConnect = nullptr;
    QLabel* FConnect = nullptr;
    std::uint32_t FEditId = 0;
    bool FReconnecting = false;
    // Last: the worker's outcome finds the frame gone before anything else is.
    platform::WeakFactory<TfrmIMMainFrame> FWeak{this};
};

// The animated picture of the log-on frame: a ring of dots whose bright
// dot moves one step each tick.
class TIMLogAnimation : public QWidget {
public:
    explicit TIMLogAnimation(QWidget* AParent = nullptr);
    void Step();
    int Frame() const { return FFrame; }

protected:
    void paintEvent(QPaintEvent* AEvent) override;

private:
    int FFrame = 0;
};

class TIMLogOnFrame : public QFrame {
public:
    // AClock: where the log-on's time is read (the system's unless a test's).
    explicit TIMLogOnFrame(TIMWindowSink AMain, QWidget* AParent = nullptr, const platform::Clock* AClock = nullptr);
    ~TIMLogOnFrame() override;

    // The picture turning, the link hidden, the 20-second watch started.
    void StartLog();
    // The link shown, the picture hidden.
    void EndLog();
    // "登录": LogEvent, then the link disabled.
    void lblLogClick();
    std::function<void()> LogEvent;
    void SetLogEvent(std::function<void()> AEvent) { LogEvent = std::move(AEvent); }
    // One 300 ms tick (the timer's; tests call it on a manual clock).
    void TimerTick();
    // The link centred in its panel.
    void pnlLogResize();

    // How long the log-on may run before the link shows again.
    static constexpr std::int64_t kLogTimeoutMs = 20000;
    static constexpr int kTickMs = 300;
    bool TimerActive() const { return FTimer.isActive(); }
    QLabel* lblLog() const { return FLog; }
    TIMLogAnimation* imgLog() const { return FImg; }
    QWidget* pnlLog() const { return FPanel; }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    TIMWindowSink FMain;
    const platform::Clock& FClock;
    std::int64_t FStart = 0;
    std::int64_t FLogTime = 0;
    QTimer FTimer;
    QWidget* FPanel = nullptr;
    QLabel* FLog = nullptr;
    TIMLogAnimation* FImg = nullptr;
    platform::ThreadAffinity FThread;
};

}  // namespace im::ui
