#include <gtest/gtest.h>

#include <fstream>

#include "bond/base/tests/B1TestKit.h"
#include "bond/quotes/uZrBQConfig.h"
#include "bond/quotes/uZrBQGlobal.h"
#include "bond/quotes/uZrBQGridInfo.h"
#include "bond/quotes/uZrBQGridLayout.h"
#include "core/format/ZrFormat.h"
#include "platform/file/AtomicFile.h"
#include "platform/text/Text.h"
#include "testkit/PelmoWire.h"

namespace bond::quotes {
namespace {

struct BQConfig : test::BondServiceFixture {
    std::filesystem::path User() const { return dir / "user"; }
    TZrBQGridInfo GridInfo() {
        const base::TZrB1ThreadEnv env = Env();
        return TZrBQGridInfo(env.Transport, env.RequestURL, GetBQGridXMLFile(User()), nullptr);
    }
    int Downloads() const {
        int n = 0;
        for (const auto& r : service.requests())
            n += r.command == kBQGridInfoCommand;
        return n;
    }
    bool Check() {
        TZrBQConfig config(User());
        return CheckBQGridVersion(config, GetBQGridXMLFile(User()), [this] { return GridInfo().DownLoad(); });
    }
    std::int32_t Version() const { return TZrBQConfig(User()).ReadAppIntSetting("grid", "version"); }
};

TEST_F(BQConfig, TheLayoutsFollowTheVersion) {
    // A fresh user folder: the folder, one download, then the version.
    EXPECT_TRUE(Check());
    EXPECT_TRUE(std::filesystem::exists(GetBQGridXMLFile(User())));
    EXPECT_EQ(Version(), 4);
    EXPECT_EQ(Downloads(), 1);
    const testkit::standin::BondRequest r = service.requests().back();
    EXPECT_EQ(r.module, "BQ");
    EXPECT_EQ(r.id, 0);
    EXPECT_EQ(r.isData, 0);
    EXPECT_EQ(r.dataSource, 1);

    // Current: nothing; an older version or a lost BQGrid.xml: again.
    EXPECT_FALSE(Check());
    EXPECT_EQ(Downloads(), 1);
    TZrBQConfig(User()).WriteConfigInt("grid", "version", 3);
    EXPECT_TRUE(Check());
    EXPECT_EQ(Version(), 4);
    std::filesystem::remove(GetBQGridXMLFile(User()));
    EXPECT_TRUE(Check());
    EXPECT_EQ(Downloads(), 3);
}

TEST_F(BQConfig, AFailedDownloadIsTriedAgain) {
    TZrBQConfig config(User());
    const std::filesystem::path xml = GetBQGridXMLFile(User());
    platform::file::writeFileAtomic(xml, {"<Grids/>"});
    config.WriteConfigInt("grid", "version", 3);
    EXPECT_TRUE(CheckBQGridVersion(config, xml, [] { return false; }));
    EXPECT_EQ(Version(), 3) << "the version waits for a download that worked";
    EXPECT_EQ(*platform::file::readFile(xml, 100), "<Grids/>");
}

TEST_F(BQConfig, OddSettingsReadAsZero) {
    std::filesystem::create_directories(GetBQFolder(User()));
    std::ofstream(GetBQIniFile(User())) << "[grid]\nversion=four\nother=7\n";
    TZrBQConfig config(User());
    EXPECT_EQ(config.ReadAppIntSetting("grid", "version"), 0);
    EXPECT_EQ(config.ReadAppIntSetting("grid", "missing"), 0);
    EXPECT_EQ(config.ReadAppSetting("grid", "other"), "7");
    EXPECT_EQ(config.ReadSectionValues("grid"), (std::vector<std::string>{"version", "other"}));
}

TEST_F(BQConfig, DateTimesRoundTripAndOddOnesReadAsZero) {
    const TDateTime moment = core::format::EncodeDate(2026, 12, 29) + core::format::EncodeTime(9, 5, 7, 0);
    {
        TZrBQConfig config(User());
        config.WriteConfigDateTime("grid", "loaded", moment);
    }
    std::filesystem::create_directories(GetBQFolder(User()));
    std::ofstream(GetBQIniFile(User()), std::ios::app)
        << "[odd]\nday=2026-12-29\nword=yesterday\nmonth=2026-13-01\nshort=12-29\n";
    TZrBQConfig config(User());
    EXPECT_EQ(config.ReadAppSetting("grid", "loaded"), "2026-12-29 09:05:07");
    EXPECT_NEAR(config.ReadAppDateTime("grid", "loaded"), moment, 1e-8);
    EXPECT_EQ(config.ReadAppDateTime("odd", "day"), core::format::EncodeDate(2026, 12, 29));
    for (const char* key : {"word", "month", "short", "missing"})
        EXPECT_EQ(config.ReadAppDateTime("odd", key), 0) << key;
}

TEST_F(BQConfig, ChineseCaptionsRoundTrip) {
    ASSERT_TRUE(GridInfo().DownLoad());
    const auto layout = LoadBQGridLayout(GetBQGridXMLFile(User()), "BestQuoteMainGrid");
    ASSERT_TRUE(layout);
    ASSERT_FALSE(layout->empty());
    EXPECT_EQ((*layout)[0].Name, "BAND");
    EXPECT_EQ((*layout)[0].N, "债券信息");
    EXPECT_EQ((*layout)[0].Children.at(0).N, "代码");
    EXPECT_FALSE(LoadBQGridLayout(GetBQGridXMLFile(User()), "bestquotemaingrid")) << "names compare exactly";
}

// An answer: header (success, echo), then the length and the fragment.
std::string Answer(bool ASuccess, std::int32_t AEcho, const std::string& AFragment) {
    std::string a(1, ASuccess ? '\1' : '\0');
    a += '\0';
    a += testkit::pelmo::raw(AEcho);
    a += std::string(2, '\0');
    a += testkit::pelmo::raw(static_cast<std::int32_t>(AFragment.size())) + AFragment;
    return a;
}

TEST_F(BQConfig, BadAnswersLeaveTheFileAlone) {
    const std::filesystem::path xml = GetBQGridXMLFile(User());
    platform::file::writeFileAtomic(xml, {"<Grids/>"});
    TZrBQGridInfo info = GridInfo();
    const std::string grid = platform::text::utf8ToCp936("<Grid n=\"G\"><band n=\"买入\"/></Grid>");
    for (const std::string& answer : {Answer(false, 0, grid), Answer(true, 7, grid), Answer(true, 0, "")}) {
        info.DecodeResponseStream(answer);
        EXPECT_EQ(*platform::file::readFile(xml, 100), "<Grids/>");
    }
    for (const std::string& answer :
         {Answer(true, 0, "<Grid n=\"G\">"), Answer(true, 0, grid).substr(0, 20), std::string("\1\0\0", 3)})
        EXPECT_THROW(info.DecodeResponseStream(answer), EReadError);
    EXPECT_EQ(*platform::file::readFile(xml, 100), "<Grids/>");

    info.DecodeResponseStream(Answer(true, 0, grid));
    const auto layout = LoadBQGridLayout(xml, "G");
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->at(0).N, "买入");
}

}  // namespace
}  // namespace bond::quotes
