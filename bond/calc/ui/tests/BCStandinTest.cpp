// A calculator grid against the stand-in bond service over loopback: its
// configuration downloaded, cached and checked by MD5 on the next start,
// its request posted and the answer written into its cells.
#include <gtest/gtest.h>

#include "bond/base/tests/B1TestKit.h"
#include "bond/base/uZrB1Utils.h"
#include "bond/calc/ui/uZrBCGrid.h"
#include "platform/file/AtomicFile.h"

namespace {

using namespace bond::calc;
using namespace bond::calc::ui;

struct Standin : bond::test::BondServiceFixture {
    std::unique_ptr<TZrBCThreadManager> bc;
    void SetUp() override {
        BondServiceFixture::SetUp();
        bc = std::make_unique<TZrBCThreadManager>(*manager);
    }
    void TearDown() override {
        bc.reset();
        BondServiceFixture::TearDown();
    }
    void Wire(TZrBCGrid& AGrid) {
        AGrid.Name = "BC2BaseInfo";
        AGrid.Env = Env(std::make_shared<bond::base::TZrB1Log>(dir / "log"));
        AGrid.Manager = bc.get();
    }
    std::vector<std::string> Commands() {
        std::vector<std::string> out;
        for (const auto& r : service.requests())
            out.push_back(r.command);
        return out;
    }
};

TEST_F(Standin, BC2BaseInfoIsCachedCheckedAndAnswered) {
    const std::vector<testkit::standin::Security>& all = bond::test::BondUniverse();
    std::string code, name;
    for (const auto& s : all)
        if (s.code == "010107.IB")
            code = s.code, name = s.name;
    ASSERT_FALSE(code.empty());
    {
        TZrBCGrid grid;
        Wire(grid);
        bool done = false;
        DownloadBCGridXML(&grid, grid.Env, *bc, "BC1", [&] { done = true; });
        ASSERT_TRUE(PumpUntil([&] { return done; }));
        ASSERT_NE(grid.FindCellInfoByName("ytm"), nullptr);
        EXPECT_EQ(grid.ReportName(), "BC2");
        const std::filesystem::path zip = grid.Env.UserFolder / "B1" / "BC" / "BC2BaseInfo.zip";
        ASSERT_TRUE(std::filesystem::exists(zip));
        EXPECT_EQ(Commands().back(), "report name=BC2BaseInfo MD5Value=");
        // The first request asks for the initial values of the code.
        grid.SetZelmCode(code);
        ASSERT_TRUE(EnsureBCCellValue(*grid.FindCellInfoByName("price")));
        SetBCCellText("98.5", grid.FindCellInfoByName("price"));
        grid.QueryData(nullptr);
        ASSERT_TRUE(PumpUntil([&] { return grid.HasData(); }));
        EXPECT_EQ(Commands().back().rfind("report name=BC2 Type=1 zelmcode=010107.IB params=code,price,ytm", 0), 0u)
            << Commands().back();
        EXPECT_EQ(GetBCCellText(grid.FindCellInfoByName("name")), name);
        const double coupon = grid.FindCellInfoByName("coupon")->Data->As<double>();
        EXPECT_NEAR(grid.FindCellInfoByName("ytm")->Data->As<double>(), coupon / 98.5 * 100, 1e-3);
    }
    // The next start: the cache shows, the service finds it current.
    TZrBCGrid again;
    Wire(again);
    int loads = 0;
    again.OnConfigLoaded = [&](TZrBCGrid&) { ++loads; };
    bool done = false;
    DownloadBCGridXML(&again, again.Env, *bc, "BC1", [&] { done = true; });
    ASSERT_TRUE(PumpUntil([&] { return done; }));
    const std::string md5 = bond::base::GetFileMD5(again.Env.UserFolder / "B1" / "BC" / "BC2BaseInfo.zip");
    EXPECT_EQ(Commands().back(), "report name=BC2BaseInfo MD5Value=" + md5);
    EXPECT_EQ(loads, 1);
}

}  // namespace
