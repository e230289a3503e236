#include <gtest/gtest.h>

#include "kovra/core/ZrKovraProfileManager.h"
#include "testkit/TempDir.h"

using namespace kovra;

TEST(ProfileManagerTest, DefaultsReachTheUserAndTheUserFileIsWrittenAtTheEnd) {
    testkit::TempDir tmp;
    tmp.write("inst/etc/kovra/kovra.ini", "[Export]\nGraphWidth=700\n");
    TZrKovraProfileManager m({tmp / "user/kovra", tmp / "user/etc/kovra", tmp / "inst/etc/kovra", {45000, "/e"}});
    EXPECT_EQ(m.CreateDefaultProfile().GraphWidth, 700);  // no user copy of etc: the shipped file
    EXPECT_EQ(m.CreateUserProfile().GraphWidth, 640);
    m.CreateState().NumberFrom = 4;
    m.CopyUserProfileToState();
    EXPECT_EQ(m.CreateState().GraphWidth, 640);
    m.CopyDefaultProfileToUser();
    EXPECT_EQ(m.CreateUserProfile().GraphWidth, 700);
    EXPECT_EQ(m.CreateState().GraphWidth, 700);
    EXPECT_EQ(m.CreateState().NumberFrom, 4);
    m.CreateUserProfile().LineWidth = 5;
    m.FreeUserProfile();
    EXPECT_FALSE(m.HasUserProfile());
    EXPECT_EQ(m.CreateUserProfile().LineWidth, 5);
    m.FreeState();
    EXPECT_EQ(m.CreateState().NumberFrom, 1);

    tmp.write("user/etc/kovra/kovra.ini", "[Export]\nGraphWidth=900\n");
    TZrKovraProfileManager again({tmp / "user/kovra", tmp / "user/etc/kovra", tmp / "inst/etc/kovra", {}});
    EXPECT_EQ(again.CreateDefaultProfile().GraphWidth, 900);  // the user's copy first
}

// The economic database's page and the time-series page share one manager
// per user folder while either holds it: a setting one page changes is the
// other's; once both have gone, the next page starts afresh.
TEST(ProfileManagerTest, PagesOfOneUserShareTheStateWhileEitherHoldsIt) {
    testkit::TempDir tmp;
    const TProfileFolders folders{tmp / "a/kovra", tmp / "a/etc/kovra", tmp / "inst/etc/kovra", {}};
    std::shared_ptr<TZrKovraProfileManager> kovraPage = SharedKovraProfiles(folders);
    std::shared_ptr<TZrKovraProfileManager> timeSeriesPage = SharedKovraProfiles(folders);
    EXPECT_EQ(kovraPage, timeSeriesPage);
    kovraPage->CreateState().Decimals = 5;
    EXPECT_EQ(timeSeriesPage->CreateState().Decimals, 5);
    EXPECT_NE(SharedKovraProfiles({tmp / "b/kovra", tmp / "b/etc/kovra", tmp / "inst/etc/kovra", {}}), kovraPage);
    // A page going saves the user's profile and leaves it to the other.
    TZrKovraProfile& shown = timeSeriesPage->CreateUserProfile();
    shown.LineWidth = 7;
    kovraPage->SaveUserProfile();
    EXPECT_TRUE(timeSeriesPage->HasUserProfile());
    EXPECT_EQ(&timeSeriesPage->CreateUserProfile(), &shown);
    EXPECT_EQ(TZrKovraProfileManager(folders).CreateUserProfile().LineWidth, 7);
    kovraPage.reset();
    EXPECT_EQ(SharedKovraProfiles(folders)->CreateState().Decimals, 5);
    timeSeriesPage.reset();
    EXPECT_EQ(SharedKovraProfiles(folders)->CreateState().Decimals, 2);
}
