// The stand-in's graph files against the terminal's own graph reader: each
// reads without a read error into the panes, series and drawing objects it
// was written with, and the terminal writes it back byte for byte.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "kovra/chart/ZrKovraChartControl.h"
#include "testkit/Packed.h"
#include "testkit/TempDir.h"
#include "testkit/standin/KovraGraphFiles.h"
#include "testkit/standin/KovraService.h"

using namespace testkit::standin;

namespace {

// The day as a yyyymmdd number. The same value goes to the writer of the graph files and to
// kovraHistory, so the last value stored in a file and the last one served can be compared for
// equality.
constexpr int32_t kToday = 20261219;

// A file that can't be opened gives an empty string, not an error, so a missing graph file shows
// up as a mismatch in the caller. Binary mode keeps line ends such as "\r\n" untouched.
std::string readAll(const std::filesystem::path& AFile) {
    std::ifstream in(AFile, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(KovraGraphFiles, TheTerminalReadsBothIntoTheirPanesSeriesAndObjectsAndWritesThemBackAlike) {
    const std::vector<KovraGraphFile> files = kovraGraphFiles(kToday);
    ASSERT_EQ(files.size(), 2u);
    struct Expect {
        std::string name;
        std::vector<std::vector<std::string>> panes;  // captions, top pane first
        std::vector<kovra::TZrKovraToolBoxType> objects;
    };
    // Paired with the files by index, so the rows must stand in the order in which kovraGraphFiles
    // returns them.
    const Expect expected[] = {
        {"GDP与CPI.qgt", {{"GDP:不变价:当季同比"}, {"CPI:当月同比"}}, {kovra::TZrKovraToolBoxType::osTextArrow}},
        {"M2增速.qgt", {{"M2:同比"}}, {kovra::TZrKovraToolBoxType::osVerArea}},
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(files[i].name, expected[i].name);
        // The session's time frame is the one the files carry: the full period.
        kovra::TZrKovraState state;
        kovra::TZrKovraChartControl control(&state);
        std::vector<std::string> errors;
        // Set before the load, so that whatever the reader logs meanwhile is caught; a single line
        // fails the check below. errors.front() is evaluated only when that check fails, thus
        // never on an empty list.
        control.Logger = [&errors](const std::string& s) { errors.push_back(s); };
        control.LoadFromStream(files[i].bytes);
        EXPECT_TRUE(errors.empty()) << errors.front();
        EXPECT_TRUE(control.IsInGraphTab);
        EXPECT_TRUE(control.AttachmentStream.empty());
        // Goes past the expected panes on purpose: the M2 graph fills one, so panes 1 and 2 must
        // have no series.
        for (std::size_t p = 0; p < 3; ++p) {
            const auto& series = control.Chart->SubCharts[p]->Datas;
            const std::vector<std::string> want =
                p < expected[i].panes.size() ? expected[i].panes[p] : std::vector<std::string>{};
            ASSERT_EQ(series.size(), want.size()) << p;
            for (std::size_t k = 0; k < want.size(); ++k) {
                EXPECT_EQ(series[k]->Caption, want[k]);
                // The served history from 2015 on, to the month before today.
                ASSERT_GT(series[k]->Datas.size(), 30u);
                const std::vector<KovraObservation> served = kovraHistory(std::stoul(series[k]->Identifier), kToday);
                EXPECT_EQ(testkit::byCopy(series[k]->Datas.back().Value), served.back().value);
            }
        }
        ASSERT_EQ(control.ChartObjects.size(), expected[i].objects.size());
        for (std::size_t k = 0; k < expected[i].objects.size(); ++k)
            EXPECT_EQ(control.ChartObjects[k]->GetType(), expected[i].objects[k]);
        std::string again;
        // Nothing was changed since the load, so equal bytes also cover stored fields that no
        // check above looks at.
        control.SaveToStream(again);
        EXPECT_EQ(again, files[i].bytes);
    }
    // The GDP graph: bars above, a line below, the arrow's text kept.
    kovra::TZrKovraChartControl gdp;
    gdp.LoadFromStream(files[0].bytes);
    EXPECT_EQ(gdp.Chart->TopChart()->ChartType, kovra::TZrKovraChartType::ctBar);
    EXPECT_EQ(gdp.Chart->MiddleChart()->ChartType, kovra::TZrKovraChartType::ctLine);
    EXPECT_TRUE(gdp.Chart->IsMultiCharts());
    // The cast gives null for an object of another type, and the assertion then stops the test
    // before the text is read.
    const auto* arrow = dynamic_cast<const kovra::TZrKovraChartText*>(gdp.ChartObjects[0].get());
    ASSERT_TRUE(arrow);
    EXPECT_EQ(arrow->Text(), "GDP增速\r\n");
}

TEST(KovraGraphFiles, AreWrittenOnlyWhereNoneIsAndKeepTheUsersOwn) {
    testkit::TempDir tmp;
    const std::filesystem::path folder = tmp.path() / "kovra";
    // The test doesn't create the folder itself, so this first call has to.
    writeKovraGraphFiles(folder, kToday);
    const std::vector<KovraGraphFile> files = kovraGraphFiles(kToday);
    EXPECT_EQ(readAll(folder / std::filesystem::u8path(files[0].name)), files[0].bytes);
    EXPECT_EQ(readAll(folder / std::filesystem::u8path(files[1].name)), files[1].bytes);
    // The stream is a temporary, closed at the end of the statement, so "mine" is on disk before
    // the second call looks at the folder.
    std::ofstream(folder / std::filesystem::u8path(files[1].name), std::ios::trunc) << "mine";
    writeKovraGraphFiles(folder, kToday);
    EXPECT_EQ(readAll(folder / std::filesystem::u8path(files[1].name)), "mine");
}
