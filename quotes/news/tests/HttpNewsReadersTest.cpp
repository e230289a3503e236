/*
 * Checks the news readers as plain functions, with no widget, frame or server. Packed XML and
 * binary answers from the fixtures go in and rows come out; damaged input has to give fewer rows
 * or none, never an error. The remaining tests cover the decisions made when a news page is opened
 * or navigates: session, commands and the final address.
 */
#include <gtest/gtest.h>

#include "quotes/news/HttpNewsReaders.h"
#include "quotes/news/tests/NewsFixtures.h"

using namespace quotes::news;
using namespace newstest;

// At least 12 characters are needed: in 202401051030 characters 5 to 8 give 01-05 and 9 to 12 give
// 10:30, and what follows is ignored. A negative id drops the time; id 0 keeps it.
TEST(HttpNewsReaders, XmlDatesShowMonthDayAndTimeExceptForHighlights) {
    struct Case {
        const char* date;
        int id;
        const char* shown;
    } cases[] = {
        {"202401051030", 5, "01-05 10:30"},
        {"202401051030:00 rest", 0, "01-05 10:30"},
        {"202401051030", -1, "01-05"},
        {"202401051030", -2, "01-05"},
        {"20240105103", 5, ""},  // 11 characters
        {"", 5, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatXmlNewsDate(c.date, c.id), c.shown) << c.date << " " << c.id;
}

// The answer has four elements and gives three rows, because the element named other is passed
// over. Both readers take the same answer but keep different fields.
TEST(HttpNewsReaders, XmlAnswerReadsItemNodesInOrder) {
    const TGPScrollNewsList rows = ParseScrollNewsXml(zpack(xmlAnswer()));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].ID, -1);
    EXPECT_EQ(rows[0].Title, "要闻");
    EXPECT_EQ(rows[0].Column, "公告");
    EXPECT_EQ(rows[0].Source, "s1");
    EXPECT_EQ(rows[0].URL, "http://n.example/a");
    EXPECT_EQ(rows[1].ID, 7);  // "Item" counts: names are compared in lower case
    EXPECT_EQ(rows[2].ID, 0);  // no id
    const TGPStockNewsList stock = ParseStockNewsXml(zpack(xmlAnswer()));
    ASSERT_EQ(stock.size(), 3u);
    EXPECT_EQ(stock[1].StockName, "浦发银行");
    EXPECT_EQ(stock[1].NewsDate, "202401041415xx");
}

// The inputs fail at different stages: nothing to unpack, bytes that are not packed, XML that
// breaks off, and text that is not XML.
TEST(HttpNewsReaders, BadAnswersGiveNoRows) {
    for (const std::string& bad : {std::string(), std::string("not packed"), zpack("<items><item"), zpack("{}")}) {
        EXPECT_TRUE(ParseScrollNewsXml(bad).empty());
        EXPECT_TRUE(ParseStockNewsXml(bad).empty());
        EXPECT_TRUE(ParseScrollNewsBinary(bad).empty());
    }
    // The binary answer begins with a 16-bit count, and a single byte cannot hold one.
    std::string noCount = "\x01";
    EXPECT_TRUE(ParseScrollNewsBinary(zpack(noCount)).empty());
    std::string zero;
    le16(zero, 0);
    EXPECT_TRUE(ParseScrollNewsBinary(zpack(zero)).empty());
}

// An overlong text must be skipped by its full length. Stopping short would leave the reader
// inside the 2,000 bytes, and the fields and records after it would be misread.
TEST(HttpNewsReaders, BinaryAnswerSkipsOverlongTextsWholeAndReadsLaterRows) {
    const TGPScrollNewsList rows = ParseScrollNewsBinary(zpack(channelAnswer()));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].NewsDate, " 01-05 10:30");
    EXPECT_EQ(rows[0].Title, "first");
    EXPECT_EQ(rows[0].Source, "src");
    EXPECT_EQ(rows[0].Column, "kind");
    EXPECT_EQ(rows[0].URL, "http://n.example/1");
    // The record with the 2,000-byte text is read whole, and so is the next.
    EXPECT_EQ(rows[1].Title, "second");
    EXPECT_EQ(rows[1].URL, "http://n.example/2");
    EXPECT_EQ(rows[2].NewsDate, "not a date");
    EXPECT_EQ(rows[2].Title, "third");
}

TEST(HttpNewsReaders, BinaryRecordCutShortStopsAndEarlierRowsStay) {
    std::string s;
    // The count promises three records but one whole record follows, so the count alone must not
    // decide how many rows are returned.
    le16(s, 3);
    record(s, "2024-01-05 10:30:00", "first", "http://n.example/1");
    std::string second;
    record(second, "2024-01-05 10:30:00", "second", "http://n.example/2");
    // The last text takes 5 bytes, 4 for its length and 1 for its character, so dropping 3 leaves
    // half of the length.
    s += second.substr(0, second.size() - 3);  // cut inside its last text
    EXPECT_EQ(ParseScrollNewsBinary(zpack(s)).size(), 1u);

    // A length past the end of the answer stops at that record as well.
    std::string past;
    le16(past, 2);
    record(past, "d", "first", "http://n.example/1");
    // Claims a first text of 1,073,741,824 bytes with nothing behind it; the length has to be
    // checked against what is left before it is used.
    le32(past, 1 << 30);
    const TGPScrollNewsList rows = ParseScrollNewsBinary(zpack(past));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Title, "first");
}

// The session depends on own alone. A !PAGE link is cancelled in every case, but yields a page and
// code only when trusted is set and the page name is accepted, which F10 is not. Quotes around the
// name are optional and !page may be in lower case.
TEST(HttpNewsReaders, NavigationSendsTheSessionOnlyToOwnHostsAndCommandsOnlyFromTrustedPages) {
    struct Case {
        const char* url;
        bool own, trusted;
        bool cancel, session;
        const char* page;
        const char* code;
    } cases[] = {
        {"http://own.example/n.html", true, false, false, true, nullptr, nullptr},
        {"http://other.example/n.html", false, true, false, false, nullptr, nullptr},
        {"http://own.example/x!PAGE('KLINE',600000.SH)", true, true, true, true, "KLINE", "600000.SH"},
        {"http://own.example/x!page(minute,000001.SZ)", true, true, true, true, "minute", "000001.SZ"},
        {"http://own.example/x!PAGE('KLINE',600000.SH)", true, false, true, true, nullptr, nullptr},
        {"http://own.example/x!PAGE('F10',600000.SH)", true, true, true, true, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const TNewsNavigation n = DecideNewsNavigation(c.url, c.own, c.trusted);
        EXPECT_EQ(n.Cancel, c.cancel) << c.url;
        EXPECT_EQ(n.NeedSession, c.session) << c.url;
        // Has to be an ASSERT: the lines below dereference n.Page whenever the case names a page.
        ASSERT_EQ(n.Page.has_value(), c.page != nullptr) << c.url;
        if (c.page) {
            EXPECT_EQ(n.Page->first, c.page);
            EXPECT_EQ(n.Page->second, c.code);
        }
    }
}

// The user type is joined with ? or, when the address already has a query, with &. Schemes other
// than http and https give no address at all.
TEST(HttpNewsReaders, PageAddressAddsTheUserTypeAndOpensOnlyWebAddresses) {
    EXPECT_EQ(ScrollNewsPageAddress("http://n.example/a", "5"), "http://n.example/a?usertype=5");
    EXPECT_EQ(ScrollNewsPageAddress("http://n.example/a?x=1", "6"), "http://n.example/a?x=1&usertype=6");
    EXPECT_EQ(ScrollNewsPageAddress("https://n.example/a", "1"), "https://n.example/a");
    EXPECT_FALSE(ScrollNewsPageAddress("file:///etc/passwd", ""));
    EXPECT_FALSE(ScrollNewsPageAddress("javascript:alert(1)", ""));
}
