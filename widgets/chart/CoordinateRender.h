#pragma once

// The axis renderers of the chart panes: the value axis on the plot's right
// edge with its labels, the horizontal and vertical grid. A linear axis with
// three graduation modes, percent labels and a divisor box
// (TKLineCoordinateRender), a logarithmic axis (TKLineLogCoordinateRender),
// a percentage axis round a reference price (TKLinePercent2CoordinateRender)
// and the round units and amount texts of volume axes
// (TVolumeCoordinateRender). Pens, colours and fonts are read from the
// scheme at paint time, so a style change shows at the next paint. Nothing
// is drawn without a mapper. Not synchronised: one thread at a time, its
// chart's.

#include "platform/gfx/Canvas.h"
#include "widgets/chart/VirtualCoordinate.h"

#include <array>
#include <string>
#include <vector>

namespace quotedata {
class TZrHQFormatItem;
}

namespace widgets {

class TColorMgrEx;
class TGraphicsObject;
class TLogCoordTransUtil;

enum class eIndexGraduationType { eFixGraduation = 0, eFixCount = 1, eRoundGraduation = 2 };

class TCoordinateRenderBase {
public:
    static constexpr int kMaxVLines = 201;

    // The scheme is the owner widget's (none: black on black).
    explicit TCoordinateRenderBase(TGraphicsObject* AOwner);
    virtual ~TCoordinateRenderBase() = default;

    TVirtualCoordinate* VC() const { return FVC; }
    void SetVC(TVirtualCoordinate* v) { FVC = v; }
    const gfx::Rect& rcDraw() const { return FrcDraw; }
    void SetrcDraw(const gfx::Rect& r) { FrcDraw = r; }
    int Offset() const { return FOffset; }
    void SetOffset(int v) { FOffset = v; }
    // The x of the vertical grid lines; entry 0 is never drawn.
    std::array<int, kMaxVLines> m_data{};
    int m_nVLIneCount = 0;

    void DrawVGraduation(gfx::Canvas& dc);

    // The labels' font (GDI manager id) and the scheme key of the grid pen;
    // a grid in the background's colour hides the grid.
    void SetAxisFont(int id) { m_axisFont = id; }
    std::string GridColorKey = "HQC_DOTLINE";

protected:
    gfx::Pen BorderPen() const;
    gfx::Pen GridPen() const;
    gfx::Color Color(const char* key) const;
    gfx::Font CacheFont(int id) const;
    // The border pen, the label colour, the axis font and the axis line.
    void BeginAxis(gfx::Canvas& dc, int fontId);
    void HLine(gfx::Canvas& dc, int y, int x1, int x2);

    TColorMgrEx* m_scheme = nullptr;
    TVirtualCoordinate* FVC = nullptr;
    gfx::Rect FrcDraw;
    int FOffset = 0;
    int m_axisFont = 7;
};

class TKLineCoordinateRender : public TCoordinateRenderBase {
public:
    explicit TKLineCoordinateRender(TGraphicsObject* AOwner) : TCoordinateRenderBase(AOwner) {}

    void Draw(gfx::Canvas& dc);
    void DrawFixCount(gfx::Canvas& dc);
    void DrawFixGraduation(gfx::Canvas& dc);
    void DrawRoundGraduation(gfx::Canvas& dc);
    void DrawDivValue(gfx::Canvas& dc);

    int LineCount() const { return FLineCount; }
    // At least 1: a count of 0 (or less) is refused and answers false.
    bool SetLineCount(int v);
    bool PercentCoord = false;
    double PercentZeroRef = 0;
    int Percent = 0;
    double DivValue = 1.0;
    eIndexGraduationType IndexGraduationType = eIndexGraduationType::eFixCount;
    bool FormatWithUnit = false;
    // The value step of the round mode (0: every line on the top row).
    double RoundGraduation = 0;
    const quotedata::TZrHQFormatItem* FormatItem = nullptr;
    bool DrawZero = false;
    std::vector<double> m_refLine;

    // A label's text.
    std::string FormatValue(double value) const;

private:
    void Label(gfx::Canvas& dc, int y, const std::string& text, int lift = 0);
    std::string PercentLabel(double value) const;
    void DrawSteps(gfx::Canvas& dc, double step, bool roundMode);

    int FLineCount = 3;
};

class TKLineLogCoordinateRender : public TCoordinateRenderBase {
public:
    explicit TKLineLogCoordinateRender(TGraphicsObject* AOwner) : TCoordinateRenderBase(AOwner) { m_axisFont = 4; }

    void Draw(gfx::Canvas& dc);
    const TLogCoordTransUtil* LogUtil = nullptr;
};

class TKLinePercent2CoordinateRender : public TCoordinateRenderBase {
public:
    explicit TKLinePercent2CoordinateRender(TGraphicsObject* AOwner) : TCoordinateRenderBase(AOwner) {}

    void Draw(gfx::Canvas& dc);
    // The price that is 0 %.
    double ZeroRef = 0;
    // The percent step found by the last Draw (0: only the 0 % line).
    int LastStep() const { return m_lastStep; }

private:
    int m_lastStep = 0;
};

class TVolumeCoordinateRender {
public:
    // |d| of 1e8 or more in 亿, of 1e4 or more in 万, with iPoint decimals.
    static std::string FormateAmount(double d, int iPoint);
    // Leaves both outputs alone when no unit fits (values of 5 or less).
    static void GetRoundUnit(double dValue, double& dHighRange, double& dUnit);
    // A high range of three equal round steps.
    static void GetRoundVolume(double dValue, double& dHighRange, double& dUnit);
};

}  // namespace widgets
