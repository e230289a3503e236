#pragma once

#include <cstdint>

#include "core/addin/ZrAddInBase.h"
#include "core/commands/ZrCommand.h"

// The commands that open the screener page (1602 stocks, 2209 funds); the
// data-cube add-in registers them.
namespace screener::pages {

inline constexpr std::uint32_t kEquityScreenerCommand = 1602;
inline constexpr std::uint32_t kFundScreenerCommand = 2209;
// The shared cache's key of the one screener page.
inline constexpr const char* kScreenerPageKey = "TfrmPageEquityQuery2";

class TScreenerFormCommand : public TZrCommand {
public:
    TScreenerFormCommand(TZrUserAddInBase& AAddIn, std::uint32_t ACommandID, const std::string& ACommandName,
                         const std::string& AFunctionID);
    void Execute(TZrParamInfo* AParamInfo) override;

private:
    TZrUserAddInBase& FAddIn;
};

}  // namespace screener::pages

// Installs the script dialogs.
void registerStartupScreener();
