#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/msgwin/WeakRef.h"
#include "platform/thread/ThreadAffinity.h"
#include "platform/time/TimerQueue.h"

// The log-in of the IM user to the mail and social service through the IM
// server: the account's mail information (1571), the user's password in the
// log-in window, the log-in (1570), each request guarded by a timer. The
// outcome goes to the owner's log event: 1 logged in, 0 failed, refused,
// cancelled or timed out. Main thread (the IM core's target).
namespace im {

struct TIMLogInfo {
    std::uint32_t UserId = 0;
    std::string UserEmail;
    std::string UserName;
    std::string SessionId;
    std::uint8_t LogType = 0;
};

// A timer whose ticks run on the IM core's main target; its thread only
// posts. Ticks of a timer stopped or gone meanwhile are dropped.
class TZrTimer {
public:
    TZrTimer();
    ~TZrTimer();
    TZrTimer(const TZrTimer&) = delete;
    TZrTimer& operator=(const TZrTimer&) = delete;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool AValue);
    std::uint32_t Interval() const { return FInterval; }
    void SetInterval(std::uint32_t AValue);
    void SetOnTimer(std::function<void()> AEvent);

private:
    void Restart();
    void Tick(std::uint64_t AGeneration);

    std::uint32_t FInterval = 1000;
    bool FEnabled = true;
    std::function<void()> FOnTimer;
    std::uint64_t FGeneration = 0;
    std::unique_ptr<platform::TimerQueue> FQueue;
    platform::TimerQueue::TimerId FTimer = 0;
    platform::WeakFactory<TZrTimer> FWeak{this};
};

struct TIMLoggingSettings {
    std::uint32_t RequestTimeoutMs = 8000;
};

class ILumoLogInForm;

// The MD5 digest of the text's bytes as upper-case hexadecimal text.
std::string MD5HexText(const std::string& AText);
// Its first ACount characters.
std::string MD5HexPrefix(const std::string& AText, std::size_t ACount);

class TIMLogging {
public:
    using TIMLogEvent = std::function<void(int ALogEventId)>;
    // Runs ASend now when the messaging client is connected, else once it
    // connects (on the main target); what the start does while the host's
    // client is still connecting.
    using TConnectWaiter = std::function<void(std::function<void()> ASend)>;

    explicit TIMLogging(TIMLoggingSettings ASettings = {});
    ~TIMLogging();
    TIMLogging(const TIMLogging&) = delete;
    TIMLogging& operator=(const TIMLogging&) = delete;

    // AUserAsked: the user asked for it, so its window takes the activation.
    void Log(const TIMLogInfo& ALogInfo, bool AUserAsked = false);
    // The user asked again: the window comes to the front, or takes the
    // activation when the mail answer shows it.
    void Show();
    void SetLogEvent(TIMLogEvent AEvent) { FLogEvent = std::move(AEvent); }
    void SetConnectWaiter(TConnectWaiter AWaiter) { FConnectWaiter = std::move(AWaiter); }
    bool IsRequesting() const { return FLogRequestTimer.Enabled(); }

private:
    void SendMailQuery();
    void DoLogIn(bool ACancelled, const std::string& APassword, const std::string& AEmail);
    void DoSuccess();
    void DoTimeOut();
    void RestartClientWork();
    // The window goes on the next turn of the loop.
    void DropForm();
    void Fire(int AValue);

    platform::ThreadAffinity FThread;
    TIMLoggingSettings FSettings;
    TIMLogInfo FLogInfo;
    TIMLogEvent FLogEvent;
    TConnectWaiter FConnectWaiter;
    TZrTimer FLogRequestTimer;
    std::unique_ptr<ILumoLogInForm> FLogForm;
    // Voids a mail query still waiting for the connection.
    std::uint64_t FQueryToken = 0;
    platform::WeakFactory<TIMLogging> FWeak{this};
};

}  // namespace im
