/*
 * Numbers the user's sectors and turns them into registered commands. The "name=key" lines are the
 * shared state: loading rebuilds them from the sector root, adding appends one, and
 * ModifyUserSectorCommandList reads them to build the commands. A change to the lines leaves the
 * existing commands as they are, so that method has to run after it. Commands leave through
 * ClearCommandList, on a rebuild, a replacement or destruction.
 */
#include "quotes/addin/adapter/UUserSectorKey.h"

#include <algorithm>
#include <cstdlib>

#include "core/commands/ZrCommand.h"
#include "core/contracts/ICommand.h"
#include "core/contracts/ISession.h"
#include "core/log/AppLogs.h"
#include "platform/text/Text.h"
#include "widgets/commands/UHQCommands.h"

namespace quotes::addin {

namespace {

constexpr int kFirstKey = 61;
// The key after the last one a sector may get.
constexpr int kLastKey = 70;
// Matches the keys 61 to 69. A tenth line, which AddToShortCutKeyList can still append as "070",
// gets no command.
constexpr std::size_t kMaxCommands = 9;

std::string KeyText(int AKey) { return (AKey < 100 ? "0" : "") + std::to_string(AKey); }

// A line without '=' is all name: find gives npos and substr then takes the whole text.
std::string NameOf(const std::string& ALine) { return ALine.substr(0, ALine.find('=')); }

std::string ValueOf(const std::string& ALine) {
    const std::size_t eq = ALine.find('=');
    return eq == std::string::npos ? std::string() : ALine.substr(eq + 1);
}

// A key that is not a whole number counts as the first.
int KeyValue(const std::string& AText) {
    // The digit test comes first, so a sign or a blank never reaches the parse. A number the parse
    // refuses also falls back to 61.
    if (AText.empty() || !std::all_of(AText.begin(), AText.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return kFirstKey;
    return static_cast<int>(platform::text::parseInteger(AText, 0, 999999999).value_or(kFirstKey));
}

}  // namespace

// The context is kept as a raw pointer that the destructor still uses, so it must outlive this
// object.
TZrUserSectorKey::TZrUserSectorKey(ZrPtr<IZrSector> AUserRootSector, ZrPtr<IZrContext> AContext)
    : FUserRootSector(std::move(AUserRootSector)), FContext(AContext.get()) {}

TZrUserSectorKey::~TZrUserSectorKey() { ClearCommandList(); }

// The pointers are borrowed and dangle once the commands are cleared, replaced or rebuilt.
std::vector<TZrCommand*> TZrUserSectorKey::GetSectorCommand() {
    FThread.check();
    std::vector<TZrCommand*> out;
    for (const auto& c : FSectorCommand)
        out.push_back(c.get());
    return out;
}

void TZrUserSectorKey::SetSectorCommand(std::vector<std::unique_ptr<TZrCommand>> AValue) {
    FThread.check();
    ClearCommandList();
    // The new commands are stored as they come; nothing here registers them with the manager.
    FSectorCommand = std::move(AValue);
}

void TZrUserSectorKey::LoadUserSectorShortCutKeyList() {
    FThread.check();
    FShortCutKeyList.clear();
    if (!FUserRootSector)
        return;
    int key = kFirstKey;
    const std::int32_t total = FUserRootSector->GetSubSectorTotal();
    for (std::int32_t i = 0; i < total && key < kLastKey; ++i) {
        ZrPtr<IZrSector> sector = FUserRootSector->GetSubSector(i);
        if (!sector)
            continue;
        // The key advances only for a sector that exists, so a null one leaves no gap: if sector 1
        // is null, sectors 0 and 2 get "061" and "062".
        FShortCutKeyList.push_back(sector->GetSectorName() + "=" + KeyText(key));
        ++key;
    }
}

std::string TZrUserSectorKey::GetShortCutKeyBySectorName(const std::string& ASectorName) {
    FThread.check();
    const std::string wanted = platform::text::asciiUpper(ASectorName);
    const bool named = std::any_of(FShortCutKeyList.begin(), FShortCutKeyList.end(), [&](const std::string& l) {
        return platform::text::asciiUpper(NameOf(l)) == wanted;
    });
    if (!named)
        return {};
    for (const std::string& line : FShortCutKeyList)
        if (NameOf(line) == ASectorName)
            return ValueOf(line);
    return {};
}

std::string TZrUserSectorKey::AddToShortCutKeyList(const std::string& ASectorName) {
    FThread.check();
    std::string key = KeyText(kFirstKey);
    if (!FShortCutKeyList.empty()) {
        // Counts on from the largest key, not from the number of lines, so gaps are not refilled:
        // "061" and "065" give "066".
        int largest = kFirstKey;
        for (const std::string& line : FShortCutKeyList)
            largest = std::max(largest, KeyValue(ValueOf(line)));
        if (largest >= kLastKey)
            return {};
        key = KeyText(largest + 1);
    }
    FShortCutKeyList.push_back(ASectorName + "=" + key);
    return key;
}

void TZrUserSectorKey::ModifyUserSectorCommandList() {
    FThread.check();
    ClearCommandList();
    ZrPtr<IZrCommand> manager = FContext ? FContext->GetCommands() : nullptr;
    for (std::size_t i = 0; i < FShortCutKeyList.size() && i < kMaxCommands; ++i) {
        const std::string name = NameOf(FShortCutKeyList[i]);
        const std::string text = KeyText(kFirstKey + static_cast<int>(i)) + " " + name;
        auto command = std::make_unique<::widgets::TZrHQConfigCommand>(
            kUserSectorCommandFirst + static_cast<std::uint32_t>(i), "F_BASE", text, FContext);
        command->SetIsCanPlayback(true);
        command->SetIsShowInSmartInput(true);
        command->HQCommandName = "HQCMD_STOCKLIST";
        command->DispName = text;
        command->Desc = text;
        command->SetCaption(text);
        command->SetCommandDesc(text);
        command->Args = {ZrVariant(name), ZrVariant(std::string("报价"))};
        command->SwitchToHQForm = true;
        // The manager gets a raw pointer. Moving the unique_ptr into the list below does not move
        // the command, so that pointer stays valid until the clear.
        if (manager)
            manager->RegisterCommand(command.get());
        FSectorCommand.push_back(std::move(command));
    }
}

void TZrUserSectorKey::ClearCommandList() {
    FThread.check();
    ZrPtr<IZrCommand> manager = FContext ? FContext->GetCommands() : nullptr;
    while (!FSectorCommand.empty()) {
        // Taken off the list before the manager is called, so a throwing RemoveCommand cannot
        // bring the loop back to the same command. It is freed at the end of the pass, after the
        // manager was told.
        std::unique_ptr<TZrCommand> command = std::move(FSectorCommand.back());
        FSectorCommand.pop_back();
        try {
            if (manager)
                manager->RemoveCommand(command.get());
        } catch (const std::exception& e) {
            AppLog::AppLine(std::string("[UserSectorKey] ") + e.what());
        }
    }
}

}  // namespace quotes::addin
