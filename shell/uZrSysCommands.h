#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/commands/ZrFormCommands.h"
#include "core/contracts/IConfiguration.h"
#include "core/contracts/IContext.h"

namespace shell {

// What the system commands ask of the application object. The windows they
// open belong to the shell's UI; until it is there the calls may do nothing.
class IZrSysCommandHost {
public:
    virtual ~IZrSysCommandHost() = default;
    virtual void ShowAbout() = 0;
    virtual void ShowServersInfo(IZrSession* ASession) = 0;
    virtual void ShowUserFunctions(IZrPrincipal* APrincipal) = 0;
    virtual void SwitchFullScreen() = 0;
    virtual void ShowNimraStatus() = 0;
    virtual void ShowLayoutDesigner(IZrMasterPage* AMasterPage, const std::string& AUserID) = 0;
    // Posts the switch to the locale ("CHS" or "ENU") to the main thread, so
    // that it happens after the command has returned.
    virtual void PostSwitchLanguage(const std::string& ALocale) = 0;
    // Starts one of the desktop tools ("excel.exe", "winword.exe",
    // "calc.exe", "notepad.exe"); a missing tool is not reported.
    virtual void RunTool(const std::string& AProgram) = 0;
};

// A system command: a context command whose work the host does.
class TZrSysCommand : public TZrContextCommand {
public:
    using Action = void (*)(TZrSysCommand& ASelf);
    TZrSysCommand(std::uint32_t AID, const std::string& AName, const std::string& AFunctionID, IZrContext* AContext,
                  IZrSysCommandHost* AHost, Action AAction);
    void Execute(TZrParamInfo* AParamInfo) override;
    IZrSysCommandHost* Host() const { return FHost; }

private:
    IZrSysCommandHost* FHost;
    Action FAction;
};

}  // namespace shell

// Creates, registers, unregisters and frees the shell's own commands.
class TZrSysCommandManager {
public:
    explicit TZrSysCommandManager(shell::IZrSysCommandHost* AHost) : FHost(AHost) {}
    ~TZrSysCommandManager();

    void RegisterCommands(IZrContext* AContext);
    void UnRegisterCommands(IZrContext* AContext);
    std::size_t Count() const { return FList.size(); }

private:
    shell::IZrSysCommandHost* FHost;
    std::vector<std::unique_ptr<TZrCommand>> FList;
};
