#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/msgwin/MsgTarget.h"
#include "shell/smartinput/uZrCommandIndex.h"

// One match as it travels to the main thread.
struct TZrMatchReport {
    TZrIndexedCommandPtr Command;
    std::string Alias;
    // Alias, two blanks and the description for ids below 30000; the
    // description alone otherwise.
    std::string Caption;
    bool IsFullMatch = false;
};

// What the match thread tells the smart-input list, on the main thread. Each
// notice carries the token of the search it belongs to; a receiver drops
// notices of a token it no longer waits for.
class IZrMatchReceiver {
public:
    virtual ~IZrMatchReceiver() = default;
    // A search begins.
    virtual void MatchStarted(std::uint64_t AToken) = 0;
    // Matches of the search, in the order they were found.
    virtual void CommandsMatched(std::uint64_t AToken, std::vector<TZrMatchReport> AReports) = 0;
    // The search ended without being cancelled.
    virtual void AfterMatch(std::uint64_t AToken) = 0;
    // The text is empty or holds a character above 127.
    virtual void NoMatchCommands(std::uint64_t AToken) = 0;
};

// The background search of smart input. Sleeps until a new text comes, runs
// the index manager's search over it and posts the reports, owned and in
// order, to the receiver's weak handle through the main thread's message
// target; it never waits for the main thread. A new text voids the running
// search at its next report. The destructor stops and joins the thread.
// The thread is the index manager's one searcher (it installs the manager's
// report and cancel events), so the manager outlives it. Public calls come
// from the main thread.
class TZrCommandMatchThread {
public:
    TZrCommandMatchThread(TZrCommandIndexManager& AIndexManager, platform::MsgTarget::Handle AMainThread,
                          platform::WeakRef<IZrMatchReceiver> AReceiver);
    ~TZrCommandMatchThread();
    TZrCommandMatchThread(const TZrCommandMatchThread&) = delete;
    TZrCommandMatchThread& operator=(const TZrCommandMatchThread&) = delete;

    // Searches AMatchWords unless it is the text of the current search;
    // answers the token of the search of that text.
    std::uint64_t SetMatchWords(const std::string& AMatchWords);
    // Voids the running search (a choice was made); the next text is
    // searched even when it equals the last one.
    void Restart();
    void SetIsOnlyEquity(bool AValue);
    // Stops the thread and waits for it (idempotent).
    void Terminate();

    // How many reports go out in the first message of a search (they show
    // at once); later ones travel in larger batches.
    static constexpr std::size_t kFirstBatch = 18;
    static constexpr std::size_t kBatch = 256;

private:
    void Execute();
    void Post(std::vector<TZrMatchReport>& ABatch, std::uint64_t AToken);

    TZrCommandIndexManager& FIndexManager;
    platform::MsgTarget::Handle FMainThread;
    platform::WeakRef<IZrMatchReceiver> FReceiver;

    std::mutex FLock;
    std::condition_variable FEvent;
    bool FIsRestart = false;  // a search of FMatchWords is wanted
    bool FTerminated = false;
    std::string FMatchWords;
    bool FIsOnlyEquity = false;
    // Bumped by every new text and every restart; a search runs while it
    // still holds the token it started with.
    std::atomic<std::uint64_t> FToken{0};

    std::thread FThread;  // last: starts once the rest is made
};
