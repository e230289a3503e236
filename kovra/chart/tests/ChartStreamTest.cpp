// The chart part of graph files against a writer of our own that follows
// the byte table field by field, for every layout.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/contracts/ZrExceptions.h"
#include "kovra/chart/ZrKovraChart.h"
#include "platform/text/Text.h"

using namespace kovra;

namespace {

// The reference writer: little-endian fields at the table's widths.
struct TGolden {
    std::string b;
    void u8(std::uint8_t v) { b.push_back(char(v)); }
    void i32(std::int32_t v) {
        for (int k = 0; k < 4; ++k)
            b.push_back(char((std::uint32_t(v) >> (8 * k)) & 0xFF));
    }
    void f64(double v) {
        std::uint64_t u;
        std::memcpy(&u, &v, 8);
        for (int k = 0; k < 8; ++k)
            b.push_back(char((u >> (8 * k)) & 0xFF));
    }
    void text(const std::string& utf8) {
        const std::string cp936 = platform::text::utf8ToCp936(utf8);
        i32(std::int32_t(cp936.size()));
        b += cp936;
    }
    void font(const TZrKovraFont& f) {
        u8(f.Charset);
        i32(f.Color);
        text(f.Name);
        i32(f.Size);
        u8(f.Bold), u8(f.Italic), u8(f.Underline), u8(f.StrikeOut);
    }
    void head(const TZrKovraChartObject& o) {
        font(o.Font);
        i32(o.Color);
    }
    void raw(const void* p, std::size_t n) { b.append(static_cast<const char*>(p), n); }

    void series(const TZrKovraSeries& s, int form) {
        head(s);
        u8(std::uint8_t(s.SeriesType)), u8(std::uint8_t(s.AxType)), u8(s.Visible);
        text(s.Caption), text(s.Identifier), text(s.LegendCaption);
        u8(std::uint8_t(s.LineStyle));
        i32(s.LineWidth);
        u8(std::uint8_t(s.MarkerStyle));
        i32(s.PlotOrder);
        i32(s.MarkerColor);
        u8(std::uint8_t(s.MonoMarkerStyle)), u8(std::uint8_t(s.BarFilledStyle)), u8(s.ShowMarker), u8(s.ShowLine);
        u8(std::uint8_t(s.Frequency));
        if (form >= 2) {
            u8(s.IsUseFlag);
            i32(s.FlagFilledColor);
            if (form == 3)
                i32(s.FlagBorderColor), u8(s.IsFlagFilled), u8(s.IsFlagBorder);
            font(s.FlagTextFont);
            u8(s.IsAutoHighLow);
            i32(s.AutoHighLowFilledColor);
            if (form == 3)
                i32(s.AutoHighLowBorderColor), u8(s.IsAutoHighLowFilled), u8(s.IsAutoHighLowBorder);
            font(s.HighLowTextFont);
        }
        i32(s.MonoMarkerColor);
        u8(std::uint8_t(s.MonoMarkerStyle));
        if (form >= 2)
            u8(std::uint8_t(s.DataFormat)), u8(s.Decimals);
        i32(std::int32_t(s.Datas.size()));
        for (const TZrKovraOneData& d : s.Datas) {
            f64(d.Value);
            u8(d.VBeginDate & 0xFF), u8(d.VBeginDate >> 8), u8(d.VEndDate & 0xFF), u8(d.VEndDate >> 8);
            u8(d.IsUserObs);
        }
    }
    void valueAxis(const TZrKovraVerticalAxis& a, std::size_t recordBytes) {
        u8(std::uint8_t(a.AxisType));
        font(a.LabelFont);
        raw(&a.AxisProps, recordBytes);
    }
    void dateAxis(const TZrKovraHorizontalAxis& a) {
        head(a);
        i32(a.LeftAxisX), i32(a.RightAxisX), i32(a.AxisY);
        u8(std::uint8_t(a.ScaleLabelType)), u8(std::uint8_t(a.HorizonAxisType)),
            u8(std::uint8_t(a.BigAxisScaleFreqType));
        font(a.LabelFont);
        i32(a.DateFormatIndex);
        u8(a.IsCenterTickMarks), u8(a.IsPadoutWholeYear), u8(a.IsTwoLines);
        raw(&a.AxisProps, 112);
    }
    // The whole chart part in layout L.
    void chart(const TZrKovraChart& c, int L) {
        static const int seriesForm[8] = {0, 1, 1, 2, 3, 3, 3, 3};
        static const std::size_t axisBytes[8] = {0, 127, 127, 127, 127, 127, 131, 132};
        i32(c.Left), i32(c.Top), i32(c.Width), i32(c.Height);
        u8(c.ShowBottomAxis), u8(c.LegendInfo->Visible), u8(c.IsShowTitleInfo), u8(c.IsGraphFramed);
        i32(c.BKColor);
        u8(c.IsPlotAreaFramed);
        i32(c.PlotAreaBKColor);
        u8(c.IsOmitObservation), u8(c.IsNonTradingDay), u8(c.IsMonochrome);
        EXPECT_EQ(b.size(), 32u);
        for (const auto& sc : c.SubCharts) {
            u8(std::uint8_t(sc->ChartType));
            i32(std::int32_t(sc->Datas.size()));
            for (const auto& s : sc->Datas)
                series(*s, seriesForm[L]);
            valueAxis(*sc->LeftAxis, axisBytes[L]);
            valueAxis(*sc->RightAxis, axisBytes[L]);
        }
        head(*c.TitleInfo);
        text(c.TitleInfo->Title), text(c.TitleInfo->SubTitle);
        u8(std::uint8_t(c.TitleInfo->Align));
        font(c.TitleInfo->SubTitleFont);
        head(*c.LegendInfo);
        if (L >= 2) {
            head(*c.Watermark);
            text(c.Watermark->Caption);
            u8(std::uint8_t(c.Watermark->Align));
            if (L >= 3)
                u8(std::uint8_t(c.Watermark->Position));
            if (L >= 5)
                u8(c.Watermark->IsIncludeChinaBond);
        }
        dateAxis(*c.BottomAxis);
        dateAxis(*c.TopAxis);
        head(*c.FootNote);
        text(c.FootNote->Caption);
        head(*c.Author);
        text(c.Author->Caption);
    }
};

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
    ASSERT_EQ(saved, g.b);

    TZrKovraChart back;
    std::size_t at = 0;
    back.LoadFromStreamVersion(7, saved, at);
    EXPECT_EQ(at, saved.size());
    std::string again;
    back.SaveToStreamV7(again);
    EXPECT_EQ(again, saved);
    ASSERT_NE(back.BottomChart(), nullptr);
    ASSERT_EQ(back.BottomChart()->Datas.size(), 3u);
    EXPECT_EQ(back.BottomChart()->Datas[0]->Parent, back.BottomChart());
    EXPECT_TRUE(back.BottomChart()->Datas[0]->IsInitColor);
    EXPECT_EQ(back.BottomChart()->Datas[1]->Datas[1].VEndDate, 40091);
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
        c.Watermark->Position = TZrKovraSourcePosition::srcRightBottom;
        std::size_t at = 0;
        c.LoadFromStreamVersion(L, g.b, at);
        EXPECT_EQ(at, g.b.size());
        const TZrKovraSeries& s = *c.MiddleChart()->Datas[0];
        EXPECT_EQ(s.Caption, "s10");
        EXPECT_EQ(s.IsUseFlag, L >= 3);
        EXPECT_EQ(s.IsFlagBorder, L < 4 ? true : false);  // form 3 only
        EXPECT_EQ(s.Decimals, L >= 3 ? 2 : 0);
        EXPECT_EQ(c.Watermark->Caption, L >= 2 ? "ABC" : "");  // layout 1 leaves it
        EXPECT_EQ(c.Watermark->Position,
                  L >= 3 ? TZrKovraSourcePosition::srcLeftTop : TZrKovraSourcePosition::srcRightBottom);
        EXPECT_EQ(c.Watermark->IsIncludeChinaBond, L >= 5);
        const TVerticalAxisProps3& r = c.TopChart()->RightAxis->AxisProps;
        EXPECT_EQ(r.LimitsMinimum, -7.25);
        EXPECT_EQ(r.IsUseThousand, 0);  // not before layout 7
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
    for (auto& s : c.BottomChart()->Datas)
        EXPECT_EQ(s->SeriesType, TZrKovraSeriesType::stStackedBar);
    std::string v7;
    c.SaveToStreamV7(v7);
    TZrKovraChart again;
    at = 0;
    again.LoadFromStreamVersion(7, v7, at);
    for (auto& s : again.BottomChart()->Datas)
        EXPECT_EQ(s->SeriesType, TZrKovraSeriesType::stStackedBar);
}

TEST(ChartStream, AFormOneAxisTakesTheNewFlagsFromTheOldOnes) {
    TZrKovraChart src;
    TVerticalAxisProps3& p = src.TopChart()->LeftAxis->AxisProps;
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
    const std::size_t firstSeriesType = 32 + 1 + 4 + 17 + src.TopChart()->Datas[0]->Font.Name.size() + 4;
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
        std::string bad = good;
        if (k.cut)
            bad.resize(k.at);
        else
            bad.replace(k.at, k.bytes.size(), k.bytes);
        TZrKovraChart c;
        c.TitleInfo->Title = "kept";
        std::size_t at = 0;
        EXPECT_THROW(c.LoadFromStreamVersion(7, bad, at), EReadError);
        EXPECT_LE(at, bad.size());
        if (k.at > 32) {
            EXPECT_EQ(c.Width, 800);  // the head was read and stays
        }
        EXPECT_EQ(c.TitleInfo->Title, "kept");
    }
    TZrKovraChart c;
    std::size_t at = 0;
    EXPECT_THROW(c.LoadFromStreamVersion(8, good, at), EReadError);
}

TEST(ChartStream, TextsAreCodePage936InTheStream) {
    TZrKovraChart c;
    c.TitleInfo->Title = "国内生产总值";
    std::string saved;
    c.SaveToStreamV7(saved);
    EXPECT_NE(saved.find("\xB9\xFA\xC4\xDA"), std::string::npos);  // 国内 in code page 936
    TZrKovraChart back;
    std::size_t at = 0;
    back.LoadFromStreamVersion(7, saved, at);
    EXPECT_EQ(back.TitleInfo->Title, "国内生产总值");
}
