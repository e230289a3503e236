/*
 * Builds the routine and variable records of a script and maps a variable to its live stack slot.
 * A routine is appended first, then its variables, with no check for duplicate names. The lists
 * hold their records through unique_ptr, so references to them survive further appends, until
 * Clear destroys them. Reading and writing a value share one look-up, which demands that the
 * routine be running.
 */
#include "screener/engine/ScriptInfo.h"

#include "screener/engine/Script.h"
#include "screener/engine/ScriptErrors.h"
#include "screener/engine/Scripter.h"
#include "screener/engine/VirtualMachine.h"

namespace screener::engine {

// Arguments have to be declared before locals, because the position counts both. With ArgCount 2,
// positions 0, 1 and 2 give slots -2, -1 and 0, and the result is final only once all arguments
// are declared.
std::int32_t TQEVariableInfo::VarIndex() const { return position_ - routine_->ArgCount; }

Variant& TQEVariableInfo::place(bool AWriting) const {
    const TQERoutineInfo& r = *routine_;
    TQEScript* script = r.ScriptInfo().Script().Scripter().CurrentScript();
    TQEVirtualMachine* m = script ? script->VirtualMachine() : nullptr;
    // Without a machine the index is -1, so the range check below also covers that case before the
    // code is indexed.
    const std::int32_t prepare = m ? m->PrepareInstruction() : -1;
    if (!m || prepare < 0 || prepare >= static_cast<std::int32_t>(script->Code().size()))
        RaiseScriptInfoError("Variable '" + U8(VarName) + "' is only available while routine '" + U8(r.Name) +
                             "' is running");
    const TSimplifiedCode& p = script->Code()[static_cast<std::size_t>(prepare)];
    // The running routine is recognised by the name its inPrepare carries, not by the identity of
    // its record.
    if (p.OpCode != inPrepare || !SameName(p.vString, r.Name)) {
        if (AWriting)
            RaiseScriptInfoError("Variable '" + U8(VarName) + "' is not available during execution of routine '" +
                                 U8(p.vString) + "'");
        RaiseScriptInfoError("Variable '" + U8(VarName) + "' of routine '" + U8(r.Name) +
                             "' is not available during execution of routine '" + U8(p.vString) + "'");
    }
    // The slot the compiled code uses: arguments lie below the frame base.
    return m->Slot(m->StackBase() + VarIndex());
}

Variant TQEVariableInfo::Value() const { return place(false); }

void TQEVariableInfo::SetValue(const Variant& AValue) { place(true) = AValue; }

TQEVariableInfo& TQEVariablesInfo::Add() {
    // Count() is taken before the push, so a variable's position equals its index in the list,
    // starting at 0.
    items_.push_back(std::make_unique<TQEVariableInfo>(*routine_, Count()));
    return *items_.back();
}

std::int32_t TQEVariablesInfo::IndexOf(std::u16string_view AName) const {
    return FirstIndexByName(items_, AName, [](const auto& v) -> const std::u16string& { return v->VarName; });
}

TQEVariableInfo& TQEVariablesInfo::VariableByName(std::u16string_view AName) const {
    const std::int32_t i = IndexOf(AName);
    if (i < 0)
        RaiseScriptInfoError("Variable '" + U8(AName) + "' not declared in routine '" + U8(routine_->Name) + "'");
    return *items_[static_cast<std::size_t>(i)];
}

TQEVariableInfo& TQERoutineInfo::DeclareVariable(std::u16string_view AName, std::int32_t ASourcePos,
                                                 std::int32_t AArgIndex, TQEArgumentModifier AModifier) {
    TQEVariableInfo& v = variables_.Add();
    v.VarName = AName;
    v.DeclarationSourcePos = ASourcePos;
    v.ArgIndex = AArgIndex;
    v.Modifier = AModifier;
    if (AArgIndex >= 0) {
        ++ArgCount;
        // Argument 2 passed by reference sets bit 2, adding 4 to the mask; the modulo keeps the
        // shift count within 0 to 31.
        if (AModifier == moVar)
            ByRefArgMask |= static_cast<std::int32_t>(1u << (AArgIndex % 32));
    }
    return v;
}

TQEVariableInfo* TQERoutineInfo::VariableByName(std::u16string_view AName) const {
    const std::int32_t i = variables_.IndexOf(AName);
    return i < 0 ? nullptr : &variables_[i];
}

// Destroys the routines along with their variables, so pointers obtained earlier must not be used
// afterwards. CodeSize keeps its value.
void TQEScriptInfo::Clear() {
    Loaded = false;
    routines_.clear();
}

std::int32_t TQEScriptInfo::IndexOf(std::u16string_view AName) const {
    return FirstIndexByName(routines_, AName, [](const auto& r) -> const std::u16string& { return r->Name; });
}

// Compares addresses, so routines that share a name are told apart.
std::int32_t TQEScriptInfo::IndexOfRoutine(const TQERoutineInfo& ARoutine) const {
    for (std::size_t i = 0; i < routines_.size(); ++i)
        if (routines_[i].get() == &ARoutine)
            return static_cast<std::int32_t>(i);
    return -1;
}

TQERoutineInfo* TQEScriptInfo::RoutineByName(std::u16string_view AName) const {
    const std::int32_t i = IndexOf(AName);
    return i < 0 ? nullptr : routines_[static_cast<std::size_t>(i)].get();
}

TQERoutineInfo& TQEScriptInfo::DeclareRoutine(std::u16string_view AName, std::int32_t ADeclInst, bool AIsFunction) {
    routines_.push_back(std::make_unique<TQERoutineInfo>(*this));
    TQERoutineInfo& r = *routines_.back();
    r.Name = AName;
    r.DeclarationInstruction = ADeclInst;
    r.IsFunction = AIsFunction;
    return r;
}

}  // namespace screener::engine
