#pragma once

#include <atomic>
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/contracts/ZrWeakHandle.h"
#include "platform/thread/ThreadAffinity.h"
#include "shell/uCommandManager.h"

class IZrCommand;
class TZrCommand;
class TZrCommandIndexManager;

// The texts of a command that the search reads, copied when it is indexed:
// what a full copy of the command would answer, without the rest of it (the
// index holds one for every security).
class TZrIndexedCommandText {
public:
    explicit TZrIndexedCommandText(const TZrCommand& ACommand);

    const std::string& CommandName() const { return FName; }
    const std::string& CommandDesc() const { return FDesc; }
    const TStringList& CommandAliases() const { return FAliases; }
    const TStringList& CommandAliasesPY() const { return FAliasesPY; }
    const std::string& FunctionID() const { return FFunctionID; }
    const std::string& FunctionId2() const { return FFunctionId2; }
    bool IsShowInSmartInput() const { return FShowInSmartInput; }
    // As TZrCommand's two matchings.
    bool IsMatch(const std::string& ACommandAlias, std::string& Alias) const;
    bool IsMatch(const std::string& ACommandAlias, std::string& Alias, TZrMatchInfo& MatchInfo) const;

private:
    std::string FName;
    std::string FDesc;
    std::string FFunctionID;
    std::string FFunctionId2;
    TStringList FAliases;
    TStringList FAliasesPY;
    bool FShowInSmartInput;
};

// One command as the smart-input indexes hold it. Made on the main thread,
// then read-only: the search thread reads only the private copy and the keys
// worked out here, never the registered command, which its owner may change
// or free at any time on the main thread.
class TZrIndexedCommand : public std::enable_shared_from_this<TZrIndexedCommand> {
public:
    static constexpr int kFirstIndexedChar = 33;
    static constexpr int kLastIndexedChar = 124;
    using CharSet = std::bitset<kLastIndexedChar - kFirstIndexedChar + 1>;

    // ALog receives the error line of a text that cannot be indexed whole.
    TZrIndexedCommand(TZrCommand& ACommand, std::uint64_t AOrder, const std::function<void(const std::string&)>& ALog);

    // The copy the search reads (name, aliases and their pinyin, description,
    // rights, shown flag as they were when the command was indexed).
    const TZrIndexedCommandText& Copy() const { return FCopy; }
    std::uint32_t ID() const { return FID; }
    // The registered command; main thread only (checked: the command keeps
    // the platform::ThreadAffinity of the thread that indexed it), null once
    // it is freed.
    TZrCommand* Command() const {
        FThread.check();
        return FCommand.get();
    }
    const core::Weak<TZrCommand>& CommandRef() const { return FCommand; }
    std::uint64_t Order() const { return FOrder; }
    // Id 30000 or more and a name longer than two characters that begins
    // with three decimal digits.
    bool IsNumericSecurity() const { return FIsNumericSecurity; }
    // The distinct neighbouring-character pairs of the name, upper-cased
    // (none but for a numeric security); worked out when asked.
    std::vector<std::string> Pairs() const;
    // The characters of the pinyin pass and of the name/second-alias pass.
    const CharSet& PinYinChars() const { return FPinYinChars; }
    const CharSet& TextChars() const { return FTextChars; }
    // The first word of the name, the system list's sort key.
    std::string_view SortKey() const;
    // Set on the main thread when the command leaves the registry, so a
    // report already on its way is dropped.
    bool Removed() const { return FRemoved.load(std::memory_order_acquire); }
    void SetRemoved() { FRemoved.store(true, std::memory_order_release); }

private:
    TZrIndexedCommandText FCopy;
    core::Weak<TZrCommand> FCommand;
    std::uint64_t FOrder;
    std::uint32_t FID;
    bool FIsNumericSecurity = false;
    std::atomic<bool> FRemoved{false};
    CharSet FPinYinChars;
    CharSet FTextChars;
    platform::ThreadAffinity FThread;
};
using TZrIndexedCommandPtr = std::shared_ptr<TZrIndexedCommand>;
using TZrIndexedCommandList = std::vector<TZrIndexedCommand*>;

// What the three indexes share: the candidate list of the current search and
// that of the last short search, each with the text it was made for. A list
// is always a superset of the matches of its text, so narrowing a list that
// a cancel left half walked still finds everything; a list that a cancel left
// short of matches is marked invalid instead.
class TZrBaseCommandIndex {
public:
    explicit TZrBaseCommandIndex(TZrCommandIndexManager& AManager) : FManager(AManager) {}
    virtual ~TZrBaseCommandIndex() = default;
    TZrBaseCommandIndex(const TZrBaseCommandIndex&) = delete;
    TZrBaseCommandIndex& operator=(const TZrBaseCommandIndex&) = delete;

    virtual bool Accepts(const TZrIndexedCommand& ACommand) const;
    virtual void Clear();
    virtual void Build(const std::vector<TZrIndexedCommandPtr>& AAll) = 0;
    virtual void Change(TZrIndexAction AAction, TZrIndexedCommand* ACommand) = 0;
    virtual void MatchShortInput(const std::string& AText) = 0;
    virtual void MatchLongInput(const std::string& AText);
    void RecreateIndex(const std::vector<TZrIndexedCommandPtr>& AAll) {
        Clear();
        Build(AAll);
    }
    // Forgets the candidate lists (a search begins anew, or the index changed).
    void BeginSearch();

protected:
    // How many characters a short input of this index has at most.
    virtual std::size_t ShortLength() const = 0;
    // The candidates of a short text, without reporting.
    virtual void ComputeShort(const std::string& AText, TZrIndexedCommandList& AOut) = 0;
    // Reports every candidate of a short search in order (simple match, no
    // full-match flag unless AFullForm); false when cancelled.
    bool ReportShort(const std::string& AText, bool AFullForm);
    void ShortDone(const std::string& AText, bool AComplete);
    // Whether the index knows ACommand as indexable at all (building and
    // changes); the search applies Accepts on top.
    virtual bool Indexable(const TZrIndexedCommand& ACommand) const;

    TZrCommandIndexManager& FManager;
    TZrIndexedCommandList FCommandList;
    std::string FCommandListFor;
    TZrIndexedCommandList FLastCommandList;
    std::string FLastCommandListFor;
};

// The system commands (ids below 30000), sorted by the first word of their names.
class TZrSysCommandIndex : public TZrBaseCommandIndex {
public:
    using TZrBaseCommandIndex::TZrBaseCommandIndex;
    bool Accepts(const TZrIndexedCommand& ACommand) const override;
    void Clear() override;
    void Build(const std::vector<TZrIndexedCommandPtr>& AAll) override;
    void Change(TZrIndexAction AAction, TZrIndexedCommand* ACommand) override;
    void MatchShortInput(const std::string& AText) override;
    const TZrIndexedCommandList& SysCommandList() const { return FSysCommandList; }

protected:
    std::size_t ShortLength() const override { return 2; }
    void ComputeShort(const std::string& AText, TZrIndexedCommandList& AOut) override;
    bool Indexable(const TZrIndexedCommand& ACommand) const override;

private:
    void Sort();
    TZrIndexedCommandList FSysCommandList;
};

// The numeric security commands by each pair of neighbouring characters of
// their names.
class TZrNumericZelmCodeIndex : public TZrBaseCommandIndex {
public:
    using TZrBaseCommandIndex::TZrBaseCommandIndex;
    void Clear() override;
    void Build(const std::vector<TZrIndexedCommandPtr>& AAll) override;
    void Change(TZrIndexAction AAction, TZrIndexedCommand* ACommand) override;
    void MatchShortInput(const std::string& AText) override;
    std::size_t PairCount() const { return FIndexData.size(); }

protected:
    std::size_t ShortLength() const override { return 2; }
    void ComputeShort(const std::string& AText, TZrIndexedCommandList& AOut) override;
    bool Indexable(const TZrIndexedCommand& ACommand) const override;

private:
    std::unordered_map<std::string, TZrIndexedCommandList> FIndexData;
};

// The commands by each character (33 to 124) of their pinyin initials, names
// or second aliases.
class TZrCharacterIndex : public TZrBaseCommandIndex {
public:
    using TZrBaseCommandIndex::TZrBaseCommandIndex;
    void Clear() override;
    void Build(const std::vector<TZrIndexedCommandPtr>& AAll) override;
    void Change(TZrIndexAction AAction, TZrIndexedCommand* ACommand) override;
    void MatchShortInput(const std::string& AText) override;
    // The list of one (upper-cased) character; null for none.
    const TZrIndexedCommandList* List(char AChar) const;

protected:
    std::size_t ShortLength() const override { return 1; }
    void ComputeShort(const std::string& AText, TZrIndexedCommandList& AOut) override;

private:
    std::vector<TZrIndexedCommandList> FIndexData =
        std::vector<TZrIndexedCommandList>(TZrIndexedCommand::CharSet().size());
};

// The smart-input indexes over the command registry. The registry side
// (SetCommands, RecreateIndex, ChangeIndex, listeners) belongs to the main
// thread, which the manager checks (platform::ThreadAffinity); the search side (MatchCommands and what it reports) to
// one search thread at a time. The two never touch the same index: the main thread builds a new set of indexes or
// queues a change, and the search side takes them over at the start of its next search, so a change never lands in the
// middle of one and neither side waits for the other.
class TZrCommandIndexManager {
public:
    using TLogEvent = std::function<void(const std::string&)>;
    using TMatchCommandEvent =
        std::function<void(const TZrIndexedCommandPtr& ACommand, const std::string& AAlias, bool AIsFullMatch)>;
    using TUserCancelEvent = std::function<bool()>;

    // ALog takes the index's error lines (the quote log by default).
    explicit TZrCommandIndexManager(TLogEvent ALog = {});
    ~TZrCommandIndexManager();
    TZrCommandIndexManager(const TZrCommandIndexManager&) = delete;
    TZrCommandIndexManager& operator=(const TZrCommandIndexManager&) = delete;

    // --- Main thread ---
    void SetCommands(ZrPtr<IZrCommand> ACommands) { FCommands = std::move(ACommands); }
    const ZrPtr<IZrCommand>& Commands() const { return FCommands; }
    // Indexes every registered command anew (system, numeric, character).
    void RecreateIndex();
    // The same, left until the index is first wanted (EnsureIndex): an index
    // of every security and command is megabytes that need not be resident
    // before the user types. Until then changes are not indexed one by one;
    // the build reads the registry as it then stands.
    void RecreateIndexOnFirstUse();
    // Builds the index a RecreateIndexOnFirstUse left for later; a searcher
    // calls it before its first search.
    void EnsureIndex();
    void ChangeIndex(TZrIndexAction AAction, TZrCommand* ACommand);
    // Told of every command that leaves the index, while its owner lives.
    void AddRemoveListener(core::BoundHandler<void(TZrCommand*)> AListener);

    // --- Search thread ---
    void MatchCommands(const std::string& AMatch);
    void BeginSearch();
    // Whether an index was built (after taking over what the main thread left).
    bool HasCommands();
    void SetOnMatchCommandEvent(TMatchCommandEvent AValue) { FOnMatchCommandEvent = std::move(AValue); }
    void SetOnUserCancelEvent(TUserCancelEvent AValue) { FOnUserCancelEvent = std::move(AValue); }
    bool IsUserCanceled() const { return FIsUserCanceled; }
    bool IsOnlyEquity() const { return FIsOnlyEquity; }
    // A change forgets the candidate lists: the system index accepts
    // nothing while only equities are wanted.
    void SetIsOnlyEquity(bool AValue);
    const std::string& LastMatch() const { return FLastMatch; }
    // Every indexed command in registration order. The three indexes exist
    // once HasCommands said so.
    const std::vector<TZrIndexedCommandPtr>& All() const;
    const TZrSysCommandIndex& SysCommandIndex() const;
    const TZrNumericZelmCodeIndex& NumericIndex() const;
    const TZrCharacterIndex& CharacterIndex() const;

    // --- Used by the indexes during a search ---
    // Asks the cancel question; true (and IsUserCanceled) when cancelled.
    bool UserCanceled();
    // Reports a match unless the command was reported in this search; false
    // when the search is cancelled.
    bool Report(TZrIndexedCommand* ACommand, const std::string& AAlias, bool AIsFullMatch);

private:
    struct TIndexSet;
    struct TPending;

    std::unique_ptr<TIndexSet> MakeIndexSet(std::vector<TZrIndexedCommandPtr> AAll);
    void TakePending();

    // Main thread.
    TLogEvent FLog;
    ZrPtr<IZrCommand> FCommands;
    std::unordered_map<const TZrCommand*, TZrIndexedCommandPtr> FByCommand;
    std::uint64_t FNextOrder = 0;
    std::vector<core::BoundHandler<void(TZrCommand*)>> FRemoveListeners;
    bool FIndexDue = false;

    // Handed from the main thread to the search side.
    std::mutex FPendingLock;
    std::unique_ptr<TPending> FPending;

    // Search side.
    std::unique_ptr<TIndexSet> FIndexes;
    TMatchCommandEvent FOnMatchCommandEvent;
    TUserCancelEvent FOnUserCancelEvent;
    std::unordered_set<const TZrIndexedCommand*> FFinded;
    bool FIsOnlyEquity = false;
    bool FIsUserCanceled = false;
    std::string FLastMatch;
    platform::ThreadAffinity FThread;
};
