#pragma once

// The line objects of the chart panes and their manager. A line places its
// points through the pane's mapper or takes pixel records from its owner,
// draws on the canvas it is given and answers a hit test; when selected it
// marks about every 80th pixel of its run with an inverted square. Lines
// draw and hit-test at most the entries their arrays hold, whatever ranges
// they are told. Scheme pens and brushes are read at paint time. The bar
// records of the K-line and intraday charts are declared here.
// Not synchronised: one thread at a time, their chart's.

#include "platform/gfx/Canvas.h"
#include "widgets/UGraphicsUtil.h"
#include "widgets/chart/VirtualCoordinate.h"
#include "widgets/report/CArray.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace widgets {

class TColorMgrEx;
class TGraphicsObject;

// One drawn bar: pixel rows of high, low and the body's lower and upper
// edges, the bar closed at or above its open (bRed) and at or above the
// previous close (bRise), its centre column.
struct TKLineData {
    int nHigh = 0;
    int nLow = 0;
    int nTop = 0;
    int nBottom = 0;
    bool bRed = false;
    bool bRise = false;
    int XPos = 0;
    int nRectStyle = 0;  // 1 rise pen, 2 drop pen for the wick of the fast drawing
};
using KDataArray = std::vector<TKLineData>;
using PKDataArray = KDataArray*;

struct TCircleData {
    int X = 0;
    int Y = 0;
    gfx::Color Color = 0;
    int Tag = 0;
    int Radius = 0;
};

struct TAmericaData {
    int nHigh = 0;
    int nLow = 0;
    int nClose = 0;
    int XPos = 0;
};

struct TMACDBarData {
    int X = 0;
    int YBase = 0;
    int YValue = 0;
    double Value = 0;
};

struct TTWRData {
    int X = 0;
    int Y1 = 0;
    int Y2 = 0;
    int Y3 = 0;
};

// The close and open rows of a bar.
inline int CloseRow(const TKLineData& d) { return d.bRed ? d.nBottom : d.nTop; }
inline int OpenRow(const TKLineData& d) { return d.bRed ? d.nTop : d.nBottom; }

// The bars as their pixel columns show them: bars that share a column (more
// bars in view than columns) become one record with the highest high, the
// lowest low, the first bar's open and the last bar's close, red when that
// close stands level with or above that open, and the last bar's rise and
// wick pen; a bar alone in its column passes as it is. `out` is replaced.
void FoldColumns(std::span<const TKLineData> bars, KDataArray& out);

// A point buffer whose points can be read back (hit tests, marks).
class TPointBuffer : public TPolyLines {
public:
    int Count() const { return m_nCurPoint; }
    gfx::Point At(int i) const { return m_aPoints[static_cast<std::size_t>(i)]; }
};

class TLine {
public:
    explicit TLine(TGraphicsObject* AOwner);
    virtual ~TLine() = default;
    TLine(const TLine&) = delete;
    TLine& operator=(const TLine&) = delete;

    virtual void Draw(gfx::Canvas& dc) { (void)dc; }
    virtual bool InSelectRange(gfx::Point ptMouse) const {
        (void)ptMouse;
        return false;
    }

    TColorMgrEx* m_colorMgr = nullptr;
    // The line's pen; none: the canvas's current pen.
    std::optional<gfx::Pen> Pen;
    std::uint32_t ID = 0;
    bool Visible = true;
    bool Selected = false;
    TVirtualCoordinate* VC = nullptr;

    // The step of the selection marks: about one every 80 pixels.
    int MarkStep() const;

protected:
    gfx::Color SchemeColor(const char* key) const;
    gfx::Pen SchemePen(const char* key) const;
    gfx::Brush SchemeBrush(const char* key) const;
    // Marks points 0, n, 2n ... of count points (pointAt(j) gives point j).
    template <class F>
    void DrawSelMarks(gfx::Canvas& dc, int count, F pointAt) const;
    void MarkAt(gfx::Canvas& dc, gfx::Point p) const;
};

template <class F>
inline void TLine::DrawSelMarks(gfx::Canvas& dc, int count, F pointAt) const {
    if (!Selected || !VC || count <= 0)
        return;
    const int n = MarkStep();
    // The scheme's background pen, inverting what lies under it.
    gfx::ScopedPen pen(dc, gfx::Pen::solid(SchemeColor("HQC_BACKGD")));
    gfx::ScopedRop rop(dc, gfx::Rop2::NotXor);
    for (int j = 0; j <= (count - 1) / n; ++j)
        MarkAt(dc, pointAt(j * n));
}

class TMinuteLine : public TLine {
public:
    static constexpr int kMaxMinutes = 1441;
    using TLine::TLine;
    void Draw(gfx::Canvas& dc) override;
    bool InSelectRange(gfx::Point ptMouse) const override;

    bool IsFilterZeroPoint = false;
    std::array<double, kMaxMinutes> m_data{};
    int m_nLength = 0;

protected:
    int Length() const { return std::clamp(m_nLength, 0, kMaxMinutes); }
};

class TVolumeLine : public TMinuteLine {
public:
    using TMinuteLine::TMinuteLine;
    void Draw(gfx::Canvas& dc) override;
    bool InSelectRange(gfx::Point ptMouse) const override;
};

enum class KLineTypes { ktCandle = 0, ktAmerican = 1, ktSingle = 2 };

class TKLine : public TLine {
public:
    using TLine::TLine;
    void Draw(gfx::Canvas& dc) override;
    // The same pictures bar by bar, then the selection marks.
    void DrawFast(gfx::Canvas& dc);
    bool InSelectRange(gfx::Point ptMouse) const override;

    bool IsDrawRiseRange = false;
    // The candles' rise and drop pen width over the scheme's (0: the scheme's).
    int CandlePenWidth = 0;
    KLineTypes m_lineType = KLineTypes::ktCandle;
    const KDataArray* m_pdata = nullptr;
    int m_nBegin = 0;
    int m_nLen = 0;
    int m_nKLineWidth = 0;

private:
    // The bars to draw: m_nBegin .. m_nBegin + m_nLen - 1, within the array.
    int First() const;
    int End() const;
    void DrawCandles(gfx::Canvas& dc);
    void DrawAmerican(gfx::Canvas& dc);
    void DrawCloseLine(gfx::Canvas& dc);
    void DrawCandlesFast(gfx::Canvas& dc);
    void DrawAmericanFast(gfx::Canvas& dc);
    bool HitTestBars(gfx::Point pt) const;
    bool HitTestCloseLine(gfx::Point pt) const;
    gfx::Pen CandlePen(const char* key) const;
    // The bars to draw, a record per pixel column.
    std::span<const TKLineData> Columns();

    KDataArray m_columns;  // what Columns() folded last
};

class TNormalKLine : public TLine {
public:
    using TLine::TLine;
    void Draw(gfx::Canvas& dc) override;
    bool InSelectRange(gfx::Point ptMouse) const override;

    TPointBuffer m_polylines;
    int m_nLength = 0;
    std::vector<double> m_aParam;
};

class TCircleLine : public TLine {
public:
    using TLine::TLine;
    void Draw(gfx::Canvas& dc) override;
    bool InSelectRange(gfx::Point ptMouse) const override;

    CArray<TCircleData> m_data{true};
    int m_nBegin = 0;
    int m_nLen = 0;
};

class TAmericanLine : public TLine {
public:
    using TLine::TLine;
    void Draw(gfx::Canvas& dc) override;
    bool InSelectRange(gfx::Point ptMouse) const override;

    CArray<TAmericaData> m_data{true};
    int m_nBegin = 0;
    int m_nLen = 0;
    int m_nLineWidth = 0;
};

// The lines of a pane under their IDs, drawn in the order they were added.
class TLineMgr {
public:
    TLineMgr() = default;
    ~TLineMgr() { Clear(); }
    TLineMgr(const TLineMgr&) = delete;
    TLineMgr& operator=(const TLineMgr&) = delete;

    // False, and the caller keeps the line, when the ID is held.
    bool AddLine(std::uint32_t dwID, TLine* line, bool bShow, bool bAutoDestroy);
    void RemoveLine(std::uint32_t dwID);
    void Clear();
    TLine* GetLineByID(std::uint32_t dwID) const;
    TLine* GetLineByOrder(int nLine) const;
    bool IsLineVisibleByID(std::uint32_t dwID) const;
    bool IsLineVisibleByOrder(int nLine) const;
    void SetLineVisibleByID(std::uint32_t dwID, bool bVisible);
    int LineCount() const { return static_cast<int>(m_lstLinesByOrder.size()); }
    void Draw(gfx::Canvas& dc);

private:
    struct Entry {
        TLine* line;
        bool autoDestroy;
    };
    // Keyed by the ID's decimal text, sorted as text.
    std::map<std::string, Entry> m_lstLines;
    std::vector<Entry> m_lstLinesByOrder;
};

}  // namespace widgets
