#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/contracts/ISession.h"
#include "core/contracts/ZrWeakHandle.h"
#include "platform/msgwin/MsgTarget.h"
#include "platform/thread/ThreadAffinity.h"
#include "shell/smartinput/uZrCommandMatchThread.h"

class TZrCommand;

// How one entry of the result list is drawn; colours are 0x00BBGGRR.
struct TZrSmartInputItemStyle {
    bool Bold = false;
    std::uint32_t TextColor = 0;
    std::uint32_t Background = 0;
    bool operator==(const TZrSmartInputItemStyle&) const = default;
};
// Selected: bold black on $ECC9A8; otherwise regular on white, navy for
// system commands (ids below 30000).
TZrSmartInputItemStyle SmartInputItemStyle(bool ASelected, std::uint32_t ACommandID);

// The result list of smart input, without the window: what the user typed,
// the listed commands, the selection and the description line, kept by the
// list rules as the match thread's reports arrive. It owns the match thread
// and is the thread's receiver. Main thread only.
class TZrSmartInputList : public IZrMatchReceiver, public core::WeakTarget {
public:
    struct THooks {
        // Whether the user holds a right (ids 1001 to 29999 are listed only
        // with their first or second right).
        std::function<bool(const std::string& AFunctionID)> IsAuthorized;
        // The sector category of the security of that code; none when the
        // code names no security.
        std::function<std::optional<TZrBaseSectorCategory>(const std::string& ACode)> CategoryOf;
        // The list, its selection or the description line changed.
        std::function<void()> OnChanged;
    };

    struct TItem {
        TZrIndexedCommandPtr Entry;
        core::Weak<TZrCommand> Command;
        std::string Caption;
        std::uint32_t ID = 0;
    };

    // The first entries that go straight into the list; later partial
    // matches wait for the end of the search.
    static constexpr std::size_t kDirectEntries = 18;

    TZrSmartInputList(TZrCommandIndexManager& AIndexManager, platform::MsgTarget::Handle AMainThread, THooks AHooks);
    ~TZrSmartInputList() override;

    // Trims and upper-cases the text and hands it to the match thread.
    void SetInput(const std::string& AText);
    const std::string& Input() const { return FInput; }
    // The token of the search the list waits for, and whether it has ended.
    std::uint64_t Token() const { return FToken; }
    bool Searching() const { return FSearching; }
    void SetIsOnlyEquity(bool AValue);
    void SetCategorySet(TZrBaseSectorCategorySet AValue) { FCategorySet = AValue; }
    void SetIsFullCategory(bool AValue) { FIsFullCategory = AValue; }

    const std::vector<TItem>& Items() const { return FItems; }
    // Changes whenever entries come or go (not when only the selection moves).
    std::uint64_t ItemsVersion() const { return FItemsVersion; }
    std::int32_t Count() const { return static_cast<std::int32_t>(FItems.size()); }
    // -1 for none.
    std::int32_t Selected() const { return FSelected; }
    void Select(std::int32_t AIndex);
    const std::string& Description() const { return FDescription; }
    void MoveUp();
    void MoveDown();
    // Ends the running search and answers the selected command (the first
    // entry's when none is selected); null when the list is empty or the
    // command is gone.
    TZrCommand* Accept();
    // Ends the running search; the input is emptied.
    void Cancel();

    // IZrMatchReceiver
    void MatchStarted(std::uint64_t AToken) override;
    void CommandsMatched(std::uint64_t AToken, std::vector<TZrMatchReport> AReports) override;
    void AfterMatch(std::uint64_t AToken) override;
    void NoMatchCommands(std::uint64_t AToken) override;

private:
    void Add(const TZrMatchReport& AReport);
    bool Listable(const TZrMatchReport& AReport) const;
    void ClearList();
    void SelectTop();
    void CommandRemoved(TZrCommand* ACommand);
    void Changed();

    TZrCommandIndexManager& FIndexManager;
    THooks FHooks;
    std::string FInput;
    std::uint64_t FToken = 0;
    bool FSearching = false;
    std::vector<TItem> FItems;
    std::vector<TItem> FBuffer;
    std::uint64_t FItemsVersion = 0;
    std::int32_t FLastFullMatchIndex = -1;
    std::int32_t FSelected = -1;
    std::string FDescription;
    bool FIsFullCategory = true;
    TZrBaseSectorCategorySet FCategorySet = 0;
    platform::ThreadAffinity FThread;
    std::unique_ptr<TZrCommandMatchThread> FCommandMatchThread;
    // Last: the thread's posts find this list gone before the thread stops.
    platform::WeakFactory<IZrMatchReceiver> FWeak{this};
};
