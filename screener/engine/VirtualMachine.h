#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>

#include "platform/time/Clock.h"
#include "screener/engine/Instructions.h"
#include "screener/engine/Variant.h"

// The script machine: a stack machine over script values with a fixed stack
// of 3000 slots, per-routine frames, native calls into the registry and
// protected blocks. Every push, pop and slot access is checked against the
// stack; nesting (routine calls, protected blocks, nested runs) is bounded,
// so endless recursion ends in the runtime error "Stack overflow" and leaves
// the machine idle. One machine serves one thread at a time.
//
// Native routine contract: a routine registered in the registry receives the
// machine, reads its arguments by position (GetInputArg...), gives a result
// with ReturnOutputArg and writes by-reference arguments with SetInputArg.
namespace screener::engine {

class TQEScript;
class TQECustomScripter;
class TQEClass;
class TObject;
class TQEScriptBreakPoints;

enum TDtPart : std::uint8_t { dtYear, dtMonth, dtWeek, dtDay, dtHour, dtMinute, dtSecond, dtMSecond };

// A host argument of ExecuteSubroutine: a value, or a variable of the host
// that the script can write back (it must outlive the call).
struct THostArg {
    THostArg(Variant AValue) : Value(std::move(AValue)) {}
    static THostArg Var(Variant& AVariable) {
        THostArg a{Variant()};
        a.Variable = &AVariable;
        return a;
    }
    Variant Value;
    Variant* Variable = nullptr;
};

class TQEVirtualMachine {
public:
    static constexpr std::int32_t kStackSize = 3000;
    // Routine calls, protected blocks and nested runs in progress at once.
    static constexpr std::int32_t kDefaultMaxNesting = 1000;

    explicit TQEVirtualMachine(TQEScript& AScript);
    virtual ~TQEVirtualMachine();
    TQEVirtualMachine(const TQEVirtualMachine&) = delete;
    TQEVirtualMachine& operator=(const TQEVirtualMachine&) = delete;

    TQEScript& Script() const { return *script_; }
    TQECustomScripter& Scripter() const;

    virtual void SolveAbsoluteAddressing();
    virtual Variant Execute(const Variant& AInput);
    virtual Variant Execute();
    void Clear();
    // Runs the routine whose inPrepare carries ALabel (any letter case); an
    // empty label runs from the first instruction. An array input gives its
    // elements as the inputs, Null none, anything else one. The result: Null
    // when the routine left nothing above its locals, the value it left, or an
    // array of the values it left.
    Variant ExecuteSubroutine(std::u16string_view ALabel, const Variant& AInput);
    Variant ExecuteSubroutine(std::u16string_view ALabel);
    Variant ExecuteSubroutine(std::u16string_view ALabel, std::span<const THostArg> AArgs);
    // Ends the run after the running instruction (finally blocks still run).
    void Halt();

    // --- Native routine contract -------------------------------------------------
    Variant GetInputArg(std::int32_t AIndex) const;
    Variant GetInputArgAsNumeric(std::int32_t AIndex) const;
    std::u16string GetInputArgAsString(std::int32_t AIndex) const;
    std::int32_t GetInputArgAsInteger(std::int32_t AIndex) const;
    bool GetInputArgAsBoolean(std::int32_t AIndex) const;
    double GetInputArgAsFloat(std::int32_t AIndex) const;
    double GetInputArgAsDateTime(std::int32_t AIndex) const;
    std::uint16_t GetInputArgAsDTPart(std::int32_t AIndex, TDtPart APart) const;
    double IncInputArgInDtPart(std::int32_t AIndex, std::int32_t AIncValue, TDtPart APart) const;
    Variant& GetInputArgRef(std::int32_t AIndex);
    Variant& GetInputArgAddress(std::int32_t AIndex);
    void SetInputArg(std::int32_t AIndex, const Variant& AValue);
    void SetInputArgIfByRef(std::int32_t AIndex, const Variant& AValue);
    void ReturnOutputArg(const Variant& AValue);
    Variant GetArrayIndex(std::int32_t ADim) const;
    // How many arguments the native call in progress was given.
    std::int32_t InputArgCount() const { return currentInputArgCount_; }
    // How many indexes the native call in progress was given.
    std::int32_t ArrayIndexCount() const { return currentArrayIndexCount_; }

    // The object of the native call in progress (none for class calls) and the class.
    TObject* CurrentObject() const { return currentObject_; }
    TQEClass* CurrentClass() const { return currentClass_; }
    const Variant& CurrentOleObject() const { return currentOleObject_; }
    std::int32_t InstructionByLabel(std::u16string_view ALabel) const;
    std::u16string CurrentMethodName() const;
    std::u16string CurrentPropertyName() const;

    std::int32_t CurrentInstruction() const { return current_; }
    std::int32_t NextInstruction() const { return next_; }
    void SetNextInstruction(std::int32_t AInstruction) { next_ = AInstruction; }
    std::int32_t PrepareInstruction() const { return prepare_; }
    // The instruction at a code address or a breakpoint's copy address; none
    // outside both.
    TSimplifiedCode* InstructionAt(std::int32_t AAddress);
    bool Halted() const { return halted_; }
    bool Running() const { return running_; }
    // True starts a full run (Execute with Null) when idle; false halts.
    void SetRunning(bool AValue);
    bool Paused() const { return paused_; }
    void SetPaused(bool AValue);

    // --- Debugging ------------------------------------------------------------------
    TQEScriptBreakPoints& BreakPoints() const { return *breakPoints_; }
    // Compiles, resolves and expands the debug information when needed, so
    // instructions carry their rows and breakpoints copy resolved code.
    void PrepareDebugging();
    // The first instruction on the 1-based row; -1 when none.
    std::int32_t InstructionByLine(std::int32_t ARow);
    // The stepping operations do nothing unless the machine is paused.
    void DebugTraceInto();
    void DebugStepOver();
    void DebugTraceIntoLine();
    void DebugStepOverLine();
    void DebugRunUntilReturn();
    void DebugRunToPoint(std::int32_t AInstruction);
    void DebugRunToLine(std::int32_t ARow);
    // True when a breakpoint was removed, false when one was set (or none given).
    bool DebugToggleBreakPoint(std::int32_t AInstruction);
    // The row's instruction (-1 when none) after toggling its breakpoint.
    std::int32_t DebugToggleBreakLine(std::int32_t ARow);
    // The row of the next instruction; -1 when none.
    std::int32_t DebugExecutionLine();
    const std::string& LastExceptionMessage() const { return lastExceptionMessage_; }
    std::int32_t LastExceptionHelpContext() const { return lastExceptionHelpContext_; }
    const std::string& LastExceptionClassName() const { return lastExceptionClassName_; }

    std::function<void()> OnDebugHook;
    std::function<void()> OnPauseChanged;
    std::function<void()> OnRunningChanged;
    std::int32_t MaxNesting = kDefaultMaxNesting;
    // Instructions one outermost run may carry out before it ends with a
    // run-time error (0: no limit), so a host can stop a looping script.
    std::int64_t InstructionBudget = 0;
    // Instructions carried out since the outermost run began.
    std::int64_t InstructionCount() const { return executed_; }
    // Milliseconds one outermost run may take (0: no limit) on TimeSource
    // (the machine's steady clock when null): the step loop reads the time
    // every kTimeCheckStep instructions and halts a run past it, so no
    // thread watches the machine. A native routine that blocks is not cut
    // short.
    std::int64_t TimeBudgetMs = 0;
    const platform::Clock* TimeSource = nullptr;
    static constexpr std::int64_t kTimeCheckStep = 256;
    // The last outermost run was halted at its time budget.
    bool TimedOut() const { return timedOut_; }

    // The slot of local 0 of the running routine, and a slot (checked).
    std::int32_t StackBase() const { return stackBase_; }
    Variant& Slot(std::int32_t AIndex);

private:
    friend struct MachineOps;
    friend class TQEScriptBreakPoints;
    // Counts routine frames, protected blocks and nested runs in progress.
    struct FrameGuard {
        explicit FrameGuard(TQEVirtualMachine& AMachine) : m(AMachine) {
            if (++m.nesting_ > m.MaxNesting) {
                --m.nesting_;
                m.stackOverflow();
            }
        }
        ~FrameGuard() { --m.nesting_; }
        FrameGuard(const FrameGuard&) = delete;
        FrameGuard& operator=(const FrameGuard&) = delete;
        TQEVirtualMachine& m;
    };
    struct SavedRegisters;

    // Pushes, pops and slot access, checked against the stack.
    void push(const Variant& AValue);
    void push(Variant&& AValue);
    Variant pop();
    void drop(std::int32_t ACount);
    Variant& top();
    Variant& local(std::int32_t AIndex) { return Slot(stackBase_ + AIndex); }
    [[noreturn]] void stackOverflow() const;
    // Clears the slots a run may have written (to Null) and releases what they held.
    void resetStack();
    void touch(std::int32_t AIndex) {
        if (AIndex >= touched_)
            touched_ = AIndex + 1;
    }

    // True (the run halted) once the outermost run is past its deadline.
    bool pastDeadline();
    std::int32_t frameLoop(std::int32_t AInputCount);
    // Runs instructions until the next one is AStop or none (protected blocks).
    void runUntil(std::int32_t AStop);
    Variant runEntry(std::int32_t AEntry, std::int32_t AInputCount, bool AOutermost, std::int32_t AFrameTop);
    void beginRun(bool AOutermost);
    void endRun(bool AOutermost);
    void prepareToRun();
    void recordError(const std::exception& AError);
    [[noreturn]] void reportError(const std::exception& AError);
    std::int32_t nextOf(std::int32_t AAddress, const TSimplifiedCode& AInstruction) const;
    TSimplifiedCode& instruction(std::int32_t AAddress);
    // Runs the instruction at next_ as the current one.
    void step();
    void waitWhilePaused();
    bool waiting();
    std::int32_t frameInput(std::int32_t AIndex) const;

    TQEScript* script_;
    TObject* currentObject_ = nullptr;
    TQEClass* currentClass_ = nullptr;
    Variant currentOleObject_;
    std::array<Variant, kStackSize> stack_;
    std::int32_t stackTop_ = 0;
    // Slots from here up hold Null: resets clear only what lies below (the
    // whole stack at first).
    std::int32_t touched_ = kStackSize;
    std::int32_t stackBase_ = 0;
    std::int32_t inputBase_ = 0;
    std::int32_t outputBase_ = 0;
    std::int32_t inputOffset_ = 0;
    std::int32_t currentInputArgBase_ = 0;
    std::int32_t currentInputArgCount_ = 0;
    std::int32_t currentArrayIndexBase_ = 0;
    std::int32_t currentArrayIndexCount_ = 0;
    std::int32_t currentOutputArgIndex_ = 0;
    std::int32_t next_ = -1;
    std::int32_t current_ = -1;
    std::string lastExceptionMessage_;
    std::int32_t lastExceptionHelpContext_ = 0;
    std::string lastExceptionClassName_;
    std::int32_t prepare_ = -1;
    bool halted_ = false;
    bool running_ = false;
    std::atomic<bool> paused_ = false;
    // Guards next_, current_ and halted_ against Halt from another thread
    // while the machine waits, and wakes the wait.
    std::mutex pauseLock_;
    std::condition_variable pauseChanged_;
    std::unique_ptr<TQEScriptBreakPoints> breakPoints_;
    std::int32_t nesting_ = 0;
    std::int64_t executed_ = 0;
    std::int64_t deadline_ = 0;  // TimeSource's milliseconds; 0: none
    bool timedOut_ = false;
    std::array<TComputeProc, kInstructionCount> computeProcs_{};
};

}  // namespace screener::engine
