#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "core/addin/ZrAddInBase.h"
#include "core/commands/ZrFormCommands.h"

// The economic database's add-in in the terminal: it registers, by the
// user's role and rights, the commands that open the economic database's
// page and the page's mapped commands, and keeps the economic database's
// context in the shared cache while it has an application context.
namespace kovra {

class TfrmKovraPage;

inline constexpr std::uint32_t kKovraCommand = 20000;
// The page on the miscellaneous database (roles S7, Plovan, TV).
inline constexpr std::uint32_t kKovraMiscCommand = 20005;
// The page on the bond database (right F_BOND).
inline constexpr std::uint32_t kKovraBondCommand = 20011;
// The user's own indicators in the page (a mapped command).
inline constexpr std::uint32_t kKovraCustomDataCommand = 20009;
// A graph file of the user's economic-database folder shown in the page.
inline constexpr std::uint32_t kKovraOpenGraphCommand = 20103;
// The first id of the graph templates of role TV.
inline constexpr std::uint32_t kKovraFirstChartCommand = 20650;

// Opens the page in the active master page, one page per master page: on
// the catalogue, on the bond or the miscellaneous database, or with a graph
// template of the user's.
class TZrKovraAddInCommand : public TZrFormCommand {
public:
    enum class TView { Catalogue, Bond, Misc, Chart };
    TZrKovraAddInCommand(TZrUserAddInBase& AAddIn, std::uint32_t ACommandID, const std::string& AFunctionID,
                         const std::string& ACommandName, TView AView = TView::Catalogue,
                         const std::string& AFunctionID2 = {});
    void Execute(TZrParamInfo* AParamInfo) override;
    // The graph template a chart command opens.
    std::filesystem::path FileName;
    // The page of the active master page, made when there is none.
    TfrmKovraPage* OpenPage();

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
    // Role S3 opens the page at start, with the smart input off.
    void RegisterAutoEvents() override;
    // The page of the active master page; made by the page command when
    // AOpen and there is none.
    TfrmKovraPage* ActivePage(bool AOpen);

private:
    int FChartIndex = 0;
};

// The add-in object while the loader has made it; null before and after.
TZrKovraAddIn* GetKovraAddIn();

}  // namespace kovra

// Adds the add-in to the compiled-in add-ins ("Kovra.DLL").
void registerStartupKovra();
