#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "screener/engine/ClassRegistry.h"
#include "screener/engine/Instructions.h"
#include "screener/engine/ScriptInfo.h"
#include "screener/engine/SyntaxParser.h"
#include "screener/engine/Variant.h"

// A script: its source, its parser, its compiled code, the description of its
// routines and its virtual machines. Compiling checks the source with the
// parser and scans the tree, whose rule events (set by the language) emit
// code through the operations below. Code saves to and loads from a stream.
namespace screener::engine {

class TQECustomScripter;
class TQEVirtualMachine;

enum TStackType : std::uint8_t { stPendingOperators, stIdentifierList, stContext };

struct TQEUsedUnit {
    std::u16string UnitName;
    bool IsDefault = false;
};

class TQEScript {
public:
    explicit TQEScript(TQECustomScripter& AScripter);
    virtual ~TQEScript();
    TQEScript(const TQEScript&) = delete;
    TQEScript& operator=(const TQEScript&) = delete;

    virtual void Clear();
    virtual void Compile();
    // The code stream: a 92-byte header, class references, used units and
    // one record per instruction (see CodeStream.cpp for the layout).
    virtual void LoadCodeFromStream(std::string_view AStream);
    virtual void SaveCodeToStream(std::string& AStream);
    void LoadCodeFromFile(const std::filesystem::path& AFileName);
    void SaveCodeToFile(const std::filesystem::path& AFileName);

    // Turns every instruction's source offset into column x 2^20 + row.
    void ExpandDebugInfo();
    void GetRowColFromSource(std::int32_t APos, std::int32_t& ARow, std::int32_t& ACol) const;

    TQECustomScripter& Scripter() const { return *scripter_; }
    TQESyntaxParser& Parser() { return parser_; }
    TQEScriptInfo& ScriptInfo() { return scriptInfo_; }
    std::vector<std::unique_ptr<TQEVirtualMachine>>& VirtualMachines() { return machines_; }
    // The default machine (item 0), none when there is no machine.
    TQEVirtualMachine* VirtualMachine() const { return machines_.empty() ? nullptr : machines_.front().get(); }
    const std::vector<std::u16string>& SourceCode() const { return source_; }
    void SetSourceCode(const std::vector<std::u16string>& ALines);
    bool Compiled() const { return compiled_; }
    void SetCompiled(bool AValue);
    bool SolvedAddressing() const { return solvedAddressing_; }
    void SetSolvedAddressing(bool AValue) { solvedAddressing_ = AValue; }
    bool ExpandedDebugInfo() const { return expandedDebugInfo_; }
    std::vector<TSimplifiedCode>& Code() { return code_; }
    std::int32_t FirstInstruction() const { return code_.empty() ? -1 : 0; }
    TQEClassRefs& ImplicitClassRefs() { return implicitClassRefs_; }
    std::vector<TQEUsedUnit>& UsedUnits() { return usedUnits_; }

    // Checks what a loaded or compiled code may not hold (opcodes outside the
    // set, targets outside the code, constants, class and member references
    // outside the registry); raises an internal error naming the fault.
    void ValidateCode();

    // --- Code emission (the language compiler) ---------------------------------
    TSimplifiedCode& AppendInstruction(TInstruction AOpCode);
    std::int32_t CodeLine() const { return static_cast<std::int32_t>(code_.size()) - 1; }
    TSimplifiedCode& LastInstruction() { return code_.back(); }
    void DefineLabel(std::u16string_view AName);
    // The target number of a placed label (also written into the last
    // instruction's vInteger), or 0 and a pending reference.
    std::int32_t LabelReference(std::u16string_view AName);
    void CheckLabelReferences();
    void EmitStoreVariable(const TQEVariableInfo& AVariable);
    void EmitVariableTest(std::int32_t AVarIndex, std::u16string_view AVarName, std::uint8_t ASense,
                          std::u16string_view ALabel);
    TQEVariableInfo* FindVariable(std::u16string_view AName);
    TQEVariableInfo& DeclareVariable(std::u16string_view AName, std::int32_t AArgIndex, TQEArgumentModifier AModifier);
    void PushStackElement(TStackType AStack, const Variant& AValue);
    void PushNullElement(TStackType AStack) { PushStackElement(AStack, Variant::Null()); }
    Variant PopStackElement(TStackType AStack);
    const Variant& PeekStackElement(TStackType AStack) const;
    bool StackIsEmpty(TStackType AStack) const { return stacks_[AStack].empty(); }
    bool TopElementIsNull(TStackType AStack) const;
    void ClearStacks();
    std::int32_t PropertyGetterRef(const TQEProperty* AProperty) const;
    std::int32_t PropertySetterRef(const TQEProperty* AProperty) const;
    std::int32_t MethodRef(const TQEMethod* AMethod) const;
    TSimplifiedCode UnpatchedInstruction(const TSimplifiedCode& AInstruction) const;
    [[noreturn]] void CompileError(const std::string& AMessage, std::int32_t APos);
    [[noreturn]] void CompileErrorAt(const std::string& AMessage, std::int32_t ARow, std::int32_t ACol);
    // ".\r\nSource position: row,col" of a source offset.
    std::string SourcePositionText(std::int32_t APos) const;
    // The same of an instruction, whatever form its debug field has.
    std::string InstructionPositionText(const TSimplifiedCode& AInstruction) const;
    TQERoutineInfo* CurrentRoutine = nullptr;

private:
    struct StackElement {
        Variant Element;
        std::int32_t Index;
    };
    struct Label {
        std::u16string Name;
        std::int32_t Address = -1;
        std::vector<std::int32_t> Pending;  // referring instructions
    };
    Label& label(std::u16string_view AName);
    void sourceChanged();
    std::int32_t memberRef(const TQEClass& AClass, std::int32_t AIndex, TMemberKind AKind) const;

    TQECustomScripter* scripter_;
    TQESyntaxParser parser_;
    std::vector<std::unique_ptr<TQEVirtualMachine>> machines_;
    std::vector<StackElement> stacks_[3];
    std::vector<Label> labels_;
    std::unordered_map<std::u16string, std::size_t> labelIndex_;
    std::vector<std::u16string> source_;
    std::vector<TSimplifiedCode> code_;
    TQEScriptInfo scriptInfo_;
    bool compiled_ = false;
    bool solvedAddressing_ = false;
    bool expandedDebugInfo_ = false;
    TQEClassRefs implicitClassRefs_;
    std::vector<TQEUsedUnit> usedUnits_;
};

}  // namespace screener::engine
