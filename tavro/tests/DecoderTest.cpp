/*
 * Builds frames with the Wire writer, runs them through DecodedMessage and checks the object that
 * comes out together with its status, type and request id. The frame type decides which class
 * as<>() has to name; the tests do not free that object themselves. A host summary is different:
 * BuildHostSummary returns an untyped pointer that must be cast to match the frame type and given
 * back to FreeHostSummary with the same type. Later tests wrap frames in compression, cut them
 * short and plant oversized counts, where the result must be a status of bad and no object.
 */
#include "tavro/MessageDecoder.h"
#include "tavro/ServiceRecords.h"

#include "platform/text/Text.h"
#include "tavro/tests/WireWriter.h"
#include "testkit/Hex.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tavro {
namespace {

using test::bytesOf;
using test::compressedFrame;
using test::Wire;

// Texts go onto the wire in code page 936 and come out of the decoder as UTF-8, so tests convert
// on the way in and compare with plain literals.
std::string cp936(const char* utf8) { return platform::text::utf8ToCp936(utf8); }

const CValueList& listAt(const CDecodedPacket& p, int i) {
    // There is no bounds check: `i` must be below the list count, otherwise the walk runs into a
    // null pointer.
    const CValueList* l = p.valueLists.first;
    while (i-- > 0)
        l = l->next;
    return *l;
}

// --- Quote value lists --------------------------------------------------------

std::string pushFrame() {
    // 600000.SH: time 09:30:00, price 10.50, a name in code page 936.
    return Wire()
        .u(1)
        .raw("\xBC\x80")
        .u(3)
        .u(2)
        .time(9, 30, 0)
        .u(3)
        .u(1050)
        .u(130)
        .text(cp936("浦发银行"))
        .frame(64, 77);
}

// Covers the three value types in one frame: a packed time that becomes the number 93000, a price
// of 1050 that becomes 10.50 with the two decimals of this code, and a text that is converted.
TEST(Decoder, QuotePushDecodesIntoValueListsAndSummary) {
    std::string f = pushFrame();
    DecodedMessage m(bytesOf(f), f.size());
    ASSERT_TRUE(m.ok());
    EXPECT_EQ(m.type(), 64);
    EXPECT_EQ(m.requestId(), 77u);
    auto* p = m.as<CDecodedPacket>();
    ASSERT_EQ(p->valueLists.count, 1);
    const CValueList& l = listAt(*p, 0);
    EXPECT_STREQ(l.code, "600000.SH");
    ASSERT_EQ(l.count, 3);
    EXPECT_EQ(l.values[0].id, 2);
    EXPECT_EQ(l.values[0].type, fvInt64);
    EXPECT_EQ(l.values[0].value.i64, 93000);
    EXPECT_EQ(l.values[1].type, fvDouble);
    EXPECT_DOUBLE_EQ(l.values[1].value.d, 10.50);
    EXPECT_EQ(l.values[2].type, fvText);
    EXPECT_STREQ(l.values[2].value.text, "浦发银行");

    // For type 64 the summary is a CSymbolArray that lists each security with the ids of its
    // fields, not their values. The request id is handed in separately, as the packet does not
    // supply it here.
    auto* s = static_cast<CSymbolArray*>(BuildHostSummary(p, 64, m.requestId()));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->count, 1);
    EXPECT_EQ(s->requestId, 77u);
    EXPECT_STREQ(s->records[0].code, "600000.SH");
    ASSERT_EQ(s->records[0].idCount, 3);
    EXPECT_EQ(s->records[0].ids[2], 130);
    FreeHostSummary(s, 64);
}

TEST(Decoder, QuotePushRules) {
    {  // No securities: the status.
        // With a security count of 0 the next number is read as the status, not as the start of a
        // code.
        std::string f = Wire().u(0).u(5).frame(64);
        DecodedMessage m(bytesOf(f), f.size());
        ASSERT_TRUE(m.ok());
        EXPECT_EQ(m.as<CDecodedPacket>()->status, 5);
        EXPECT_EQ(m.as<CDecodedPacket>()->valueLists.count, 0);
    }
    {  // An FX code sends its time as a number.
        // Field 2 is written here with u() where the other push frame uses time(). Reading one
        // form as the other would throw off everything behind it, so the code must be known before
        // its fields are read.
        std::string f = Wire().u(1).code("USDCNY.FX").u(1).u(2).u(93000).frame(64);
        DecodedMessage m(bytesOf(f), f.size());
        ASSERT_TRUE(m.ok());
        EXPECT_EQ(listAt(*m.as<CDecodedPacket>(), 0).values[0].value.i64, 93000);
    }
    {  // Field 89 as one of three values: its table, and field 328 appended.
        std::string f = Wire()
                            .u(1)
                            .raw("\xBC\x80")
                            .u(3)
                            .u(3)
                            .u(1000)
                            .u(89)
                            .u(1)  // one row of ten columns
                            .u(1)
                            .u(2)
                            .u(10500)
                            .u(3)
                            .u(4)
                            .u(5)
                            .u(6)
                            .u(7)
                            .u(8)
                            .u(9)
                            .u(12)  // the count behind the table
                            .u(4)
                            .u(1010)
                            .frame(64);
        DecodedMessage m(bytesOf(f), f.size());
        ASSERT_TRUE(m.ok());
        const auto* p = m.as<CDecodedPacket>();
        const CValueList& l = listAt(*p, 0);
        // Three values were sent but four come out. Field 89 holds the count that follows its
        // table, 12, and field 328 repeats it at the end of the list, behind field 4. Code that
        // relies on the sent count would miss it.
        ASSERT_EQ(l.count, 4);
        EXPECT_EQ(l.values[1].id, 89);
        EXPECT_EQ(l.values[1].value.i64, 12);
        EXPECT_EQ(l.values[3].id, 328);
        EXPECT_EQ(l.values[3].value.i64, 12);
        EXPECT_DOUBLE_EQ(l.values[2].value.d, 10.10);
        ASSERT_EQ(p->tables.count, 1);
        EXPECT_EQ(p->tables.first->kind, 12);
        EXPECT_EQ(p->tables.first->fieldCount, 10);
        // The third of the ten columns is a price with three decimals: 10500 becomes 10.5.
        EXPECT_DOUBLE_EQ(p->tables.first->columns[2][0].d, 10.5);
    }
    {  // Field 91: a level-2 order queue; form 2, coding 1: 100, +20, -50.
        std::string f = Wire()
                            .u(1)
                            .raw("\xBC\x80")
                            .u(1)
                            .u(91)
                            .u(5)
                            .u(1)
                            .u(2)
                            .u(1)
                            .u(1)
                            .u(10500)
                            .u(9)
                            .u(3)
                            .u(100)
                            .s(20)
                            .s(-50)
                            .frame(64);
        DecodedMessage m(bytesOf(f), f.size());
        ASSERT_TRUE(m.ok());
        const auto* q = m.as<CDecodedPacket>()->queues.first;
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->levelCount, 1u);
        EXPECT_DOUBLE_EQ(q->levels[0].price, 10.5);
        ASSERT_EQ(q->levels[0].orderCount, 3);
        // Orders after the first are signed differences from the one before: 100 + 20 = 120, then
        // 120 - 50 = 70.
        EXPECT_EQ(q->levels[0].orders[1].main, 120);
        EXPECT_EQ(q->levels[0].orders[2].main, 70);
        // The queue itself hangs on the packet; the value list only keeps a marker for it, the
        // field number 91 used as the value.
        EXPECT_EQ(listAt(*m.as<CDecodedPacket>(), 0).values[0].value.i64, 91);
    }
}

TEST(Decoder, SubscribedQuotesSelectFieldsByMask) {
    Wire w;
    w.u(10);
    for (uint32_t id = 1; id <= 10; ++id)
        w.u(id + 2);  // ids 3..12
    // Ten field ids need a mask of two bytes. C0 sets the two highest bits and so picks the first
    // two ids, 3 and 4; the value count of 2 must fit that choice. The values are signed, so -7
    // becomes -0.07.
    w.u(1).raw("\xBC\x80").byte(0xC0).byte(0x00).u(2).s(1050).s(-7);
    std::string f = w.frame(24, 5);
    DecodedMessage m(bytesOf(f), f.size());
    ASSERT_TRUE(m.ok());
    const CValueList& l = listAt(*m.as<CDecodedPacket>(), 0);
    ASSERT_EQ(l.count, 2);
    EXPECT_EQ(l.values[0].id, 3);
    EXPECT_DOUBLE_EQ(l.values[0].value.d, 10.50);
    EXPECT_EQ(l.values[1].id, 4);
    EXPECT_DOUBLE_EQ(l.values[1].value.d, -0.07);

    // A field count of 250 is accepted as a valid frame without quotes, although no ids follow it.
    std::string many = Wire().u(250).frame(24);
    DecodedMessage e(bytesOf(many), many.size());
    ASSERT_TRUE(e.ok());
    EXPECT_EQ(e.as<CDecodedPacket>()->valueLists.count, 0);

    // More values than the mask selects: the surplus has no field id.
    Wire bad;
    // The mask 80 picks one id of the two, yet two values are announced.
    bad.u(2).u(3).u(4).u(1).raw("\xBC\x80").byte(0x80).u(2).s(1).s(2);
    std::string b = bad.frame(24);
    DecodedMessage x(bytesOf(b), b.size());
    EXPECT_EQ(x.status(), DecodeStatus::bad);
}

TEST(Decoder, QuoteReplyWithAnEmptyCodeIsEmpty) {
    // The bytes 80 80 are class 0 with an empty text, so the second code is empty. The first
    // security is complete and correct, but its list is dropped as well: the reply counts as empty
    // as a whole.
    std::string f = Wire().u(2).raw("\xBC\x80").u(1).u(3).s(1050).raw("\x80\x80").u(0).frame(33);
    DecodedMessage m(bytesOf(f), f.size());
    ASSERT_TRUE(m.ok());
    EXPECT_EQ(m.as<CDecodedPacket>()->valueLists.count, 0);
}

// --- History, intraday ----------------------------------------------------------

TEST(Decoder, DailyBarsOfAStock) {
    // d = 2, x = 33; three rows; base 1000, first delta 0, offsets 50, 20, 10.
    Wire w;
    // After the code come d, x and the row count. The columns then follow one after the other,
    // each with all its rows, not row by row.
    w.raw("\xBC\x80").u(2).u(33).u(3);
    w.u(20240102).u(1).u(1);                                                    // dates
    // The base price is sent once. Each row then has a signed step from the row before and three
    // unsigned offsets from its own first price, so row 1 starts at 1000 + 5 = 1005, or 10.05.
    w.u(1000).s(0).u(50).u(20).u(10).s(5).u(0).u(0).u(0).s(-5).u(1).u(1).u(1);  // quad
    w.s(7).s(1).s(1);                                                           // 8, unit 12
    w.s(3).s(0).s(0);                                                           // 59, unit 13
    std::string f = w.frame(3, 9);
    DecodedMessage m(bytesOf(f), f.size());
    ASSERT_TRUE(m.ok());
    const CDataTable* t = m.as<CDecodedPacket>()->tables.first;
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->kind, 2);
    EXPECT_EQ(t->period, 10);
    EXPECT_EQ(t->param4, 1);
    EXPECT_EQ(t->param3, 2);
    ASSERT_EQ(t->fieldCount, 7);
    // Dates after the first are day steps: 20240102 + 1 + 1.
    EXPECT_EQ(t->columns[0][2].i64, 20240104);
    EXPECT_DOUBLE_EQ(t->columns[1][0].d, 10.00);
    EXPECT_DOUBLE_EQ(t->columns[2][0].d, 10.50);
    EXPECT_DOUBLE_EQ(t->columns[3][0].d, 10.20);
    EXPECT_DOUBLE_EQ(t->columns[4][0].d, 10.10);
    EXPECT_DOUBLE_EQ(t->columns[1][1].d, 10.05);
    // The sent values are steps as well: 7 + 1 = 8, and unit 12 multiplies by 100, giving 800. In
    // the next column 3 is multiplied by 1000 for unit 13.
    EXPECT_EQ(t->columns[5][1].i64, 800);
    EXPECT_EQ(t->columns[6][0].i64, 3000);

    // For history types the summary is a HisDataDescArray, which describes the table by code,
    // kind, period and column ids and holds no rows.
    auto* s = static_cast<HisDataDescArray*>(BuildHostSummary(m.get(), 3, m.requestId()));
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->count, 1);
    EXPECT_EQ(s->requestId, 9u);
    EXPECT_STREQ(s->records[0].code, "600000.SH");
    EXPECT_EQ(s->records[0].kind, 2);
    EXPECT_EQ(s->records[0].period, 10);
    EXPECT_EQ(s->records[0].param3, 2);
    ASSERT_EQ(s->records[0].idCount, 7);
    // The ids are compared as raw memory, so the element type and the order must match the record
    // exactly. They are the column ids of kind 2 at period 10.
    const uint16_t ids[7] = {1, 7, 6, 3, 5, 8, 59};
    EXPECT_EQ(std::memcmp(s->records[0].ids, ids, sizeof ids), 0);
    FreeHostSummary(s, 3);
}

TEST(Decoder, MinuteBars) {
    // p = 2 (period 4), d = 2, two rows.
    Wire w;
    w.raw("\xBC\x80").u(2).u(2).u(2);
    // One date covers the whole column block, while the times are a start and then steps in
    // seconds: 93000 + 60 s is 93100.
    w.u(20240102).u(93000).u(60);                       // date and time
    w.u(1000).s(0).u(5).u(3).u(1).s(1).u(1).u(1).u(1);  // quad
    w.s(10).s(1).s(5).s(0);                             // 8, 59
    std::string f = w.frame(5);
    DecodedMessage m(bytesOf(f), f.size());
    ASSERT_TRUE(m.ok());
    const CDataTable* t = m.as<CDecodedPacket>()->tables.first;
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->period, 4);
    EXPECT_EQ(t->param3, 1);
    ASSERT_EQ(t->fieldCount, 8);
    EXPECT_EQ(t->columns[0][1].i64, 20240102);
    EXPECT_EQ(t->columns[1][1].i64, 93100);
    // The quad fills columns 2 to 5 in order. Column 3 in row 0 is 1000 + 5, or 10.05; column 2 in
    // row 1 is the base moved by the step of 1, or 10.01.
    EXPECT_DOUBLE_EQ(t->columns[3][0].d, 10.05);
    EXPECT_DOUBLE_EQ(t->columns[2][1].d, 10.01);
    // 10 + 1 = 11, with no unit factor this time, unlike the daily bars.
    EXPECT_EQ(t->columns[6][1].i64, 11);
}

TEST(Decoder, SecuritySnapshotCarriesListsAndIntraday) {
    std::string f = Wire()
                        .u(1)
                        .raw("\xBC\x80")
                        .u(5)
                        .u(1)
                        .u(6)
                        .u(1)
                        .raw("\xBC\x80")
                        .u(1)
                        .u(3)
                        .s(1050)
                        .u(0)
                        .u(0)
                        .u(1)
                        .raw("\xBC\x80")
                        .u(1)
                        .u(93000)
                        .u(1000)
                        .s(5)
                        .u(10000)
                        .u(0)
                        .frame(6);
    DecodedMessage m(bytesOf(f), f.size());
    ASSERT_TRUE(m.ok());
    const auto* p = m.as<CDecodedPacket>();
    ASSERT_EQ(p->valueLists.count, 1);
    EXPECT_DOUBLE_EQ(listAt(*p, 0).values[0].value.d, 10.5);
    // A table is made for the ticks even when they have no rows, so a table's presence does not
    // mean it has data.
    ASSERT_EQ(p->tables.count, 2);  // the minute table and the tick table without rows
    EXPECT_EQ(p->tables.first->start, 5);
    auto* s = static_cast<HisDataDescArray*>(BuildHostSummary(m.get(), 6, 0));
    ASSERT_NE(s, nullptr);
    // Two tables lead to a single summary record, with the frame type's own number, 6, as its
    // kind.
    ASSERT_EQ(s->count, 1);
    EXPECT_EQ(s->records[0].kind, 6);
    EXPECT_EQ(s->records[0].start, 5);
    FreeHostSummary(s, 6);

    // The last number before the content is 5 here instead of 6. Such a frame is valid but carries
    // nothing to decode, so it must come out empty and not as an error.
    std::string other = Wire().u(1).raw("\xBC\x80").u(5).u(1).u(5).frame(6);
    DecodedMessage o(bytesOf(other), other.size());
    ASSERT_TRUE(o.ok());
    EXPECT_EQ(o.as<CDecodedPacket>()->valueLists.count, 0);
    EXPECT_EQ(o.as<CDecodedPacket>()->tables.count, 0);
}

TEST(Decoder, HistoryReply) {
    // Kind 2 with B = 1: period 11; one price column; two extra values, one above 498.
    Wire w;
    w.u(1).raw("\xBC\x80").u(2).u(20240101).u(1).u(2).u(0).u(1);
    // One column: field 3, then 0, then unit 2, then the rows as a first value and a step. 1050 -
    // 50 = 1000 gives 10.00 in row 1.
    w.u(3).u(0).u(2).s(1050).s(-50);
    // Each extra value is sent as id, unit and number, so 499 with unit 2 turns 12345 into 123.45.
    w.u(2).u(8).u(0).s(100).u(499).u(2).s(12345);
    std::string f = w.frame(21);
    DecodedMessage m(bytesOf(f), f.size());
    ASSERT_TRUE(m.ok());
    const auto* p = m.as<CDecodedPacket>();
    const CDataTable* t = p->tables.first;
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->period, 11);
    EXPECT_EQ(t->start, 20240101);
    EXPECT_DOUBLE_EQ(t->columns[0][1].d, 10.00);
    ASSERT_EQ(t->extraCount, 2);
    EXPECT_DOUBLE_EQ(t->extraValues[1].value.d, 123.45);
    ASSERT_EQ(p->valueLists.count, 1);
    // The extra values are reachable twice, from the table and from a value list of the packet.
    EXPECT_EQ(listAt(*p, 0).count, 2);

    // Rows 0 of kind 3 in format 1: a table without columns, its two extra
    // values and the added field 103.
    std::string g =
        Wire().u(1).raw("\xBC\x80").u(3).u(0).u(0).u(0).u(0).u(0).u(2).u(8).u(0).s(1).u(9).u(0).s(2).frame(21);
    DecodedMessage e(bytesOf(g), g.size());
    ASSERT_TRUE(e.ok());
    const CDataTable* et = e.as<CDecodedPacket>()->tables.first;
    ASSERT_NE(et, nullptr);
    EXPECT_EQ(et->fieldCount, 0);
    // Two values are on the wire; the third is appended by the decoder, so extraCount can exceed
    // the count that was sent.
    ASSERT_EQ(et->extraCount, 3);
    EXPECT_EQ(et->extraValues[2].id, 103);
    EXPECT_EQ(et->extraValues[2].value.i64, 2100301);
}

TEST(Decoder, IntradayAndTicks) {
    Wire w;
    w.u(1).raw("\xBC\x80");
    // Column by column, each with a first value and one step: time 93000 + 60 s, price 1000 + 5
    // with two decimals, then 100 + 50 = 150, then 10000 + 1 with three decimals, or 10.001.
    w.u(2).u(93000).s(60).u(1000).s(5).s(100).s(50).u(10000).s(1);  // stock minute
    // The 00 byte is a bit column. Its bits are inverted, so the clear bit of the single row is
    // stored as 1. With p = 1 one more column follows, the one that holds 42.
    w.u(1).u(93005).u(1001).s(7).byte(0x00).u(1).u(0).u(42);        // stock tick, p = 1
    std::string f = w.frame(17);
    DecodedMessage m(bytesOf(f), f.size());
    ASSERT_TRUE(m.ok());
    const auto* p = m.as<CDecodedPacket>();
    ASSERT_EQ(p->tables.count, 2);
    const CDataTable* minute = p->tables.first;
    EXPECT_EQ(minute->kind, 1);
    EXPECT_EQ(minute->period, 2);
    EXPECT_EQ(minute->columns[0][1].i64, 93100);
    EXPECT_DOUBLE_EQ(minute->columns[1][1].d, 10.05);
    EXPECT_EQ(minute->columns[2][1].i64, 150);
    EXPECT_DOUBLE_EQ(minute->columns[3][1].d, 10.001);
    const CDataTable* tick = minute->next;
    EXPECT_EQ(tick->kind, 3);
    ASSERT_EQ(tick->fieldCount, 5);
    EXPECT_EQ(tick->columns[3][0].i64, 1);
    EXPECT_EQ(tick->columns[4][0].i64, 42);
    ASSERT_EQ(p->valueLists.count, 1);
    // No field 71 is sent: the decoder makes this value list on its own, next to the two tables.
    EXPECT_EQ(listAt(*p, 0).values[0].id, 71);

    // The tick form for this code has no p and no trailing column, so four columns remain. The
    // price has three decimals (12345 is 12.345), and the set bit in 80 is stored as 0.
    std::string hk = Wire().u(1).raw("\xC6\x85").u(1).u(100000).u(12345).s(100).byte(0x80).frame(18);
    DecodedMessage h(bytesOf(hk), hk.size());
    ASSERT_TRUE(h.ok());
    const CDataTable* t = h.as<CDecodedPacket>()->tables.first;
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->kind, 3);
    EXPECT_EQ(t->period, 1);
    ASSERT_EQ(t->fieldCount, 4);
    EXPECT_DOUBLE_EQ(t->columns[1][0].d, 12.345);
    EXPECT_EQ(t->columns[3][0].i64, 0);

    // A frame that names no security is valid and has no tables.
    std::string off = Wire().u(0).frame(17);
    DecodedMessage o(bytesOf(off), off.size());
    ASSERT_TRUE(o.ok());
    EXPECT_EQ(o.as<CDecodedPacket>()->tables.count, 0);
}

// --- Lists and services ----------------------------------------------------------

TEST(Decoder, SectorTop8) {
    Wire w;
    w.u(0).text(cp936("银行")).u(1);
    // Nine groups are read one after another without a group count on the wire, so the writer has
    // to supply all nine. Each group starts with the number of the field it is ranked by.
    for (int g = 0; g < 9; ++g)
        w.u(g == 0 ? 81 : 3).raw("\xBC\x80").s(1050).s(50).s(12345);
    std::string f = w.frame(9);
    DecodedMessage m(bytesOf(f), f.size());
    ASSERT_TRUE(m.ok());
    const auto* t = m.as<CSectorTop8>();
    EXPECT_STREQ(t->text, "银行");
    EXPECT_EQ(t->groupCount, 9);
    ASSERT_EQ(t->groups[0].rowCount, 1);
    EXPECT_DOUBLE_EQ(t->groups[0].rows[0].price, 10.5);
    // The second number is a difference that is taken off the price: 1050 - 50 = 1000, or 10.00.
    EXPECT_DOUBLE_EQ(t->groups[0].rows[0].second, 10.0);
    // How the group value is scaled depends on the group's field: with 81 the number 12345 becomes
    // 123.45, with 3 it stays 12345.
    EXPECT_DOUBLE_EQ(t->groups[0].rows[0].groupValue, 123.45);
    EXPECT_DOUBLE_EQ(t->groups[1].rows[0].groupValue, 12345);
}

TEST(Decoder, ListsAndServiceRecords) {
    {
        // A watch list: each entry is a code, a count and that many field ids, and it arrives in
        // the same class as the summary of a quote push.
        std::string f = Wire().u(0).u(1).raw("\xBC\x80").u(2).u(3).u(8).frame(26);
        DecodedMessage m(bytesOf(f), f.size());
        ASSERT_TRUE(m.ok());
        const auto* a = m.as<CSymbolArray>();
        ASSERT_EQ(a->count, 1);
        EXPECT_EQ(a->records[0].ids[1], 8);
    }
    {
        std::string f = Wire().u(9).u(2).raw("\xBC\x80").raw("\x9E\x81").frame(34);
        DecodedMessage m(bytesOf(f), f.size());
        ASSERT_TRUE(m.ok());
        ASSERT_EQ(m.as<CRankList>()->count, 2);
        EXPECT_STREQ(m.as<CRankList>()->codes[1].text, "000001.SZ");
    }
    {
        std::string f = Wire()
                            .u(1)
                            .u(100)
                            .u(5)
                            .u(6)
                            .u(20)
                            .u(21)
                            .raw("\xBC\x80")
                            .text(cp936("浦发银行"))
                            .raw("\x9E\x81")
                            .text("PA")
                            .frame(40);
        DecodedMessage m(bytesOf(f), f.size());
        ASSERT_TRUE(m.ok());
        const auto* pg = m.as<CRankPage>();
        ASSERT_EQ(pg->count, 2);
        EXPECT_EQ(pg->total, 100);
        EXPECT_STREQ(pg->names[0].text, "浦发银行");
        // With a total of 0 the frame stops right there. The range and the entries must not be
        // read, and `first` has to be 0 instead of being left unset.
        std::string none = Wire().u(1).u(0).frame(40);
        DecodedMessage n(bytesOf(none), none.size());
        ASSERT_TRUE(n.ok());
        EXPECT_EQ(n.as<CRankPage>()->count, 0);
        EXPECT_EQ(n.as<CRankPage>()->first, 0);
    }
    {
        // Here the code is sent as plain text, not in the compact form. The list of field ids
        // comes once, before the rows, and each row then holds only values in that order, typed by
        // their field: a double for 3, an integer for 8.
        std::string f =
            Wire().u(4).text("R").s(-3).u(1).u(2).u(0).u(2).u(3).u(8).u(1).text("600000.SH").s(1050).s(12345).frame(46);
        DecodedMessage m(bytesOf(f), f.size());
        ASSERT_TRUE(m.ok());
        const auto* l = m.as<CRangedRankList>();
        EXPECT_EQ(l->value, -3);
        ASSERT_EQ(l->rowCount, 1);
        EXPECT_STREQ(l->rows->code, "600000.SH");
        EXPECT_DOUBLE_EQ(l->rows->values[0].value.d, 10.5);
        EXPECT_EQ(l->rows->values[1].value.i64, 12345);
    }
    {
        std::string f =
            Wire().u(1).u(1).u(1).u(0).text("tavro/a.txt").text("x").u(0).u(0).u(3).s(0).raw("abc").frame(57);
        DecodedMessage m(bytesOf(f), f.size());
        ASSERT_TRUE(m.ok());
        const auto* fm = m.as<CFileMessage>();
        ASSERT_EQ(fm->count, 1);
        EXPECT_STREQ(fm->records[0].fileName, "tavro/a.txt");
        EXPECT_EQ(fm->contentLength, 3);
        // The wire holds just three bytes of content. Comparing it as a string also checks that
        // the decoder puts a terminator behind them.
        EXPECT_STREQ(reinterpret_cast<const char*>(fm->content), "abc");
    }
    {
        // The two bytes at the end are announced by the 2 before them; no field is checked for
        // them, but they have to be consumed.
        std::string f = Wire().u(5).s(123456).s(0).u(9).u(2).raw("zz").frame(59);
        DecodedMessage m(bytesOf(f), f.size());
        ASSERT_TRUE(m.ok());
        EXPECT_EQ(m.as<CPingReply>()->sendTime, 123456);
        EXPECT_EQ(m.as<CPingReply>()->last, 9);
    }
    {
        std::string f = Wire().u(1).u(2).raw("\xBC\x80").frame(61, 12);
        DecodedMessage m(bytesOf(f), f.size());
        ASSERT_TRUE(m.ok());
        EXPECT_STREQ(m.as<CCodeNotice>()->code, "600000.SH");
        EXPECT_EQ(m.requestId(), 12u);
    }
    {
        Wire w;
        w.text("first").s(1).s(2);
        // Seven numbers stand between the first and the second text, and five of them are not
        // checked. Leaving one out would make the reader take the text that follows for a number.
        for (int i = 0; i < 5; ++i)
            w.s(0);
        std::string f = w.text("second").text(cp936("第三")).frame(80);
        DecodedMessage m(bytesOf(f), f.size());
        ASSERT_TRUE(m.ok());
        const auto* l = m.as<CLoginReply>();
        EXPECT_EQ(l->valueB, 2);
        EXPECT_STREQ(l->firstText, "first");
        EXPECT_STREQ(l->secondText, "second");
        EXPECT_STREQ(l->thirdText, "第三");
    }
}

// --- Frame level --------------------------------------------------------------------

TEST(Decoder, FrameLevelCases) {
    // The shortest frame: 81 is a length of 1, which counts the type byte alone, BA is type 58
    // (0x3A with the end bit), and the last byte is the checksum, which the length leaves out.
    // There is no body, so ok() is true while get() is null.
    std::string hb = testkit::fromHex("81 BA BA");
    DecodedMessage h(bytesOf(hb), hb.size());
    EXPECT_TRUE(h.ok());
    EXPECT_EQ(h.type(), 58);
    EXPECT_EQ(h.get(), nullptr);
    EXPECT_EQ(h.requestId(), 0u);

    // The length of 6 is the type byte plus five characters. A text frame is handed out as a
    // terminated char string.
    std::string text = Wire().raw("hello").frame(48);  // L = 6
    DecodedMessage t(bytesOf(text), text.size());
    ASSERT_TRUE(t.ok());
    EXPECT_STREQ(t.as<char>(), "hello");

    // A "~" marker means no request id whatever follows.
    std::string tilde = Wire().u(1).u(2).raw("\xBC\x80").raw("~\x01\x02\x03\x04").frame(61);
    DecodedMessage n(bytesOf(tilde), tilde.size());
    ASSERT_TRUE(n.ok());
    EXPECT_EQ(n.requestId(), 0u);

    // An unknown type is a status of its own, not a damaged frame: type and request id are still
    // reported, so the caller can tell which request it answers.
    for (uint32_t type : {2u, 90u}) {
        std::string f = Wire().frame(type, 3);
        DecodedMessage u(bytesOf(f), f.size());
        EXPECT_EQ(u.status(), DecodeStatus::unknownType);
        EXPECT_EQ(u.type(), static_cast<int32_t>(type));
        EXPECT_EQ(u.requestId(), 3u);
    }
}

TEST(Decoder, CompressedFrames) {
    std::string inner = pushFrame();
    std::string z = compressedFrame(inner);
    // The outer frame has type 54, but the message shows the type and request id of the frame
    // inside it.
    DecodedMessage m(bytesOf(z), z.size());
    ASSERT_TRUE(m.ok());
    EXPECT_EQ(m.type(), 64);
    EXPECT_EQ(m.requestId(), 77u);
    EXPECT_STREQ(listAt(*m.as<CDecodedPacket>(), 0).code, "600000.SH");

    // Inflates to far more than 100 times its size.
    std::string big = Wire().raw(std::string(200000, 'a')).frame(48);
    std::string zb = compressedFrame(big);
    // Guards the test itself: unless the text shrinks by more than 100 times, the next check would
    // prove nothing about large ratios.
    ASSERT_LT(zb.size() * 100, big.size());
    DecodedMessage b(bytesOf(zb), zb.size());
    ASSERT_TRUE(b.ok());
    EXPECT_EQ(std::strlen(b.as<char>()), 200000u);

    // Nested compression is refused.
    std::string twice = compressedFrame(z);
    DecodedMessage n(bytesOf(twice), twice.size());
    EXPECT_EQ(n.status(), DecodeStatus::bad);
    EXPECT_EQ(n.get(), nullptr);

    // A corrupt or truncated stream is an error with type 54.
    std::string corrupt = z;
    // Byte 0 is the length, byte 1 the type and the next two the zlib header, so 5 and 6 lie in
    // the compressed data.
    corrupt[5] ^= 0x55;
    corrupt[6] ^= 0x55;
    DecodedMessage c(bytesOf(corrupt), corrupt.size());
    EXPECT_EQ(c.status(), DecodeStatus::bad);
    // Cuts off the length, the type and the checksum to leave the bare stream. This works only
    // while the length fits in one byte, so below 128; a longer test frame would need another
    // offset.
    std::string stream = z.substr(2, z.size() - 3);
    // Half the stream is put into a new frame with a correct length, so the failure has to come
    // from inflating and not from the frame check.
    std::string cut = Wire().raw(stream.substr(0, stream.size() / 2)).frame(54);
    DecodedMessage t(bytesOf(cut), cut.size());
    EXPECT_EQ(t.status(), DecodeStatus::bad);
    EXPECT_EQ(t.type(), 54);
    std::string garbage = Wire().raw("not a zlib stream").frame(54);
    DecodedMessage g(bytesOf(garbage), garbage.size());
    EXPECT_EQ(g.status(), DecodeStatus::bad);
}

// The inner frame's own length prefix sizes the inflated frame: a stream
// that ends inside the frame fails; bytes beyond the frame are checked
// (sound, within the limit) and dropped; tiny frames work too.
TEST(Decoder, CompressedFramesAreSizedByTheirInnerPrefix) {
    auto zlib = [](const std::string& bytes, int level = Z_DEFAULT_COMPRESSION) {
        // compress2 takes `n` as the room available and returns the real size in it, hence the
        // resize afterwards. compressBound gives enough room for the worst case.
        uLongf n = compressBound(bytes.size());
        std::string zs(n, '\0');
        // EXPECT is used because ASSERT returns without a value, which does not compile in a
        // lambda that returns a string.
        EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(zs.data()), &n, bytesOf(bytes), bytes.size(), level), Z_OK);
        zs.resize(n);
        return Wire().raw(zs).frame(54);
    };
    const std::string push = pushFrame();
    const std::string heartbeatReply = Wire().frame(58);  // 3 bytes
    ASSERT_EQ(heartbeatReply.size(), 3u);
    struct Case {
        std::string inner;
        DecodeStatus status;
        int32_t type;
    };
    // When decoding succeeds the expected type is that of the inner frame; when it fails it stays
    // 54, as no inner frame was accepted. The byte 05 lacks the 0x80 end bit, so its length never
    // ends. In the last row the inner frame is complete and only the total goes past the limit.
    const Case cases[] = {
        {push, DecodeStatus::ok, 64},
        {push + "trailing bytes", DecodeStatus::ok, 64},
        {heartbeatReply, DecodeStatus::ok, 58},
        {heartbeatReply + "x", DecodeStatus::ok, 58},
        {push.substr(0, push.size() - 1), DecodeStatus::bad, 54},            // ends inside the frame
        {std::string("\x05", 1), DecodeStatus::bad, 54},                     // a prefix that does not end
        {push + std::string(kMaxInflatedSize, 'a'), DecodeStatus::bad, 54},  // a tail past the limit
    };
    for (const Case& c : cases) {
        // Level 1 keeps the row with the huge tail quick; the level has no bearing on the result.
        const std::string z = zlib(c.inner, 1);
        DecodedMessage m(bytesOf(z), z.size());
        EXPECT_EQ(m.status(), c.status) << c.inner.size();
        EXPECT_EQ(m.type(), c.type) << c.inner.size();
        // The heartbeat rows decode to no object, so the content is looked at only for type 64.
        if (c.type == 64) {
            EXPECT_STREQ(listAt(*m.as<CDecodedPacket>(), 0).code, "600000.SH");
        }
    }
}

TEST(Decoder, CompressedFramesInflateToAtMost100MiB) {
    // A type-48 frame one byte longer than the limit: length prefix (4),
    // type (1), body and checksum (1). Compressed fast, at level 1.
    std::string inner(kMaxInflatedSize + 1, 'a');
    // Five bytes are not counted by the length: the four of the prefix and the checksum. With a
    // limit of 100 MiB that makes 104857601 - 5 = 104857596.
    const uint32_t length = static_cast<uint32_t>(inner.size() - 5);
    // Writes the length as four 7-bit groups, high group first, with 0x80 on the last: 104857596
    // becomes 31 7F 7F FC. Four groups hold 28 bits, which is enough for this size.
    for (int i = 0; i < 4; ++i)
        inner[static_cast<size_t>(i)] = static_cast<char>(((length >> (7 * (3 - i))) & 0x7F) | (i == 3 ? 0x80 : 0));
    inner[4] = static_cast<char>(48 | 0x80);
    uLongf n = compressBound(inner.size());
    std::string zs(n, '\0');
    ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(zs.data()), &n, bytesOf(inner), inner.size(), 1), Z_OK);
    zs.resize(n);
    std::string z = Wire().raw(zs).frame(54);
    DecodedMessage m(bytesOf(z), z.size());
    EXPECT_EQ(m.status(), DecodeStatus::bad);
    EXPECT_EQ(m.type(), 54);
}

TEST(Decoder, TruncatedFramesAreRejected) {
    // Both forms are cut at every possible byte, including length 0. The complete frame is left
    // out, since it is valid.
    for (const std::string& f : {pushFrame(), compressedFrame(pushFrame())}) {
        for (size_t cut = 0; cut < f.size(); ++cut) {
            DecodedMessage m(bytesOf(f), cut);
            EXPECT_EQ(m.status(), DecodeStatus::bad) << cut;
            EXPECT_EQ(m.get(), nullptr);
        }
    }
    // A body cut short while the length agrees with it.
    std::string shortBody = Wire().u(1).raw("\xBC\x80").u(3).u(2).frame(64);
    DecodedMessage s(bytesOf(shortBody), shortBody.size());
    EXPECT_EQ(s.status(), DecodeStatus::bad);
    // A null pointer with size 0 is accepted as input and gives bad, without being read.
    DecodedMessage none(nullptr, 0);
    EXPECT_EQ(none.status(), DecodeStatus::bad);
}

TEST(Decoder, GarbageCountsAreBoundsChecked) {
    struct Case {
        std::string frame;
        const char* why;
    };
    Wire top8;
    // The row count of 30 is refused as such, before any row is looked for.
    top8.u(0).text("S").u(30);
    Wire bigQueue;
    // The eleven levels are really present on the wire, each with a price and two numbers, so the
    // refusal comes from the level count and not from missing bytes.
    bigQueue.u(1).raw("\xBC\x80").u(1).u(91).u(5).u(1).u(1).u(11);
    for (int i = 0; i < 11; ++i)
        bigQueue.u(100).u(1).u(0);
    Wire longSignalCode;
    // The rest of the signal record is well formed, so only the length of the code can cause the
    // failure.
    longSignalCode.u(1).raw("\xBC\x80").u(1).u(155).u(1).u(1).u(2).u(3).u(4).text(std::string(48, 'C')).u(0).text("");
    Wire longDividend;
    longDividend.u(1).raw("\xBC\x80").u(1).u(153).text(std::string(256, '!'));
    // Two kinds of case are mixed here: values outside a fixed table or field, such as suffix
    // index 30 or 3000 columns, and counts that promise more than the frame holds, such as
    // 0x7FFFFFFF entries in a frame of a few bytes.
    const Case cases[] = {
        {Wire().u(1).raw("\x01\x48\x80").u(0).frame(64), "class id 200"},
        {Wire().u(1).raw("\xFF\x1E\xC1").u(0).frame(64), "suffix index 30"},
        {bigQueue.frame(64), "eleven order-queue levels"},
        {top8.frame(9), "top-8 rows of 30"},
        {longSignalCode.frame(64), "signal code of 48 bytes"},
        {longDividend.frame(64), "dividend text of 256 bytes"},
        {Wire().u(1).raw("\xBC\x80").u(2).u(0).u(0).u(1).u(1).u(100000).frame(21), "rows past the end"},
        {Wire().u(1).raw("\xBC\x80").u(2).u(0).u(0).u(5000).u(0).u(3000).frame(21), "3000 columns"},
        {Wire().u(0xFFFFFFF).frame(33), "securities past the end"},
        {Wire().u(1).raw("\xBC\x80").u(2000).frame(33), "values past the end"},
        {Wire().u(0).u(0x7FFFFFFF).frame(26), "watch list past the end"},
        {Wire().u(1).u(1).u(0).u(0x7FFFFFF0).frame(40), "ranking page past the end"},
        {Wire().u(1).u(1).u(1).u(0).text("a").text("").u(0).u(0).u(1000).s(0).frame(57), "file content past the end"},
        {Wire().u(1).raw("\xBC\x80").u(1).u(150).u(0x10000).frame(64), "dividend rows past the end"},
    };
    for (const auto& c : cases) {
        DecodedMessage m(bytesOf(c.frame), c.frame.size());
        EXPECT_EQ(m.status(), DecodeStatus::bad) << c.why;
        // What was decoded before the bad count must not be handed out either.
        EXPECT_EQ(m.get(), nullptr) << c.why;
    }
}

TEST(Decoder, LongTextsAreCutToTheirFields) {
    // A signal comment longer than 39 bytes is cut, never written past.
    Wire w;
    // The record matches the one with the overlong code, except that the code fits and the comment
    // is too long. The two texts follow different rules: an overlong code fails the frame, an
    // overlong comment is shortened.
    w.u(1).raw("\xBC\x80").u(1).u(155).u(1).u(1).u(2).u(3).u(4).text("600000.SH").u(0).text(std::string(60, 'x'));
    std::string f = w.frame(64);
    DecodedMessage m(bytesOf(f), f.size());
    ASSERT_TRUE(m.ok());
    const SignalRecord* s = m.as<CDecodedPacket>()->signals.first;
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(std::strlen(s->comment), 39u);
    // The neighbouring field must be intact after the cut.
    EXPECT_STREQ(s->code, "600000.SH");
}

}  // namespace
}  // namespace tavro
