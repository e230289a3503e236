/*
 * Checks how the favourites file is created, converted from an older one, saved and read again. On
 * a first start the manager looks up each report name of the older file in a list obtained from
 * the fetcher, and records in an ini file that this has been done. Later starts read the XML file
 * or create an empty one. Every test uses its own temporary user folder, so files and the
 * conversion flag do not carry over between tests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <pugixml.hpp>
#include <stdexcept>
#include <string>

#include "core/format/UILanguage.h"
#include "platform/ini/IniFile.h"
#include "reportcentre/layout/URCFavourite.h"
#include "testkit/TempDir.h"

namespace reportcentre::layout {
namespace {

// The server's list: "新名" was once "旧名"; the name with a quote must not
// break the look-up.
constexpr const char* kReportList = R"(<?xml version="1.0" encoding="utf-8"?><r>)"
                                    R"(<t c="cat1" id="r1" n="并购事件" en="M&amp;A" r="s"/>)"
                                    R"(<t c="cat2" id="r2" n="新名" oldn="旧名" h="1" r="hkw"/>)"
                                    R"(<t c="cat3" id="r3" n="引&quot;号" r="f"/>)"
                                    R"(<t c="cat4" id="r4" n="深层" r="b"/></r>)";

// Mixes entries to convert with entries to drop: an unknown report, an empty name and a foreign
// tag. One entry sits two catalogs deep.
constexpr const char* kOldFile = R"(<?xml version="1.0" encoding="utf-8"?><topicsurvey>)"
                                 R"(<tsform original="旧名"/><catalog><tsform original="无此报表"/>)"
                                 R"(<catalog><tsform original="深层"/></catalog></catalog>)"
                                 R"(<tsform original=""/><other original="并购事件"/>)"
                                 R"(<tsform original="引&quot;号"/><tsform original="并购事件"/></topicsurvey>)";

std::vector<std::string> TopIDs(TZrURCFavManager& AManager) {
    std::vector<std::string> ids;
    for (int i = 0; i < AManager.Root().Count(); ++i)
        ids.push_back(AManager.Root().GetItem(i)->ID);
    return ids;
}

TEST(URCFavourites, AFirstStartConvertsTheOlderFileOnce) {
    testkit::TempDir user("urcfav");
    user.write("topic/userreport.xml", kOldFile);
    int fetches = 0;
    // Counts the downloads, so that a second start can be shown to make none.
    auto fetcher = [&] {
        ++fetches;
        return std::string(kReportList);
    };
    {
        TZrURCFavManager manager(user.path(), fetcher);
        EXPECT_EQ(fetches, 1);
        // The catalogs are flattened in document order. 旧名 finds r2 by its former name, the nested
        // 深层 gives r4, the quoted name r3 and 并购事件 r1; the other entries vanish.
        EXPECT_EQ(TopIDs(manager), (std::vector<std::string>{"r2", "r4", "r3", "r1"}));
        const TZrURCFavItem& renamed = *manager.Root().GetItem(0);
        EXPECT_FALSE(renamed.IsGroup);
        EXPECT_TRUE(renamed.IsHot);
        EXPECT_EQ(renamed.ReportType, tfHKWarrant);
        // The list has no English name for r2, so the Chinese one is used.
        EXPECT_EQ(renamed.EnName, "新名");
        EXPECT_EQ(manager.Root().GetItem(3)->EnName, "M&A");
    }
    // The default passed is true, so reading false proves that the flag was written.
    EXPECT_FALSE(platform::IniFile(user / "urc/config.ini").readBool("all", "NeedConvert", true));

    // Deleted later: created empty, without a download.
    std::filesystem::remove(user / "urc/urc.xml");
    // The older file is still there, but the cleared flag keeps it from being converted again.
    TZrURCFavManager again(user.path(), fetcher);
    EXPECT_EQ(fetches, 1);
    EXPECT_EQ(again.Root().Count(), 0);
    EXPECT_TRUE(std::filesystem::exists(user / "urc/urc.xml"));
}

TEST(URCFavourites, AFailedDownloadCreatesAnEmptyFile) {
    testkit::TempDir user("urcfav");
    user.write("topic/userreport.xml", kOldFile);
    // The fetcher's exception must not leave the constructor; the start goes on with no
    // favourites.
    TZrURCFavManager manager(user.path(), []() -> std::string { throw std::runtime_error("no server"); });
    EXPECT_EQ(manager.Root().Count(), 0);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((user / "urc/urc.xml").c_str()));
    // The file has to be valid XML with its root element, not merely empty, so that the next start
    // can load it.
    EXPECT_TRUE(doc.child("r"));
    EXPECT_FALSE(doc.child("r").first_child());
}

TEST(URCFavourites, SaveAndReloadKeepTheTree) {
    testkit::TempDir user("urcfav");
    {
        TZrURCFavManager manager(user.path(), nullptr);
        TZrURCFavItem* folder = manager.Root().AddGroup();
        folder->Name = "我的";
        folder->EnName = "Mine";
        TZrURCFavItem* capital = folder->Add();
        capital->ID = "c1";
        capital->Name = "资本";
        capital->EnName = "Capital";
        capital->ReportType = tfCapital;
        capital->ShowSector = true;
        TZrURCFavItem* warrant = folder->Add();
        warrant->ID = "w1";
        warrant->Name = "窝轮";
        warrant->ReportType = tfHKWarrant;
        warrant->IsHot = true;
        manager.Root().AddGroup()->Name = "空";
        // Becomes item 2, is given a child and is deleted again, so the saved file must contain
        // neither.
        manager.Root().AddGroup()->Name = "去掉";
        manager.Root().GetItem(2)->Add()->ID = "gone";
        manager.Root().Delete(2);
        ASSERT_TRUE(manager.SaveFile());
    }
    const std::string text = user.read("urc/urc.xml");
    // tfCapital has no code of its own and is written as "s". It therefore comes back as tfStock
    // below.
    EXPECT_NE(text.find(R"(<t c="" id="c1" n="资本" en="Capital" s="1" r="s"/>)"), std::string::npos) << text;
    EXPECT_EQ(text.find("gone"), std::string::npos);

    TZrURCFavManager reloaded(user.path(), nullptr);
    ASSERT_EQ(reloaded.Root().Count(), 2);
    const TZrURCFavItem& folder = *reloaded.Root().GetItem(0);
    EXPECT_TRUE(folder.IsGroup);
    EXPECT_EQ(folder.Name, "我的");
    // A folder's English name does not survive saving: "Mine" comes back empty.
    EXPECT_EQ(folder.EnName, "");
    ASSERT_EQ(folder.Count(), 2);
    EXPECT_EQ(folder.GetItem(0)->ReportType, tfStock);
    EXPECT_TRUE(folder.GetItem(0)->ShowSector);
    EXPECT_EQ(folder.GetItem(1)->ReportType, tfHKWarrant);
    EXPECT_TRUE(folder.GetItem(1)->IsHot);
    EXPECT_EQ(folder.GetItem(1)->EnName, "");  // written empty, read back empty
    // The links to the parent are rebuilt on loading.
    EXPECT_EQ(folder.GetItem(0)->Parent, &folder);
    // An empty folder stays a folder.
    EXPECT_TRUE(reloaded.Root().GetItem(1)->IsGroup);
    EXPECT_EQ(reloaded.Root().GetItem(1)->Name, "空");

    core::format::SwitchUILanguage(core::format::kLanguageEnglish);
    const auto rows = reloaded.TreeRows();
    // Switched back before the assertions, since a failing ASSERT leaves the test at once and
    // would leave English on for others.
    core::format::SwitchUILanguage(core::format::kLanguageChinese);
    // Root, folder, its two reports and the empty folder make five rows.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].Caption, "Favourite");
    EXPECT_EQ(rows[0].ImageIndex, 7);
    EXPECT_EQ(rows[1].ImageIndex, 1);
    EXPECT_EQ(rows[2].Depth, 2);
    EXPECT_EQ(rows[2].ImageIndex, 3);
    EXPECT_EQ(rows[3].ImageIndex, 4);
}

TEST(URCFavourites, EntriesWithoutOptionalAttributesAndCodes) {
    testkit::TempDir user("urcfav");
    user.write("urc/urc.xml", R"(<?xml version="1.0" encoding="utf-8"?><r><t id="a" n="名"/><t id="b" r="zz"/>)"
                              R"(<t id="c" r="I" h="1" s="1"/></r>)");
    TZrURCFavManager manager(user.path(), nullptr);
    ASSERT_EQ(manager.Root().Count(), 3);
    const TZrURCFavItem& a = *manager.Root().GetItem(0);
    // A missing English name falls back to the Chinese one, whereas one that is present but empty
    // stays empty.
    EXPECT_EQ(a.EnName, "名");
    EXPECT_FALSE(a.IsHot);
    EXPECT_FALSE(a.ShowSector);
    EXPECT_EQ(a.ReportType, tfStock);
    // An unknown code such as "zz" reads as tfStock, like a missing one.
    EXPECT_EQ(manager.Root().GetItem(1)->ReportType, tfStock);
    EXPECT_EQ(manager.Root().GetItem(2)->ReportType, tfInsurance);

    // Several types share "s", so a code cannot always be turned back into the type it came from.
    const std::pair<TURCFrameType, const char*> codes[] = {
        {tfStock, "s"},  {tfFinancing, "s"},      {tfTarskKaplen, "s"}, {tfInsurance, "I"},
        {tfSASAC, "SA"}, {tfFundSormi, "sormif"}, {tfDrovi, "drovi"},
    };
    for (const auto& [type, code] : codes)
        EXPECT_EQ(FrameTypeToFavCode(type), code);
    // Codes are case-sensitive: "I" is insurance, but "i" is unknown and falls back to tfStock.
    EXPECT_EQ(FrameTypeOfFavCode("i"), tfStock);
    EXPECT_EQ(FrameTypeOfFavCode("bkf"), tfBankFinancing);

    // The quote in the name must not end the search expression early.
    EXPECT_NE(TZrURCFavManager::FindReportXml(kReportList, "引\"号").find("id=\"r3\""), std::string::npos);
    EXPECT_EQ(TZrURCFavManager::FindReportXml(kReportList, "none"), "");
    // Text that cannot be parsed gives an empty result, as an unknown name does.
    EXPECT_EQ(TZrURCFavManager::FindReportXml("not xml", "none"), "");
}

}  // namespace
}  // namespace reportcentre::layout
