// The chart model: defaults, captions, series entry and the data passes.
#include "Components/tzmchart/uZrZMChart.h"
#include "platform/gfx/RecordingCanvas.h"

#include "core/format/ZrFormat.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tzmchart {
namespace {

using SeriesModelTS = TSeriesStyle;
constexpr auto ipTop = TImgPosition::ipTop;
constexpr auto ipCenter = TImgPosition::ipCenter;
constexpr auto apLeft = TAxisPosition::apLeft;
constexpr auto apRight = TAxisPosition::apRight;

// Runs the chart core without a widget and collects what it says, in order. The callback holds
// this, so a TestChart must stay where it was built; a test reads messages to tell a spoken
// refusal from a silent one.
struct TestChart : TZMChartCore {
    std::vector<std::string> messages;
    TestChart() {
        GB().Notify = [this](const std::string& m) { messages.push_back(m); };
    }
    // Takes the position in the list, not the series ID. The two differ once an earlier series has
    // been deleted.
    TZrSeries& se(int i) { return AllSe()[i]; }
};

TEST(ChartModel, NewChartDefaults) {
    TestChart c;
    EXPECT_EQ(c.Tool, TTool::Move);
    // ChartNone marks layout values that no draw has set yet. A test can therefore tell a chart
    // that was never laid out from one with a real zero.
    EXPECT_EQ(c.Chart().AxisX1, ChartNone);
    EXPECT_EQ(c.Chart().TotalPointCount, ChartNone);
    EXPECT_EQ(c.BtnEnabled, std::vector<std::string>(19, "1"));
    EXPECT_EQ(c.DataSource(), "数据来源:Zelm资讯");
    EXPECT_EQ(c.AuthorFont().Size, 7);
    EXPECT_EQ(c.TitleFont().Size, 9);
    EXPECT_EQ(c.TitleFont().Charset, 134);
    EXPECT_EQ(c.MarginLeft, 5);
    EXPECT_EQ(c.MarginTop, 10);
    EXPECT_EQ(c.DatasourcePosition(), TDataSourcePosition::dpRightBottom);
    EXPECT_TRUE(c.ShowWater);
    EXPECT_EQ(c.AllSe().LegendPosition, TlegendPosition::lpRight);
    // The six axis settings are read and written as one comma list, so a default shows up six
    // times here and once through Data.
    EXPECT_EQ(c.AllAx().AxisMaxyString(), "10,10,10,10,10,10");
    EXPECT_EQ(c.AllAx().Data(apRight, TImgPosition::ipBottom).Maxy, 10);
    EXPECT_TRUE(c.AllAx().Data(apLeft, ipTop).AutoBound);
    EXPECT_EQ(c.Chart().DateFormat, "yyyy-mm-dd");
    EXPECT_TRUE(c.AxBottom().XLabelByOrder);
    EXPECT_EQ(c.AllAx().LeftAxisScaleLength, 8);
    EXPECT_EQ(TemplateColors[1], 3751068u);
    // On the bare core the setter does not take: HasBtn still answers false after being asked for
    // true.
    c.SetHasBtn(true);
    EXPECT_FALSE(c.HasBtn());
}

TEST(ChartModel, CaptionFontsFollowTheLanguage) {
    TestChart c;
    // Size 6 and charset 0 are not taken as given under the default language, where the caption
    // comes out at size 9 and charset 134. Under English the same request gives size 8, charset 0
    // and another font name than the Arial asked for.
    TFont small;
    small.Name = "Arial";
    small.Size = 6;
    small.Charset = 0;
    c.SetTitleFont(small);
    EXPECT_EQ(c.TitleFont().Size, 9);
    EXPECT_EQ(c.TitleFont().Charset, 134);
    c.SetLanguage(TLanguage::English);
    // The font is set again after the switch, so the English values below are those SetTitleFont
    // gives under the new language. They do not show that SetLanguage alone changes a font.
    c.SetTitleFont(small);
    EXPECT_EQ(c.TitleFont().Size, 8);
    EXPECT_EQ(c.TitleFont().Name, "MS Sans Serif");
    EXPECT_EQ(c.TitleFont().Charset, 0);
    c.SetTitleAlign(TAlignZM::alCenter);
    EXPECT_EQ(c.TitleAlign(), TAlignZM::alCenter);
}

// Draws the chart once into a recording canvas.
void draw(TZMChartCore& c, int w = 400, int h = 300) {
    // The canvas is dropped on return; what matters to the callers is the state the draw leaves in
    // the chart.
    gfx::RecordingCanvas ca(w, h);
    c.Draw(ca);
}

TEST(ChartModel, DataSourcePrefixRule) {
    // englishBefore switches the language ahead of the first draw, englishAfter between two draws.
    // With both set there is just the one early switch, so that row has the English prefix
    // together with its source.
    struct Case {
        std::string source;
        bool englishBefore;
        bool englishAfter;
        std::string caption;
    };
    // Blanks inside the source are dropped, the ideographic space (the three bytes E3 80 80) as
    // well as the plain one. An empty source gets no prefix at all. The literal with the escapes
    // is split before B because B is a hex digit and would otherwise be read as part of the last
    // escape.
    const Case cases[] = {
        {"ABC", false, false, "数据来源:Zelm资讯,ABC"},
        {"A B", false, false, "数据来源:Zelm资讯,AB"},
        {"A\xE3\x80\x80"
         "B",
         false, false, "数据来源:Zelm资讯,AB"},
        {"ABC", false, true, "Source:Zelm"},  // switched after a draw: the prefix alone
        {"ABC", true, true, "Source:Zelm,ABC"},
        {"", false, false, ""},
    };
    for (const Case& k : cases) {
        TestChart c;
        c.AddSeries("s", ipTop, apLeft, SeriesModelTS::ssLine, 0, 0, false);
        c.AddSeriesData("s", 0, 1, "a", false);
        c.AddSeriesData("s", 1, 2, "b", false);
        c.SetDataSource(k.source);
        if (k.englishBefore)
            c.SetLanguage(TLanguage::English);
        // The caption is compared after a draw, never straight after SetDataSource, so the
        // expected texts describe the drawn state.
        draw(c);
        if (k.englishAfter && !k.englishBefore) {
            c.SetLanguage(TLanguage::English);
            draw(c);
        }
        EXPECT_EQ(c.DataSource(), k.caption) << k.source;
        // Drawn again, the caption stays.
        draw(c);
        // A draw that put the prefix before the stored text without looking for it would show it
        // twice here.
        EXPECT_EQ(c.DataSource(), k.caption) << k.source;
    }
}

TEST(ChartModel, AddSeriesRules) {
    TestChart c;
    EXPECT_TRUE(c.AddSeries("a", ipTop, apLeft, SeriesModelTS::ssLine, 1, 2, false));
    // A taken name changes nothing and says nothing.
    EXPECT_FALSE(c.AddSeries("a", ipCenter, apRight, SeriesModelTS::ssBar, 3, 4, true));
    EXPECT_EQ(c.AllSe().Count(), 1);
    EXPECT_EQ(c.se(0).ImgPosition, ipTop);
    EXPECT_EQ(c.se(0).LineColor, 1u);
    EXPECT_TRUE(c.messages.empty());
    // Three refusals, each with its own message: an empty name, a pie on the top image that
    // already holds "a", and a line on the centre image once the pie "q" is there. "q" itself fits
    // because the refused second "a" left the centre image empty.
    EXPECT_FALSE(c.AddSeries("", ipTop, apLeft, SeriesModelTS::ssLine, 0, 0, false));
    EXPECT_FALSE(c.AddSeries("p", ipTop, apLeft, SeriesModelTS::ssPie, 0, 0, false));
    EXPECT_TRUE(c.AddSeries("q", ipCenter, apLeft, SeriesModelTS::ssPie, 0, 0, false));
    EXPECT_FALSE(c.AddSeries("r", ipCenter, apLeft, SeriesModelTS::ssLine, 0, 0, false));
    EXPECT_EQ(c.messages,
              (std::vector<std::string>{"曲线名称不得为空!", "饼图必须添加到空白画面", "饼图画面不能添加其他数据"}));
    // The same refusal now speaks English, so the message text depends on the language at the time
    // of the call.
    c.SetLanguage(TLanguage::English);
    c.AddSeries("", ipTop, apLeft, SeriesModelTS::ssLine, 0, 0, false);
    EXPECT_EQ(c.messages.back(), "Series Name Can't Be Null");
    // Defaults of a new series.
    const TZrSeries& s = c.se(0);
    EXPECT_EQ(s.Text, "a");
    EXPECT_EQ(s.LineWidth, 2);
    EXPECT_EQ(s.MarkColor, 0x00FFFFu);
    EXPECT_EQ(s.FitLineColor, clNone);
    EXPECT_TRUE(s.DrawLastPoint);
    EXPECT_EQ(s.ID, 0);
    // "q" gets ID 1 although several calls were refused between the two series: a refused call
    // uses up no ID.
    EXPECT_EQ(c.se(1).ID, 1);
}

TEST(ChartModel, TwelfthSeriesTakesTheFirstSymbolAgain) {
    TestChart c;
    // Symbols run from 0 to 10 and then start over: the series at index 10 has symbol 10, the one
    // at index 11 has 11 mod 11 = 0.
    for (int i = 0; i < 12; ++i)
        c.AddSeries("s" + std::to_string(i), ipTop, apLeft, SeriesModelTS::ssPoint, 0, 0, false);
    EXPECT_EQ(c.se(10).PointStyle, 10);
    EXPECT_EQ(c.se(11).PointStyle, 0);
}

TEST(ChartModel, PointEntryAndLabels) {
    TestChart c;
    c.AddSeries("d", ipTop, apLeft, SeriesModelTS::ssLine, 0, 0, true);
    // Input label and the Mark expected from it in a date series. Missing parts are filled in: a
    // month and day take the year 2008, a year and month the first day, a bare year 1 January.
    // "1850" and "abc" are not taken as dates and stay as they are.
    const std::pair<const char*, const char*> labels[] = {
        {"2020-01-05", "20200105"}, {"03-15", "20080315"}, {"2020-03", "20200301"},
        {"2020", "20200101"},       {"1850", "1850"},      {"abc", "abc"},
    };
    // The x argument is 99 for each point on purpose: the points must still be numbered 0 to 5 by
    // their order of entry.
    for (auto [in, out] : labels)
        c.AddSeriesData("d", 99, 1, in, false);
    for (std::size_t i = 0; i < std::size(labels); ++i) {
        EXPECT_EQ(c.se(0).Data[i].Mark, labels[i].second);
        EXPECT_EQ(c.se(0).Data[i].x, double(i));  // the ordinal, not the argument
    }
    // A date label is kept twice, as the text in Mark and as a date number in DateMark.
    EXPECT_EQ(c.se(0).Data[0].DateMark, core::format::EncodeDate(2020, 1, 5));
    // Unknown names do nothing; NaN and infinities count as null.
    c.AddSeriesData("nope", 0, 1, "x", false);
    c.AddSeriesData("d", 0, NAN, "2021-01-01", false);
    c.AddSeriesData("d", 0, INFINITY, "2021-01-02", false);
    EXPECT_TRUE(c.se(0).Data[6].IsNull);
    // The stored value is 0 and not NaN, so IsNull is what tells a null point from a real zero.
    EXPECT_EQ(c.se(0).Data[6].y, 0);
    EXPECT_TRUE(c.se(0).Data[7].IsNull);
    // A "label" series keeps the x argument as its label text.
    c.AddSeries("label", ipTop, apLeft, SeriesModelTS::ssLine, 0, 0, false);
    // The series name itself triggers this: x goes into Mark as "2.5" and the caller's label moves
    // to DisMark.
    c.AddSeriesData("label", 2.5, 1, "caller", false);
    EXPECT_EQ(c.se(1).Data[0].Mark, "2.5");
    EXPECT_EQ(c.se(1).Data[0].DisMark, "caller");
    // A pie keeps no negative value.
    c.AddSeries("pie", ipCenter, apLeft, SeriesModelTS::ssPie, 0, 0, false);
    // The point is still added, with -5 replaced by 0.
    c.AddSeriesData("pie", 0, -5, "x", false);
    EXPECT_EQ(c.se(2).Data[0].y, 0);
}

TEST(ChartModel, DeleteSeriesKeepsEachSeriesWhole) {
    TestChart c;
    for (const char* n : {"a", "b", "c"})
        c.AddSeries(n, ipTop, apLeft, SeriesModelTS::ssLine, 0, 0, false);
    // "b" and "c" get settings unlike those of their neighbours, so any field left behind when the
    // list closes up shows on the wrong series.
    c.se(1).Visible = false;
    c.se(1).Log = true;
    c.se(1).BarWidth = 7;
    c.se(2).AutoBarWidth = false;
    c.AddSeriesData("b", 0, 5, "x", false);
    // Deleting the first series moves both others down one place, so each survivor has to carry
    // all its fields along.
    c.DeleteSeries("a");
    ASSERT_EQ(c.AllSe().Count(), 2);
    // Before the mend "b" took the ID, Visible and Log of "a".
    EXPECT_EQ(c.se(0).Name, "b");
    EXPECT_EQ(c.se(0).ID, 1);
    EXPECT_FALSE(c.se(0).Visible);
    EXPECT_TRUE(c.se(0).Log);
    EXPECT_EQ(c.se(0).BarWidth, 7);
    EXPECT_EQ(c.se(0).Data.size(), 1u);
    EXPECT_EQ(c.se(1).Name, "c");
    EXPECT_EQ(c.se(1).ID, 2);
    EXPECT_FALSE(c.se(1).AutoBarWidth);
    // The check box tag follows the new position, 0 and 1, while the IDs stay 1 and 2. Code that
    // goes from a box to its series must use the tag as a position.
    EXPECT_EQ(c.se(0).Chk.Tag, 0);
    EXPECT_EQ(c.se(1).Chk.Tag, 1);
    c.DeleteSeries("zzz");
    EXPECT_EQ(c.AllSe().Count(), 2);
}

TEST(ChartModel, TemplateColoursAndOneColourPens) {
    TestChart c;
    for (const char* n : {"a", "b", "c", "d"})
        c.AddSeries(n, ipTop, apLeft, n[0] == 'd' ? SeriesModelTS::ssBar : SeriesModelTS::ssLine, 0, 0, false);
    // Set before UseTemplateColor, which picks pens and fills by it.
    c.Chart().OneColor = true;
    c.AllSe().UseTemplateColor();
    EXPECT_EQ(c.se(1).LineColor, TemplateColors[1]);
    EXPECT_EQ(c.se(2).LineStyle, TPenStyle::psDot);  // the third line series
    EXPECT_EQ(c.se(2).LineWidth, 1);
    // Fills are counted among the bars alone: "d" is the fourth series but the first bar, so it
    // gets the first fill.
    EXPECT_EQ(c.se(3).AreaStyle, TBrushStyle::bsSolid);  // the first bar: hatch 0
    EXPECT_EQ(c.se(3).LineWidth, 1);
}

TEST(ChartModel, DefinitionListRestoresSeries) {
    TestChart c;
    // 30 fields: no Text (it becomes the name), MarkPercent set anyway.
    c.AllSe().SeList = {
        "7,Close,255,65280,0,1,1,0,3,2,1,4,0,1,Arial-Black,12,0,65535,1,16711680,1,1,Tahoma,10,0,"
        "12639424,255,8421504,1,1"};
    // Adding any series restores the listed ones first, so "Close" lands at 0 and "other" at 1.
    // The list must be filled before this call.
    c.AddSeries("other", ipTop, apLeft, SeriesModelTS::ssLine, 0, 0, false);
    ASSERT_EQ(c.AllSe().Count(), 2);
    const TZrSeries& s = c.se(0);
    EXPECT_EQ(s.ID, 7);
    EXPECT_EQ(s.Name, "Close");
    EXPECT_EQ(s.Text, "Close");
    EXPECT_TRUE(s.MarkPercent);
    EXPECT_EQ(s.AxisPosition, apRight);
    EXPECT_EQ(s.LineWidth, 3);
    EXPECT_EQ(s.LineStyle, TPenStyle::psDot);
    EXPECT_EQ(s.Style, SeriesModelTS::ssLine);
    // A hyphen in a listed font name comes back as a blank.
    EXPECT_EQ(s.MarkFont.Name, "Arial Black");
    EXPECT_EQ(s.MarkFont.Size, 12);
    EXPECT_EQ(s.MarkBorderColor, s.MarkColor);
    EXPECT_TRUE(s.IsXlabelDate);  // field 29 wins
    EXPECT_TRUE(s.IsShowPoint);
    EXPECT_FALSE(s.UseTemplate);
}

TEST(ChartData, MisalignedDateSeriesAreAligned) {
    TestChart c;
    c.AddSeries("a", ipTop, apLeft, SeriesModelTS::ssLine, 0, 0, true);
    c.AddSeries("b", ipTop, apLeft, SeriesModelTS::ssLine, 0, 0, true);
    c.AddSeriesData("a", 0, 1, "20200101", false);
    c.AddSeriesData("a", 0, 2, "20200102", false);
    c.AddSeriesData("b", 0, 3, "20200102", false);
    c.AddSeriesData("b", 0, 4, "20200103", false);
    // The labels together are 1, 2 and 3 January. "a" lacks the third and "b" the first, so each
    // gains one null point there and both end with three points.
    c.AllSe().SetSeOldData();
    for (int i = 0; i < 2; ++i) {
        const auto& d = c.se(i).Data;
        ASSERT_EQ(d.size(), 3u);
        EXPECT_EQ(d[0].Mark, "20200101");
        EXPECT_EQ(d[2].Mark, "20200103");
        EXPECT_EQ(std::count_if(d.begin(), d.end(), [](const TData& p) { return p.IsNull; }), 1);
        // The points were entered with x = 0; after alignment x is the place in the joined list of
        // dates.
        EXPECT_EQ(d[1].x, 1);
    }
    EXPECT_TRUE(c.se(0).Data[2].IsNull);
    EXPECT_TRUE(c.se(1).Data[0].IsNull);
}

TEST(ChartData, SharedLabelsMakeCategories) {
    TestChart c;
    c.AddSeries("s", ipTop, apLeft, SeriesModelTS::ssLine, 0, 0, false);
    for (const char* l : {"A", "A", "B"})
        c.AddSeriesData("s", 0, 1, l, false);
    // Two values share the label A, so the three points fall into two categories and xp runs 0, 0,
    // 1. A line would have to run straight up within a category; the series is turned into points.
    c.AllSe().SetSeOldData();
    EXPECT_TRUE(c.se(0).MultiYPoint);
    EXPECT_TRUE(c.AllSe().MultiYPoint);
    EXPECT_EQ(c.se(0).Style, SeriesModelTS::ssPoint);
    EXPECT_EQ(c.se(0).Data[0].xp, 0);
    EXPECT_EQ(c.se(0).Data[1].xp, 0);
    EXPECT_EQ(c.se(0).Data[2].xp, 1);
}

TEST(ChartData, NullDatesAndNullFilling) {
    TestChart c;
    c.AddSeries("s", ipTop, apLeft, SeriesModelTS::ssLine, 0, 0, true);
    // 2019-12-31 5, 2020-01-01 7, 2020-01-02 9, 2021-01-01 4
    c.AddSeriesData("s", 0, 5, "2019-12-31", false);
    c.AddSeriesData("s", 0, 7, "2020-01-01", false);
    c.AddSeriesData("s", 0, 9, "2020-01-02", false);
    c.AddSeriesData("s", 0, 4, "2021-01-01", false);
    // The entry is a month and day without a year, so it hits both 2020-01-01 and 2021-01-01, at
    // indexes 1 and 3.
    c.AllSe().NullDateList = {"01-01"};
    c.AllSe().SetSeOldData();
    c.AllSe().SetSeData();
    const auto& d = c.se(0).Data;
    EXPECT_TRUE(d[1].IsNull);
    EXPECT_TRUE(d[3].IsNull);
    EXPECT_FALSE(d[2].IsNull);
    // Null points take the next value; a trailing one takes the first value.
    c.AllSe().CheckNullData();
    // Index 1 takes the 9 of index 2. Index 3 has nothing after it and takes the 5 of index 0;
    // their own values 7 and 4 are gone.
    EXPECT_EQ(d[1].y, 9);
    EXPECT_EQ(d[3].y, 5);
    // Hidden, they disappear and the rest is renumbered.
    c.AllSe().HideNullData = true;
    // The null points are dropped even though CheckNullData has just given them values: IsNull
    // decides, not y. Indexes 0 and 2 remain, and the latter becomes 1.
    c.AllSe().SetSeData();
    ASSERT_EQ(c.se(0).Data.size(), 2u);
    EXPECT_EQ(c.se(0).Data[1].Mark, "20200102");
    EXPECT_EQ(c.se(0).Data[1].x, 1);
}

TEST(ChartData, PageHoldsOneBeyondEachEnd) {
    TestChart c;
    c.AddSeries("s", ipTop, apLeft, SeriesModelTS::ssLine, 0, 0, false);
    for (int i = 0; i < 10; ++i)
        c.AddSeriesData("s", i, i * 10, std::to_string(i), false);
    c.AllSe().SetSeOldData();
    c.AllSe().SetSeData();
    c.AxBottom().AutoMin = c.AxBottom().AutoMax = true;
    // The view covers x from 2 to 5, set by hand in place of a draw.
    c.AxBottom().CurrentMinx = 2;
    c.AxBottom().CurrentMaxx = 5;
    c.Chart().AxisX1 = 0;
    c.Chart().AxisX2 = 300;
    TImg img;
    img.Position = ipTop;
    img.Left = 0;
    img.Width = 300;
    TAxisLeft ax;
    c.AllSe().GetPageData(ax, 0, img, nullptr);
    const auto& page = c.se(0).cData;
    // Points 1 to 6: the four in view and one neighbour on each side.
    ASSERT_EQ(page.size(), 6u);
    EXPECT_EQ(page.front().x, 1);
    EXPECT_EQ(page.back().x, 6);
    // Position in Data of the first page point, so cData[i] is Data[i + 1] here. Code that mixes
    // page and full indexes needs this offset.
    EXPECT_EQ(c.se(0).cDataStart, 1);
    // The value range is that of the points in view, 2 to 5: 20 to 50.
    EXPECT_EQ(ax.CurrentMinY, 20);
    EXPECT_EQ(ax.CurrentMaxY, 50);
}

TEST(ChartData, ScatterLabelRangeWidensToADecimalGrid) {
    struct Case {
        double lo, hi, wantLo, wantHi;
    };
    // A low end of 230 goes down to 200, but 200, already on the grid, goes a whole step further
    // to 100. The high end 875 rises to 880 in both cases.
    for (const Case& k : {Case{230, 875, 200, 880}, Case{200, 875, 100, 880}}) {
        TestChart c;
        c.AxBottom().XLabelByOrder = false;
        c.AddSeries("s", ipTop, apLeft, SeriesModelTS::ssDisPoint, 0, 0, false);
        // With XLabelByOrder off, the x argument of a scatter point counts, and the label may stay
        // empty: the label range comes from x.
        c.AddSeriesData("s", k.lo, 1, "", false);
        c.AddSeriesData("s", (k.lo + k.hi) / 2, 2, "", false);
        c.AddSeriesData("s", k.hi, 3, "", false);
        c.AllSe().SetSeOldData();
        c.AllSe().SetSeData();
        c.AllSe().CalBound();
        c.AxBottom().AutoMin = c.AxBottom().AutoMax = true;
        TImg img;
        TAxisLeft ax;
        c.AllSe().GetPageData(ax, 0, img, nullptr);
        EXPECT_EQ(c.AxBottom().MinXMark, k.wantLo) << k.lo;
        EXPECT_EQ(c.AxBottom().MaxXMark, k.wantHi) << k.hi;
    }
}

TEST(ChartAxis, CommaListsAreCheckedWhole) {
    TestChart c;
    TAllAxis& all = c.AllAx();
    // The fourth item is the right axis of the top image; further down, the second proves to be
    // the left axis of the centre image and the sixth the right axis of the bottom one.
    EXPECT_TRUE(all.SetAxisLogString("0,0,0,1,0,0"));
    EXPECT_TRUE(all.Data(apRight, ipTop).Log);
    EXPECT_FALSE(all.Data(apLeft, ipTop).Log);
    // Before the mend, the first items were applied before the failure.
    EXPECT_FALSE(all.SetAxisLogString("1,1,1"));
    EXPECT_FALSE(all.SetAxisMaxyString("5,5,x,5,5,5"));
    EXPECT_FALSE(all.SetAxisAutoBoundString("0,0,0,0,0,1.5"));
    EXPECT_FALSE(all.Data(apLeft, ipTop).Log);
    EXPECT_EQ(all.Data(apLeft, ipTop).Maxy, 10);
    EXPECT_TRUE(all.Data(apLeft, ipTop).AutoBound);
    EXPECT_EQ(all.AxisLogString(), "0,0,0,1,0,0");
    // Quotes keep the comma inside an item, and names may be empty, so this makes six items: a,
    // then b,c as one, three empty ones and f.
    EXPECT_TRUE(all.SetAxisName("a,\"b,c\",,,,f"));
    EXPECT_EQ(all.Data(apLeft, ipCenter).Name, "b,c");
    EXPECT_EQ(all.Data(apRight, TImgPosition::ipBottom).Name, "f");
    // Negative numbers and exponents are read as well: 2e3 gives 2000.
    EXPECT_TRUE(all.SetAxisMinyString("-1.5,0,0,0,0,2e3"));
    EXPECT_EQ(all.Data(apRight, TImgPosition::ipBottom).Miny, 2000);
}

}  // namespace
}  // namespace tzmchart
