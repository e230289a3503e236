#pragma once

// The series of a chart and their collection: adding series and points by
// name, the definition list, template colours, data preparation for a page,
// the mapping between data and pixels, and the drawing of vertical series,
// marks, point texts, legends and pies through gfx::Canvas.

#include "Components/tzmchart/uZrChartTypes.h"
#include "platform/gfx/Bitmap.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace gfx {
class Canvas;
}

namespace tzmchart {

class TAllAxis;

// The legend check box of a series: the control shows it where the layout
// put it.
struct TLegendCheck {
    gfx::Rect Bounds;
    bool Checked = false;
    bool Visible = false;
    int Tag = 0;
};

// What a series looked like at the chart's first draw, which "初始状态" and
// the multi-value draws restore.
struct TSeriesFirstState {
    TSeriesStyle Style;
    TImgPosition ImgPosition;
    TAxisPosition AxisPosition;
    bool Visible;
    bool Log;
};

class TZrSeries {
public:
    TFont MarkFont;
    TFont TextFont;
    gfx::Color LineColor = 0;
    gfx::Color FitLineColor = clNone;
    gfx::Color AreaColor = 0;
    gfx::Color MarkColor = 0;
    gfx::Color MarkBorderColor = 0;
    gfx::Color MarkArrowColor = 0;
    gfx::Color TextColor = 0;
    gfx::Color TextBorderColor = 0;
    gfx::Color TextArrowColor = 0;
    bool IsXlabelDate = false;
    bool MarkArrowVisible = false;
    bool MarkVisible = false;
    bool Visible = false;
    bool IsShowPoint = false;
    bool TextVisible = false;
    TBrushStyle AreaStyle = TBrushStyle::bsSolid;
    TPenStyle LineStyle = TPenStyle::psSolid;
    int LineWidth = 0;
    int PointStyle = 0;
    std::string Name;
    TSeriesStyle Style = TSeriesStyle::ssPoint;
    std::string Text;
    TImgPosition ImgPosition = TImgPosition::ipTop;
    TAxisPosition AxisPosition = TAxisPosition::apLeft;
    bool UseTemplate = false;
    int ID = 0;
    bool Log = false;
    int ImgID = 0;
    bool NoData = false;
    int cDataStart = 0;
    TLegendCheck Chk;
    gfx::Rect Rc;
    int BarIndex = 0;
    gfx::Bitmap PointBmp;
    bool MarkPercent = false;
    bool NoInitData = false;
    bool MultiYPoint = false;
    bool AutoBarWidth = false;
    int BarWidth = 0;
    bool ShowLegend = false;
    TFont LegendFont;
    bool DrawLastPoint = false;
    bool DrawFirstPoint = false;
    int PointRadio = 0;
    bool IsUsedTemplateColor = false;

    std::vector<TData> Data;
    std::vector<gfx::Point> Pts;
    std::array<std::string, 4> Caption;
    std::vector<TData> cData;
    std::vector<TData> OldData;
    // Kept with the series itself, so deleting another series never hands
    // this one someone else's state; none for a series added after the
    // first draw.
    std::optional<TSeriesFirstState> FirstState;

    bool IsDateSeries() const { return IsXlabelDate; }
    void KeepFirstState() { FirstState = TSeriesFirstState{Style, ImgPosition, AxisPosition, Visible, Log}; }
    void RestoreFirstState() {
        if (!FirstState)
            return;
        Style = FirstState->Style;
        ImgPosition = FirstState->ImgPosition;
        AxisPosition = FirstState->AxisPosition;
        Visible = FirstState->Visible;
        Log = FirstState->Log;
    }
};

struct TImageMark {
    std::string SeriesName;
    std::string XLabel;
    int ImageIndex = 0;
};

struct THintSe {
    int Seid = -1;
    int Dataid = -1;
};

// Images for image marks (the caller's list).
struct TChartImageList {
    int Width = 0;
    int Height = 0;
    std::vector<gfx::Bitmap> Images;
};

class TZrAllSeries {
public:
    explicit TZrAllSeries(TGlobal& gb);

    int Seid = 0;
    TFont LegendFont;
    TlegendPosition LegendPosition = TlegendPosition::lpRight;
    bool IsYlBar = false;
    int BarWidth = ChartNone;
    bool HasXLabel = false;
    TGlobal& GB;
    std::vector<std::string> SeList;
    bool LegendVisible = false;
    bool HideNullData = false;
    std::vector<std::string> NullDateList;
    bool ShowOneSeries = false;
    bool ShowSeriesListBox = false;
    bool MultiYPoint = false;
    const TChartImageList* CustomImageList = nullptr;
    std::vector<TImageMark> ImageMark;
    bool ShowLegendCheckbox = false;
    bool HasSpLine = false;
    bool ShowGrid = false;
    bool HasDisPoint = false;
    bool FirstDraw = false;
    std::vector<std::unique_ptr<TZrSeries>> Series;
    std::vector<gfx::Rect> MarkRect;
    THintSe HintSe, HintSeOld;
    // The chart image width and height of the last layout.
    int ChartWidth = 0;
    int ChartHeight = 0;

    int Count() const { return int(Series.size()); }
    TZrSeries& operator[](int i) { return *Series[std::size_t(i)]; }

    // --- look-up and entry --------------------------------------------------
    int GetSeriesIndex(std::string_view name) const;
    std::string GetSeriesList() const;
    bool HasVisiblePie() const;
    // False when refused (with the refusal's message) or when the name exists.
    bool AddSeries(const std::string& name, TImgPosition ip, TAxisPosition ap, TSeriesStyle style, gfx::Color lineColor,
                   gfx::Color areaColor, bool isXLabelDate);
    void AddSeriesData(std::string_view seriesName, double x, double y, const std::string& xLabel, bool isNull,
                       TChartObject* ob = nullptr);
    void AddSeriesDataBlock(std::string_view seriesName, double x, double y, int arrow, const std::string& xLabel,
                            bool isNull);
    void AddImageMark(const std::string& seriesName, const std::string& xLabel, int imageIndex);
    void DeleteAllImageMark() { ImageMark.clear(); }
    void DeleteSeries(const std::string& name);
    void DeleteAllSeries();
    void DeleteSeriesData(std::string_view name);
    void ListToSe();
    // The symbol `PointStyle` of `symbols`, its black pixels in the line colour.
    void SetPointStyleBMP(int index, const std::vector<gfx::Bitmap>& symbols);
    void UseTemplateColor();
    void SetLegendFont(const TFont& f);

    // --- data preparation -----------------------------------------------------
    void SortSeriesData();
    void SetSeOldData();
    void SetSeData();
    void CheckNullData();
    void ReturnNull();
    void CalBound();
    void ChangeCurrentX();
    TAxisLeft& GetPageData(TAxisLeft& ax, int axIndex, const TImg& img, gfx::Canvas* ca);
    void FillAllCData();

    // --- mapping ---------------------------------------------------------------
    int Getx(int index, double datax) const;
    int Gety(double datay, const TAxisLeft& ax, const TImg& img) const;
    double GetDatax(int x) const;
    double GetDatay(int y, const TAxisLeft& ax, const TImg& img) const;
    double GetxOrder(double datax) const;
    int GetXLabel(double datax, int beginIndex) const;
    double GetMarkValue(int index) const;
    int GetNumberLabelx(double value) const;
    double ZMLog10(double data, const TAxisLeft& ax) const;
    std::string GetDateStr(const std::string& str);
    bool IsLabelStep(double a, double b) const;
    std::string GetMark(TImgPosition ip, TSeriesStyle style, int x, int y);
    // Horizontal-bar and two-sided bar mappings: values along x in the image,
    // categories up the plot.
    int GetxhBar(double datay, const TAxisLeft& ax, const TImg& img) const;
    int GetyhBar(double datax) const;
    double GetDataxhBar(int y) const;
    double GetDatayHBar(int x, const TAxisLeft& ax, const TImg& img) const;
    int GetxylBar(double datay, const TAxisLeft& ax, const TImg& img) const { return GetxhBar(datay, ax, img); }
    int GetyylBar(double datax) const { return GetyhBar(datax); }
    // Zooms the x range to the drag of the shared state's x1..x2 (Y1..Y2 in
    // a horizontal-bar chart).
    void BigChart();

    // --- drawing ---------------------------------------------------------------
    // `labelFontSource` gives the axis collection's fonts (block row names).
    void DrawPageSeries(TImg& img, TAxisLeft& ax, TSeriesStyle seStyle, gfx::Canvas& ca, TAllAxis& allax, int imgCount);
    bool CalFitLine(int index);
    // The Akima spline (or, for 2 to 4 knots, the polyline) of one series
    // through the screen points of its non-null page points.
    void DrawSplineOf(gfx::Canvas& ca, const TZrSeries& se, const TImg& img, const TAxisLeft& ax,
                      const std::vector<gfx::Point>& screen);
    void DrawDiamond(gfx::Canvas& ca, const TZrSeries& se, int y, int x);
    void DrawXScaleMark(gfx::Canvas& ca, int x, const TImg& img, int y);

    // --- marks, texts and legend -------------------------------------------------
    bool MarkOverlaps(const gfx::Rect& r);
    void GetHighLow(const TZrSeries& se, double& max, double& min) const;
    void DrawMark(const TImg& img, const TAxisLeft& ax, TZrSeries& se, gfx::Canvas& ca, bool showHigh);
    void DrawSideMark(gfx::Canvas& ca, TZrSeries& se, const TImg& img, int index);
    void DrawText(const TImg& img, int seIndex, gfx::Canvas& ca);
    tTwoPoint CalLegend(int startx, int endx, int starty, int endy, int colorWidth, int chkWidth, gfx::Canvas& ca);
    void DrawLegendItem(int x, int chkWidth, int colorWidth, int h, int y, TZrSeries& se, gfx::Canvas& ca);

    // --- horizontal and two-sided bars ----------------------------------------------
    // Width of the category text column of a two-sided bar chart.
    int YlBarTextWidth = 0;
    std::vector<gfx::Rect> YlBarRc;
    bool AddSeriesylBar(const std::string& name, const std::string& total, const std::string& part1,
                        const std::string& part2, const std::string& part3);
    void AddSeriesDataylBar(std::string_view seriesName, double x, double right1, double right2, double right3,
                            double left, const std::string& xLabel);
    TImg& DrawPageSerieshBar(TImg& img, const TAxisLeft& ax, int seIndex, gfx::Canvas& ca);
    void DrawPageSeriesylBar(TImg& img, const TAxisLeft& ax, int seIndex, gfx::Canvas& ca, int chartWidth);
    void DrawHBarMarks(const TImg& img, const TAxisLeft& ax, bool showHigh, gfx::Canvas& ca, TZrSeries& se);
    void DrawYlBarMarks(const TImg& img, TZrSeries& se, gfx::Canvas& ca);

    // --- pies ----------------------------------------------------------------------
    void DrawPie(const TImg& img, TZrSeries& se, gfx::Canvas& ca, bool labels, int imgCount);
    tTwoPoint CalLegendPie(int startx, int endx, int starty, int endy, int colorWidth, gfx::Canvas& ca);
    void DrawPieLegendItem(int x, int colorWidth, gfx::Canvas& ca, int j, TZrSeries& se, int y, int h);

    // Text of the series' right-axis suffix, by language.
    std::string LegendText(const TZrSeries& se) const;

private:
    // Steps shared by the point entries: the point with its ordinal, value
    // and null flag; none when the series is unknown.
    std::pair<TZrSeries*, TData*> appendPoint(std::string_view seriesName, double y, bool isNull);
    // The scatter chart's label series: seven points across the label range;
    // false when no series has a page to take the value from.
    bool prepareLabelSeries(TZrSeries& label);
    void CopyAllData(TZrSeries& se, TAxisLeft& ax, bool& started);
    void pieLabels(TZrSeries& se);
    std::string pieLabelOf(const TZrSeries& se, const TData& d) const;
};

// An x label of a spline chart: the label number with the bottom axis' date
// unit, a fraction in the next smaller unit ("2y", "6m", "12h").
std::string SplineXLabel(double v, TDateUnit unit);

// The 11 point symbols of 8 x 8 pixels, black on white.
const std::vector<gfx::Bitmap>& PointSymbols();

}  // namespace tzmchart
