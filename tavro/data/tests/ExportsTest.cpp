// Calls the data-item exports by their C names, as the interface library does.
#include "tavro/data/DataGlobals.h"
#include "tavro/data/DataItemRecords.h"
#include "tavro/data/LocalStore.h"

#include "PacketFixtures.h"
#include "hqcalc/uZrHQDataType.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

extern "C" {
void* SetSecurityInfoInterface(void* info);
int32_t CreateTavroDataItem();
int32_t DestoryTavroDataItem(int32_t handle);
int32_t SetZelmCode(int32_t handle, const char* code);
const char* GetZelmCode(int32_t handle);
int32_t GetCycleLength(int32_t handle, int32_t seriesId, double dateTime);
double GetRealTimeData(int32_t handle, int32_t fieldId, double dateTime);
void SetMarketTimeSep(int32_t handle, const hqcalc::TMarketTimeSep* periods);
const hqcalc::TZrRealTimeQuote* GetMultiData(int32_t handle, double date);
}

namespace {

TEST(DataItemExportsTest, ForwardToTheProcessWideItems) {
    // The value of info is never used: only its address counts, and the call must hand back the
    // same pointer.
    int info = 0;
    EXPECT_EQ(SetSecurityInfoInterface(&info), &info);
    int32_t h = CreateTavroDataItem();
    ASSERT_GE(h, 1);
    EXPECT_EQ(SetZelmCode(h, "688001.SH"), 0);
    EXPECT_STREQ(GetZelmCode(h), "688001.SH");
    hqcalc::TMarketTimeSep periods{2, {930, 1500}};
    SetMarketTimeSep(h, &periods);
    // This test stores no data for the code, so even with trading periods set the length of series
    // 2 is 0.
    EXPECT_EQ(GetCycleLength(h, 2, 0), 0);
    EXPECT_EQ(DestoryTavroDataItem(h), 0);
    // The number is now an unknown handle. The getters give nullptr, but SetZelmCode still gives
    // 0, so a 0 from it does not prove that a code was set.
    EXPECT_EQ(GetZelmCode(h), nullptr);
    EXPECT_EQ(SetZelmCode(h, "688001.SH"), 0);
    EXPECT_EQ(GetMultiData(h, 0), nullptr);
}

// The dispatch thread fills the store while the host reads through an item.
TEST(DataItemExportsTest, ReadsRunBesideStoring) {
    int32_t h = CreateTavroDataItem();
    SetZelmCode(h, "688002.SH");
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 1; i <= 2000; ++i) {
            tavro::CDecodedPacket p;
            // Fields 3 and 8 rise with i, so a read that went back to an older message would show
            // as a drop.
            tavro::testing::AddQuote(p, "688002.SH", {{3, double(i)}, {8, double(i)}});
            tavro::GetLocalStoreManager()->StoreMessage(&p, 64);
        }
        done = true;
    });
    double last = 0;
    bool ordered = true;
    // The loop may not run at all if the writer finishes first; then only the final value is
    // tested.
    while (!done) {
        double v = GetRealTimeData(h, 3, 0);
        // Equal values pass, since several reads can fall between two stores. As last starts at 0,
        // a read before the first store must not give a negative number or NaN.
        ordered = ordered && v >= last;
        last = v;
        GetMultiData(h, 0);
    }
    // A thread object must be joined before it is destroyed, or the process terminates.
    writer.join();
    EXPECT_TRUE(ordered);
    EXPECT_EQ(GetRealTimeData(h, 3, 0), 2000);
    DestoryTavroDataItem(h);
}

}  // namespace
