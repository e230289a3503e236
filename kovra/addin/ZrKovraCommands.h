#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/commands/ZrCommand.h"
#include "core/contracts/IAutoEvent.h"
#include "core/contracts/ZrInterface.h"

class IZrContext;

// The economic database's mapped commands: each menu entry and tool button
// of the page is a shell command whose id names an action of the page (of
// the page itself, its charts, its work file, the user's data tree, its
// grid), run by index; the group heads only refresh every command's state.
namespace kovra {

enum class TKovraActionSource : std::uint8_t { Form, Chart, WorkFile, Custom, Grid, Frame };
// The page's own actions.
enum TKovraFormAction : int {
    faUpdate,
    faChinaMacro,
    faChinaIndustry,
    faOversea,
    faBondInterest,
    faMisc,
    faCustomData,
    faShowHelp,
    faVideo
};
// The frame's graph-file actions.
enum TKovraFrameAction : int { fraOpenGraph, fraSaveGraph };

struct TKovraActionTarget {
    TKovraActionSource Source = TKovraActionSource::Form;
    int Index = 0;
};

struct TZrKovraCommandMapping {
    std::uint32_t CommandId = 0;
    const char* Name = "";
    // The command's enabled and visible state follows its action's.
    bool FollowsAction = false;
    TKovraActionTarget Target;
};

// The 73 mappings in registration order.
const std::vector<TZrKovraCommandMapping>& KovraCommandMappings();
const TZrKovraCommandMapping* FindKovraMapping(std::uint32_t ACommandId);
// The 70 mapped ids registered as commands, in registration order (20004,
// 20202 and 20203 stay mappings only).
const std::vector<std::uint32_t>& KovraRegisteredMappedIds();
// The group heads: running one only refreshes the commands' state.
bool IsKovraGroupHead(std::uint32_t ACommandId);

// What the commands reach of the page.
class IKovraActionHost {
public:
    virtual ~IKovraActionHost() = default;
    virtual void RunKovraAction(const TKovraActionTarget& ATarget) = 0;
    // False when the page has no such action (its command keeps its state).
    virtual bool KovraActionState(const TKovraActionTarget& ATarget, bool& AEnabled, bool& AVisible) = 0;
    virtual int KovraDBId() const = 0;
    virtual bool KovraCustomMode() const = 0;
    virtual bool KovraSupportsDB(int ADBId) const = 0;
    // 0 the data page, 1 the work file's graph, 2 and on graph files.
    virtual int KovraPageIndex() const = 0;
};

// Refreshes the commands among ACommands that are mapped: the state of those
// that follow their action, the check mark of the database shown, the
// databases' visibility, and the series, data and edit groups on the data
// page only, the graph group elsewhere.
void UpdateKovraCommandStates(IKovraActionHost& AHost, const std::vector<TZrCommand*>& ACommands);

// A mapped command: runs its action on the page of the active master page,
// which it opens first when there is none.
class TZrKovraCommandHandler : public TZrCommand {
public:
    using THostFinder = std::function<IKovraActionHost*()>;
    using TCommandList = std::function<std::vector<TZrCommand*>()>;
    TZrKovraCommandHandler(const TZrKovraCommandMapping& AMapping, THostFinder AFindHost, TCommandList ACommands);
    void Execute(TZrParamInfo* AParamInfo) override;
    const TZrKovraCommandMapping& Mapping() const { return FMapping; }

private:
    TZrKovraCommandMapping FMapping;
    THostFinder FFindHost;
    TCommandList FCommands;
};

// The start-up event of role S3: runs the command named "Kovra".
class TZrKovraAutoLoadEvent : public TZrRefCounted, public IZrAutoEventItem {
public:
    explicit TZrKovraAutoLoadEvent(IZrContext* AContext) : FContext(AContext) {}
    std::string GetName() override { return "Startup Kovra"; }
    TZrAutoEventType GetEventType() override { return aetStartup; }
    bool IsMatch() override { return true; }
    void Fire() override;

private:
    IZrContext* FContext;
};

// A graph template of the user's folder as a command: its caption, its
// file. Sub-folders prefix their name with a point; only the extension
// ".qgt" written in small letters counts.
struct TKovraGraphTemplate {
    std::string Caption;
    std::filesystem::path FileName;
};
std::vector<TKovraGraphTemplate> ScanKovraGraphTemplates(const std::filesystem::path& AFolder,
                                                         const std::string& APrefix = {});

}  // namespace kovra
