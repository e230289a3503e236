#include "research/data/uZrOrvaneQuery.h"

#include "core/des/uZrEncrypt.h"

#include <gtest/gtest.h>

#include <chrono>

namespace research::test {
namespace {

// Day 5 09:30:07 on the servers' clock (UTC+8).
std::chrono::system_clock::time_point Day5() {
    using namespace std::chrono;
    return sys_days{year{2026} / 1 / 5} + hours{1} + minutes{30} + seconds{7};
}

TEST(OrvaneQuery, EveryIdWithBothTypeColumns) {
    const TOrvaneQueryFields f{"U", "B", "T", "05093007", "600000.SH"};
    const std::string tail = "&u=U&bindserver=B&usertype=T&key=05093007";
    struct Case {
        std::uint32_t id;
        std::vector<std::string> params;
        std::string ordinary, plovan;
    };
    const std::vector<Case> cases = {
        {500, {}, "type=46&zelmcode=600000.SH" + tail, "type=6&zelmcode=600000.SH" + tail},
        {500, {"000001.SZ"}, "type=46&zelmcode=000001.SZ" + tail, "type=6&zelmcode=000001.SZ" + tail},
        {501, {}, "type=48&zelmcode=600000.SH" + tail, "type=8&zelmcode=600000.SH" + tail},
        {502, {}, "type=20" + tail + "&zelmcode=600000.SH", "type=20" + tail + "&zelmcode=600000.SH"},
        {503, {}, "type=27" + tail + "&zelmcode=600000.SH", "type=27" + tail + "&zelmcode=600000.SH"},
        {504, {}, "type=47&time=notime" + tail, "type=7&time=notime" + tail},
        {505,
         {"W", "20", "2", "org", "20260101", "20260105", "1|2"},
         "type=42&w=W" + tail + "&pagecount=20&pageno=2&id=org&begin=20260101&end=20260105&level=1|2",
         "type=3&w=W" + tail + "&rowcount=20&page=2&id=org&begin=20260101&end=20260105&level=1|2"},
        {505,
         {"", "1000", "1"},
         "type=42&w=" + tail + "&pagecount=1000&pageno=1&id=600000.SH",
         "type=3&w=" + tail + "&rowcount=1000&page=1&id=600000.SH"},
        {506, {"R9"}, "type=43&id=R9" + tail, "type=4&id=R9" + tail},
        {507, {"d", "w", "t"}, "type=44" + tail + "&d=d&w=w&t=t", "type=30" + tail + "&d=d&w=w&t=t"},
        {508,
         {"d", "w", "t", "c"},
         "type=45" + tail + "&d=d&w=w&t=t&zelmcode=c",
         "type=31" + tail + "&d=d&w=w&t=t&c=c"},
        {512, {"x"}, "type=41&wt=x" + tail, "type=1&wt=x" + tail},
        {513, {}, "type=13" + tail, "type=13" + tail},
        {514, {"c"}, "type=19" + tail + "&zelmcode=c", "type=19" + tail + "&zelmcode=c"},
        {515, {"c"}, "type=18" + tail + "&zelmcode=c", "type=18" + tail + "&zelmcode=c"},
        {516, {}, "type=14" + tail, "type=14" + tail},
        {517, {"a", "n"}, "type=15" + tail + "&pa=a&pn=n&ut=T", "type=15" + tail + "&pa=a&pn=n&ut=T"},
        {518,
         {"a", "n"},
         "type=16&u=U&bindserver=B&ut=T&key=05093007&pa=a&pn=n&ut=T",
         "type=16&u=U&bindserver=B&ut=T&key=05093007&pa=a&pn=n&ut=T"},
        {519, {}, "type=17" + tail, "type=17" + tail},
        {509, {}, "", ""},
        {999, {"x"}, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OrvaneQuery(c.id, f, c.params, false), c.ordinary) << c.id;
        EXPECT_EQ(OrvaneQuery(c.id, f, c.params, true), c.plovan) << c.id;
    }
    EXPECT_EQ(OrvaneRadarQuery(f, "", false), "type=47" + tail + "&time=notime");
    EXPECT_EQ(OrvaneRadarQuery(f, "1015", true), "type=7" + tail + "&time=1015");
}

TEST(OrvaneQuery, TimeKeyAndScript) {
    EXPECT_EQ(OrvaneTimeKey(Day5()), "05093007");
    const std::string script = OrvaneScript("type=13&u=U");
    ASSERT_EQ(script.rfind(kOrvanePath, 0), 0u);
    EXPECT_EQ(core::TZrEncrypt::InfoDecodeWithoutKey(script.substr(std::string(kOrvanePath).size())), "type=13&u=U");
    EXPECT_TRUE(IsPlovanRole("plovan"));
    EXPECT_FALSE(IsPlovanRole("Plovan2"));
}

}  // namespace
}  // namespace research::test
