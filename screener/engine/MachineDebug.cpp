/*
 * Lets a debugger step, run and set breakpoints on a paused machine, and holds the machine's
 * thread while it stays paused. The stepping methods do nothing unless the machine is paused. They
 * drive step() and read next_, the number of the instruction due to run, where a negative value
 * means the routine has ended. Line-based methods map rows to instruction numbers through the
 * script's expanded debug information.
 */
#include <chrono>

#include "screener/engine/BreakPoints.h"
#include "screener/engine/ScreenerEngine.h"
#include "screener/engine/Script.h"
#include "screener/engine/Scripter.h"
#include "screener/engine/VirtualMachine.h"

// The machine's debugging operations and its pause wait.
namespace screener::engine {

namespace {
// How often a paused script on the user-interface thread lets it handle events.
constexpr auto kUIPauseSlice = std::chrono::milliseconds(10);
}  // namespace

bool TQEVirtualMachine::waiting() {
    std::lock_guard<std::mutex> g(pauseLock_);
    // A routine that has ended does not wait, even with paused_ still set.
    return paused_ && next_ >= 0;
}

void TQEVirtualMachine::waitWhilePaused() {
    while (waiting()) {
        if (OnDebugHook) {
            OnDebugHook();
            continue;
        }
        // The local shared pointer keeps the interface object alive while it handles messages.
        const std::shared_ptr<IScriptUI> ui = Scripter().UI;
        const bool served = ui && ui->ProcessMessages();
        // Block rather than spin: SetPaused and Halt wake the wait.
        std::unique_lock<std::mutex> l(pauseLock_);
        // Tested under pauseLock_ by both waits, so a wake-up that comes before the wait begins is
        // not lost. Only the timed wait returns to pump messages again.
        auto resumed = [this] { return !paused_ || next_ < 0; };
        if (served)
            pauseChanged_.wait_for(l, kUIPauseSlice, resumed);
        else
            pauseChanged_.wait(l, resumed);
    }
}

void TQEVirtualMachine::PrepareDebugging() {
    if (!script_->Compiled())
        script_->Compile();
    if (!script_->SolvedAddressing())
        SolveAbsoluteAddressing();
    script_->ExpandDebugInfo();
}

std::int32_t TQEVirtualMachine::InstructionByLine(std::int32_t ARow) {
    // Rows can be compared only after the script is compiled and its debug information expanded.
    // The first instruction of a row wins; a row without code gives -1.
    PrepareDebugging();
    const auto& code = script_->Code();
    for (std::size_t i = 0; i < code.size(); ++i)
        if (InstructionRow(code[i]) == ARow)
            return static_cast<std::int32_t>(i);
    return -1;
}

void TQEVirtualMachine::DebugTraceInto() {
    if (!paused_)
        return;
    if (next_ < 0) {
        current_ = -1;
        SetPaused(false);
        return;
    }
    step();
}

void TQEVirtualMachine::DebugStepOver() {
    if (!paused_)
        return;
    // Unlike DebugTraceInto, the pause is lifted for the duration of the step and set again
    // afterwards.
    SetPaused(false);
    if (next_ < 0) {
        current_ = -1;
        return;
    }
    step();
    SetPaused(true);
}

void TQEVirtualMachine::DebugTraceIntoLine() {
    if (!paused_)
        return;
    const std::int32_t line = DebugExecutionLine();
    // At least one instruction runs. With rows 5, 5, 6 ahead, two steps run and the machine stops
    // before row 6.
    do {
        if (next_ < 0) {
            current_ = -1;
            break;
        }
        step();
    } while (DebugExecutionLine() == line);
}

void TQEVirtualMachine::DebugStepOverLine() {
    if (!paused_)
        return;
    const std::int32_t line = DebugExecutionLine();
    SetPaused(false);
    do {
        if (next_ < 0) {
            current_ = -1;
            break;
        }
        step();
    } while (DebugExecutionLine() == line);
    SetPaused(true);
}

void TQEVirtualMachine::DebugRunUntilReturn() {
    if (!paused_)
        return;
    SetPaused(false);
    if (next_ < 0) {
        current_ = -1;
        return;
    }
    // The rest of the routine; its frame then returns and the caller waits
    // after the call.
    while (next_ >= 0) {
        step();
        // The machine may become paused again during a step, so the loop waits here before going
        // on.
        if (paused_)
            waitWhilePaused();
    }
    current_ = -1;
    SetPaused(true);
}

void TQEVirtualMachine::DebugRunToPoint(std::int32_t AInstruction) {
    breakPoints_->InsertTempBreak(AInstruction);
    SetPaused(false);
    SetRunning(true);
}

void TQEVirtualMachine::DebugRunToLine(std::int32_t ARow) { DebugRunToPoint(InstructionByLine(ARow)); }

bool TQEVirtualMachine::DebugToggleBreakPoint(std::int32_t AInstruction) {
    // Also absorbs the -1 that InstructionByLine gives for a row without code.
    if (AInstruction < 0)
        return false;
    const bool removed = breakPoints_->RemoveBreakPoint(AInstruction);
    if (!removed)
        breakPoints_->InsertNormalBreak(AInstruction);
    return removed;
}

std::int32_t TQEVirtualMachine::DebugToggleBreakLine(std::int32_t ARow) {
    const std::int32_t i = InstructionByLine(ARow);
    DebugToggleBreakPoint(i);
    return i;
}

std::int32_t TQEVirtualMachine::DebugExecutionLine() {
    // Rows exist once the debug information is expanded (breakpoints do it first).
    if (script_->Compiled())
        script_->ExpandDebugInfo();
    const TSimplifiedCode* c = InstructionAt(next_);
    // The row of the instruction due next, not of the one just run; -1 when there is none.
    return c ? InstructionRow(*c) : -1;
}

}  // namespace screener::engine
