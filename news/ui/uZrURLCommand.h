#pragma once

#include "core/commands/ZrCommand.h"
#include "core/commands/ZrFormCommands.h"

class IZrPagrPage;

// The commands of the URL catalogue's entries: a free-standing browser
// window, or a page embedded in the active master page. Each finds its
// entry by its own id; an entry that has gone does nothing.
namespace news::ui {

class TZrURLIEPageCommand : public TZrCommand {
public:
    using TZrCommand::TZrCommand;
    void Execute(TZrParamInfo* AParamInfo) override;
};

class TZrURLFormPageCommand : public TZrFormCommand {
public:
    using TZrFormCommand::TZrFormCommand;
    void Execute(TZrParamInfo* AParamInfo) override;
};

// The before-navigate handler of both: a command link of a trusted page
// runs its command instead of navigating.
void WireCommandLinks(IZrPagrPage& APage);

}  // namespace news::ui
