// The quote server's message encoders and request readers against literal
// bytes. Packed numbers: 7-bit groups, high first, the last marked with 0x80.
#include "testkit/QuoteWire.h"

#include "testkit/QuoteServer.h"

#include <gtest/gtest.h>

namespace {

namespace q = testkit::quote;

// Bytes of a literal, zeros included.
template <size_t N>
std::string B(const char (&s)[N]) {
    return std::string(s, N - 1);
}

// "600000.SH" as the server writes it: class 0, seven-bit text, last byte marked.
const std::string k600000 = B("\x80\x36\x30\x30\x30\x30\x30\x2E\x53\xC8");
const std::string k000001 = B("\x80\x30\x30\x30\x30\x30\x31\x2E\x53\xC8");

TEST(QuoteWire, CodesAndTimesOfDay) {
    EXPECT_EQ(q::code("600000.SH"), k600000);

    // Every form a client writes.
    struct Case {
        std::string bytes;
        const char* code;
    } cases[] = {
        {B("\xBC\x80"), "600000.SH"},                          // class 60, offset 0
        {B("\x83\x81"), "000001.SH"},                          // class 3, offset 1
        {B("\x84\x81"), "399001.SZ"},                          // class 4 from 399000
        {B("\xF9\x12\x2D\xCE"), "300750.SZ"},                  // class 121, offset 300750
        {B("\xFF\x01\x33\x30\x30\x37\x35\xB0"), "300750.SZ"},  // suffix 1 (SZ), number text
        {B("\xFB\x81"), "000001NV.OF"},                        // class 123
        {k600000, "600000.SH"},                                // the whole text
    };
    for (const auto& c : cases) {
        size_t pos = 0;
        std::string code;
        ASSERT_TRUE(q::readCode(c.bytes, pos, code)) << c.code;
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(pos, c.bytes.size()) << c.code;
    }
    for (const std::string& bad : {B("\x81\x80"),             // class 1 names no range
                                   B("\xFF\x28\xB1"),         // suffix 40 does not exist
                                   B("\xBC"),                 // ends in the offset
                                   B("\x80\x36\x30\x30")}) {  // text without its last byte
        size_t pos = 0;
        std::string code;
        EXPECT_FALSE(q::readCode(bad, pos, code));
    }

    // Hours from 8 in the top four bits, then six bits each of minutes and seconds.
    EXPECT_EQ(q::packedTime(93000), B("\x17\x80"));   // 1<<12 | 30<<6
    EXPECT_EQ(q::packedTime(145959), B("\x6E\xFB"));  // 6<<12 | 59<<6 | 59
    // Length 7, type 33, body, trailer 01 + id 5 little-endian, checksum.
    EXPECT_EQ(q::message(33, B("\x80"), 5u), B("\x87\xA1\x80\x01\x05\x00\x00\x00\xAE"));
}

TEST(QuoteWire, ReadsTheClientsRequests) {
    // Type 24: removed {600000.SH: 3}, added {600000.SH: 3 8, 000001.SH: 8}.
    const auto sub =
        q::readSubscription(B("\x98\x98\x81\x83\x81\xBC\x80\x81\x80\x82\x83\x88\x82\xBC\x80\x83\x81\x81"
                              "\xC0\x40\x01\x07\x00\x00\x00\xCA"));
    ASSERT_TRUE(sub);
    ASSERT_EQ(sub->removed.size(), 1u);
    EXPECT_EQ(sub->removed[0].code, "600000.SH");
    EXPECT_EQ(sub->removed[0].ids, (std::vector<uint32_t>{3}));
    ASSERT_EQ(sub->added.size(), 2u);
    EXPECT_EQ(sub->added[0].ids, (std::vector<uint32_t>{3, 8}));
    EXPECT_EQ(sub->added[1].code, "000001.SH");
    EXPECT_EQ(sub->added[1].ids, (std::vector<uint32_t>{8}));
    // A bitmap count that does not fit the id list is refused.
    EXPECT_FALSE(q::readSubscription(q::message(24, B("\x80\x80\x80\x81\x83\x81\xBC\x80\x82\x80\x80"))));

    const auto quotes = q::readQuoteRequest(B("\x8D\xA1\x81\x81\xBC\x80\x82\x83\x88\x01\x07\x00\x00\x00\x81"));
    ASSERT_TRUE(quotes);
    ASSERT_EQ(quotes->size(), 1u);
    EXPECT_EQ((*quotes)[0].code, "600000.SH");
    EXPECT_EQ((*quotes)[0].ids, (std::vector<uint32_t>{3, 8}));

    struct Case {
        std::string frame;
        uint32_t type, form, kind;
        std::vector<uint32_t> args;
    } cases[] = {
        {B("\x8E\x95\x82\xBC\x80\x82\x80\x80\x80\x80\x01\x07\x00\x00\x00\xEB"), 21, 2, 2, {0, 0, 0, 0}},
        {B("\x8F\x95\x81\xBC\x80\x88\x09\x53\x2D\xE5\x80\x01\x07\x00\x00\x00\xDF"), 21, 1, 8, {20240101, 0}},
        {B("\x8A\x91\x81\x80\xBC\x80\x01\x07\x00\x00\x00\xE0"), 17, 1, 0, {0}},  // start before code
        {B("\x8C\x85\x81\xBC\x80\x81\x80\x80\x01\x07\x00\x00\x00\xD7"), 5, 1, 0, {1, 0, 0}},
    };
    for (const auto& c : cases) {
        const auto r = q::readHistoryRequest(c.frame);
        ASSERT_TRUE(r) << c.type;
        EXPECT_EQ(r->type, c.type);
        EXPECT_EQ(r->form, c.form);
        EXPECT_EQ(r->code, "600000.SH");
        EXPECT_EQ(r->kind, c.kind);
        EXPECT_EQ(r->args, c.args);
        EXPECT_EQ(q::requestId(c.frame), 7u);
    }
    EXPECT_FALSE(q::readHistoryRequest(q::message(21, B("\x82\xBC\x80\x82\x80"))));  // ends in the numbers
    EXPECT_FALSE(q::readHistoryRequest(cases[0].frame.replace(1, 1, "\x96")));       // type 22 is none
}

TEST(QuoteWire, EncodesQuotes) {
    // 1050 = 8 * 128 + 26; 12345 = 96 * 128 + 57, three groups as a signed number.
    const q::SecurityValues shares{"600000.SH", {{3, 1050, {}}, {8, 12345, {}}}};
    const q::SecurityValues index{"000001.SH", {{8, 7, {}}, {99, 1, {}}}};
    EXPECT_EQ(q::subscribedBody({3, 8}, {shares, index}),
              B("\x82\x83\x88\x82") + k600000 + B("\xC0\x82\x08\x9A\x00\x60\xB9") + k000001 + B("\x40\x81\x87"));
    // Time of day in two bytes, id 3 unsigned, the volume signed.
    EXPECT_EQ(q::quotePushBody({{"600000.SH", {{2, 93000, {}}, {3, 1050, {}}, {8, 12345, {}}}}}),
              B("\x81") + k600000 + B("\x83\x82\x17\x80\x83\x08\x9A\x88\x00\x60\xB9"));
    EXPECT_EQ(q::quoteReplyBody({{"600000.SH", {{3, 1050, {}}, {130, 0, std::string("ab")}}}}),
              B("\x81") + k600000 + B("\x82\x83\x08\x9A\x01\x82\x82\x61\x62"));
    // A rank list: the unused 0, two codes in their ranked order; none at all.
    EXPECT_EQ(q::rankListBody({"000001.SH", "600000.SH"}), B("\x80\x82") + k000001 + k600000);
    EXPECT_EQ(q::rankListBody({}), B("\x80\x80"));
}

TEST(QuoteWire, EncodesHistoryAndBars) {
    q::HistoryRequest r{21, 2, "600000.SH", 2, {0, 0, 0, 0}};
    // Dates as the first (20240102 = 0x134DE66) and day steps; prices as
    // running differences 1000, +5, -15; no extra values.
    EXPECT_EQ(q::historyBody(r, 0, {{1, 2, 0, {20240102, 20240103, 20240105}}, {3, 0, 2, {1000, 1005, 990}}}),
              B("\x82") + k600000 +
                  B("\x82\x80\x80\x80\x80\x83\x80\x82\x81\x82\x80\x09\x53\x2D\xE6\x81\x82\x83\x80\x82\x07\xE8\x85\xF1"
                    "\x80"));
    // No rows: no columns either.
    EXPECT_EQ(q::historyBody(r, 0, {{3, 0, 2, {}}}), B("\x82") + k600000 + B("\x82\x80\x80\x80\x80\x80\x80\x80\x80"));

    const std::vector<q::Bar> bars = {{20240102, 93500, 1000, 1010, 990, 1005, 120000, 1206000},
                                      {20240102, 94000, 1005, 1020, 1000, 1015, 80000, 810000}};
    // Low 990 (2 groups), then per bar the low's step and high, close, open
    // above the low; volumes in lots 1200, -400; amounts in thousands 1206, -396.
    std::vector<q::Bar> days = bars;
    days[1].date = 20240103;
    EXPECT_EQ(q::dailyBarsBody("600000.SH", 2, days),
              k600000 + B("\x82\x91\x82\x09\x53\x2D\xE6\x81\x07\xDE\x80\x94\x8F\x8A\x8A\x94\x8F\x85\x09\xB0\x7C\xF0\x09"
                          "\xB6\x7C\xF4"));
    // Date and time first, then 300 seconds to the next bar; whole volumes
    // (120000, -40000) and amounts.
    EXPECT_EQ(q::minuteBarsBody("600000.SH", 1, 2, bars),
              k600000 + B("\x81\x82\x82\x09\x53\x2D\xE6\x05\x5A\xBC\x02\xAC\x07\xDE\x80\x94\x8F\x8A\x8A\x94\x8F\x85\x07"
                          "\x29\xC0\x7D\x47\xC0\x00\x49\x4D\xF0\x67\x6A\xA0"));

    // 09:30 then 60 seconds on; prices 1000, +3; volumes 500, -200; the
    // share's average 10005, +5 (one decimal more); the index's amounts 5000, -1991; no ticks.
    const std::vector<q::Minute> minutes = {{93000, 1000, 10005, 500, 5000}, {93100, 1003, 10010, 300, 3009}};
    EXPECT_EQ(q::intradayBody("600000.SH", q::IntradayForm::Share, minutes),
              B("\x81") + k600000 + B("\x82\x05\x56\xC8\xBC\x07\xE8\x83\x03\xF4\x7E\xB8\x4E\x95\x85\x80"));
    EXPECT_EQ(q::intradayBody("000001.SH", q::IntradayForm::Index, minutes),
              B("\x81") + k000001 + B("\x82\x05\x56\xC8\xBC\x07\xE8\x83\x03\xF4\x7E\xB8\x27\x88\x70\xB9\x80"));
    EXPECT_EQ(q::daysBetween(20231231, 20240301), 61);
}

}  // namespace
