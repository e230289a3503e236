#include "screener/engine/Script.h"

#include "screener/engine/ScreenerEngine.h"
#include "screener/engine/ScriptErrors.h"
#include "screener/engine/Scripter.h"
#include "screener/engine/VirtualMachine.h"

namespace screener::engine {

namespace {

const char* stackName(TStackType AStack) {
    switch (AStack) {
        case stPendingOperators:
            return "stPendingOperators";
        case stIdentifierList:
            return "stIdentifierList";
        case stContext:
            return "stContext";
    }
    return "";
}

bool isJump(std::uint8_t AOp) { return (AOp >= inJumpIfFalse && AOp <= inJump) || (AOp >= inVarTest && AOp <= inCall); }

}  // namespace

TQEScript::TQEScript(TQECustomScripter& AScripter) : scripter_(&AScripter), scriptInfo_(*this) {
    machines_.push_back(AScripter.CreateMachine(*this));
}

TQEScript::~TQEScript() {
    machines_.clear();
    code_.clear();
}

void TQEScript::SetSourceCode(const std::vector<std::u16string>& ALines) {
    source_ = ALines;
    sourceChanged();
}

void TQEScript::sourceChanged() {
    compiled_ = false;
    parser_.SetStrings(source_);
    scripter_->ClearPCode();
}

void TQEScript::SetCompiled(bool AValue) {
    if (AValue && !compiled_)
        Compile();
    else if (!AValue)
        compiled_ = false;
}

void TQEScript::Clear() {
    // The running machine executes this code in place.
    for (const auto& m : machines_)
        if (m->Running())
            RaiseInternalError("The code of a running script cannot be replaced");
    scriptInfo_.Clear();
    if (machines_.size() > 1)
        machines_.erase(machines_.begin() + 1, machines_.end());
    if (machines_.empty())
        machines_.push_back(scripter_->CreateMachine(*this));
    machines_.front()->Clear();
    labels_.clear();
    labelIndex_.clear();
    ClearStacks();
    code_.clear();
    compiled_ = solvedAddressing_ = expandedDebugInfo_ = false;
    implicitClassRefs_.Clear();
    usedUnits_.clear();
    CurrentRoutine = nullptr;
}

void TQEScript::Compile() {
    scripter_->BeforeCompile();
    Clear();
    TParsingResults results;
    parser_.CheckLanguage(results);
    if (results.Result != srCorrect) {
        std::int32_t row = 0, col = 0;
        GetRowColFromSource(results.MaxInputPos - 1, row, col);
        CompileErrorAt("Syntax error", row, col);
    }
    parser_.ScanSyntaxTree();
    CheckLabelReferences();
    compiled_ = true;
    scriptInfo_.CodeSize = CodeLine() + 1;
    scriptInfo_.Loaded = true;
}

void TQEScript::GetRowColFromSource(std::int32_t APos, std::int32_t& ARow, std::int32_t& ACol) const {
    StringsPosToRowCol(parser_.Strings(), APos, ARow, ACol);
}

void TQEScript::ExpandDebugInfo() {
    if (expandedDebugInfo_)
        return;
    if (!compiled_)
        Compile();
    const std::u16string& text = parser_.Input();
    const auto len = static_cast<std::int32_t>(text.size());
    const auto& lines = parser_.Strings();
    auto at = [&](std::int32_t p) { return p >= 1 && p <= len ? text[static_cast<std::size_t>(p) - 1] : u'\0'; };
    std::int32_t p = 1, r = 1, c = 1;
    for (TSimplifiedCode& ins : code_) {
        // Positions outside the text are taken as its ends.
        const std::int32_t t = std::clamp(ins.vDebugInfo + 1, 1, std::max(1, len));
        while (p < t) {
            ++p;
            if (at(p) == u'\n') {
                ++p;
                ++r;
                c = 1;
            } else {
                ++c;
            }
        }
        while (t < p && p > 1) {
            --p;
            if (at(p) == u'\n') {
                --p;
                --r;
                c = r >= 1 && r <= static_cast<std::int32_t>(lines.size())
                        ? static_cast<std::int32_t>(lines[static_cast<std::size_t>(r) - 1].size()) + 1
                        : 1;
            } else {
                --c;
            }
        }
        ins.vDebugInfo = static_cast<std::int32_t>((static_cast<std::uint32_t>(c) << 20) | (r & 0xFFFFF));
    }
    expandedDebugInfo_ = true;
}

// --- Emission --------------------------------------------------------------------

TSimplifiedCode& TQEScript::AppendInstruction(TInstruction AOpCode) {
    code_.emplace_back();
    code_.back().OpCode = AOpCode;
    return code_.back();
}

TQEScript::Label& TQEScript::label(std::u16string_view AName) {
    const std::u16string key = UpperAscii(AName);
    const auto it = labelIndex_.find(key);
    if (it != labelIndex_.end())
        return labels_[it->second];
    labelIndex_.emplace(key, labels_.size());
    labels_.push_back(Label{std::u16string(AName), -1, {}});
    return labels_.back();
}

void TQEScript::DefineLabel(std::u16string_view AName) {
    Label& l = label(AName);
    l.Address = CodeLine();
    for (const std::int32_t ref : l.Pending)
        code_[static_cast<std::size_t>(ref)].vInteger = l.Address + 1;
    l.Pending.clear();
}

std::int32_t TQEScript::LabelReference(std::u16string_view AName) {
    Label& l = label(AName);
    if (l.Address > -1) {
        if (!code_.empty())
            code_.back().vInteger = l.Address + 1;
        return l.Address + 1;
    }
    if (!code_.empty())
        l.Pending.push_back(CodeLine());
    return 0;
}

void TQEScript::CheckLabelReferences() {
    for (const Label& l : labels_)
        if (!l.Pending.empty())
            CompileError("Unknown method ou subroutine: '" + U8(l.Name) + "'",
                         code_[static_cast<std::size_t>(l.Pending.front())].vDebugInfo);
}

void TQEScript::EmitStoreVariable(const TQEVariableInfo& AVariable) {
    const std::int32_t n = AVariable.VarIndex();
    const bool byRef = AVariable.Modifier == moVar;
    TSimplifiedCode* last = code_.empty() ? nullptr : &code_.back();
    switch (last ? last->OpCode : inPrepare) {
        case inPushInteger:
            last->OpCode = byRef ? inStoreVarRefInteger : inStoreVarInteger;
            last->SetvInteger2(last->vInteger);
            last->vInteger = n;
            last->vString = AVariable.VarName;
            return;
        case inPushDouble:
            last->OpCode = byRef ? inStoreVarRefDouble : inStoreVarDouble;
            last->vInteger = n;
            last->vString = AVariable.VarName;
            return;
        case inPushString:
        case inPushConst:
            last->OpCode = last->OpCode == inPushString ? (byRef ? inStoreVarRefString : inStoreVarString)
                                                        : (byRef ? inStoreVarRefConst : inStoreVarConst);
            last->SetvInteger3(static_cast<std::int32_t>(last->vString.size()));
            last->vString += AVariable.VarName;
            last->vInteger = n;
            return;
        case inPushVar:
            last->OpCode = byRef ? inCopyVarRef : inCopyVar;
            last->SetvInteger2(n);
            last->SetvInteger3(static_cast<std::int32_t>(last->vString.size()));
            last->vString += AVariable.VarName;
            return;
        default:
            break;
    }
    TSimplifiedCode& s = AppendInstruction(byRef ? inStoreVarRef : inStoreVar);
    s.vInteger = n;
    s.vString = AVariable.VarName;
    s.vDebugInfo = parser_.ScanningInputPos();
}

void TQEScript::EmitVariableTest(std::int32_t AVarIndex, std::u16string_view AVarName, std::uint8_t ASense,
                                 std::u16string_view ALabel) {
    TSimplifiedCode* last = code_.empty() ? nullptr : &code_.back();
    switch (last ? last->OpCode : inPrepare) {
        case inPushInteger:
            last->OpCode = inVarTestInteger;
            last->vByte = ASense;
            last->SetvInteger2(AVarIndex);
            last->SetvInteger3(last->vInteger);
            last->vString = AVarName;
            last->vInteger = LabelReference(ALabel);
            return;
        case inPushDouble:
            last->OpCode = inVarTestDouble;
            last->vByte = ASense;
            last->vInteger1 = AVarIndex;
            last->vString = AVarName;
            last->vInteger = LabelReference(ALabel);
            return;
        case inPushString:
            last->OpCode = inVarTestString;
            last->vByte = ASense;
            last->SetvInteger2(AVarIndex);
            last->SetvInteger3(static_cast<std::int32_t>(last->vString.size()));
            last->vString += AVarName;
            last->vInteger = LabelReference(ALabel);
            return;
        case inPushVar:
            last->OpCode = inVarTestVar;
            last->vByte = ASense;
            last->vInteger1 = static_cast<std::int32_t>(last->vString.size());
            last->SetvInteger2(last->vInteger);
            last->SetvInteger3(AVarIndex);
            last->vString += AVarName;
            last->vInteger = LabelReference(ALabel);
            return;
        default:
            break;
    }
    TSimplifiedCode& t = AppendInstruction(inVarTest);
    t.vByte = ASense;
    t.SetvInteger2(AVarIndex);
    t.vString = AVarName;
    t.vDebugInfo = parser_.ScanningInputPos();
    t.vInteger = LabelReference(ALabel);
}

TQEVariableInfo* TQEScript::FindVariable(std::u16string_view AName) {
    if (!CurrentRoutine)
        return nullptr;
    if (TQEVariableInfo* v = CurrentRoutine->VariableByName(AName))
        return v;
    if (scripter_->OptionExplicit)
        CompileError("Undeclared variable '" + U8(AName) + "'", parser_.ScanningInputPos());
    return &CurrentRoutine->DeclareVariable(AName, parser_.ScanningInputPos(), -1, moNone);
}

TQEVariableInfo& TQEScript::DeclareVariable(std::u16string_view AName, std::int32_t AArgIndex,
                                            TQEArgumentModifier AModifier) {
    if (!CurrentRoutine)
        RaiseInternalError("No routine to declare variable '" + U8(AName) + "' in");
    if (CurrentRoutine->VariableByName(AName))
        CompileError("Redeclaration of variable '" + U8(AName) + "'", parser_.ScanningInputPos());
    return CurrentRoutine->DeclareVariable(AName, parser_.ScanningInputPos(), AArgIndex, AModifier);
}

void TQEScript::PushStackElement(TStackType AStack, const Variant& AValue) {
    auto& s = stacks_[AStack];
    const std::int32_t index = AValue.isNull() ? -1 : (s.empty() ? 0 : s.back().Index + 1);
    s.push_back(StackElement{AValue, index});
}

Variant TQEScript::PopStackElement(TStackType AStack) {
    auto& s = stacks_[AStack];
    if (s.empty())
        RaiseRuntimeError(std::string("Empty stack when trying to pop element ") + stackName(AStack));
    Variant v = std::move(s.back().Element);
    s.pop_back();
    return v;
}

const Variant& TQEScript::PeekStackElement(TStackType AStack) const {
    const auto& s = stacks_[AStack];
    if (s.empty())
        RaiseRuntimeError(std::string("Empty stack when trying to pop element ") + stackName(AStack));
    return s.back().Element;
}

bool TQEScript::TopElementIsNull(TStackType AStack) const {
    return !stacks_[AStack].empty() && stacks_[AStack].back().Element.isNull();
}

void TQEScript::ClearStacks() {
    for (auto& s : stacks_)
        s.clear();
}

std::int32_t TQEScript::memberRef(const TQEClass& AClass, std::int32_t AIndex, TMemberKind AKind) const {
    const std::int32_t classIndex = scripter_->Classes().IndexOfClass(&AClass);
    if (classIndex < 0 || classIndex >= (1 << 14) || AIndex < 0 || AIndex > 32767)
        RaiseInternalError("Member reference out of range");
    return AIndex * 4 + (classIndex << 17) + AKind;
}

std::int32_t TQEScript::PropertyGetterRef(const TQEProperty* AProperty) const {
    return AProperty ? memberRef(AProperty->qeClass(), AProperty->qeClass().Properties().IndexOfItem(*AProperty),
                                 mkPropertyRead)
                     : mkPropertyRead;
}

std::int32_t TQEScript::PropertySetterRef(const TQEProperty* AProperty) const {
    return AProperty ? memberRef(AProperty->qeClass(), AProperty->qeClass().Properties().IndexOfItem(*AProperty),
                                 mkPropertyWrite)
                     : mkPropertyWrite;
}

std::int32_t TQEScript::MethodRef(const TQEMethod* AMethod) const {
    return AMethod ? memberRef(AMethod->qeClass(), AMethod->qeClass().Methods().IndexOfItem(*AMethod), mkMethod)
                   : mkMethod;
}

void TQEScript::CompileError(const std::string& AMessage, std::int32_t APos) {
    scripter_->RaiseCompileErrorAt(AMessage, APos);
}

void TQEScript::CompileErrorAt(const std::string& AMessage, std::int32_t ARow, std::int32_t ACol) {
    scripter_->RaiseCompileError(AMessage, ARow, ACol);
}

std::string TQEScript::SourcePositionText(std::int32_t APos) const {
    std::int32_t row = 0, col = 0;
    GetRowColFromSource(APos, row, col);
    return ".\r\nSource position: " + std::to_string(row) + "," + std::to_string(col);
}

std::string TQEScript::InstructionPositionText(const TSimplifiedCode& AInstruction) const {
    if (!expandedDebugInfo_)
        return SourcePositionText(AInstruction.vDebugInfo);
    const auto d = static_cast<std::uint32_t>(AInstruction.vDebugInfo);
    return ".\r\nSource position: " + std::to_string(d & 0xFFFFF) + "," + std::to_string(d >> 20);
}

void TQEScript::ValidateCode() {
    const auto size = static_cast<std::int64_t>(code_.size());
    TQEClasses& classes = scripter_->Classes();
    auto where = [](std::size_t i) { return " of instruction " + std::to_string(i); };
    for (std::size_t i = 0; i < code_.size(); ++i) {
        const TSimplifiedCode& c = code_[i];
        if (c.OpCode >= kInstructionCount)
            RaiseInternalError("Invalid opcode " + std::to_string(c.OpCode) + where(i));
        if (isJump(c.OpCode) && (c.vInteger < 0 || c.vInteger >= size))
            RaiseInternalError("Target " + std::to_string(c.vInteger) + where(i) + " is outside the code");
        if ((c.OpCode == inTryFinally || c.OpCode == inTryExcept) &&
            (c.vInteger < 0 || c.vInteger >= size || c.vInteger2() < 0 || c.vInteger2() > size))
            RaiseInternalError("Target" + where(i) + " is outside the code");
        if ((c.OpCode == inPushConst || c.OpCode == inStoreVarConst || c.OpCode == inStoreVarRefConst) &&
            c.vByte >= kScriptConstantCount)
            RaiseInternalError("Invalid constant " + std::to_string(c.vByte) + where(i));
        if (c.OpCode != inCallProc && c.OpCode != inCallClassProc)
            continue;
        if (c.OpCode == inCallProc && (c.vInteger < -1 || c.vInteger >= scripter_->DefaultInstances().Count()))
            RaiseInternalError("Invalid default instance " + std::to_string(c.vInteger) + where(i));
        if (c.OpCode == inCallClassProc && (c.vInteger < -1 || c.vInteger >= classes.Count()))
            RaiseInternalError("Invalid class " + std::to_string(c.vInteger) + where(i));
        const std::int32_t r = c.vInteger3();
        const std::int32_t kind = r & 3;
        const bool bare = r == mkPropertyRead || r == mkPropertyWrite || r == mkMethod;
        if (kind == 0 || r < 0 || (bare && c.OpCode == inCallClassProc))
            RaiseInternalError("Invalid member reference " + std::to_string(r) + where(i));
        if (bare)
            continue;
        const std::int32_t cls = r >> 17, index = (r >> 2) & 32767;
        if (cls >= classes.Count() ||
            index >= (kind == mkMethod ? classes[cls].Methods().Count() : classes[cls].Properties().Count()))
            RaiseInternalError("Member reference " + std::to_string(r) + where(i) + " is outside the registry");
    }
}

}  // namespace screener::engine
