/*
 * Finds commands for typed text through three indexes: system commands, numeric securities by
 * character pairs, and commands by single characters. The main thread copies each registered
 * command into a read-only entry and leaves new index sets or single changes in a pending slot
 * under a lock; the search thread takes that slot over when a search starts, so it alone touches
 * the live indexes. A search asks the three indexes in an order chosen from the text, and each
 * passes its matches to the manager, which drops repeats and checks for cancelling. Candidate
 * lists kept between searches let a text that grew by one character narrow the previous result.
 */
#include "shell/smartinput/uZrCommandIndex.h"

#include <algorithm>
#include <exception>

#include "core/commands/ZrCommand.h"
#include "core/contracts/ICommand.h"
#include "core/log/uZrFrameLog.h"
#include "platform/text/Text.h"

namespace {

// In UTF-8 the bytes after a character's first have the form 10xxxxxx; the cast keeps the test
// independent of whether char is signed.
bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Characters of UTF-8 text.
std::size_t charLength(const std::string& s) {
    // Counts the bytes that begin a character: "6浦" has four bytes and gives 2.
    return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) { return !isContinuation(c); }));
}

// The first ACount characters.
std::string firstChars(const std::string& s, std::size_t ACount) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // The counter moves only on a byte that begins a character, so the cut never splits one:
        // for "600000" and 2 it stops at byte 2 and returns "60". A shorter text comes back whole.
        if (!isContinuation(s[i]) && seen++ == ACount)
            return s.substr(0, i);
    }
    return s;
}

// Steps back over the continuation bytes, then drops the byte that began the character: "6浦"
// becomes "6", and an empty text stays empty.
std::string withoutLastChar(const std::string& s) {
    std::size_t n = s.size();
    while (n > 0 && isContinuation(s[n - 1]))
        --n;
    return s.substr(0, n == 0 ? 0 : n - 1);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Removes the first occurrence and keeps the order of the rest; an absent command changes nothing.
// This is enough because a command stands in a list at most once.
void eraseOne(TZrIndexedCommandList& AList, const TZrIndexedCommand* ACommand) {
    auto it = std::find(AList.begin(), AList.end(), ACommand);
    if (it != AList.end())
        AList.erase(it);
}

// Maps 33 to slot 0 and 124 to slot 91. A space and the bytes of non-ASCII characters give -1;
// without the cast, the latter could be negative numbers.
int charSlot(char c) {
    const int code = static_cast<unsigned char>(c);
    if (code < TZrIndexedCommand::kFirstIndexedChar || code > TZrIndexedCommand::kLastIndexedChar)
        return -1;
    return code - TZrIndexedCommand::kFirstIndexedChar;
}

void defaultLog(const std::string& ALine) {
    try {
        GetHQLog().AddLog(ALine, "", true);
    } catch (const std::exception&) {
        // A log line that cannot be written is dropped; the index is built anyway.
    }
}

}  // namespace

// --- TZrIndexedCommandText ---

TZrIndexedCommandText::TZrIndexedCommandText(const TZrCommand& ACommand)
    : FName(ACommand.CommandName()),
      FDesc(ACommand.CommandDesc()),
      FFunctionID(ACommand.FunctionID()),
      FFunctionId2(ACommand.FunctionId2()),
      FAliases(ACommand.CommandAliases()),
      FAliasesPY(TZrCommand::PinYinOf(FAliases)),
      FShowInSmartInput(ACommand.IsShowInSmartInput()) {}

bool TZrIndexedCommandText::IsMatch(const std::string& ACommandAlias, std::string& Alias) const {
    return TZrCommand::MatchTexts(FName, FAliases, FAliasesPY, ACommandAlias, Alias);
}

bool TZrIndexedCommandText::IsMatch(const std::string& ACommandAlias, std::string& Alias,
                                    TZrMatchInfo& MatchInfo) const {
    return TZrCommand::MatchTexts(FName, FAliases, FAliasesPY, ACommandAlias, Alias, MatchInfo);
}

// --- TZrIndexedCommand ---

TZrIndexedCommand::TZrIndexedCommand(TZrCommand& ACommand, std::uint64_t AOrder,
                                     const std::function<void(const std::string&)>& ALog)
    : FCopy(ACommand), FCommand(&ACommand), FOrder(AOrder), FID(ACommand.CommandID()) {
    const std::string& name = FCopy.CommandName();
    // "600000.SH" with id 30003 qualifies, "51XYZ" with id 40000 does not. The length test comes
    // before the three digit tests, so that name[2] exists when it is read.
    FIsNumericSecurity =
        FID >= 30000 && charLength(name) > 2 && isDigit(name[0]) && isDigit(name[1]) && isDigit(name[2]);

    // The characters of a text up to the first one outside 33..124.
    auto indexText = [&](const std::string& AText, CharSet& ASet) {
        // Characters before the first one that has no slot stay indexed: "AB C" sets A and B, logs
        // a line at the space and never reaches C.
        for (char c : platform::text::asciiUpper(AText)) {
            const int slot = charSlot(c);
            if (slot < 0) {
                if (ALog)
                    ALog("[创建Command索引出错] CommandID:" + std::to_string(FID) + " Name： " + name);
                return;
            }
            ASet.set(static_cast<std::size_t>(slot));
        }
    };
    const TStringList& aliases = FCopy.CommandAliases();
    // Just the first alias's pinyin is indexed, and for ids from 100000 none at all.
    if (FID < 100000 && !aliases.empty() && !FCopy.CommandAliasesPY().empty())
        indexText(FCopy.CommandAliasesPY()[0], FPinYinChars);
    // Ids 30000 to 99999 are indexed by name unless the pair index holds them; from 100000 on the
    // second alias is used, if there is one. System commands get no text characters, as their own
    // index scans them whole.
    if (FID >= 30000 && FID <= 99999 && !FIsNumericSecurity)
        indexText(name, FTextChars);
    else if (FID >= 100000 && aliases.size() >= 2)
        indexText(aliases[1], FTextChars);
}

// "600000.SH" has eight neighbouring pairs but yields five: 60, 00, "0.", ".S" and SH. Repeats
// must go, or the command would stand several times in a pair's list and eraseOne would leave some
// behind.
std::vector<std::string> TZrIndexedCommand::Pairs() const {
    std::vector<std::string> pairs;
    if (!FIsNumericSecurity)
        return pairs;
    const std::string upper = platform::text::asciiUpper(FCopy.CommandName());
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < upper.size(); ++i)
        if (!isContinuation(upper[i]))
            starts.push_back(i);
    // The end of the text closes the last pair. The loop adds 2 to k instead of subtracting from
    // the size, which would wrap round for a very short name.
    starts.push_back(upper.size());
    for (std::size_t k = 0; k + 2 < starts.size(); ++k) {
        std::string pair = upper.substr(starts[k], starts[k + 2] - starts[k]);
        if (std::find(pairs.begin(), pairs.end(), pair) == pairs.end())
            pairs.push_back(std::move(pair));
    }
    return pairs;
}

std::string_view TZrIndexedCommand::SortKey() const {
    const std::string_view name = FCopy.CommandName();
    // Without a space find returns npos and the whole name is the key. The view points into this
    // entry's own copy and is valid as long as the entry lives.
    return name.substr(0, name.find(' '));
}

// --- TZrBaseCommandIndex ---

bool TZrBaseCommandIndex::Accepts(const TZrIndexedCommand& ACommand) const {
    // Securities only: no index offers a system command (ids below 30000),
    // by its letters or its pinyin either, so that an editor picking a
    // security never gets a command to run.
    return ACommand.Copy().IsShowInSmartInput() && !(FManager.IsOnlyEquity() && ACommand.ID() < 30000);
}

bool TZrBaseCommandIndex::Indexable(const TZrIndexedCommand&) const { return true; }

void TZrBaseCommandIndex::Clear() { BeginSearch(); }

void TZrBaseCommandIndex::BeginSearch() {
    FCommandList.clear();
    FCommandListFor.clear();
    FLastCommandList.clear();
    FLastCommandListFor.clear();
}

// An incomplete list gets an empty text, which MatchLongInput takes as "do not reuse". The second
// copy survives the narrowing of the first, so a later text with the same head can start from it.
void TZrBaseCommandIndex::ShortDone(const std::string& AText, bool AComplete) {
    FCommandListFor = AComplete ? AText : std::string();
    FLastCommandList = FCommandList;
    FLastCommandListFor = FCommandListFor;
}

// The match is repeated here to learn the alias, since the candidate list keeps only the commands.
// A cancel part way does no harm to the list, which was complete before the first report.
bool TZrBaseCommandIndex::ReportShort(const std::string& AText, bool AFullForm) {
    for (TZrIndexedCommand* c : FCommandList) {
        std::string alias;
        bool full = false;
        if (AFullForm) {
            TZrMatchInfo info;
            c->Copy().IsMatch(AText, alias, info);
            full = info.IsFullMatch;
        } else {
            c->Copy().IsMatch(AText, alias);
        }
        if (!FManager.Report(c, alias, full))
            return false;
    }
    return true;
}

// After "600", the text "6000" walks only the matches of "600". "600000" straight after "600" is
// not one character longer, so it starts from the list of "60", or of "6" in the character index.
void TZrBaseCommandIndex::MatchLongInput(const std::string& AText) {
    // One more character than the last search narrows its candidates;
    // anything else starts again from the short candidates of the text's head.
    if (FCommandListFor.empty() || FCommandListFor != withoutLastChar(AText)) {
        const std::string head = firstChars(AText, ShortLength());
        if (FLastCommandListFor.empty() || FLastCommandListFor != head) {
            ComputeShort(head, FLastCommandList);
            FLastCommandListFor = head;
        }
        // A copy, because the walk below shrinks FCommandList while the short list must stay whole
        // for the next restart.
        FCommandList = FLastCommandList;
    }
    // Set even if the walk is cancelled: the list then still contains every match of this text.
    FCommandListFor = AText;
    std::size_t kept = 0;
    std::size_t i = 0;
    const std::size_t n = FCommandList.size();
    bool cancelled = false;
    for (; i < n && !cancelled; ++i) {
        TZrIndexedCommand* c = FCommandList[i];
        std::string alias;
        TZrMatchInfo info;
        if (!Accepts(*c) || !c->Copy().IsMatch(AText, alias, info))
            continue;
        // Stored before it is reported, so a command whose report is refused by a cancel remains a
        // candidate. The write never overtakes the read, as kept is at most i.
        FCommandList[kept++] = c;
        cancelled = !FManager.Report(c, alias, info.IsFullMatch);
    }
    // What a cancel left unwalked stays: still a superset of the matches.
    for (; i < n; ++i)
        FCommandList[kept++] = FCommandList[i];
    FCommandList.resize(kept);
}

// --- TZrSysCommandIndex ---

bool TZrSysCommandIndex::Indexable(const TZrIndexedCommand& ACommand) const {
    return ACommand.Copy().IsShowInSmartInput() && ACommand.ID() < 30000;
}

// The equity switch is tested at search time and not in Indexable, so switching it needs no
// rebuild of the list.
bool TZrSysCommandIndex::Accepts(const TZrIndexedCommand& ACommand) const {
    return Indexable(ACommand) && !FManager.IsOnlyEquity();
}

void TZrSysCommandIndex::Clear() {
    TZrBaseCommandIndex::Clear();
    FSysCommandList.clear();
}

// The sort is stable: commands with the same first word keep their registration order, and one
// added later comes after its equals.
void TZrSysCommandIndex::Sort() {
    std::stable_sort(
        FSysCommandList.begin(), FSysCommandList.end(),
        [](const TZrIndexedCommand* a, const TZrIndexedCommand* b) { return a->SortKey() < b->SortKey(); });
}

void TZrSysCommandIndex::Build(const std::vector<TZrIndexedCommandPtr>& AAll) {
    for (const auto& c : AAll)
        if (Indexable(*c))
            FSysCommandList.push_back(c.get());
    Sort();
}

// An entry never changes after it is made, so Indexable answers the same for its removal as for
// its addition. Erasing leaves the list sorted.
void TZrSysCommandIndex::Change(TZrIndexAction AAction, TZrIndexedCommand* ACommand) {
    if (!Indexable(*ACommand))
        return;
    if (AAction == iaAdd) {
        FSysCommandList.push_back(ACommand);
        Sort();
    } else {
        eraseOne(FSysCommandList, ACommand);
    }
}

void TZrSysCommandIndex::ComputeShort(const std::string& AText, TZrIndexedCommandList& AOut) {
    AOut.clear();
    std::string alias;
    for (TZrIndexedCommand* c : FSysCommandList)
        if (Accepts(*c) && c->Copy().IsMatch(AText, alias))
            AOut.push_back(c);
}

// The candidates are computed in full before anything is reported, so the list counts as complete
// even if a report is cancelled.
void TZrSysCommandIndex::MatchShortInput(const std::string& AText) {
    ComputeShort(AText, FCommandList);
    ShortDone(AText, true);
    ReportShort(AText, true);
}

// --- TZrNumericZelmCodeIndex ---

bool TZrNumericZelmCodeIndex::Indexable(const TZrIndexedCommand& ACommand) const {
    return ACommand.IsNumericSecurity() && ACommand.Copy().IsShowInSmartInput();
}

void TZrNumericZelmCodeIndex::Clear() {
    TZrBaseCommandIndex::Clear();
    FIndexData.clear();
}

void TZrNumericZelmCodeIndex::Build(const std::vector<TZrIndexedCommandPtr>& AAll) {
    FIndexData.reserve(256);
    for (const auto& c : AAll)
        if (Indexable(*c))
            for (const std::string& pair : c->Pairs())
                FIndexData[pair].push_back(c.get());
}

void TZrNumericZelmCodeIndex::Change(TZrIndexAction AAction, TZrIndexedCommand* ACommand) {
    if (!Indexable(*ACommand))
        return;
    // The pairs are worked out again from the entry's copy, hence the same ones as at the
    // addition, even if the registered command has been renamed since.
    for (const std::string& pair : ACommand->Pairs()) {
        if (AAction == iaAdd) {
            FIndexData[pair].push_back(ACommand);
        } else if (auto it = FIndexData.find(pair); it != FIndexData.end()) {
            eraseOne(it->second, ACommand);
        }
    }
}

// The keys are upper-cased, so the text must be too. A lookup by find leaves the map as it is,
// where the index operator would add an empty list for each unknown pair.
void TZrNumericZelmCodeIndex::ComputeShort(const std::string& AText, TZrIndexedCommandList& AOut) {
    AOut.clear();
    auto it = FIndexData.find(platform::text::asciiUpper(AText));
    if (it == FIndexData.end())
        return;
    for (TZrIndexedCommand* c : it->second)
        if (Accepts(*c))
            AOut.push_back(c);
}

void TZrNumericZelmCodeIndex::MatchShortInput(const std::string& AText) {
    // Longer texts go to MatchLongInput, so this branch serves two characters; they are a key of
    // the map, and no text match is needed.
    if (charLength(AText) >= 2) {
        ComputeShort(AText, FCommandList);
        ShortDone(AText, true);
        for (TZrIndexedCommand* c : FCommandList)
            if (!FManager.Report(c, c->Copy().CommandName(), false))
                return;
        return;
    }
    // One character: every registered command in registration order, with
    // a cancel check before each, as this is the one scan of everything.
    FCommandList.clear();
    std::string alias;
    for (const TZrIndexedCommandPtr& c : FManager.All()) {
        // Report asks for a cancel only at a match, and a long run of commands that do not match
        // would otherwise hold the thread.
        if (FManager.UserCanceled()) {
            // The scan stopped early and the list may lack matches, so it is marked as not
            // reusable.
            ShortDone(AText, false);
            return;
        }
        if (!Accepts(*c) || !c->Copy().IsMatch(AText, alias))
            continue;
        FCommandList.push_back(c.get());
        if (!FManager.Report(c.get(), c->Copy().CommandName(), false)) {
            ShortDone(AText, false);
            return;
        }
    }
    ShortDone(AText, true);
}

// --- TZrCharacterIndex ---

void TZrCharacterIndex::Clear() {
    // The lists are emptied one by one and never removed, because every slot number must stay a
    // valid position in FIndexData.
    TZrBaseCommandIndex::Clear();
    for (auto& list : FIndexData)
        list.clear();
}

void TZrCharacterIndex::Build(const std::vector<TZrIndexedCommandPtr>& AAll) {
    // Pinyin initials first, then names and second aliases; a command is in a
    // character's list once, where it first came.
    for (const auto& c : AAll)
        for (std::size_t k = 0; k < FIndexData.size(); ++k)
            if (c->PinYinChars().test(k))
                FIndexData[k].push_back(c.get());
    for (const auto& c : AAll) {
        // Characters already covered by the pinyin pass are masked out: with pinyin P and a name
        // holding P and Q, only Q is added here.
        const TZrIndexedCommand::CharSet rest = c->TextChars() & ~c->PinYinChars();
        for (std::size_t k = 0; k < FIndexData.size(); ++k)
            if (rest.test(k))
                FIndexData[k].push_back(c.get());
    }
}

// An addition goes to the end of each list, whichever pass its character came from; the order of
// the two passes comes from Build alone.
void TZrCharacterIndex::Change(TZrIndexAction AAction, TZrIndexedCommand* ACommand) {
    const TZrIndexedCommand::CharSet all = ACommand->PinYinChars() | ACommand->TextChars();
    for (std::size_t k = 0; k < FIndexData.size(); ++k) {
        if (!all.test(k))
            continue;
        if (AAction == iaAdd)
            FIndexData[k].push_back(ACommand);
        else
            eraseOne(FIndexData[k], ACommand);
    }
}

const TZrIndexedCommandList* TZrCharacterIndex::List(char AChar) const {
    const int slot = charSlot(platform::text::asciiUpper(AChar));
    return slot < 0 ? nullptr : &FIndexData[static_cast<std::size_t>(slot)];
}

void TZrCharacterIndex::ComputeShort(const std::string& AText, TZrIndexedCommandList& AOut) {
    AOut.clear();
    // The size is in bytes, so a single non-ASCII character such as "浦" gets no list and the
    // result is empty.
    const TZrIndexedCommandList* list = AText.size() == 1 ? List(AText[0]) : nullptr;
    if (!list)
        return;
    std::string alias;
    for (TZrIndexedCommand* c : *list)
        if (Accepts(*c) && c->Copy().IsMatch(AText, alias))
            AOut.push_back(c);
}

// Short means one character here, so two already narrow the list of the first.
void TZrCharacterIndex::MatchShortInput(const std::string& AText) {
    if (charLength(AText) >= 2) {
        MatchLongInput(AText);
        return;
    }
    ComputeShort(AText, FCommandList);
    ShortDone(AText, true);
    ReportShort(AText, false);
}

// --- TZrCommandIndexManager ---

struct TZrCommandIndexManager::TIndexSet {
    // All owns the entries and the three indexes point to them without owning. It is declared
    // first and so destroyed last.
    explicit TIndexSet(TZrCommandIndexManager& AManager) : Sys(AManager), Numeric(AManager), Character(AManager) {}
    std::vector<TZrIndexedCommandPtr> All;
    TZrSysCommandIndex Sys;
    TZrNumericZelmCodeIndex Numeric;
    TZrCharacterIndex Character;
};

// Indexes is null when only single changes wait. If it is set, it replaces the live set and the
// changes are applied on top of it.
struct TZrCommandIndexManager::TPending {
    std::unique_ptr<TIndexSet> Indexes;
    std::vector<std::pair<TZrIndexAction, TZrIndexedCommandPtr>> Changes;
};

TZrCommandIndexManager::TZrCommandIndexManager(TLogEvent ALog) : FLog(ALog ? std::move(ALog) : TLogEvent(defaultLog)) {}

// Defined here because the unique_ptr members need the complete TIndexSet and TPending to delete
// them, and the header only declares these.
TZrCommandIndexManager::~TZrCommandIndexManager() = default;

// Works only on the new set, which no search can see yet, so the main thread may run it during a
// search.
std::unique_ptr<TZrCommandIndexManager::TIndexSet> TZrCommandIndexManager::MakeIndexSet(
    std::vector<TZrIndexedCommandPtr> AAll) {
    auto set = std::make_unique<TIndexSet>(*this);
    set->All = std::move(AAll);
    set->Sys.RecreateIndex(set->All);
    set->Numeric.RecreateIndex(set->All);
    set->Character.RecreateIndex(set->All);
    return set;
}

void TZrCommandIndexManager::RecreateIndexOnFirstUse() {
    FThread.check();
    FIndexDue = true;
}

void TZrCommandIndexManager::EnsureIndex() {
    FThread.check();
    if (FIndexDue)
        RecreateIndex();
}

void TZrCommandIndexManager::RecreateIndex() {
    FThread.check();
    FIndexDue = false;
    std::vector<TZrIndexedCommandPtr> all;
    // Also guards against a registry that returns the same command twice: it gets one entry.
    std::unordered_map<const TZrCommand*, TZrIndexedCommandPtr> byCommand;
    if (FCommands) {
        const std::int32_t count = FCommands->GetCount();
        // A negative count would turn into a huge size in the cast.
        all.reserve(static_cast<std::size_t>(std::max(count, 0)));
        for (std::int32_t i = 0; i < count; ++i) {
            TZrCommand* c = FCommands->GetCommand(i);
            if (!c || byCommand.count(c))
                continue;
            auto entry = std::make_shared<TZrIndexedCommand>(*c, FNextOrder++, FLog);
            byCommand.emplace(c, entry);
            all.push_back(std::move(entry));
        }
    }
    // Commands that are no longer registered are marked, so that a report of their old entry still
    // on its way is dropped.
    for (auto& [command, entry] : FByCommand)
        if (!byCommand.count(command))
            entry->SetRemoved();
    FByCommand = std::move(byCommand);
    // The set is built before the lock is taken; the lock covers a pointer assignment only, and a
    // search starting meanwhile hardly waits.
    auto pending = std::make_unique<TPending>();
    pending->Indexes = MakeIndexSet(std::move(all));
    // The new set holds every change made so far.
    std::lock_guard lock(FPendingLock);
    FPending = std::move(pending);
}

void TZrCommandIndexManager::ChangeIndex(TZrIndexAction AAction, TZrCommand* ACommand) {
    FThread.check();
    // A build that is due reads the registry with this change in it.
    if (!ACommand || FIndexDue)
        return;
    std::vector<std::pair<TZrIndexAction, TZrIndexedCommandPtr>> changes;
    auto it = FByCommand.find(ACommand);
    // The address alone proves nothing, as a new command may get that of a freed one. The weak
    // handle tells them apart; on a mismatch the old entry is deleted and the new one added in the
    // same call.
    if (AAction == iaAdd && it != FByCommand.end() && it->second->CommandRef().is(ACommand))
        return;  // indexed already
    if (it != FByCommand.end()) {
        // Removed, or a command freed unremoved whose address came back.
        TZrIndexedCommandPtr old = std::move(it->second);
        FByCommand.erase(it);
        old->SetRemoved();
        changes.emplace_back(iaDelete, old);
        // Called without the lock, after the entry was marked as removed; handlers that have
        // become empty are dropped afterwards.
        for (auto& listener : FRemoveListeners)
            listener(ACommand);
        std::erase_if(FRemoveListeners, [](const auto& l) { return !l; });
    }
    if (AAction == iaAdd) {
        auto entry = std::make_shared<TZrIndexedCommand>(*ACommand, FNextOrder++, FLog);
        FByCommand.emplace(ACommand, entry);
        changes.emplace_back(iaAdd, std::move(entry));
    }
    if (changes.empty())
        return;
    // The changes are appended to what already waits, possibly a whole new set, and are applied in
    // the order they were made.
    std::lock_guard lock(FPendingLock);
    if (!FPending)
        FPending = std::make_unique<TPending>();
    for (auto& change : changes)
        FPending->Changes.push_back(std::move(change));
}

void TZrCommandIndexManager::AddRemoveListener(core::BoundHandler<void(TZrCommand*)> AListener) {
    FThread.check();
    FRemoveListeners.push_back(std::move(AListener));
}

void TZrCommandIndexManager::TakePending() {
    std::unique_ptr<TPending> pending;
    {
        // Held just for the move; swapping sets and applying changes run without it, since the
        // live indexes belong to the search thread alone.
        std::lock_guard lock(FPendingLock);
        pending = std::move(FPending);
    }
    if (!pending)
        return;
    if (pending->Indexes)
        FIndexes = std::move(pending->Indexes);
    if (!FIndexes) {
        // Changes before the first build wait for it: the build reads the registry.
        return;
    }
    for (auto& [action, entry] : pending->Changes) {
        FIndexes->Sys.Change(action, entry.get());
        FIndexes->Numeric.Change(action, entry.get());
        FIndexes->Character.Change(action, entry.get());
        if (action == iaAdd)
            FIndexes->All.push_back(entry);
        else
            std::erase(FIndexes->All, entry);
    }
    // The candidate lists and the set of reported commands hold plain pointers. They are cleared
    // before the taken-over changes go out of scope, which may free the last reference to a
    // removed entry.
    BeginSearch();
}

// True for an index built from an empty registry as well; false means that none was ever built.
bool TZrCommandIndexManager::HasCommands() {
    TakePending();
    return FIndexes != nullptr;
}

const std::vector<TZrIndexedCommandPtr>& TZrCommandIndexManager::All() const {
    static const std::vector<TZrIndexedCommandPtr> none;
    return FIndexes ? FIndexes->All : none;
}

// These three dereference the set without a test, so HasCommands must have returned true before.
const TZrSysCommandIndex& TZrCommandIndexManager::SysCommandIndex() const { return FIndexes->Sys; }
const TZrNumericZelmCodeIndex& TZrCommandIndexManager::NumericIndex() const { return FIndexes->Numeric; }
const TZrCharacterIndex& TZrCommandIndexManager::CharacterIndex() const { return FIndexes->Character; }

void TZrCommandIndexManager::BeginSearch() {
    if (FIndexes) {
        FIndexes->Sys.BeginSearch();
        FIndexes->Numeric.BeginSearch();
        FIndexes->Character.BeginSearch();
    }
    FFinded.clear();
}

// Lists made under the other setting are wrong for the new one: a list narrowed while system
// commands were refused would go on missing them after the switch.
void TZrCommandIndexManager::SetIsOnlyEquity(bool AValue) {
    if (AValue != FIsOnlyEquity)
        BeginSearch();
    FIsOnlyEquity = AValue;
}

// Once true the answer stays true without asking again, until MatchCommands resets it; with no
// event set a search is never cancelled.
bool TZrCommandIndexManager::UserCanceled() {
    if (!FIsUserCanceled && FOnUserCancelEvent && FOnUserCancelEvent())
        FIsUserCanceled = true;
    return FIsUserCanceled;
}

bool TZrCommandIndexManager::Report(TZrIndexedCommand* ACommand, const std::string& AAlias, bool AIsFullMatch) {
    if (UserCanceled())
        return false;
    // A repeat is skipped but returns true, so the walk goes on. The first index to report a
    // command decides its alias and full-match flag.
    if (!FFinded.insert(ACommand).second)
        return true;
    if (FOnMatchCommandEvent)
        FOnMatchCommandEvent(ACommand->shared_from_this(), AAlias, AIsFullMatch);
    return true;
}

// An empty text, or no index yet, ends the call with LastMatch unchanged.
void TZrCommandIndexManager::MatchCommands(const std::string& AMatch) {
    TakePending();
    FIsUserCanceled = false;
    if (AMatch.empty() || !FIndexes)
        return;
    // Only the reported commands are forgotten; the candidate lists stay, for they are what a
    // longer text narrows.
    FFinded.clear();
    TZrBaseCommandIndex* order[3];
    const bool digit = isDigit(AMatch[0]);
    // Three characters exceed the longest short text of any index, which is two.
    const bool isLong = charLength(AMatch) >= 3;
    if (digit)
        order[0] = &FIndexes->Sys, order[1] = &FIndexes->Numeric, order[2] = &FIndexes->Character;
    else if (isLong)
        order[0] = &FIndexes->Character, order[1] = &FIndexes->Numeric, order[2] = &FIndexes->Sys;
    else
        order[0] = &FIndexes->Sys, order[1] = &FIndexes->Character, order[2] = &FIndexes->Numeric;
    // The order sets the order of the reports: "600" asks system, numeric, character; "ABC"
    // character, numeric, system; "AB" system, character, numeric. After a cancel the remaining
    // indexes are still called, but their first report is refused.
    for (TZrBaseCommandIndex* index : order) {
        if (isLong)
            index->MatchLongInput(AMatch);
        else
            index->MatchShortInput(AMatch);
    }
    FLastMatch = AMatch;
}
