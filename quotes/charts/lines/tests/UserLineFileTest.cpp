/*
 * Checks how user-drawn chart lines are saved and loaded, byte by byte, against files built by an
 * independent encoder. A file is a group count followed by groups, each with a line count, a key
 * length, a UTF-16 key and fixed 126-byte records. SaveLines and LoadLines move lines between a
 * pane and the serializer's groups in memory, while Save and Load move those groups to and from
 * one file per code. A test therefore has to call SaveLines before Save for a pane's change to
 * reach the disk.
 */
#include "quotes/charts/lines/UUserLineSerialize.h"
#include "quotes/charts/lines/UserLineFile.h"

#include "testkit/TempDir.h"
#include "widgets/chart/ChartLines.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <bit>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>

using namespace quotes::charts::lines;
namespace fs = std::filesystem;

namespace {

// The test's own little-endian encoder, independent of the writer.
void le(std::string& s, std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
// Widens each ASCII character to one two-byte unit, so eight characters take 16 bytes.
void key(std::string& s, std::string_view ascii) {
    for (char c : ascii)
        le(s, static_cast<unsigned char>(c), 2);
}
// One record is a 4-byte kind, five x/y pairs of doubles (80 bytes) and 21 text units (42 bytes),
// 126 in total. Only the first point can be set; the other four are written as zero.
void record(std::string& s, int kind, double x0 = 0, double y0 = 0, std::u16string text = {}) {
    le(s, static_cast<std::uint32_t>(kind), 4);
    for (int i = 0; i < 5; ++i) {
        le(s, std::bit_cast<std::uint64_t>(i == 0 ? x0 : 0.0), 8);
        le(s, std::bit_cast<std::uint64_t>(i == 0 ? y0 : 0.0), 8);
    }
    // Pads a short text with zero units and cuts a long one, which keeps the record size fixed.
    text.resize(21);
    for (char16_t c : text)
        le(s, c, 2);
}
std::string group(std::string_view k, int n) {
    std::string s;
    le(s, static_cast<std::uint32_t>(n), 4);
    // The length counts characters, not bytes: 8 for a key that occupies 16 bytes.
    le(s, k.size(), 4);
    key(s, k);
    return s;
}

// Gives a test its own temporary folder and a serializer rooted in it. The folder is declared
// first, so it outlives the serializer on destruction.
struct Store {
    testkit::TempDir dir{"userline"};
    TUserLineSerialize ser{nullptr};
    Store() { ser.SetConfigPath(dir.path()); }
    std::string file(const std::string& name = "600000.SH.lne") const { return dir.read("userline/" + name); }
    void put(const std::string& bytes, const std::string& name = "600000.SH.lne") const {
        dir.write("userline/" + name, bytes);
    }
};

// Callers release the returned pointer into AddLine, so from then on nothing in the test frees the
// line.
std::unique_ptr<TUserLine> Line(int kind, double x, double y, int id) {
    auto l = CreateUserLine(kind, nullptr);
    l->m_aptSelect[0] = {x, y};
    l->m_nLineId = id;
    return l;
}

}  // namespace

TEST(UserLineFile, HandMadeFileLoadsAndSavesByteForByte) {
    // G 1; N 1, L 8, "11201001"; kind 1, five points, 21 zero units: 4 + 8 + 16 + 126 bytes.
    std::string bytes;
    le(bytes, 1, 4);
    bytes += group("11201001", 1);
    record(bytes, 1, 45292.0, 10.5);
    ASSERT_EQ(bytes.size(), 154u);
    Store s;
    s.put(bytes);
    ASSERT_TRUE(s.ser.Load("600000.SH"));
    EXPECT_EQ(s.ser.Code(), "600000.SH");
    const widgets::TLineMgr* g = s.ser.Group("11201001");
    ASSERT_TRUE(g);
    ASSERT_EQ(g->LineCount(), 1);
    const auto* line = dynamic_cast<const TUserLine*>(g->GetLineByOrder(0));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->m_nUserLineType, ulBeeLine);
    EXPECT_EQ(line->m_nStatus, kStatusComplete);
    EXPECT_EQ(line->m_aptSelect[0].Y, 10.5);

    // With the input gone, the bytes compared next can only have come from Save.
    fs::remove(s.dir / "userline/600000.SH.lne");
    ASSERT_TRUE(s.ser.Save("600000.SH"));
    EXPECT_EQ(s.file(), bytes);

    widgets::TLineMgr pane;
    // The two numbers joined as text form the key, 1120 and 1001 giving "11201001". No group
    // exists for 1121, so that call reports false.
    ASSERT_TRUE(s.ser.LoadLines(1120, 1001, pane));
    EXPECT_EQ(pane.LineCount(), 1);
    EXPECT_TRUE(pane.IsLineVisibleByOrder(0));
    EXPECT_FALSE(s.ser.LoadLines(1121, 1001, pane));
}

TEST(UserLineFile, GroupsInKeyOrderAndOtherCyclesSurvive) {
    Store s;
    widgets::TLineMgr week, day;
    week.AddLine(0, Line(ulBeeLine, 1, 1, 0).release(), true, true);
    day.AddLine(1, Line(ulGoldenSection, 2, 2, 1).release(), true, true);
    // The week group goes in first on purpose: the file must still list 11201001 before 11211001.
    s.ser.SaveLines(1121, 1001, week);
    s.ser.SaveLines(1120, 1001, day);
    ASSERT_TRUE(s.ser.Save("600000.SH"));
    std::string want;
    le(want, 2, 4);
    want += group("11201001", 1);
    record(want, ulGoldenSection, 2, 2);
    want += group("11211001", 1);
    record(want, ulBeeLine, 1, 1);
    EXPECT_EQ(s.file(), want);

    // Emptying the day group keeps the week group; emptying that removes the file.
    widgets::TLineMgr none;
    s.ser.SaveLines(1120, 1001, none);
    ASSERT_TRUE(s.ser.Save("600000.SH"));
    // One group of one line: count, N, L, 16 key bytes and a record, 154 bytes.
    EXPECT_EQ(s.file().size(), 4u + 4 + 4 + 16 + 126);
    s.ser.SaveLines(1121, 1001, none);
    ASSERT_TRUE(s.ser.Save("600000.SH"));
    EXPECT_FALSE(fs::exists(s.dir / "userline/600000.SH.lne"));
}

TEST(UserLineFile, TextRecordsAndFreshIds) {
    Store s;
    widgets::TLineMgr pane;
    auto t = Line(ulText, 0, 0, 7);
    t->SetText("abcdefghijklmnopqrstuvwxyz");
    pane.AddLine(7, t.release(), true, true);
    s.ser.SaveLines(1120, 1001, pane);
    ASSERT_TRUE(s.ser.Save("600000.SH"));
    const std::string bytes = s.file();
    ASSERT_EQ(bytes.size(), 4u + 8 + 16 + 126);
    // The last 42 bytes are the text field, 21 units of two bytes.
    const std::string text = bytes.substr(bytes.size() - 42);
    std::string want;
    for (char c : std::string("abcdefghijklmnopqrst"))
        le(want, static_cast<unsigned char>(c), 2);
    le(want, 0, 2);
    EXPECT_EQ(text, want);

    // Loaded lines take ids counting on from the serializer's, also across Clear.
    EXPECT_EQ(s.ser.Add(), 0);
    s.ser.Clear();
    ASSERT_TRUE(s.ser.Load("600000.SH"));
    const auto* line = dynamic_cast<const TUserLine*>(s.ser.Group("11201001")->GetLineByOrder(0));
    EXPECT_EQ(line->m_nLineId, 1);
    EXPECT_EQ(line->Text(), "abcdefghijklmnopqrst");
}

TEST(UserLineFile, CodesNeverLeaveTheFolder) {
    Store s;
    // Checks the parent folder rather than an exact name, so the way separators and dots are
    // replaced stays free to change.
    for (std::string code : {"../evil", "..", "a/b", "x\\..\\y"}) {
        const fs::path f = s.ser.FileOf(code);
        ASSERT_FALSE(f.empty()) << code;
        EXPECT_EQ(f.parent_path(), s.dir / "userline") << code;
    }
    EXPECT_EQ(s.ser.FileOf("600000.SH").filename(), "600000.SH.lne");
    s.ser.SetIndexName("MACD");
    EXPECT_EQ(s.ser.FileOf("600000.SH").filename(), "600000.SHMACD.lne");
    EXPECT_TRUE(s.ser.FileOf("").empty());

    widgets::TLineMgr pane;
    pane.AddLine(0, Line(ulBeeLine, 1, 1, 0).release(), true, true);
    s.ser.SaveLines(1120, 1001, pane);
    ASSERT_TRUE(s.ser.Save("../evil"));
    // This is where the raw code would land if its ".." were followed out of the userline folder.
    EXPECT_FALSE(fs::exists(s.dir / "evilMACD.lne"));
    EXPECT_TRUE(fs::exists(s.ser.FileOf("../evil")));
}

TEST(UserLineFile, DamagedFilesKeepTheWholeGroupsBeforeTheDamage) {
    std::string good;
    // The header promises three groups but only two are appended here, so each tail below decides
    // how the third one goes wrong.
    le(good, 3, 4);
    good += group("11201001", 2);
    record(good, ulBeeLine, 1, 1);
    record(good, 99, 2, 2);  // unknown kind: skipped, the group kept
    const std::string firstGroup = good;
    std::string dup = group("11201001", 1);  // the same key again: the first group wins
    record(dup, ulText, 3, 3);
    good += dup;

    // The huge N and huge L cases carry counts far beyond the bytes that follow, so a reader has
    // to check them against the remaining data. The L case passes an explicit length of 8 because
    // its bytes include NULs.
    struct Case {
        const char* name;
        std::string tail;
    } cases[] = {
        {"truncated record", group("11211001", 1) + std::string(60, '\0')},
        {"huge N", group("11211001", 0x7FFFFFFF)},
        {"huge L", std::string("\x01\0\0\0\xFF\xFF\xFF\x7F", 8)},
        {"missing group", ""},
    };
    for (const Case& c : cases) {
        Store s;
        s.put(good + c.tail);
        EXPECT_TRUE(s.ser.Load("600000.SH")) << c.name;
        EXPECT_EQ(s.ser.GroupCount(), 1) << c.name;
        const widgets::TLineMgr* g = s.ser.Group("11201001");
        ASSERT_TRUE(g) << c.name;
        ASSERT_EQ(g->LineCount(), 1) << c.name;
        EXPECT_EQ(dynamic_cast<const TUserLine*>(g->GetLineByOrder(0))->m_nUserLineType, ulBeeLine);
    }

    std::vector<LineGroup> groups;
    // One missing byte spoils the second record, and the group's complete first record is dropped
    // with it. With no whole group left, parsing returns false.
    EXPECT_FALSE(ParseLineFile(firstGroup.substr(0, firstGroup.size() - 1), groups));
    EXPECT_TRUE(groups.empty());
    EXPECT_FALSE(ParseLineFile("", groups));
    Store none;
    EXPECT_FALSE(none.ser.Load("600000.SH"));  // no file: nothing loaded
    EXPECT_TRUE(fs::is_directory(none.dir / "userline"));
}

TEST(UserLineFile, AFailedWriteKeepsTheOldFile) {
    Store s;
    widgets::TLineMgr pane;
    pane.AddLine(0, Line(ulBeeLine, 1, 1, 0).release(), true, true);
    s.ser.SaveLines(1120, 1001, pane);
    ASSERT_TRUE(s.ser.Save("600000.SH"));
    const std::string before = s.file();  // 154 bytes
    // Files may not grow past 200 bytes for a moment: the two-group file
    // (304 bytes) cannot be written, whoever runs the test.
    s.ser.SaveLines(1121, 1001, pane);
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default this signal ends the process when a write passes the limit; ignored, the write
    // fails with an error that Save can report.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered, so the process may raise it again without privileges.
    small.rlim_cur = 200;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = s.ser.Save("600000.SH");
    // Limit and signal handler are restored before any check, so a failing check can still write
    // its output.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);
    EXPECT_FALSE(saved);
    EXPECT_EQ(s.file(), before);
    // The groups in memory survive the failed write, so a plain retry succeeds: 4 + 2 * 150 = 304
    // bytes.
    ASSERT_TRUE(s.ser.Save("600000.SH"));
    EXPECT_EQ(s.file().size(), 304u);
}

TEST(UserLineFile, AnUnterminatedTextIsCutToTwentyUnits) {
    std::string bytes;
    le(bytes, 1, 4);
    bytes += group("11201001", 1);
    // Fills all 21 units, leaving no room for a terminating zero.
    record(bytes, ulText, 0, 0, std::u16string(21, u'a'));
    Store s;
    s.put(bytes);
    ASSERT_TRUE(s.ser.Load("600000.SH"));
    const auto* line = dynamic_cast<const TUserLine*>(s.ser.Group("11201001")->GetLineByOrder(0));
    EXPECT_EQ(line->Text(), std::string(20, 'a'));
    ASSERT_TRUE(s.ser.Save("600000.SH"));
    const std::string saved = s.file();
    ASSERT_EQ(saved.size(), bytes.size());
    // Saving turns the last unit into the terminator; the rest of the file stays identical.
    EXPECT_EQ(saved.substr(saved.size() - 2), std::string(2, '\0'));
    EXPECT_EQ(saved.substr(0, saved.size() - 2), bytes.substr(0, bytes.size() - 2));
}
