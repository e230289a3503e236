// The chart part of graph files: layouts 1 to 7 read, layout 7 written.
// Little-endian; texts are a 32-bit byte count and code page 936 bytes.
#include <cstring>

#include "core/contracts/ZrExceptions.h"
#include "kovra/chart/ZrKovraChart.h"
#include "platform/text/Text.h"

namespace kovra {

namespace {

// What each layout reads: sub-chart, series, value-axis and watermark forms.
struct TLayoutForms {
    // The forms count from 1. A Watermark of 0 means that the layout has no watermark block at
    // all, and the loader then skips that step.
    int SubChart, Series, Axis, Watermark;
};
// Indexed by layout minus 1. Layout 5, for example, takes row 4, {3, 3, 1, 3}, so its value axes
// still use form 1 while its watermark uses form 3. The last row has to agree with what the
// SaveToStream methods write.
constexpr TLayoutForms kLayoutForms[7] = {{1, 1, 1, 0}, {1, 1, 1, 1}, {2, 2, 1, 2}, {3, 3, 1, 2},
                                          {3, 3, 1, 3}, {4, 3, 2, 3}, {5, 3, 3, 3}};

// Indexed by axis form, so slot 0 is a filler. The shorter lengths read a leading part of
// TVerticalAxisProps3, which is why a new field may be added at its end but not between the
// existing ones.
constexpr std::size_t kAxisRecordBytes[4] = {0, 127, 131, 132};
// The smallest series block: a head of 21 bytes (a font with an empty name
// and a colour) and the 43 bytes of form 1 with empty texts and no points.
constexpr std::size_t kMinSeriesBlock = 64;

// Appends the value's bytes as they lie in memory. The member order and packing of T are therefore
// part of the file format, and the byte order is the host's, unlike in WriteInteger.
template <class T>
void putRaw(std::string& out, const T& v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// The limit is inclusive: with max 2, the values 0 to 2 pass and 3 throws. The check has to come
// before a byte is used as an enumeration value.
void checkEnum(std::uint8_t v, std::uint8_t max, const char* what) {
    if (v > max)
        throw EReadError(std::string("Invalid ") + what + " " + std::to_string(v) + " in the chart stream");
}

// The axis record is read as one raw block and so bypasses Enum(). Its enumerated bytes are
// checked here afterwards; sizes, colours and flags are not looked at. Minor tick marks allow one
// value more than major ones.
void checkVerticalProps(const TVerticalAxisProps3& p) {
    checkEnum(p.TickMajor, 2, "tick mark");
    checkEnum(p.TickMinor, 3, "minor tick mark");
    checkEnum(p.TitleLocation, 3, "title location");
    checkEnum(p.TitleAlignment, 2, "title alignment");
    checkEnum(p.GridStyle, 8, "pen style");
    checkEnum(p.ZeroLineStyle, 8, "pen style");
}

void checkHorizontalProps(const THorizontalAxisProps& p) {
    checkEnum(p.TickMajor, 2, "tick mark");
    checkEnum(p.TickMinor, 3, "minor tick mark");
    checkEnum(p.TitleLocation, 3, "title location");
    checkEnum(p.TitleAlignment, 2, "title alignment");
    checkEnum(p.GridStyle, 8, "pen style");
}

}  // namespace

// --- reader and writer ------------------------------------------------------

void TZrKovraChartReader::Read(void* AOut, std::size_t ACount) {
    // The test precedes the copy, so a failed read leaves both the output and the position as they
    // were. Comparing with what is left also avoids adding ACount to the position, a sum that
    // could wrap.
    if (ACount > Left())
        throw EReadError("The chart stream ends early");
    std::memcpy(AOut, s_.data() + at_, ACount);
    at_ += ACount;
}

std::uint8_t TZrKovraChartReader::Byte() {
    std::uint8_t b = 0;
    Read(&b, 1);
    return b;
}

std::int32_t TZrKovraChartReader::Integer() {
    std::uint8_t b[4];
    Read(b, 4);
    // Putting the number together by shifts makes it independent of the host's byte order. Each
    // byte is widened to unsigned first, because shifting a high byte by 24 as a signed int could
    // overflow. The bytes FE FF FF FF give -2.
    return static_cast<std::int32_t>(std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) | (std::uint32_t(b[2]) << 16) |
                                     (std::uint32_t(b[3]) << 24));
}

// The byte is consumed before it is checked, so after an exception the position stands just past
// the bad value.
std::uint8_t TZrKovraChartReader::Enum(std::uint8_t AMax, const char* AWhat) {
    const std::uint8_t v = Byte();
    checkEnum(v, AMax, AWhat);
    return v;
}

std::string TZrKovraChartReader::Text() {
    // Works on a copy of the position, so that at_ moves once the whole text has been read. If
    // that read throws, the position still points at the start of the text.
    std::size_t at = at_;
    std::string bytes = ReadAnsiStringFromStream(s_, at);
    at_ = at;
    return platform::text::cp936ToUtf8(bytes);
}

// Reads a count and refuses one that the remaining bytes cannot hold, before the caller allocates
// or loops. AItemSize is the least an item can take: with 640 bytes left after the count and items
// of 64, 10 passes and 11 throws. Larger items may still run out later, which Read() reports.
std::int32_t TZrKovraChartReader::Count(std::size_t AItemSize, const char* AWhat) {
    const std::int32_t n = Integer();
    // The sign is tested first, because a negative count cast to size_t would become a huge
    // number.
    if (n < 0 || static_cast<std::size_t>(n) * AItemSize > Left())
        throw EReadError(std::string("Invalid ") + AWhat + " " + std::to_string(n) + " in the chart stream");
    return n;
}

namespace chartstream {
void WriteByte(std::string& AOut, std::uint8_t AValue) { AOut.push_back(static_cast<char>(AValue)); }
void WriteBool(std::string& AOut, bool AValue) { WriteByte(AOut, AValue ? 1 : 0); }
void WriteInteger(std::string& AOut, std::int32_t AValue) {
    // Shifting the unsigned value keeps negative numbers well defined; -2 goes out as FE FF FF FF,
    // which Integer() turns back into -2.
    const auto u = static_cast<std::uint32_t>(AValue);
    for (int k = 0; k < 4; ++k)
        AOut.push_back(static_cast<char>((u >> (8 * k)) & 0xFF));
}
void WriteText(std::string& AOut, std::string_view AUtf8) {
    // The text is converted before it is written, so the length in the stream counts the converted
    // bytes. A two-character Chinese name of 6 bytes in UTF-8 takes 4 here.
    WriteAnsiStringToStream(platform::text::utf8ToCp936(AUtf8), AOut);
}
}  // namespace chartstream

using namespace chartstream;

// --- fonts and element heads -------------------------------------------------

void TZrKovraFont::SaveToStream(std::string& AOut) const {
    // The fields carry no tags, so their order is the format and LoadFromStream must follow it
    // exactly. With an empty name a font takes 17 bytes: 1 + 4 + 4 + 4 + 4 flags.
    WriteByte(AOut, Charset);
    WriteInteger(AOut, Color);
    WriteText(AOut, Name);
    WriteInteger(AOut, Size);
    WriteBool(AOut, Bold);
    WriteBool(AOut, Italic);
    WriteBool(AOut, Underline);
    WriteBool(AOut, StrikeOut);
}

void TZrKovraFont::LoadFromStream(TZrKovraChartReader& AIn) {
    Charset = AIn.Byte();
    Color = AIn.Integer();
    Name = AIn.Text();
    Size = AIn.Integer();
    Bold = AIn.Bool();
    Italic = AIn.Bool();
    Underline = AIn.Bool();
    StrikeOut = AIn.Bool();
}

void TZrKovraChartObject::SaveToStream(std::string& AOut) const {
    // This head opens the blocks of series, the date axis, titles, foot notes and watermarks. The
    // value axis does without it and starts with its axis type.
    Font.SaveToStream(AOut);
    WriteInteger(AOut, Color);
}

void TZrKovraChartObject::LoadFromStream(TZrKovraChartReader& AIn) {
    Font.LoadFromStream(AIn);
    Color = AIn.Integer();
}

// --- series --------------------------------------------------------------------

void TZrKovraSeries::SaveToStream(std::string& AOut) const {
    TZrKovraChartObject::SaveToStream(AOut);
    WriteByte(AOut, static_cast<std::uint8_t>(SeriesType));
    WriteByte(AOut, static_cast<std::uint8_t>(AxType));
    WriteBool(AOut, Visible);
    WriteText(AOut, Caption);
    WriteText(AOut, Identifier);
    WriteText(AOut, LegendCaption);
    WriteByte(AOut, static_cast<std::uint8_t>(LineStyle));
    WriteInteger(AOut, LineWidth);
    WriteByte(AOut, static_cast<std::uint8_t>(MarkerStyle));
    WriteInteger(AOut, PlotOrder);
    WriteInteger(AOut, MarkerColor);
    WriteByte(AOut, static_cast<std::uint8_t>(MonoMarkerStyle));
    WriteByte(AOut, static_cast<std::uint8_t>(BarFilledStyle));
    WriteBool(AOut, ShowMarker);
    WriteBool(AOut, ShowLine);
    WriteByte(AOut, static_cast<std::uint8_t>(Frequency));
    WriteBool(AOut, IsUseFlag);
    WriteInteger(AOut, FlagFilledColor);
    WriteInteger(AOut, FlagBorderColor);
    WriteBool(AOut, IsFlagFilled);
    WriteBool(AOut, IsFlagBorder);
    FlagTextFont.SaveToStream(AOut);
    WriteBool(AOut, IsAutoHighLow);
    WriteInteger(AOut, AutoHighLowFilledColor);
    WriteInteger(AOut, AutoHighLowBorderColor);
    WriteBool(AOut, IsAutoHighLowFilled);
    WriteBool(AOut, IsAutoHighLowBorder);
    HighLowTextFont.SaveToStream(AOut);
    WriteInteger(AOut, MonoMarkerColor);
    WriteByte(AOut, static_cast<std::uint8_t>(MonoMarkerStyle));
    WriteByte(AOut, static_cast<std::uint8_t>(DataFormat));
    WriteByte(AOut, Decimals);
    WriteInteger(AOut, static_cast<std::int32_t>(Datas.size()));
    // The points go out as raw records, and the loader takes them back in one read, so
    // sizeof(TZrKovraOneData) is fixed by existing files.
    for (const TZrKovraOneData& d : Datas)
        putRaw(AOut, d);
}

// Form 1 has neither flags, high/low marks nor a data format; form 2 adds them, and form 3 adds
// their border settings. A field that the form lacks keeps the value the object already had. With
// empty texts and font names a block grows from 64 bytes in form 1 to 110 in form 2 and 122 in
// form 3.
void TZrKovraSeries::LoadFromStreamForm(TZrKovraChartReader& AIn, int AForm) {
    TZrKovraChartObject::LoadFromStream(AIn);
    SetSeriesType(static_cast<TZrKovraSeriesType>(AIn.Enum(2, "series type")));
    AxType = static_cast<TZrKovraAxisType>(AIn.Enum(1, "axis type"));
    Visible = AIn.Bool();
    Caption = AIn.Text();
    Identifier = AIn.Text();
    LegendCaption = AIn.Text();
    LineStyle = static_cast<TPenStyle>(AIn.Enum(8, "pen style"));
    LineWidth = AIn.Integer();
    MarkerStyle = static_cast<TZrKovraMarkerStyle>(AIn.Enum(9, "marker style"));
    PlotOrder = AIn.Integer();
    MarkerColor = AIn.Integer();
    MonoMarkerStyle = static_cast<TZrKovraMarkerStyle>(AIn.Enum(9, "marker style"));
    BarFilledStyle = static_cast<TZrKovraPatternStyle>(AIn.Enum(6, "pattern style"));
    ShowMarker = AIn.Bool();
    ShowLine = AIn.Bool();
    Frequency = static_cast<TZrKovraFreqType>(AIn.Enum(8, "frequency"));
    if (AForm >= 2) {
        IsUseFlag = AIn.Bool();
        FlagFilledColor = AIn.Integer();
        // The fields of form 3 sit between the fill colour and the font, not at the end of the
        // block, so the form has to be tested here in the middle.
        if (AForm >= 3) {
            FlagBorderColor = AIn.Integer();
            IsFlagFilled = AIn.Bool();
            IsFlagBorder = AIn.Bool();
        }
        FlagTextFont.LoadFromStream(AIn);
        IsAutoHighLow = AIn.Bool();
        AutoHighLowFilledColor = AIn.Integer();
        if (AForm >= 3) {
            AutoHighLowBorderColor = AIn.Integer();
            IsAutoHighLowFilled = AIn.Bool();
            IsAutoHighLowBorder = AIn.Bool();
        }
        HighLowTextFont.LoadFromStream(AIn);
    }
    MonoMarkerColor = AIn.Integer();
    // The style occurs twice in the block and this second value wins. The earlier byte must still
    // be read, or everything after it would shift by one.
    MonoMarkerStyle = static_cast<TZrKovraMarkerStyle>(AIn.Enum(9, "marker style"));
    if (AForm >= 2) {
        DataFormat = static_cast<TZrKovraDataFormatType>(AIn.Enum(2, "data format"));
        Decimals = AIn.Byte();
    }
    const std::int32_t n = AIn.Count(sizeof(TZrKovraOneData), "point count");
    // Count() has already made sure that the points fit into the rest of the stream, so this
    // allocation is bounded by the stream's size.
    std::vector<TZrKovraOneData> points(static_cast<std::size_t>(n));
    // An empty vector may return a null data pointer, which must not reach memcpy.
    if (n > 0)
        AIn.Read(points.data(), points.size() * sizeof(TZrKovraOneData));
    Datas = std::move(points);
    IsInitColor = true;
}

// --- value axis ----------------------------------------------------------------

void TZrKovraVerticalAxis::SaveToStream(std::string& AOut) const {
    WriteByte(AOut, static_cast<std::uint8_t>(AxisType));
    LabelFont.SaveToStream(AOut);
    // The record is written whole, so its size must equal the length listed for form 3, or the
    // next load would go out of step.
    putRaw(AOut, AxisProps);
}

void TZrKovraVerticalAxis::LoadFromStreamForm(TZrKovraChartReader& AIn, int AForm) {
    AxisType = static_cast<TZrKovraAxisType>(AIn.Enum(1, "axis type"));
    LabelFont.LoadFromStream(AIn);
    // Starts from the present settings, so fields beyond a short record keep their values. The
    // copy is stored after the checks, and a bad record thus leaves AxisProps untouched, though
    // the type and label font have already changed.
    TVerticalAxisProps3 p = AxisProps;
    AIn.Read(&p, kAxisRecordBytes[AForm]);
    checkVerticalProps(p);
    // Form 1 knows one automatic flag for the interval and one for the limits. Each is spread over
    // its two finer flags: IsLimitsAutomatic 1 makes both the minimum and the maximum automatic.
    if (AForm == 1) {
        p.IsIntervalMajorAuto = p.IsIntervalAutomatic;
        p.IsIntervalMinorAuto = p.IsIntervalAutomatic;
        p.IsLimitsMinAuto = p.IsLimitsAutomatic;
        p.IsLimitsMaxAuto = p.IsLimitsAutomatic;
    }
    // Layouts 1 to 6 use forms 1 and 2. Without this line the axis would carry over the setting it
    // had before the load.
    if (AForm <= 2)
        p.IsUseThousand = 0;
    AxisProps = p;
}

// --- date axis -----------------------------------------------------------------

void TZrKovraHorizontalAxis::SaveToStream(std::string& AOut) const {
    TZrKovraChartObject::SaveToStream(AOut);
    WriteInteger(AOut, LeftAxisX);
    WriteInteger(AOut, RightAxisX);
    WriteInteger(AOut, AxisY);
    WriteByte(AOut, static_cast<std::uint8_t>(ScaleLabelType));
    WriteByte(AOut, static_cast<std::uint8_t>(HorizonAxisType));
    WriteByte(AOut, static_cast<std::uint8_t>(BigAxisScaleFreqType));
    LabelFont.SaveToStream(AOut);
    WriteInteger(AOut, DateFormatIndex);
    WriteBool(AOut, IsCenterTickMarks);
    WriteBool(AOut, IsPadoutWholeYear);
    WriteBool(AOut, IsTwoLines);
    putRaw(AOut, AxisProps);
}

void TZrKovraHorizontalAxis::LoadFromStream(TZrKovraChartReader& AIn) {
    // The date axis has the same form in all seven layouts, so no form number is passed in.
    TZrKovraChartObject::LoadFromStream(AIn);
    LeftAxisX = AIn.Integer();
    RightAxisX = AIn.Integer();
    AxisY = AIn.Integer();
    ScaleLabelType = static_cast<TZrKovraScaleLabelType>(AIn.Enum(1, "label type"));
    HorizonAxisType = static_cast<TZrKovraHorizontalAxisType>(AIn.Enum(1, "axis side"));
    BigAxisScaleFreqType = static_cast<TZrKovraChartFreqType>(AIn.Enum(11, "chart frequency"));
    LabelFont.LoadFromStream(AIn);
    DateFormatIndex = AIn.Integer();
    IsCenterTickMarks = AIn.Bool();
    IsPadoutWholeYear = AIn.Bool();
    IsTwoLines = AIn.Bool();
    // The record is always read in full, so it can start zeroed instead of as a copy. It is stored
    // once its enumerated bytes have passed the check.
    THorizontalAxisProps p{};
    AIn.Read(&p, sizeof p);
    checkHorizontalProps(p);
    AxisProps = p;
}

// --- texts -----------------------------------------------------------------------

void TZrKovraTitleInfo::SaveToStream(std::string& AOut) const {
    TZrKovraChartObject::SaveToStream(AOut);
    WriteText(AOut, Title);
    WriteText(AOut, SubTitle);
    WriteByte(AOut, static_cast<std::uint8_t>(Align));
    SubTitleFont.SaveToStream(AOut);
}

void TZrKovraTitleInfo::LoadFromStream(TZrKovraChartReader& AIn) {
    TZrKovraChartObject::LoadFromStream(AIn);
    Title = AIn.Text();
    SubTitle = AIn.Text();
    Align = static_cast<TAlignment>(AIn.Enum(2, "alignment"));
    SubTitleFont.LoadFromStream(AIn);
}

void TZrKovraFootNote::SaveToStream(std::string& AOut) const {
    TZrKovraChartObject::SaveToStream(AOut);
    WriteText(AOut, Caption);
}

void TZrKovraFootNote::LoadFromStream(TZrKovraChartReader& AIn) {
    TZrKovraChartObject::LoadFromStream(AIn);
    Caption = AIn.Text();
}

void TZrKovraWatermark::SaveToStream3(std::string& AOut) const {
    // Writes form 3, the one the table names for layout 7. A further field here would need a new
    // form and a new layout.
    TZrKovraChartObject::SaveToStream(AOut);
    WriteText(AOut, Caption);
    WriteByte(AOut, static_cast<std::uint8_t>(Align));
    WriteByte(AOut, static_cast<std::uint8_t>(Position));
    WriteBool(AOut, IsIncludeChinaBond);
}

void TZrKovraWatermark::LoadFromStreamForm(TZrKovraChartReader& AIn, int AForm) {
    TZrKovraChartObject::LoadFromStream(AIn);
    Caption = AIn.Text();
    Align = static_cast<TAlignment>(AIn.Enum(2, "alignment"));
    // Each form adds one field at the end. For a form without it, the watermark keeps its present
    // value.
    if (AForm >= 2)
        Position = static_cast<TZrKovraSourcePosition>(AIn.Enum(3, "source position"));
    if (AForm >= 3)
        IsIncludeChinaBond = AIn.Bool();
}

// --- sub-charts and the chart ------------------------------------------------------

void TZrKovraSubChart::SaveToStream(std::string& AOut) const {
    WriteByte(AOut, static_cast<std::uint8_t>(ChartType));
    WriteInteger(AOut, static_cast<std::int32_t>(Datas.size()));
    for (const auto& s : Datas)
        s->SaveToStream(AOut);
    LeftAxis->SaveToStream(AOut);
    RightAxis->SaveToStream(AOut);
}

void TZrKovraSubChart::LoadFromStreamForm(TZrKovraChartReader& AIn, int AForm, int ASeriesForm, int AAxisForm) {
    // The type is read before the series because it decides below whether they become stacked
    // bars.
    ChartType = static_cast<TZrKovraChartType>(AIn.Enum(3, "chart type"));
    const std::int32_t n = AIn.Count(kMinSeriesBlock, "series count");
    // Cleared after the count has passed, so a bad count leaves the old series in place. If a
    // later series is damaged, those read before it stay and the damaged one is not added.
    Datas.clear();
    for (std::int32_t i = 0; i < n; ++i) {
        auto s = std::make_unique<TZrKovraSeries>(Parent ? Parent->UserProfile : nullptr);
        s->LoadFromStreamForm(AIn, ASeriesForm);
        // Up to layout 6 the chart type decides, and the series type stored in the file is
        // overruled in a stacked chart. Layout 7 keeps the type of each series, so bars and lines
        // can differ within one chart.
        if (AForm <= 4 && ChartType == TZrKovraChartType::ctStackedBar)
            s->SetSeriesType(TZrKovraSeriesType::stStackedBar);
        Datas.push_back(std::move(s));
    }
    LeftAxis->LoadFromStreamForm(AIn, AAxisForm);
    RightAxis->LoadFromStreamForm(AIn, AAxisForm);
}

void TZrKovraChart::SaveToStreamV7(std::string& AOut) const {
    WriteInteger(AOut, Left);
    WriteInteger(AOut, Top);
    WriteInteger(AOut, Width);
    WriteInteger(AOut, Height);
    WriteBool(AOut, ShowBottomAxis);
    WriteBool(AOut, LegendInfo->Visible);
    WriteBool(AOut, IsShowTitleInfo);
    WriteBool(AOut, IsGraphFramed);
    WriteInteger(AOut, BKColor);
    WriteBool(AOut, IsPlotAreaFramed);
    WriteInteger(AOut, PlotAreaBKColor);
    WriteBool(AOut, IsOmitObservation);
    WriteBool(AOut, IsNonTradingDay);
    WriteBool(AOut, IsMonochrome);
    // Neither the number of sub-charts nor the layout number is written in this block; the loader
    // has to know both beforehand.
    for (const auto& sc : SubCharts)
        sc->SaveToStream(AOut);
    TitleInfo->SaveToStream(AOut);
    LegendInfo->SaveToStream(AOut);
    Watermark->SaveToStream3(AOut);
    BottomAxis->SaveToStream(AOut);
    TopAxis->SaveToStream(AOut);
    FootNote->SaveToStream(AOut);
    Author->SaveToStream(AOut);
}

void TZrKovraChart::LoadFromStreamVersion(int ALayout, std::string_view AStream, std::size_t& AAt) {
    // Guards the table index below. It throws before the position keeper exists, so AAt stays as
    // it was.
    if (ALayout < 1 || ALayout > 7)
        throw EReadError("Unknown chart layout " + std::to_string(ALayout));
    const TLayoutForms f = kLayoutForms[ALayout - 1];
    TZrKovraChartReader in(AStream, AAt);
    // The position moves with every block read, so that what was read
    // before a damaged block stays and the caller sees how far it got.
    struct TKeep {
        // The destructor runs on a normal return and on an exception alike. The keeper is declared
        // after the reader and is destroyed before it, so In is still valid at that point.
        TZrKovraChartReader& In;
        std::size_t& At;
        ~TKeep() { At = In.Position(); }
    } keep{in, AAt};
    Left = in.Integer();
    Top = in.Integer();
    Width = in.Integer();
    Height = in.Integer();
    ShowBottomAxis = in.Bool();
    LegendInfo->Visible = in.Bool();
    IsShowTitleInfo = in.Bool();
    IsGraphFramed = in.Bool();
    BKColor = in.Integer();
    IsPlotAreaFramed = in.Bool();
    PlotAreaBKColor = in.Integer();
    IsOmitObservation = in.Bool();
    IsNonTradingDay = in.Bool();
    IsMonochrome = in.Bool();
    // Fills the sub-charts the chart already has. Their number must match that of the chart that
    // was saved, or the blocks after them are read from the wrong place.
    for (const auto& sc : SubCharts)
        sc->LoadFromStreamForm(in, f.SubChart, f.Series, f.Axis);
    TitleInfo->LoadFromStream(in);
    LegendInfo->LoadFromStream(in);
    if (f.Watermark > 0)
        Watermark->LoadFromStreamForm(in, f.Watermark);
    BottomAxis->LoadFromStream(in);
    TopAxis->LoadFromStream(in);
    FootNote->LoadFromStream(in);
    Author->LoadFromStream(in);
    // Reached after a complete load; an exception in any block skips it.
    PrepareSeries();
}

}  // namespace kovra
