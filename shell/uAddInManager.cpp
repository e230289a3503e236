/*
 * Brings up add-ins from shared libraries and takes them down again. GetAddIns reads the filter
 * and then runs EnumAddIns, directly or through a handler. That passes library names to
 * LoadAddInLibrary, which opens the library, asks it for its add-in, checks the filter and
 * registers it under RunGuarded. Accepted records collect in FList, whose order also decides the
 * reverse order of teardown. FreeAddIns unregisters and finalises but keeps the records; the
 * destructor detaches the context and unloads, and unregisters nothing itself, so FreeAddIns
 * belongs before it.
 */
#include "shell/uAddInManager.h"

#include <link.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <system_error>

#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/log/uZrFrameLog.h"
#include "platform/dynlib/DynLib.h"
#include "platform/dynlib/VersionNote.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"

using platform::text::asciiEqualNoCase;
using platform::text::asciiUpper;

// Defined here because the header only forward-declares DynLib, and destroying the unique_ptr to
// it needs the complete type.
TZrAddInRec::TZrAddInRec() = default;
TZrAddInRec::~TZrAddInRec() = default;

namespace shell {

std::string GetFileVersionText(const std::filesystem::path& AFileName) { return platform::ReadVersionNote(AFileName); }

TStringList ListLoadedModules() {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // The loader reports the main program with an empty name, so its path is taken from /proc
    // instead and the callback skips empty names.
    files.push_back(std::filesystem::read_symlink("/proc/self/exe", ec));
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            if (info->dlpi_name && *info->dlpi_name)
                static_cast<std::vector<std::filesystem::path>*>(data)->emplace_back(info->dlpi_name);
            // Zero keeps the iteration going; any other value would end it.
            return 0;
        },
        &files);
    // Both sides of the comparison are canonical, so a bin folder reached through a symlink still
    // matches.
    const std::filesystem::path bin = std::filesystem::weakly_canonical(platform::paths::binDir(), ec);
    TStringList lines;
    for (const auto& f : files) {
        const std::filesystem::path file = std::filesystem::weakly_canonical(f, ec);
        // Only files directly in bin pass; one in a subfolder of bin has another parent and is
        // left out.
        if (ec || file.parent_path() != bin)
            continue;
        lines.push_back(file.filename().string() + " (" + GetFileVersionText(file) + ")");
    }
    return lines;
}

}  // namespace shell

TZrAddInManager::TZrAddInManager(IZrContext* AContext, shell::TZrStaticAddInLists ALists,
                                 const shell::TZrCompiledInAddIns& ATable)
    : FContext(AContext), FHelper(std::move(ALists), ATable) {
    FHelper.SetContext(AContext);
    FHelper.SetAddInManager(this);
}

TZrAddInManager::~TZrAddInManager() {
    while (!FList.empty()) {
        // The record leaves the list before its add-in is called, so a call back into the manager
        // no longer finds it there.
        std::unique_ptr<TZrAddInRec> rec = std::move(FList.back());
        FList.pop_back();
        try {
            if (rec->FAddIn)
                rec->FAddIn->SetContext(nullptr);
        } catch (const std::exception& e) {
            Log("[FreeAddIn] " + rec->FFileName + ": " + e.what());
        }
        // The add-in's code lives in the library, so the reference has to go while FHandle still
        // keeps that library loaded.
        rec->FAddIn = nullptr;
        // Dropping the record unloads a library add-in's library.
    }
    FHelper.FreeStaticDLL();
}

const std::filesystem::path& TZrAddInManager::BinFolder() const {
    if (FBinFolder.empty()) {
        // Resolved once per process, on the first call without a folder of its own; a later change
        // of the install root does not show here. Being static, it can be returned by reference.
        static const std::filesystem::path bin = platform::paths::binDir();
        return bin;
    }
    return FBinFolder;
}

void TZrAddInManager::ProcessMessages() const {
    if (FProcessMessages)
        FProcessMessages();
}

void TZrAddInManager::Log(const std::string& ALine) const {
    if (FLog) {
        FLog(ALine);
        return;
    }
    try {
        GetHQLog().AddLog(ALine, "", true);
    } catch (const std::exception&) {
        // A log line that cannot be written is dropped.
    }
}

void TZrAddInManager::ReadFilter() {
    ZrPtr<IZrCache> cache = FContext ? FContext->GetCache() : nullptr;
    ZrPtr<IZrTextValue> filter = zrCacheGet<IZrTextValue>(cache.get(), shell::kAddInListKey);
    // Without a cached filter FAddInList stays null, which Accepts reads as no restriction.
    if (!filter)
        return;
    FAddInList = std::make_unique<TStringList>();
    // Lines are trimmed and blank ones dropped: " A ", "" and "B" give the two entries "A" and
    // "B". A text of blank lines gives an empty list, which accepts everything.
    for (std::string& line : platform::text::splitLines(filter->GetText()))
        if (!platform::text::trim(line).empty())
            FAddInList->push_back(std::string(platform::text::trim(line)));
}

bool TZrAddInManager::Accepts(IZrAddIn* AAddIn) const {
    if (!AAddIn)
        return false;
    if (!FAddInList || FAddInList->empty())
        return true;
    const std::string description = AAddIn->GetDescription();
    return std::any_of(FAddInList->begin(), FAddInList->end(),
                       [&](const std::string& d) { return asciiEqualNoCase(d, description); });
}

void TZrAddInManager::GetAddIns() {
    if (FLoaded)
        return;
    ReadFilter();
    ProcessMessages();
    // A handler takes over the loading completely: unless it calls EnumAddIns, nothing is loaded.
    if (OnBeginLoadAddIns)
        OnBeginLoadAddIns(this);
    else
        EnumAddIns(this);
    if (OnEndLoadAddIns)
        OnEndLoadAddIns(this);
    // Set last, so Loaded() is still false inside both handlers, and stays false if one of them
    // raises.
    FLoaded = true;
}

void TZrAddInManager::EnumAddIns(void*) {
    FHelper.LoadStaticDLL();

    // Sorted ignoring case, duplicates dropped.
    TStringList dynamic = FHelper.Lists().DynamicLoadList;
    // unique drops only neighbours, so the sort must ignore case just as the comparison below
    // does. "b.dll", "A.dll", "a.DLL" become two entries; which spelling of the first survives is
    // not fixed.
    std::sort(dynamic.begin(), dynamic.end(),
              [](const std::string& a, const std::string& b) { return platform::text::asciiCompareNoCase(a, b) < 0; });
    dynamic.erase(std::unique(dynamic.begin(), dynamic.end(),
                              [](const std::string& a, const std::string& b) { return asciiEqualNoCase(a, b); }),
                  dynamic.end());
    for (const std::string& name : dynamic) {
        LoadAddInLibrary(BinFolder() / name, name);
        // Tested after a load, so the library in progress is finished first. Returning here also
        // skips the static modules and the assistants.
        if (FNeedShutdown)
            return;
    }

    FHelper.LoadALLStaticModule();

    // Assistants load last, in list order, with neither sorting nor removal of duplicates.
    for (const std::string& name : FHelper.Lists().AssistantList)
        LoadAddInLibrary(BinFolder() / name, name);
}

void TZrAddInManager::AddOneAddIn(std::unique_ptr<TZrAddInRec> ALPAddInRec) {
    if (ALPAddInRec)
        FList.push_back(std::move(ALPAddInRec));
}

// ARec must already hold its add-in and library, since the cleanup after a failure works from
// them.
bool TZrAddInManager::RunGuarded(TZrAddInRec& ARec, const std::function<void()>& ASteps) {
    std::string reason;
    try {
        ASteps();
        return true;
    } catch (const std::exception& e) {
        reason = e.what();
    } catch (...) {
        reason = "unknown exception";
    }
    Log("[GetAddIn] " + ARec.FFileName + " failed: " + reason);
    // Each cleanup step is guarded on its own, so one that raises does not keep the later ones
    // from running.
    auto attempt = [&](const char* AStep, const std::function<void()>& AF) {
        try {
            AF();
        } catch (const std::exception& e) {
            Log(std::string("[GetAddIn] ") + AStep + " " + ARec.FFileName + ": " + e.what());
        } catch (...) {
            Log(std::string("[GetAddIn] ") + AStep + " " + ARec.FFileName + ": unknown exception");
        }
    };
    // Moved into a local, the reference is released at the end of this block, before finalisation.
    // The unregister calls run even if SetContext was the step that raised, so an add-in must bear
    // being unregistered before it registered.
    if (ZrPtr<IZrAddIn> addIn = std::move(ARec.FAddIn)) {
        attempt("UnRegisterAutoEvents", [&] { addIn->UnRegisterAutoEvents(); });
        attempt("UnRegisterCommands", [&] { addIn->UnRegisterCommands(); });
        attempt("SetContext", [&] { addIn->SetContext(nullptr); });
    }
    // A procedure stored in the record wins; the library's export is looked up only without one.
    if (ARec.FFinalizationProc)
        attempt("AddInFinalization", ARec.FFinalizationProc);
    else if (ARec.FHandle)
        if (auto fin = reinterpret_cast<TZrAddinFinalizationProc>(ARec.FHandle->findSymbol(kAddinFinalizationExport)))
            attempt("AddInFinalization", fin);
    return false;
}

void TZrAddInManager::LoadAddInLibrary(const std::filesystem::path& AFileName, const std::string& AName) {
    // The session library is bound at link time and never loaded as an add-in.
    if (asciiUpper(AFileName.string()).find("SESSION.DLL") != std::string::npos)
        return;
    ProcessMessages();
    Log("[GetAddIn] Begin :" + AFileName.string());
    std::unique_ptr<platform::DynLib> lib;
    try {
        lib = std::make_unique<platform::DynLib>(AFileName.filename().string(), AFileName.parent_path());
    } catch (const platform::DynLibError& e) {
        Log("[GetAddIn] " + e.detail());
    }
    // The number is the address of the DynLib object, or 0 when opening failed.
    Log("[GetAddIn] Handle :" + std::to_string(lib ? reinterpret_cast<std::uintptr_t>(lib.get()) : 0));
    Log("[GetAddIn] End :");
    if (!lib)
        return;
    auto getAddIn = reinterpret_cast<TZrGetAddInProc>(lib->findSymbol(kGetAddInExport));
    if (!getAddIn)
        return;

    // Opening the library is not part of the measured time.
    const auto start = std::chrono::steady_clock::now();
    ZrPtr<IZrAddIn> addIn;
    try {
        getAddIn(addIn.put());
    } catch (...) {
        Log("[GetAddIn] GetAddIn raised: " + AFileName.string());
        // addIn is declared after lib and so is destroyed first, while the library is still
        // loaded.
        return;
    }
    if (Accepts(addIn.get())) {
        auto rec = std::make_unique<TZrAddInRec>();
        rec->FFileName = AName;
        // Read before lib moves into the record below, after which lib is null.
        rec->FVersion = shell::GetFileVersionText(lib->path());
        if (rec->FVersion.empty())
            rec->FVersion = "0.0.0.0";
        rec->FAddIn = std::move(addIn);
        rec->FHandle = std::move(lib);
        const bool ok = RunGuarded(*rec, [&] {
            // The handler runs inside the guard, so an exception from it rejects the add-in like a
            // failed registration.
            if (OnBeginLoadOneAddIn)
                OnBeginLoadOneAddIn(this, rec.get());
            rec->FAddIn->SetContext(FContext);
            rec->FAddIn->RegisterCommands();
            rec->FAddIn->RegisterAutoEvents();
        });
        if (ok) {
            // The pointer stays valid after the move, as the list owns the record on the heap and
            // growing it moves only the unique_ptr.
            TZrAddInRec* added = rec.get();
            FList.push_back(std::move(rec));
            if (OnEndLoadOneAddIn)
                OnEndLoadOneAddIn(this, added);
        }
    }
    // Not accepted: the add-in is released before its library unloads.
    addIn = nullptr;
    lib.reset();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    Log("动态加载" + AFileName.string() + "插件耗时:" + std::to_string(ms.count()));
}

void TZrAddInManager::FreeAddIns() {
    auto attempt = [&](const std::string& AWhat, const std::function<void()>& AF) {
        try {
            AF();
        } catch (const std::exception& e) {
            Log("[FreeAddIn] " + AWhat + ": " + e.what());
        } catch (...) {
            Log("[FreeAddIn] " + AWhat + ": unknown exception");
        }
    };
    // Two passes, so that every add-in is unregistered before the first one is finalised.
    for (auto it = FList.rbegin(); it != FList.rend(); ++it) {
        TZrAddInRec& rec = **it;
        // A record without an add-in has nothing to unregister but still takes part in the
        // finalisation pass.
        if (!rec.FAddIn)
            continue;
        Log("[FreeAddIn] UnRegisterAutoEvents Dll:" + rec.FFileName);
        attempt(rec.FFileName, [&] { rec.FAddIn->UnRegisterAutoEvents(); });
        Log("[FreeAddIn] UnRegisterCommands Dll:" + rec.FFileName);
        attempt(rec.FFileName, [&] { rec.FAddIn->UnRegisterCommands(); });
    }
    Log("[FreeAddIn] UnRegisterAutoEvents And UnRegisterCommands Done");
    for (auto it = FList.rbegin(); it != FList.rend(); ++it) {
        TZrAddInRec& rec = **it;
        if (rec.FFinalizationProc) {
            attempt(rec.FFileName, rec.FFinalizationProc);
            // Written even when the procedure raised, because attempt logs the exception and
            // swallows it.
            Log("[FreeAddIn] AddInFinalization(FFinalizationProc) DLL:" + rec.FFileName);
        } else if (rec.FHandle) {
            if (auto fin =
                    reinterpret_cast<TZrAddinFinalizationProc>(rec.FHandle->findSymbol(kAddinFinalizationExport))) {
                attempt(rec.FFileName, fin);
                Log("[FreeAddIn] AddInFinalization(GetProcAddress) DLL:" + rec.FFileName);
            }
        }
    }
    Log("[FreeAddIn] AddInFinalization Done");
}
