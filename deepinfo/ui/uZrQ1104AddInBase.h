#pragma once

#include <cstdint>

#include "core/addin/ZrAddInBase.h"
#include "core/commands/ZrCommand.h"

// The deep-information add-in: the fifteen commands that open a security's
// deep-information page, one general command (1400, the F9 key) and one per
// kind of security. Every part of the pages reaches the context through it.
namespace deepinfo::ui {

inline constexpr std::uint32_t kF9Command = 1400;
inline constexpr std::uint32_t kFactSheetCommand = 2402;
// The plain F9 key.
inline constexpr std::uint8_t kF9Key = 120;

class TZrF9AddIn : public TZrUserAddInBase {
public:
    TZrF9AddIn();
    ~TZrF9AddIn() override;
    void RegisterCommands() override;
    void RegisterAutoEvents() override {}
};

// All fifteen commands; they differ in id, name, right and aliases only.
class TZrF9Command : public TZrCommand {
public:
    using TZrCommand::TZrCommand;
    void Execute(TZrParamInfo* AParamInfo) override;
};

// The add-in object while the loader has made it; null before and after.
TZrF9AddIn* GetF9AddIn();
// Its context, null without one.
IZrContext* F9Context();

}  // namespace deepinfo::ui

// Adds the add-in to the compiled-in add-ins ("Q1104.DLL").
void registerStartupDeepInfo();
