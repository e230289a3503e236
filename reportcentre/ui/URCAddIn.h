#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/addin/ZrAddInBase.h"
#include "core/commands/ZrCommand.h"

// The report centre's add-in object, its topic commands (each opens the one
// report-centre page on its topic) and the calculator commands.
class QDialog;
class QWidget;
class IZrContext;

namespace reportcentre::ui {

inline constexpr std::uint32_t kTopicStockEvent = 1806;

class TZrURCAddIn;
class TfrmURCAddInMainForm;

class TZrURCAddInCommand : public TZrCommand {
public:
    TZrURCAddInCommand(std::uint32_t ACommandID, const std::string& ACommandName);
    void Execute(TZrParamInfo* AParamInfo) override;
};

// The calculators (index-futures arbitrage, Beta, WACC, dividend discount,
// warrants): forms of their own, shown modally over the master page.
class TZrURCCalculatorCommand : public TZrCommand {
public:
    using TMake = std::function<QDialog*(QWidget* AParent, IZrContext* AContext)>;
    TZrURCCalculatorCommand(std::uint32_t ACommandID, const std::string& ACommandName,
                            const std::vector<std::string>& AAliases, const std::string& ADescription, TMake AMake);
    void Execute(TZrParamInfo* AParamInfo) override;

private:
    TMake FMake;
};

// Shows the bank wealth-product screener, one page per master page.
class TZrProductFilterCommand : public TZrCommand {
public:
    TZrProductFilterCommand();
    ~TZrProductFilterCommand() override;
    void Execute(TZrParamInfo* AParamInfo) override;

private:
    struct TPages;
    std::unique_ptr<TPages> FPages;
};

// Shows the report request test page, one per master page. It posts any
// data-broker command under the user's session and shows the session id:
// registered only where a developer build's start-up turned it on
// (SetURCDeveloperPages), never in the installed program.
void SetURCDeveloperPages(bool AOn);
bool URCDeveloperPages();
// The command of the developers' request test page.
class TZrReportTestCommand : public TZrCommand {
public:
    TZrReportTestCommand();
    ~TZrReportTestCommand() override;
    void Execute(TZrParamInfo* AParamInfo) override;

private:
    struct TPages;
    std::unique_ptr<TPages> FPages;
};

struct TZrURCCommandMapping {
    std::int32_t ID;
    TZrURCAddInCommand* Command;
};

// The process's one map of command ids to topics, and the page.
class TZrURCInstance {
public:
    static TZrURCInstance& CreateInstance();
    static void FreeInstance();

    // The 72 topic commands, made once.
    void RegAllMappings();
    TZrURCAddInCommand* GetCommandById(std::int32_t AID) const;
    const std::vector<TZrURCCommandMapping>& CommandMappingList() const { return FMappings; }
    // The page; null before the first topic command.
    TfrmURCAddInMainForm* MainForm() const;
    void SetMainForm(TfrmURCAddInMainForm* APage);

private:
    std::vector<TZrURCCommandMapping> FMappings;
    struct TPage;
    std::shared_ptr<TPage> FPage;
};

class TZrURCAddIn : public TZrUserAddInBase {
public:
    TZrURCAddIn();
    void RegisterCommands() override;
    void RegisterAutoEvents() override {}
};

// The one add-in object of the process (null before CreateURCAddIn).
TZrURCAddIn* GetURCAddIn();
void CreateURCAddIn();
ZrPtr<IZrAddIn> GetURCAddInIntf();
void FreeURCInstance();

}  // namespace reportcentre::ui

// Enters the report centre into the compiled-in add-ins ("report.DLL").
void registerStartupReportCentre();
