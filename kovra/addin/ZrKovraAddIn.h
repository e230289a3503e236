#pragma once

#include <cstdint>
#include <string>

#include "core/addin/ZrAddInBase.h"
#include "core/commands/ZrFormCommands.h"

// The economic database's add-in in the terminal: it registers the command
// that opens the economic database's page and keeps the economic database's
// context in the shared cache while it has an application context.
namespace kovra {

inline constexpr std::uint32_t kKovraCommand = 20000;
// The user's own indicators in the page (a mapped command of the workspace).
inline constexpr std::uint32_t kKovraCustomDataCommand = 20009;
// A graph file of the user's economic-database folder shown in the page.
inline constexpr std::uint32_t kKovraOpenGraphCommand = 20103;

// Opens the page in the active master page, one page per master page: on
// the catalogue, on the user's own indicators, or with a graph file the
// user chooses.
class TZrKovraAddInCommand : public TZrFormCommand {
public:
    enum class TView { Catalogue, CustomData, OpenGraph };
    TZrKovraAddInCommand(TZrUserAddInBase& AAddIn, std::uint32_t ACommandID, const std::string& AFunctionID,
                         const std::string& ACommandName, TView AView = TView::Catalogue);
    void Execute(TZrParamInfo* AParamInfo) override;

private:
    TZrUserAddInBase& FAddIn;
    TView FView;
};

class TZrKovraAddIn : public TZrUserAddInBase {
public:
    TZrKovraAddIn();
    ~TZrKovraAddIn() override;
    // Sets the context's messaging client and host kind up (and takes the
    // context out of the cache when the application context goes).
    void SetContext(IZrContext* Value) override;
    void RegisterCommands() override;
    void RegisterAutoEvents() override {}
};

// The add-in object while the loader has made it; null before and after.
TZrKovraAddIn* GetKovraAddIn();

}  // namespace kovra

// Adds the add-in to the compiled-in add-ins ("Kovra.DLL").
void registerStartupKovra();
