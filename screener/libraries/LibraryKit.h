#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "screener/engine/ClassRegistry.h"
#include "screener/engine/ScriptErrors.h"
#include "screener/engine/ScriptLibraries.h"
#include "screener/engine/Scripter.h"
#include "screener/engine/VirtualMachine.h"

// What the script libraries share: registration of routines bound to the
// library instance, the process's one pseudo-random generator, the script
// clock and the array and date helpers several libraries use.
namespace screener::libraries {

using namespace screener::engine;

// A routine body: the machine of the call; the library is the bound object.
using TRoutine = void (*)(void* ALibrary, TQEVirtualMachine& AMachine);

// Defines routines on one class, each bound to the library instance.
class TRoutineRegistrar {
public:
    TRoutineRegistrar(TQEClass& AClass, TQEScripterLibrary& ALibrary) : class_(AClass), library_(&ALibrary) {}
    TQEMethod& operator()(std::string_view AName, std::int32_t AArgCount, TQETypeKind AKind, TRoutine ARoutine) {
        return class_.DefineMethod(AName, AArgCount, AKind, nullptr, TMachineProc{ARoutine, library_});
    }
    TQEClass& Class() const { return class_; }

private:
    TQEClass& class_;
    TQEScripterLibrary* library_;
};

// The library class of T as the declaration every library repeats.
#define QE_LIBRARY_CLASS(TName, TBase)                                         \
    static const TNativeClass& StaticClass() {                                 \
        static const TNativeClass c{#TName, &TBase::StaticClass(), false, {}}; \
        return c;                                                              \
    }                                                                          \
    const TNativeClass& ClassType() const override { return StaticClass(); }   \
    const TQELibraryClass& LibraryClass() const override { return LibraryClassOf<TName>(); }

// The process's pseudo-random generator (seeded once, locked): a number in
// [0, 1). Random, RandG and RandomRange all draw from it.
double ScriptRandom();
// Reseeds it (tests).
void SeedScriptRandom(std::uint64_t ASeed);

// The moment scripts see as now: the screener's clock (UTC+8).
double ScriptNow();

// Array helpers: the element count of a 0-based one-dimensional array (its
// high bound + 1), element i, and a new array of doubles.
std::int32_t ArrayCount(const Variant& AArray);
const Variant& ArrayItem(const Variant& AArray, std::int32_t AIndex);
double ArrayFloat(const Variant& AArray, std::int32_t AIndex);
Variant FloatArray(const std::vector<double>& AValues);
// The elements of a one-dimensional script array as doubles.
std::vector<double> ToFloats(const Variant& AArray);

// Dates (leap years and a month's days are core::format's).
// The day count without its fraction, and the time of day (fraction, positive).
double DatePartOf(double AValue);
double TimePartOf(double AValue);
// Year, month and day of a date-time; a value outside years 1..9999 raises.
void DecodeDateChecked(double AValue, int& AYear, int& AMonth, int& ADay);
// Month arithmetic: the day cut to the target month, the time kept.
double IncMonths(double AValue, std::int32_t AMonths);

}  // namespace screener::libraries
