/*
 * Maps shell command ids to indexed page actions and keeps the commands' enabled, visible and
 * checked state in step with the page. The table is built once; a handler keeps a copy of its own
 * row, finds the host anew at each run, hands it the row's target and then refreshes the commands
 * its list callback gives. The refresh looks each command up again by id, so one outside the table
 * is left alone. Separately, the start-up event runs one command by name, and a folder scan turns
 * graph template files into captions with paths.
 */
#include "kovra/addin/ZrKovraCommands.h"

#include <algorithm>
#include <system_error>

#include "core/contracts/ICommand.h"
#include "core/contracts/IContext.h"

namespace kovra {

namespace {

using S = TKovraActionSource;

// Runs of ids are built from parallel arrays: the position gives id, name and action index
// together, so a name put in the middle shifts the ids of those after it. The group heads carry
// faUpdate, but Execute does not run a head's target.
std::vector<TZrKovraCommandMapping> makeKovraMappings() {
    std::vector<TZrKovraCommandMapping> m;
    const auto add = [&m](std::uint32_t AId, const char* AName, bool AFollows, S ASource, int AIndex) {
        m.push_back({AId, AName, AFollows, {ASource, AIndex}});
    };
    add(20599, "Database", false, S::Form, faUpdate);
    add(20001, "ChinaMacro", true, S::Form, faChinaMacro);
    add(20002, "ChinaIndustry", true, S::Form, faChinaIndustry);
    add(20003, "OverseaMacro", true, S::Form, faOversea);
    add(20004, "BondInterest", true, S::Form, faBondInterest);
    add(20009, "CustomData", true, S::Form, faCustomData);
    add(20699, "CustomDataEdit", false, S::Form, faUpdate);
    const char* custom[] = {"CustomNewFolder",   "CustomNewSubfolder", "CustomNewIndicator",
                            "CustomImportExcel", "CustomExportUPD",    "CustomImportUPD",
                            "CustomRename",      "CustomDelete",       "CustomManualEdit"};
    // Not in id order: i = 3 gives 20703, CustomImportExcel, action 6. A change to one array needs
    // the same change in the other.
    const int customIndex[] = {7, 8, 9, 6, 5, 4, 10, 11, 12};
    for (int i = 0; i < 9; ++i)
        add(20700 + static_cast<std::uint32_t>(i), custom[i], true, S::Custom, customIndex[i]);
    add(20099, "Template", false, S::Form, faUpdate);
    add(20100, "NewTemplate", true, S::WorkFile, 24);
    add(20101, "OpenTemplate", true, S::WorkFile, 28);
    add(20102, "SaveTemplate", true, S::WorkFile, 21);
    add(20103, "OpenGraph", true, S::Frame, fraOpenGraph);
    add(20104, "SaveGraph", true, S::Frame, fraSaveGraph);
    add(20199, "Edit", false, S::Form, faUpdate);
    const char* edit[] = {"NewBlank", "DelSeries", "Upgrade", "Degrade", "EditDesc", "EditUnit", "EditFormula"};
    const int editIndex[] = {25, 22, 26, 27, 29, 30, 23};
    for (int i = 0; i < 7; ++i)
        add(20200 + static_cast<std::uint32_t>(i), edit[i], true, S::WorkFile, editIndex[i]);
    add(20299, "Series", false, S::Form, faUpdate);
    // UXWY is i = 11 and becomes 20311 with action 11; Round is i = 12 and becomes 20312 with
    // action 13.
    const char* series[] = {"TranFreq", "Changes", "Sums",      "Smooth",      "Index", "MathFunc", "Lag",
                            "FillGap",  "Replace", "ES",        "CS",          "UXWY",  "Round",    "P2D",
                            "Nor",      "YSeries", "KConstant", "SumSelected", "Ref"};
    for (int i = 0; i < 19; ++i)
        // Tree action 12 has no command: the ids after 20311 run 13 on.
        add(20300 + static_cast<std::uint32_t>(i), series[i], true, S::WorkFile, i < 12 ? i : i + 1);
    add(20399, "Data", false, S::Form, faUpdate);
    const struct {
        std::uint32_t id;
        const char* name;
        int index;
    } grid[] = {{20400, "Transpose", 2},   {20401, "HideBlank", 11},  {20403, "DF", 3},
                {20404, "Statistics", 10}, {20405, "NewObs", 4},      {20406, "EditCell", 6},
                {20407, "DelCell", 5},     {20408, "RestoreData", 7}, {20410, "LocateData", 16}};
    for (const auto& g : grid)
        add(g.id, g.name, true, S::Grid, g.index);
    add(20499, "Graph", false, S::Form, faUpdate);
    const char* graph[] = {"SelectType", "Title",  "Font",          "GSeries",        "Axes",
                           "Date",       "Option", "RestoreSystem", "RestoreDefault", "SystemToDefault"};
    const int graphIndex[] = {1, 2, 3, 4, 7, 5, 6, 45, 46, 47};
    for (int i = 0; i < 10; ++i)
        add(20500 + static_cast<std::uint32_t>(i), graph[i], true, S::Chart, graphIndex[i]);
    add(20600, "Help", false, S::Form, faShowHelp);
    add(20601, "Video", false, S::Form, faVideo);
    return m;
}

}  // namespace

const std::vector<TZrKovraCommandMapping>& KovraCommandMappings() {
    // Built on the first call and not changed after, so the row pointers FindKovraMapping returns
    // stay valid.
    static const std::vector<TZrKovraCommandMapping> mappings = makeKovraMappings();
    return mappings;
}

const TZrKovraCommandMapping* FindKovraMapping(std::uint32_t ACommandId) {
    for (const TZrKovraCommandMapping& m : KovraCommandMappings())
        if (m.CommandId == ACommandId)
            return &m;
    return nullptr;
}

const std::vector<std::uint32_t>& KovraRegisteredMappedIds() {
    // The order is not numeric: 20705 comes before 20704, and 20599 right after 20099. An id added
    // here also needs a row in makeKovraMappings, or FindKovraMapping returns null for it.
    static const std::vector<std::uint32_t> ids = {
        20001, 20002, 20003, 20009, 20699, 20700, 20701, 20702, 20703, 20705, 20704, 20706, 20707, 20708,
        20099, 20599, 20100, 20101, 20102, 20103, 20104, 20199, 20200, 20201, 20204, 20205, 20206, 20299,
        20300, 20301, 20302, 20303, 20304, 20305, 20306, 20307, 20308, 20309, 20310, 20311, 20312, 20313,
        20314, 20315, 20316, 20317, 20318, 20399, 20400, 20401, 20403, 20404, 20405, 20406, 20407, 20408,
        20410, 20499, 20500, 20501, 20502, 20503, 20504, 20505, 20506, 20507, 20508, 20509, 20600, 20601};
    return ids;
}

bool IsKovraGroupHead(std::uint32_t ACommandId) { return ACommandId == 20699 || ACommandId % 100 == 99; }

void UpdateKovraCommandStates(IKovraActionHost& AHost, const std::vector<TZrCommand*>& ACommands) {
    const int page = AHost.KovraPageIndex();
    for (TZrCommand* c : ACommands) {
        const TZrKovraCommandMapping* m = c ? FindKovraMapping(c->CommandID()) : nullptr;
        if (!m)
            continue;
        // Written back only when the host knows the action. The rules by id below run afterwards
        // and so have the last word.
        bool enabled = c->Enabled(), visible = c->Visible();
        if (m->FollowsAction && AHost.KovraActionState(m->Target, enabled, visible)) {
            c->SetEnabled(enabled);
            c->SetVisible(visible);
        }
        switch (c->CommandID()) {
            case 20001:
            case 20002:
            case 20003: {
                // The id gives the database: 20001 is 0, 20002 is 1, 20003 is 2. In custom mode
                // none of the three is checked, as 20009 carries the mark then.
                const int db = static_cast<int>(c->CommandID() - 20001);
                c->SetVisible(AHost.KovraSupportsDB(db));
                c->SetChecked(!AHost.KovraCustomMode() && AHost.KovraDBId() == db);
                break;
            }
            case 20009:
                c->SetChecked(AHost.KovraCustomMode());
                break;
            case 20199:
            case 20299:
            case 20399:
                c->SetEnabled(page == 0);
                break;
            case 20499:
                c->SetEnabled(page != 0);
                break;
            default:
                break;
        }
    }
}

TZrKovraCommandHandler::TZrKovraCommandHandler(const TZrKovraCommandMapping& AMapping, THostFinder AFindHost,
                                               TCommandList ACommands)
    : TZrCommand(AMapping.CommandId, AMapping.Name, "F_Kovra"),
      FMapping(AMapping),
      FFindHost(std::move(AFindHost)),
      FCommands(std::move(ACommands)) {
    SetIsShowInSmartInput(false);
}

void TZrKovraCommandHandler::Execute(TZrParamInfo*) {
    // Looked up at each run, not kept; without a finder or a host the command does nothing. The
    // same pointer serves the refresh below, so the host must outlive the action it runs.
    IKovraActionHost* host = FFindHost ? FFindHost() : nullptr;
    if (!host)
        return;
    if (!IsKovraGroupHead(CommandID()))
        host->RunKovraAction(FMapping.Target);
    // The list is asked for after the action, so that it and the states show what the action
    // changed.
    if (FCommands)
        UpdateKovraCommandStates(*host, FCommands());
}

void TZrKovraAutoLoadEvent::Fire() {
    if (!FContext)
        return;
    if (const ZrPtr<IZrCommand> commands = FContext->GetCommands())
        commands->DoCommand("Kovra", nullptr);
}

// Goes depth first, a sub-folder's templates standing where its name sorts: GDP.qgt in the
// sub-folder Macro becomes Macro.GDP. A missing folder gives an empty list.
std::vector<TKovraGraphTemplate> ScanKovraGraphTemplates(const std::filesystem::path& AFolder,
                                                         const std::string& APrefix) {
    namespace fs = std::filesystem;
    std::vector<TKovraGraphTemplate> out;
    std::error_code ec;
    if (!fs::is_directory(AFolder, ec))
        return out;
    // By name, so that the ids follow the same order on every start.
    std::vector<fs::directory_entry> entries;
    for (fs::directory_iterator it(AFolder, ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(*it);
    std::sort(entries.begin(), entries.end(),
              [](const fs::directory_entry& a, const fs::directory_entry& b) { return a.path() < b.path(); });
    for (const fs::directory_entry& e : entries) {
        const std::string name = e.path().filename().string();
        if (e.is_directory(ec)) {
            std::vector<TKovraGraphTemplate> sub =
                ScanKovraGraphTemplates(e.path(), APrefix.empty() ? name : APrefix + "." + name);
            out.insert(out.end(), sub.begin(), sub.end());
            continue;
        }
        const std::size_t dot = name.rfind('.');
        // Compares from the last point to the end of the name, so GDP.qgt.bak is left out.
        if (dot == std::string::npos || name.compare(dot, std::string::npos, ".qgt") != 0)
            continue;
        std::string title = name;
        // Takes out each occurrence, not just the last: a.qgt.qgt is titled a.
        for (std::size_t at; (at = title.find(".qgt")) != std::string::npos;)
            title.erase(at, 4);
        out.push_back({APrefix.empty() ? title : APrefix + "." + title, e.path()});
    }
    return out;
}

}  // namespace kovra
