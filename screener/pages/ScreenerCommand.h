#pragma once

#include <cstdint>

#include "core/addin/ZrAddInBase.h"
#include "core/commands/ZrCommand.h"

// The commands that open the screener page (1602 stocks, 2209 funds), and the
// small add-in that carries them until the data-cube add-in takes them over.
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

class TScreenerAddIn : public TZrUserAddInBase {
public:
    TScreenerAddIn();
    ~TScreenerAddIn() override;
    // The screener reaches the context through this add-in while it has one.
    void SetContext(IZrContext* Value) override;
    void RegisterCommands() override;
    void RegisterAutoEvents() override {}
};

}  // namespace screener::pages

// Adds the stand-in add-in to the compiled-in add-ins and installs the
// script dialogs.
void registerStartupScreener();
