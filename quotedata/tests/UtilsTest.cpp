/*
 * Exercises the free helper functions for lists, numbers, script texts, file names, file
 * operations and the clock. Most are plain calls with tables of inputs and expected answers.
 * Scripts run against a fake library that records what it was given, and file operations against a
 * temporary folder with a message box whose answers are set beforehand. The clock test changes the
 * time zone of the whole process and puts it back at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>

#include "core/contracts/ZrExceptions.h"
#include "hqcalc/QuoteValues.h"
#include "quotedata/tests/QuoteFixture.h"
#include "quotedata/uZrHQUtils.h"
#include "testkit/NumberTexts.h"

namespace fs = std::filesystem;

namespace quotedata::test {
namespace {

using V = std::vector<std::string>;

TEST(QuoteUtils, TextsAndCommaLists) {
    struct Split {
        const char* text;
        char sep;
        V want;
    };
    // A separator at the end yields one more empty item, so "," gives two. Empty or blank text
    // gives none at all, and blanks around items are kept.
    for (const Split& c : std::initializer_list<Split>{{"a,b,", ',', {"a", "b", ""}},
                                                       {"  ", ',', {}},
                                                       {"", ',', {}},
                                                       {" a ; b", ';', {" a ", " b"}},
                                                       {",", ',', {"", ""}},
                                                       {"abc", ',', {"abc"}}}) {
        V got{"kept"};
        SplitToList(c.text, c.sep, got);
        V want{"kept"};
        want.insert(want.end(), c.want.begin(), c.want.end());
        EXPECT_EQ(got, want) << c.text;  // appended, never cleared
        EXPECT_EQ(SplitString(c.text, c.sep), c.want) << c.text;
    }

    EXPECT_EQ(AppendCommaItem("a,b", ""), "a,b");
    EXPECT_EQ(AppendCommaItem("", "c"), "c");
    EXPECT_EQ(AppendCommaItem("a", "c"), "a,c");
    // Every match is removed, and the remaining items lose their blanks: " b" comes back as "b".
    EXPECT_EQ(RemoveCommaItem("a, b,a", "a"), "b");
    // Empty and blank items vanish along with the one asked for, so the call also tidies the list.
    EXPECT_EQ(RemoveCommaItem("a,,b, ,c", "c"), "a,b");
    // Items are compared with their letter case, so "A" survives.
    EXPECT_EQ(RemoveCommaItem("A,a", "a"), "A");
    EXPECT_TRUE(HasSubText("600000.SH", "00.S"));
    EXPECT_FALSE(HasSubText("600000.SH", "sh"));
    EXPECT_EQ(StripCodeSuffix("600000.SH"), "600000");
    EXPECT_EQ(StripCodeSuffix("600000"), "600000");
    // The cut is at the first dot, not the last.
    EXPECT_EQ(StripCodeSuffix("a.b.c"), "a");
    EXPECT_EQ(ExtractVariableName("{$Close}"), "Close");
    // With nothing between "{$" and "}" the text comes back unchanged, as it does when the opening
    // is incomplete.
    EXPECT_EQ(ExtractVariableName("{$}"), "{$}");
    EXPECT_EQ(ExtractVariableName("{$C}"), "C");
    EXPECT_EQ(ExtractVariableName("$Close}"), "$Close}");
    EXPECT_EQ(ToForwardSlashes("a\\b\\c.d"), "a/b/c.d");
    EXPECT_EQ(Utf8ToStr("价"), u"价");

    pugi::xml_document doc;
    doc.load_string(R"(<n Key="k" KEY="second" name="x"/>)");
    // Names are matched in any case, and of two that match the first in the document wins: "k",
    // not "second".
    EXPECT_EQ(GetNodeAttribute(doc.first_child(), "key"), "k");
    EXPECT_EQ(GetNodeAttribute(doc.first_child(), "NAME"), "x");
    EXPECT_EQ(GetNodeAttribute(doc.first_child(), "none"), "");
    // An empty node is accepted and gives empty text, so callers need not check for one first.
    EXPECT_EQ(GetNodeAttribute(pugi::xml_node(), "key"), "");
}

TEST(QuoteUtils, NumbersByTheClassLibrarysRules) {
    EXPECT_EQ(StrToInt(" 42 "), 42);
    EXPECT_EQ(StrToInt("-7"), -7);
    EXPECT_DOUBLE_EQ(StrToFloat("8"), 8);
    EXPECT_DOUBLE_EQ(StrToFloat(" +5.5 "), 5.5);
    EXPECT_DOUBLE_EQ(StrToFloat("-0.25"), -0.25);
    // A value too large for a double is an error rather than infinity, and "nan" is refused too.
    // The comma does not serve as a decimal sign.
    for (const char* bad : {"", "x", "1,5", "1e999", "8h", "nan"})
        EXPECT_THROW(StrToFloat(bad), EConvertError) << bad;
    EXPECT_THROW(StrToInt("1.5"), EConvertError);
    // StrToFloat reads as every reader of numbers does; none throws.
    for (const testkit::TNumberText& c : testkit::kNumberTexts) {
        // A row without a value stands for a text that is no number.
        if (c.value) {
            EXPECT_EQ(StrToFloat(c.text), *c.value) << "'" << c.text << "'";
        } else {
            EXPECT_THROW(StrToFloat(c.text), EConvertError) << "'" << c.text << "'";
        }
    }
}

TEST(QuoteUtils, QuoteScripts) {
    EXPECT_EQ(ScriptFloat(1.5), "1.5");
    EXPECT_EQ(ScriptFloat(100), "100");
    EXPECT_EQ(ScriptInteger(-12), "-12");
    // Control characters, quotes and backslashes become \x with two hex digits, so the literal
    // keeps no raw quote that would end it early.
    EXPECT_EQ(ScriptString("a\tb\"c"), "\"a\\x09b\\x22c\"");
    EXPECT_EQ(ScriptString("\r\n\\"), "\"\\x0D\\x0A\\x5C\"");
    EXPECT_EQ(ScriptSymbol("OnClick"), "'OnClick");
    EXPECT_EQ(ScriptList({"1", "'a", "\"b\""}), "(1 'a \"b\")");
    EXPECT_EQ(ScriptList({}), "()");
    // The blank after the call is written even when the ending is empty, and a call without
    // arguments keeps the blank after its name.
    EXPECT_EQ(ScriptCall("show", {"1", "2"}, "(context 'F7)", ""), "(context 'F7) (show 1 2) ");
    EXPECT_EQ(ScriptCall("show", {}, "(context 'F7)", ";"), "(context 'F7) (show ) ;");

    struct Library : IQuoteScriptLibrary {
        std::string HQEvalStr(const std::string& AUtf8Script) override {
            scripts.push_back(AUtf8Script);
            return "answer to " + AUtf8Script;
        }
        const char* DeSpt(const std::string& AFileName) override {
            opened.push_back(AFileName);
            return AFileName == "page.hqs" ? document.c_str() : nullptr;
        }
        void FreeSpt(const char* AScript) override { freed.push_back(AScript); }
        V scripts, opened;
        std::vector<const char*> freed;
        std::string document = "(show 1)";
    } lib;
    // The tab, carriage return and line feed at the front each become a blank, which with the
    // blank already there makes four. The tab inside and the line feed at the end stay.
    EXPECT_EQ(EvalQuoteScriptText(lib, "\t\r\n (a\tb)\n"), "answer to     (a\tb)\n");
    EXPECT_EQ(EvalScriptCall(lib, "f", {"1"}, "(context 'X)", ""), "answer to (context 'X) (f 1) ");
    EXPECT_EQ(EvalQuoteScriptFile(lib, "page"), "answer to (show 1)");
    ASSERT_EQ(lib.freed.size(), 1u);
    // Compares the pointers, not the texts: the library must get back the very pointer it handed
    // out.
    EXPECT_EQ(lib.freed[0], lib.document.c_str());
    lib.scripts.clear();
    // The library has no such file and answers null. Nothing is evaluated then, and the result is
    // empty text.
    EXPECT_EQ(EvalQuoteScriptFile(lib, "none"), "");
    EXPECT_TRUE(lib.scripts.empty());
    EXPECT_EQ(lib.opened, (V{"page.hqs", "none.hqs"}));
}

TEST(QuoteUtils, LegalFileNames) {
    struct Case {
        const char* name;
        bool legal;
    };
    // Device names are refused in any case, but only as the whole name: "con.txt" passes. LPT0
    // passes too, while lpt3 does not. The underscore is refused along with the usual separators
    // and wildcards.
    for (const Case& c : std::initializer_list<Case>{{"report", true},
                                                     {"lpt3", false},
                                                     {"LPT0", true},
                                                     {"com9", false},
                                                     {"Con", false},
                                                     {"con.txt", true},
                                                     {"nul", false},
                                                     {"a_b", false},
                                                     {"a/b", false},
                                                     {"a:b", false},
                                                     {"a?", false},
                                                     {"报告", true}})
        EXPECT_EQ(IsLegalFileName(c.name), c.legal) << c.name;
}

// Answers the box with a step of its own before the answer.
class HookedBox : public RecordingMessageBox {
public:
    // The hook runs while the operation waits for its answer, so it can change the files between
    // two attempts. The base class still records the box and supplies the answer.
    TMsgResult ShowMessageBox(const std::string& AText, const std::string& ACaption, TMsgIcon AIcon,
                              TMsgButtons AButtons) override {
        if (hook)
            hook();
        return RecordingMessageBox::ShowMessageBox(AText, ACaption, AIcon, AButtons);
    }
    std::function<void()> hook;
};

class ShellFileTest : public QuoteDataTest {};

TEST_F(ShellFileTest, FileOperationsAndTheirRetry) {
    const std::string from = dir.write("a.txt", "A").string();
    const std::string to = (dir / "deep/er/b.txt").string();
    // Without retry no box is shown, so none has to be passed.
    EXPECT_TRUE(ShellFileOperation(from, to, FO_COPY, false, nullptr));  // makes the folder
    EXPECT_EQ(dir.read("deep/er/b.txt"), "A");
    EXPECT_TRUE(ShellFileOperation(from, (dir / "moved/c.txt").string(), FO_MOVE, false, nullptr));
    // The move took the source away. The later copies from this path fail for that reason.
    EXPECT_FALSE(fs::exists(from));
    EXPECT_TRUE(
        ShellFileOperation((dir / "moved/c.txt").string(), (dir / "moved/d.txt").string(), FO_RENAME, false, nullptr));
    EXPECT_EQ(dir.read("moved/d.txt"), "A");
    EXPECT_TRUE(ShellFileOperation((dir / "deep").string(), "", FO_DELETE, false, nullptr));
    EXPECT_FALSE(fs::exists(dir / "deep"));
    EXPECT_FALSE(ShellFileOperation(from, to, FO_COPY, false, nullptr));  // gone
    EXPECT_FALSE(ShellFileOperation(dir.write("long", "x").string(), (dir / std::string(250, 'x')).string(), FO_COPY,
                                    false, nullptr));

    // With retry: Retry runs it again, Cancel gives up.
    HookedBox box;
    // The first attempt fails and is retried, the second fails and is cancelled: two attempts, two
    // boxes.
    box.answers = {TMsgResult::Retry, TMsgResult::Cancel};
    EXPECT_FALSE(ShellFileOperation(from, to, FO_COPY, true, &box));
    ASSERT_EQ(box.shown.size(), 2u);
    EXPECT_EQ(box.shown[0].text, "文件\"" + from + "\"操作失败！");
    EXPECT_EQ(box.shown[0].caption, "内部错误");
    EXPECT_EQ(box.shown[0].buttons, TMsgButtons::RetryCancel);

    // The user mends the cause and retries.
    box.shown.clear();
    box.answers = {TMsgResult::Retry};
    // Writing the missing source from inside the box lets the second attempt succeed, so a single
    // answer is enough.
    box.hook = [&] { dir.write("a.txt", "again"); };
    EXPECT_TRUE(ShellFileOperation(from, to, FO_COPY, true, &box));
    EXPECT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(dir.read("deep/er/b.txt"), "again");
}

TEST(QuoteUtils, TheMachinesClock) {
    struct Zone {
        const char* tz;
        std::int32_t hours;
    };
    const char* saved = std::getenv("TZ");
    // The value is copied because the pointer from getenv may not survive the setenv calls.
    // Afterwards the pointer serves only to tell whether the variable was set.
    const std::string old = saved ? saved : "";
    // POSIX zone texts count westwards, so "CST-8" means UTC+8. The zone with daylight time still
    // gives its standard -5 in any season, and 5:30 is rounded up to 6 whole hours.
    for (const Zone& z : std::initializer_list<Zone>{{"CST-8", 8}, {"EST5EDT", -5}, {"IST-5:30", 6}, {"UTC0", 0}}) {
        setenv("TZ", z.tz, 1);
        EXPECT_EQ(TSystemQuoteClock().StandardOffsetHours(), z.hours) << z.tz;
    }
    setenv("TZ", "UTC0", 1);
    // Makes the C library read the changed zone before local times are asked for.
    tzset();
    const std::time_t t = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&t, &utc);
    // The C fields count years from 1900 and months from 0, hence the additions.
    const double expected = hqcalc::EncodeDateTimeParts(utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour,
                                                        utc.tm_min, utc.tm_sec);
    // Without a clock object the system time is used. Values are in days, so 5 / 86400 allows five
    // seconds between the two readings.
    EXPECT_NEAR(GetCurrentDateTime(nullptr), expected, 5 / 86400.0);
    // An unset variable and an empty one are different states, so the variable is removed if it
    // was not there before. The tzset that follows brings later tests back to the old zone.
    if (saved)
        setenv("TZ", old.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

}  // namespace
}  // namespace quotedata::test
