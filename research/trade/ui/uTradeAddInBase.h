#pragma once

#include <cstdint>

#include "core/addin/ZrAddInBase.h"
#include "research/trade/uZrTAUserAssociate.h"

class IZrContext;

// The trading add-in ("ZarivOdi"): the four trading commands and the F12
// key. Every part of the integration reaches the context through it.
namespace research::trade::ui {

inline constexpr std::uint32_t kHalvoCommand = 23002;
inline constexpr std::uint32_t kHalvoFCommand = 23004;
inline constexpr std::uint32_t kTradeAllCommand = 23005;
inline constexpr std::uint32_t kTradeSetCommand = 23006;
// F12.
inline constexpr std::uint8_t kTradeKey = 123;

class TZrTradeAddIn_Trade : public TZrUserAddInBase {
public:
    TZrTradeAddIn_Trade();
    ~TZrTradeAddIn_Trade() override;
    void RegisterCommands() override;
    void RegisterAutoEvents() override {}
};

TZrTradeAddIn_Trade* GetTradeAddIn();
// What the integration takes from the context: the communication object
// ("vasko"), the login's "fileserver", the user's role and login user type.
TZrTAEnvironment EnvironmentOf(IZrContext* AContext);

}  // namespace research::trade::ui

// Adds the add-in to the compiled-in add-ins ("Trade.DLL").
void registerStartupTrade();
