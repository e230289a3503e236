// The program's tag registry against the tag table: after the program's
// start-up list, every tag of the table makes a widget of its class, and the
// registry knows that class's data kinds, no more and no fewer.

#include "app/StartupList.h"
#include "widgets/frame/HQBaseWidget.h"
#include "widgets/frame/WidgetRegistry.h"
#include "widgets/frame/WidgetTagTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

namespace quotes::reports {
namespace {

TEST(ProgramTags, EveryTagOfTheTableMakesItsClassWithItsDataKinds) {
    registerStartupTarsk();
    const ::widgets::TWidgetRegistry& reg = ::widgets::WidgetRegistry();
    // The kinds of the numbering the data layer notifies with, and one past.
    std::set<std::uint8_t> kinds;
    for (const ::widgets::TWidgetTagRow& row : ::widgets::WidgetTagTable())
        kinds.insert(row.DataKinds.begin(), row.DataKinds.end());
    kinds.insert(41);
    for (const ::widgets::TWidgetTagRow& row : ::widgets::WidgetTagTable()) {
        std::unique_ptr<::widgets::THQBaseWidget> w(reg.CreateWidgetByTag(row.Tag));
        if (!w) {
            ADD_FAILURE() << row.Tag << " makes no widget";
            continue;
        }
        EXPECT_TRUE(::widgets::ClassFitsTag(row, std::string(w->ClassName())))
            << row.Tag << " makes " << w->ClassName();
        for (const std::uint8_t k : kinds) {
            const bool listed = std::find(row.DataKinds.begin(), row.DataKinds.end(), k) != row.DataKinds.end();
            const std::uint8_t one[] = {k};
            EXPECT_EQ(reg.WidgetHasHisMode(*w, one), listed) << row.Tag << " kind " << int(k);
        }
    }
}

TEST(ProgramTags, AKLineHistoryUpdateConcernsTheKLineClassesAndNotTheDealReport) {
    registerStartupTarsk();
    const ::widgets::TWidgetRegistry& reg = ::widgets::WidgetRegistry();
    const std::uint8_t kline[] = {2};
    for (const char* tag : {"KLINE", "KLINECONTAINER", "KLINEFIX", "KLINEINDEXFIX", "KLINETV", "KLINECONTAINERTV"}) {
        std::unique_ptr<::widgets::THQBaseWidget> w(reg.CreateWidgetByTag(tag));
        ASSERT_NE(w, nullptr) << tag;
        EXPECT_TRUE(reg.WidgetHasHisMode(*w, kline)) << tag;
    }
    std::unique_ptr<::widgets::THQBaseWidget> deal(reg.CreateWidgetByTag("DEALREPORT"));
    ASSERT_NE(deal, nullptr);
    EXPECT_FALSE(reg.WidgetHasHisMode(*deal, kline));
    // KLINEINDEX follows the indicator histories, not the bars.
    std::unique_ptr<::widgets::THQBaseWidget> index(reg.CreateWidgetByTag("KLINEINDEX"));
    ASSERT_NE(index, nullptr);
    const std::uint8_t money[] = {15};
    EXPECT_TRUE(reg.WidgetHasHisMode(*index, money));
    EXPECT_FALSE(reg.WidgetHasHisMode(*index, kline));
}

}  // namespace
}  // namespace quotes::reports
