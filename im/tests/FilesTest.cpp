// The user's IM files in a temporary folder: the cache file, the options
// and the skin document.
#include <gtest/gtest.h>

#include "im/common/IMCommon.h"
#include "im/common/uIMConfiger.h"
#include "im/common/uIMSetOption.h"
#include "im/data/IMFileCache.h"
#include "im/data/IMLocalData.h"
#include "im/tests/IMTestSupport.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "testkit/Hex.h"
#include "testkit/Paths.h"

using namespace im;
using testkit::fromHex;
using testkit::toHex;

namespace {

// Sample content with at least one entry in every list, so a round trip passes through each
// section of the cache file. The second friend group has neither name nor members, and the five
// version numbers all differ, 11 to 15, so that swapped fields would show. The tests on damaged
// files also start from it.
TIMCacheContent fullContent() {
    TIMCacheContent c;
    c.IMSelfInfo = {20001, "张三", "z@x", "zs", 1, 7, "p", "签名", 11, 12, 13, 14, 15};
    c.FrdListInfo = {{1, "同事", {{20002, "李四", "ls", 3}}}, {2, "", {}}, {3, "家人", {}}};
    c.BlackMembers = {{20009, "王五", "ww", 0}};
    c.GrpList = {{20001, "20240105", 500, "群", 2, "说明", 4, "公告"}};
    c.FriendMsgSetList = {{20002, 1}};
    c.GroupMsgSetList = {{500, 2}};
    return c;
}

}  // namespace

// The size follows from the layout: 4 bytes of version, 4 of id, 12 for three empty texts, 1 and 2
// for two small fields, 8 for two more texts, 20 for five version numbers, then 2 for the count of
// each of the five lists: 51 + 10 = 61. An empty text still takes its 4-byte length.
TEST(IMFileCache, AnEmptyCacheIsSixtyOneBytesAndReadsBack) {
    const std::optional<std::string> bytes = WriteIMCacheBytes({});
    ASSERT_TRUE(bytes);
    // The version is the number 1 with its lowest byte first; all the rest is zero. Comparing hex
    // text makes a failure readable.
    EXPECT_EQ(toHex(*bytes), toHex(fromHex("01 00 00 00") + std::string(57, '\0')));
    std::uint32_t version = 0;
    const std::optional<TIMCacheContent> back = ReadIMCacheBytes(*bytes, &version);
    ASSERT_TRUE(back);
    EXPECT_EQ(version, 1u);
    EXPECT_TRUE(back->FrdListInfo.empty() && back->GroupMsgSetList.empty());
}

TEST(IMFileCache, ListsAndTextsReadBackAsWrittenInCodePage936) {
    const std::optional<std::string> bytes = WriteIMCacheBytes(fullContent());
    ASSERT_TRUE(bytes);
    // The user name after the version and the id: a 4-byte length and the GBK bytes.
    EXPECT_EQ(toHex(bytes->substr(8, 8)), "04 00 00 00 D5 C5 C8 FD");
    const std::optional<TIMCacheContent> back = ReadIMCacheBytes(*bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->IMSelfInfo.IMUserName, "张三");
    // The last of the five version numbers; it comes out right only if every field before it was
    // read with its proper width.
    EXPECT_EQ(back->IMSelfInfo.IMGrpVerID, 15u);
    ASSERT_EQ(back->FrdListInfo.size(), 3u);
    // A group without name or members keeps its place between its neighbours.
    EXPECT_EQ(back->FrdListInfo[1].GrpName, "");
    EXPECT_EQ(back->FrdListInfo[2].GrpName, "家人");
    ASSERT_EQ(back->FrdListInfo[0].GrpMemberlist.size(), 1u);
    EXPECT_EQ(back->FrdListInfo[0].GrpMemberlist[0].IMUserName, "李四");
    // Levels and group types are not kept.
    EXPECT_EQ(back->FrdListInfo[0].GrpMemberlist[0].UserLevel, 0);
    EXPECT_EQ(back->GrpList[0].GrpType, 0);
    EXPECT_EQ(back->GrpList[0].GrpBulletin, "公告");
    EXPECT_EQ(back->GroupMsgSetList[0].MsgSetFlag, 2);
}

// Each case breaks valid bytes at one spot, and the reader must refuse the whole content and log
// which section failed.
TEST(IMFileCache, DamagedFilesAreRefusedByTheirSection) {
    imtest::IMFolder folder;
    const std::string good = *WriteIMCacheBytes(fullContent());
    struct Case {
        std::string bytes;
        std::string logged;
    };
    std::string version2 = good;
    version2[0] = 2;
    std::string longText = good;
    // Bytes 8 to 11 hold the name's length, lowest byte first, so changing the last one turns 4
    // into 0x7F000004, over two billion.
    longText[11] = '\x7F';  // the name's length passes the end of the file
    std::string manyTeams = *WriteIMCacheBytes({});
    // The sum is offset 51, the low byte of the first list's count. It now promises 255 teams,
    // though only 8 bytes follow the count.
    manyTeams[4 + 4 + 12 + 1 + 2 + 8 + 20] = '\xFF';  // the team count
    for (const Case& c : {Case{version2, "ReadUserInfo: the file's version is not 1"},
                          Case{good.substr(0, 3), "ReadUserInfo: the file ends inside a field"},
                          Case{longText, "ReadUserInfo: a text is longer than the rest of the file"},
                          Case{manyTeams, "ReadArrayGrpInfo: a count promises more entries than the file holds"},
                          Case{good.substr(0, good.size() - 1),
                               "ReadGrpMsgSetList: a count promises more entries than the file holds"}}) {
        // The log grows over the loop, but the five expected messages all differ, so an earlier
        // case cannot satisfy a later one.
        EXPECT_FALSE(ReadIMCacheBytes(c.bytes));
        EXPECT_TRUE(folder.logHas(c.logged)) << c.logged;
    }
}

// A file of another version is left unread and the data in memory stays as it was. Saving then
// replaces the file with version 1 made from memory, so what the version 2 file held is gone
// afterwards.
TEST(IMFileCache, AVersion2FileIsNotReadAndTheNextSaveWritesVersion1) {
    imtest::IMFolder folder;
    TIMFileCache cache(folder.dir() / "IM" / "FileCache.dat");
    std::string v2 = *WriteIMCacheBytes(fullContent());
    v2[0] = 2;
    folder.dir().write("IM/FileCache.dat", v2);
    TIMLocalData local(cache);
    // A marker that differs from the name in the file: had the failed read copied anything, "张三"
    // would be here instead.
    local.LocalUserInfo().IMUserName = "before";
    EXPECT_FALSE(local.ReadLocalInfo());
    EXPECT_EQ(local.LocalUserInfo().IMUserName, "before");
    // The version found is still reported, although the content was refused.
    EXPECT_EQ(cache.Version(), 2u);
    local.SaveDataToLocal();
    EXPECT_EQ(folder.dir().read("IM/FileCache.dat").substr(0, 4), fromHex("01 00 00 00"));
    EXPECT_TRUE(local.ReadLocalInfo());
    EXPECT_EQ(local.LocalUserInfo().IMUserName, "before");
}

// A count has two bytes, so 65535 entries is the limit; 65536 would wrap round to 0. The save must
// fail as a whole, and the file from the earlier save must keep its bytes.
TEST(IMFileCache, AListTooLongForItsCountFailsTheSaveAndKeepsTheFile) {
    imtest::IMFolder folder;
    TIMFileCache cache(folder.dir() / "IM" / "FileCache.dat");
    cache.SetFriendMsgSetList({{1, 0}});
    // This first save provides the file that the failed one must leave alone.
    ASSERT_TRUE(cache.SaveToFile());
    const std::string before = folder.dir().read("IM/FileCache.dat");
    cache.SetFriendMsgSetList(TFriendMsgSetList(65536));
    EXPECT_FALSE(cache.SaveToFile());
    EXPECT_TRUE(folder.logHas("WriteFrdMsgSetList: a list holds more than 65535 entries"));
    EXPECT_EQ(folder.dir().read("IM/FileCache.dat"), before);
}

// UpdateSelfInfo takes the personal details from the server's record but keeps the local version
// numbers: the file gets 3, not the server's 9. Line breaks are cut out of the signature.
TEST(IMLocalData, TheServersDetailsReachTheFileWithoutLineBreaksAndWithTheLocalVersions) {
    imtest::IMFolder folder;
    TIMFileCache cache(folder.dir() / "IM" / "FileCache.dat");
    TIMLocalData local(cache);
    local.LocalUserInfo().IMFrdGrpVerID = 3;
    local.ServerUserInfo() = {20001, "张三", "m", "a", 1, 2, "p", "第一行\r\n第二行", 9, 9, 9, 9, 9};
    local.UpdateSelfInfo();
    // A second cache object reads from disk, so the checks see what was really written and not
    // what the first object has in memory.
    TIMFileCache reread(folder.dir() / "IM" / "FileCache.dat");
    ASSERT_TRUE(reread.ReadFromFile());
    EXPECT_EQ(reread.IMSelfInfo().Signature, "第一行第二行");
    EXPECT_EQ(reread.IMSelfInfo().IMUserName, "张三");
    EXPECT_EQ(reread.IMSelfInfo().IMFrdGrpVerID, 3u);
    EXPECT_FALSE(local.NeedUpdateFriendLstByLocal() || local.NeedUpdateInfoByLocal());

    // The first entry for an id wins, so friend 1 gets setting 1 although a later entry says 2.
    // Both an unknown setting, 7 for friend 3, and an id with no entry, 4, fall back to trfRec.
    local.FriendMsgSetList() = {{1, 1}, {2, 2}, {3, 7}, {1, 2}};
    local.GroupMsgSetList() = {{9, 2}};
    EXPECT_EQ(local.GetFriendMsgSet(1), trfNoHint);
    EXPECT_EQ(local.GetFriendMsgSet(2), trfNotRec);
    EXPECT_EQ(local.GetFriendMsgSet(3), trfRec);
    EXPECT_EQ(local.GetFriendMsgSet(4), trfRec);
    EXPECT_EQ(local.GetGrpMsgSet(9), trfNotRec);
}

// A value that cannot be read as its type counts as not set, so "abc" gives the default of 5.
// Names match in any letter case, a line without "=" is passed over, and "$10" is read as
// hexadecimal 16.
TEST(IMSetOption, ValuesFallBackToTheirDefaults) {
    imtest::IMFolder folder;
    folder.dir().write("IM/IMOption.dat", "AUTOAWAYTIME=abc\r\nautoresponse=0\r\nnot a line\r\nFontSize=$10\r\n");
    TIMSetOption options(folder.dir() / "IM" / "IMOption.dat", folder.dir() / "IM" / "ReceiveFile");
    EXPECT_EQ(options.GetIntOption("AUTOAWAYTIME"), 5);
    EXPECT_EQ(options.AutoAwayTime(), 5);
    EXPECT_FALSE(options.GetBooleanOption("AutoResponse"));
    EXPECT_EQ(options.GetIntOption("FontSize"), 16);
    EXPECT_TRUE(options.GetBooleanOption("ExitConfirm"));
    // The default background is white, 0xFFFFFF.
    EXPECT_EQ(options.GetIntOption("FontBackColor"), 16777215);
    // A name with no default yields the empty value of the type asked for.
    EXPECT_EQ(options.GetStrOption("NotRegistered"), "");
    EXPECT_EQ(options.GetIntOption("NotRegistered"), 0);

    // The raw option keeps its sign; AutoAwayTime is what turns -10 into 10, so callers that need
    // a usable time should go through it.
    options.SetIntOption("AUTOAWAYTIME", -10);
    EXPECT_EQ(options.GetIntOption("AUTOAWAYTIME"), -10);
    EXPECT_EQ(options.AutoAwayTime(), 10);
    options.SetBooleanOption("AUTOAWAY", false);
    EXPECT_FALSE(options.AutoAway());
    EXPECT_EQ(options.GetStrOption("AUTOAWAY"), "0");
    // No result is checked; the call with an empty name only has to return.
    options.SetBooleanOption("", true);
}

TEST(IMSetOption, AFreshUserSavesOnlyWhatWasSet) {
    imtest::IMFolder folder;
    const auto receive = folder.dir() / "IM" / "ReceiveFile";
    {
        // The inner block ends the object's life before the file is read below: no save is called
        // here, so writing the file is left to the destructor.
        TIMSetOption options(folder.dir() / "IM" / "IMOption.dat", receive);
        EXPECT_EQ(options.GetStrOption("AutoResponseString"), "你好，我暂时不在，请留言");
        // Setting an empty text has two effects. With nothing stored it is kept as a value and
        // hides the default. Over a stored text, as in the second round below, it removes the
        // entry, so the default shows again and no line for it reaches the file.
        options.SetStrOption("AutoResponseString", "");
        EXPECT_EQ(options.GetStrOption("AutoResponseString"), "");
        options.SetStrOption("AutoResponseString", "稍后回复");
        options.SetStrOption("AutoResponseString", "");
        EXPECT_EQ(options.GetStrOption("AutoResponseString"), "你好，我暂时不在，请留言");
        options.SetStrOption("MsgKey", "2");
    }
    // Nothing in this test makes the folder or sets RecvFilePath; both come with the options
    // object, which is why the path is the first line of the file. Defaults that were only read
    // are not written.
    EXPECT_TRUE(std::filesystem::is_directory(receive));
    EXPECT_EQ(platform::text::cp936ToUtf8(folder.dir().read("IM/IMOption.dat")),
              "RecvFilePath=" + receive.string() + "\r\nMsgKey=2\r\n");
}

TEST(IMSetOption, TheFileIsCodePage936AndAGoneReceiveFolderIsReplaced) {
    imtest::IMFolder folder;
    const auto file = folder.dir() / "IM" / "IMOption.dat";
    folder.dir().write("IM/IMOption.dat",
                       platform::text::utf8ToCp936("RecvFilePath=/no/such/folder\r\nAutoResponseString=马上回来\r\n"));
    TIMSetOption options(file, folder.dir() / "IM" / "ReceiveFile");
    // The stored folder does not exist, so the default one given to the constructor takes its
    // place.
    EXPECT_EQ(options.GetStrOption("RecvFilePath"), (folder.dir() / "IM" / "ReceiveFile").string());
    EXPECT_EQ(options.GetStrOption("AutoResponseString"), "马上回来");
    // Saved explicitly, because the object is still alive when the file is read on the next line.
    ASSERT_TRUE(options.SaveToFile());
    EXPECT_NE(folder.dir().read("IM/IMOption.dat").find("\xC2\xED\xC9\xCF"), std::string::npos);  // 马上 in GBK
}

// Paths in the skin use backslashes and start at etc/IM under the install root. An entry gives a
// result only if its file exists and its sizes are numbers; otherwise the caller gets an empty
// optional.
TEST(IMConfiger, PicturesAndCursorsOfTheSkin) {
    imtest::IMFolder folder;
    platform::paths::setInstallRoot(folder.dir().path() / "install");
    // Only the file's presence matters, so plain text will do for a picture.
    folder.dir().write("install/etc/IM/Picture/bg.png", "not read here");
    TConfigerData skin(R"(<configer>
        <TIMChatContainer>
          <img_body_bg path="\Picture\bg.png" width="120" height="30"/>
          <img_title_bg path="\Picture\missing.png" width="1" height="1"/>
          <img_bad path="\Picture\bg.png" width="wide" height="30"/>
          <img_escape path="\..\..\bg.png" width="1" height="1"/>
        </TIMChatContainer>
        <cursor><crScreenCut path="\Picture\bg.png"/></cursor>
      </configer>)");
    ASSERT_TRUE(skin.IsAvaiable());
    const std::optional<TConfigImage> bg = skin.GetConfigImage("TIMChatContainer", "img_body_bg");
    ASSERT_TRUE(bg);
    EXPECT_EQ(bg->File, folder.dir().path() / "install/etc/IM/Picture/bg.png");
    EXPECT_EQ(bg->Width, 120);
    EXPECT_EQ(bg->Height, 30);
    EXPECT_FALSE(skin.GetConfigImage("TIMChatContainer", "img_title_bg"));
    EXPECT_FALSE(skin.GetConfigImage("TIMChatContainer", "img_bad"));
    // A bad size is logged with section and entry name, so a mistake in the skin can be traced.
    EXPECT_TRUE(folder.logHas("GetConfigImage: TIMChatContainer/img_bad: width and height are no sizes"));
    EXPECT_FALSE(skin.GetConfigImage("TIMChatContainer", "img_escape"));
    EXPECT_FALSE(skin.GetConfigImage("TIMRiserManager", "img_body_bg"));
    // A cursor needs only its path, no width or height.
    EXPECT_TRUE(skin.GetCursorFile("crScreenCut"));
    EXPECT_FALSE(skin.GetCursorFile("crOther"));

    // A document that does not parse still gives an object that can be used: it reports itself as
    // unavailable, and every lookup comes back empty.
    TConfigerData broken("<configer><open>");
    EXPECT_FALSE(broken.IsAvaiable());
    EXPECT_FALSE(broken.GetConfigImage("TIMChatContainer", "img_body_bg"));
    EXPECT_FALSE(broken.GetCursorFile("crScreenCut"));
    platform::paths::setInstallRoot({});
}

TEST(IMConfiger, TheShippedDocumentNamesTheScreenCaptureCursor) {
    imtest::IMFolder folder;
    // The real etc folder is expected beside the folder of the built binaries.
    platform::paths::setInstallRoot(testkit::binDir().parent_path());
    // The configuration is shared through static functions, so any copy loaded earlier under
    // another install root is dropped before this one is created.
    TConfigerData::FreeConfigData();
    const TConfigerData& skin = TConfigerData::CreateConfigData();
    EXPECT_TRUE(skin.IsAvaiable());
    const std::optional<std::filesystem::path> cursor = skin.GetCursorFile("crScreenCut");
    ASSERT_TRUE(cursor);
    EXPECT_TRUE(std::filesystem::exists(*cursor));
    EXPECT_TRUE(std::filesystem::is_directory(IMEmotionDir()));
    EXPECT_TRUE(std::filesystem::is_directory(IMPortraitDir()));
    // Freed again so that later tests do not get the shipped document; the reference above must
    // not be used after this.
    TConfigerData::FreeConfigData();
    platform::paths::setInstallRoot({});
}
