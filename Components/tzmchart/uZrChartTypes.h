#pragma once

// The chart's enumerations, fonts, data point, shared drawing state and the
// axis and plot-image records every chart unit works on.

#include "Components/tzmchart/uZrChartCommon.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Objects.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gfx {
class Canvas;
}

namespace tzmchart {

enum class TSeriesStyle : std::uint8_t {
    ssPoint,
    ssLine,
    ssBar,
    ssMultiBar,
    ssArea,
    ssPie,
    ssFitLine,
    ssHBar,
    ssylbar,
    ssBlock,
    ssSpLine,
    ssDisPoint
};
enum class TImgPosition : std::uint8_t { ipTop, ipCenter, ipBottom };
enum class TAxisPosition : std::uint8_t { apLeft, apRight };
enum class TlegendPosition : std::uint8_t { lpTop, lpBottom, lpRight };
enum class TAlignZM : std::uint8_t { alLeft, alCenter, alRight };
enum class TDataSourcePosition : std::uint8_t { dpLeftTop, dpRightTop, dpLeftBottom, dpRightBottom };
enum class TNumberStyle : std::uint8_t { nsNormal, nsNumber, nsPercent, nsDate };
enum class TScaleStyle : std::uint8_t { ssNone, ssOut, ssIn, ssAll };
enum class TDateUnit : std::uint8_t { duDay, duMonth, duYear };
enum class TTitleType : std::uint8_t { ttSource, ttMainTitle, ttSubTitle, ttFoot, ttAuthor };
enum class TClickType : std::uint8_t { ctClick, ctDblClick, ctRightClick };
enum class TSelectType : std::uint8_t { stLeftAxis, stBottomAxis, stNil, stLegend, stTitle, stSeries, stChart };
enum class TTool : std::uint8_t {
    Move,
    MarkText,
    Select,
    AddLine,
    AddRect,
    AddRadio,
    Delete,
    AddText,
    AddTextArrow,
    AddArrow,
    AddFillRect,
    AddFillRadio,
    AddVRect,
    AddHRect,
    AddVLine,
    AddHLine,
    Big,
    ImgSize,
    Rule
};
// Brush styles: solid, clear and the six hatches.
enum class TBrushStyle : std::uint8_t {
    bsSolid,
    bsClear,
    bsHorizontal,
    bsVertical,
    bsFDiagonal,
    bsBDiagonal,
    bsCross,
    bsDiagCross
};
// Pen styles: solid, dashed, dotted and their mixes, or none.
enum class TPenStyle : std::uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear };

// A font as the chart's properties describe it: face, size in points,
// character set and colour.
struct TFont {
    std::string Name = "新宋体";
    int Size = 9;
    std::uint8_t Charset = gfx::GB2312_CHARSET;
    gfx::Color Color = 0;
    bool Bold = false;

    // The canvas font, turned by `escapement` tenths of a degree.
    gfx::Font gdi(int escapement = 0) const;
    friend bool operator==(const TFont&, const TFont&) = default;
};
// The font of a new control.
TFont ControlFont();
// Selects the font and its colour on the canvas.
void UseFont(gfx::Canvas& ca, const TFont& f, int escapement = 0);
// Height of "你好", the line height of every chart rule.
int LineHeight(gfx::Canvas& ca);
int TextWidth(gfx::Canvas& ca, std::string_view s);
int TextHeight(gfx::Canvas& ca, std::string_view s);

gfx::Pen MakePen(gfx::Color c, int width = 1, TPenStyle style = TPenStyle::psSolid);
gfx::Brush MakeBrush(gfx::Color c, TBrushStyle style = TBrushStyle::bsSolid);

// An object a caller attaches to a point; a label control gives the mark text.
class TChartObject {
public:
    virtual ~TChartObject() = default;
    virtual bool IsLabel() const { return false; }
    virtual std::string Caption() const { return {}; }
};

struct TData {
    double x = 0;
    double xp = 0;
    double y = 0;
    int Arrow = 0;
    double Oldy = 0;
    std::string Text;
    std::string Mark;
    gfx::Rect MarkRc;
    std::string DisMark;
    double DateMark = 0;
    double y1 = 0;
    gfx::Rect RcMark;
    gfx::Rect RcBar;
    std::array<double, 5> HBar{};
    bool IsNull = false;
    bool Visible = false;
    int Centery = 0;
    TChartObject* ob = nullptr;  // the caller's, not owned
    gfx::Region hrgnpie;
    bool ShowLabel = false;
};

struct tSelectImg {
    TSelectType Style = TSelectType::stNil;
    int ID = 0;
    gfx::Rect rc;
    gfx::Rect BottomAxisRc;
    gfx::Rect LegendRc;
};

struct tTwoPoint {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
};

// The shared drawing state of one chart.
struct TChartZm {
    int x2 = 0, x1 = 0, Y1 = 0, Y2 = 0;
    int AxisX1 = 0, AxisX2 = 0, AxisY1 = 0, AxisY2 = 0;
    gfx::Color AxisColor = 0;
    int Space = 0;
    int ImgCount = 0;
    bool HasBottom = false;
    gfx::Color GridColor = 0;
    bool MouseDown = false;
    bool MetaFile = false;
    int rcIndex = 0;
    int Mousex = 0, MouseY = 0;
    bool isDbl = false;
    int mx = 0, my = 0;
    bool BeginEdit = false;
    TLanguage Language = TLanguage::Chinese;
    TFont Font;
    int InitDataCount = 0;
    int PointCount = 0;
    int TotalPointCount = 0;
    std::string DateFormat;
    bool IsHBar = false;
    bool UseTemplate = false;
    bool OneColor = false;
    bool ShowToolbar = false;
    bool IsLabelSe = false;
    tSelectImg SelectImg;
    // The chart image of the pass being drawn: its size.
    int tpWidth = 0;
    int tpHeight = 0;
};

class TAxisBottom;

// One per chart, handed to every chart object.
class TGlobal {
public:
    TGlobal();
    ~TGlobal();
    TAxisBottom& AxBottom() { return *FAxBottom; }
    TChartZm& Chart() { return FChart; }
    std::vector<std::string> Listbt;
    // The rotated font: `font` turned clockwise by `angle` degrees.
    gfx::Font GetVFont(const TFont& font, int angle) const;
    // Message boxes go through here; tests record them.
    std::function<void(const std::string&)> Notify;
    void ShowMessage(const std::string& text) const {
        if (Notify)
            Notify(text);
    }
    // Input boxes go through here (caption, prompt, default); the answer, or
    // the default when cancelled. Without one every answer is the default.
    std::function<std::string(const std::string&, const std::string&, const std::string&)> InputBox;
    std::string AskText(const std::string& caption, const std::string& prompt, const std::string& def) const {
        return InputBox ? InputBox(caption, prompt, def) : def;
    }

private:
    std::unique_ptr<TAxisBottom> FAxBottom;
    TChartZm FChart;
};

struct TImg {
    TImgPosition Position = TImgPosition::ipTop;
    int Bottom = 0;
    int Left = 0;
    int Height = 0;
    int Width = 0;
    int Line0 = 0;
    int BarDataCount = 0;
    int BarSeriesCount = 0;
    bool IsFirst = false;
    int HasSeries = 0;
    bool HasGrid = false;
    bool DrawAxis = false;
    bool HasDrawAxis = false;
    int Top() const { return Bottom - Height; }
};

struct TAxisLeft {
    bool Log = false;
    std::string UnitStr;
    bool AutoBound = false;
    double Maxy = 0;
    double Miny = 0;
    double BaseNumber = 0;
    double CurrentMaxY = 0;
    double CurrentMinY = 0;
    TAxisPosition AxisPosition = TAxisPosition::apLeft;
    bool AutoMin = false;
    bool AutoMax = false;
    bool ShowBaseLine = false;
    int LabelWidth = 0;
    bool AutoStep = false;
    double Step = 0;
    int MinStepCount = 0;
    TImgPosition ImgPosition = TImgPosition::ipTop;
    TSeriesStyle SeStyle = TSeriesStyle::ssPoint;
    std::string Name;
    gfx::Rect rc;
    TScaleStyle MinScaleStyle = TScaleStyle::ssNone;
    TScaleStyle ScaleStyle = TScaleStyle::ssNone;
    TNumberStyle NumberStyle = TNumberStyle::nsNormal;
    int DecimalCount = 0;
    bool KiloBit = false;
    std::string Mark;
    bool HasBlockSeries = false;
    int ScaleCount = 0;
    TFont Font;
    gfx::Color Color = 0;
    std::vector<TData> mBar, mArea;
};

class TAxisBottom {
public:
    double DataMinx = 0, DataMiny = 0, DataMaxx = 0, DataMaxy = 0;
    double CurrentMinx = 0, CurrentMaxx = 0;
    bool AutoStep = false;
    int Step = 0;
    TScaleStyle ScaleStyle = TScaleStyle::ssNone;
    bool AutoBaseUnit = false;
    TDateUnit BaseUnit = TDateUnit::duDay;
    TDateUnit DateUnit = TDateUnit::duDay;
    TNumberStyle NumberStyle = TNumberStyle::nsNormal;
    bool AutoMin = false;
    int MinX = 0;
    bool AutoMax = false;
    int MaxX = 0;
    int MinStepCount = 0;
    TScaleStyle MinScaleStyle = TScaleStyle::ssNone;
    bool ShowBaseLine = false;
    double BaseNumber = 0;
    int DecimalCount = 0;
    bool KiloBit = false;
    int ScaleLength = 0;
    TFont BottomAxisFont;
    std::string Title;
    int XLabelAngle = 0;
    bool XLabelByOrder = false;
    TFont TiTleFont;
    bool AutoLabel = false;
    double MinXMark = 0, MaxXMark = 0;
    int MaxMarkLength = 0;
    std::vector<std::pair<int, int>> LabelRc;

    bool XLabelVertical() const { return XLabelAngle == 90; }
    void SetXLabelVertical(bool v) { XLabelAngle = v ? 90 : 0; }
    // Whether (x1, x2) overlaps a label drawn before; a free span is kept.
    bool IsInLabelRc(int x1, int x2);
};

}  // namespace tzmchart
