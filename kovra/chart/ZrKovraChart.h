#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "kovra/calc/ZrKovraRecords.h"
#include "kovra/chart/uZrKovraGraphTool.h"
#include "kovra/core/ZrKovraProfile.h"
#include "platform/gfx/Canvas.h"

// The economic database's own chart: three stacked panes under a date axis,
// two value axes per pane, line, bar and stacked-bar series, and the texts
// around them. The chart is a model: its owner hands it a canvas and
// bounds, and it lays itself out, paints, answers hit tests from the caches
// of its last paint and reads and writes its part of graph files. Texts are
// UTF-8 in memory and code page 936 in streams.
namespace kovra {

class TZrKovraChart;
class TZrKovraSubChart;
class TZrKovraSeries;

// Reads a chart stream; every read checks the bytes left and every
// enumeration its range, and a damaged stream raises EReadError.
class TZrKovraChartReader {
public:
    explicit TZrKovraChartReader(std::string_view AStream, std::size_t AAt = 0) : s_(AStream), at_(AAt) {}
    std::size_t Position() const { return at_; }
    std::size_t Left() const { return at_ <= s_.size() ? s_.size() - at_ : 0; }
    void Read(void* AOut, std::size_t ACount);
    std::uint8_t Byte();
    bool Bool() { return Byte() != 0; }
    std::int32_t Integer();
    // An enumeration byte of at most AMax.
    std::uint8_t Enum(std::uint8_t AMax, const char* AWhat);
    // A length-prefixed code page 936 text, as UTF-8.
    std::string Text();
    // A count that cannot exceed what the remaining bytes can hold.
    std::int32_t Count(std::size_t AItemSize, const char* AWhat);

private:
    std::string_view s_;
    std::size_t at_;
};

// The chart's writer side: little-endian, texts length-prefixed code page 936.
namespace chartstream {
void WriteByte(std::string& AOut, std::uint8_t AValue);
void WriteBool(std::string& AOut, bool AValue);
void WriteInteger(std::string& AOut, std::int32_t AValue);
void WriteText(std::string& AOut, std::string_view AUtf8);
}  // namespace chartstream

// A font description as the chart keeps and stores it.
struct TZrKovraFont {
    std::uint8_t Charset = 1;
    TColor Color = clBlack;
    std::string Name = "Arial";
    std::int32_t Size = 8;
    bool Bold = false, Italic = false, Underline = false, StrikeOut = false;

    void Assign(std::string_view AName, int ASize, bool ABold, bool AItalic = false);
    // A stored profile font record.
    void SetFromProps(const TFontProps& AProps);
    gfx::Font ToGfx() const;
    void SaveToStream(std::string& AOut) const;
    void LoadFromStream(TZrKovraChartReader& AIn);
    bool operator==(const TZrKovraFont&) const = default;
};

// Base of every chart element: its font and colour, stored as its head.
class TZrKovraChartObject {
public:
    virtual ~TZrKovraChartObject() = default;
    virtual void SaveToStream(std::string& AOut) const;
    virtual void LoadFromStream(TZrKovraChartReader& AIn);
    virtual void Paint() {}
    virtual bool IsInObjectRegion(int, int) { return false; }

    TZrKovraFont Font;
    TColor Color = clBlack;
};

enum class TZrKovraScaleLabelType : std::uint8_t { sltHor, sltVer };
enum class TZrKovraHorizontalAxisType : std::uint8_t { hatTop, hatBottom };
enum class TZrKovraHorizontalAxisMode : std::uint8_t { hamEveryday, hamWorkingDay, hamObs };

// The date axis. The bottom one holds the settings; the top one takes them
// at each paint.
class TZrKovraHorizontalAxis : public TZrKovraChartObject {
public:
    explicit TZrKovraHorizontalAxis(TZrKovraChart* AParent);
    void Initialize();
    void InitializeDefault();
    void SaveToStream(std::string& AOut) const override;
    void LoadFromStream(TZrKovraChartReader& AIn) override;

    // Mode, range, finest frequency and step from the visible series.
    void Prepare();
    int GetDateTextHeight();
    void Paint() override;
    void PaintTitle();

    TZrKovraChartFreqType SmallAxisScaleFreqType() const;
    std::string DisplayName() const;
    // The label text (UTF-8) of a day at the current step.
    std::string LabelText(int ADay) const;
    int StyleNumber() const;
    // Floating-point x of a day.
    double DatePos(double ADay) const;
    double FirstScaleDate() const;
    double NextScaleDate(double ADay, int ADir) const;
    // Steps in the range (floating point); 0 draws no scale.
    double StepCount() const;
    void SetDateFormatIndex(int AIndex) { DateFormatIndex = AIndex < 0 ? 0 : AIndex; }

    TZrKovraChart* Parent;
    int RightAxisX = 0, AxisY = 0, LeftAxisX = 0;
    TZrKovraChartFreqType HighestFrequency = TZrKovraChartFreqType::cfYearly;
    double EndValue = 0, StartValue = 0, MinValue = 0, MaxValue = 0;
    TZrKovraHorizontalAxisType HorizonAxisType = TZrKovraHorizontalAxisType::hatBottom;
    TZrKovraChartFreqType BigAxisScaleFreqType = TZrKovraChartFreqType::cfMonthly;
    double OneBigScale = 0;
    int SmallScaleNums = 0;
    TZrKovraFont LabelFont;
    int DateFormatIndex = 0;
    bool IsCenterTickMarks = false, IsPadoutWholeYear = false, IsTwoLines = false;
    TZrKovraScaleLabelType ScaleLabelType = TZrKovraScaleLabelType::sltHor;
    TZrKovraHorizontalAxisMode AxisMode = TZrKovraHorizontalAxisMode::hamEveryday;
    THorizontalAxisProps AxisProps{};

private:
    void fromProfile(const TZrKovraProfile* AUser, const TZrKovraProfile* ADefault, bool AUserFirst);
    void paintSide();
    // Draws a tick's label unless it would run into one drawn before
    // (ASpans: the columns the labels drawn so far take).
    void drawLabel(double x, int ADay, int AShift, std::vector<std::pair<int, std::string>>& AVertical,
                   std::vector<std::pair<int, int>>& ASpans);
};

// One pane's value axis.
class TZrKovraVerticalAxis : public TZrKovraChartObject {
public:
    TZrKovraVerticalAxis(TZrKovraSubChart* AParent, TZrKovraAxisType AType);
    void Initialize();
    void InitializeDefault();
    // Form 1 (127 bytes of the record), 2 (131) or 3 (132).
    void SaveToStream(std::string& AOut) const override;
    void LoadFromStreamForm(TZrKovraChartReader& AIn, int AForm);

    bool IsDataValid(const TZrKovraOneData& AData) const;
    bool IsLogarithmic() const { return AxisProps.IsLogarithmic != 0; }
    bool IsReversed() const { return AxisProps.IsReversed != 0; }
    // Data range, drawn range, zero and limits (in this order).
    void CalcRange();
    // The interval between major ticks of max..min, and the minor count.
    double CalcScaleUnit(double AUnit, double AMax, double AMin, int ATextHeight) const;
    void CalcMinorTicks();
    // The label width the chart's layout reserves, measured in LabelFont.
    int GetLabelWidth();
    void Paint() override;
    void PaintTitle();
    std::string LabelOfValue(double AValue, int ADecimals) const;
    std::string DisplayName() const;
    // Pixel y of a value (a logarithm on a logarithmic axis).
    int ValueToY(double v) const;
    // True when some visible series of the pane uses this axis with data.
    bool IsUsed() const;
    bool DuplicateApplies() const;

    TZrKovraSubChart* Parent;
    TZrKovraAxisType AxisType;
    double OrigStartValue = 0, OrigEndValue = 0, StartValue = 0, EndValue = 0;
    int MajorTicksCount = 0, MinorTicksCount = 1;
    double MinValue = 0, MaxValue = 0, ScaleUnit = 0;
    TZrKovraFont LabelFont;
    TVerticalAxisProps3 AxisProps{};

    static constexpr int LogBase = 10;

private:
    static void expandRange(double& AStart, double& AEnd, double AMax, double AMin, TZrKovraChartType AType, bool ALog);
    void drawMajor(double v, int y, int ADecimals);
    int textHeightWg() const;
};

// The stacked bricks of one paint.
struct TZrKovraStackedBrick {
    TZrKovraOneData Data{};
    gfx::Rect Rect;
    TZrKovraSeries* Series = nullptr;
    TZrKovraStackedBrick* Next = nullptr;
    TZrKovraStackedBrick* Pred = nullptr;
    double Total = 0;
    bool Drawn = false;
};

struct TZrKovraBarRect {
    gfx::Rect Rect;  // edges inclusive for hit tests
    TZrKovraOneData Data{};
    int Base = 0, End = 0;  // y of the bar's base and of its value
};
struct TZrKovraLinePoint {
    gfx::Point P;
    TZrKovraOneData Data{};
};

class TZrKovraSeries : public TZrKovraChartObject {
public:
    explicit TZrKovraSeries(const TZrKovraProfile* AUserProfile = nullptr);
    void Initialize();
    void InitializeDefault() { Initialize(); }
    void ApplyProfileLineType();
    void ClearDatas() { Datas.clear(); }
    bool IsHasValidData() const;
    bool IsNeedDraw() const;
    std::string GetLegendCaption() const;
    std::string GetSpecifiedLegendCaption(TZrKovraAxisType AAxisType) const;
    void SetLegendCaption(const std::string& AValue);
    void SetSeriesType(TZrKovraSeriesType AType);
    void SetPlotOrder(int AOrder);
    double AbsMaxMinDiff(double& AMin, double& AMax);
    TZrKovraVerticalAxis* UsedAxis() const;
    void Paint() override;
    void PaintFlags();
    void PaintHighLow();
    void DrawLegend(gfx::Canvas& ACanvas, int AX, int AY);
    bool IsInObjectRegion(int X, int Y) override;
    bool HitTest(int X, int Y, TZrKovraOneData& AData) const;

    // Form 1, 2 or 3 of the series block.
    void SaveToStream(std::string& AOut) const override;
    void LoadFromStreamForm(TZrKovraChartReader& AIn, int AForm);

    std::vector<TZrKovraOneData> Datas;
    TZrKovraSeriesType SeriesType = TZrKovraSeriesType::stBar;
    TZrKovraAxisType AxType = TZrKovraAxisType::atLeft;
    TZrKovraSubChart* Parent = nullptr;
    bool Visible = true;
    std::string Caption, Identifier, LegendCaption;
    std::vector<TZrKovraBarRect> BarRectList;
    int BarWidth = 1, BarIndex = 0;
    std::vector<TZrKovraLinePoint> LinePointList;
    int LineWidth = 2;
    TPenStyle LineStyle = TPenStyle::psSolid;
    TZrKovraMarkerStyle MarkerStyle = TZrKovraMarkerStyle::ptsDiamond;
    bool ShowMarker = false, ShowLine = true;
    int PlotOrder = 0;
    TColor MarkerColor = clBlack;
    TZrKovraFreqType Frequency = TZrKovraFreqType::ftMonthly;
    TZrKovraMarkerStyle MonoMarkerStyle = TZrKovraMarkerStyle::ptsSquare;
    TColor MonoMarkerColor = clBlack;
    TZrKovraPatternStyle BarFilledStyle = TZrKovraPatternStyle::psNone;
    bool IsUseFlag = false;
    TColor FlagFilledColor = clInfoBk, FlagBorderColor = clBlack;
    bool IsFlagFilled = true, IsFlagBorder = true;
    bool IsAutoHighLow = false;
    TColor AutoHighLowFilledColor = clInfoBk, AutoHighLowBorderColor = clBlack;
    bool IsAutoHighLowFilled = true, IsAutoHighLowBorder = true;
    std::uint8_t Decimals = 0;
    TZrKovraDataFormatType DataFormat = TZrKovraDataFormatType::dftFixed;
    TZrKovraFont FlagTextFont, HighLowTextFont;
    bool HasHighLow = false;
    gfx::Point PHighPoint, PLowPoint;
    double HighValue = 0, LowValue = 0;
    bool IsInitColor = false, IsInited = false;
    double AbsDiff = 0;

private:
    void paintLine();
    void paintBars();
    void callout(gfx::Canvas& c, gfx::Point p, double AValue);
    const TZrKovraProfile* FProfile;
};

class TZrKovraSubChart {
public:
    explicit TZrKovraSubChart(TZrKovraChart* AParent);
    ~TZrKovraSubChart();
    void Initialize();
    void InitializeDefault() { Initialize(); }
    void ClearSeries() { Datas.clear(); }
    // Takes the series out of the list; the caller owns it then.
    std::unique_ptr<TZrKovraSeries> DeleteASeries(TZrKovraSeries* ASeries);
    TZrKovraSeries& AddSeries(std::unique_ptr<TZrKovraSeries> ASeries);
    int GetVisibleSeriesCount() const;
    void SortSeriesByPlotOrder();
    bool IsShowLeftAxis() const;
    bool IsShowRightAxis() const;
    int SubChartIndex() const;
    void SetChartType(TZrKovraChartType AType);
    // The stacked group takes the axis of its first visible series.
    void FixStackedAxis();
    void LayoutBars();
    void PaintStacked();
    void Paint();
    bool InRegion(int X, int Y, TZrKovraSeries*& ASeries, TZrKovraOneData& AData) const;
    // N of the bar layout: the period count the widths divide by (at least 1).
    int PeriodCount() const;

    void SaveToStream(std::string& AOut) const;
    void LoadFromStreamForm(TZrKovraChartReader& AIn, int AForm, int ASeriesForm, int AAxisForm);

    int BarsCount = 0;
    TZrKovraChart* Parent;
    std::vector<std::unique_ptr<TZrKovraSeries>> Datas;
    gfx::Rect Rect;
    std::vector<std::unique_ptr<TZrKovraStackedBrick>> StackedBarBrickList;  // every brick; chains through Next
    std::vector<TZrKovraStackedBrick*> ChainHeads;
    std::unique_ptr<TZrKovraVerticalAxis> LeftAxis, RightAxis;
    TZrKovraChartType ChartType = TZrKovraChartType::ctLine;
};

class TZrKovraTitleInfo : public TZrKovraChartObject {
public:
    explicit TZrKovraTitleInfo(TZrKovraChart* AParent) : Parent(AParent) {}
    void Initialize(bool ADefault = false);
    void ClearTitle() { Title.clear(), SubTitle.clear(); }
    int GetHeight();
    void Paint() override;
    void SaveToStream(std::string& AOut) const override;
    void LoadFromStream(TZrKovraChartReader& AIn) override;

    std::string Title, SubTitle;
    TZrKovraChart* Parent;
    TAlignment Align = TAlignment::taCenter;
    TZrKovraFont SubTitleFont;
};

class TZrKovraLegendInfo : public TZrKovraChartObject {
public:
    explicit TZrKovraLegendInfo(TZrKovraChart* AParent) : Parent(AParent) {}
    void Initialize(bool ADefault = false);
    int GetHeight();
    int GetVisibleCount() const;
    int GetRows() const;
    void Paint() override;

    TZrKovraChart* Parent;
    TZrKovraLegendPosition Position = TZrKovraLegendPosition::lpBottom;
    bool Visible = false;
};

// The footnote (bottom left) and the author line (bottom right).
class TZrKovraFootNote : public TZrKovraChartObject {
public:
    TZrKovraFootNote(TZrKovraChart* AParent, bool AIsAuthor) : Parent(AParent), FIsAuthor(AIsAuthor) {}
    void Initialize(bool ADefault = false);
    int GetHeight();
    void Paint() override;
    void SaveToStream(std::string& AOut) const override;
    void LoadFromStream(TZrKovraChartReader& AIn) override;

    TZrKovraChart* Parent;
    std::string Caption;

private:
    bool FIsAuthor;
};
using TZrKovraAuthor = TZrKovraFootNote;

class TZrKovraWatermark : public TZrKovraChartObject {
public:
    explicit TZrKovraWatermark(TZrKovraChart* AParent) : Parent(AParent) {}
    void Initialize(bool ADefault = false);
    int GetHeight();
    std::string GetDisplayCaption() const;
    void Paint() override;
    void SaveToStream3(std::string& AOut) const;
    // Form 1, 2 or 3.
    void LoadFromStreamForm(TZrKovraChartReader& AIn, int AForm);

    std::string Caption;
    TAlignment Align = TAlignment::taRightJustify;
    TZrKovraChart* Parent;
    TZrKovraSourcePosition Position = TZrKovraSourcePosition::srcRightBottom;
    bool IsIncludeChinaBond = false;
};

// The chart's layout of one paint.
struct TZrKovraChartLayout {
    int SideMargin = 0, PlotTop = 0, PlotBottom = 0, PlotLeft = 0, PlotRight = 0, LabelWidth = 0;
};

class TZrKovraChart {
public:
    // The profiles may be null (built-in defaults).
    explicit TZrKovraChart(const TZrKovraProfile* AUserProfile = nullptr,
                           const TZrKovraProfile* ADefaultProfile = nullptr);
    ~TZrKovraChart();
    TZrKovraChart(const TZrKovraChart&) = delete;
    TZrKovraChart& operator=(const TZrKovraChart&) = delete;

    void Initialize();
    void InitializeDefault();
    void RestoreUser();
    void RestoreDefault();
    void PrepareSeries();
    int GetSeriesCount(bool AIsVisible);
    int GetValidSubChartCount() const;
    int GetValidSeriesCount() const;
    bool IsMultiCharts() const { return GetValidSubChartCount() > 1; }
    bool IsUseSameVerAxis() const;
    bool IsFirstVerAxisLogithmic() const;
    bool IsFirstVerAxisShowGrid() const;
    bool IsAutoHighLow() const;
    bool IsUseFlag() const;
    bool IsExistNonTradingDayData() const;
    bool HasBarSeries() const;
    bool InRegion(int X, int Y, TZrKovraSeries*& ASeries, TZrKovraOneData& AData) const;
    void DeleteASeries(TZrKovraSeries* ASeries);
    void SortSeriesByPlotOrder();
    int GetDefTextHeight() const;
    bool ShowTopAxis() const { return BottomAxis->AxisProps.IsDuplicateOpposite != 0; }
    TZrKovraSubChart* TopChart() const { return SubCharts[0].get(); }
    TZrKovraSubChart* MiddleChart() const { return SubCharts[1].get(); }
    TZrKovraSubChart* BottomChart() const { return SubCharts[2].get(); }

    // The layout for the current fonts (steps 1 to 8 of a paint).
    TZrKovraChartLayout ComputeLayout();
    void Paint();

    // The chart part of a graph file: layout 1..7 read, layout 7 written.
    void LoadFromStreamVersion(int ALayout, std::string_view AStream, std::size_t& AAt);
    void SaveToStreamV7(std::string& AOut) const;

    const TZrKovraProfile* UserProfile;
    const TZrKovraProfile* DefaultProfile;
    // Loads a background image file; null or failing skips the image.
    std::function<bool(const std::string&, gfx::Bitmap&)> BitmapLoader;
    // Where a background that cannot be read is reported (once per file).
    std::function<void(const std::string&)> Logger;

    gfx::Canvas* Canvas = nullptr;
    std::vector<std::unique_ptr<TZrKovraSubChart>> SubCharts;
    int Height = 480, Width = 640;
    std::unique_ptr<TZrKovraLegendInfo> LegendInfo;
    std::unique_ptr<TZrKovraTitleInfo> TitleInfo;
    bool IsShowTitleInfo = true;
    std::unique_ptr<TZrKovraHorizontalAxis> BottomAxis, TopAxis;
    bool ShowBottomAxis = true;
    int Left = 0, Top = 0;
    std::unique_ptr<TZrKovraAuthor> Author;
    std::unique_ptr<TZrKovraFootNote> FootNote;
    TColor BKColor = clWhite, PlotAreaBKColor = clWhite;
    bool IsGraphFramed = false, IsPlotAreaFramed = false, IsOmitObservation = false, IsNonTradingDay = true,
         IsMonochrome = false;
    std::unique_ptr<TZrKovraWatermark> Watermark;
    // The parent control's origin, the source offset of a background image.
    gfx::Point ParentOrigin;
    TZrKovraChartLayout Layout;

private:
    void initializeFrom(const TZrKovraProfile* AProfile, bool ADefault, bool AKeepSeries);
    std::set<std::string> FBadBackgrounds;
};

}  // namespace kovra
