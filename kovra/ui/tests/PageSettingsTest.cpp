#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kovra/core/ZrKovraProfileManager.h"
#include "kovra/ui/ZrKovraChartDialogs.h"
#include "kovra/ui/ZrKovraPageSettings.h"
#include "testkit/TempDir.h"

using namespace kovra;

namespace {

struct TPageSettingsTest : ::testing::Test {
    testkit::TempDir tmp;
    TProfileFolders folders{tmp / "user/kovra", tmp / "user/etc/kovra", tmp / "inst/etc/kovra", {}};
    void TearDown() override { KovraChartDialogs().UserProfile = nullptr; }
};

}  // namespace

// The chart dialogs outlive the pages: whichever of the two pages goes last,
// they let go of the profile that goes with it, and until then they keep the
// profile the economic database's page gave them.
TEST_F(TPageSettingsTest, TheDialogsLetGoOfTheProfileWithTheLastHold) {
    const struct {
        const char* Name;
        bool BindingPageGoesFirst;
    } cases[] = {{"the time-series page goes last", true}, {"the economic database's page goes last", false}};
    for (const auto& c : cases) {
        auto kovraPage =
            std::make_unique<TKovraPageSettings>(folders, TKovraPageSettings::TStart::FromUserSettings, nullptr);
        kovraPage->BindChartDialogs();
        TZrKovraProfile* bound = &kovraPage->UserProfile();
        auto timeSeriesPage =
            std::make_unique<TKovraPageSettings>(folders, TKovraPageSettings::TStart::KeepShownSettings, nullptr);
        EXPECT_EQ(&timeSeriesPage->UserProfile(), bound) << c.Name;
        (c.BindingPageGoesFirst ? kovraPage : timeSeriesPage).reset();
        EXPECT_EQ(KovraChartDialogs().UserProfile, bound) << c.Name;
        kovraPage.reset();
        timeSeriesPage.reset();
        EXPECT_EQ(KovraChartDialogs().UserProfile, nullptr) << c.Name;
    }
}

// The economic database's page starts from the user's settings; the
// time-series page keeps what a page open already shows, and starts from the
// user's settings when it is the first. Each hold saves the profile as it goes.
TEST_F(TPageSettingsTest, APageStartsFromTheUsersSettingsOrKeepsWhatIsShown) {
    {
        TKovraPageSettings first(folders, TKovraPageSettings::TStart::KeepShownSettings, nullptr);
        EXPECT_EQ(first.State().Decimals, first.UserProfile().Decimals);
        first.UserProfile().Decimals = 4;
        first.State().Decimals = 6;
        TKovraPageSettings keeps(folders, TKovraPageSettings::TStart::KeepShownSettings, nullptr);
        EXPECT_EQ(keeps.State().Decimals, 6);
        TKovraPageSettings fresh(folders, TKovraPageSettings::TStart::FromUserSettings, nullptr);
        EXPECT_EQ(keeps.State().Decimals, 4);
        keeps.State().Decimals = 3;
        fresh.ResetStateFromUser();
        EXPECT_EQ(keeps.State().Decimals, 4);
    }
    TZrKovraProfileManager saved(folders);
    EXPECT_EQ(saved.CreateUserProfile().Decimals, 4);
}
