#pragma once

// The commands that open the Hong Kong news page (8507 "ETNNEWS") and the
// RSS reader (8508 "RSSNEWS", the id its tool button names) through the
// information manager.

#include <cstdint>

#include "core/commands/ZrCommand.h"

class TZrUserAddInBase;

namespace news::ui {

inline constexpr std::uint32_t kETNNewsCommand = 8507;
inline constexpr std::uint32_t kRssNewsCommand = 8508;

class TZrETNNewsCommand : public TZrCommand {
public:
    using TZrCommand::TZrCommand;
    void Execute(TZrParamInfo* AParamInfo) override;
};

class TZrRssNewsCommand : public TZrCommand {
public:
    using TZrCommand::TZrCommand;
    void Execute(TZrParamInfo* AParamInfo) override;
};

// Registers both, for every role, with the right "F_BASE", in smart input.
void AddFeedCommands(TZrUserAddInBase& AAddIn);

}  // namespace news::ui
