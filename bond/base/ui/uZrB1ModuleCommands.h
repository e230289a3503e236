#pragma once

// The bond add-in's commands: 33 rows, each opening one bond page in the
// active master page through the page manager.

#include <cstdint>
#include <span>

#include "core/commands/ZrCommand.h"

namespace bond::base::ui {

struct TZrB1CommandRow {
    std::uint32_t ID;
    const char* Name;
    const char* Caption;  // the command's one alias and its description
    const char* Right;
    bool ShowInSmartInput;
};

// In the order the add-in registers them.
std::span<const TZrB1CommandRow> B1CommandTable();

// Runs the page manager with the add-in's context on its own ID.
class TZrB1FormCommand : public TZrCommand {
public:
    explicit TZrB1FormCommand(const TZrB1CommandRow& ARow);
    void Execute(TZrParamInfo* AParamInfo) override;
};

}  // namespace bond::base::ui
