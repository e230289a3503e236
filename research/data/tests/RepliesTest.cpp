#include "research/data/uZrOrvaneReplies.h"

#include "testkit/standin/ResearchService.h"

#include <gtest/gtest.h>

namespace research::test {
namespace {

using testkit::standin::orvaneReply;

TEST(OrvaneReplies, DecodingGivesTheTextOrNothing) {
    const std::string reply = orvaneReply("flag=1&type=13&list=研究", "05093007");
    EXPECT_EQ(DecodeOrvaneReply(reply, "05093007"), "flag=1&type=13&list=研究");
    std::string longer = reply;
    longer[6] = static_cast<char>(longer[6] + 1);  // a length past the end
    std::string damaged = reply;
    damaged[damaged.size() / 2] ^= 0x5A;
    for (const std::string& bad :
         {std::string("no marker"), reply.substr(0, 8), longer, damaged, std::string("888888\x04\0\0\0PK\x03\x04", 14)})
        EXPECT_EQ(DecodeOrvaneReply(bad, "05093007"), "") << bad.size();
    // The wrong key deciphers into bytes no parser takes.
    EXPECT_EQ(ParseOrvaneReply(505, DecodeOrvaneReply(reply, "11111111"), false).Kind, TOrvaneParsed::pkNone);
}

std::string AssessRecord(int fields, const std::string& price = "12.5") {
    std::string r;
    for (int i = 0; i < fields; ++i) {
        std::string f = "f" + std::to_string(i);
        if (i == 5)
            f = "1";
        else if (i == 6)
            f = "2级";
        else if (i == 7)
            f = price;
        r += (i ? "|" : "") + f;
    }
    return r;
}

TEST(OrvaneReplies, AssessmentListsTakeRecordsOfTwelveFields) {
    const std::string text = "flag=1&type=42&u=1&list=" + AssessRecord(11) + ";" + AssessRecord(12) + ";" +
                             AssessRecord(13) + ";" + AssessRecord(12, "无");
    const TOrvaneParsed p = ParseAssessList(text, false);
    EXPECT_EQ(p.Kind, TOrvaneParsed::pkAssess);
    EXPECT_TRUE(p.Flag);
    ASSERT_EQ(p.Reports.size(), 2u);
    const TZrReportItem& r = p.Reports[0];
    EXPECT_EQ(r.FRPID, "f0");
    EXPECT_EQ(r.FRPDate, "f1");
    EXPECT_EQ(r.FRPWriter, "f2");
    EXPECT_EQ(r.FRPType, "f3");
    EXPECT_EQ(r.FRPTitle, "f4");
    EXPECT_EQ(r.FRPAChange, 1);
    EXPECT_EQ(r.FRPAssess, 2);
    EXPECT_EQ(r.FRPPrice, "12.5");
    EXPECT_EQ(r.FRPForce, "f8");
    EXPECT_EQ(r.FRPZelmCode, "f9");
    EXPECT_EQ(r.FRPAssessStr, "f10");
    EXPECT_EQ(r.FRPTime, "f11");
    // A "Plovan" user without "u=1" sees no prices; no "flag=1" brings nothing.
    EXPECT_EQ(ParseAssessList("flag=1&type=3&list=" + AssessRecord(12), true).Reports.at(0).FRPPrice, "****");
    EXPECT_EQ(ParseAssessList("flag=1&type=3&list=" + AssessRecord(12), false).Reports.at(0).FRPPrice, "12.5");
    const TOrvaneParsed none = ParseAssessList("flag=0&type=42&list=" + AssessRecord(12), false);
    EXPECT_FALSE(none.Flag);
    EXPECT_TRUE(none.Reports.empty());
    EXPECT_EQ(ParseAssessList("flag=1&type=13&list=" + AssessRecord(12), false).Kind, TOrvaneParsed::pkNone);
}

TEST(OrvaneReplies, MarkersAndBands) {
    // Blanks split nothing: they become commas before the split.
    const TOrvaneParsed light =
        ParseOrvaneReply(500, "flag=1&type=46&list=甲所|上调 评级|20260105|1;乙|t||1;丙|t|x|y;短|t|20260106", false);
    EXPECT_EQ(light.Kind, TOrvaneParsed::pkLight);
    ASSERT_EQ(light.Lights.size(), 2u);
    EXPECT_EQ(light.Lights[0].FTital, "甲所: 上调,评级");
    EXPECT_EQ(light.Lights[0].FDateTime, 20260105);
    EXPECT_EQ(light.Lights[0].FBuyFlag, 1);
    EXPECT_EQ(light.Lights[1].FDateTime, -1);
    EXPECT_EQ(light.Lights[1].FBuyFlag, -2);

    const TOrvaneParsed band = ParseOrvaneReply(501, "flag=1&type=48&list=11.2|12.35|9.8;1|2|", false);
    ASSERT_TRUE(band.Band);
    EXPECT_DOUBLE_EQ(band.Band->FAvgPrice, 11.2);
    EXPECT_DOUBLE_EQ(band.Band->FMaxPrice, 12.35);
    EXPECT_DOUBLE_EQ(band.Band->FMinPrice, 9.8);
    EXPECT_FALSE(ParseOrvaneReply(501, "flag=0&type=8", false).Flag);
    EXPECT_EQ(ParseOrvaneReply(513, "flag=1&type=13&list=a|b", false).Kind, TOrvaneParsed::pkNone);
}

std::string RadarFields(const std::string& code, const std::string& date, const std::string& title, int fields = 13) {
    std::vector<std::string> f(static_cast<std::size_t>(fields));
    for (int i = 0; i < fields; ++i)
        f[static_cast<std::size_t>(i)] = "x" + std::to_string(i);
    f[0] = code;
    f[1] = "甲研究所";
    f[2] = title;
    f[3] = date;
    f[4] = "1";
    f[5] = date.substr(0, 8) + "101500";
    f[7] = "2";
    f[8] = "买入";
    f[9] = "12.5";
    f[10] = "R1";
    if (fields > 12)
        f[12] = "强";
    std::string r;
    for (std::size_t i = 0; i < f.size(); ++i)
        r += (i ? "|" : "") + f[i];
    return r;
}

TEST(OrvaneReplies, RadarRecordsInTheWindow) {
    const std::string text =
        "flag=1&type=47&time=1015&list=" + RadarFields("600000.SH", "20260105", "说\"好\" 话") + ";" +
        RadarFields("", "20260105", "no code") + ";" + RadarFields("600001.SH", "20260105", "short", 12) + ";" +
        RadarFields("600002.SH", "20251231", "too old") + ";" + RadarFields("600003.SH", "2026010x", "no number") +
        ";" + RadarFields("600004.SH", "20260102", "edge");
    const TOrvaneRadarReply r = ParseRadarReply(text, std::make_pair(20260102, 20260105));
    EXPECT_TRUE(r.Flag);
    EXPECT_EQ(r.LastTime, "1015");
    ASSERT_EQ(r.Lists.size(), 1u);
    ASSERT_EQ(r.Lists[0].size(), 2u);
    const TZrReportItem& i = r.Lists[0][0];
    EXPECT_EQ(i.FRPZelmCode, "600000.SH");
    EXPECT_EQ(i.FRPTitle, "说\u201C好\u201C_话");
    EXPECT_EQ(i.FRPDate, "20260105");
    EXPECT_EQ(i.FRPTime, "1015");
    EXPECT_EQ(i.FRPPrice, "****");  // no "u=1"
    EXPECT_EQ(i.FRPAChange, 1);
    EXPECT_EQ(i.FRPAssess, 2);
    EXPECT_EQ(i.FRPAssessStr, "买入");
    EXPECT_EQ(i.FRPForce, "强");
    EXPECT_EQ(i.FRPID, "R1");
    EXPECT_EQ(r.Lists[0][1].FRPZelmCode, "600004.SH");
    EXPECT_EQ(ParseRadarReply("flag=1&u=1&list=" + RadarFields("600000.SH", "20260105", "t"), std::nullopt)
                  .Lists.at(0)
                  .at(0)
                  .FRPPrice,
              "12.5");
    EXPECT_FALSE(
        ParseRadarReply("flag=0&time=1100&list=" + RadarFields("600000.SH", "20260105", "t"), std::nullopt).Flag);
    EXPECT_EQ(RadarHintText(i), "10:15\r\n说\u201C好\u201C_话(甲研究所)\r\n买入\r\n****\r\n1015\r\n甲研究所");
}

}  // namespace
}  // namespace research::test
