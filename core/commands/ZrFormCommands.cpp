/*
 * The constructors only pass their arguments on, and a context command's Execute does nothing. The
 * form list is the working part: AddForm appends to it, FindForm scans it from the oldest entry,
 * and the destructor empties it.
 */
#include "core/commands/ZrFormCommands.h"

TZrContextCommand::TZrContextCommand(std::uint32_t ACommandID, const std::string& ACommandName,
                                     const std::string& AFunctionID, IZrContext* AContext)
    : TZrCommand(ACommandID, ACommandName, AFunctionID), FContext(AContext) {}

void TZrContextCommand::Execute(TZrParamInfo*) {}

TZrFormCommand::TZrFormCommand(std::uint32_t ACommandID, const std::string& ACommandName,
                               const std::string& AFuncitonID)
    : TZrCommand(ACommandID, ACommandName, AFuncitonID) {}

TZrFormCommand::TZrFormCommand(std::uint32_t ACommandID, const std::string& ACommandName,
                               const std::string& AFuncitonID, const std::string& AFunctionId2)
    : TZrCommand(ACommandID, ACommandName, AFuncitonID, AFunctionId2) {}

TZrFormCommand::~TZrFormCommand() {
    // Popping from the back fixes the order; the vector's own destructor would leave the order of
    // its elements unspecified.
    while (!FList.empty())
        FList.pop_back();
}

TZrCommandForm* TZrFormCommand::FindForm(ZrHandle AParentWindow) const {
    for (const auto& f : FList)
        if (f->GetParentWindow() == AParentWindow)
            return f.get();
    return nullptr;
}

void TZrFormCommand::AddForm(std::unique_ptr<TZrCommandForm> AForm) {
    // Null is dropped here, so FindForm can dereference each entry unchecked.
    if (AForm)
        FList.push_back(std::move(AForm));
}
