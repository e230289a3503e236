/*
 * Compiles and runs scripts in the Layout dialect and checks that a scripter of the screening
 * language refuses that dialect's forms. The longer scripts report through Out, a C++ string bound
 * as a script variable, so one comparison covers the order and the results of many statements.
 * compileError turns a failed compile into its message and gives an empty string on success.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "screener/engine/ScreenerEngine.h"
#include "screener/engine/ZQLScripter.h"

using namespace screener::engine;

namespace {

// The report layouts' Pascal dialect: the scripts below are what a layout's
// script looks like, and the screening grammar refuses each of them.
struct LayoutDialect : ::testing::Test {
    // Runs before the first fixture object is built, so the engine is registered by the time s is
    // constructed.
    static void SetUpTestSuite() { registerStartupScreenerEngine(); }

    TQEZQLScripter s{TZQLDialect::Layout};
    std::string Out;

    void SetUp() override { s.AddVariable("Out", Out); }
    void compile(std::string_view ASource) {
        s.SetSourceText(ASource);
        s.Compile();
    }
    Variant run(std::string_view ASource, std::string_view ARoutine = "") {
        compile(ASource);
        return s.ExecuteSubroutine(ARoutine);
    }
    static std::string compileError(TQEZQLScripter& AScripter, std::string_view ASource) {
        try {
            AScripter.SetSourceText(ASource);
            AScripter.Compile();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(LayoutDialect, TypedSectionsRoutinesAndLoopsOfAPascalScript) {
    const char* source =
        "var\n"
        "  FCount: Integer;\n"
        "  FNames, FLast: string;\n"
        "\n"
        "function Twice(const AValue: Integer; AText: string): string;\n"
        "var\n"
        "  i: Integer;\n"
        "  s: string;\n"
        "begin\n"
        "  for i := 2 downto 1 do\n"
        "    s := s + AText + IntToStr(AValue * i);\n"
        "  Result := s;\n"
        "end;\n"
        "\n"
        "procedure Count(var ACount: Integer; out ADone: Boolean);\n"
        "begin\n"
        "  ACount := ACount + 1;\n"
        "  ADone := True;\n"
        "end;\n"
        "\n"
        "procedure Note;\n"
        "var FCount: Integer;\n"  // a local hides the script-wide one
        "begin\n"
        "  FCount := 100;\n"
        "  FLast := 'noted';\n"
        "end;\n"
        "\n"
        "function Bump: Boolean;\n"
        "var done: Boolean; n: Integer;\n"
        "begin\n"
        "  n := FCount;\n"
        "  Count(n, done);\n"
        "  FCount := n;\n"
        "  Result := done;\n"
        "end;\n"
        "\n"
        "begin\n"
        "  // the script-wide values start as their types say\n"
        "  Out := IntToStr(FCount) + '[' + FNames + ']';\n"
        "  if Bump then Out := Out + ' counted ' + IntToStr(FCount) else Out := Out + ' no';\n"
        "  repeat FCount := FCount + 1 until FCount >= 3;\n"
        "  while FCount > 0 do begin FCount := FCount - 1; FNames := FNames + 'x'; end;\n"
        "  case Length(FNames) of\n"
        "    1, 2: Out := Out + ' few';\n"
        "    3: Out := Out + ' three';\n"
        "  else\n"
        "    Out := Out + ' many';\n"
        "  end;\n"
        "  try\n"
        "    Out := Out + ' ' + Twice(3, '#');\n"
        "  finally\n"
        "    Out := Out + ' done';\n"
        "  end;\n"
        "  Note;\n"
        "end.\n";
    // The dialect's script needs the layouts' standard routines; these two
    // stand in for them here.
    s.DefineMethod("IntToStr", 1, tkString, nullptr, TMachineProc{[](void*, TQEVirtualMachine& m) {
                       m.ReturnOutputArg(Variant::FromUtf8(std::to_string(m.GetInputArgAsInteger(0))));
                   }});
    s.DefineMethod("Length", 1, tkInteger, nullptr, TMachineProc{[](void*, TQEVirtualMachine& m) {
                       m.ReturnOutputArg(Variant(static_cast<int>(m.GetInputArgAsString(0).size())));
                   }});
    run(source);
    // FCount and FNames start as 0 and an empty string, giving 0[]. Bump raises FCount to 1 and
    // the repeat loop takes it to 3. The while loop then appends three x, so Length selects the
    // branch for 3. Twice(3, '#') counts i down from 2 and joins #6 and #3, and the finally block
    // adds done. Note runs last and leaves no mark in Out.
    EXPECT_EQ(Out, "0[] counted 1 three #6#3 done");
    // Script-wide variables keep their values between runs of a handler.
    s.ExecuteSubroutine("Note");
    EXPECT_EQ(Out, "0[] counted 1 three #6#3 done");
    Out.clear();
    compile(
        "var FLast: string;\nprocedure Show;\nbegin\n  FLast := FLast + '!';\n  Out := FLast;\nend;\n"
        "var v: string;\nbegin\n  v := 'main''s own';\nend.");
    // The main routine sets only v. Show then runs twice, and its second run finds the ! that the
    // first left in FLast, which makes !!.
    s.ExecuteSubroutine("");
    s.ExecuteSubroutine("Show");
    s.ExecuteSubroutine("Show");
    EXPECT_EQ(Out, "!!");
    // v is declared after the routines, so it belongs to the main block and is no property of the
    // scripter's internal class.
    EXPECT_EQ(s.InternalClass().PropertyByName(u"v"), nullptr);

    // The screening grammar reads none of the dialect's own forms.
    TQEZQLScripter screening;
    // The texts try, in turn, the final dot, a typed var section, a typed const parameter, a typed
    // function result and downto.
    for (const char* text :
         {"begin end.", "var a: Integer;\n b: string;\nbegin end",
          "procedure P(const A: Integer); begin end;\nbegin end",
          "function F: Integer; begin Result := 1; end;\nbegin end", "var i; begin for i := 3 downto 1 do i := i; end"})
        EXPECT_NE(compileError(screening, text), "") << text;
}

TEST_F(LayoutDialect, SetLiteralsAndMembership) {
    // Each text becomes the body of a main block. 1 + 1 in [2] is read as (1 + 1) in [2], nothing
    // is in the empty set, and 7 in 7 shows that a plain value may stand on the right as well.
    for (const auto& [text, expected] : std::initializer_list<std::pair<const char*, bool>>{
             {"Result := 2 in [1, 2, 3];", true},
             {"Result := 'b' in ['a', 'b'];", true},
             {"Result := 4 in [1, 2, 3];", false},
             {"Result := 1 + 1 in [2];", true},  // "in" binds as loosely as "="
             {"Result := not (5 in []);", true},
             {"Result := (2 in [2]) and (3 in [4]);", false},
             {"Result := 7 in 7;", true},
         }) {
        Variant result;
        try {
            result = run(std::string("begin ") + text + " end.");
        } catch (const std::exception& e) {
            // A row that raises is reported with its text and the loop goes on, so the remaining
            // rows are still checked.
            ADD_FAILURE() << text << ": " << e.what();
            continue;
        }
        EXPECT_EQ(ToBoolean(result), expected) << text;
    }
    // "in" is no operator of the screening language.
    TQEZQLScripter screening;
    EXPECT_NE(compileError(screening, "begin x := 2 in [1, 2]; end"), "");
}

TEST_F(LayoutDialect, ErrorsNameTheirPlace) {
    for (const auto& [text, expected] : std::initializer_list<std::pair<const char*, const char*>>{
             {"begin\n  x := ;\nend.", "Source position: 2,"},
             {"var const: Integer;\nbegin end.", ""},
             {"var a: Integer;\nvar a: string;\nbegin end.", "a"},
         }) {
        TQEZQLScripter script(TZQLDialect::Layout);
        const std::string error = compileError(script, text);
        EXPECT_NE(error, "") << text;
        EXPECT_NE(error.find(expected), std::string::npos) << text << ": " << error;
    }
}

}  // namespace
