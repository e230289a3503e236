/*
 * Builds the expected bytes of a chart stream by appending to one string, so that tests can
 * compare them with the chart's own stream code. The small writers for numbers, texts and fonts
 * are combined into objects, series and axes, and chart() strings those together for one layout
 * number. The order of the calls is the format itself: swapping two of them moves every later
 * byte. Nothing resets the string, so a fresh writer is needed for each stream.
 */
#pragma once

// The tests' reference writer of chart streams, field by field at the byte
// table's widths, for every layout.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kovra/chart/ZrKovraChart.h"
#include "platform/text/Text.h"

namespace kovra {

// The reference writer: little-endian fields at the table's widths.
struct TGolden {
    std::string b;
    void u8(std::uint8_t v) { b.push_back(char(v)); }
    void i32(std::int32_t v) {
        for (int k = 0; k < 4; ++k)
            b.push_back(char((std::uint32_t(v) >> (8 * k)) & 0xFF));
    }
    // The bits are copied unchanged, so a NaN keeps its payload. 1.0 goes out as six zero bytes
    // followed by F0 and 3F.
    void f64(double v) {
        std::uint64_t u;
        std::memcpy(&u, &v, 8);
        for (int k = 0; k < 8; ++k)
            b.push_back(char((u >> (8 * k)) & 0xFF));
    }
    void text(const std::string& utf8) {
        const std::string cp936 = platform::text::utf8ToCp936(utf8);
        // The length counts CP936 bytes, not characters or UTF-8 bytes: two Chinese characters
        // take 6 bytes in UTF-8 but are written here with length 4.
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
    // Copies memory as it stands, so byte order and padding are those of the record in this build,
    // unlike the integer writers above.
    void raw(const void* p, std::size_t n) { b.append(static_cast<const char*>(p), n); }

    // Forms 0 and 1 write the same bytes. Form 2 adds the flag and high-low settings, the data
    // format and the decimals; form 3 also adds border colours and the filled and border switches.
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
        // The same style byte has already gone out before ShowMarker; both places belong to the
        // layout, and leaving one out would shift the points that follow.
        u8(std::uint8_t(s.MonoMarkerStyle));
        if (form >= 2)
            u8(std::uint8_t(s.DataFormat)), u8(s.Decimals);
        i32(std::int32_t(s.Datas.size()));
        for (const TZrKovraOneData& d : s.Datas) {
            f64(d.Value);
            // Each date is a 16-bit day number, low byte first, so a point takes 8 + 4 + 1 = 13
            // bytes.
            u8(d.VBeginDate & 0xFF), u8(d.VBeginDate >> 8), u8(d.VEndDate & 0xFF), u8(d.VEndDate >> 8);
            u8(d.IsUserObs);
        }
    }
    void valueAxis(const TZrKovraVerticalAxis& a, std::size_t recordBytes) {
        u8(std::uint8_t(a.AxisType));
        font(a.LabelFont);
        // A recordBytes of 0, as layout 0 has, appends nothing; a larger count takes the leading
        // bytes of the record and must not exceed its size.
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
        // Both tables are indexed by L, which must therefore be 0 to 7. Layout 3, for instance,
        // takes series form 2 and 127 bytes of each value axis record.
        static const int seriesForm[8] = {0, 1, 1, 2, 3, 3, 3, 3};
        static const std::size_t axisBytes[8] = {0, 127, 127, 127, 127, 127, 131, 132};
        const std::size_t at0 = b.size();
        i32(c.Left), i32(c.Top), i32(c.Width), i32(c.Height);
        u8(c.ShowBottomAxis), u8(c.LegendInfo->Visible), u8(c.IsShowTitleInfo), u8(c.IsGraphFramed);
        i32(c.BKColor);
        u8(c.IsPlotAreaFramed);
        i32(c.PlotAreaBKColor);
        u8(c.IsOmitObservation), u8(c.IsNonTradingDay), u8(c.IsMonochrome);
        // Four integers make 16 bytes, then come 4 switches, a colour of 4, 1 switch, a colour of
        // 4 and 3 switches: 32 in all.
        EXPECT_EQ(b.size() - at0, 32u);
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
        // The watermark grows with the layout: none in 0 and 1, caption and alignment from 2,
        // position from 3, and the source switch from 5.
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

}  // namespace kovra
