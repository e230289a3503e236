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
