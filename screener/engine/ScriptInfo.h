#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "screener/engine/NativeClass.h"
#include "screener/engine/Variant.h"

// What a compiled script knows of its routines: names, arguments and their
// passing, the result variable, the instruction that begins each routine and
// where each variable was declared. The compiler fills it; a host may read or
// write a variable of the routine that is running. Names compare ignoring the
// case of a-z only.
namespace screener::engine {

class TQEScript;
class TQEScriptInfo;
class TQERoutineInfo;

class TQEVariableInfo {
public:
    TQEVariableInfo(TQERoutineInfo& ARoutine, std::int32_t APosition) : routine_(&ARoutine), position_(APosition) {}

    std::u16string VarName;
    std::int32_t DeclarationSourcePos = 0;
    std::int32_t ArgIndex = -1;  // -1 for a local variable
    TQEArgumentModifier Modifier = moNone;

    TQERoutineInfo& Routine() const { return *routine_; }
    // Variables the compiler makes for itself ("#ForStop1").
    bool Internal() const { return !VarName.empty() && VarName[0] == u'#'; }
    // The stack slot relative to the routine's frame: locals count from 0,
    // arguments lie below (negative).
    std::int32_t VarIndex() const;
    // The variable's place on the machine while its routine is the innermost
    // one running; script-information errors otherwise.
    Variant Value() const;
    void SetValue(const Variant& AValue);

private:
    Variant& place(bool AWriting) const;
    TQERoutineInfo* routine_;
    std::int32_t position_;
};

class TQEVariablesInfo {
public:
    explicit TQEVariablesInfo(TQERoutineInfo& ARoutine) : routine_(&ARoutine) {}
    TQEVariableInfo& Add();
    std::int32_t IndexOf(std::u16string_view AName) const;
    // Raises "Variable '%s' not declared in routine '%s'" when missing.
    TQEVariableInfo& VariableByName(std::u16string_view AName) const;
    std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
    TQEVariableInfo& operator[](std::int32_t AIndex) const { return *items_[static_cast<std::size_t>(AIndex)]; }

private:
    TQERoutineInfo* routine_;
    std::vector<std::unique_ptr<TQEVariableInfo>> items_;
};

class TQERoutineInfo {
public:
    explicit TQERoutineInfo(TQEScriptInfo& AScriptInfo) : scriptInfo_(&AScriptInfo), variables_(*this) {}

    TQEScriptInfo& ScriptInfo() const { return *scriptInfo_; }
    TQEVariablesInfo& Variables() { return variables_; }
    const TQEVariablesInfo& Variables() const { return variables_; }
    std::u16string Name;
    std::int32_t DeclarationInstruction = -1;  // the routine's inPrepare
    bool IsFunction = false;
    std::int32_t ArgCount = 0;
    std::int32_t ByRefArgMask = 0;
    std::int32_t ResultIndex = -1;

    // Appends a variable (no look-up of the name); an argument (AArgIndex >=
    // 0) counts in ArgCount and, passed by reference, in ByRefArgMask.
    TQEVariableInfo& DeclareVariable(std::u16string_view AName, std::int32_t ASourcePos, std::int32_t AArgIndex,
                                     TQEArgumentModifier AModifier);
    TQEVariableInfo* VariableByName(std::u16string_view AName) const;
    std::int32_t LocalVarCount() const { return variables_.Count() - ArgCount; }

private:
    TQEScriptInfo* scriptInfo_;
    TQEVariablesInfo variables_;
};

class TQEScriptInfo {
public:
    explicit TQEScriptInfo(TQEScript& AScript) : script_(&AScript) {}

    TQEScript& Script() const { return *script_; }
    bool Loaded = false;
    std::int32_t CodeSize = 0;
    std::int32_t Count() const { return static_cast<std::int32_t>(routines_.size()); }
    TQERoutineInfo& operator[](std::int32_t AIndex) const { return *routines_[static_cast<std::size_t>(AIndex)]; }

    void Clear();
    TQERoutineInfo* RoutineByName(std::u16string_view AName) const;
    std::int32_t IndexOf(std::u16string_view AName) const;
    std::int32_t IndexOfRoutine(const TQERoutineInfo& ARoutine) const;
    // Appends a routine (no look-up of the name).
    TQERoutineInfo& DeclareRoutine(std::u16string_view AName, std::int32_t ADeclInst, bool AIsFunction);

private:
    TQEScript* script_;
    std::vector<std::unique_ptr<TQERoutineInfo>> routines_;
};

}  // namespace screener::engine
