#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/contracts/IAddIn.h"
#include "core/contracts/ZrTypes.h"
#include "shell/uZrLoadStaticAddIns.h"

class IZrContext;
namespace platform {
class DynLib;
}

// One loaded add-in. A library add-in holds its library; a compiled-in one
// holds its finalisation procedure instead.
struct TZrAddInRec {
    std::unique_ptr<platform::DynLib> FHandle;
    std::string FFileName;
    std::string FVersion;
    ZrPtr<IZrAddIn> FAddIn;
    std::function<void()> FFinalizationProc;

    TZrAddInRec();
    ~TZrAddInRec();
};
using PZrAddInRec = TZrAddInRec*;
using TZrLoadOneAddInEvent = std::function<void(void* Sender, PZrAddInRec AAddIn)>;
using TZrAddInNotifyEvent = std::function<void(void* Sender)>;

namespace shell {

// Cache key of the filter: an IZrTextValue holding the accepted add-in
// descriptions, one per line; an empty text accepts every add-in.
inline constexpr const char* kAddInListKey = "__ADDINLIST";

// The file version of a library ("0.0.0.0" kept by callers for none).
std::string GetFileVersionText(const std::filesystem::path& AFileName);
// One line per program or library of this process that lies in the
// installation's bin folder: "name (version)".
TStringList ListLoadedModules();

}  // namespace shell

// Loads the add-ins in a fixed order, keeps one record per add-in and
// unregisters, finalises and unloads them in reverse order. The
// application object owns it. Main thread.
//
// An add-in that raises while it is handed the context or registers its
// commands and auto events is logged, unregistered, released and unloaded;
// loading goes on with the next one.
class TZrAddInManager {
public:
    TZrAddInManager(IZrContext* AContext, shell::TZrStaticAddInLists ALists = shell::TZrStaticAddInLists::Load({}),
                    const shell::TZrCompiledInAddIns& ATable = shell::CompiledInAddIns());
    // Releases the add-ins and unloads the libraries, last first.
    ~TZrAddInManager();
    TZrAddInManager(const TZrAddInManager&) = delete;
    TZrAddInManager& operator=(const TZrAddInManager&) = delete;

    // Loads every add-in once; a second call does nothing. The loading runs
    // in the OnBeginLoadAddIns handler (the progress window calls EnumAddIns),
    // or here when no handler is set.
    void GetAddIns();
    // The loading itself.
    void EnumAddIns(void* ASender);
    void AddOneAddIn(std::unique_ptr<TZrAddInRec> ALPAddInRec);
    // Stops loading after the current dynamic add-in.
    void Shutdown() { FNeedShutdown = true; }
    bool NeedShutdown() const { return FNeedShutdown; }
    // Unregisters every add-in, then finalises every add-in; last first.
    void FreeAddIns();
    std::int32_t Count() const { return static_cast<std::int32_t>(FList.size()); }
    TZrAddInRec* Item(std::int32_t AIndex) const { return FList.at(static_cast<std::size_t>(AIndex)).get(); }
    bool Loaded() const { return FLoaded; }

    TStaticAddInHelper& StaticHelper() { return FHelper; }
    IZrContext* Context() const { return FContext; }

    // Where the libraries are loaded from (the program's folder unless set).
    void SetBinFolder(std::filesystem::path AValue) { FBinFolder = std::move(AValue); }
    const std::filesystem::path& BinFolder() const;
    // What runs pending messages between two add-ins (the Qt loop's).
    void SetProcessMessages(std::function<void()> AValue) { FProcessMessages = std::move(AValue); }
    void ProcessMessages() const;
    // Where the loader's lines go (the frame log unless set).
    void SetLog(std::function<void(const std::string&)> AValue) { FLog = std::move(AValue); }
    void Log(const std::string& ALine) const;

    TZrAddInNotifyEvent OnBeginLoadAddIns;
    TZrAddInNotifyEvent OnEndLoadAddIns;
    TZrLoadOneAddInEvent OnBeginLoadOneAddIn;
    TZrLoadOneAddInEvent OnEndLoadOneAddIn;

    // Loads one library add-in by full path; AName is the record's file name.
    void LoadAddInLibrary(const std::filesystem::path& AFileName, const std::string& AName);
    // Runs the steps that hand an add-in the context and let it register;
    // when they raise, the add-in is logged, unregistered, released and
    // finalised, and the result is false (the caller drops the record, which
    // unloads its library).
    bool RunGuarded(TZrAddInRec& ARec, const std::function<void()>& ASteps);
    // Whether the filter lets the add-in in.
    bool Accepts(IZrAddIn* AAddIn) const;

private:
    void ReadFilter();

    IZrContext* FContext;
    bool FLoaded = false;
    std::vector<std::unique_ptr<TZrAddInRec>> FList;
    std::unique_ptr<TStringList> FAddInList;
    bool FNeedShutdown = false;
    TStaticAddInHelper FHelper;
    std::filesystem::path FBinFolder;
    std::function<void()> FProcessMessages;
    std::function<void(const std::string&)> FLog;
};
