/*
 * Runs command searches on a background thread and hands the results to a receiver on the main
 * thread. Callers store a text and bump the token under the lock; the loop in Execute wakes,
 * copies text, token and option, and drives the index manager, whose callback gathers reports into
 * batches. The token doubles as the cancel signal: once it differs from the copy, the search is
 * abandoned and its unsent reports are dropped.
 */
#include "shell/smartinput/uZrCommandMatchThread.h"

#include <algorithm>
#include <utility>

#include "core/commands/ZrCommand.h"

TZrCommandMatchThread::TZrCommandMatchThread(TZrCommandIndexManager& AIndexManager,
                                             platform::MsgTarget::Handle AMainThread,
                                             platform::WeakRef<IZrMatchReceiver> AReceiver)
    : FIndexManager(AIndexManager), FMainThread(std::move(AMainThread)), FReceiver(std::move(AReceiver)) {
    FThread = std::thread([this] { Execute(); });
}

TZrCommandMatchThread::~TZrCommandMatchThread() { Terminate(); }

void TZrCommandMatchThread::Terminate() {
    {
        std::lock_guard lock(FLock);
        FTerminated = true;
        // The bump makes a running search see itself as cancelled, so the join below need not wait
        // for all its matches.
        FToken.fetch_add(1);
    }
    FEvent.notify_all();
    if (FThread.joinable())
        FThread.join();
}

std::uint64_t TZrCommandMatchThread::SetMatchWords(const std::string& AMatchWords) {
    std::uint64_t token;
    {
        std::lock_guard lock(FLock);
        if (AMatchWords == FMatchWords && !FTerminated)
            return FToken.load();
        FMatchWords = AMatchWords;
        FIsRestart = true;
        // fetch_add gives the value before the bump: with 4 stored, the new search gets token 5,
        // which Execute then reads.
        token = FToken.fetch_add(1) + 1;
    }
    FEvent.notify_all();
    return token;
}

void TZrCommandMatchThread::Restart() {
    std::lock_guard lock(FLock);
    FToken.fetch_add(1);
    FMatchWords.clear();
    // Also drops a text that was set but not yet picked up by the thread.
    FIsRestart = false;
}

void TZrCommandMatchThread::SetIsOnlyEquity(bool AValue) {
    std::lock_guard lock(FLock);
    FIsOnlyEquity = AValue;
}

void TZrCommandMatchThread::Post(std::vector<TZrMatchReport>& ABatch, std::uint64_t AToken) {
    if (ABatch.empty())
        return;
    FMainThread.post(FReceiver, [AToken, reports = std::move(ABatch)](IZrMatchReceiver& r) mutable {
        r.CommandsMatched(AToken, std::move(reports));
    });
    // A moved-from vector has unspecified contents; clearing makes it fit for the next batch.
    ABatch.clear();
}

void TZrCommandMatchThread::Execute() {
    std::vector<TZrMatchReport> batch;
    std::size_t posted = 0;
    std::uint64_t token = 0;
    FIndexManager.SetOnUserCancelEvent([&] { return FToken.load() != token; });
    FIndexManager.SetOnMatchCommandEvent(
        [&](const TZrIndexedCommandPtr& ACommand, const std::string& AAlias, bool AIsFullMatch) {
            const TZrIndexedCommandText& c = ACommand->Copy();
            std::string caption = ACommand->ID() < 30000 ? AAlias + "  " + c.CommandDesc() : c.CommandDesc();
            batch.push_back({ACommand, AAlias, std::move(caption), AIsFullMatch});
            // With 300 matches the messages carry 18, 256 and, from the Post after the search, 26
            // reports.
            if (batch.size() >= (posted == 0 ? kFirstBatch : kBatch)) {
                posted += batch.size();
                Post(batch, token);
            }
        });
    for (;;) {
        std::string words;
        bool onlyEquity;
        {
            std::unique_lock lock(FLock);
            FEvent.wait(lock, [this] { return FIsRestart || FTerminated; });
            if (FTerminated)
                break;
            FIsRestart = false;
            words = FMatchWords;
            // Read under the same lock as the text, so the two belong together; of two texts set
            // before the thread wakes, the later alone is searched.
            token = FToken.load();
            onlyEquity = FIsOnlyEquity;
        }
        FMainThread.post(FReceiver, [token](IZrMatchReceiver& r) { r.MatchStarted(token); });
        if (!FIndexManager.HasCommands())
            continue;
        if (words.empty() || std::any_of(words.begin(), words.end(), [](char c) { return c & 0x80; })) {
            FMainThread.post(FReceiver, [token](IZrMatchReceiver& r) { r.NoMatchCommands(token); });
            continue;
        }
        FIndexManager.SetIsOnlyEquity(onlyEquity);
        batch.clear();
        posted = 0;
        FIndexManager.MatchCommands(words);
        if (FIndexManager.IsUserCanceled())
            continue;
        Post(batch, token);
        FMainThread.post(FReceiver, [token](IZrMatchReceiver& r) { r.AfterMatch(token); });
    }
    // The callbacks refer to locals of this function, so they are withdrawn before it returns.
    FIndexManager.SetOnMatchCommandEvent(nullptr);
    FIndexManager.SetOnUserCancelEvent(nullptr);
}
