#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "im/protocol/uIMCommonType.h"
#include "im/user/IMMessages.h"

// The history of a chat: the controller builds the query of the period the
// displayer's date boxes give, throttles it (the query button stays off
// until the answer or 10 s), and renders the answer as HTML for the
// displayer's view: the time in grey, the sender's name in red, the text
// through the chat text filter. One thread: the window's.
namespace im {

// What shows the history: a side page of a single chat window, or a pane
// over a tabbed one.
class IMsgLogDisplayer {
public:
    virtual ~IMsgLogDisplayer() = default;
    // An empty text keeps what is shown.
    virtual void DispalyMsg(const std::string& AMsg) = 0;
    virtual void OpenLog() = 0;
    virtual void CloseLog() = 0;
    virtual void GetQueryCondition(std::string& ABeginTime, std::string& AEndTime) = 0;
    virtual void ResetQuery(bool AEnabled) = 0;
};

// "yyyymmdd 000000" and "yyyymmdd 235959" of the two days.
std::string QueryBeginTime(int AYear, int AMonth, int ADay);
std::string QueryEndTime(int AYear, int AMonth, int ADay);
// "yyyy-mm-dd hh:nn:ss" of a 15-character send time; any other text unchanged.
std::string HistoryTimeText(const std::string& ASendTime);

// How much of an answer one page shows. An answer may hold a period's whole
// history (tens of megabytes); the view lays out a page at once, so it
// shows the newest messages up to these caps, under a line that says the
// older ones are left out.
struct TMsgLogPageLimits {
    std::size_t MaxMessages = 500;
    std::size_t MaxBytes = 256 * 1024;  // of the page's HTML
};

class TMsgLogDisplayer {
public:
    static constexpr int kAnswerWaitMs = 10000;

    TMsgLogDisplayer(std::uint32_t AChatId, TIMChatType AChatType, IMsgLogDisplayer& ADisplayer,
                     TMsgLogPageLimits ALimits = {});

    // (receiver = the chat, begin, end, tag 1 person or 2 group).
    std::function<void(std::uint32_t, const std::string&, const std::string&, std::uint32_t)> OnQryMsg;
    std::function<std::string(std::uint32_t)> OnQueryUserName;
    // The 10 s timer: started with a query, stopped by an answer.
    std::function<void(bool)> OnTimerSwitch;

    // The query button.
    void Query();
    void OpenLog();
    void CloseLog();
    bool IsLogOpen() const { return FIsOpen; }
    void ReceiveHisMsg(std::unique_ptr<THistoryMsgStruct> AMsgData);
    // The timer fired before an answer.
    void TimerFired();
    int QueryCount() const { return FQueryCount; }

private:
    void switchTimer(bool AOn);

    bool FIsOpen = false;
    std::uint32_t FChatID;
    TIMChatType FChatType;
    IMsgLogDisplayer& FLogDisplayer;
    TMsgLogPageLimits FLimits;
    int FQueryCount = 0;
    bool FTimerOn = false;
};

}  // namespace im
