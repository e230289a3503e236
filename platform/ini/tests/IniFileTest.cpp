/*
 * Pins down what IniFile reads, writes and leaves alone, using small files in temporary folders.
 * The usual round is to write a file, open it, read or edit through the IniFile, call save() and
 * compare the whole file byte for byte. Look-ups ignore the case of section and key names, so the
 * tests mix it freely.
 */
#include "platform/ini/IniFile.h"

#include "testkit/NumberTexts.h"
#include "testkit/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>

using platform::IniFile;

namespace {

TEST(IniFile, EditsKeepEverythingElseByteForByte) {
    testkit::TempDir tmp("ini");
    // A line that is not a key, a key outside any section, comments, blank
    // lines and a duplicate section all survive edits untouched.
    auto path = tmp.write("a.ini",
                          "; top comment\r\n"
                          "stray=1\r\n"
                          "[Main]\r\n"
                          "  Host = 10.0.0.1 \r\n"
                          "not a key\r\n"
                          "Port=8601\r\n"
                          "\r\n"
                          "; about Other\r\n"
                          "[Other]\r\n"
                          "x=1\r\n"
                          "[MAIN]\r\n"
                          "Host=shadowed\r\n");
    IniFile ini(path);
    // [MAIN] further down has a Host too, but the first matching section answers. Blanks around
    // key and value are dropped in reading.
    EXPECT_EQ(ini.readString("main", "HOST"), "10.0.0.1");
    EXPECT_EQ(ini.readString("", "stray", "none"), "none");
    ini.writeInt("Main", "port", 9000);
    // User is new, so it goes in after Port, the last key of the first [Main], and ahead of the
    // blank line and comment that lead into [Other].
    ini.writeString("main", "User", "abc");
    ini.writeString("Third", "k", "v");
    ini.save();
    // Port keeps the file's spelling although the write said "port", and the untouched Host line
    // keeps its blanks. The new section takes the CRLF line ends of the rest.
    EXPECT_EQ(tmp.read("a.ini"),
              "; top comment\r\n"
              "stray=1\r\n"
              "[Main]\r\n"
              "  Host = 10.0.0.1 \r\n"
              "not a key\r\n"
              "Port=9000\r\n"
              "User=abc\r\n"
              "\r\n"
              "; about Other\r\n"
              "[Other]\r\n"
              "x=1\r\n"
              "[MAIN]\r\n"
              "Host=shadowed\r\n"
              "\r\n"
              "[Third]\r\n"
              "k=v\r\n");
}

TEST(IniFile, TypedReadsFallBackToTheirDefaults) {
    testkit::TempDir tmp("ini");
    IniFile ini(tmp.write("t.ini",
                          "[S]\n"
                          "dec=-42\nhex=$1F\nhex2=0x10\nbad=12abc\nbig=99999999999999999999\n"
                          "yes=1\nno=0\nword=True\nwordf=false\nmaybe=perhaps\nhexb=$10\n"
                          "d=2.5\nd2=-1e3\ndbad=2,5\n"
                          "q=\"  padded  \"\nsq='x'\nempty=\n"));
    EXPECT_EQ(ini.readInt("s", "dec", 7), -42);
    // Both hexadecimal forms count: $1F is 1 * 16 + 15 = 31, and 0x10 is 16.
    EXPECT_EQ(ini.readInt("s", "hex", 7), 31);
    EXPECT_EQ(ini.readInt("s", "hex2", 7), 16);
    EXPECT_EQ(ini.readInt("s", "bad", 7), 7);
    // A value past the range of int64_t gives the default, not the nearest limit.
    EXPECT_EQ(ini.readInt("s", "big", 7), 7);
    EXPECT_EQ(ini.readInt("s", "missing", 7), 7);
    // An empty value is no number, so the default stands, whereas readString() below gives the
    // empty text itself because the key exists.
    EXPECT_EQ(ini.readInt("s", "empty", 7), 7);
    EXPECT_TRUE(ini.readBool("s", "yes", false));
    EXPECT_FALSE(ini.readBool("s", "no", true));
    // An ini Boolean is an integer: words give the default ("REMIND=false"
    // keeps the default true).
    EXPECT_FALSE(ini.readBool("s", "word", false));
    EXPECT_TRUE(ini.readBool("s", "wordf", true));
    EXPECT_TRUE(ini.readBool("s", "maybe", true));
    EXPECT_TRUE(ini.readBool("s", "hexb", false));
    EXPECT_FALSE(ini.readBool("nosection", "yes", false));
    EXPECT_DOUBLE_EQ(ini.readDouble("s", "d", 0), 2.5);
    EXPECT_DOUBLE_EQ(ini.readDouble("s", "d2", 0), -1000);
    EXPECT_DOUBLE_EQ(ini.readDouble("s", "dbad", 9), 9);
    EXPECT_EQ(ini.readString("s", "q"), "  padded  ");
    EXPECT_EQ(ini.readString("s", "sq"), "x");
    EXPECT_EQ(ini.readString("s", "empty", "def"), "");
}

TEST(IniFile, WrittenValuesReadBackExactly) {
    testkit::TempDir tmp("ini");
    {
        IniFile ini(tmp / "w.ini");
        ini.writeString("S", "padded", " a ");
        // Reading strips one pair of quotes, so a value with quotes of its own is stored inside a
        // second pair; stored as it stands, "q" would come back as q.
        ini.writeString("S", "quoted", "\"q\"");
        ini.writeDouble("S", "d", 0.1);
        ini.writeBool("S", "b", true);
        // The magnitude of this value is one more than INT64_MAX, so a reader that parsed the
        // digits first and negated afterwards would overflow.
        ini.writeInt("S", "i", INT64_MIN);
        ini.save();
    }
    EXPECT_EQ(tmp.read("w.ini"),
              "[S]\r\npadded=\" a \"\r\nquoted=\"\"q\"\"\r\nd=0.1\r\nb=1\r\ni=-9223372036854775808\r\n");
    IniFile ini(tmp / "w.ini");
    EXPECT_EQ(ini.readString("s", "padded"), " a ");
    EXPECT_EQ(ini.readString("s", "quoted"), "\"q\"");
    EXPECT_EQ(ini.readDouble("s", "d"), 0.1);
    EXPECT_EQ(ini.readInt("s", "i"), INT64_MIN);
    // None of these could be read back: a line break would start a second line, a=b would split at
    // the sign, ] would end the header early, and a blank key would be trimmed to nothing.
    EXPECT_THROW(ini.writeString("S", "k", "two\nlines"), std::invalid_argument);
    EXPECT_THROW(ini.writeString("S", "a=b", "v"), std::invalid_argument);
    EXPECT_THROW(ini.writeString("S]", "k", "v"), std::invalid_argument);
    EXPECT_THROW(ini.writeString("S", " ", "v"), std::invalid_argument);
}

TEST(IniFile, CodePage936OnDiskUtf8InMemory) {
    testkit::TempDir tmp("ini");
    // "名称=中文" in code page 936: C3FB B3C6 = D6D0 CEC4.
    tmp.write("gbk.ini", "[\xC3\xFB\xB3\xC6]\n\xC3\xFB\xB3\xC6=\xD6\xD0\xCE\xC4\n");
    IniFile gbk(tmp / "gbk.ini");
    EXPECT_EQ(gbk.readString("名称", "名称"), "中文");
    // The file was read as code page 936 and is saved as that, with its LF line ends: 中 goes out
    // as D6D0.
    gbk.writeString("名称", "新", "中");  // 新 = D0C2
    gbk.save();
    EXPECT_EQ(tmp.read("gbk.ini"), "[\xC3\xFB\xB3\xC6]\n\xC3\xFB\xB3\xC6=\xD6\xD0\xCE\xC4\n\xD0\xC2=\xD6\xD0\n");

    tmp.write("utf8.ini", "\xEF\xBB\xBF[名称]\n名称=中文");
    IniFile utf8(tmp / "utf8.ini");
    EXPECT_EQ(utf8.readString("名称", "名称"), "中文");
    utf8.writeString("名称", "新", "中");
    utf8.save();
    // The last line had no line break, so one is added before the new key; otherwise the new line
    // would run on in the value of 名称.
    EXPECT_EQ(tmp.read("utf8.ini"), "\xEF\xBB\xBF[名称]\n名称=中文\n新=中\n");
}

TEST(IniFile, UnchangedLinesKeepBytesThatDoNotConvert) {
    testkit::TempDir tmp("ini");
    // 0x80 alone is no code page 936 character; it must not become '?'.
    tmp.write("odd.ini", "[S]\nraw=\x80\xFF\n");
    IniFile ini(tmp / "odd.ini");
    ini.writeString("S", "k", "v");
    ini.save();
    EXPECT_EQ(tmp.read("odd.ini"), "[S]\nraw=\x80\xFF\nk=v\n");
}

TEST(IniFile, StructsCarryAChecksumByte) {
    testkit::TempDir tmp("ini");
    IniFile ini(tmp / "s.ini");
    ini.writeStruct("S", "raw", std::string_view("\x01\x02\xFF", 3));  // sum 0x102 -> 02
    ini.save();
    EXPECT_EQ(tmp.read("s.ini"), "[S]\r\nraw=0102FF02\r\n");
    EXPECT_EQ(ini.readStruct("s", "RAW", 3), std::string("\x01\x02\xFF", 3));

    // Four 4-byte fields leave no padding. 300 does not fit in one byte and -2 is negative, so
    // whole fields have to come back.
    struct Rect {
        int32_t left, top, right, bottom;
    } r{1, -2, 300, 4}, back{};
    ini.writeStruct("S", "rect", r);
    ASSERT_TRUE(ini.readStruct("S", "rect", back));
    EXPECT_EQ(back.right, 300);
    EXPECT_EQ(back.top, -2);

    // Measured against 01 02 FF with checksum 02: sum ends in 03, short has no checksum byte after
    // its three data bytes, and hex has a G. low differs just in its lower-case digits and is
    // accepted.
    tmp.write("bad.ini", "[S]\nsum=0102FF03\nlow=0102ff02\nshort=0102FF\nhex=01G2FF02\n");
    IniFile bad(tmp / "bad.ini");
    EXPECT_EQ(bad.readStruct("S", "sum", 3), std::nullopt);
    EXPECT_EQ(bad.readStruct("S", "low", 3), std::string("\x01\x02\xFF", 3));
    EXPECT_EQ(bad.readStruct("S", "low", 4), std::nullopt);
    EXPECT_EQ(bad.readStruct("S", "short", 3), std::nullopt);
    EXPECT_EQ(bad.readStruct("S", "hex", 3), std::nullopt);
    EXPECT_EQ(bad.readStruct("S", "missing", 3), std::nullopt);
}

TEST(IniFile, ListsAndErases) {
    testkit::TempDir tmp("ini");
    tmp.write("l.ini", "[A]\na=1\nb=2\nA=3\n; c\n[B]\nx=1\n[a]\nz=9\n");
    IniFile ini(tmp / "l.ini");
    // [a] repeats [A] and is not listed again. keys() looks at the first of them alone, so z,
    // which belongs to the later one, is missing, and A=3 counts as a repeat of a.
    EXPECT_EQ(ini.sections(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(ini.keys("a"), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(ini.hasKey("A", "B"));
    EXPECT_FALSE(ini.hasKey("A", "z"));
    ini.eraseKey("a", "B");
    ini.eraseSection("b");
    EXPECT_FALSE(ini.hasSection("B"));
    ini.save();
    EXPECT_EQ(tmp.read("l.ini"), "[A]\na=1\nA=3\n; c\n[a]\nz=9\n");
}

TEST(IniFile, MissingFileIsEmptyAndSaveCreatesIt) {
    testkit::TempDir tmp("ini");
    IniFile ini(tmp / "sub/dir/new.ini");
    EXPECT_TRUE(ini.sections().empty());
    EXPECT_EQ(ini.readString("S", "k", "def"), "def");
    ini.writeString("S", "k", "v");
    ini.save();
    EXPECT_EQ(tmp.read("sub/dir/new.ini"), "[S]\r\nk=v\r\n");
    // Nothing but the file itself is left in its folder.
    int entries = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(tmp / "sub/dir"))
        ++entries;
    EXPECT_EQ(entries, 1);
}

}  // namespace

// A key of a file a look-up may not have found: the text, or empty.
TEST(IniFile, OneKeyOfAFileThatMayBeMissing) {
    testkit::TempDir tmp("ini");
    const auto file = tmp.write("k.ini", "[Desk]\nPhone=021-1234\n");
    EXPECT_EQ(platform::readIniString(file, "desk", "phone"), "021-1234");
    EXPECT_EQ(platform::readIniString(file, "Desk", "Fax"), "");
    // No path at all and a path with no file both give the empty text, so a caller can pass on the
    // result of a look-up unchecked.
    EXPECT_EQ(platform::readIniString(std::nullopt, "Desk", "Phone"), "");
    EXPECT_EQ(platform::readIniString(tmp.path() / "none.ini", "Desk", "Phone"), "");
}

// A file's number reads as every number text does (a value holds no line break).
TEST(IniFile, NumbersReadAsTheSharedTableSays) {
    testkit::TempDir tmp("ini");
    std::string text = "[s]\n";
    int key = 0;
    // Keys are numbered by the entries kept, not by their place in the table, so this loop and the
    // reading loop must skip the same entries. The quotes keep blanks at the ends of a text from
    // being trimmed.
    for (const testkit::TNumberText& c : testkit::kNumberTexts)
        if (c.text.find_first_of("\r\n") == std::string_view::npos)
            text += "k" + std::to_string(key++) + "=\"" + std::string(c.text) + "\"\n";
    tmp.write("n.ini", text);
    IniFile ini(tmp / "n.ini");
    key = 0;
    for (const testkit::TNumberText& c : testkit::kNumberTexts) {
        if (c.text.find_first_of("\r\n") == std::string_view::npos) {
            // An entry without a value expects -777, the default handed to readDouble().
            EXPECT_EQ(ini.readDouble("s", "k" + std::to_string(key++), -777), c.value.value_or(-777))
                << "'" << c.text << "'";
        }
    }
}
