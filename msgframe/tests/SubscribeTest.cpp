#include "msgframe/uSubscribe.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "msgframe/MemoryStream.h"
#include "testkit/Hex.h"

using namespace msgframe;
using testkit::fromHex;

namespace {

std::vector<std::string> values(const TPublishIndicatorRecord& r) {
    std::vector<std::string> out;
    for (int i = 0; r.IndicatorValueList && i < r.IndicatorValueList->Count(); ++i)
        out.push_back(r.IndicatorValueList->Strings(i));
    return out;
}

TEST(Publish, ParsesContent) {
    struct Case {
        const char* name;
        const char* hex;
        bool ok;
        int count;
    };
    const Case cases[] = {
        {"no items", "00 00", true, 0},
        {"empty stream", "", false, 0},
        {"one byte", "00", false, 0},
        {"one item: 42 = a, bc", "00 01 00 2A 00 02 00 01 61 00 02 62 63", true, 1},
        {"trailing bytes ignored", "00 01 00 2A 00 02 00 01 61 00 02 62 63 FF FF", true, 1},
        {"two announced, one there", "00 02 00 2A 00 02 00 01 61 00 02 62 63", false, 1},
        {"value cut short", "00 01 00 2A 00 02 00 01 61 00 05 62 63", false, 0},
        {"value count missing", "00 01 00 2A", false, 0},
        {"huge counts, no data", "FF FF FF FF FF FF", false, 0},
    };
    for (const Case& c : cases) {
        TMemoryStream content(fromHex(c.hex));
        content.Seek(content.Size());  // read from the first byte whatever the position
        TPublish p;
        p.SetBuffer(&content);
        EXPECT_EQ(p.Deserialize(), c.ok) << c.name;
        EXPECT_EQ(p.Count(), c.count) << c.name;
    }

    TMemoryStream content(fromHex("00 01 00 2A 00 02 00 01 61 00 02 62 63"));
    TPublish p;
    p.SetBuffer(&content);
    ASSERT_TRUE(p.Deserialize());
    const TPublishIndicatorRecord r = p.GetPublishIndicatorItem(0);
    EXPECT_EQ(r.IndicatorId, 42);
    EXPECT_EQ(values(r), (std::vector<std::string>{"a", "bc"}));
}

TEST(Publish, SecondContentReplacesTheFirst) {
    TMemoryStream first(fromHex("00 02 00 01 00 01 00 01 78 00 02 00 00"));
    TMemoryStream second(fromHex("00 01 00 03 00 01 00 06 E8 A1 8C E6 83 85"));
    TPublish p;
    p.SetBuffer(&first);
    ASSERT_TRUE(p.Deserialize());
    EXPECT_EQ(p.Count(), 2);
    EXPECT_EQ(p.GetPublishIndicatorItem(1).IndicatorId, 2);
    EXPECT_EQ(p.GetPublishIndicatorItem(1).IndicatorValueList->Count(), 0);
    p.SetBuffer(&second);
    ASSERT_TRUE(p.Deserialize());
    ASSERT_EQ(p.Count(), 1);
    EXPECT_EQ(p.GetPublishIndicatorItem(0).IndicatorId, 3);
    EXPECT_EQ(values(p.GetPublishIndicatorItem(0)), (std::vector<std::string>{"行情"}));
    EXPECT_EQ(p.Buffer(), &second);

    TPublish none;
    EXPECT_FALSE(none.Deserialize());  // no buffer
}

TEST(Publish, OutOfRangeIndexes) {
    TMemoryStream content(fromHex("00 01 00 2A 00 00"));
    TPublish p;
    p.SetBuffer(&content);
    ASSERT_TRUE(p.Deserialize());
    for (int index : {-1, p.Count()}) {
        const TPublishIndicatorRecord r = p.GetPublishIndicatorItem(index);
        EXPECT_EQ(r.IndicatorId, 0);
        EXPECT_EQ(r.IndicatorValueList, nullptr);
    }
    try {
        p.InsertPublishIndicatorItem(2, 5, std::make_unique<TAnsiStringList>());
        ADD_FAILURE() << "not raised";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "超出范围赋值！");
    }
    EXPECT_EQ(p.Count(), 1);
    p.InsertPublishIndicatorItem(0, 5, std::make_unique<TAnsiStringList>());
    EXPECT_EQ(p.GetPublishIndicatorItem(0).IndicatorId, 5);
    EXPECT_EQ(p.GetPublishIndicatorItem(1).IndicatorId, 42);
    p.Clear();
    EXPECT_EQ(p.Count(), 0);
    EXPECT_EQ(p.Capacity(), 4);  // the capacity stays
}

}  // namespace
