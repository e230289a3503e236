#pragma once

// The chart body: the series and axis collections, the plot images, and the
// value axes' scale and drawing of the vertical layout.

#include "Components/tzmchart/uZrAllAxis.h"
#include "Components/tzmchart/uZrAllSeries.h"
#include "Components/tzmchart/uZrFeature.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gfx {
class Canvas;
}

namespace tzmchart {

// The unit text cut into columns of n bytes of the double-byte code page; a
// column that would split a wide character makes n one smaller (or 2 when n
// is 1) for it and the columns after it.
std::vector<std::string> UnitTextColumns(std::string_view text, int n);

class TAllImg {
public:
    explicit TAllImg(TGlobal& gb) : GB(gb), AllSe(gb), AllAx(gb), AllFeature(gb) {}

    TImg* CurrentImg = nullptr;
    TGlobal& GB;
    double Scale = 1;
    double OldScale = 0;
    TZrAllSeries AllSe;
    TAllAxis AllAx;
    TZrAllFeature AllFeature;
    std::vector<TImg> Img;

    // Rebuilds the plot images, one per image position a series uses.
    void GetImgCount();
    void AddImg(TImgPosition p);
    TImg* GetCurrentImg(int x, int y);
    std::string GetDataHint(int x, int y, TSeriesStyle style);

    // --- selection, marks and pointer tools -------------------------------------
    // Frames the selected element on the tool overlay; Clear draws it in white.
    void DrawSelectImg(gfx::Canvas& ca);
    void ClearSelectImg(gfx::Canvas& ca);
    // The mark-text tool: asks for the text of the point at (x, y); true when
    // a point was hit.
    bool AddMarkText(int x, int y);
    // The full x label of a shortened vertical label under the pointer.
    std::string GetAllMark(int x, int y);
    // IDs of the series a drawing gesture starts in, as decimal texts.
    void GetListSeID(TTool tool, std::vector<std::string>& listSeid);
    // The rubber band of a drawing tool while the button is down.
    void ChartMouseMove(int X, int Y, TTool tool, gfx::Canvas& ca);
    enum class TCursorKind : std::uint8_t { Default, VSplit };
    // The ruler and the area-size cursor while no button is down.
    TCursorKind MouseMoveNoDown(int x, int y, TTool tool, gfx::Canvas& ca);

    // --- user drawings (features) ------------------------------------------------
    // The feature's area and working axis from its first visible series with
    // data; false (and hidden) when none is shown.
    bool GetFeaturePosition(int featureId);
    // The feature's pixels from its data coordinates.
    void FeaturePixels(TFeature& f);
    void ChangeFeatureData(TFeature& f);
    // The data value at pixel y (x in a horizontal-bar chart) on the feature's axis.
    double GetFeaturey(int y, const TFeature& f);
    // Ends a drawing gesture: the new feature (or ChartNone).
    int AddFeature(TTool tool);
    void DrawFeature(gfx::Canvas& chart, gfx::Canvas& tool, TTool ftool);
    void DrawFeatureOne(gfx::Canvas& chart, gfx::Canvas& tool, int index, TTool ftool);
    void DrawCurrentFeature(int i, int x1, int y1, int x2, int y2, TTool ftool, gfx::Canvas& chart, gfx::Canvas& tool);
    void DrawTextFeature(gfx::Canvas* target, int index, bool isTool, bool isText, gfx::Canvas& chart,
                         gfx::Canvas& tool);
    void SetTextFeature(gfx::Canvas& chart, gfx::Canvas& tool, TTool ftool);
    void EditLine(gfx::Canvas& tool, TFeature& f, int x, int y);
    void EditArea(gfx::Canvas& tool, TFeature& f, int x, int y, gfx::Canvas& chart);
    // The note editor over a note: its position and size for `extra` lines.
    void PlaceNoteEditor(gfx::Canvas& chart, TFeature& f, int extra, int panelHeight);

    // --- value axes -----------------------------------------------------------
    bool DrawPageAxis(int axIndex, int imgId, gfx::Canvas& ca);
    // A category range that starts at 0 starts one below it (none for area
    // charts, which start at their first category).
    void applyCategoryMargin();
    TAxisLeft DrawAxis(int axIndex, int imgId, gfx::Canvas& ca);
    TAxisLeft DrawAxisNoLog(int axIndex, int imgId, gfx::Canvas& ca);
    void DrawLeftAxis(int multi, TAxisLeft& ax, int x0, int imgId, gfx::Canvas& ca);
    TAxisLeft DrawAxisLog(int axIndex, TImg& img, gfx::Canvas& ca);
    void DrawLeftAxisLog(TAxisLeft& ax, int x0, TImg& img, gfx::Canvas& ca);
    void DrawLeftScaleLine(gfx::Canvas& ca, const TImg& img, const TAxisLeft& ax, int x0, int y, bool isMin);
    void DrawBaseLine(const TAxisLeft& ax, const TImg& img, gfx::Canvas& ca);
    void DrawBottomAxis(int axIndex, const TImg& img, gfx::Canvas& ca);
    // Value axes lying along the images of horizontal-bar and two-sided bar
    // charts, and their category edges.
    TAxisLeft DrawLeftAxisHBar(TAxisLeft ax, TImg& img, gfx::Canvas& ca);
    // The logarithmic variant; the axis's bounds are log10 values.
    void DrawLeftAxisLogHBar(const TAxisLeft& ax, TImg& img, gfx::Canvas& ca);
    TAxisLeft DrawLeftAxisylBar(TAxisLeft ax, TImg& img, gfx::Canvas& ca);
    void DrawBottomAxisHBar(const TAxisLeft& ax, gfx::Canvas& ca);
    void DrawBottomAxisylBar(int axIndex, gfx::Canvas& ca);

private:
    const TImg* featureImg(const TFeature& f) const;
    const TAxisLeft* featureAxis(const TFeature& f) const;
    void drawFeatureShape(gfx::Canvas& ca, const TFeature& f, bool overlay);
    bool splineLook() const { return AllSe.HasSpLine; }
    bool labelFits(const TAxisLeft& ax, const TImg& img, int ty, gfx::Canvas& ca) const;
    int labelX(const TAxisLeft& ax, int x0, int textWidth) const;
    // A grid line from the axis at x0 to the opposite edge of the plot.
    void drawGridLine(gfx::Canvas& ca, const TAxisLeft& ax, int x0, int y);
    void drawSelectShapes(gfx::Canvas& ca, gfx::Color color, bool insideTest);
    void drawToolShape(gfx::Canvas& ca, TTool tool, int x2, int y2);
    void drawRuler(gfx::Canvas& ca, bool erase);
    void drawUnitText(const TAxisLeft& ax, const TImg& img, gfx::Canvas& ca);
    const TZrSeries* firstSeries() const { return AllSe.Series.empty() ? nullptr : AllSe.Series.front().get(); }
};

}  // namespace tzmchart
