#pragma once

// The research add-in's eight commands. Each runs on the main thread and
// reaches the program through the add-in's context.

#include "core/commands/ZrFormCommands.h"
#include "core/contracts/IPage.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace research::ui {

// Command ids, in the order they are registered.
inline constexpr std::uint32_t kQVAssess = 21761;
inline constexpr std::uint32_t kQVMainForce = 21762;
inline constexpr std::uint32_t kQVSelectStock = 21764;
inline constexpr std::uint32_t kQVReportBrowser = 21765;
inline constexpr std::uint32_t kQVRadar = 21766;
inline constexpr std::uint32_t kQVMobile = 21767;
inline constexpr std::uint32_t kQVLight = 21770;
inline constexpr std::uint32_t kQVTragetPrice = 21763;

// The page a page command (21764, 21765) opens on a master page.
class TOrvanePageForm : public TZrCommandForm {
public:
    virtual IZrChildPage* ChildPage() = 0;
};
// Who makes those pages (the research pages register it): the command id
// and the master page's window. Without one the commands open nothing.
using TOrvanePageMaker = std::function<std::unique_ptr<TOrvanePageForm>(std::uint32_t ACommandID, ZrHandle AParent)>;
void SetOrvanePageMaker(TOrvanePageMaker AMaker);

// Shows the research home page modally (21762); tests put their own.
void SetOrvaneHomeShow(std::function<void(IZrContext*)> AShow);

class TZrOrvaneModuleCommand : public TZrFormCommand {
public:
    TZrOrvaneModuleCommand(std::uint32_t AID, const char* AName, const char* ADesc);
};

class TZrOrvaneAssessCommand : public TZrOrvaneModuleCommand {
public:
    TZrOrvaneAssessCommand();
    void Execute(TZrParamInfo* AParamInfo) override;
};
class TZrOrvaneMainForceCommand : public TZrOrvaneModuleCommand {
public:
    TZrOrvaneMainForceCommand();
    void Execute(TZrParamInfo* AParamInfo) override;
};
class TZrOrvaneSelectStockCommand : public TZrOrvaneModuleCommand {
public:
    TZrOrvaneSelectStockCommand();
    void Execute(TZrParamInfo* AParamInfo) override;
};
class TZrOrvaneReportBrowserCommand : public TZrOrvaneModuleCommand {
public:
    TZrOrvaneReportBrowserCommand();
    void Execute(TZrParamInfo* AParamInfo) override;
};
class TZrOrvaneRadarSettingCommand : public TZrOrvaneModuleCommand {
public:
    TZrOrvaneRadarSettingCommand();
    void Execute(TZrParamInfo* AParamInfo) override;
};
class TZrOrvaneMobileSettingCommand : public TZrOrvaneModuleCommand {
public:
    TZrOrvaneMobileSettingCommand();
    void Execute(TZrParamInfo* AParamInfo) override;
};
class TZrOrvaneLightCommand : public TZrOrvaneModuleCommand {
public:
    TZrOrvaneLightCommand();
    void Execute(TZrParamInfo* AParamInfo) override;
};
class TZrOrvaneTragetPriceCommand : public TZrOrvaneModuleCommand {
public:
    TZrOrvaneTragetPriceCommand();
    void Execute(TZrParamInfo* AParamInfo) override;
};

}  // namespace research::ui
