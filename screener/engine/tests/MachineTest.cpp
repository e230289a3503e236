#include <gtest/gtest.h>

#include "core/format/ZrFormat.h"
#include "screener/engine/tests/EngineTest.h"

using namespace screener::engine;
using namespace screener::engine::testing;

using Machine = EngineTest;

namespace {
Variant B(int v) { return Variant::OfKind(VarType::Byte, v); }
}  // namespace

// Each source sets Result; the table gives the value and its kind.
TEST_F(Machine, ValueRulesOfTheOpcodes) {
    struct Case {
        const char* source;
        Variant expected;
    } cases[] = {
        {"Result := 1 = '1'", B(1)},
        {"Result := '' = Null", B(1)},
        {"Result := 'a' = Null", B(0)},
        {"Result := 'a' < Null", B(0)},
        {"Result := 'a' > Null", B(0)},
        {"Result := 'a' <> Null", B(1)},
        {"Result := '2010-06-30' > 40000", B(1)},
        {"Result := '2010-06-30' > 40400", B(0)},
        {"Result := '5' + 2", Variant(u"52")},
        {"Result := 2 + '5'", Variant::Null()},
        {"Result := '5' * 2", Variant::Null()},
        {"Result := 7 / 0", Variant::Null()},
        {"Result := 7 div 0", Variant::Null()},
        {"Result := 7 mod 0", Variant::Null()},
        {"Result := 7 div 2", Variant(3)},
        {"Result := 5 and 3", Variant(1)},
        {"Result := -1 shl 40", Variant(0)},
        {"Result := 2.5 or 0", Variant(2)},
        {"Result := $1 shl 4 shr 2", Variant(4)},
        {"Result := not(0)", Variant(true)},
        {"Result := 2 ^ 0.5 > 1.41", B(1)},
        {"x := Null; Result := x + 1", Variant::Null()},
        {"Result := Unassigned", Variant()},
    };
    for (const auto& c : cases) {
        const Variant r = run(c.source);
        EXPECT_EQ(r.type(), c.expected.type()) << c.source << " gave " << r.toUtf8();
        if (!c.expected.isNull() && !c.expected.isEmpty()) {
            EXPECT_TRUE(StandardEquals(r, c.expected)) << c.source << " gave " << r.toUtf8();
        }
    }
}

TEST_F(Machine, StringIndexes) {
    struct Case {
        const char* source;
        const char16_t* expected;
    } cases[] = {
        {"s := 'abc'; Result := s[2]", u"b"},
        {"s := 'abc'; Result := s[4]", u""},
        {"s := 'abc'; s[2] := 'XY'; Result := s", u"aXYc"},
        {"s := 'abc'; s[9] := 'z'; Result := s", u"abcz"},
        {"s := 'abc'; s[0] := 'z'; Result := s", u"zabc"},
        {"s := 'abc'; s[1] := 5; Result := s", u"5bc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(run(c.source).text(), c.expected) << c.source;
    EXPECT_EQ(messageOf([&] { run("s := 'abc'; x := s[1, 1]"); }),
              "RUNTIME ERROR\r\nString variable has only one dimension");
    EXPECT_EQ(messageOf([&] { run("s := 1; x := s[1]"); }), "RUNTIME ERROR\r\nVariable is not an array");
}

TEST_F(Machine, ArraysAndIndexes) {
    EXPECT_DOUBLE_EQ(run("a := [1, 2, 3]; a[1] := 20; Result := a[0] + a[1] + a[2]").rawDouble(), 24);
    // Nested arrays take the indexes that remain.
    EXPECT_EQ(run("a := [[1, 2], ['x', 'y']]; a[1, 0] := 'z'; Result := a[1, 0] + a[1][1]").text(), u"zy");
    // A copy is a value of its own.
    EXPECT_DOUBLE_EQ(run("a := [1]; b := a; b[0] := 2; Result := a[0]").rawDouble(), 1);
    EXPECT_NE(messageOf([&] { run("a := [1]; x := a[5]"); }).find("index out of bounds"), std::string::npos);
    EXPECT_EQ(run("Result := Cell[3, 4]").rawInt(), 34);
}

TEST_F(Machine, ResultsOfARoutine) {
    // What a routine leaves above its locals is its result. The compiler's
    // routines leave their Result or nothing; stores turned into pushes leave more.
    compile(
        "procedure R0; begin a := 1 end;\n"
        "procedure R1; begin a := 1 end;\n"
        "procedure R3; begin a := 1; a := 2; a := 3 end;\n"
        "x := 0");
    auto& code = s.CurrentScript()->Code();
    for (const char16_t* routine : {u"R1", u"R3"})
        for (auto i = static_cast<std::size_t>(s.Machine().InstructionByLabel(routine)); code[i].OpCode != inRet; ++i)
            if (code[i].OpCode == inStoreVarDouble)
                code[i].OpCode = inPushDouble;
    EXPECT_TRUE(s.ExecuteSubroutine("r0").isNull());  // any letter case
    EXPECT_DOUBLE_EQ(s.ExecuteSubroutine("R1").rawDouble(), 1);
    const Variant three = s.ExecuteSubroutine("R3");
    ASSERT_TRUE(three.isArray());
    ASSERT_EQ(three.items().size(), 3u);
    EXPECT_EQ(three.bounds()[0].Low, 0);
    EXPECT_DOUBLE_EQ(three.items()[2].rawDouble(), 3);
    EXPECT_EQ(messageOf([&] { s.ExecuteSubroutine("Missing"); }),
              "RUNTIME ERROR\r\nSubroutine 'Missing' not exists on script");
}

TEST_F(Machine, InputsArePushedFromArrays) {
    compile("function Add(a, b); begin Result := a + b end; x := 0");
    EXPECT_DOUBLE_EQ(s.ExecuteSubroutine("Add", Variant::ArrayOf({Variant(10.0), Variant(20.0)})).rawDouble(), 30);
    Variant v(5.0);
    compile("procedure Inc(var a); begin a := a + 1 end; x := 0");
    const THostArg args[] = {THostArg::Var(v)};
    s.ExecuteSubroutine("Inc", args);
    EXPECT_DOUBLE_EQ(v.rawDouble(), 6);
    EXPECT_FALSE(s.Running());
}

TEST_F(Machine, StatementsAndLoops) {
    struct Case {
        const char* source;
        double expected;
    } cases[] = {
        {"Result := 0; for i := 1 to 10 do Result := Result + i", 55},
        {"Result := 0; for i := 10 to 1 step -2 do Result := Result + i", 30},
        {"Result := 0; for i := 0 to 1 step 0.25 do Result := Result + 1", 5},
        {"Result := 0; for i := 1 to 10 do begin if i = 4 then break; Result := Result + i end", 6},
        {"Result := 0; for i := 1 to 5 do begin if i mod 2 = 0 then continue; Result := Result + i end", 9},
        {"i := 0; Result := 0; while i < 5 do begin i := i + 1; Result := Result + i end", 15},
        {"i := 0; repeat i := i + 1 until i >= 7; Result := i", 7},
        {"i := 0; while true do begin i := i + 1; if i > 3 then break end; Result := i", 4},
        {"x := 2; case x of 1: Result := 10; 2, 3: Result := 20 else Result := 30 end", 20},
        {"x := 3; case x of 1: Result := 10; 2, 3: Result := 20 else Result := 30 end", 20},
        {"x := 9; case x of 1: Result := 10; 2, 3: Result := 20 else Result := 30 end", 30},
        {"x := 9; Result := 1; case x of 1: Result := 10 end", 1},
        {"x := 'b'; case x of 'a': Result := 1; 'b': Result := 2 end", 2},
        {"Result := 0; for i := 1 to 3 do case i of 2: break end; Result := i", 2},
        {"if 1 > 2 then Result := 1 else if 2 > 1 then Result := 2 else Result := 3", 2},
        {"if Null then Result := 1 else Result := 2", 1},  // Null is not equal to false
        {"procedure P(var a); begin a[0] := 5 end; x := [1]; P(x); Result := x[0]", 5},
        {"procedure P(a); begin a[0] := 5 end; x := [1]; P(x); Result := x[0]", 1},
        {"function F(n); begin if n <= 1 then Result := 1 else Result := n * F(n - 1) end; Result := F(5)", 120},
        {"x := 1; Assign(x, 4); Result := x", 4},
        {"procedure P(var a); begin a := $5 end; x := 1; P(x); Result := x", 5},  // StoreVarRefInteger
        {"procedure P(var a); begin a := 'abc' end; x := 1; P(x); Result := PosText('c', x)", 3},
        {"Result := 1; exit; Result := 2", 1},
        {"if 1 > 2 then Result := 1; else Result := 2", 2},  // a semicolon before else
        {"for i := 1 to 3 do continue; Result := i", 4},
        {"Result := 1 {a} + (* b *) 2 // c\r\n + /* d */ 3", 6},
        {"Result := Item .Value", 7},
        {"x := [1, 2, 3]; Result := Sum(x)", 6},
    };
    for (const auto& c : cases) {
        const Variant r = run(c.source);
        EXPECT_DOUBLE_EQ(ValueToFloat(r), c.expected) << c.source << " gave " << r.toUtf8();
    }
}

TEST_F(Machine, ProtectedBlocks) {
    // An error inside try..except is consumed; the stack is back at the block's depth.
    EXPECT_DOUBLE_EQ(run("try Result := 1; Fail(2); Result := 3 except Result := Result + 10 end; "
                         "Result := Result + 100")
                         .rawDouble(),
                     111);
    EXPECT_NE(s.Machine().LastExceptionMessage().find("boom"), std::string::npos);
    // A finally block runs and the error goes on.
    const std::string m = messageOf([&] { run("try Fail(1) finally Trace('cleanup') end"); });
    EXPECT_NE(m.find("boom"), std::string::npos);
    EXPECT_EQ(library().trace, (std::vector<std::string>{"cleanup"}));
    EXPECT_FALSE(s.Running());
    // The silent abort is consumed by except, and ends a run without a report otherwise.
    EXPECT_DOUBLE_EQ(run("try abort except Result := 5 end").rawDouble(), 5);
    EXPECT_THROW(run("abort; Result := 1"), EAbort);
}

TEST_F(Machine, HaltEndsTheRunAfterFinallyBlocks) {
    // The main routine's epilogue does not run: nothing is left above its locals.
    const Variant r =
        run("procedure P; begin HaltNow; Trace('not here') end;\n"
            "Result := 1; try P finally Trace('finally') end; Trace('after')");
    EXPECT_TRUE(r.isNull());
    EXPECT_EQ(library().trace, (std::vector<std::string>{"finally"}));
    EXPECT_TRUE(s.Machine().Halted());
    EXPECT_FALSE(s.Running());
    EXPECT_DOUBLE_EQ(run("Result := 2").rawDouble(), 2);  // the next run starts afresh
}

TEST_F(Machine, NestedRunKeepsTheOuterRunIntact) {
    const Variant r =
        run("function Inner; var a, b, c; begin a := 100; b := 200; c := 300; Result := a + b + c end;\n"
            "x := 1; y := 2; Result := x + Callback('Inner') + y");
    EXPECT_DOUBLE_EQ(r.rawDouble(), 603);
}

TEST_F(Machine, DatePartsOfArguments) {
    // Parts: 0 year, 1 month, 2 ISO week, 3 day, 4 hour, 5 minute, 6 second, 7 millisecond.
    struct Case {
        const char* source;
        const char* expected;
    } cases[] = {
        {"DatePart('2010-06-30 15:04:05', 0)", "2010"},
        {"DatePart('2010-06-30 15:04:05', 1)", "6"},
        {"DatePart('2010-06-30 15:04:05', 4)", "15"},
        {"DatePart('2010-06-30 15:04:05', 6)", "5"},
        {"DatePart('2010-01-01', 2)", "53"},  // a Friday: week 53 of 2009
        {"DatePart('2010-01-04', 2)", "1"},
        {"IncDate('2010-01-31', 1, 1)", "2010-02-28"},
        {"IncDate('2012-02-29 06:00:00', 1, 0)", "2013-02-28 06:00:00"},
        {"IncDate('2010-06-30', 2, 2)", "2010-07-14"},
        {"IncDate('2010-06-30', -1, 3)", "2010-06-29"},
        {"IncDate('2010-06-30', 30, 4)", "2010-07-01 06:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(run(std::string("Result := ") + c.source).toUtf8(), c.expected) << c.source;
    EXPECT_NE(messageOf([&] { run("Result := DatePart(1e300, 0)"); }).find("Invalid date"), std::string::npos);
}

TEST_F(Machine, NestedRunWithHostArgumentsResumesItsCaller) {
    // The native routine reads its second argument after the nested run, and
    // the outer run goes on after the call.
    const Variant r =
        run("function Inner(a); var p, q; begin p := a; q := a; Result := p + q end;\n"
            "x := 1; Result := CallbackWith('Inner', 5) + x; Trace('after')");
    EXPECT_DOUBLE_EQ(r.rawDouble(), 16);
    EXPECT_EQ(library().trace, (std::vector<std::string>{"after"}));
}

TEST_F(Machine, EdgesOfNativeCallsAndProtectedBlocks) {
    // A routine that gives no result leaves Null, not an old slot.
    EXPECT_TRUE(run("x := Twice(7); Result := Quiet(1)").isNull());  // Twice left 14 there
    // Indexes of a late-bound property read as a statement are taken off.
    EXPECT_DOUBLE_EQ(run("Result := 5; t := test; t.LOADERROR[1]").rawDouble(), 5);
    // The code of a running script stays: no compiling it from inside.
    EXPECT_NE(messageOf([&] {
                  run("Recompile; x := 1");
              }).find("The code of a running script cannot be replaced when evaluating instruction CallProc"),
              std::string::npos);
    EXPECT_FALSE(s.Running());
    // A halt inside a finally block ends the run there.
    run("try x := 1 finally HaltNow end; Trace('after')");
    EXPECT_TRUE(library().trace.empty());
    // A compiled member access reaches only objects of its class.
    compile("o := test; Result := Item.Value");
    auto& code = s.CurrentScript()->Code();
    std::size_t item = 0;
    while (code[item].vString != u"Item")
        ++item;
    code[item].OpCode = inPushVar;  // the library object instead of the item
    code[item].vInteger = s.ScriptInfo().RoutineByName(u"MAIN")->Variables().VariableByName(u"o").VarIndex();
    code[item + 1].OpCode = inJump;  // over the output of the call that is no more
    code[item + 1].vInteger = static_cast<std::int32_t>(item) + 2;
    EXPECT_NE(messageOf([&] {
                  s.ExecuteSubroutine("");
              }).find("Object of class 'TTestItem' required to access property: 'Value'"),
              std::string::npos);
}

TEST_F(Machine, FailingNativeRoutineReportsInstructionAndStack) {
    // Locals: Result, a..e; Fail's argument has been taken off when it runs.
    // Operands: the default instance (1, the test library), one argument, the
    // member reference of Fail.
    const std::string m = messageOf([&] { run("a := $1; b := $2; c := $3; d := $4; e := $5;\nFail(0); Result := 1"); });
    const TSimplifiedCode& call = s.CurrentScript()->Code()[7];
    ASSERT_EQ(call.OpCode, inCallProc);
    char ref[16];
    std::snprintf(ref, sizeof ref, "%X", call.vInteger3());
    EXPECT_EQ(m, "RUNTIME ERROR\r\nboom when evaluating instruction CallProc ($1,$1,$0,$" + std::string(ref) +
                     ",'Fail').\r\nStack content is: [Integer:5,Integer:4,Integer:3,Integer:2,...].\r\n"
                     "Source position: 2,8");
    EXPECT_EQ(s.Machine().LastExceptionMessage(), "boom");
    EXPECT_EQ(s.Machine().LastExceptionClassName(), "Exception");
    EXPECT_FALSE(s.Running());
    // Three values and no "...".
    EXPECT_NE(messageOf([&] { run("a := $1; b := $2;\nFail(0); Result := 1"); }).find("[Integer:2,Integer:1,Null:]"),
              std::string::npos);
}

TEST_F(Machine, EndlessRecursionIsAStackOverflow) {
    struct Case {
        const char* source;
    } cases[] = {
        {"procedure P; begin P end; P"},                             // no slot per call: the nesting bound
        {"function F(n); begin Result := F(n + 1) end; x := F(1)"},  // slots run out
        {"i := 0; while i < 5000 do try i := i + 1; continue finally end"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(messageOf([&] { run(c.source); }).substr(0, 29), "RUNTIME ERROR\r\nStack overflow") << c.source;
        EXPECT_FALSE(s.Running());
        // The machine is idle again: the next run works.
        EXPECT_DOUBLE_EQ(run("Result := 1").rawDouble(), 1);
    }
}

TEST_F(Machine, ArgumentsWrittenBackOnlyByReference) {
    EXPECT_EQ(messageOf([&] { run("a := 1; b := 2; Poke(a, b, 3)"); }),
              "RUNTIME ERROR\r\nMethod expects argument 2 as variable reference");
    // A plain variable goes by reference to any native routine.
    EXPECT_DOUBLE_EQ(ValueToFloat(run("a := 1; b := 2; c := 3; Poke(a, b, c); Result := b + c")), 2);
}

TEST_F(Machine, ObjectsTravelAsHandles) {
    EXPECT_EQ(run("Result := Item.Value").rawInt(), 7);
    EXPECT_EQ(run("Result := Item.Next.Value").rawInt(), 8);
    EXPECT_EQ(run("Item.Caption := 'changed'; Result := Item.Caption").text(), u"changed");
    EXPECT_EQ(library().item.Caption, "changed");
    // Late bound: the class is found at run time from the object.
    EXPECT_EQ(run("o := AnyObject; o.Value := 9; Result := o.Value").rawInt(), 9);
    // An integer naming no live object reads as no object.
    EXPECT_EQ(messageOf([&] { run("o := 12345; Result := o.Value"); }).substr(0, 71),
              "RUNTIME ERROR\r\nObject or Record required to access property: 'Value'.\r\n");
    EXPECT_NE(messageOf([&] { run("o := AnyObject; Result := o.Nope"); }).find("Unknown property or method: 'Nope'"),
              std::string::npos);
    // A library reached by its name.
    EXPECT_DOUBLE_EQ(run("Result := test.Twice(4)").rawDouble(), 8);
    // A property of the library, read and written.
    EXPECT_EQ(run("Counter := 41; Counter := Counter + 1; Result := Counter").rawInt(), 42);
}

TEST_F(Machine, ScriptVariablesReadWhileTheirRoutineRuns) {
    // Arguments come first in the routine's list but lie below its frame.
    EXPECT_DOUBLE_EQ(run("function P(a; var b); var c; begin c := 7; Result := Peek('P', 'c') end;\n"
                         "x := 1; y := 2; Result := P(x, y)")
                         .rawDouble(),
                     7);
    EXPECT_DOUBLE_EQ(
        run("function P(a; var b); begin Result := Peek('P', 'a') end; y := 6; Result := P(5, y)").rawDouble(), 5);
    EXPECT_NE(messageOf([&] {
                  run("function Q; begin Result := Peek('MAIN', 'x') end; x := 1; Result := Q");
              }).find("Variable 'x' of routine 'MAIN' is not available during execution of routine 'Q'"),
              std::string::npos);
    TQEVariableInfo& x = s.ScriptInfo().RoutineByName(u"MAIN")->Variables().VariableByName(u"X");
    EXPECT_EQ(messageOf([&] { (void)x.Value(); }),
              "ScriptInfo ERROR\r\nVariable 'x' is only available while routine 'MAIN' is running");
}

TEST_F(Machine, ObsoleteUserFunctionsShowAMessage) {
    struct Recorder : IScriptUI {
        void ShowMessage(const std::string& ACaption, const std::string& AText) override {
            shown.push_back(ACaption + "|" + AText);
        }
        std::vector<std::string> shown;
    };
    auto ui = std::make_shared<Recorder>();
    SetScriptUI(ui);
    compile("x := 1");
    s.CurrentScript()->Code()[0].OpCode = inExecFun;  // hand-made code: the compiler never emits it
    s.SolveAbsoluteAddressing();
    s.ExecuteSubroutine("");
    s.AddFunction("F", {});
    SetScriptUI(nullptr);
    EXPECT_EQ(ui->shown, (std::vector<std::string>{"提示|Use methods instead of obsolete user functions",
                                                   "提示|Use AddProc instead"}));
    EXPECT_NO_THROW(s.AddFunction("F", {}));  // no user interface: logged
}
