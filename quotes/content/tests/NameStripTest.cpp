// The name and price strip's steps: signs, the name split, the decimal
// alignment and the marker hints.

#include "quotes/content/NameStrip.h"
#include "testkit/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace quotes::content {
namespace {

TEST(NameStrip, SignsOnlyAboveZero) {
    EXPECT_EQ(SignedText("0.12", 0.12), "+0.12");
    EXPECT_EQ(SignedText("0.00", 0), "0.00");
    EXPECT_EQ(SignedText("-0.12", -0.12), "-0.12");
    EXPECT_FALSE(HasMarkers("...."));
    EXPECT_FALSE(HasMarkers(""));
    EXPECT_TRUE(HasMarkers("..N."));
}

TEST(NameStrip, NamesSplitAtHalfWithHalvesToEven) {
    EXPECT_EQ(SplitName("中国石油化"), (std::pair<std::string, std::string>{"中国", "石油化"}));
    EXPECT_EQ(SplitName("ABCDEFG"), (std::pair<std::string, std::string>{"ABCD", "EFG"}));
    EXPECT_EQ(SplitName("AB"), (std::pair<std::string, std::string>{"A", "B"}));
    EXPECT_EQ(SplitName(""), (std::pair<std::string, std::string>{"", ""}));
}

TEST(NameStrip, DecimalPointsLineUpOnlyWhenBothHaveOne) {
    // Left-aligned: "+1.23" (integer part 10 wide) above "+12.34%" (16): the
    // percentage moves left by 6.
    DecimalShift d = AlignDecimals(true, true, 10, 12, 16, 18, false);
    EXPECT_TRUE(d.aligned);
    EXPECT_EQ(d.change, 0);
    EXPECT_EQ(d.percent, 6);
    // Right-aligned: the shorter fraction moves left.
    d = AlignDecimals(true, true, 10, 12, 16, 18, true);
    EXPECT_EQ(d.change, 6);
    EXPECT_EQ(d.percent, 0);
    d = AlignDecimals(true, false, 10, 12, 16, 18, false);
    EXPECT_FALSE(d.aligned);
    EXPECT_EQ(d.change + d.percent, 0);
}

TEST(NameStrip, MarkerHintsFallBackToTheGeneralKey) {
    testkit::TempDir dir;
    const auto file = dir.path() / "HQHint.xml";
    std::ofstream(file) << R"(<hints><h name="N3G" value="new listing"/><h NAME="S1" VALUE="st"/>
        <h name="X2A.SH" value="ex"/><h name="V4" value=""/><h value="lonely"/></hints>)";
    const auto hints = LoadHints(file);
    ASSERT_EQ(hints.size(), 3u);
    EXPECT_EQ(hints[0], (std::pair<std::string, std::string>{"N3G", "NEW LISTING"}));

    MarkerHint h = GetHintText("..N.", "A.SH", hints);
    EXPECT_EQ(h.text, "交易所信息提示:\r[N] : NEW LISTING\r");
    EXPECT_EQ(h.height, 90);
    // File order, whatever the marker order; "V" has no general fallback.
    h = GetHintText("SX.V", "A.SH", hints);
    EXPECT_EQ(h.text, "交易所信息提示:\r[S] : ST\r[X] : EX\r");
    EXPECT_EQ(h.height, 180);
    h = GetHintText("....", "A.SH", {});
    EXPECT_EQ(h.text, "交易所信息提示:\r");
    EXPECT_EQ(h.height, 0);
    EXPECT_TRUE(LoadHints(dir.path() / "none.xml").empty());
}

}  // namespace
}  // namespace quotes::content
