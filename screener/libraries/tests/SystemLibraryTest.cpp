/*
 * Exercises the Internal library from scripts: text, conversion, dates, dialogs, errors and object
 * lifetime. Most tests compile a short script on the fixture's scripter and compare its text,
 * number or error message. The registration test reads the class table instead, and the dialog
 * test plugs a recording user interface into the scripter. Clock and user interface are supplied
 * from outside, which keeps the results repeatable.
 */
#include <memory>

#include "screener/engine/ScreenerEngine.h"
#include "screener/libraries/SystemLibrary.h"
#include "screener/libraries/tests/LibraryTest.h"

using namespace screener::libraries;
using namespace screener::libraries::testing;

using SystemLibrary = LibraryTest;

// Boolean results go through IntToStr, so false shows as 0 and true as 1. Positions in Copy,
// Delete, Insert and PosText count from 1, with 0 for not found, but SubStr counts its pieces from
// 0: in 'a,b,,c' piece 3 is c, and the empty piece is included in the count of 4. UpperCase
// changes ASCII letters only and leaves é alone, while AnsiUpperCase maps it to É. IntToHex treats
// its second argument as a minimum width, so -1 keeps all eight digits. The StrToInt sum is 7 + 12
// + 16 = 35, with $ marking hexadecimal.
TEST_F(SystemLibrary, TextRoutines) {
    struct Case {
        const char* script;
        const char* expected;
    } cases[] = {
        {"Result := IntToStr(PosText('b', 'ABC'))", "0"},
        {"Result := IntToStr(PosText('B', 'ABC'))", "2"},
        {"Result := IntToStr(TextMatch('abc', 'ABC'))", "0"},
        {"Result := StringReplace('a-b-c', '-', '+', 0)", "a+b+c"},
        {"Result := Copy('abcdef', 2, 3)", "bcd"},
        {"s := 'abcdef'; Delete(s, 2, 3); Result := s", "aef"},
        {"s := 'ad'; Insert('bc', s, 2); Result := s", "abcd"},
        {"Result := UpperCase('abcé') + LowerCase('ABC')", "ABCéabc"},
        {"Result := AnsiUpperCase('abcé')", "ABCÉ"},
        {"Result := Trim('  x  ') + '|' + TrimLeft(' y ') + '|' + TrimRight(' z ')", "x|y | z"},
        {"Result := SubStr('a,b,,c', 3, ',') + IntToStr(SubStrCount('a,b,,c', ','))", "c4"},
        {"Result := IntToHex(255, 4) + IntToHex(-1, 2)", "00FFFFFFFFFF"},
        {"Result := IntToStr(StrToIntDef('x', 7) + StrToInt(' 12') + StrToInt('$10'))", "35"},
        {"Result := Format('%d-%s', [5, 'x'])", "5-x"},
        {"Result := Format('%.2f', [1.005])", "1.01"},
        {"Result := FormatFloat('0.00', 2.5)", "2.50"},
        {"Result := IntToStr(Round(2.5)) + IntToStr(Round(3.5)) + IntToStr(Trunc(-2.7))", "24-2"},
        {"Result := IntToStr(VarIsNull(NullValue))", "0"},
        {"Result := IntToStr(IsValidIdent('_a1')) + IntToStr(IsValidIdent('1a')) + IntToStr(IsValidIdent('a.b'))",
         "100"},
    };
    // Format('%.2f', [1.005]) gives 1.01 although the nearest double lies slightly below 1.005, so
    // the rounding works on the decimal value and not on the exact binary one. Round sends ties to
    // the even neighbour and Trunc cuts toward zero, which joins up as 2, 4 and -2.
    for (const Case& c : cases)
        EXPECT_EQ(text(c.script), c.expected) << c.script;
}

// Errors raised by library routines reach the host as exceptions whose text starts with a RUNTIME
// ERROR line. raises matches a fragment, so only some of the checks include that prefix.
TEST_F(SystemLibrary, RuntimeErrors) {
    EXPECT_TRUE(raises("Result := Format('%d', [NullValue])", "RUNTIME ERROR\r\nIllegal argument to Format function"));
    // Even a single value has to be wrapped in an array.
    EXPECT_TRUE(raises("Result := Format('%d', 5)", "Format function expects second argument as a variant vector"));
    EXPECT_TRUE(raises("Result := StrToInt('x')", "'x' is not a valid integer value"));
    EXPECT_TRUE(raises("Raise('stop here')", "RUNTIME ERROR\r\nstop here"));
    // A script catches a library error like any other.
    EXPECT_EQ(text("try Raise('x') except Result := 'caught' end"), "caught");
    // No automation here: nothing a script names is started.
    EXPECT_TRUE(raises("x := CreateOleObject('Excel.Application')", "Automation objects are not available"));
    EXPECT_TRUE(raises("x := GetActiveOleObject('Word.Application')", "Automation objects are not available"));
}

TEST_F(SystemLibrary, DatesAndLibraryOrder) {
    // Sunday is day 1 here, whereas the date library's DayOfTheWeek gives 1 for Monday.
    EXPECT_EQ(num("Result := DayOfWeek(EncodeDate(2010, 1, 3))"), 1);  // a Sunday
    EXPECT_EQ(text("Result := DateToStr(EncodeDate(2010, 6, 30))"), "2010-06-30");
    EXPECT_EQ(text("Result := DateTimeToStr(StrToDateTime('2010-06-30 09:05:00'))"), "2010-06-30 09:05:00");
    // A time of exactly midnight is left out of the text.
    EXPECT_EQ(text("Result := DateTimeToStr(StrToDate('2010-06-30'))"), "2010-06-30");
    EXPECT_TRUE(raises("Result := StrToDate('2010-02-30')", "'2010-02-30' is not a valid date"));
    // 09:05 is 545 minutes out of the 1440 in a day.
    EXPECT_NEAR(num("Result := StrToTime('09:05')"), (9 * 60 + 5) / 1440.0, 1e-12);
    EXPECT_EQ(text("y := 0; m := 0; d := 0; DecodeDate(EncodeDate(2010, 6, 30), y, m, d); Result := IntToStr(y * 10000 "
                   "+ m * 100 + d)"),
              "20100630");
    // Unqualified IncMonth and IsLeapYear are the date library's; Internal's are reached by name.
    EXPECT_EQ(num("Result := IncMonth(EncodeDate(2010, 1, 31), 1)"), day(2010, 2, 28));
    EXPECT_EQ(num("Result := Internal.IncMonth(EncodeDate(2010, 1, 31), 1)"), day(2010, 2, 28));
    EXPECT_FALSE(ToBoolean(run("Result := IsLeapYear(2000)")));  // a date: 1905-06-22
    // Internal's version takes a year number, so 2000 is a leap year here, while the unqualified
    // call above reads the same 2000 as a day count.
    EXPECT_TRUE(ToBoolean(run("Result := Internal.IsLeapYear(2000)")));
    // A fixed clock makes Date and Time predictable; 0.75 of a day is 18:00. The clock is not part
    // of the fixture, so it has to be cleared again at the end of the test.
    screener::secquery::SetScreenerClock([] { return day(2011, 3, 30) + 0.75; });
    EXPECT_EQ(text("Result := DateToStr(Date) + ' ' + TimeToStr(Time)"), "2011-03-30 18:00:00");
    screener::secquery::SetScreenerClock({});
}

// Guards the registered order, the argument counts and the by-reference masks of the class. A
// routine added, removed or moved within this list makes the comparison fail, so the list has to
// change along with the registration.
TEST_F(SystemLibrary, RegistersInOrderWithCountsAndVarMasks) {
    TQEClass* c = s.ClassByName("TQESystemLibrary");
    ASSERT_NE(c, nullptr);
    std::vector<std::string> names;
    for (std::int32_t i = 0; i < c->Methods().Count(); ++i)
        names.push_back(U8(c->Methods()[i].Name));
    const std::vector<std::string> expected = {"UpperCase",
                                               "LowerCase",
                                               "CompareStr",
                                               "CompareText",
                                               "AnsiUpperCase",
                                               "AnsiLowerCase",
                                               "AnsiCompareStr",
                                               "AnsiCompareText",
                                               "Trim",
                                               "TrimLeft",
                                               "TrimRight",
                                               "IsValidIdent",
                                               "IntToStr",
                                               "IntToHex",
                                               "StrToInt",
                                               "StrToIntDef",
                                               "FloatToStr",
                                               "Format",
                                               "FormatFloat",
                                               "StrToFloat",
                                               "EncodeDate",
                                               "EncodeTime",
                                               "DecodeDate",
                                               "DecodeTime",
                                               "DayOfWeek",
                                               "Date",
                                               "Time",
                                               "Now",
                                               "IncMonth",
                                               "IsLeapYear",
                                               "DateToStr",
                                               "TimeToStr",
                                               "DateTimeToStr",
                                               "StrToDate",
                                               "StrToTime",
                                               "StrToDateTime",
                                               "FormatDateTime",
                                               "Beep",
                                               "VarIsNull",
                                               "Round",
                                               "Trunc",
                                               "Copy",
                                               "Delete",
                                               "Insert",
                                               "Pos",
                                               "PosText",
                                               "TextMatch",
                                               "Length",
                                               "ShowMessage",
                                               "InputQuery",
                                               "Raise",
                                               "CreateOleObject",
                                               "GetActiveOleObject",
                                               "VarToStr",
                                               "Dec",
                                               "Inc",
                                               "Random",
                                               "Sin",
                                               "Cos",
                                               "ArcTan",
                                               "Exp",
                                               "Ln",
                                               "Abs",
                                               "Sqr",
                                               "Sqrt",
                                               "SubStr",
                                               "StringReplace",
                                               "SubStrCount",
                                               "Machine",
                                               "Scripter",
                                               "NullValue"};
    // The class also inherits the TObject routines after its own.
    ASSERT_GE(names.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + static_cast<long>(expected.size())), expected);
    // In the mask, bit i marks argument i, counted from 0, as one the routine writes back.
    // DecodeDate reads argument 0 and fills the other three, hence 0b1110. Insert changes its
    // second argument (mask 2), InputQuery its third (mask 4).
    struct Mask {
        const char16_t* name;
        std::int32_t args;
        std::int32_t mask;
    } masks[] = {{u"DecodeDate", 4, 0b1110},
                 {u"DecodeTime", 5, 0b11110},
                 {u"Delete", 3, 1},
                 {u"Insert", 3, 2},
                 {u"InputQuery", 3, 4},
                 {u"Inc", 1, 1},
                 {u"Dec", 1, 1},
                 {u"Format", 2, 0},
                 {u"SubStr", 3, 0}};
    for (const Mask& m : masks) {
        TQEMethod* method = c->MethodByName(m.name);
        // Ends the test on an unknown name, because the lines below dereference the pointer.
        ASSERT_NE(method, nullptr);
        EXPECT_EQ(method->ArgCount, m.args) << U8(m.name);
        EXPECT_EQ(method->ByRefArgMask, m.mask) << U8(m.name);
    }
    EXPECT_NE(c->PropertyByName(u"LastExceptionMessage"), nullptr);
    // The stored message keeps the prefix line that the host would see.
    EXPECT_EQ(text("try Raise('why') except Result := LastExceptionMessage end"), "RUNTIME ERROR\r\nwhy");
}

namespace {
struct FakeUI : IScriptUI {
    void ShowMessage(const std::string& ACaption, const std::string& AText) override {
        shown.push_back(ACaption + ":" + AText);
    }
    // On refusal AValue is left untouched, which lets the test tell a cancelled input from an
    // accepted one.
    bool InputQuery(const std::string&, const std::string&, std::string& AValue) override {
        if (!accept)
            return false;
        AValue = "typed";
        return true;
    }
    void Beep() override { ++beeps; }
    // One entry per message, as caption, colon and text.
    std::vector<std::string> shown;
    bool accept = false;
    int beeps = 0;
};
}  // namespace

// Without a user interface the dialog routines raise an error that names the routine. Once one is
// attached, it stays with the scripter over the following runs.
TEST_F(SystemLibrary, DialogsNeedTheScriptersUserInterface) {
    // A worker's scripter has none: the dialog routines raise.
    EXPECT_TRUE(raises("ShowMessage('x')", "ShowMessage needs a user interface"));
    EXPECT_TRUE(raises("v := 'a'; InputQuery('c', 'p', v)", "InputQuery needs a user interface"));
    EXPECT_TRUE(raises("Beep", "Beep needs a user interface"));
    // The test shares ownership with the scripter, so it can read the records and switch accept
    // between runs.
    auto ui = std::make_shared<FakeUI>();
    s.UI = ui;
    run("ShowMessage('hello'); Beep");
    // The script passes only the text; the caption is added by the library.
    EXPECT_EQ(ui->shown, (std::vector<std::string>{"提示:hello"}));
    EXPECT_EQ(ui->beeps, 1);
    // The first character is the result of InputQuery and the rest is the variable: 0 with the old
    // value after a refusal, 1 with the new value after acceptance.
    EXPECT_EQ(text("v := 'kept'; ok := InputQuery('c', 'p', v); Result := IntToStr(ok) + v"), "0kept");
    ui->accept = true;
    EXPECT_EQ(text("v := 'kept'; ok := InputQuery('c', 'p', v); Result := IntToStr(ok) + v"), "1typed");
}

// Free accepts an object that the script obtained from TObject.Create, and messageOf returns an
// empty text when nothing was raised.
TEST_F(SystemLibrary, FreeOnlyWhatCreateMade) {
    EXPECT_EQ(messageOf("o := TObject.Create; o.Free"), "");
    // The internal object and the libraries are the scripter's, never the script's to free.
    EXPECT_TRUE(raises("Internal.Free", "only objects the script made with Create can be freed"));
    // Copying the reference into a script variable changes nothing: what counts is who made the
    // object, not how the script names it.
    EXPECT_TRUE(raises("m := Machine; m.Free", "only objects the script made with Create can be freed"));
    EXPECT_TRUE(raises("o := TObject.Create; o.Free; o.Free", ""));
}
