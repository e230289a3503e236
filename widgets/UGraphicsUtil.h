#pragma once

// The small drawing types and routines every widget, axis renderer and chart
// line uses: a rect object, point buffers drawn in one call, a number
// renderer, a logarithmic scale, rows of styled text pieces, and routines
// for solid fills, 3D frames, lines, aligned text, gradients, sort arrows
// and point marks. Everything draws on the canvas it is given; pens, brushes
// and fonts are the caller's values. Round is half-to-even, Trunc toward
// zero. Main thread only.

#include "platform/gfx/Canvas.h"
#include "platform/thread/ThreadAffinity.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace widgets {

struct TFPoint {
    double X = 0;
    double Y = 0;
};

struct TGradinetInfo {
    gfx::Color Color = 0;
    int Step = 0;  // a weight (modes 0 and 2) or a number of bands (mode 1)
};
using TGradinetInfoList = std::vector<TGradinetInfo>;
using TColorList = std::vector<gfx::Color>;

struct MtTextItem {
    std::string strText;
    gfx::Color crColor = 0;
    std::optional<gfx::Font> fntText;  // none: keep the selected font
    bool bSpecialWidth = false;        // nWidth was set by the caller
    std::uint32_t dwAlign = 0;         // DrawText flags; 0 means single line
    int nWidth = 0;
};

struct EnhMtTextItem {
    std::string strText;
    gfx::Color crColorText = 0;
    std::optional<gfx::Brush> brushBk;
    std::optional<gfx::Font> fntText;
    bool bBrushTextOnly = false;
    bool bShowHint = false;
    std::string strHint;
    gfx::Color crHint = 0;
    std::optional<gfx::Pen> penBorder;
    int nXOffSet = 0;
    int nYOffSet = 0;
    bool bSpecialWidth = false;
    std::uint32_t dwAlign = 0;
    int nWidth = 0;
};

// A rectangle object with GDI's rect arithmetic.
class TGPRect {
public:
    TGPRect() = default;
    explicit TGPRect(const gfx::Rect& rc) : Frc(rc) {}
    TGPRect(int l, int t, int r, int b) : Frc{l, t, r, b} {}

    int Left() const { return Frc.left; }
    int Top() const { return Frc.top; }
    int Right() const { return Frc.right; }
    int Bottom() const { return Frc.bottom; }
    void SetLeft(int v) { Frc.left = v; }
    void SetTop(int v) { Frc.top = v; }
    void SetRight(int v) { Frc.right = v; }
    void SetBottom(int v) { Frc.bottom = v; }
    int Width() const { return Frc.right - Frc.left; }
    int Height() const { return Frc.bottom - Frc.top; }
    const gfx::Rect& rc() const { return Frc; }
    void SetRc(const gfx::Rect& r) { Frc = r; }

    bool IsRectEmpty() const { return Frc.isEmpty(); }
    bool IsRectNull() const { return Frc == gfx::Rect{}; }
    void SetRectEmpty() { Frc = {}; }
    void CopyRect(const gfx::Rect& r) { Frc = r; }
    bool PtInRect(gfx::Point p) const { return Frc.contains(p); }
    bool EqualRect(const gfx::Rect& r) const { return Frc == r; }
    void InflateRect(int x, int y) { Frc = Frc.inflate(x, y); }
    void DeflateRect(int l, int t, int r, int b);
    void OffsetRect(int x, int y) { Frc = Frc.offset(x, y); }
    void SubtractRect(const gfx::Rect& r) { gfx::subtractRect(Frc, Frc, r); }
    bool IntersectRect(const gfx::Rect& a, const gfx::Rect& b) { return gfx::intersectRect(Frc, a, b); }
    bool UnionRect(const gfx::Rect& a, const gfx::Rect& b) { return gfx::unionRect(Frc, a, b); }

private:
    gfx::Rect Frc;
};

// A point buffer: many polylines stroked with one call; it keeps its
// capacity across Reset and grows by doubling.
class TPolyLines {
public:
    TPolyLines();
    virtual ~TPolyLines() = default;

    // The shared buffer; every user calls Reset before filling it.
    static TPolyLines& GetInstance();

    void Reset();
    void StartPoly();
    // Inline: every point of every MA line of a view passes through it.
    bool AddPoint(gfx::Point p) {
        ++m_nAlloPointCount;
        if (m_nAlloPointCount >= m_nMaxPoint - 1)
            Grow();
        m_aPoints[std::size_t(m_nCurPoint)] = p;
        ++m_nCurPointCount;
        ++m_nCurPoint;
        return true;
    }
    void EndPoly();
    // A closed polyline of five points round the rect.
    void AddRect(const gfx::Rect& r);
    // All finished polylines with the canvas's pen.
    virtual void Draw(gfx::Canvas& dc);

    int Capacity() const { return m_nMaxPoint; }
    int PolyCount() const { return m_nPolyCount; }
    int PointCount() const { return m_nCurPoint; }

protected:
    // Doubles the room for points.
    void Grow();

    std::vector<gfx::Point> m_aPoints;
    std::vector<int> m_aPointsCount;
    int m_nAlloPointCount = 0;
    static constexpr std::size_t kInitialCapacity = 2048;
    int m_nMaxPoint = int(kInitialCapacity);
    int m_nPolyCount = 0;
    int m_nCurPointCount = 0;
    int m_nCurPoint = 0;
    platform::ThreadAffinity FThread;
};

// The same buffer filling its shapes with the canvas's pen and brush.
class TPolygons : public TPolyLines {
public:
    void Draw(gfx::Canvas& dc) override;
};

// A number with separate fonts for its integer and fraction digits.
class TNumRender {
public:
    static TNumRender& GetInstance();

    double Number() const { return FNumber; }
    int Precision() const { return FPrecision; }
    const gfx::Font& FONT() const { return FFONT; }
    const gfx::Font& FONTFLOAT() const { return FFONTFLOAT; }
    void SetNumber(double v) { FNumber = v; }
    void SetPrecision(int v) { FPrecision = v; }
    void SetFONT(const gfx::Font& f) { FFONT = f; }
    void SetFONTFLOAT(const gfx::Font& f) { FFONTFLOAT = f; }

    // dwAlign 0: at (Left, Top); 2: ending at Right; other values: nothing.
    void Draw(gfx::Canvas& dc, const gfx::Rect& rc, std::uint32_t dwAlign);
    // The integer digits with FONT, the fraction digits (no separator) with FONTFLOAT.
    void DrawUnderLine(gfx::Canvas& dc, const gfx::Rect& rc, std::uint32_t dwAlign);

    // The two texts DrawUnderLine draws.
    std::pair<std::string, std::string> UnderLineParts() const;

private:
    int FPrecision = 2;
    double FNumber = 0;
    gfx::Font FFONTFLOAT;
    gfx::Font FFONT;
    platform::ThreadAffinity FThread;
};

class TLogCoordTransUtil {
public:
    // Nothing changes when dZero is 0.
    void SetValues(double dMax, double dMin, double dZero, double dBase);
    double GetLogByValue(double dValue) const;
    // 0 when the power overflows.
    double GetValueByLog(double dLog) const;

    double ValueMax() const { return m_dMax; }
    double ValueMin() const { return m_dMin; }
    double ValueZero() const { return m_dZero; }
    double Max() const { return m_dMaxPercent; }
    double Min() const { return m_dMinPercent; }
    double Length() const { return m_dMaxPercent - m_dMinPercent; }

private:
    double m_dMax = 0;
    double m_dMin = 0;
    double m_dZero = 0;
    double m_dBase = 0;
    double m_dMaxPercent = 0;
    double m_dMinPercent = 0;
};

// A row of text pieces drawn one after the other; the piece that passes the
// row's right edge is cut with an ellipsis and ends the row.
class TMultiText {
public:
    gfx::Rect Rect;
    std::optional<gfx::Brush> m_brushBkgnd;

    void AddText(const MtTextItem& item) { m_lstStrings.push_back(item); }
    void Clear() { m_lstStrings.clear(); }
    const std::vector<MtTextItem>& Items() const { return m_lstStrings; }
    void Draw(gfx::Canvas& dc);

private:
    std::vector<MtTextItem> m_lstStrings;
};

class TEnhanceMultiText {
public:
    gfx::Rect Rect;
    std::optional<gfx::Brush> m_brushBkgnd;
    std::optional<gfx::Brush> m_brushHintBk;

    void AddText(const EnhMtTextItem& item) { m_lstStrings.push_back(item); }
    void Clear() { m_lstStrings.clear(); }
    const std::vector<EnhMtTextItem>& Items() const { return m_lstStrings; }
    void Draw(gfx::Canvas& dc);
    void DrawHint(gfx::Canvas& dc, int nX, int nY, const EnhMtTextItem& item);

private:
    std::vector<EnhMtTextItem> m_lstStrings;
};

// --- routines ------------------------------------------------------------------

// Solid fills (they leave the background colour set to `color`).
void FillRectColor(gfx::Canvas& dc, const gfx::Rect& rc, gfx::Color color);
void FillBoxColor(gfx::Canvas& dc, int x, int y, int cx, int cy, gfx::Color color);
void DrawBox3D(gfx::Canvas& dc, int x, int y, int cx, int cy, gfx::Color c1, gfx::Color c2);
void DrawRect3D(gfx::Canvas& dc, const gfx::Rect& rc, gfx::Color c1, gfx::Color c2);
void DrawRectOutline(gfx::Canvas& dc, const gfx::Rect& rc);
// Sides by flags: 1 left, 2 right, 4 top, 8 bottom.
void DrawRectSides(gfx::Canvas& dc, const gfx::Pen& pen, const gfx::Rect& rc, std::uint32_t flags);
void DrawVertLine(gfx::Canvas& dc, int x, int y1, int y2, const gfx::Pen& pen);
void DrawHorzLine(gfx::Canvas& dc, int y, int x1, int x2, const gfx::Pen& pen);
void DrawSquareMark(gfx::Canvas& dc, const gfx::Rect& rc);
// An 8 x 7 arrow head; pen B stays selected.
void DrawSortArrow(gfx::Canvas& dc, const gfx::Rect& rc, bool up, const gfx::Pen& penA, const gfx::Pen& penB);
// Flags 1 centre, 2 right, 4 vertical centre, 8 bottom; clamp keeps the
// text's origin inside the rect. The text is not clipped.
void DrawAlignedText(gfx::Canvas& dc, const std::string& text, const gfx::Rect& rc, std::uint32_t flags, bool clamp);
void DrawAlignedTextSized(gfx::Canvas& dc, const gfx::Rect& rc, std::uint32_t flags, gfx::Size size, bool clamp,
                          const std::string& text);
// Mode 0: GDI gradient segments; 1: colour bands left to right; other:
// solid blocks left to right.
void GradientFillRect(gfx::Canvas& dc, const gfx::Rect& rc, const TGradinetInfoList& stops, int mode, bool horizontal);
void BuildColorRamp(gfx::Color from, gfx::Color middle, gfx::Color to, TColorList& list, bool split, int count);

void CenterRectInRect(const gfx::Rect& rc, int width, int height, gfx::Rect& out);
void RectCenter(const gfx::Rect& rc, gfx::Point& out);
inline int RectWidth(const gfx::Rect& rc) { return rc.right - rc.left; }
inline int RectHeight(const gfx::Rect& rc) { return rc.bottom - rc.top; }
inline void ClearRect(gfx::Rect& rc) { rc = {}; }
void NormalizeRect(gfx::Rect& rc);
void ClipRectTo(gfx::Rect& rc, const gfx::Rect& bounds);
double RoundToDecimals(int n, double x);
std::string CardinalToStr(std::uint32_t value);
// Round half to even, as the floating-point unit rounds.
int RoundEven(double x);

}  // namespace widgets
