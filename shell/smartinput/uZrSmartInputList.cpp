/*
 * Keeps the state of the smart-input result list while search reports arrive. SetInput normalises
 * the text, passes it to the match thread and remembers the returned token; the receiver methods
 * then ignore notices with another token. MatchStarted empties the old results, CommandsMatched
 * filters and places entries, and AfterMatch appends the partial matches held back in the buffer.
 * The selection and the full-match boundary are indices into the list, so code that inserts or
 * erases entries has to adjust them too.
 */
#include "shell/smartinput/uZrSmartInputList.h"

#include <algorithm>
#include <utility>

#include "core/commands/ZrCommand.h"
#include "core/sector/uZrToolsSector.h"
#include "platform/text/Text.h"

TZrSmartInputItemStyle SmartInputItemStyle(bool ASelected, std::uint32_t ACommandID) {
    constexpr std::uint32_t kBlack = 0x000000, kNavy = 0x800000, kWhite = 0xFFFFFF, kSelected = 0xECC9A8;
    if (ASelected)
        return {true, kBlack, kSelected};
    return {false, ACommandID < 30000 ? kNavy : kBlack, kWhite};
}

TZrSmartInputList::TZrSmartInputList(TZrCommandIndexManager& AIndexManager, platform::MsgTarget::Handle AMainThread,
                                     THooks AHooks)
    : FIndexManager(AIndexManager), FHooks(std::move(AHooks)) {
    FCommandMatchThread = std::make_unique<TZrCommandMatchThread>(AIndexManager, std::move(AMainThread), FWeak.ref());
    AIndexManager.AddRemoveListener(
        core::BoundHandler<void(TZrCommand*)>(*this, [this](TZrCommand* c) { CommandRemoved(c); }));
}

TZrSmartInputList::~TZrSmartInputList() {
    // Reports still on their way find the list gone; then the thread stops.
    FWeak.invalidate();
    WithdrawWeakHandles();
    // Destroying the match thread object joins its thread, so no search outlives the list's
    // members.
    FCommandMatchThread.reset();
}

void TZrSmartInputList::Changed() {
    if (FHooks.OnChanged)
        FHooks.OnChanged();
}

void TZrSmartInputList::SetInput(const std::string& AText) {
    FThread.check();
    // Texts that differ only in ASCII case or outer blanks become equal here and start no second
    // search.
    FInput = platform::text::asciiUpper(platform::text::trim(AText));
    // The index is made when first searched (the search side takes it over
    // at the start of its next search).
    FIndexManager.EnsureIndex();
    const std::uint64_t token = FCommandMatchThread->SetMatchWords(FInput);
    // An unchanged token means the text was already current, so a finished search is not marked as
    // running again.
    if (token != FToken)
        FSearching = true;
    FToken = token;
}

void TZrSmartInputList::SetIsOnlyEquity(bool AValue) { FCommandMatchThread->SetIsOnlyEquity(AValue); }

// An index outside the list clears the selection: with 3 entries, 3 becomes -1.
void TZrSmartInputList::Select(std::int32_t AIndex) {
    if (AIndex < -1 || AIndex >= Count())
        AIndex = -1;
    FSelected = AIndex;
    FDescription = AIndex >= 0 ? FItems[static_cast<std::size_t>(AIndex)].Caption : std::string();
    Changed();
}

void TZrSmartInputList::MoveUp() {
    if (FItems.empty())
        return;
    Select(std::max(FSelected - 1, 0));
}

void TZrSmartInputList::MoveDown() {
    if (FItems.empty())
        return;
    Select(FSelected < 0 ? 0 : std::min(FSelected + 1, Count() - 1));
}

TZrCommand* TZrSmartInputList::Accept() {
    FThread.check();
    FCommandMatchThread->Restart();
    FSearching = false;
    const std::int32_t index = FSelected >= 0 ? FSelected : (FItems.empty() ? -1 : 0);
    return index < 0 ? nullptr : FItems[static_cast<std::size_t>(index)].Command.get();
}

void TZrSmartInputList::Cancel() {
    FCommandMatchThread->Restart();
    FSearching = false;
    FInput.clear();
}

// Leaves the notice to the callers, which call Changed afterwards.
void TZrSmartInputList::ClearList() {
    ++FItemsVersion;
    FItems.clear();
    FBuffer.clear();
    FLastFullMatchIndex = -1;
    FSelected = -1;
    FDescription.clear();
}

void TZrSmartInputList::MatchStarted(std::uint64_t AToken) {
    if (AToken != FToken)
        return;
    // The new text's results replace the old text's.
    FBuffer.clear();
    FLastFullMatchIndex = -1;
    if (!FItems.empty()) {
        ClearList();
        Changed();
    }
}

bool TZrSmartInputList::Listable(const TZrMatchReport& AReport) const {
    const TZrIndexedCommandText& c = AReport.Command->Copy();
    const std::uint32_t id = AReport.Command->ID();
    if (id >= 1001 && id <= 29999) {
        // Without a way to ask for rights nothing that needs one is listed.
        const auto& allowed = FHooks.IsAuthorized;
        // An empty right grants nothing, so a command in this id range with both rights empty is
        // not listed.
        const bool first = allowed && !c.FunctionID().empty() && allowed(c.FunctionID());
        const bool second = allowed && !c.FunctionId2().empty() && allowed(c.FunctionId2());
        if (!first && !second)
            return false;
    }
    if (!FIsFullCategory && FHooks.CategoryOf) {
        // A code without a category passes the filter; only a known category outside the set hides
        // the command.
        const std::optional<TZrBaseSectorCategory> category = FHooks.CategoryOf(c.CommandName());
        if (category && !(FCategorySet & core::SectorCategoryBit(*category)))
            return false;
    }
    return true;
}

void TZrSmartInputList::Add(const TZrMatchReport& AReport) {
    // The command may have been removed while the report was on its way.
    if (AReport.Command->Removed())
        return;
    TZrCommand* command = AReport.Command->Command();
    if (!command || !Listable(AReport))
        return;
    TItem item{AReport.Command, AReport.Command->CommandRef(), AReport.Caption, AReport.Command->ID()};
    ++FItemsVersion;
    if (AReport.IsFullMatch) {
        // Full matches stay on top, in the order they came.
        ++FLastFullMatchIndex;
        // The index is that of the last full match, -1 at first: the first one goes to 0, the
        // second to 1, and partial matches move down.
        FItems.insert(FItems.begin() + FLastFullMatchIndex, std::move(item));
    } else if (FItems.size() < kDirectEntries) {
        // The limit counts full matches too: after 2 full and 16 partial ones, the next partial
        // match is buffered.
        FItems.push_back(std::move(item));
    } else {
        FBuffer.push_back(std::move(item));
    }
    // Each report moves the selection back to the top; the line shows what
    // is there now (a full match may just have been put above it).
    if (!FItems.empty()) {
        FSelected = 0;
        FDescription = FItems.front().Caption;
    }
}

void TZrSmartInputList::CommandsMatched(std::uint64_t AToken, std::vector<TZrMatchReport> AReports) {
    FThread.check();
    if (AToken != FToken)
        return;
    // Cancel leaves FToken as it is, so a batch posted before it still passes the test above; the
    // empty input keeps its entries out.
    if (FInput.empty()) {
        FDescription.clear();
        Changed();
        return;
    }
    for (const TZrMatchReport& report : AReports)
        Add(report);
    Changed();
}

void TZrSmartInputList::AfterMatch(std::uint64_t AToken) {
    if (AToken != FToken)
        return;
    FSearching = false;
    if (FBuffer.empty()) {
        Changed();  // the end of the search is news too: a choice may wait for it
        return;
    }
    // Appending at the end leaves the selection and the full-match boundary valid.
    ++FItemsVersion;
    for (TItem& item : FBuffer)
        FItems.push_back(std::move(item));
    FBuffer.clear();
    Changed();
}

void TZrSmartInputList::NoMatchCommands(std::uint64_t AToken) {
    if (AToken != FToken)
        return;
    FSearching = false;
    ClearList();
    Changed();
}

void TZrSmartInputList::CommandRemoved(TZrCommand*) {
    // The index marked the entry removed before telling the listeners.
    auto gone = [](const TItem& item) { return item.Entry->Removed(); };
    bool changed = false;
    // Walks backwards so that an erase does not shift entries still to be visited, and goes on
    // after a hit, so repeated entries of the command go too.
    for (std::int32_t i = Count() - 1; i >= 0; --i) {
        if (!gone(FItems[static_cast<std::size_t>(i)]))
            continue;
        FItems.erase(FItems.begin() + i);
        ++FItemsVersion;
        changed = true;
        // With full matches at 0 and 1, erasing entry 0 moves the boundary from 1 to 0.
        if (i <= FLastFullMatchIndex)
            --FLastFullMatchIndex;
        if (i == FSelected)
            FSelected = -1;
        else if (i < FSelected)
            --FSelected;
    }
    std::erase_if(FBuffer, gone);
    // Buffered entries are not shown yet, so dropping only those needs no notice.
    if (!changed)
        return;
    if (FSelected < 0 && !FItems.empty())
        FSelected = 0;
    FDescription = FSelected >= 0 ? FItems[static_cast<std::size_t>(FSelected)].Caption : std::string();
    Changed();
}
