#include "shell/uZrLoadStaticAddIns.h"

#include <chrono>
#include <exception>

#include "core/contracts/IContext.h"
#include "core/contracts/ZrExceptions.h"
#include "platform/dynlib/DynLib.h"
#include "platform/ini/IniFile.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "shell/uAddInManager.h"

using platform::text::asciiEqualNoCase;
using platform::text::asciiUpper;

namespace shell {
namespace {

constexpr const char* kSection = "StaticAddin";

// Keeps the usable names of one list: a name is one file name of the
// program's folder, never a path.
TStringList usableNames(const TStringList& ANames, const std::string& AKey,
                        const std::function<void(const std::string&)>& ALog) {
    TStringList names;
    for (const std::string& n : ANames) {
        if (n.empty() || n.find_first_of("/\\") != std::string::npos || n == "." || n == "..") {
            if (ALog)
                ALog("[StaticAddin] " + AKey + ": name dropped: \"" + n + "\"");
            continue;
        }
        names.push_back(n);
    }
    return names;
}

}  // namespace

TZrStaticAddInLists TZrStaticAddInLists::Load(const std::function<void(const std::string&)>& ALog) {
    TZrStaticAddInLists lists;
    const auto file = platform::paths::findTrustedEtcFile("Base/StaticAddin.ini");
    if (!file)
        return lists;
    platform::IniFile ini(*file);
    try {
        ini.load();
    } catch (const std::exception& e) {
        if (ALog)
            ALog(std::string("[StaticAddin] ") + e.what());
        return lists;
    }
    const std::pair<const char*, TStringList*> keys[] = {
        {"IncludeList", &lists.IncludeList},         {"ExcludeList", &lists.ExcludeList},
        {"DynamicLoadList", &lists.DynamicLoadList}, {"AssistantList", &lists.AssistantList},
        {"StaticList", &lists.StaticList},
    };
    for (const auto& [key, list] : keys)
        if (ini.hasKey(kSection, key))
            *list = usableNames(platform::text::splitDelimited(ini.readString(kSection, key)), key, ALog);
    return lists;
}

const std::vector<TZrCompiledInRow>& CompiledInRows() {
    static const std::vector<TZrCompiledInRow> rows = {
        {"PlovanHQ.DLL", "PlovanHQ", "PlovanHQ.DLL", false}, {"Q1103.DLL", "News", "Q1103.DLL", true},
        {"Q1104.DLL", "F9AddIn", "Q1104.DLL", false},        {"Q1105.DLL", "Date Cube", "Q1105.DLL", false},
        {"Q1120.DLL", "Fund Compare", "Q1120.DLL", false},   {"Q1108.DLL", "", "Q1108.DLL", false},
        {"report.DLL", "Report", "Report.DLL", false},       {"Orvane.DLL", "Orvane", "Orvane.DLL", false},
        {"Kovra.DLL", "Kovra", "Kovra.DLL", false},          {"Trade.DLL", "Trade", "Trade.DLL", true},
    };
    return rows;
}

namespace {
const TZrCompiledInRow* rowOf(const std::string& AName) {
    for (const TZrCompiledInRow& r : CompiledInRows())
        if (asciiEqualNoCase(r.IncludeName, AName))
            return &r;
    return nullptr;
}
}  // namespace

void TZrCompiledInAddIns::Register(const std::string& AIncludeName, TZrCompiledInProcs AProcs) {
    if (rowOf(AIncludeName))
        FProcs[asciiUpper(AIncludeName)] = std::move(AProcs);
}

const TZrCompiledInProcs* TZrCompiledInAddIns::Find(const std::string& AIncludeName) const {
    auto it = FProcs.find(asciiUpper(AIncludeName));
    return it == FProcs.end() ? nullptr : &it->second;
}

TZrCompiledInAddIns& CompiledInAddIns() {
    static TZrCompiledInAddIns table;
    return table;
}

}  // namespace shell

TStaticAddInHelper::TStaticAddInHelper(shell::TZrStaticAddInLists ALists, const shell::TZrCompiledInAddIns& ATable)
    : FLists(std::move(ALists)), FTable(ATable) {}

TStaticAddInHelper::~TStaticAddInHelper() { FreeStaticDLL(); }

void TStaticAddInHelper::LoadStaticDLL() {
    for (const std::string& name : FLists.StaticList) {
        try {
            FHandles.push_back(std::make_unique<platform::DynLib>(name, FAddInManager->BinFolder()));
        } catch (const platform::DynLibError&) {
            // A plain library that is not there is not needed.
        }
    }
}

void TStaticAddInHelper::LoadALLStaticModule() {
    for (const std::string& name : FLists.IncludeList) {
        bool excluded = false;
        for (const std::string& ex : FLists.ExcludeList)
            excluded = excluded || asciiEqualNoCase(ex, name);
        if (!excluded)
            LoadCompiledInAddIn(name);
    }
}

void TStaticAddInHelper::FreeStaticDLL() {
    while (!FHandles.empty())
        FHandles.pop_back();
}

void TStaticAddInHelper::LoadCompiledInAddIn(const std::string& AName) {
    TZrAddInManager& m = *FAddInManager;
    const auto start = std::chrono::steady_clock::now();
    const shell::TZrCompiledInRow* row = shell::rowOf(AName);
    const shell::TZrCompiledInProcs* procs = row ? FTable.Find(AName) : nullptr;
    if (procs) {
        const std::string lib = row->LogName;
        auto verbose = [&](const std::string& ALine) {
            if (row->Verbose)
                m.Log("[StaticAddin " + ALine);
        };
        m.Log("[StaticAddin Begin Load " + lib + "]");
        m.ProcessMessages();
        auto rec = std::make_unique<TZrAddInRec>();
        rec->FFileName = row->FileName;
        rec->FVersion = "0.0.0.0";
        rec->FFinalizationProc = procs->Finalize;
        const bool ok = m.RunGuarded(*rec, [&] {
            if (procs->Create)
                procs->Create();
            verbose("Initialized");
            rec->FAddIn = procs->GetAddIn ? procs->GetAddIn() : nullptr;
            if (!rec->FAddIn)
                throw Exception("the add-in gave no object");
            if (!FContext)
                verbose("Context = nil");
            rec->FAddIn->SetContext(FContext);
            if (!rec->FAddIn->GetContext())
                verbose("LPAddInRec^.FAddIn.Context  = nil");
            if (m.OnBeginLoadOneAddIn)
                m.OnBeginLoadOneAddIn(this, rec.get());
            verbose("Begin RegisterCommands");
            rec->FAddIn->RegisterCommands();
            verbose("End RegisterCommands");
            rec->FAddIn->RegisterAutoEvents();
            verbose("RegisterAutoEvents");
        });
        if (ok) {
            TZrAddInRec* added = rec.get();
            m.AddOneAddIn(std::move(rec));
            if (m.OnEndLoadOneAddIn)
                m.OnEndLoadOneAddIn(this, added);
            m.Log("[StaticAddin End Load " + lib + "]");
        }
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    m.Log("静态插件" + AName + "耗时:" + std::to_string(ms.count()));
}
