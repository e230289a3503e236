// The fixed minute chart on a page: its title's colours and formats, the
// trade date at the title's end, the security it starts on and the double
// click that opens the intraday page.

#include "quotes/charts/minute/UGPMinuteFix.h"
#include "quotes/charts/minute/tests/MinuteScene.h"
#include "quotes/charts/minute/tests/MinuteWidgetKit.h"

#include "platform/gfx/RecordingCanvas.h"
#include "quotedata/uZrHQFormatUtils.h"
#include "testkit/TempDir.h"
#include "widgets/frame/tests/FrameTestKit.h"
#include "widgets/pageframe/GraphicsFrameEx.h"
#include "widgets/tabs/GPPage.h"
#include "widgets/uColorMgrEx.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quotes::charts {
namespace {

// A page frame that records the pages it is asked to open.
class PageFrame : public widgets::TGraphicsFrameEx {
public:
    // Keeps the code and page type as one string joined by a space, drops the third argument and
    // reports success without opening anything, so a test can compare a whole request at once.
    bool GotoTechAnalyzePage(const std::string& ACode, const std::string& APageType, const std::string&) override {
        pages.push_back(ACode + " " + APageType);
        return true;
    }
    std::vector<std::string> pages;
};

// A chart that fills its page and counts its code changes, so a test can tell a change that fired
// from one that did not.
class Fix : public TGPMinuteFix {
public:
    explicit Fix(widgets::TColorMgrEx* scheme) {
        SetScheme(scheme);
        SetID(2);
        SetAlign(widgets::TAlign::alClient);
        SetVisible(true);
    }
    int changes = 0;
    void OnChangeCode() override {
        // Counted before the base handler runs, and the handler still runs, so the chart behaves
        // as it would without the counter.
        ++changes;
        TGPMinuteFix::OnChangeCode();
    }
};

// Members are destroyed in reverse order, so src goes before frame, and scheme and host outlive
// the frame that points at them. The chart keeps a pointer to src, which is why TearDown takes the
// page off the frame while src still exists.
struct FixOnPage : ::testing::Test {
    widgets::TColorMgrEx scheme;
    widgets::test::TestHost host{320, 240, true};
    PageFrame frame;
    widgets::TGPPage* page = new widgets::TGPPage();
    Fix* fix = new Fix(&scheme);
    kit::VectorMinuteSource src;
    scene::MinuteScene data{10, 10, 1};

    void SetUp() override {
        frame.m_colorMgr = &scheme;
        frame.AttachHost(&host);
        page->SetID(1);
        page->SetAlign(widgets::TAlign::alClient);
        page->SetVisible(true);
        page->AddChild(fix, false);
        frame.AddGraphics(page);
        frame.SetCurPage(page);
        frame.WMSize();
        ZrPtr<TGPMinuteConfigAnalyzer> analyzer(new TGPMinuteConfigAnalyzer);
        // Two blocks of 120 minutes make an axis of 240. The afternoon is labelled 13:00, but its
        // first point is the minute 13:01.
        analyzer->LoadFromText(R"(<r><SCALECONFIG><G name="A.SH">
            <M name="09:30" value="09:30" span="120" type="StartScale"/>
            <M name="13:00" value="13:01" span="120" type="MiddleScale"/>
            <M name="15:00" value="15:00" span="0" type="EndScale"/></G></SCALECONFIG></r>)");
        fix->SetAnalyzer(analyzer);
        // The days are copied into src, so a test that edits src.days changes what the chart reads
        // and leaves the scene as it was.
        src.days = data.data;
        fix->SetSource(&src);
        // The analyzer and the source have to be in place before the code change and the data
        // update, which work from them.
        fix->ChangeCode();
        fix->OnDataUpdate(true);
    }
    void TearDown() override { frame.RemoveAllGraphics(); }
};

TEST_F(FixOnPage, TheTitleColoursPriceAndChangeAndTakesTheMarketsFormats) {
    const double p = src.days[0].Price.back();
    const double c = src.days[0].PrevClose;
    std::vector<TGPMinuteFix::TTitlePiece> title = fix->TitlePieces();
    ASSERT_EQ(title.size(), 4u);
    EXPECT_EQ(title[0].Text, "600000.SH[浦发银行] ");
    EXPECT_EQ(title[0].Colour, *scheme.colorSlot("HQC_MINUTETOPTITLE"));
    // Holds for a last price that differs from the previous close; the equal case is set up
    // separately below.
    const char* key = p > c ? "HQC_PRICEUP" : "HQC_PRICEDOWN";
    EXPECT_EQ(title[1].Colour, *scheme.colorSlot(key));
    EXPECT_EQ(title[3].Colour, *scheme.colorSlot(key));
    EXPECT_EQ(title[3].Text.back(), '%');

    // A flat day: both equal.
    src.days[0].Price.back() = c;
    // The pieces are built anew from the source at each call, so the edited price shows without
    // another data update.
    title = fix->TitlePieces();
    EXPECT_EQ(title[1].Colour, *scheme.colorSlot("HQC_PRICESAME"));
    EXPECT_EQ(title[3].Text, "0.00%");
    EXPECT_EQ(title[3].Colour, *scheme.colorSlot("HQC_PRICESAME"));

    // The market's price item, with its own colours.
    quotedata::TZrHQFormatItem price("NewPrice", "0.000", "PrevClose", "", "", "", "", nullptr);
    price.FHtColor = 0x0000FF;
    price.FLtColor = 0x00FF00;
    price.FEqColor = 0x777777;
    // Answers for the price column only. Other columns get null, so the chart has to cope with a
    // column that has no format item.
    fix->SetFormats([&price](std::string_view column) { return column == "NewPrice" ? &price : nullptr; });
    src.days[0].Price.back() = c + 0.5;
    title = fix->TitlePieces();
    EXPECT_EQ(title[1].Text, core::format::FormatFixed(c + 0.5, 3));
    EXPECT_EQ(title[1].Colour, 0x0000FFu);
}

TEST_F(FixOnPage, WithoutItsOwnFormatsTheChartTakesTheFramesForTheMarketOfItsCode) {
    testkit::TempDir dir("formats");
    dir.write("HQ/FormatColumns.xml", R"(<f><group name="A.SH"><column name="NewPrice" format="0.000"/>
        <column name="MinuteChangeRange" format="[CALCUNIT:100:2:3:3]"/></group></f>)");
    quotedata::TZrHQFormatManager formats(dir / "HQ/FormatColumns.xml", nullptr, nullptr, nullptr, nullptr);
    const double c = src.days[0].PrevClose;
    src.days[0].Price.back() = c + 0.5;
    EXPECT_EQ(fix->TitlePieces()[1].Text, core::format::FormatFixed(c + 0.5, 2));  // no manager: the fallback
    // Kept as the fallback text for this same price, to compare with once the market has no format
    // group.
    const std::string percent = fix->TitlePieces()[3].Text;

    frame.m_oFormatManager = &formats;
    std::string market = "A.SH";
    // The market is captured by reference, so assigning to it later moves the code to another
    // market without installing the look-up again.
    frame.SecurityInfo = [&market](const std::string& code) -> std::optional<widgets::TFrameSecurityInfo> {
        if (code != "600000.SH")
            return std::nullopt;
        return widgets::TFrameSecurityInfo{market, "A", {}};
    };
    EXPECT_EQ(fix->TitlePieces()[1].Text, core::format::FormatFixed(c + 0.5, 3));
    // The change is a fraction that the market's format shows as a percentage.
    EXPECT_EQ(fix->TitlePieces()[3].Text, core::format::FormatFixed((c + 0.5 - c) / c * 100, 2) + "%");
    market = "I.SH";  // a market the file has no group for
    EXPECT_EQ(fix->TitlePieces()[1].Text, core::format::FormatFixed(c + 0.5, 2));
    EXPECT_EQ(fix->TitlePieces()[3].Text, percent);
    // The manager is a local that dies at the end of this body, before TearDown runs, so the frame
    // must let go of it here.
    frame.m_oFormatManager = nullptr;
}

TEST_F(FixOnPage, TheTradeDateShowsOnlyWhenAsked) {
    EXPECT_EQ(fix->TradeDateText(), "");
    fix->IsShowTradeDate = true;
    EXPECT_EQ(fix->TradeDateText(), "2026-01-05");
    gfx::RecordingCanvas dc(320, 240);
    // The invalid area equals the whole client area, so no part of the title is left out of the
    // recorded drawing.
    gfx::Rect rc{0, 0, fix->Width(), fix->Height()}, inv = rc;
    fix->PaintBkgnd(dc, rc, inv);
    const std::vector<std::string> texts = dc.texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "2026-01-05"), texts.end());
}

TEST_F(FixOnPage, ADefaultCodeStartsTheChartOnIt) {
    // SetUp has already changed the code, so the test compares with this count and not with zero.
    const int before = fix->changes;
    fix->OnInitialize();
    EXPECT_EQ(fix->changes, before);  // none set: nothing fired
    fix->DefaultCode = "600004.SH";
    fix->OnInitialize();
    EXPECT_EQ(fix->changes, before + 1);
    EXPECT_EQ(fix->Code().GetZelmCode(), "600004.SH");
}

TEST_F(FixOnPage, ADoubleClickInThePlotOpensTheIntradayPageOfItsCode) {
    const gfx::Rect plot = fix->Layout().rcGlyph;
    // The height lies within the plot, so only the horizontal position can turn this click down.
    gfx::Point outside{plot.left - 10, plot.top + 10};
    EXPECT_FALSE(fix->OnLButtonDblClk(0, outside));
    // Opening the page goes through the frame's message queue. Without this pump an empty list
    // would prove nothing, as a request could still be waiting.
    frame.Messages().pump();
    EXPECT_TRUE(frame.pages.empty());
    gfx::Point inside{plot.left + 10, plot.top + 10};
    EXPECT_FALSE(fix->OnLButtonDblClk(0, inside));
    // The page has the code as soon as the click is handled, while the request to open the
    // intraday page arrives only with the next pump. Both clicks return false, so the result does
    // not tell them apart.
    EXPECT_EQ(page->CurrentCode(), "600000.SH");
    frame.Messages().pump();
    ASSERT_EQ(frame.pages.size(), 1u);
    EXPECT_EQ(frame.pages[0], "600000.SH Minute");
}

}  // namespace
}  // namespace quotes::charts
