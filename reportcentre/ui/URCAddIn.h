#pragma once

#include <cstdint>
#include <string>

#include "core/addin/ZrAddInBase.h"
#include "core/commands/ZrCommand.h"

// The report centre's add-in object and its topic commands. Until the report
// centre's pages arrive, "TopicStockEvent" opens the plain event page.
namespace reportcentre::ui {

inline constexpr std::uint32_t kTopicStockEvent = 1806;
// The shared cache's key of the event page.
inline constexpr const char* kEventPageKey = "TfrmURCEventPage";

class TZrURCAddIn;

class TZrURCAddInCommand : public TZrCommand {
public:
    TZrURCAddInCommand(TZrURCAddIn& AAddIn, std::uint32_t ACommandID, const std::string& ACommandName,
                       const std::string& ADescription);
    void Execute(TZrParamInfo* AParamInfo) override;

private:
    TZrURCAddIn& FAddIn;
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
