/*
 * Checks how BuildPackages turns a decoded packet into the packages delivered to the host. Some
 * tests write a wire frame and run it through the real decoder first, so they cover decoding and
 * conversion together; others fill a CDecodedPacket by hand to reach shapes such as chained queues
 * or a table without rows. The checks look at both halves of a package: Data, the values
 * themselves, and Desc, the description of what those values cover. The last test leaves packages
 * aside and checks the fixed-size text fields.
 */
#include <gtest/gtest.h>

#include "tavro/DecodedPacket.h"
#include "tavro/MessageDecoder.h"
#include "tavro/ServiceRecords.h"
#include "tavro/tests/WireWriter.h"
#include "tavroint/Packages.h"
#include "tavroint/tests/TavroIntFakes.h"

#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

using tavro::test::Wire;
using tavroint::BuildPackages;
using tavroint::TPackage;
using tavroint::test::number;

// The decoded message lives only until this function returns, while the tests go on reading the
// packages. The packages must therefore hold their own copies and not point into the message or
// its packet.
std::vector<TPackage> packagesOf(const std::string& frame) {
    tavro::DecodedMessage m(reinterpret_cast<const uint8_t*>(frame.data()), frame.size());
    EXPECT_TRUE(m.ok());
    return BuildPackages(m.type(), m.as<tavro::CDecodedPacket>());
}

TEST(Packages, AHistoryAnswerBecomesOneLinePerSeries) {
    const std::vector<TPackage> packages = packagesOf(tavro::test::dailyBarsFrame(9));
    ASSERT_EQ(packages.size(), 1u);
    const hqcalc::TZrTavroData& data = packages[0].Data;
    EXPECT_EQ(data.FPacketType, 3);
    EXPECT_TRUE(data.FQuoteData.empty());
    // The queue is a plain member of the data record and so exists in every package; a level count
    // of 0 is how a package shows that it carries none.
    EXPECT_EQ(data.FL2OrderQueue.FNoPriceLevel, 0);
    ASSERT_EQ(data.FHisData.size(), 1u);
    const hqcalc::TTavroHisData& his = data.FHisData[0];
    EXPECT_EQ(his.FZelmCode, "600000.SH");
    EXPECT_EQ(his.FHisType, 2);
    EXPECT_EQ(his.FPeriod, hqcalc::ptDay);
    EXPECT_EQ(his.FStatusNew, 1);
    EXPECT_EQ(his.FStatusOld, 0);
    std::vector<int32_t> ids;
    // Every series must be equally long, one value for each of the three bars, so that the same
    // index in two lines means the same bar. The comparison below fixes the order of the lines as
    // well as their ids.
    for (const hqcalc::TTavroLine& line : his.FLineSet) {
        ids.push_back(line.FItemID);
        EXPECT_EQ(line.FValueArray.size(), 3u) << line.FItemID;
    }
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 7, 6, 3, 5, 8, 59}));
    // Dates stay integers, prices are numbers with their decimals.
    EXPECT_EQ(std::get<int64_t>(his.FLineSet[0].FValueArray[2]), 20240104);
    EXPECT_DOUBLE_EQ(std::get<double>(his.FLineSet[1].FValueArray[0]), 10.00);
    EXPECT_DOUBLE_EQ(std::get<double>(his.FLineSet[1].FValueArray[1]), 10.05);
    EXPECT_EQ(std::get<int64_t>(his.FLineSet[5].FValueArray[1]), 800);
    // Observers are asked with the answer's description.
    ASSERT_EQ(packages[0].Desc.FHisDesc.size(), 1u);
    EXPECT_EQ(packages[0].Desc.FHisDesc[0].FZelmCode, "600000.SH");
    EXPECT_EQ(packages[0].Desc.FHisDesc[0].FHisType, 2);
    EXPECT_EQ(packages[0].Desc.FHisDesc[0].FPeriod, hqcalc::ptDay);
    EXPECT_TRUE(packages[0].Desc.FQuoteDesc.empty());
}

TEST(Packages, AQuotePushCarriesItsOrderQueueAndMarketEvents) {
    // One security with three values: latest price, an order queue (update
    // of one level, coding 1: 100, +20, -50) and a market event.
    const std::string frame = Wire()
                                  .u(1)
                                  .raw("\xBC\x80")
                                  .u(3)
                                  .u(3)
                                  .s(1050)
                                  .u(91)
                                  .u(93000)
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
                                  .u(155)
                                  .u(1)
                                  .u(7)
                                  .u(8)
                                  .u(20240102)
                                  .u(93001)
                                  .text("600000.SH")
                                  .u(1)
                                  .u(3)
                                  .s(1050)
                                  .text("breakout")
                                  .frame(64);
    const std::vector<TPackage> packages = packagesOf(frame);
    ASSERT_EQ(packages.size(), 1u);
    const hqcalc::TZrTavroData& data = packages[0].Data;
    EXPECT_EQ(data.FPacketType, 64);
    ASSERT_EQ(data.FQuoteData.size(), 1u);
    EXPECT_EQ(data.FQuoteData[0].FZelmCode, "600000.SH");
    // Items and values are parallel arrays: the value at an index belongs to the item at that
    // index, so their lengths must agree.
    EXPECT_EQ(data.FQuoteData[0].FItemArray.size(), data.FQuoteData[0].FValueArray.size());
    ASSERT_FALSE(data.FQuoteData[0].FItemArray.empty());
    EXPECT_EQ(data.FQuoteData[0].FItemArray[0], 3);
    // The frame carries the price as the integer 1050, which comes out as 10.50. The queue's price
    // has a different scale: 10500 on the wire is 10.5 below.
    EXPECT_DOUBLE_EQ(number(data.FQuoteData[0].FValueArray[0]), 10.50);
    ASSERT_EQ(packages[0].Desc.FQuoteDesc.size(), 1u);
    // The description must name the same items in the same order as the data, since it tells what
    // the package contains without its values.
    EXPECT_EQ(packages[0].Desc.FQuoteDesc[0].FItemArray, data.FQuoteData[0].FItemArray);

    const hqcalc::TL2OrderQueue& queue = data.FL2OrderQueue;
    EXPECT_EQ(queue.FZelmCode, "600000.SH");
    EXPECT_EQ(queue.FDateTimeStamp, 93000);
    EXPECT_EQ(queue.FSide, 1);
    EXPECT_EQ(queue.FImageStatus, 2);
    ASSERT_EQ(queue.FNoPriceLevel, 1);
    ASSERT_EQ(queue.FPriceLevel.size(), 1u);
    const hqcalc::TL2OrderQueuePriceLevel& level = queue.FPriceLevel[0];
    EXPECT_EQ(level.FPriceLevelOperator, 1);
    EXPECT_DOUBLE_EQ(number(level.FPrice), 10.5);
    EXPECT_EQ(level.FNumofOrders, 9);
    ASSERT_EQ(level.FNoOrders, 3);
    ASSERT_EQ(level.FOrders.size(), 3u);
    // The order quantities arrive as differences, each added to the quantity before it: 100, then
    // 100 + 20 = 120, then 120 - 50 = 70.
    EXPECT_EQ(level.FOrders[0].FOrderQty, 100);
    EXPECT_EQ(level.FOrders[1].FOrderQty, 120);
    EXPECT_EQ(level.FOrders[2].FOrderQty, 70);

    ASSERT_EQ(data.FMarketEventData.size(), 1u);
    const hqcalc::TMarketEventDataItem& event = data.FMarketEventData[0];
    EXPECT_EQ(event.FEventType, 7);
    EXPECT_EQ(event.FEventID, 8);
    EXPECT_EQ(event.FEventDate, 20240102);
    EXPECT_EQ(event.FEventTime, 93001);
    EXPECT_EQ(event.FZelmCode, "600000.SH");
    EXPECT_EQ(event.FComment, "breakout");
    ASSERT_EQ(event.FFieldsTotal, 1);
    ASSERT_EQ(event.FFieldValues.size(), 1u);
    // The event's field goes through the same price conversion as a quote value: index 3 with 1050
    // on the wire gives 10.50.
    EXPECT_EQ(event.FFieldValues[0].FFieldIndex, 3);
    EXPECT_DOUBLE_EQ(event.FFieldValues[0].FFieldValue, 10.50);
}

TEST(Packages, EveryFurtherQueueTravelsInAPackageOfItsOwn) {
    tavro::CDecodedPacket packet;
    // The call returns the first of two queues linked through next. A package has room for a
    // single queue, so the second one forces a second package.
    tavro::CL2OrderQueue* q = packet.AddL2OrderQueues(2);
    ASSERT_NE(q, nullptr);
    tavro::CopyField(q->code, sizeof q->code, "600000.SH");
    q->side = 1;
    q->imageStatus = 1;
    q->levelCount = 1;
    q->levels[0].price = 10.5;
    tavro::CopyField(q->next->code, sizeof q->next->code, "600000.SH");
    q->next->side = 2;
    q->next->imageStatus = 1;
    // Just the level count is set here; the count is what tells the two queues apart in the
    // checks, so the levels' contents don't matter.
    q->next->levelCount = 2;
    // A table without rows keeps its scalars as one-value lines.
    tavro::CDataTable* t = packet.AddTables(1);
    t->SetHeader("600000.SH", 8, 10, 0, 0, 0, 0);
    tavro::CFieldValue extra;
    extra.id = 103;
    extra.type = tavro::fvInt64;
    extra.value.i64 = 2100301;
    ASSERT_TRUE(t->AppendExtraValue(extra));

    const std::vector<TPackage> packages = BuildPackages(21, &packet);
    // The first package takes the first queue together with the table's data. The second repeats
    // the packet type but otherwise holds just its queue, so the history is not delivered to the
    // host twice.
    ASSERT_EQ(packages.size(), 2u);
    EXPECT_EQ(packages[0].Data.FL2OrderQueue.FSide, 1);
    EXPECT_EQ(packages[0].Data.FL2OrderQueue.FPriceLevel.size(), 1u);
    ASSERT_EQ(packages[0].Data.FHisData.size(), 1u);
    ASSERT_EQ(packages[0].Data.FHisData[0].FLineSet.size(), 1u);
    EXPECT_EQ(packages[0].Data.FHisData[0].FLineSet[0].FItemID, 103);
    EXPECT_EQ(std::get<int64_t>(packages[0].Data.FHisData[0].FLineSet[0].FValueArray.at(0)), 2100301);
    EXPECT_EQ(packages[1].Data.FPacketType, 21);
    EXPECT_EQ(packages[1].Data.FL2OrderQueue.FSide, 2);
    EXPECT_EQ(packages[1].Data.FL2OrderQueue.FNoPriceLevel, 2);
    EXPECT_TRUE(packages[1].Data.FHisData.empty());
    EXPECT_TRUE(packages[1].Data.FQuoteData.empty());
}

// The server's word on a bar answer's completeness becomes the entry's
// status; it is no series of the answer. Without it: newest, not oldest.
TEST(Packages, AnAnswersStatusIsTheServersWhenItGivesOne) {
    struct Case {
        int newest, oldest;  // -1: not given
        int32_t statusNew, statusOld;
    };
    // The pair {0, 1} shows that the server's word replaces both defaults, and {-1, -1} shows the
    // defaults 1 and 0 on their own.
    for (const Case& c : std::initializer_list<Case>{{1, 1, 1, 1}, {1, 0, 1, 0}, {0, 1, 0, 1}, {-1, -1, 1, 0}}) {
        tavro::CDecodedPacket packet;
        tavro::CDataTable* t = packet.AddTables(1);
        t->SetHeader("600000.SH", 2, 2, 0, 0, 0, 0);  // an answer without bars: a span before the first
        for (auto [id, flag] :
             {std::pair{tavro::kHistoryStatusNewField, c.newest}, std::pair{tavro::kHistoryStatusOldField, c.oldest}}) {
            // A flag of 0 is still appended, because "given as 0" and "not given" are different
            // inputs: for the newest status the first yields 0 and the second 1.
            if (flag < 0)
                continue;
            tavro::CFieldValue v;
            v.id = id;
            v.type = tavro::fvInt64;
            v.value.i64 = flag;
            ASSERT_TRUE(t->AppendExtraValue(v));
        }
        const std::vector<TPackage> packages = BuildPackages(21, &packet);
        ASSERT_EQ(packages.size(), 1u);
        ASSERT_EQ(packages[0].Data.FHisData.size(), 1u);
        const hqcalc::TTavroHisData& his = packages[0].Data.FHisData[0];
        EXPECT_EQ(his.FStatusNew, c.statusNew) << c.newest << c.oldest;
        EXPECT_EQ(his.FStatusOld, c.statusOld) << c.newest << c.oldest;
        // Unlike the extra value 103 in the test above, which became a line, the two status fields
        // must be taken out of the line set.
        EXPECT_TRUE(his.FLineSet.empty());
    }
}

TEST(Packages, MessagesWithoutDataForTheHostMakeNone) {
    tavro::CDecodedPacket empty;
    // A null packet is accepted and gives an empty result, even for type 64, which makes packages
    // when it has data.
    EXPECT_TRUE(BuildPackages(64, nullptr).empty());
    // The same packet without content serves all these types and also type 3 below, so the
    // different results come from the type number alone.
    for (int type : {9, 26, 34, 46, 48, 59, 61, 80})
        EXPECT_TRUE(BuildPackages(type, &empty).empty()) << type;
    // A history answer with nothing in it still tells the host it came.
    EXPECT_EQ(BuildPackages(3, &empty).size(), 1u);
}

TEST(Packages, FieldsAreCodePage936CutAtACharacterBoundary) {
    char field[6];
    // The field starts out full of 'x', so a byte that PutField fails to write would show up in
    // the checks.
    std::memset(field, 'x', sizeof field);
    tavroint::PutField(field, "银行股");  // 6 bytes in code page 936: two fit
    EXPECT_EQ(std::string(field), "\xD2\xF8\xD0\xD0");
    // The text ends after 4 bytes and its terminator is at index 4. A zero at index 5 shows that
    // the remainder of the field is cleared too.
    EXPECT_EQ(field[5], '\0');
    // FieldText goes the other way, from the field's bytes back to UTF-8, and returns the two
    // characters that were kept.
    EXPECT_EQ(tavroint::FieldText(field, sizeof field), "银行");
    tavroint::PutField(field, "");
    // Building the string with an explicit length compares all six bytes, including those behind
    // the first zero, where a plain C string comparison would stop.
    EXPECT_EQ(std::string(field, sizeof field), std::string(sizeof field, '\0'));
}

}  // namespace
