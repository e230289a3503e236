// The chart part of graph files against a writer of our own that follows
// the byte table field by field, for every layout.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/contracts/ZrExceptions.h"
#include "kovra/chart/ZrKovraChart.h"
#include "kovra/chart/tests/ChartGolden.h"
#include "platform/text/Text.h"

using namespace kovra;

namespace {

// The period starts 30 days before its end, and both are stored in 16 bits, so the day must lie
// between 30 and 65535.
TZrKovraOneData point(double v, int day, bool user = false) {
    TZrKovraOneData d{};
    d.Value = v;
    d.VBeginDate = std::uint16_t(day - 30);
    d.VEndDate = std::uint16_t(day);
    d.IsUserObs = user ? 1 : 0;
    return d;
}

// A chart with something in every field the layouts carry.
void fillChart(TZrKovraChart& c) {
    c.Left = 3, c.Top = 4, c.Width = 800, c.Height = 600;
    c.IsGraphFramed = true;
    c.BKColor = 0x102030;
    // The top byte is set too, so the round trip covers all four bytes of a colour.
    c.PlotAreaBKColor = static_cast<TColor>(0xFF00000Fu);
    c.IsMonochrome = true;
    c.TitleInfo->Title = "GDP";
    c.TitleInfo->SubTitle = "yoy";
    c.TitleInfo->Align = TAlignment::taRightJustify;
    c.Watermark->Caption = "ABC";
    c.Watermark->Position = TZrKovraSourcePosition::srcLeftTop;
    c.Watermark->IsIncludeChinaBond = true;
    c.FootNote->Caption = "note";
    c.Author->Caption = "me";
    c.BottomAxis->LeftAxisX = 50, c.BottomAxis->RightAxisX = 750, c.BottomAxis->AxisY = 500;
    c.BottomAxis->DateFormatIndex = 3;
    c.BottomAxis->IsTwoLines = true;
    std::strcpy(c.BottomAxis->AxisProps.Title, "Year");
    for (int p = 0; p < 3; ++p) {
        TZrKovraSubChart& sc = *c.SubCharts[std::size_t(p)];
        sc.ChartType = static_cast<TZrKovraChartType>(p);
        // Pane p gets p + 1 series, six in total, so the panes differ in their counts. The axis
        // alternates with k, and the caption holds pane and index: "s21" is the second series of
        // the bottom pane.
        for (int k = 0; k <= p; ++k) {
            auto s = std::make_unique<TZrKovraSeries>();
            s->SeriesType = p == 2 ? TZrKovraSeriesType::stStackedBar : TZrKovraSeriesType::stLine;
            s->AxType = static_cast<TZrKovraAxisType>(k % 2);
            s->Caption = "s" + std::to_string(p) + std::to_string(k);
            s->Identifier = "id";
            s->Color = 0x00AA00 + k;
            s->PlotOrder = k;
            s->MarkerStyle = TZrKovraMarkerStyle::ptsCross;
            s->MonoMarkerStyle = TZrKovraMarkerStyle::ptsDot;
            s->BarFilledStyle = TZrKovraPatternStyle::psGrid;
            s->IsUseFlag = true;
            s->IsFlagBorder = false;
            s->Decimals = 2;
            s->DataFormat = TZrKovraDataFormatType::dftGeneral;
            s->Frequency = TZrKovraFreqType::ftQuarterly;
            s->Datas = {point(1.5, 40000), point(-2, 40091, true)};
            sc.AddSeries(std::move(s));
        }
        sc.LeftAxis->AxisProps.IsLogarithmic = 1;
        // -7.25 has an exact binary form, so it can be compared for equality after a trip through
        // the stream.
        sc.RightAxis->AxisProps.LimitsMinimum = -7.25;
        sc.RightAxis->AxisProps.IsUseThousand = 1;
        std::strcpy(sc.RightAxis->AxisProps.Title, "pct");
    }
}

}  // namespace

TEST(ChartStream, LayoutSevenIsWrittenFieldByFieldAndReadsBackIdentically) {
    TZrKovraChart c;
    fillChart(c);
    std::string saved;
    c.SaveToStreamV7(saved);
    TGolden g;
    g.chart(c, 7);
    // The strings are compared by length and content, zero bytes included. A field that the class
    // and the golden writer put down in a different order or width fails here, before any reading
    // is tried.
    ASSERT_EQ(saved, g.b);

    TZrKovraChart back;
    std::size_t at = 0;
    back.LoadFromStreamVersion(7, saved, at);
    // The position is moved on by the loader and must end exactly at the end: a field read too
    // short or too long would leave it elsewhere.
    EXPECT_EQ(at, saved.size());
    std::string again;
    back.SaveToStreamV7(again);
    EXPECT_EQ(again, saved);
    ASSERT_NE(back.BottomChart(), nullptr);
    ASSERT_EQ(back.BottomChart()->Datas.size(), 3u);
    // The link to the pane is a pointer, so loading has to set it anew for the new chart.
    EXPECT_EQ(back.BottomChart()->Datas[0]->Parent, back.BottomChart());
    EXPECT_TRUE(back.BottomChart()->Datas[0]->IsInitColor);
    // The braces make a temporary int, because the assertion takes its arguments by reference and
    // a reference cannot bind to a packed field.
    EXPECT_EQ(int{back.BottomChart()->Datas[1]->Datas[1].VEndDate}, 40091);  // out of the packed record
}

TEST(ChartStream, AChartWithoutSeriesWritesThreeEmptyPanesWithTheirAxes) {
    TZrKovraChart c;
    std::string saved;
    c.SaveToStreamV7(saved);
    TGolden g;
    g.chart(c, 7);
    EXPECT_EQ(saved, g.b);
    // Each pane: its type, a count of 0, then two axis blocks.
    std::size_t at = 32;
    for (int p = 0; p < 3; ++p) {
        at += 1;
        EXPECT_EQ(saved.substr(at, 4), std::string(4, '\0'));
        at += 4;
        for (int side = 0; side < 2; ++side) {
            EXPECT_EQ(std::uint8_t(saved[at]), side);
            // The side byte, two fixed parts and the font name, whose length is that of its code
            // page 936 form. A name of 5 bytes makes 1 + 17 + 5 + 132 = 155. The top pane's left
            // axis stands in for all six, which works as long as default axes share one font name.
            at += 1 + 17 + platform::text::utf8ToCp936(c.TopChart()->LeftAxis->LabelFont.Name).size() + 132;
        }
    }
    // An empty caption: the author's is the last four bytes.
    EXPECT_EQ(saved.substr(saved.size() - 4), std::string(4, '\0'));
}

TEST(ChartStream, OlderLayoutsReadTheirFormsAndTakeDefaultsForWhatTheyLack) {
    for (int L = 1; L <= 6; ++L) {
        SCOPED_TRACE(L);
        TZrKovraChart src;
        fillChart(src);
        TGolden g;
        g.chart(src, L);
        TZrKovraChart c;
        // Set to a value other than the one in the stream, so that layouts 1 and 2, which do not
        // carry the position, can be seen to leave it alone.
        c.Watermark->Position = TZrKovraSourcePosition::srcRightBottom;
        std::size_t at = 0;
        c.LoadFromStreamVersion(L, g.b, at);
        EXPECT_EQ(at, g.b.size());
        const TZrKovraSeries& s = *c.MiddleChart()->Datas[0];
        EXPECT_EQ(s.Caption, "s10");
        EXPECT_EQ(s.IsUseFlag, L >= 3);
        // The source has false. Layouts 4 to 6 bring that over, while 1 to 3 end with true.
        EXPECT_EQ(s.IsFlagBorder, L < 4 ? true : false);  // form 3 only
        EXPECT_EQ(s.Decimals, L >= 3 ? 2 : 0);
        EXPECT_EQ(c.Watermark->Caption, L >= 2 ? "ABC" : "");  // layout 1 leaves it
        EXPECT_EQ(c.Watermark->Position,
                  L >= 3 ? TZrKovraSourcePosition::srcLeftTop : TZrKovraSourcePosition::srcRightBottom);
        EXPECT_EQ(c.Watermark->IsIncludeChinaBond, L >= 5);
        const TVerticalAxisProps3& r = c.TopChart()->RightAxis->AxisProps;
        EXPECT_EQ(double{r.LimitsMinimum}, -7.25);  // out of the packed record
        EXPECT_EQ(r.IsUseThousand, 0);              // not before layout 7
        // Stacked panes force their series' type before layout 7.
        EXPECT_EQ(c.BottomChart()->Datas[1]->SeriesType, TZrKovraSeriesType::stStackedBar);
    }
}

TEST(ChartStream, AStackedPaneOfLayoutFourKeepsItsTypeThroughLayoutSeven) {
    TZrKovraChart src;
    fillChart(src);
    for (auto& s : src.BottomChart()->Datas)
        s->SeriesType = TZrKovraSeriesType::stLine;  // whatever the series byte says
    TGolden g;
    g.chart(src, 4);
    TZrKovraChart c;
    std::size_t at = 0;
    c.LoadFromStreamVersion(4, g.b, at);
    // The line type in the series bytes has to be replaced on loading. Layout 7 then saves the
    // corrected type, otherwise the second load would bring back lines.
    for (auto& s : c.BottomChart()->Datas)
        EXPECT_EQ(s->SeriesType, TZrKovraSeriesType::stStackedBar);
    std::string v7;
    c.SaveToStreamV7(v7);
    TZrKovraChart again;
    // The loader reads from this position onwards, so it must go back to 0 for the second stream.
    at = 0;
    again.LoadFromStreamVersion(7, v7, at);
    for (auto& s : again.BottomChart()->Datas)
        EXPECT_EQ(s->SeriesType, TZrKovraSeriesType::stStackedBar);
}

TEST(ChartStream, AFormOneAxisTakesTheNewFlagsFromTheOldOnes) {
    TZrKovraChart src;
    TVerticalAxisProps3& p = src.TopChart()->LeftAxis->AxisProps;
    // The old and new flags contradict each other on purpose of the check: limits are automatic in
    // the old flag and not in the new pair, intervals the other way round. The expected 1, 1, 0, 0
    // can therefore only come from the old flags.
    p.IsLimitsAutomatic = 1;
    p.IsIntervalAutomatic = 0;
    p.IsLimitsMinAuto = p.IsLimitsMaxAuto = 0;
    p.IsIntervalMajorAuto = p.IsIntervalMinorAuto = 1;
    p.IsUseThousand = 1;
    TGolden g;
    g.chart(src, 1);
    TZrKovraChart c;
    std::size_t at = 0;
    c.LoadFromStreamVersion(1, g.b, at);
    const TVerticalAxisProps3& r = c.TopChart()->LeftAxis->AxisProps;
    EXPECT_EQ(r.IsLimitsMinAuto, 1);
    EXPECT_EQ(r.IsLimitsMaxAuto, 1);
    EXPECT_EQ(r.IsIntervalMajorAuto, 0);
    EXPECT_EQ(r.IsIntervalMinorAuto, 0);
    EXPECT_EQ(r.IsUseThousand, 0);
}

TEST(ChartStream, ADamagedStreamRaisesAClearErrorAndKeepsWhatWasRead) {
    TZrKovraChart src;
    fillChart(src);
    std::string good;
    src.SaveToStreamV7(good);
    struct TCase {
        const char* name;
        std::size_t at;  // where the damage goes
        std::string bytes;
        bool cut;  // cut the stream there instead
    };
    // Head, pane type and series count, then the series up to its type byte. With a font name of 5
    // bytes this is 32 + 1 + 4 + 17 + 5 + 4 = 63. The name's size in memory equals its size in the
    // stream only while it is plain ASCII.
    const std::size_t firstSeriesType = 32 + 1 + 4 + 17 + src.TopChart()->Datas[0]->Font.Name.size() + 4;
    // Offset 33 is the top pane's series count, right after the head and the type byte. Numbers
    // are stored low byte first, so the patterns mean 2147483647, -1 and a length of 1073741824.
    // The explicit size of 4 is needed because a string built from a literal alone would end at
    // its first zero byte.
    const TCase cases[] = {
        {"cut in the head", 20, "", true},
        {"cut in a series", firstSeriesType + 10, "", true},
        {"series type 7", firstSeriesType, std::string(1, '\7'), false},
        {"huge series count", 33, std::string("\xFF\xFF\xFF\x7F", 4), false},
        {"negative series count", 33, std::string("\xFF\xFF\xFF\xFF", 4), false},
        {"caption longer than the stream", firstSeriesType + 3, std::string("\x00\x00\x00\x40", 4), false},
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.name);
        // A new copy for each case, so the damage does not add up.
        std::string bad = good;
        if (k.cut)
            bad.resize(k.at);
        else
            bad.replace(k.at, k.bytes.size(), k.bytes);
        TZrKovraChart c;
        c.TitleInfo->Title = "kept";
        std::size_t at = 0;
        EXPECT_THROW(c.LoadFromStreamVersion(7, bad, at), EReadError);
        // Even after the exception the position must not point past the end.
        EXPECT_LE(at, bad.size());
        // The cut at 20 falls inside the head, so the width is checked for the other cases only.
        if (k.at > 32) {
            EXPECT_EQ(c.Width, 800);  // the head was read and stays
        }
        // The titles come after the panes in the stream, and loading fails before it gets there.
        // The source title is "GDP", so a title that was read or cleared would show.
        EXPECT_EQ(c.TitleInfo->Title, "kept");
    }
    TZrKovraChart c;
    std::size_t at = 0;
    // The stream is intact this time, so it is the layout number alone that is refused.
    EXPECT_THROW(c.LoadFromStreamVersion(8, good, at), EReadError);
}

TEST(ChartStream, TextsAreCodePage936InTheStream) {
    TZrKovraChart c;
    c.TitleInfo->Title = "国内生产总值";
    std::string saved;
    c.SaveToStreamV7(saved);
    // Each of these characters takes two bytes in code page 936 but three in UTF-8, so text
    // written without conversion would not contain this sequence.
    EXPECT_NE(saved.find("\xB9\xFA\xC4\xDA"), std::string::npos);  // 国内 in code page 936
    TZrKovraChart back;
    std::size_t at = 0;
    back.LoadFromStreamVersion(7, saved, at);
    EXPECT_EQ(back.TitleInfo->Title, "国内生产总值");
}
