/*
 * Checks the report tree's name table, the log time stamp and small text helpers against fixed
 * expectations. The interface language is state shared by the whole process, so the caption test
 * that switches to English switches back to Chinese before it ends.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "core/format/UILanguage.h"
#include "reportcentre/common/URCCommon.h"

namespace reportcentre::tests {
namespace {

TEST(URCTreeNames, KeysMatchInAnyCaseAndTheFirstWins) {
    EXPECT_EQ(LookUpURCTreeName("bondprimarymarket"), 5);
    EXPECT_EQ(GetURCTreeCaption("BONDPRIMARYMARKET"), "债券一级市场");
    EXPECT_EQ(LookUpURCTreeName("FundMarketStatus"), 13);
    EXPECT_EQ(GetURCTreeCaption("FundMarketStatus"), "基金市场概况");
    EXPECT_EQ(GetURCTreeCaption("M&AEvents"), "并购与重大事项");
    EXPECT_EQ(GetURCTreeCaption("None"), "");
    EXPECT_EQ(GetURCTreeCaption("nothing"), "");
    EXPECT_EQ(URCTreeName(57).FXMLName, std::string("TRUSTMARKETOV"));
    core::format::SwitchUILanguage(core::format::kLanguageEnglish);
    EXPECT_EQ(GetURCTreeCaption("M&AEvents"), "Deals Analysis");
    core::format::SwitchUILanguage(core::format::kLanguageChinese);
}

TEST(URCCommon, TheLogStampIsTheServersTime) {
    const std::string stamp = URCLogTimeStamp();
    // Ten characters of date, a blank, eight of time, a blank and three more make 23. The length
    // is asserted first because the indexing below relies on it.
    ASSERT_EQ(stamp.size(), 23u) << stamp;
    EXPECT_EQ(stamp[4], '-');
    EXPECT_EQ(stamp[10], ' ');
    EXPECT_EQ(stamp[19], ' ');
    // UTC+8: the hour is the UTC hour plus eight, modulo a day.
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    // At 20 hours UTC the expected hour is 28 % 24 = 4.
    const int hour = std::stoi(stamp.substr(11, 2));
    EXPECT_TRUE(hour == (utc.tm_hour + 8) % 24 || hour == (utc.tm_hour + 9) % 24) << stamp;
}

TEST(URCCommon, FileExtensions) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Only a dot in the last path part starts an extension: "/tmp/v.1/r" gains one and keeps its
    // folder. An empty name stays empty.
    for (const Case& c : {Case{"report.xls", "report.DBF"}, Case{" a b ", "a b.DBF"}, Case{"", ""},
                          Case{"/tmp/x.xls/r.xls", "/tmp/x.xls/r.DBF"}, Case{"/tmp/v.1/r", "/tmp/v.1/r.DBF"}}) {
        std::string name = c.in;
        ForceFileExt(name, ".DBF");
        EXPECT_EQ(name, c.out);
    }
    EXPECT_EQ(Char8DateToText("20090706"), "2009-07-06");
    EXPECT_EQ(BracketText("x"), "[x]");
}

}  // namespace
}  // namespace reportcentre::tests
