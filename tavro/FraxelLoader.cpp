/*
 * Keeps one library handle and its resolved entry points in a function-local static shared by the
 * three public functions. LoadFraxel fills it, FraxelGetFactor calls through it, and UnloadFraxel
 * clears both flags before it drops the handle. g_fraxelFactors turns true only when init returns
 * nonzero.
 */
#include "tavro/FraxelLoader.h"

#include "platform/dynlib/DynLib.h"

#include <atomic>
#include <string>

namespace tavro {
namespace {

using InitFn = uint8_t (*)(const char* path);
using GetFactorFn = int32_t (*)(const char* code, int32_t fieldId);

struct FraxelState {
    platform::DynLib library;
    InitFn init = nullptr;
    GetFactorFn getFactor = nullptr;
    void* getFactors = nullptr;
    void* freeMemory = nullptr;
    bool loaded = false;
};

FraxelState& state() {
    static FraxelState s;
    return s;
}

}  // namespace

void LoadFraxel(const std::filesystem::path& folder) {
    FraxelState& s = state();
    if (s.loaded)
        return;
    g_fraxelFactors = false;
    try {
        s.library = platform::DynLib(kFraxelLibraryName, folder);
    } catch (const platform::DynLibError&) {
        return;  // the built-in rules apply
    }
    s.init = reinterpret_cast<InitFn>(s.library.findSymbol("Fraxel_InitDecimalPointInformation"));
    s.getFactor = reinterpret_cast<GetFactorFn>(s.library.findSymbol("Fraxel_GetFactor"));
    s.getFactors = s.library.findSymbol("Fraxel_GetFactors");
    s.freeMemory = s.library.findSymbol("Fraxel_FreeHashtableMemory");
    // One missing symbol drops the handle and leaves loaded false, so a later LoadFraxel tries
    // again.
    if (!s.init || !s.getFactor || !s.getFactors || !s.freeMemory) {
        s.library = platform::DynLib();
        return;
    }
    // Set before init runs: after a failed init the library stays loaded, and LoadFraxel returns
    // early until UnloadFraxel is called.
    s.loaded = true;
    std::string rules = (folder / kCodeRuleFile).lexically_normal().string();
    g_fraxelFactors = s.init(rules.c_str()) != 0;
}

void UnloadFraxel() {
    FraxelState& s = state();
    if (!s.loaded)
        return;
    s.loaded = false;
    g_fraxelFactors = false;
    s.library = platform::DynLib();
}

// Calls through the pointer unchecked, so LoadFraxel must have resolved it first.
int32_t FraxelGetFactor(const char* code, uint16_t fieldId) { return state().getFactor(code, fieldId); }

}  // namespace tavro
