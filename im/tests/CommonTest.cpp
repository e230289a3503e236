// The common functions and the IM log.
#include <gtest/gtest.h>

#include <chrono>

#include "core/log/LogFiles.h"
#include "im/common/IMCommon.h"
#include "im/common/IMGlobals.h"
#include "im/common/uZrIMLog.h"
#include "im/data/uIMEmote.h"
#include "im/tests/IMTestSupport.h"
#include "platform/ipc/Ipc.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"

using namespace im;

namespace {

using namespace std::chrono;

// 2024-01-05 17:30:00.040 UTC: 01:30 of the next day on the servers' clock.
system_clock::time_point evening() {
    // The date and the 40 milliseconds are picked to show up in results: eight hours ahead of UTC
    // the day rolls over to the 6th, and the 40 has to come out padded as "040".
    return sys_days(year(2024) / January / 5) + hours(17) + minutes(30) + milliseconds(40);
}

// Holds the IM clock at one moment for as long as the object lives. The clock is global to the
// process, so the object needs a name in the test body: an unnamed temporary would undo the
// setting at the end of its own statement.
struct WallClockAt {
    explicit WallClockAt(system_clock::time_point t) {
        // The time is captured by value because the clock function is called long after the
        // constructor's parameter is gone.
        SetIMWallClock([t] { return t; });
    }
    ~WallClockAt() { SetIMWallClock({}); }
};

}  // namespace

// Each character of a level-1 or level-2 pair gives the capital initial of its reading, so "张三"
// becomes "ZS". Other characters pass through, or are dropped with skipOthers: "a张b" gives "aZb"
// or just "Z".
TEST(IMCommon, PinyinInitialsOfBothLevels) {
    struct Case {
        std::string text;
        bool skipOthers;
        std::string initials;
    };
    for (const Case& c : {
             Case{"啊", false, "A"},  // the first level-1 character
             Case{"亍", false, "C"},  // the first level-2 character, by the table
             Case{"！", false, "*"},  // a full-width sign: neither level
             Case{"张三", false, "ZS"},
             Case{"a张b", false, "aZb"},
             Case{"a张b", true, "Z"},
             Case{"丂", false, "丂"},  // an extension character is no pair of the two levels
             Case{"", false, ""},
         })
        EXPECT_EQ(GetPinYinInitials(c.text, c.skipOthers), c.initials) << c.text;

    // An empty name sorts before any initials, and plain letters still compare in their usual
    // order.
    EXPECT_LT(ComparePinYin("", "李四"), 0);
    EXPECT_GT(ComparePinYin("张三", "李四"), 0);  // ZS after LS
    EXPECT_LT(ComparePinYin("abc", "abd"), 0);
}

// One moment goes through every formatter. The stamp and time texts use the servers' clock, while
// the stamp converters only rearrange the text they are given.
TEST(IMCommon, StampsAndTheServersTime) {
    WallClockAt at(evening());
    EXPECT_EQ(GetNowStamp(), "20240106 013000");
    EXPECT_EQ(GetTimeText(), "01:30:00");
    // Month, day and hour are not padded here, unlike in the stamp; minutes, seconds and the
    // three-digit milliseconds are.
    EXPECT_EQ(GetServerTimeText(), "2024-1-6 1:30:00 040");
    // Counted from midnight UTC, not from the servers' midnight: 17:30 is 63000 seconds, so
    // 63000040 is expected, where 01:30 would give 5400040.
    EXPECT_EQ(GetDayMilliseconds(), ((17 * 60 + 30) * 60) * 1000 + 40);
    EXPECT_EQ(FormatStampText("20240105 093007"), "2024-01-05 09:30:07");
    // Text that is no stamp comes back unchanged instead of giving an error or an empty string.
    EXPECT_EQ(FormatStampText("abc"), "abc");
    EXPECT_EQ(StampToTimeText("20240105 093007"), "09:30:07");
}

TEST(IMCommon, ChatHtmlWrappers) {
    // An outer DIV is taken off before the styled one goes on, so wrapping does not nest them.
    // Three non-breaking spaces indent the text.
    EXPECT_EQ(WrapChatText("<DIV>hi</DIV>"),
              "<DIV style=\"WORD-BREAK: break-all; WORD-WRAP: break-word\">&nbsp;&nbsp;&nbsp;hi</DIV>");
    // Paragraph tags are removed in either letter case, and the two paragraphs run together as
    // "ab".
    EXPECT_EQ(WrapChatText("<p>a</P><P>b</p>"),
              "<DIV style=\"WORD-BREAK: break-all; WORD-WRAP: break-word\">&nbsp;&nbsp;&nbsp;ab</DIV>");
    // A DIV that does not wrap the whole text stays.
    EXPECT_EQ(WrapChatText("<DIV>a</DIV>b"),
              "<DIV style=\"WORD-BREAK: break-all; WORD-WRAP: break-word\">&nbsp;&nbsp;&nbsp;<DIV>a</DIV>b</DIV>");
    EXPECT_EQ(ColorFontText("x", "#02D1EF"), "<font color='#02D1EF' size='2' face='Tahoma'>x</font>");
    // The colour number keeps red in its lowest byte, so 0xEFD102 reads 02, D1, EF from the low
    // end and the HTML text has the reverse byte order.
    EXPECT_EQ(ColorToHtml(0xEFD102), "#02D1EF");
    EXPECT_EQ(FileUrlToPath("file:///tmp/my%20pic.png"), "/tmp/my pic.png");
}

TEST(IMCommon, FileKindsStatesAndKeys) {
    EXPECT_TRUE(IsPictureFile("a.jpeg"));
    EXPECT_TRUE(IsPictureFile("A.BMP"));
    // The extension is compared without regard to case, but PNG does not count as a picture here.
    EXPECT_FALSE(IsPictureFile("a.png"));
    EXPECT_FALSE(IsAcceptableFileExt(".EXE"));
    EXPECT_FALSE(IsAcceptableFileExt(".bat"));
    EXPECT_TRUE(IsAcceptableFileExt(".txt"));
    // A file with no extension at all is accepted.
    EXPECT_TRUE(IsAcceptableFileExt(""));
    // 38 characters is the braced GUID form: 32 hex digits, 4 hyphens and 2 braces.
    EXPECT_EQ(NewGuidString().size(), 38u);
    EXPECT_NE(NewGuidString(), NewGuidString());
    // States 1 to 6 stand for themselves; the values tried on either side, 0, 7 and -1, all turn
    // into 9. The first pair spells out its type so that the bare braces after it can be read as
    // pairs too.
    for (auto [in, out] : {std::pair{0, 9}, {1, 1}, {6, 6}, {7, 9}, {-1, 9}})
        EXPECT_EQ(ToIMUserState(in), out) << in;
    // The high bit is masked off first, so 0x86 gives 6. Unlike above, a state out of range gives
    // 0 here and not 9.
    for (auto [in, out] : {std::pair{0x81, 1}, {0x86, 6}, {0x87, 0}, {0x00, 0}})
        EXPECT_EQ(ToIMStateMasked(static_cast<std::uint8_t>(in)), out) << in;
    // The empty string in front makes each + append a letter; without it the characters would be
    // added up as integers.
    EXPECT_EQ(std::string() + MsgKeyLetter(1) + MsgKeyLetter(2) + MsgKeyLetter(0), "QGM");
    EXPECT_EQ(std::string() + ScreenCutKeyLetter(0) + ScreenCutKeyLetter(2) + ScreenCutKeyLetter(1), "ZCX");
    EXPECT_EQ(ReadIEVersion(), "IE7");
    EXPECT_TRUE(IsNotIE6());
}

// The flags are global to the process. An empty name sets all of them at once, which the test uses
// to start from a known state and to leave every flag off for the tests after it.
TEST(IMCommon, RightFlagsByExactName) {
    SetRightFlag("", false);
    SetRightFlag("F_IM_GROUP_CHAT", true);
    // Names are matched by case: setting "f_im" must leave "F_IM" off.
    SetRightFlag("f_im", true);
    EXPECT_TRUE(IMRightFlag("F_IM_GROUP_CHAT"));
    EXPECT_FALSE(IMRightFlag("F_IM"));
    SetRightFlag("", true);
    for (const char* name : kIMRightNames)
        EXPECT_TRUE(IMRightFlag(name)) << name;
    SetRightFlag("", false);
}

// IsUserLoggedOn does more than ask: the first call for a name answers false and claims it, so the
// second call, even from the same process, answers true. The claim is kept per user, and
// ReleaseInstanceMutex frees it again.
TEST(IMCommon, ASecondLogOnOfOneUserIsRefused) {
    imtest::IMFolder folder;
    // The runtime folder is set before the first claim, so the test does not meet claims held by a
    // real session on the same machine.
    platform::ipc::setRuntimeDir(folder.dir() / "run");
    std::filesystem::create_directories(folder.dir() / "run");
    // Replaces the folder's permissions, leaving access to its owner alone.
    std::filesystem::permissions(folder.dir() / "run", std::filesystem::perms::owner_all);
    EXPECT_FALSE(IsUserLoggedOn("zhang"));
    EXPECT_TRUE(IsUserLoggedOn("zhang"));
    EXPECT_TRUE(folder.logHas("ERROR_ALREADY_EXISTS"));
    EXPECT_FALSE(IsUserLoggedOn("li"));
    ReleaseInstanceMutex();
    EXPECT_FALSE(IsUserLoggedOn("zhang"));
    ReleaseInstanceMutex();
    // Clears the override so that later tests do not keep using this test's folder.
    platform::ipc::setRuntimeDir({});
}

// The old files must be in place before the first write, since that write opens the log and
// triggers the deletion. What counts is the prefix "IM" together with ".log": even "IMnotes.log"
// and a second file of the same day go, while another prefix or extension stays.
TEST(IMLog, OpeningTheLogDeletesTheOtherDaysFilesOfItsPrefix) {
    imtest::IMFolder folder;
    WallClockAt at(evening());
    for (const char* name : {"IM20200101.log", "IM20240106_2.log", "IMnotes.log", "other.log", "IM20200101.txt"})
        folder.dir().write(std::string("log/IM/") + name, "old");
    WriteIMLog("第一行");
    for (const char* gone : {"IM20200101.log", "IM20240106_2.log", "IMnotes.log"})
        EXPECT_FALSE(std::filesystem::exists(folder.dir() / "log/IM" / gone)) << gone;
    for (const char* kept : {"other.log", "IM20200101.txt"})
        EXPECT_TRUE(std::filesystem::exists(folder.dir() / "log/IM" / kept)) << kept;
    // The file name and the line both carry the servers' date, the 6th. The text is stored in code
    // page 936 and ends with CR LF.
    EXPECT_EQ(folder.dir().read("log/IM/IM20240106.log"),
              "20240106 01:30:00  " + platform::text::utf8ToCp936("第一行") + "\r\n");
}

// An empty prefix switches logging off. IMLogInitialization turns it on by setting the prefix to
// "IM", but only if IM.DEBUG exists in the log folder; the file's content plays no part, as it is
// empty here.
TEST(IMLog, NothingIsLoggedWithoutAPrefixUnlessTheDebugFileIsThere) {
    imtest::IMFolder folder;
    SetIMLogPrefix("");
    // Drops the log opened earlier so that the next write has to go by the empty prefix.
    TZrIMLog::FreeLog();
    WriteIMLog("unseen");
    EXPECT_TRUE(folder.logLines().empty());
    IMLogInitialization();
    EXPECT_EQ(IMLogPrefix(), "");
    folder.dir().write("log/IM/IM.DEBUG", "");
    IMLogInitialization();
    EXPECT_EQ(IMLogPrefix(), "IM");
    WriteIMLog("seen");
    EXPECT_TRUE(folder.logHas("seen"));
}

TEST(IMCommon, EmotionAndTemporaryPictures) {
    imtest::IMFolder folder;
    platform::paths::setInstallRoot(folder.dir() / "install");
    const std::string url = GetEmotionUrl();
    // The URL ends in a slash, so a file name can be appended directly.
    EXPECT_EQ(url, "file://" + (folder.dir() / "install/etc/IM/Picture/Emotion").string() + "/");
    EXPECT_TRUE(IsEmotionPicture(url + "1.gif"));
    // Pictures outside the install folder also count as emotions if their path holds IM-SY or
    // Picture/Emotion, as paths from another machine may.
    EXPECT_TRUE(IsEmotionPicture("/elsewhere/IM-SY/2.gif"));
    EXPECT_TRUE(IsEmotionPicture("/copy/Picture/Emotion/3.gif"));
    EXPECT_FALSE(IsEmotionPicture("/tmp/shot.jpg"));
    EXPECT_TRUE(IsTempPicture(IMTempDir()));
    // The trailing "." checks that paths are normalised before they are compared with the
    // temporary folder.
    EXPECT_TRUE(IsTempPicture(folder.dir() / "Users" / "tester" / "IM" / "Temp" / "."));
    EXPECT_FALSE(IsTempPicture(IMReceiveDir()));
    platform::paths::setInstallRoot({});
}

// Adding under a key already in use changes nothing and returns the emoticon held there. The
// second call's name, picture and type are dropped, so "other" cannot be found and three adds
// leave a count of 2.
TEST(IMEmoticons, AKeyKeepsItsFirstEmoticon) {
    TIMEmoticonList list;
    const gfx::Bitmap red(2, 2, gfx::rgb(255, 0, 0)), blue(2, 2, gfx::rgb(0, 0, 255));
    list.AddEmoticon("1", "微笑", "smile.gif", etSystem, red);
    const TIMEmoticon& again = list.AddEmoticon("1", "other", "other.gif", etUser, blue);
    EXPECT_EQ(again.Name(), "微笑");
    EXPECT_EQ(again.Image().pixel(0, 0), gfx::rgb(255, 0, 0));
    list.AddEmoticon("2", "大笑", "laugh.gif", etUser, blue);
    EXPECT_EQ(list.Count(), 2);
    ASSERT_TRUE(list.FindByName("大笑"));
    EXPECT_EQ(list.FindByName("大笑")->_Index(), "2");
    EXPECT_FALSE(list.FindByName("other"));
    ASSERT_TRUE(list.GetEmote(2));
    EXPECT_EQ(list.GetEmote(2)->EType(), etUser);
    // A number past the end gives an empty result, not an error.
    EXPECT_FALSE(list.GetEmote(3));
}
