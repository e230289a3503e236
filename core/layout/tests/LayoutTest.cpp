/*
 * Pins the byte format of the layout file and how the reader treats files that do not match the
 * monitors or are damaged. The expected bytes are written by hand, so a change made to reader and
 * writer alike is still noticed. Tests that touch the disk first point the tools at a temporary
 * folder; the others work on bytes or on a layout in memory. The last test checks that removing a
 * page keeps the monitors' placements consistent.
 */
#include <gtest/gtest.h>

#include "core/contracts/ZrExceptions.h"
#include "core/layout/ZrMacroHelper.h"
#include "outside/tools/Tools.h"
#include "testkit/Hex.h"
#include "testkit/TempDir.h"

namespace {

// One master page with two commands (2001 with CODE=600000.SH and TYPE=1,
// 2002 without parameters), one monitor holding master page 0, no bind bytes.
// The parameter text "CODE=600000.SH\r\nTYPE=1\r\n" is 14+2+6+2 = 24 units.
const char* kOnePage =
    "01 02"
    " D1 07 00 00  18 00 00 00  18 00 43 4F 44 45 3D 36 30 30 30 30 30 2E 53 48 0D 0A 54 59 50 45 3D 31 0D 0A"
    " D2 07 00 00  00 00 00 00"
    " 01 01 00"
    " 00";

// Builds the same layout as kOnePage, so the writer's output can be compared with those bytes.
std::unique_ptr<TZrLayoutInfo> onePage() {
    auto L = std::make_unique<TZrLayoutInfo>();
    TZrMPInfoItem* mp = L->AddMPItem();
    auto a = std::make_unique<TZrCmdItem>();
    a->FID = 2001;
    a->FParams = {"CODE=600000.SH", "TYPE=1"};
    mp->AddCmdItem(std::move(a));
    auto b = std::make_unique<TZrCmdItem>();
    b->FID = 2002;
    mp->AddCmdItem(std::move(b));
    L->AddMonitorItem()->AddMP(mp);
    return L;
}

TEST(LayoutFile, WrittenBytesAreTheFormat) {
    testkit::TempDir dir;
    tools::Configure({dir / "inst", dir / "user"});
    // The writer does not create the user's folder; the next test relies on that.
    std::filesystem::create_directories(tools::GetUserPath("u1"));
    TZrLayoutInfoWriter::WriteLayoutInfo("u1", *onePage());
    EXPECT_EQ(testkit::toHex(dir.read("user/Users/u1/init.dat")), testkit::toHex(testkit::fromHex(kOnePage)));

    auto back = TZrLayoutInfoReader::ReadLayoutInfo("u1", 1);
    ASSERT_EQ(back->MPCount(), 1);
    ASSERT_EQ(back->GetMPItem(0)->CmdCount(), 2);
    EXPECT_EQ(back->GetMPItem(0)->GetCmdItem(0)->ID(), 2001u);
    EXPECT_EQ(back->GetMPItem(0)->GetCmdItem(0)->FParams, (TStringList{"CODE=600000.SH", "TYPE=1"}));
    EXPECT_EQ(back->GetMPItem(0)->GetCmdItem(1)->ParamCount(), 0);
    ASSERT_EQ(back->MonitorCount(), 1);
    // Compares pointers: the placement must refer to the page the layout owns, not to a copy.
    EXPECT_EQ(back->GetMonitor(0)->GetMPItem(0), back->GetMPItem(0));
    EXPECT_TRUE(back->MPBindInfo.empty());
    // Read back and written again: the same bytes.
    EXPECT_EQ(TZrLayoutInfoWriter::LayoutBytes(*back), testkit::fromHex(kOnePage));
}

TEST(LayoutFile, WritingIntoAMissingFolderRaises) {
    testkit::TempDir dir;
    tools::Configure({dir / "inst", dir / "user"});
    EXPECT_THROW(TZrLayoutInfoWriter::WriteLayoutInfo("nobody", *onePage()), EWriteError);
}

TEST(LayoutFile, FittedToOneTwoAndThreeMonitors) {
    // Two master pages: page 0 on monitor 0, page 1 on monitor 1; bound 0 <- 1.
    const std::string two = testkit::fromHex("02 01 E9 03 00 00 00 00 00 00 00  02 01 00 01 01  02 00 01");
    for (int monitors : {1, 2, 3}) {
        auto L = TZrLayoutInfoReader::ReadLayoutBytes(two, monitors);
        EXPECT_EQ(L->MonitorCount(), monitors);
        EXPECT_EQ(L->MPBindInfo, (std::vector<std::uint8_t>{0, 1}));  // bind bytes untouched
        if (monitors == 1) {
            ASSERT_EQ(L->MPCount(), 1);  // page 1 went with the second monitor
            EXPECT_EQ(L->GetMPItem(0)->CmdCount(), 1);
            EXPECT_EQ(L->GetMoniterIndexByMP(L->GetMPItem(0)), 0);
        } else {
            ASSERT_EQ(L->MPCount(), 2);
            // A page keeps its monitor when monitors are added or the number already fits.
            EXPECT_EQ(L->GetMoniterIndexByMP(L->GetMPItem(1)), 1);
            if (monitors == 3) {
                EXPECT_EQ(L->GetMonitor(2)->MPCount(), 0);
            }
        }
    }
    auto one = TZrLayoutInfoReader::ReadLayoutBytes(testkit::fromHex(kOnePage), 2);
    EXPECT_EQ(one->MonitorCount(), 2);
    EXPECT_EQ(one->GetMonitor(1)->MPCount(), 0);
}

TEST(LayoutFile, MissingEmptyAndDamagedFiles) {
    testkit::TempDir dir;
    tools::Configure({dir / "inst", dir / "user"});
    auto missing = TZrLayoutInfoReader::ReadLayoutInfo("nobody", 2);
    EXPECT_EQ(missing->MPCount(), 1);
    EXPECT_EQ(missing->MonitorCount(), 2);
    EXPECT_EQ(missing->GetMonitor(0)->GetMPItem(0), missing->GetMPItem(0));

    // A complete file with one monitor but no page gives the default layout, here with three
    // monitors.
    auto empty = TZrLayoutInfoReader::ReadLayoutBytes(testkit::fromHex("00 01 00 00"), 3);
    EXPECT_EQ(empty->MPCount(), 1);
    EXPECT_EQ(empty->GetMPItem(0)->CmdCount(), 0);
    EXPECT_EQ(empty->MonitorCount(), 3);

    // Cut right after the command ids: pages and commands so far, not fitted.
    auto cut = TZrLayoutInfoReader::ReadLayoutBytes(testkit::fromHex("01 02 D1 07 00 00"), 2);
    ASSERT_EQ(cut->MPCount(), 1);
    // The count byte promises two commands, but the data ends before the first one's text length,
    // so one command remains and the monitors are never reached.
    ASSERT_EQ(cut->GetMPItem(0)->CmdCount(), 1);
    EXPECT_EQ(cut->GetMPItem(0)->GetCmdItem(0)->ID(), 2001u);
    EXPECT_EQ(cut->MonitorCount(), 0);

    // A placement naming no master page is skipped.
    auto stray = TZrLayoutInfoReader::ReadLayoutBytes(testkit::fromHex("01 00 01 02 07 00 00"), 1);
    // The bytes place pages 7 and 0 on the monitor; only page 0 exists.
    EXPECT_EQ(stray->GetMonitor(0)->MPCount(), 1);
}

TEST(LayoutFile, EveryCutOfAFileReadsAndNormalisesOnce) {
    // The tail lies after the bind count of 0, where a layout ends, so the longest cuts test data
    // following a whole layout.
    const std::string full = testkit::fromHex(kOnePage) + testkit::fromHex("02 01 00 01 05");
    for (std::size_t n = 0; n <= full.size(); ++n) {
        for (int monitors : {1, 2}) {
            auto first = TZrLayoutInfoReader::ReadLayoutBytes(full.substr(0, n), monitors);
            ASSERT_GE(first->MPCount(), 1);
            // The first result can still have the wrong number of monitors after a cut. Written
            // out, it is a whole file, so the second read fits it.
            auto second = TZrLayoutInfoReader::ReadLayoutBytes(TZrLayoutInfoWriter::LayoutBytes(*first), monitors);
            EXPECT_EQ(second->MonitorCount(), monitors);
            const std::string written = TZrLayoutInfoWriter::LayoutBytes(*second);
            auto third = TZrLayoutInfoReader::ReadLayoutBytes(written, monitors);
            // Once fitted, a layout must survive writing and reading with no further change.
            EXPECT_EQ(TZrLayoutInfoWriter::LayoutBytes(*third), written) << n;
        }
    }
}

TEST(LayoutInfo, RemovingAPageRemovesItsPlacements) {
    auto L = onePage();
    TZrMPInfoItem* second = L->AddMPItem();
    L->GetMonitor(0)->AddMP(second);
    L->RemoveMPItemByIndex(0);
    EXPECT_EQ(L->MPCount(), 1);
    EXPECT_EQ(L->GetMonitor(0)->MPCount(), 1);
    // The index is looked up on each call, so it follows the page from 1 to 0.
    EXPECT_EQ(second->_Index(), 0);
    L->RemoveMPItemByIndex(5);
    EXPECT_EQ(L->GetMPItem(5), nullptr);
    EXPECT_EQ(L->GetMonitor(-1), nullptr);
    // Too many commands for the one-byte count: refused instead of a broken file.
    for (int i = 0; i < 256; ++i)
        second->AddCmdItem(std::make_unique<TZrCmdItem>());
    // The limit is checked when the bytes are made; 256 commands are one too many.
    EXPECT_THROW(TZrLayoutInfoWriter::LayoutBytes(*L), EWriteError);
}

}  // namespace
