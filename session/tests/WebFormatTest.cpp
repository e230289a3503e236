/*
 * Checks the text formats and small helpers behind the session code directly, without a login or a
 * running server. Bad input is reported differently by each: name=value text throws, a marked
 * answer comes back empty, and an unreadable time or port becomes 0.
 */
#include <gtest/gtest.h>

#include "core/contracts/ZrExceptions.h"
#include "session/WebFormat.h"

using namespace session;

TEST(WebFormat, NameValueTextRoundTripsAndReadsRows) {
    TNameValueText t;
    t.Add("flag", "1");
    t.Add("error", "a&b=c %");
    // The comma inside the last field must not split it: four fields go in and four come back.
    t.AddRow("server", {"Tavro", "1", "h:80", "a,b"});
    const std::string text = t.Text();
    EXPECT_EQ(text.find(' '), std::string::npos);
    const TNameValueText back = TNameValueText::Parse(text);
    EXPECT_EQ(back.Value("FLAG"), "1");
    EXPECT_EQ(back.Value("error"), "a&b=c %");
    EXPECT_EQ(SplitRow(back.Value("server")), (std::vector<std::string>{"Tavro", "1", "h:80", "a,b"}));
    EXPECT_EQ(back.Value("missing"), "");
    // Rows written by hand with plain commas read the same.
    EXPECT_EQ(SplitRow(TNameValueText::Parse("s=a,,c").Value("s")), (std::vector<std::string>{"a", "", "c"}));
}

TEST(WebFormat, BadTextThrowsReadError) {
    // No equals sign, an empty name, an escape cut short, and an escape that is not hex. Empty
    // text, by contrast, is valid and holds no items.
    for (const char* bad : {"flag", "=1", "a=%4", "a=%zz"})
        EXPECT_THROW(TNameValueText::Parse(bad), EReadError) << bad;
    EXPECT_TRUE(TNameValueText::Parse("").Items().empty());
}

TEST(WebFormat, MarkedAnswerBounds) {
    EXPECT_EQ(ReadMarkedAnswer(MakeMarkedAnswer("abc")), "abc");
    EXPECT_EQ(ReadMarkedAnswer("junk" + MakeMarkedAnswer("")), "");
    EXPECT_FALSE(ReadMarkedAnswer("8888"));
    EXPECT_FALSE(ReadMarkedAnswer("888888\x01"));
    // The size is passed because a plain C string would end at the first zero byte: 6 marker, 4
    // length and 3 payload bytes make 13, while the length claims 5. The literal is split since
    // "abc" are hex digits and would join the last escape.
    EXPECT_FALSE(
        ReadMarkedAnswer(std::string("888888\x05\x00\x00\x00"
                                     "abc",
                                     13)));                                     // runs past the end
    EXPECT_FALSE(ReadMarkedAnswer(std::string("888888\xff\xff\xff\xff", 10)));  // negative
}

#include "session/ZrLoginClient.h"
#include "session/ZrSessionObjects.h"

TEST(SessionHelpers, AddressesTimesAndVersions) {
    struct {
        const char* address;
        const char* host;
        int port;
        bool secure;
    } addresses[] = {
        {"10.1.2.3:8001", "10.1.2.3", 8001, false},
        {"quotes.example", "quotes.example", 0, false},
        {"https://auth.example:8443/x", "auth.example", 8443, true},
        {"HTTP://h:99999", "h", 0, false},
        {"h:12ab", "h", 0, false},
        {"h:80010001000", "h", 0, false},
    };
    // A port that is above 65535, has letters in it or overflows gives 0, but the host is kept. Of
    // the schemes, only https sets Secure.
    for (const auto& a : addresses) {
        const TZrHostPort hp = SplitAddress(a.address);
        EXPECT_EQ(hp.Host, a.host) << a.address;
        EXPECT_EQ(hp.Port, a.port) << a.address;
        EXPECT_EQ(hp.Secure, a.secure) << a.address;
    }
    EXPECT_EQ(DateOf(ParseServerTime("20240229235959")), 20240229);
    EXPECT_EQ(DateOf(ParseServerTime("18991230000000")), 18991230);
    // Times are days counted from 1899-12-30, so noon on the following day is 1.5. Day 0 itself
    // has the same value as unreadable text.
    EXPECT_DOUBLE_EQ(ParseServerTime("18991231120000"), 1.5);
    for (const char* bad : {"", "2024022923595", "20241301000000", "2024022923595x"})
        EXPECT_EQ(ParseServerTime(bad), 0) << bad;
    // Parts compare as numbers, so 10 is above 9, and missing trailing parts count as 0.
    EXPECT_LT(CompareVersions("2.9", "2.10"), 0);
    EXPECT_EQ(CompareVersions("2.0", "2.0.0"), 0);
    EXPECT_GT(CompareVersions("3", "2.99.1"), 0);
}

TEST(SessionHelpers, QualifiedAddressKeepsAnHttpsScheme) {
    TZrLoginResult r;
    TZrServerItem plain, tls;
    plain.FServerAlias = "netserver";
    plain.FServerAddress = "n.example:81";
    tls.FServerAlias = "KLineChart";
    tls.FServerAddress = "https://k.example";
    r.Servers = {plain, tls};
    auto s = zrMake<TZrSession>(r, "login");
    EXPECT_EQ(s->GetQualifiedServerByAlias("NETSERVER"), "http://n.example:81");
    EXPECT_EQ(s->GetQualifiedServerByAlias("klinechart"), "https://k.example");
    EXPECT_EQ(s->GetServerCount(), 2);
    EXPECT_EQ(s->GetServer(2), nullptr);
    EXPECT_EQ(s->GetServer(-1), nullptr);
}
