/*
 * Runs small scripts under the machine's debugger and checks where they stop, what can be read at
 * a stop and that the script still gives the same result. Setting a breakpoint writes inBreakPoint
 * over an instruction's opcode in the compiled code, and removing it puts the opcode back. At a
 * stop the machine is paused and calls OnDebugHook. The hook has to let it go on, by
 * SetPaused(false) or a step call, because a paused run waits; with no hook set, another thread
 * must release or halt it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "screener/engine/BreakPoints.h"
#include "screener/engine/tests/EngineTest.h"
#include "testkit/WaitFor.h"

using namespace screener::engine;
using namespace screener::engine::testing;

namespace {

// x counts the statements that ran: each row adds its own power of ten.
constexpr const char* kRows =
    "x := 0;\n"        // 1
    "x := x + 1;\n"    // 2
    "x := x + 10;\n"   // 3
    "\n"               // 4
    "x := x + 100;\n"  // 5
    "Result := x";     // 6

class Debugging : public EngineTest {
protected:
    TQEVirtualMachine& m() { return s.Machine(); }
    std::vector<std::int32_t> rows() {
        std::vector<std::int32_t> out;
        for (const TSimplifiedCode& c : s.CurrentScript()->Code())
            out.push_back(InstructionRow(c));
        return out;
    }
};

}  // namespace

TEST_F(Debugging, BreakpointsOnEntriesMoveToTheFirstStatementOfTheirRow) {
    compile(kRows);
    TQEScriptBreakPoints& list = m().BreakPoints();
    // The main entry shares row 1 with "x := 0".
    TQEScriptBreakPoint* b = list.InsertNormalBreak(0);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->BreakInst, 1);
    EXPECT_EQ(s.CurrentScript()->Code()[1].OpCode, inBreakPoint);
    EXPECT_EQ(list.BreakPointByLine(1), b);
    // The removal moves 0 to 1 just as the insert did, so it finds the breakpoint, and the later
    // call with 1 finds none.
    EXPECT_TRUE(list.RemoveBreakPoint(0));
    EXPECT_EQ(s.CurrentScript()->Code()[1].OpCode, inStoreVarDouble);
    EXPECT_FALSE(list.RemoveBreakPoint(1));
    EXPECT_EQ(list.InsertNormalBreak(-1), nullptr);

    // A routine whose first statement lies on a later row gets none.
    compile("procedure P;\nbegin\n  x := 1\nend;\nP");
    // Instruction 1 is the entry of P on row 1, while its first statement stands on row 3.
    EXPECT_EQ(s.CurrentScript()->Code()[1].OpCode, inPrepare);
    EXPECT_EQ(list.InsertNormalBreak(1), nullptr);
    EXPECT_EQ(list.Count(), 0);

    // Toggling answers whether it removed one.
    compile(kRows);
    EXPECT_FALSE(s.DebugToggleBreakPoint(6));
    EXPECT_TRUE(s.DebugToggleBreakPoint(6));
    EXPECT_FALSE(s.DebugToggleBreakPoint(-1));
    EXPECT_EQ(s.DebugToggleBreakLine(4), -1);  // an empty row
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(Debugging, AHitPausesBeforeTheInstructionAndRunsItOnceAfterwards) {
    compile(kRows);
    // The toggle answers the instruction it chose. Row 1 ends at instruction 1 and row 2 takes 2
    // to 5, so row 3 begins at 6.
    EXPECT_EQ(s.DebugToggleBreakLine(3), 6);
    TQEScriptBreakPoint* b = m().BreakPoints().BreakPointByLine(3);
    ASSERT_NE(b, nullptr);
    std::vector<std::int32_t> seen;  // row, pass count, x so far
    m().OnDebugHook = [&] {
        // Result lies at StackBase() and x in the slot above it. x reads 1 because row 2 has run
        // and row 3 has not yet added its 10.
        seen = {s.DebugExecutionLine(), b->PassCount, ValueToInteger(m().Slot(m().StackBase() + 1))};
        EXPECT_TRUE(m().Paused());
        m().SetPaused(false);
    };
    EXPECT_EQ(ValueToInteger(s.ExecuteSubroutine("")), 111);
    EXPECT_EQ(seen, (std::vector<std::int32_t>{3, 1, 1}));
    EXPECT_EQ(s.DebugExecutionLine(), -1);
    // The breakpoint stays for the next run.
    EXPECT_EQ(ValueToInteger(s.ExecuteSubroutine("")), 111);
    EXPECT_EQ(b->PassCount, 2);
    EXPECT_EQ(s.CurrentScript()->Code()[6].OpCode, inBreakPoint);
}

TEST_F(Debugging, RemovingTheBreakpointWhereTheMachineStandsRunsTheRestoredInstruction) {
    compile(kRows);
    m().OnDebugHook = [&] {
        // The machine stands on instruction 6 at this moment, so it has to fetch the restored
        // inPushVar when it goes on, not act on the opcode it stopped at.
        EXPECT_TRUE(s.DebugToggleBreakPoint(6));
        EXPECT_EQ(m().NextInstruction(), 6);
        m().SetPaused(false);
    };
    s.DebugToggleBreakLine(3);
    EXPECT_EQ(ValueToInteger(s.ExecuteSubroutine("")), 111);
    EXPECT_EQ(s.CurrentScript()->Code()[6].OpCode, inPushVar);
    EXPECT_EQ(m().BreakPoints().Count(), 0);
}

TEST_F(Debugging, BreakpointsOnOneInstructionComeOffInAnyOrder) {
    compile(kRows);
    TQEScriptBreakPoints& list = m().BreakPoints();
    TQEScriptBreakPoint* inner = list.InsertNormalBreak(6);
    // The second insert finds the inBreakPoint of the first in the code, so the two form a chain
    // and one pass through instruction 6 stops twice.
    TQEScriptBreakPoint* outer = list.InsertNormalBreak(6);
    int hits = 0;
    m().OnDebugHook = [&] {
        ++hits;
        m().SetPaused(false);
    };
    EXPECT_EQ(ValueToInteger(s.ExecuteSubroutine("")), 111);
    EXPECT_EQ(hits, 2);
    EXPECT_EQ(inner->PassCount, 1);
    EXPECT_EQ(outer->PassCount, 1);
    // Stopped at the outer one, the inner one goes: the outer one's copy
    // takes the instruction, so it still runs once and nothing dangles.
    hits = 0;
    m().OnDebugHook = [&] {
        // hits is not reset before the run that follows, which counts on to 2, so inner is deleted
        // once and its pointer is not used again.
        if (++hits == 1)
            list.Delete(inner);
        m().SetPaused(false);
    };
    EXPECT_EQ(ValueToInteger(s.ExecuteSubroutine("")), 111);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(ValueToInteger(s.ExecuteSubroutine("")), 111);
    list.Delete(outer);
    EXPECT_EQ(s.CurrentScript()->Code()[6].OpCode, inPushVar);
    // Without a hook a stop would wait forever here, so this run also shows that no breakpoint is
    // left.
    m().OnDebugHook = nullptr;
    EXPECT_EQ(ValueToInteger(s.ExecuteSubroutine("")), 111);
}

TEST_F(Debugging, SteppingByLinesAndRunningToALine) {
    compile(kRows);
    s.DebugToggleBreakLine(2);
    std::vector<std::int32_t> lines;
    m().OnDebugHook = [&] {
        lines.push_back(s.DebugExecutionLine());
        // The step call itself releases the machine. Row 4 is empty, so the second step goes from
        // row 3 to row 5.
        if (lines.size() < 3)
            s.DebugStepOverLine();
        else
            m().SetPaused(false);
    };
    EXPECT_EQ(ValueToInteger(s.ExecuteSubroutine("")), 111);
    EXPECT_EQ(lines, (std::vector<std::int32_t>{2, 3, 5}));

    // Run to a line: a temporary breakpoint that goes when hit.
    s.DebugToggleBreakLine(2);
    // The toggle above took off the breakpoint of row 2, which had outlasted the first run. The
    // count is read inside the hook, so 0 means the temporary breakpoint is gone before the hook
    // is called.
    lines.clear();
    m().OnDebugHook = [&] {
        lines.push_back(s.DebugExecutionLine());
        lines.push_back(m().BreakPoints().Count());
        m().SetPaused(false);
    };
    s.DebugRunToLine(5);
    EXPECT_EQ(lines, (std::vector<std::int32_t>{5, 0}));
    EXPECT_FALSE(m().Running());
    // A row without instructions sets nothing; the run still happens.
    lines.clear();
    s.DebugRunToLine(4);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(m().BreakPoints().Count(), 0);
}

TEST_F(Debugging, TracingIntoARoutineAndRunningUntilItReturns) {
    compile("function F(a);\nbegin\n  Result := a * 2\nend;\nResult := F(3) + 1");
    ASSERT_GE(s.DebugToggleBreakLine(5), 0);
    // phase turns 1 when the trace reaches row 3 inside F. steps bounds the trace calls, so a
    // trace that missed row 3 would end with wrong lines instead of looping on.
    int phase = 0, steps = 0;
    std::vector<std::int32_t> lines;
    m().OnDebugHook = [&] {
        const std::int32_t line = s.DebugExecutionLine();
        if (phase == 0 && line == 3) {
            phase = 1;
            lines.push_back(line);
            s.DebugRunUntilReturn();
        } else if (phase == 0 && ++steps < 50) {
            s.DebugTraceInto();
        } else {
            lines.push_back(line);  // back in the caller, after the call
            m().SetPaused(false);
        }
    };
    EXPECT_EQ(ValueToInteger(s.ExecuteSubroutine("")), 7);
    EXPECT_EQ(lines, (std::vector<std::int32_t>{3, 5}));
}

TEST_F(Debugging, APausedWorkerWaitsUntilAnotherThreadLetsItGo) {
    compile(kRows);
    s.DebugToggleBreakLine(3);
    std::atomic<int> result{-1};
    // No hook is set, so the worker stays blocked at row 3 until this thread acts.
    std::thread worker([&] { result = ValueToInteger(s.ExecuteSubroutine("")); });
    ASSERT_TRUE(testkit::waitFor([&] { return m().Paused(); }));
    EXPECT_EQ(result.load(), -1);
    m().SetPaused(false);
    worker.join();
    EXPECT_EQ(result.load(), 111);

    // Halting from outside ends the paused run.
    result = -1;
    std::thread halted([&] {
        s.ExecuteSubroutine("");
        result = 0;
    });
    ASSERT_TRUE(testkit::waitFor([&] { return m().Paused(); }));
    // Halt ends the wait without SetPaused(false), and ExecuteSubroutine returns normally, so 0
    // gets stored.
    m().Halt();
    halted.join();
    EXPECT_EQ(result.load(), 0);
}

TEST_F(Debugging, TheScripterForwardsToItsDefaultMachine) {
    compile(kRows);
    // Rows 2 and 3 take four instructions each, 2 to 5 and 6 to 9, hence 10 for row 5.
    EXPECT_EQ(s.InstructionByLine(5), 10);
    EXPECT_EQ(s.InstructionByLabel(u"MAIN"), 0);
    s.SetPaused(true);  // not running: stepping has nothing to run
    s.DebugTraceInto();
    EXPECT_FALSE(s.Paused());
    TQEScript* script = s.CurrentScript();
    s.SetCurrentScript(nullptr);
    EXPECT_EQ(messageOf([&] { s.DebugExecutionLine(); }), "INTERNAL ERROR\r\nDefault script is not available");
    s.SetCurrentScript(script);
}
