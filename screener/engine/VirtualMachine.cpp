#include "screener/engine/VirtualMachine.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "core/format/ZrFormat.h"
#include "outside/tools/Tools.h"
#include "screener/engine/BreakPoints.h"
#include "screener/engine/FloatControl.h"
#include "screener/engine/MachineOps.h"
#include "screener/engine/Script.h"
#include "screener/engine/ScriptErrors.h"
#include "screener/engine/Scripter.h"

namespace screener::engine {

namespace {

std::string hex32(std::int32_t v) {
    char b[16];
    std::snprintf(b, sizeof b, "%X", static_cast<std::uint32_t>(v));
    return b;
}

std::string classNameOf(const std::exception& e) {
    if (dynamic_cast<const EQEScripterRuntime*>(&e))
        return "EQEScripterRuntime";
    if (dynamic_cast<const EQEInternalError*>(&e))
        return "EQEInternalError";
    if (dynamic_cast<const EQEDefinitionError*>(&e))
        return "EQEDefinitionError";
    if (dynamic_cast<const EQEScriptInfoError*>(&e))
        return "EQEScriptInfoError";
    if (dynamic_cast<const EAbort*>(&e))
        return "EAbort";
    if (dynamic_cast<const EConvertError*>(&e))
        return "EConvertError";
    return "Exception";
}

int isoWeek(double ADate) {
    const auto n = static_cast<std::int64_t>(std::floor(ADate));
    const std::int64_t weekday = ((n % 7 + 7 + 5) % 7) + 1;  // 1899-12-30 was a Saturday (6)
    const double thursday = static_cast<double>(n - weekday + 4);
    int y = 0, m = 0, d = 0;
    core::format::DecodeDate(thursday, y, m, d);
    return static_cast<int>((thursday - core::format::EncodeDate(y, 1, 1)) / 7) + 1;
}

}  // namespace

TQEVirtualMachine::TQEVirtualMachine(TQEScript& AScript)
    : script_(&AScript), breakPoints_(std::make_unique<TQEScriptBreakPoints>(*this)) {
    computeProcs_ = MachineOps::Table();
}

// The breakpoints put their instructions back while the machine is whole.
TQEVirtualMachine::~TQEVirtualMachine() { breakPoints_->Clear(); }

TQECustomScripter& TQEVirtualMachine::Scripter() const { return script_->Scripter(); }

// --- The stack ---------------------------------------------------------------------

void TQEVirtualMachine::stackOverflow() const { RaiseRuntimeError("Stack overflow"); }

Variant& TQEVirtualMachine::Slot(std::int32_t AIndex) {
    if (AIndex < 0 || AIndex >= kStackSize)
        throw Exception("Stack slot " + std::to_string(AIndex) + " is outside the stack");
    touch(AIndex);
    return stack_[static_cast<std::size_t>(AIndex)];
}

void TQEVirtualMachine::push(const Variant& AValue) {
    if (stackTop_ >= kStackSize)
        stackOverflow();
    touch(stackTop_);
    stack_[static_cast<std::size_t>(stackTop_++)] = AValue;
}

void TQEVirtualMachine::push(Variant&& AValue) {
    if (stackTop_ >= kStackSize)
        stackOverflow();
    touch(stackTop_);
    stack_[static_cast<std::size_t>(stackTop_++)] = std::move(AValue);
}

Variant TQEVirtualMachine::pop() {
    if (stackTop_ <= 0)
        throw Exception("Stack underflow");
    return std::move(stack_[static_cast<std::size_t>(--stackTop_)]);
}

void TQEVirtualMachine::drop(std::int32_t ACount) {
    if (ACount < 0 || ACount > stackTop_)
        throw Exception("Stack underflow");
    stackTop_ -= ACount;
}

Variant& TQEVirtualMachine::top() {
    if (stackTop_ <= 0)
        throw Exception("Stack underflow");
    touch(stackTop_ - 1);
    return stack_[static_cast<std::size_t>(stackTop_) - 1];
}

TSimplifiedCode* TQEVirtualMachine::InstructionAt(std::int32_t AAddress) {
    auto& code = script_->Code();
    if (AAddress >= 0 && AAddress < static_cast<std::int32_t>(code.size()))
        return &code[static_cast<std::size_t>(AAddress)];
    if (AAddress >= kBreakCopyBase)
        if (TQEScriptBreakPoint* b = breakPoints_->ById(AAddress - kBreakCopyBase))
            return &b->OriginalInst;
    return nullptr;
}

TSimplifiedCode& TQEVirtualMachine::instruction(std::int32_t AAddress) {
    if (TSimplifiedCode* c = InstructionAt(AAddress))
        return *c;
    RaiseRuntimeError("Undefined instruction");
}

// A break instruction continues with its saved copy; a copy continues after
// the instruction it stands for.
void TQEVirtualMachine::resetStack() {
    Variant::ResetAll(std::span<Variant>(stack_.data(), static_cast<std::size_t>(touched_)), true);
    touched_ = 0;
}

std::int32_t TQEVirtualMachine::nextOf(std::int32_t AAddress, const TSimplifiedCode& AInstruction) const {
    std::int32_t at = AAddress;
    if (at >= kBreakCopyBase) {
        const TQEScriptBreakPoint* b = breakPoints_->ById(at - kBreakCopyBase);
        if (!b)
            return -1;
        at = b->BreakInst;
    }
    // Only breaks this machine's list made count: loaded code may hold inert ones.
    if (AInstruction.OpCode == inBreakPoint && AInstruction.vProc.Data == breakPoints_.get())
        if (const TQEScriptBreakPoint* b = breakPoints_->ById(AInstruction.vInteger); b && b->BreakInst == at)
            return b->CopyAddress();
    return at + 1 < static_cast<std::int32_t>(script_->Code().size()) ? at + 1 : -1;
}

// --- Running ------------------------------------------------------------------------

void TQEVirtualMachine::SolveAbsoluteAddressing() {
    if (!script_->Compiled())
        script_->Compile();
    script_->ValidateCode();
    TQECustomScripter& s = Scripter();
    for (TSimplifiedCode& c : script_->Code()) {
        c.Compute = computeProcs_[c.OpCode];
        c.Instance = nullptr;
        c.Class = nullptr;
        if (c.OpCode == inCallProc) {
            if (c.vInteger >= 0)
                c.Instance = s.DefaultInstances()[c.vInteger].Instance;
            c.vProc = MachineOps::MemberProc(s, c.vInteger3(), true);
        } else if (c.OpCode == inCallClassProc) {
            if (c.vInteger >= 0)
                c.Class = &s.Classes()[c.vInteger];
            c.vProc = MachineOps::MemberProc(s, c.vInteger3(), false);
        }
    }
    script_->SetSolvedAddressing(true);
}

void TQEVirtualMachine::prepareToRun() {
    if (!script_->Compiled())
        script_->Compile();
    if (!script_->SolvedAddressing())
        SolveAbsoluteAddressing();
}

void TQEVirtualMachine::recordError(const std::exception& AError) {
    lastExceptionMessage_ = AError.what();
    lastExceptionHelpContext_ = 0;
    lastExceptionClassName_ = classNameOf(AError);
}

void TQEVirtualMachine::reportError(const std::exception& AError) {
    const TSimplifiedCode& c = instruction(current_);
    std::string dump;
    for (std::int32_t i = 0; i < 4 && stackTop_ - 1 - i >= 0; ++i) {
        if (i > 0)
            dump += ",";
        dump += U8(ValueDebugText(stack_[static_cast<std::size_t>(stackTop_ - 1 - i)]));
    }
    if (stackTop_ > 4)
        dump += ",...";
    RaiseRuntimeError(std::string(AError.what()) + " when evaluating instruction " + (InstructionName(c.OpCode) + 2) +
                      " ($" + hex32(c.vInteger) + ",$" + hex32(c.vByte) + ",$" + hex32(c.vInteger2()) + ",$" +
                      hex32(c.vInteger3()) + ",'" + U8(c.vString) + "').\r\nStack content is: [" + dump + "]" +
                      script_->InstructionPositionText(c));
}

std::int32_t TQEVirtualMachine::frameLoop(std::int32_t AInputCount) {
    FrameGuard guard(*this);
    if (AInputCount < 0 || AInputCount > stackTop_)
        throw Exception("Stack underflow");
    const std::int32_t top = stackTop_, base = stackBase_, input = inputBase_, output = outputBase_,
                       offset = inputOffset_, prepare = prepare_, next = next_;
    auto restore = [&]() -> std::int32_t {
        if (!halted_)
            next_ = next;
        const std::int32_t count = stackTop_ - top;
        prepare_ = prepare;
        stackTop_ = top;
        stackBase_ = base;
        inputBase_ = input;
        outputBase_ = output;
        inputOffset_ = offset;
        return count;
    };
    inputBase_ = top - AInputCount;
    inputOffset_ = 0;
    stackBase_ = top;
    auto& code = script_->Code();
    try {
        while (current_ >= 0) {
            if (++executed_ > InstructionBudget && InstructionBudget > 0)
                RaiseRuntimeError("The script ran past its budget of " + std::to_string(InstructionBudget) +
                                  " instructions");
            if (pastDeadline())
                break;
            const auto n = static_cast<std::int32_t>(code.size());
            // Plain code runs straight on; break instructions and their copies take the long way.
            if (current_ < n && code[static_cast<std::size_t>(current_)].OpCode != inBreakPoint) {
                TSimplifiedCode& c = code[static_cast<std::size_t>(current_)];
                next_ = current_ + 1 < n ? current_ + 1 : -1;
                c.Compute(*this, c);
            } else {
                TSimplifiedCode& c = instruction(current_);
                next_ = nextOf(current_, c);
                c.Compute(*this, c);
            }
            if (paused_.load(std::memory_order_relaxed))
                waitWhilePaused();
            current_ = next_;
        }
    } catch (const EAbort& e) {
        recordError(e);
        restore();
        throw;
    } catch (const EQEScripterRuntime& e) {
        recordError(e);
        restore();
        throw;
    } catch (const std::exception& e) {
        recordError(e);
        try {
            reportError(e);
        } catch (...) {
            restore();
            throw;
        }
    }
    return restore();
}

bool TQEVirtualMachine::pastDeadline() {
    if (deadline_ == 0 || executed_ % kTimeCheckStep != 0)
        return false;
    const platform::Clock& clock = TimeSource ? *TimeSource : platform::systemClock();
    if (clock.nowMs() < deadline_)
        return false;
    // Halted again at each check: what a native routine runs after the
    // halt (a nested run) ends too.
    timedOut_ = true;
    Halt();
    return true;
}

void TQEVirtualMachine::runUntil(std::int32_t AStop) {
    while (next_ >= 0 && next_ != AStop) {
        if (++executed_ > InstructionBudget && InstructionBudget > 0)
            RaiseRuntimeError("The script ran past its budget of " + std::to_string(InstructionBudget) +
                              " instructions");
        if (pastDeadline())
            return;
        step();
        if (paused_.load(std::memory_order_relaxed))
            waitWhilePaused();
    }
}

void TQEVirtualMachine::step() {
    current_ = next_;
    TSimplifiedCode& c = instruction(current_);
    next_ = nextOf(current_, c);
    c.Compute(*this, c);
}

void TQEVirtualMachine::beginRun(bool AOutermost) {
    lastExceptionMessage_.clear();
    lastExceptionHelpContext_ = 0;
    lastExceptionClassName_.clear();
    halted_ = false;
    running_ = true;
    if (AOutermost) {
        executed_ = 0;
        timedOut_ = false;
        deadline_ = TimeBudgetMs > 0 ? (TimeSource ? *TimeSource : platform::systemClock()).nowMs() + TimeBudgetMs : 0;
        next_ = -1;
        if (OnRunningChanged)
            OnRunningChanged();
        resetStack();
        stackTop_ = 0;
    }
}

void TQEVirtualMachine::endRun(bool AOutermost) {
    if (AOutermost) {
        deadline_ = 0;
        resetStack();
        stackTop_ = 0;
        currentOleObject_ = Variant();
        running_ = false;
        if (OnRunningChanged)
            OnRunningChanged();
    }
    SetPaused(false);
}

// The registers of a native call in progress, kept across a nested run so
// the routine that started it finds its arguments and results again.
struct TQEVirtualMachine::SavedRegisters {
    explicit SavedRegisters(TQEVirtualMachine& AMachine)
        : m(AMachine),
          object(m.currentObject_),
          cls(m.currentClass_),
          ole(m.currentOleObject_),
          argBase(m.currentInputArgBase_),
          argCount(m.currentInputArgCount_),
          indexBase(m.currentArrayIndexBase_),
          indexCount(m.currentArrayIndexCount_),
          outputIndex(m.currentOutputArgIndex_),
          outputBase(m.outputBase_),
          current(m.current_),
          stackTop(m.stackTop_) {
        // The arguments and results of a native call in progress lie above
        // the top: a nested run starts above them, so they are still there after it.
        if (m.prepare_ >= 0)
            m.stackTop_ = std::max(m.stackTop_, std::min(m.currentOutputArgIndex_, kStackSize));
    }
    ~SavedRegisters() {
        m.currentObject_ = object;
        m.currentClass_ = cls;
        m.currentOleObject_ = ole;
        m.currentInputArgBase_ = argBase;
        m.currentInputArgCount_ = argCount;
        m.currentArrayIndexBase_ = indexBase;
        m.currentArrayIndexCount_ = indexCount;
        m.currentOutputArgIndex_ = outputIndex;
        m.outputBase_ = outputBase;
        m.current_ = current;
        if (m.prepare_ >= 0)
            m.stackTop_ = stackTop;
    }
    TQEVirtualMachine& m;
    TObject* object;
    TQEClass* cls;
    Variant ole;
    std::int32_t argBase, argCount, indexBase, indexCount, outputIndex, outputBase, current, stackTop;
};

Variant TQEVirtualMachine::runEntry(std::int32_t AEntry, std::int32_t AInputCount, bool AOutermost,
                                    std::int32_t AFrameTop) {
    (void)AOutermost;
    const auto& code = script_->Code();
    const std::int32_t locals = std::max(0, code[static_cast<std::size_t>(AEntry)].vInteger);
    current_ = AEntry;
    const std::int32_t count = frameLoop(AInputCount);
    Variant result = Variant::Null();
    if (count == locals + 1) {
        result = Slot(AFrameTop + locals).deref();
    } else if (count > locals + 1) {
        std::vector<Variant> items;
        items.reserve(static_cast<std::size_t>(count - locals));
        for (std::int32_t i = 0; i < count - locals; ++i)
            items.push_back(Slot(AFrameTop + locals + i).deref());
        result = Variant::ArrayOf(std::move(items));
    }
    return result;
}

Variant TQEVirtualMachine::ExecuteSubroutine(std::u16string_view ALabel, const Variant& AInput) {
    prepareToRun();
    const auto& code = script_->Code();
    if (code.empty())
        return Variant::Null();
    std::int32_t entry = ALabel.empty() ? 0 : InstructionByLabel(ALabel);
    if (code[static_cast<std::size_t>(entry)].OpCode == inJump)
        entry = code[static_cast<std::size_t>(entry)].vInteger;
    const bool outermost = prepare_ < 0;
    // A script's rounding, mask and flags end with its outermost run.
    std::optional<TFloatStateGuard> floatState;
    if (outermost)
        floatState.emplace();
    FrameGuard nested(*this);
    SavedRegisters keep(*this);
    beginRun(outermost);
    try {
        const std::int32_t before = stackTop_;
        const Variant& input = AInput.deref();
        if (input.isArray()) {
            for (const Variant& v : input.items())
                push(v);
        } else if (!input.isNull()) {
            push(input);
        }
        const std::int32_t inputs = stackTop_ - before;
        Variant result = runEntry(entry, inputs, outermost, stackTop_);
        drop(inputs);
        endRun(outermost);
        return result;
    } catch (...) {
        endRun(outermost);
        throw;
    }
}

Variant TQEVirtualMachine::ExecuteSubroutine(std::u16string_view ALabel) {
    return ExecuteSubroutine(ALabel, Variant::Null());
}

Variant TQEVirtualMachine::ExecuteSubroutine(std::u16string_view ALabel, std::span<const THostArg> AArgs) {
    prepareToRun();
    const bool outermost = prepare_ < 0;
    // A script's rounding, mask and flags end with its outermost run.
    std::optional<TFloatStateGuard> floatState;
    if (outermost)
        floatState.emplace();
    FrameGuard nested(*this);
    SavedRegisters keep(*this);
    // A nested run continues its caller afterwards, unless it halted.
    const std::int32_t callerNext = next_;
    if (outermost) {
        resetStack();
        stackTop_ = 0;
        executed_ = 0;
    }
    const std::int32_t before = stackTop_;
    auto popInputs = [&] {
        // Host variables must not stay reachable from slots above the top.
        while (stackTop_ > before)
            stack_[static_cast<std::size_t>(--stackTop_)] = Variant();
    };
    auto finish = [&] {
        if (!outermost && !halted_)
            next_ = callerNext;
        if (outermost) {
            currentOleObject_ = Variant();
            running_ = false;
            if (OnRunningChanged)
                OnRunningChanged();
        }
        SetPaused(false);
        if (outermost) {
            resetStack();
            stackTop_ = 0;
        }
    };
    try {
        for (const THostArg& a : AArgs)
            push(a.Variable ? Variant::Ref(a.Variable) : a.Value);
        const auto& code = script_->Code();
        std::int32_t entry = code.empty() ? -1 : (ALabel.empty() ? 0 : InstructionByLabel(ALabel));
        next_ = -1;
        if (entry >= 0 && code[static_cast<std::size_t>(entry)].OpCode == inJump)
            entry = code[static_cast<std::size_t>(entry)].vInteger;
        if (entry < 0) {
            popInputs();
            finish();
            return Variant::Null();
        }
        if (code[static_cast<std::size_t>(entry)].OpCode != inPrepare)
            RaiseRuntimeError("Invalid subroutine call. Entry point should be a \"Prepare\" instruction");
        lastExceptionMessage_.clear();
        lastExceptionHelpContext_ = 0;
        lastExceptionClassName_.clear();
        halted_ = false;
        running_ = true;
        if (outermost && OnRunningChanged)
            OnRunningChanged();
        Variant result = runEntry(entry, stackTop_ - before, outermost, stackTop_);
        popInputs();
        finish();
        return result;
    } catch (...) {
        popInputs();
        finish();
        throw;
    }
}

Variant TQEVirtualMachine::Execute(const Variant& AInput) { return ExecuteSubroutine(u"", AInput); }

Variant TQEVirtualMachine::Execute() { return Execute(Variant::Null()); }

void TQEVirtualMachine::Clear() {
    breakPoints_->Clear();
    running_ = false;
}

void TQEVirtualMachine::Halt() {
    {
        std::lock_guard<std::mutex> g(pauseLock_);
        current_ = -1;
        next_ = -1;
        halted_ = true;
    }
    pauseChanged_.notify_all();
    SetPaused(false);
}

void TQEVirtualMachine::SetRunning(bool AValue) {
    if (AValue == running_)
        return;
    if (AValue)
        Execute(Variant::Null());
    else
        Halt();
}

void TQEVirtualMachine::SetPaused(bool AValue) {
    {
        std::lock_guard<std::mutex> g(pauseLock_);
        if (paused_ == AValue)
            return;
        paused_ = AValue;
    }
    pauseChanged_.notify_all();
    if (OnPauseChanged)
        OnPauseChanged();
}

std::int32_t TQEVirtualMachine::InstructionByLabel(std::u16string_view ALabel) const {
    const auto& code = script_->Code();
    for (std::size_t i = 0; i < code.size(); ++i)
        if (code[i].OpCode == inPrepare && SameName(code[i].vString, ALabel))
            return static_cast<std::int32_t>(i);
    RaiseRuntimeError("Subroutine '" + U8(ALabel) + "' not exists on script");
}

std::u16string TQEVirtualMachine::CurrentMethodName() const {
    const TSimplifiedCode* c = running_ ? const_cast<TQEVirtualMachine*>(this)->InstructionAt(current_) : nullptr;
    if (!c)
        return {};
    return (c->OpCode == inCallProc || c->OpCode == inCallClassProc) && c->vSmallInt == 1 ? c->vString
                                                                                          : std::u16string();
}

std::u16string TQEVirtualMachine::CurrentPropertyName() const {
    const TSimplifiedCode* c = running_ ? const_cast<TQEVirtualMachine*>(this)->InstructionAt(current_) : nullptr;
    if (!c)
        return {};
    return (c->OpCode == inCallProc || c->OpCode == inCallClassProc) && c->vSmallInt != 1 ? c->vString
                                                                                          : std::u16string();
}

// --- The native routine contract ---------------------------------------------------

std::int32_t TQEVirtualMachine::frameInput(std::int32_t AIndex) const {
    if (AIndex < 0 || AIndex >= currentInputArgCount_)
        throw Exception("Argument " + std::to_string(AIndex) + " was not passed");
    return currentInputArgBase_ + AIndex;
}

Variant TQEVirtualMachine::GetInputArg(std::int32_t AIndex) const {
    return stack_[static_cast<std::size_t>(frameInput(AIndex))].deref();
}

Variant TQEVirtualMachine::GetInputArgAsNumeric(std::int32_t AIndex) const {
    Variant v = GetInputArg(AIndex);
    if (v.isNumeric())
        return Variant(ValueToFloat(v));
    if (v.type() == VarType::Date)
        return Variant(v.rawDouble());
    return v;
}

std::u16string TQEVirtualMachine::GetInputArgAsString(std::int32_t AIndex) const { return ToText(GetInputArg(AIndex)); }

std::int32_t TQEVirtualMachine::GetInputArgAsInteger(std::int32_t AIndex) const {
    return ValueToInteger(GetInputArg(AIndex));
}

bool TQEVirtualMachine::GetInputArgAsBoolean(std::int32_t AIndex) const { return GetInputArgAsInteger(AIndex) != 0; }

double TQEVirtualMachine::GetInputArgAsFloat(std::int32_t AIndex) const { return ValueToFloat(GetInputArg(AIndex)); }

double TQEVirtualMachine::GetInputArgAsDateTime(std::int32_t AIndex) const { return ToDateTime(GetInputArg(AIndex)); }

std::uint16_t TQEVirtualMachine::GetInputArgAsDTPart(std::int32_t AIndex, TDtPart APart) const {
    const double d = GetInputArgAsDateTime(AIndex);
    if (!(std::fabs(d) < 3e6))  // years 1 to 9999 and a margin; NaN too
        throw EConvertError("Invalid date " + U8(ToText(Variant(d))));
    int y = 0, mo = 0, day = 0, h = 0, mi = 0, s = 0, ms = 0;
    core::format::DecodeDate(d, y, mo, day);
    core::format::DecodeTime(d, h, mi, s, ms);
    switch (APart) {
        case dtYear:
            return static_cast<std::uint16_t>(y);
        case dtMonth:
            return static_cast<std::uint16_t>(mo);
        case dtWeek:
            return static_cast<std::uint16_t>(isoWeek(d));
        case dtDay:
            return static_cast<std::uint16_t>(day);
        case dtHour:
            return static_cast<std::uint16_t>(h);
        case dtMinute:
            return static_cast<std::uint16_t>(mi);
        case dtSecond:
            return static_cast<std::uint16_t>(s);
        case dtMSecond:
            return static_cast<std::uint16_t>(ms);
    }
    return 0;
}

double TQEVirtualMachine::IncInputArgInDtPart(std::int32_t AIndex, std::int32_t AIncValue, TDtPart APart) const {
    const double d = GetInputArgAsDateTime(AIndex);
    switch (APart) {
        case dtYear:
            return tools::DateAdd(d, tools::dpYear, AIncValue);
        case dtMonth:
            return tools::DateAdd(d, tools::dpMonth, AIncValue);
        case dtWeek:
            return tools::DateAdd(d, tools::dpDay, 7.0 * AIncValue);
        case dtDay:
            return tools::DateAdd(d, tools::dpDay, AIncValue);
        case dtHour:
            return tools::DateAdd(d, tools::dpHour, AIncValue);
        case dtMinute:
            return tools::DateAdd(d, tools::dpMinute, AIncValue);
        case dtSecond:
            return tools::DateAdd(d, tools::dpSecond, AIncValue);
        case dtMSecond:
            return tools::DateAdd(d, tools::dpMillisecond, AIncValue);
    }
    return d;
}

Variant& TQEVirtualMachine::GetInputArgRef(std::int32_t AIndex) {
    Variant& slot = stack_[static_cast<std::size_t>(frameInput(AIndex))];
    if (!slot.isByRef())
        RaiseRuntimeError("Input argument must be ref type!");
    return slot.deref();
}

Variant& TQEVirtualMachine::GetInputArgAddress(std::int32_t AIndex) {
    Variant& slot = stack_[static_cast<std::size_t>(frameInput(AIndex))];
    return slot.isByRef() ? slot.deref() : slot;
}

void TQEVirtualMachine::SetInputArg(std::int32_t AIndex, const Variant& AValue) {
    Variant& slot = stack_[static_cast<std::size_t>(frameInput(AIndex))];
    if (!slot.isByRef())
        RaiseRuntimeError("Method expects argument " + std::to_string(AIndex) + " as variable reference");
    slot.deref() = AValue.deref();
}

void TQEVirtualMachine::SetInputArgIfByRef(std::int32_t AIndex, const Variant& AValue) {
    Variant& slot = stack_[static_cast<std::size_t>(frameInput(AIndex))];
    if (slot.isByRef())
        slot.deref() = AValue.deref();
}

void TQEVirtualMachine::ReturnOutputArg(const Variant& AValue) {
    if (currentOutputArgIndex_ < 0 || currentOutputArgIndex_ >= kStackSize)
        stackOverflow();
    touch(currentOutputArgIndex_);
    stack_[static_cast<std::size_t>(currentOutputArgIndex_++)] = AValue.deref();
}

Variant TQEVirtualMachine::GetArrayIndex(std::int32_t ADim) const {
    if (ADim < 0 || ADim >= currentArrayIndexCount_)
        throw Exception("Array index " + std::to_string(ADim) + " was not passed");
    return stack_[static_cast<std::size_t>(currentArrayIndexBase_ + ADim)];
}

}  // namespace screener::engine
