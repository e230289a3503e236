#pragma once

#include <memory>
#include <vector>

#include "core/commands/ZrCommand.h"
#include "core/contracts/IContext.h"

// A form a form command opened, as the command sees it: the UI layer wraps
// its window in this and frees the window with it.
class TZrCommandForm {
public:
    virtual ~TZrCommandForm() = default;
    // The window the form was placed in (a master page's child-page area).
    virtual ZrHandle GetParentWindow() const = 0;
};

// A command that keeps the context it runs in.
class TZrContextCommand : public TZrCommand {
public:
    TZrContextCommand(std::uint32_t ACommandID, const std::string& ACommandName, const std::string& AFunctionID,
                      IZrContext* AContext);
    void Execute(TZrParamInfo* AParamInfo) override;
    IZrContext* Context() const { return FContext.get(); }

protected:
    ZrPtr<IZrContext> FContext;
};

// A command that opens one form per master page and owns the forms it opened.
class TZrFormCommand : public TZrCommand {
public:
    TZrFormCommand(std::uint32_t ACommandID, const std::string& ACommandName, const std::string& AFuncitonID);
    TZrFormCommand(std::uint32_t ACommandID, const std::string& ACommandName, const std::string& AFuncitonID,
                   const std::string& AFunctionId2);
    // Frees the forms, the last opened first.
    ~TZrFormCommand() override;

    // The first listed form placed in AParentWindow, null when none.
    TZrCommandForm* FindForm(ZrHandle AParentWindow) const;
    void AddForm(std::unique_ptr<TZrCommandForm> AForm);
    std::size_t FormCount() const { return FList.size(); }

protected:
    std::vector<std::unique_ptr<TZrCommandForm>> FList;
};
