#pragma once
#include <QWidget>
#include <functional>
#include <string>

#include "im/user/uIMMsgLog.h"
#include "platform/thread/ThreadAffinity.h"

class QAction;
class QDate;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

// The windows of a chat's history: the query frame (search box with its
// options, the two days, 查询 and 返回, the view), shown as a side page of
// a single chat window or as a pane over a tabbed one. Main thread only.
namespace im::ui {

class TIMMsgDisplay;

class TIMMsgLogFrame : public QWidget {
public:
    explicit TIMMsgLogFrame(QWidget* AParent = nullptr);

    std::function<void()> OnQuery;
    std::function<void()> OnReturn;

    // A non-empty text replaces what the view shows.
    void DisplayMsg(const std::string& AMsg);
    void GetQueryCondition(std::string& ABeginTime, std::string& AEndTime) const;
    void ResetQuery(bool AEnabled);
    void SetDates(const QDate& ABegin, const QDate& AEnd);
    // The search box changed: the old marks go, the text is looked for.
    void FindChanged(const QString& AText);
    // The find button: the next match, or the end's message box.
    void FindNext();

    TIMMsgDisplay& View() { return *FHtmlDisplay; }
    QPushButton& QueryButton() { return *FQuery; }
    QPushButton& ReturnButton() { return *FReturn; }
    QLineEdit& FindEdit() { return *FFind; }
    QToolButton& FindButton() { return *FFindNext; }
    QAction& WholeWords() { return *FWhole; }
    QAction& MatchCase() { return *FCase; }
    // Shows the end-of-history box (a test replaces it).
    std::function<void()> ShowEndOfHistory;

private:
    platform::ThreadAffinity FThread;
    TIMMsgDisplay* FHtmlDisplay;
    QLineEdit* FFind;
    QToolButton* FFindNext;
    QAction* FWhole;
    QAction* FCase;
    QDateEdit* FBegin;
    QDateEdit* FEnd;
    QPushButton* FQuery;
    QPushButton* FReturn;
};

// The history as a page "消息记录" of a chat window's side pane.
class TPageMsgLogDisplayer : public IMsgLogDisplayer {
public:
    // AResize: the page was shown (true) or hidden (false).
    TPageMsgLogDisplayer(QTabWidget& APageControl, std::function<void(bool)> AResize);
    ~TPageMsgLogDisplayer() override;

    void DispalyMsg(const std::string& AMsg) override { FFrame->DisplayMsg(AMsg); }
    void OpenLog() override;
    void CloseLog() override;
    void GetQueryCondition(std::string& ABeginTime, std::string& AEndTime) override {
        FFrame->GetQueryCondition(ABeginTime, AEndTime);
    }
    void ResetQuery(bool AEnabled) override { FFrame->ResetQuery(AEnabled); }
    TIMMsgLogFrame& Frame() { return *FFrame; }

private:
    QTabWidget& FPageControl;
    std::function<void(bool)> FResize;
    QWidget* FSheet;
    TIMMsgLogFrame* FFrame;
};

// The history as a pane laid over the whole chat window (chats in tabs); it
// keeps the size the window had when it was made.
class TPopMsgLogDisplayer : public IMsgLogDisplayer {
public:
    TPopMsgLogDisplayer(QWidget& AParent, std::function<void()> APopEnd);
    ~TPopMsgLogDisplayer() override;

    void DispalyMsg(const std::string& AMsg) override { FFrame->DisplayMsg(AMsg); }
    void OpenLog() override;
    void CloseLog() override;
    void GetQueryCondition(std::string& ABeginTime, std::string& AEndTime) override {
        FFrame->GetQueryCondition(ABeginTime, AEndTime);
    }
    void ResetQuery(bool AEnabled) override { FFrame->ResetQuery(AEnabled); }
    TIMMsgLogFrame& Frame() { return *FFrame; }
    QWidget& Pane() { return *FDisplayControl; }

private:
    QWidget* FDisplayControl;
    TIMMsgLogFrame* FFrame;
};

}  // namespace im::ui
