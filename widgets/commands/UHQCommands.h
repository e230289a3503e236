#pragma once

// The HQ command table: the installation's HQ/COMMANDS.xml turned into
// application commands that run HQ commands on the quotes page's frame or on
// the active pad component's frame.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/commands/ZrCommand.h"
#include "core/contracts/IContext.h"
#include "core/contracts/ZrInterface.h"
#include "core/contracts/ZrTypes.h"

class IZrAddIn;

namespace widgets {

// The command manager's command that opens the quotes page.
inline constexpr std::uint32_t kOpenQuotesPageCommandID = 10000;

class TZrHQConfigCommand : public TZrCommand {
public:
    // AContext is the application the command runs in (keys, cache, pages).
    TZrHQConfigCommand(std::uint32_t ACommandID, const std::string& AFunctionID, const std::string& ACommandName,
                       ZrPtr<IZrContext> AContext);

    // A parameter "type" of "FreePad" runs on the active pad component's
    // frame; any other type does nothing; without one, on the quotes page.
    void Execute(TZrParamInfo* AParamInfo) override;

    std::string DispName;
    std::string HQCommandName;
    std::vector<ZrVariant> Args;
    std::string Desc;
    bool SwitchToHQForm = false;

private:
    void ExecuteOnPad();
    void ExecuteOnQuotesPage();

    ZrPtr<IZrContext> FContext;
};

// Receives each command made from the table; it takes the command over.
using THQCommandCallback = std::function<void(TZrHQConfigCommand* ACommand, IZrAddIn* AAddIn)>;

// Reads the table and hands every entry to ACallback (freed when there is
// none). The add-in's context binds the function keys and runs the commands.
// A missing or malformed file makes nothing. An `id` that is not an integer
// throws EConvertError before any command is made.
void LoadHQCommandTable(const std::filesystem::path& AFileName, const THQCommandCallback& ACallback, IZrAddIn* AAddIn);

// The table's path: HQ/COMMANDS.xml under the etc folder.
std::filesystem::path HQCommandTablePath();

// The parts of an entry, exposed for the loader's tests.
// "a, b,,c" -> "a", "b", "c": blanks leading an item are skipped, empty items dropped.
std::vector<std::string> SplitHQCommandParams(const std::string& AText);
// "F1".."F12" (exact) -> 112..123; anything else 0.
std::uint8_t HQShortKeyCode(const std::string& AText);
// "shift", "alt", "ctrl" (exact, comma-separated) -> ssShift, ssAlt, ssCtrl.
TShiftState HQShiftState(const std::string& AText);

}  // namespace widgets
