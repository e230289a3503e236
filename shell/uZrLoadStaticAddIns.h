#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/contracts/IAddIn.h"
#include "core/contracts/ZrTypes.h"

class IZrContext;
class TZrAddInManager;
namespace platform {
class DynLib;
}

namespace shell {

// The add-in lists of Base/StaticAddin.ini (section "StaticAddin"). Each
// value is comma text; a key present in the file replaces its default whole
// (an empty value gives an empty list). The file decides which libraries
// run, so it is read from the user's copy or the installation's, never from
// a pushed file. Names are bare library names ("Q1101.DLL"): a name with a
// folder in it, or an empty one, is logged and dropped.
struct TZrStaticAddInLists {
    TStringList IncludeList{"Q1103.DLL", "Q1105.DLL",  "Q1120.DLL",  "Q1104.DLL",    "Q1108.DLL",
                            "Kovra.DLL", "report.DLL", "Orvane.DLL", "PlovanHQ.DLL", "Trade.dll"};
    TStringList ExcludeList;
    TStringList DynamicLoadList{"Q1101.DLL", "OEM.DLL"};
    TStringList AssistantList{"Tolvan.DLL", "Mirel.DLL"};
    TStringList StaticList{"Sqlite3.DLL", "Skrivo.dll"};

    // The lists of the file (the defaults when there is none).
    static TZrStaticAddInLists Load(const std::function<void(const std::string&)>& ALog);
};

// What a module registers for one of its compiled-in add-ins: the creation
// procedure (creates the add-in object once), the getter of its IZrAddIn and
// the finalisation procedure run at the end (may be empty).
struct TZrCompiledInProcs {
    std::function<void()> Create;
    std::function<ZrPtr<IZrAddIn>()> GetAddIn;
    std::function<void()> Finalize;
};

// One fixed row of the compiled-in add-ins: the include-list name, the
// record's file name and the library name of the loader's log lines.
struct TZrCompiledInRow {
    const char* IncludeName;
    const char* FileName;
    const char* LogName;
    // The news and trading loaders log each step.
    bool Verbose;
};
// The ten compiled-in add-ins the include list can name.
const std::vector<TZrCompiledInRow>& CompiledInRows();

// The compiled-in add-ins built into the program: the modules' start-up
// registrations fill it (registerStartup<Module>()); a row of the fixed
// table that no module registered loads nothing.
class TZrCompiledInAddIns {
public:
    // Registers the procedures of one of the fixed rows (name compared
    // ignoring case); a name outside the table is ignored. A later
    // registration of a name replaces the earlier one.
    void Register(const std::string& AIncludeName, TZrCompiledInProcs AProcs);
    // The procedures of a name, or null.
    const TZrCompiledInProcs* Find(const std::string& AIncludeName) const;
    void Clear() { FProcs.clear(); }

private:
    std::map<std::string, TZrCompiledInProcs> FProcs;  // upper-case names
};
// The program's table.
TZrCompiledInAddIns& CompiledInAddIns();

}  // namespace shell

// Loads the plain support libraries and runs the compiled-in add-ins of the
// include list. Owned by the add-in manager; main thread.
class TStaticAddInHelper {
public:
    TStaticAddInHelper(shell::TZrStaticAddInLists ALists, const shell::TZrCompiledInAddIns& ATable);
    ~TStaticAddInHelper();

    // The plain libraries, from the program's folder by full path; a library
    // that does not load is skipped.
    void LoadStaticDLL();
    // Runs the compiled-in add-ins of the include list, in list order,
    // leaving out the names of the exclude list.
    void LoadALLStaticModule();
    // Unloads the plain libraries, last first.
    void FreeStaticDLL();
    std::size_t StaticCount() const { return FHandles.size(); }

    const shell::TZrStaticAddInLists& Lists() const { return FLists; }
    IZrContext* Context() const { return FContext; }
    void SetContext(IZrContext* AValue) { FContext = AValue; }
    TZrAddInManager* AddInManager() const { return FAddInManager; }
    void SetAddInManager(TZrAddInManager* AValue) { FAddInManager = AValue; }

private:
    void LoadCompiledInAddIn(const std::string& AName);

    std::vector<std::unique_ptr<platform::DynLib>> FHandles;
    shell::TZrStaticAddInLists FLists;
    const shell::TZrCompiledInAddIns& FTable;
    IZrContext* FContext = nullptr;
    TZrAddInManager* FAddInManager = nullptr;
};
