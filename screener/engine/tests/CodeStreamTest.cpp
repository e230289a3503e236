/*
 * Checks the binary stream of compiled code at byte level: its layout, the round trip into a
 * second scripter, and the messages for damaged input. Most tests compile a small script on the
 * fixture's scripter, save it to a string, then read or patch that string at computed offsets. The
 * helpers find those offsets from the counts and record sizes in the stream itself, so they must
 * be called while those numbers are still intact.
 */
#include <gtest/gtest.h>

#include "screener/engine/BreakPoints.h"
#include "screener/engine/VirtualMachine.h"
#include "screener/engine/tests/EngineTest.h"
#include "testkit/TempDir.h"

using namespace screener::engine;
using namespace screener::engine::testing;

using CodeStream = EngineTest;

namespace {

// Reads from the highest byte down. The cast to an unsigned byte matters where char is signed:
// without it a byte of 0x80 or more would set all the higher bits.
std::uint32_t le32(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<std::uint8_t>(s[at + static_cast<std::size_t>(i)]);
    return v;
}

// Overwrites four bytes in place, lowest first, and never lengthens the string: 999 is written as
// E7 03 00 00.
void put32(std::string& s, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Offset of instruction record k: after the header, the class references
// and the used units.
std::size_t recordOffset(const std::string& s, int k) {
    // A class reference takes 12 bytes and a used unit 66, so with one reference and no units
    // record 0 starts at 104.
    std::size_t at = 92 + 12 * le32(s, 52) + 66 * le32(s, 56);
    // The stored size counts the 24 fixed bytes plus the text in UTF-16 units, not in bytes, and
    // leaves out its own four bytes. A stored 27 therefore means 4 + 24 + 2 * 3 = 34 bytes to the
    // next record.
    for (int i = 0; i < k; ++i)
        at += 4 + 24 + 2 * (le32(s, at) - 24);
    return at;
}

}  // namespace

TEST_F(CodeStream, HeaderLayout) {
    compile("x := 'ab'");
    std::string bytes;
    s.SaveCodeToStream(bytes);
    ASSERT_GE(bytes.size(), 92u);
    // Sixteen units, zero-filled to 25, make 50 bytes; that is why the version byte is looked for
    // at offset 50.
    const char16_t signature[] = u"Executable File\x1A";
    for (std::size_t i = 0; i < 25; ++i) {
        const char16_t expected = i < 16 ? signature[i] : 0;
        EXPECT_EQ(static_cast<std::uint8_t>(bytes[2 * i]), expected & 0xFF) << i;
        EXPECT_EQ(static_cast<std::uint8_t>(bytes[2 * i + 1]), expected >> 8) << i;
    }
    EXPECT_EQ(bytes[50], 4);
    EXPECT_EQ(le32(bytes, 52), 0u);  // class references
    EXPECT_EQ(le32(bytes, 56), 0u);  // used units
    EXPECT_EQ(bytes.substr(60, 32), std::string(32, '\0'));
    // Record 1 is inStoreVarString: "ab" followed by the variable name "x".
    const std::size_t r = recordOffset(bytes, 1);
    EXPECT_EQ(le32(bytes, r), 24u + 3);
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[r + 4]), inStoreVarString);
    // This length is what separates the two strings, which are stored as one run of three units
    // with no mark between them. It ends the fixed part, so the text starts at r + 28.
    EXPECT_EQ(le32(bytes, r + 24), 2u);  // vInteger3: the literal's length
    EXPECT_EQ(bytes.substr(r + 28, 6), std::string("a\0b\0x\0", 6));
}

TEST_F(CodeStream, RoundTripKeepsCodeAndRuns) {
    // The script covers a used unit, a routine, a class reference and a text with a non-ASCII
    // character and an embedded zero, which a length taken from a terminator would cut short. The
    // 14 in the expected text is Item.Value, 7, doubled by F.
    compile(
        "uses test;\n"
        "function F(a); begin Result := a * 2 end;\n"
        "s := '\xe4\xb8\xad' + #0 + 'x'; Result := '' + F(Item.Value) + s");
    const Variant before = s.ExecuteSubroutine("");
    std::string bytes;
    s.SaveCodeToStream(bytes);  // after a run: resolved code is written as numbers
    std::string again;
    TQEZQLScripter other;
    other.LoadCodeFromStream(bytes);
    EXPECT_TRUE(other.Compiled());
    EXPECT_TRUE(other.ExpandedDebugInfo());
    other.SaveCodeToStream(again);
    EXPECT_EQ(again, bytes);
    const Variant after = other.ExecuteSubroutine("");
    EXPECT_EQ(after.text(), before.text());
    EXPECT_EQ(after.text(), std::u16string(u"14\u4e2d") + u'\0' + u"x");
    // A text of n units: record size 24 + n, 2n bytes.
    const auto& code = other.CurrentScript()->Code();
    // Walks the stream by the text lengths of the loaded code instead of the stored sizes, so
    // ending exactly at the last byte shows that the two agree and that nothing follows the final
    // record.
    std::size_t at = 92 + 12 * le32(bytes, 52) + 66 * le32(bytes, 56);
    EXPECT_EQ(le32(bytes, 56), 1u);  // uses test
    for (const TSimplifiedCode& c : code) {
        EXPECT_EQ(le32(bytes, at), 24u + c.vString.size());
        at += 28 + 2 * c.vString.size();
    }
    EXPECT_EQ(at, bytes.size());
}

// Saves the same code twice, with three breakpoints set and with none, and expects equal bytes.
// Two of the three share instruction 2, so stacked breakpoints are covered as well as single ones.
TEST_F(CodeStream, BreakpointsAreNotWritten) {
    compile("x := 1; y := x + 2; Result := y");
    TQEVirtualMachine& vm = *s.CurrentScript()->VirtualMachine();
    ASSERT_NE(vm.BreakPoints().InsertNormalBreak(2), nullptr);
    ASSERT_NE(vm.BreakPoints().InsertTempBreak(2), nullptr);  // a second one on the same instruction
    ASSERT_NE(vm.BreakPoints().InsertNormalBreak(4), nullptr);
    std::string withBreaks;
    s.SaveCodeToStream(withBreaks);
    EXPECT_EQ(vm.BreakPoints().Count(), 3);  // the debugger keeps them
    // The same code once the breakpoints are taken away.
    vm.BreakPoints().Clear();
    std::string plain;
    s.SaveCodeToStream(plain);
    EXPECT_EQ(withBreaks, plain);
}

TEST_F(CodeStream, ImplicitClassReferencesAreRecordedAndCheckedOnLoad) {
    compile("Result := Item.Value");
    ASSERT_EQ(s.CurrentScript()->ImplicitClassRefs().Count(), 1);
    std::string bytes;
    s.SaveCodeToStream(bytes);
    EXPECT_EQ(le32(bytes, 52), 1u);
    TQEZQLScripter other;
    other.LoadCodeFromStream(bytes);
    EXPECT_NE(other.Classes().ClassByName(u"TTestItem"), nullptr);
    EXPECT_EQ(other.ExecuteSubroutine("").rawInt(), 7);
    // A reference naming no class fails as the internal error of the loader.
    put32(bytes, 92, 999);
    EXPECT_EQ(messageOf([&] { other.LoadCodeFromStream(bytes); }),
              "INTERNAL ERROR\r\nError loading implicit class reference.\r\nList index out of bounds (999)");
}

TEST_F(CodeStream, BadStreamsFailWithTheInternalErrors) {
    compile("procedure P; begin end;\nP; x := Item.Value");
    std::string good;
    s.SaveCodeToStream(good);
    const std::size_t call = recordOffset(good, 4);  // Jump, Prepare P, Ret, Prepare MAIN, Call
    // Both offsets are confirmed by opcode before any case uses them; a change in the generated
    // code would otherwise make the patches below hit other fields.
    ASSERT_EQ(static_cast<std::uint8_t>(good[call + 4]), inCall);
    const std::size_t proc = recordOffset(good, 5);  // ... Call, CallProc Item
    ASSERT_EQ(static_cast<std::uint8_t>(good[proc + 4]), inCallProc);
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        const char* message;  // the beginning of the message
    } cases[] = {
        {"signature", [](std::string& b) { b[0] = 'X'; }, "INTERNAL ERROR\r\nInvalid executable file signature"},
        {"version", [](std::string& b) { b[50] = 3; },
         "INTERNAL ERROR\r\n3 not is a valid executable file version, expected 4"},
        {"short header", [](std::string& b) { b.resize(50); },
         "INTERNAL ERROR\r\nUnable to read stream (Stream read error)"},
        {"truncated record", [](std::string& b) { b.resize(b.size() - 3); },
         "INTERNAL ERROR\r\nUnable to read stream (Stream read error)"},
        {"opcode 66", [&](std::string& b) { b[call + 4] = 66; },
         "INTERNAL ERROR\r\nUnable to read stream (Invalid opcode 66"},
        {"record size 23", [&](std::string& b) { put32(b, call, 23); },
         "INTERNAL ERROR\r\nUnable to read stream (Invalid instruction record size 23)"},
        {"record past the end", [&](std::string& b) { put32(b, call, 0x7FFFFFF0); },
         "INTERNAL ERROR\r\nUnable to read stream (Stream read error)"},
        {"call target", [&](std::string& b) { put32(b, call + 12, 500); },
         "INTERNAL ERROR\r\nTarget 500 of instruction 4"},
        {"negative target", [&](std::string& b) { put32(b, call + 12, 0xFFFFFFFF); },
         "INTERNAL ERROR\r\nTarget -1 of instruction 4"},
        {"member outside the registry", [&](std::string& b) { put32(b, proc + 24, (5000u << 17) | 3u); },
         "INTERNAL ERROR\r\nMember reference"},
        {"instance outside the registry", [&](std::string& b) { put32(b, proc + 12, 77); },
         "INTERNAL ERROR\r\nInvalid default instance 77"},
        {"unit name length",
         [](std::string& b) {
             // The count and the 66 bytes must change together, or the loader would take
             // instruction records for a unit name. The entry's first byte is the name's length,
             // and only 65 bytes follow it, so 200 cannot fit.
             put32(b, 56, 1);
             b.insert(104, std::string(66, '\0'));  // after the one class reference
             b[104] = static_cast<char>(200);
         },
         "INTERNAL ERROR\r\nUnable to read stream (Invalid unit name length 200)"},
        {"unknown unit",
         [](std::string& b) {
             put32(b, 56, 1);
             // A well-formed entry this time: length 3, then the name, with the size kept at 66,
             // so that only the lookup of the library can fail.
             std::string unit(66, '\0');
             unit[0] = 3;
             unit.replace(1, 3, "zzz");
             b.insert(104, unit);
         },
         "INTERNAL ERROR\r\nUnable to read stream (Library 'zzz' is not registered)"},
    };
    // Each case damages a fresh copy of the good stream, so faults do not add up. All load into
    // the same scripter, which was compiled before the first case and must not count as compiled
    // after a failed load.
    for (const auto& c : cases) {
        std::string bytes = good;
        c.damage(bytes);
        const std::string m = messageOf([&] { s.LoadCodeFromStream(bytes); });
        EXPECT_EQ(m.substr(0, std::string(c.message).size()), c.message) << c.what << ": " << m;
        EXPECT_FALSE(s.Compiled()) << c.what;
    }
    // A negative count reads no records of that kind; a stream that ends one
    // byte after the last record loads.
    compile("Result := 3");
    std::string bytes;
    s.SaveCodeToStream(bytes);
    // As signed numbers these are -1 and the lowest 32-bit value. The script uses no class and no
    // unit, so its records still start at 92 when both tables are skipped.
    put32(bytes, 52, 0xFFFFFFFF);
    put32(bytes, 56, 0x80000000);
    bytes.push_back('\0');
    EXPECT_NO_THROW(s.LoadCodeFromStream(bytes));
    EXPECT_DOUBLE_EQ(s.ExecuteSubroutine("").rawDouble(), 3);
}

TEST_F(CodeStream, ExpandDebugInfoCountsCrLfLineEnds) {
    TQEScript& script = *s.CurrentScript();
    compile("{\r\n}");  // Input "{", CR, LF, "}", CR, LF: a remark

    auto& code = script.Code();
    code.resize(3);
    code[0].vDebugInfo = 3;  // the "}"
    code[1].vDebugInfo = 1;  // the CR
    code[2].vDebugInfo = 2;  // the LF
    script.ExpandDebugInfo();
    // The column sits from bit 20 upwards and the row in the bits below. Offset 3 becomes row 2,
    // column 1. The LF gets the same column 2 as the CR before it, since the pair counts as one
    // line end.
    EXPECT_EQ(code[0].vDebugInfo, (1 << 20) + 2);
    EXPECT_EQ(code[1].vDebugInfo, (2 << 20) + 1);
    EXPECT_EQ(code[2].vDebugInfo, (2 << 20) + 1);
    EXPECT_TRUE(script.ExpandedDebugInfo());
}

TEST_F(CodeStream, Files) {
    testkit::TempDir dir;
    compile("Result := 6 * 7");
    s.SaveCodeToFile(dir / "code.bin");
    TQEZQLScripter other;
    other.LoadCodeFromFile(dir / "code.bin");
    EXPECT_DOUBLE_EQ(other.ExecuteSubroutine("").rawDouble(), 42);
    // The folder is never created, so the file cannot be opened; the message must carry the full
    // path.
    EXPECT_EQ(messageOf([&] { s.SaveCodeToFile(dir / "missing" / "code.bin"); }),
              "INTERNAL ERROR\r\nUnable to save file " + (dir / "missing" / "code.bin").string());
    EXPECT_THROW(other.LoadCodeFromFile(dir / "none.bin"), EReadError);
}

TEST_F(CodeStream, PCodeProperty) {
    compile("Result := 5");
    std::string out;
    s.WritePCode(out);
    ASSERT_GT(out.size(), 4u);
    EXPECT_EQ(le32(out, 0), out.size() - 4);
    out += "trailing";
    TQEZQLScripter other;
    // The return value counts what was consumed, the four length bytes and the code, but not the 8
    // bytes of "trailing". PCode holds the code alone, hence 8 + 4 = 12 less than the whole
    // string.
    EXPECT_EQ(other.ReadPCode(out), out.size() - 8);
    EXPECT_EQ(other.PCode().size(), out.size() - 12);
    EXPECT_DOUBLE_EQ(other.ExecuteSubroutine("").rawDouble(), 5);
    other.SetSourceText("Result := 6");  // a new source empties the streamed code
    EXPECT_TRUE(other.PCode().empty());
}
