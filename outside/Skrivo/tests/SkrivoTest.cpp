/*
 * Checks the Skrivo script engine from reading text to answering it: literals must print back in
 * one canonical form, Eval must answer the last value, and errors must come back as text starting
 * with "ERR: ". Within a test the Eval calls mostly share one engine, so definitions and the
 * current context carry over from call to call and their order matters. Saving is checked by
 * loading the file into a second engine. The process-wide functions importFunc and HQEvalStr are
 * checked together: a native registered through the first must be callable through the second.
 */
#include "outside/Skrivo/Skrivo.h"

#include "testkit/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using skrivo::TEngine;
using skrivo::TValue;

// A failed Eval is recorded without stopping the test, and its error text is returned, so the
// caller's own comparison fails too. ASSERT_TRUE would not compile here, as it needs a function
// returning void.
std::string answer(TEngine& e, const std::string& text) {
    const TEngine::TResult r = e.Eval(text);
    EXPECT_TRUE(r.ok) << text << " -> " << r.text;
    return r.text;
}

// Print is canonical rather than an echo: +7 comes back as 7, 2e3 as 2000.0 and 1. as 1.0, so a
// float keeps its point, and a newline escape becomes \x0A. Tokens such as 1a and .5 come back as
// written.
TEST(SkrivoReader, ReadsTheLiteralFormsTheProgramWrites) {
    struct Case {
        const char* text;
        const char* printed;
    } cases[] = {
        {"(context 'F) (OnClick 5 1 20 30) ", "(context 'F)|(OnClick 5 1 20 30)"},
        {"'(10 10 50 40)", "'(10 10 50 40)"},
        {"-7 +7 1.5 2e3 1.", "-7|7|1.5|2000.0|1.0"},
        {"- +x 1a .5", "-|+x|1a|.5"},
        {"\"a\\x09b\\x0Ac\\x0Dd\\x5Ce\\x22f\"", "\"a\\x09b\\x0Ac\\x0Dd\\x5Ce\\x22f\""},
        {"\"\\n\\t\\\\\" ; a comment\n()", "\"\\x0A\\x09\\x5C\"|()"},
        {"\"汉字\"", "\"汉字\""},
    };
    for (const Case& c : cases) {
        std::string printed;
        for (const TValue& v : skrivo::Read(c.text))
            printed += (printed.empty() ? "" : "|") + skrivo::Print(v);
        EXPECT_EQ(printed, c.printed) << c.text;
    }
}

TEST(SkrivoReader, EscapesReadBackAsTheirCharacters) {
    const auto v = skrivo::Read("\"\\x09\\x0A\\x0D\\x5C\\x22\"");
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].Text(), std::string("\t\n\r\\\""));
}

// Only the last form counts: (- 10 4 1) gives 5, but the answer is the -5 of (- 5). A string
// answers raw, as a"b, while inside a list it keeps its quotes, as (a "b").
TEST(SkrivoEngine, AnswersTheLastValue) {
    TEngine e;
    struct Case {
        const char* text;
        const char* answer;
    } cases[] = {
        {"'(10 10 50 40)", "(10 10 50 40)"},
        {"(+ 1 2) (* 2 3 4)", "24"},
        {"(- 10 4 1) (- 5)", "-5"},
        {"(/ 7 2)", "3"},
        {"(/ 7.0 2)", "3.5"},
        {"(+ 1 0.5)", "1.5"},
        {"\"a\\x22b\"", "a\"b"},
        {"(if (> (length '(1 2 3)) 2) \"long\" \"short\")", "long"},
        {"(if (< 2 1) 1)", "nil"},
        {"(= 2 2.0) (!= \"a\" \"b\")", "true"},
        {"(<= 1 1 2) (>= 3 3 4)", "nil"},
        {"(length \"abc\") ", "3"},
        {"(define x 4) (define (sq a) (* a a)) (sq x)", "16"},
        {"(quote (a \"b\"))", "(a \"b\")"},
        {"", "nil"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(answer(e, c.text), c.answer) << c.text;
}

TEST(SkrivoEngine, CallsTheFunctionOfTheNamedContext) {
    TEngine e;
    std::vector<TValue> seen;
    e.ImportFunc("record", [&](std::span<const TValue> args) {
        seen.assign(args.begin(), args.end());
        return TValue::True();
    });
    // Ends in MAIN, so the next call has to reach OnClick by switching to F itself.
    answer(e, "(context 'F) (define (OnClick h flags x y) (record h flags x y)) (context MAIN)");
    answer(e, "(context 'F) (OnClick 5 1 20 30) ");
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].AsInteger(), 5);
    EXPECT_EQ(seen[1].AsInteger(), 1);
    EXPECT_EQ(seen[2].AsInteger(), 20);
    EXPECT_EQ(seen[3].AsInteger(), 30);
    EXPECT_EQ(e.CurrentContext(), "F");

    // Another context does not see F's function; MAIN's natives are seen everywhere.
    const TEngine::TResult other = e.Eval("(context 'G) (OnClick 1 2 3 4)");
    EXPECT_FALSE(other.ok);
    EXPECT_EQ(other.text, "ERR: unknown function OnClick");
    answer(e, "(context 'G) (record \"x\")");
    EXPECT_EQ(seen.at(0).Text(), "x");
    EXPECT_EQ(answer(e, "(context MAIN) (context)"), "MAIN");
}

TEST(SkrivoEngine, BadTextGivesAnErrorAnswerAndTheEngineGoesOn) {
    TEngine e;
    e.ImportFunc("fails", [](std::span<const TValue>) -> TValue { throw std::runtime_error("boom"); });
    // Three shapes must hit the depth limit: 300 open lists, 300 quote marks, and the function f,
    // which calls itself without end.
    const std::string deepList = std::string(300, '(') + std::string(300, ')');
    const std::string deepQuote = std::string(300, '\'') + "x";
    struct Case {
        std::string text;
        std::string error;
    } cases[] = {
        {"(+ 1 2", "missing )"},
        {"(+ 1 2))", "unexpected )"},
        {"\"abc", "unterminated string"},
        {"\"a\\qb\"", "bad escape \\q"},
        {"\"a\\x4\"", "bad \\x escape"},
        {"\"a\\xZZ\"", "bad \\x escape"},
        {deepList, "nesting too deep"},
        {deepQuote, "nesting too deep"},
        {"(define (f n) (f n)) (f 1)", "nesting too deep"},
        {"(nosuch 1 2)", "unknown function nosuch"},
        {"(5 1)", "not a function: 5"},
        {"(/ 1 0)", "division by zero"},
        {"(* 9223372036854775807 2)", "integer overflow"},
        {"99999999999999999999", "number out of range"},
        {"(* 1e300 1e300)", "float overflow"},
        {"(+ 1 \"a\")", "not a number: \"a\""},
        {"(< 1 \"a\")", "cannot compare 1 and \"a\""},
        {"(define length 3)", "cannot redefine length"},
        {"(fails 1)", "fails: boom"},
        {"(load \"/nonexistent/skrivo/file\")", "load: cannot read /nonexistent/skrivo/file"},
        {"(if)", "if: wrong number of arguments"},
    };
    for (const Case& c : cases) {
        const TEngine::TResult r = e.Eval(c.text);
        EXPECT_FALSE(r.ok) << c.text;
        // rfind from position 0 matches only at the start, so an answer may carry more text after
        // the expected error.
        EXPECT_EQ(r.text.rfind("ERR: " + c.error, 0), 0u) << c.text << " -> " << r.text;
    }
    EXPECT_EQ(answer(e, "(+ 2 2)"), "4");
}

TEST(SkrivoEngine, WhatRanBeforeAnErrorStaysDone) {
    TEngine e;
    // The forms run one after another: kept is set before the unknown function stops the text, and
    // nothing is undone.
    EXPECT_FALSE(e.Eval("(define kept 7) (nosuch)").ok);
    EXPECT_EQ(answer(e, "kept"), "7");
}

TEST(SkrivoEngine, SavedContextLoadsIntoAFreshEngine) {
    testkit::TempDir dir;
    // generic_string gives forward slashes; a backslash in the path would be read as an escape
    // inside the script's string.
    const std::string file = (dir / "ScriptData.dat").generic_string();
    // The if has no else branch, so while C has no symbols it answers nil and save is not reached.
    const std::string saveText =
        "(context 'C) (context MAIN) (if (> (length (symbols 'C)) 0) (save \"" + file + "\" 'C))";
    {
        TEngine a;
        // A context without symbols is not saved.
        answer(a, saveText);
        EXPECT_FALSE(std::filesystem::exists(file));
        answer(a,
               "(context 'C) (define n 42) (define r 2.5) (define s \"tab\\x09q\\x22\") "
               "(define l '(1 \"two\" (x 'y))) (define sym 'abc) (define none nil) "
               "(define (f a b) (if (> a b) (+ a n) (list-of a b))) (context MAIN)");
        EXPECT_EQ(answer(a, saveText), "true");
    }
    TEngine b;
    answer(b, "(load \"" + file + "\")");
    EXPECT_EQ(b.CurrentContext(), "MAIN");
    // 5 > 1, so f answers 5 + n = 5 + 42 = 47, which needs both the function and n restored. The
    // context then stays C for the bare names below.
    EXPECT_EQ(answer(b, "(context 'C) (f 5 1)"), "47");
    EXPECT_EQ(answer(b, "r"), "2.5");
    EXPECT_EQ(answer(b, "s"), "tab\tq\"");
    EXPECT_EQ(answer(b, "l"), "(1 \"two\" (x 'y))");
    EXPECT_EQ(answer(b, "sym"), "abc");
    EXPECT_EQ(answer(b, "none"), "nil");
    // These are n, r, s, l, sym, none and f: a symbol holding nil counts too.
    EXPECT_EQ(answer(b, "(length (symbols 'C))"), "7");
}

TEST(SkrivoEngine, ProcessEntryPointsShareOneEngine) {
    // The native keeps a reference to this vector, so it may be called only while this test runs.
    std::vector<std::int64_t> seen;
    EXPECT_EQ(importFunc(
                  "skrivo-test-native",
                  [&](std::span<const TValue> args) {
                      for (const TValue& v : args)
                          seen.push_back(v.AsInteger());
                      return TValue::Integer(std::int64_t(args.size()));
                  },
                  0),
              1);
    EXPECT_EQ(importFunc("if", {}, 0), 0);
    const char* first = HQEvalStr("(skrivo-test-native 1 2)");
    EXPECT_STREQ(first, "2");
    EXPECT_EQ(seen, (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ(std::string(HQEvalStr("(+ 1")).rfind("ERR: ", 0), 0u);
    EXPECT_STREQ(HQEvalStr(nullptr), "nil");
}

}  // namespace
