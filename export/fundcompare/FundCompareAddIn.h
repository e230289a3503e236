#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "core/addin/ZrAddInBase.h"
#include "core/commands/ZrCommand.h"
#include "core/context/ZrPagrPage.h"
#include "export/fundcompare/FundCompareRules.h"

// The fund-comparison add-in ("Q1120.DLL", "Fund Compare"): the five
// comparison commands and the recommendation page. Every part of the
// comparison reaches the context through it. Qt-free: the windows come in
// through the services below, which the UI sets at start-up.
namespace fundcompare {

enum class TMessageKind { Information, Error };

struct TFundCompareServices {
    // A message box; the log when unset.
    std::function<void(TMessageKind, const std::string&)> ShowMessage;
    // The moment whose servers' day the parameter macros use.
    std::function<std::chrono::system_clock::time_point()> Now;
    // The screen's work area, for the recommendation page.
    std::function<core::TZrPagrPageBounds()> WorkArea;
    // Opens a comparison window for a family and its codes (comma text).
    std::function<void(TMoudleType, const std::string&)> ShowFormWebUI;
    // Frees the comparison manager once, at the add-in's finalisation.
    std::function<void()> FreeManager;
};
TFundCompareServices& Services();
void ShowMessage(TMessageKind AKind, const std::string& AText);
// Today on the servers' calendar, of the services' moment.
std::chrono::year_month_day Today();

inline constexpr std::uint32_t kFundCompareCommand = 2208;
inline constexpr std::uint32_t kRecommendCommand = 511;
// The setting (Tarsk.ini, section "FundCompare", key "RecommendServer")
// naming the server alias of the recommendation page.
inline constexpr const char* kRecommendServerDefault = "FENDRALWEB";

class TZrQ1120AddIn : public TZrUserAddInBase {
public:
    TZrQ1120AddIn();
    void RegisterCommands() override;
    void RegisterAutoEvents() override {}
};

// 2208, 2978, 2979, 2980 and 2983: a comparison window of one family.
class TZrFundCompareFormCommand : public TZrCommand {
public:
    TZrFundCompareFormCommand(std::uint32_t AId, const std::string& AName, TMoudleType AType);
    void Execute(TZrParamInfo* AParamInfo) override;
    TMoudleType MoudleType() const { return FType; }

private:
    TMoudleType FType;
};

// 511: the stock-recommendation page in a browser page.
class TZrIEPageCommand : public TZrCommand {
public:
    TZrIEPageCommand();
    void Execute(TZrParamInfo* AParamInfo) override;
};

void CreateFundCompareAddIn();
ZrPtr<IZrAddIn> GetFundCompareAddInIntf();
void FinalizeFundCompareAddIn();
TZrQ1120AddIn* GetFundCompareAddIn();
// The add-in's context; null without one.
IZrContext* FundCompareContext();

// The role code the recommendation page is asked for: the product-line
// user's, else the logged-in user's role.
std::string GetUserRoleCode(IZrContext* AContext);
// The recommendation page's address for the context's session.
std::string RecommendPageUrl(IZrContext* AContext);

}  // namespace fundcompare
