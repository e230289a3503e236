/*
 * Pins down what the compiler makes of a source text: the instructions, the value after a run, or
 * the exact error with its position. Most tests are tables whose cases go one after another
 * through the fixture's single scripter, so every compile also has to replace what the case before
 * it left behind. The native names used in the scripts, such as Twice, Sum, Poke or Item, are not
 * declared there and have to be registered with the scripter beforehand.
 */
#include <gtest/gtest.h>

#include "screener/engine/tests/EngineTest.h"
#include "screener/engine/tests/PlanScript.h"

using namespace screener::engine;
using namespace screener::engine::testing;

using Compiler = EngineTest;
using Lines = std::vector<std::string>;

// Operands come before their operator, so 1 + 2 * 3 multiplies first. The number after Prepare
// counts the routine's variables, Result included: 2 for a main routine that uses x, 0 for a
// procedure without any. A lone literal or variable on the right is stored by one combined
// instruction instead of a push and a store. A bare variable passed to Sum goes by reference,
// while a + 1 is pushed as a value. Jump and Call operands are zero-based instruction indexes.
TEST_F(Compiler, ListingsOfSmallPrograms) {
    struct Case {
        const char* source;
        Lines code;
    } cases[] = {
        {"x := 1 + 2 * 3",
         {"Prepare MAIN 2", "PushDouble 1", "PushDouble 2", "PushDouble 3", "OperMul", "OperAdd", "StoreVar x",
          "PushVar Result", "Ret"}},
        {"", {"Prepare MAIN 1", "PushVar Result", "Ret"}},
        {"x := 5", {"Prepare MAIN 2", "StoreVarDouble", "PushVar Result", "Ret"}},
        {"x := $10", {"Prepare MAIN 2", "StoreVarInteger", "PushVar Result", "Ret"}},
        {"x := 'a'; y := x", {"Prepare MAIN 3", "StoreVarString", "CopyVar", "PushVar Result", "Ret"}},
        {"x := true", {"Prepare MAIN 2", "StoreVarConst", "PushVar Result", "Ret"}},
        {"procedure P; begin end; P",
         {"Jump 3", "Prepare P 0", "Ret", "Prepare MAIN 1", "Call 1", "PushVar Result", "Ret"}},
        {"a := [1, 'b']",
         {"Prepare MAIN 2", "PushDouble 1", "PushString b", "ArrayOf 2", "StoreVar a", "PushVar Result", "Ret"}},
        {"a := 1; Sum(a)",
         {"Prepare MAIN 2", "StoreVarDouble", "PushVarByRef a", "CallProc Sum", "PushVar Result", "Ret"}},
        {"a := 1; Sum(a + 1)",
         {"Prepare MAIN 2", "StoreVarDouble", "PushVar a", "PushDouble 1", "OperAdd", "CallProc Sum", "PushVar Result",
          "Ret"}},
    };
    for (const auto& c : cases) {
        compile(c.source);
        EXPECT_EQ(listing(), c.code) << c.source;
    }
}

TEST_F(Compiler, RoutinesAreJumpedOverToMain) {
    compile("function F(a); begin Result := a end;\nResult := F(2)");
    const Lines code = listing();
    ASSERT_FALSE(code.empty());
    EXPECT_EQ(code[0], "Jump 5");  // to @MAIN, the main routine's inPrepare
    EXPECT_EQ(code[5], "Prepare MAIN 1");
    // Descriptions follow the order of declaration: F is entry 0, and the main routine, which
    // comes last in the source, is entry 1.
    EXPECT_EQ(s.ScriptInfo().Count(), 2);
    EXPECT_EQ(s.ScriptInfo()[1].Name, u"MAIN");
    EXPECT_DOUBLE_EQ(s.ExecuteSubroutine("").rawDouble(), 2);
}

// The cases fix grouping and result type together. Powers group from the left, so 2^3^2 is 8^2 =
// 64 and not 2^9 = 512. Plain decimal literals give doubles, but $10 gives an integer. A single
// comparison yields a Byte, whereas joining two with "and" yields an integer 1. For #65601 the
// character code is 65601 - 65536 = 65.
TEST_F(Compiler, ExpressionsFollowPrecedenceAndLiterals) {
    struct Case {
        const char* expression;
        Variant expected;
    } cases[] = {
        {"2^3^2", Variant(64.0)},                  // (2^3)^2
        {"-3^2", Variant(9.0)},                    // the literal -3
        {"a := 3; Result := -a^2", Variant(9.0)},  // (-a)^2
        {"1 + 2 * 3", Variant(7.0)},
        {"(1 + 2) * 3", Variant(9.0)},
        {"7 - 2 - 1", Variant(4.0)},
        {"2 > 1 and 3 < 4", Variant(1)},  // comparisons bind tighter than and
        {"a := 1; b := 0; Result := not a = b", Variant::OfKind(VarType::Byte, 1)},  // (not a) = b
        {"$10", Variant(16)},
        {"6 xor 3 + 1", Variant(6.0)},  // xor binds like +, left to right: (6 xor 3) + 1
        {"'It''s'", Variant(u"It's")},
        {"'a'#13#10'b'", Variant(u"a\r\nb")},
        {"#65#66", Variant(u"AB")},
        {"#65601", Variant(u"A")},        // modulo 65536
        {"#99999999999", Variant(u".")},  // too large for 32 bits
        {"1.5e1", Variant(15.0)},
        {"Twice(not(0))", Variant(2.0)},  // not(0) is true, which counts 1 for native arguments
        {"NIL", Variant::OfKind(VarType::Byte, 0)},
    };
    for (const auto& c : cases) {
        std::string source = c.expression;
        // A case that already contains an assignment sets Result itself; the others are bare
        // expressions and need the prefix.
        if (source.find(":=") == std::string::npos)
            source = "Result := " + source;
        const Variant r = run(source);
        // The type is compared on its own because equality of values alone need not tell an
        // integer 16 from a double 16.
        EXPECT_EQ(r.type(), c.expected.type()) << source;
        EXPECT_TRUE(StandardEquals(r, c.expected)) << source << " gave " << r.toUtf8();
    }
}

TEST_F(Compiler, SyntaxErrorsCarryRowAndColumn) {
    struct Case {
        const char* source;
        const char* message;
    } cases[] = {
        {"x := 1;\ny := 2;\nz :=;", "Syntax error.\r\nSource position: 3,5"},
        {"x := 1;\ny := 2;\n  z := 1.", "Syntax error.\r\nSource position: 3,10"},  // a digit after the point
        {"begin x := 1 end.", "Syntax error.\r\nSource position: 1,17"},            // no program terminator
        {"x := - a", "Syntax error.\r\nSource position: 1,7"},                      // a sign touches its operand
        {"x := not 0", "Syntax error.\r\nSource position: 1,10"},                   // not applies to names and (..)
        {"obj. Name := 1", "Syntax error.\r\nSource position: 1,5"},                // the member follows the point
        {"begin := 1", "Syntax error.\r\nSource position: 1,7"},                    // a reserved word is no name
        {"x := 1 2", "Syntax error.\r\nSource position: 1,8"},
        {"x := (1 + 2", "Syntax error.\r\nSource position: 2,1"},
        {"x := 'open", "Syntax error.\r\nSource position: 2,1"},
    };
    for (const auto& c : cases) {
        s.SetSourceText(c.source);
        EXPECT_EQ(messageOf([&] { s.Compile(); }), c.message) << c.source;
        EXPECT_FALSE(s.Compiled());
    }
    // These read the state left by the last case, the open string. The stored message has neither
    // the period nor the position that the exception's text adds. Row 2, column 1 lies past the
    // one-line source: text that ends too early is reported at the start of the row after it.
    EXPECT_EQ(s.CompileErrorMsg(), "Syntax error");
    EXPECT_EQ(s.CompileErrorRow(), 2);
    EXPECT_EQ(s.CompileErrorCol(), 1);
    // Nesting beyond the parser's bound is a syntax error, not an exhausted stack.
    s.SetSourceText("x := " + std::string(3000, '(') + "1" + std::string(3000, ')'));
    // Only the beginning is compared, since the place where the parser gives up depends on its
    // bound and not on the source.
    EXPECT_EQ(messageOf([&] { s.Compile(); }).substr(0, 14), "Syntax error.\r");
    // An open remark takes the rest of the text; else alone is a name, not a word.
    s.SetSourceText("x := 1 {open remark");
    EXPECT_NO_THROW(s.Compile());
    s.SetSourceText("if 1 then x := 1 else");
    EXPECT_EQ(messageOf([&] { s.Compile(); }).substr(0, 55), "Unknown identifier or variable is not declared: 'else'.");
}

TEST_F(Compiler, ErrorHandlerChangesTheMessageOrSilencesIt) {
    s.SetSourceText("x := ");
    // The handler's text is used before the period and position are appended, so "Bad" reaches the
    // caller as "Bad." with the position, while the stored message keeps the compiler's own
    // wording.
    s.OnCompileError = [](TQECustomScripter&, std::string& AMsg, std::int32_t, std::int32_t, bool&) { AMsg = "Bad"; };
    EXPECT_EQ(messageOf([&] { s.Compile(); }), "Bad.\r\nSource position: 2,1");
    EXPECT_EQ(s.CompileErrorMsg(), "Syntax error");
    // Clearing the flag still stops the compile, but with EAbort in place of an error that carries
    // a message.
    s.OnCompileError = [](TQECustomScripter&, std::string&, std::int32_t, std::int32_t, bool& AShow) { AShow = false; };
    EXPECT_THROW(s.Compile(), EAbort);
}

// Many of these depend on what is known when a name is reached. After x := 1 the name x is a
// variable, so x alone fails as a call, while y := x fails because x has not been seen.
// Declarations must precede statements, which makes a call followed by its procedure a plain
// syntax error. The nine hex digits of $123456789 need more than 32 bits.
TEST_F(Compiler, SemanticErrors) {
    struct Case {
        const char* source;
        const char* message;
    } cases[] = {
        {"var x, x;", "Redeclaration of variable 'x'"},
        {"y := x", "Unknown identifier or variable is not declared: 'x'"},
        {"P()", "Unknown method or routine: 'P'"},
        {"P(); procedure P; begin end", "Syntax error"},
        {"x := 1; x", "Variable 'x' cannot be called as a function or routine"},
        {"Twice := 1", "Assign to method 'Twice' is not allowed"},
        {"Twice(1, 2)", "Too many parameters for method 'Twice'. Expected 1 parameters"},
        {"Poke(1, 2)", "Not enough actual parameters for method 'Poke'. Expected 3 parameters"},
        {"x := Fail(1)", "Method 'Fail' not result any value"},
        {"x := Twice(1).Value", "Method 'Twice' not result an object"},
        {"Assign(1 + 1, 2)", "Method 'Assign' expects variable reference"},
        {"procedure P(var a); begin end; P(1)", "Subroutine 'P' expects variable reference"},
        {"procedure P(a); begin end; P", "Not enough actual parameters for subroutine 'P'. Expected 1 parameters"},
        {"procedure P; begin end; P() := 1", "Assign to routine 'P' is not allowed"},
        {"procedure P; begin end; P[1]", "Call indexation as an array is not supported"},
        {"x := Twice(1)[2]", "Method indexation as an array is not supported"},
        {"x := Cell[1]", "Invalid array indexing for property 'Cell'. Expected 2 dimensions"},
        {"Cell[1, 2] := 3", "Property 'Cell' cannot be written"},
        {"Counter", "Property 'Counter' cannot be called as a method"},
        {"x := Item.Nope", "Unknown member identifier: 'Nope'"},
        {"x := Item.Nope(1)", "Unknown member method: 'Nope'"},
        {"procedure P; begin end; x := P.y", "Object required to access member: 'y'"},
        {"break", "BREAK allowed only inside FOR, WHILE or REPEAT"},
        {"continue", "CONTINUE allowed only inside FOR, WHILE or REPEAT"},
        {"uses nowhere; x := 1", "Library 'nowhere' is not registered"},
        {"x := $123456789", "'$123456789' is not a valid integer value"},
    };
    for (const auto& c : cases) {
        s.SetSourceText(c.source);
        const std::string message = messageOf([&] { s.Compile(); });
        // Cuts at the first period that is followed by a line end, so a period inside the message
        // survives, as in "for method 'Twice'. Expected 1 parameters". The position is only
        // checked for being there.
        EXPECT_EQ(message.substr(0, message.find(".\r\n")), c.message) << c.source;
        EXPECT_NE(message.find("Source position: "), std::string::npos) << c.source;
    }
}

TEST_F(Compiler, OptionExplicitRefusesUndeclaredVariables) {
    s.OptionExplicit = true;
    s.SetSourceText("x := 1");
    // Without the option a first assignment declares its variable, as the other tests rely on;
    // with it the same source is refused.
    EXPECT_EQ(messageOf([&] { s.Compile(); }).substr(0, 48), "Unknown identifier or variable is not declared: ");
    s.SetSourceText("for i := 1 to 2 do x := 1");
    // Both i and x are undeclared here. The error names i, so the loop variable is checked before
    // the body, and with a message of its own.
    EXPECT_EQ(messageOf([&] { s.Compile(); }).substr(0, 24), "Undeclared variable 'i'.");
    s.SetSourceText("var x: Integer; x := 1");
    EXPECT_NO_THROW(s.Compile());
}

TEST_F(Compiler, KeywordsAreMemberNamesAfterADot) {
    // "end" after "." names a member; alone it closes the block.
    s.SetSourceText("begin x := Item.end end");
    // The kind of error is the point: an unknown member shows that the parser took "end" as a
    // name, where closing the block early would have given a syntax error.
    EXPECT_EQ(messageOf([&] { s.Compile(); }).substr(0, 34), "Unknown member identifier: 'end'.\r");
}

TEST_F(Compiler, UnknownLabelsAreReportedAtTheirFirstReference) {
    // A routine called by a name that is declared but whose label was never
    // placed cannot be written in the language; the check itself is reached
    // through the script's emission operations.
    TQEScript& script = *s.CurrentScript();
    s.SetSourceText("x := 1\ny := 2");
    script.Compile();
    // The jump is appended by hand after a normal compile, which supplies the source text that the
    // reported row and column are worked out from.
    script.AppendInstruction(inJump).vDebugInfo = 9;  // "y" on row 2
    script.LabelReference(u"Nowhere");
    EXPECT_EQ(messageOf([&] { script.CheckLabelReferences(); }),
              "Unknown method ou subroutine: 'Nowhere'.\r\nSource position: 2,2");
    // Labels differing only in case are one label; a later placement patches the reference.
    script.DefineLabel(u"NOWHERE");
    EXPECT_NO_THROW(script.CheckLabelReferences());
    // The label was placed after the jump had been emitted, so the jump's operand is filled in
    // afterwards and points just behind the last instruction.
    EXPECT_EQ(script.Code().back().vInteger, script.CodeLine() + 1);
}

TEST_F(Compiler, GeneratedPlanScriptCompilesAndRuns) {
    compile(GeneratedPlanScript(10));
    EXPECT_TRUE(s.ExecuteSubroutine("_loaddata").isNull());
    EXPECT_NE(ValueToInteger(s.ExecuteSubroutine("_main")), 0);
    // Far inside the parser's bounds.
    EXPECT_LT(s.CurrentScript()->Parser().Effort(), TQESyntaxParser::kDefaultMaxEffort / 20);
}
