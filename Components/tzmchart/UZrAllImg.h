#pragma once

// The chart body: the series and axis collections, the plot images, and the
// value axes' scale and drawing of the vertical layout.

#include "Components/tzmchart/uZrAllAxis.h"
#include "Components/tzmchart/uZrAllSeries.h"

#include <memory>
#include <vector>

namespace gfx {
class Canvas;
}

namespace tzmchart {

class TAllImg {
public:
    explicit TAllImg(TGlobal& gb) : GB(gb), AllSe(gb), AllAx(gb) {}

    TImg* CurrentImg = nullptr;
    TGlobal& GB;
    double Scale = 1;
    double OldScale = 0;
    TZrAllSeries AllSe;
    TAllAxis AllAx;
    std::vector<TImg> Img;

    // Rebuilds the plot images, one per image position a series uses.
    void GetImgCount();
    void AddImg(TImgPosition p);
    TImg* GetCurrentImg(int x, int y);
    std::string GetDataHint(int x, int y, TSeriesStyle style);

    // --- value axes -----------------------------------------------------------
    bool DrawPageAxis(int axIndex, int imgId, gfx::Canvas& ca);
    TAxisLeft DrawAxis(int axIndex, int imgId, gfx::Canvas& ca);
    TAxisLeft DrawAxisNoLog(int axIndex, int imgId, gfx::Canvas& ca);
    void DrawLeftAxis(int multi, TAxisLeft& ax, int x0, int imgId, gfx::Canvas& ca);
    TAxisLeft DrawAxisLog(int axIndex, TImg& img, gfx::Canvas& ca);
    void DrawLeftAxisLog(TAxisLeft& ax, int x0, TImg& img, gfx::Canvas& ca);
    void DrawLeftScaleLine(gfx::Canvas& ca, const TImg& img, const TAxisLeft& ax, int x0, int y, bool isMin);
    void DrawBaseLine(const TAxisLeft& ax, const TImg& img, gfx::Canvas& ca);
    void DrawBottomAxis(int axIndex, const TImg& img, gfx::Canvas& ca);

private:
    bool splineLook() const { return AllSe.HasSpLine; }
    bool labelFits(const TAxisLeft& ax, const TImg& img, int ty, gfx::Canvas& ca) const;
    int labelX(const TAxisLeft& ax, int x0, int textWidth) const;
    // A grid line from the axis at x0 to the opposite edge of the plot.
    void drawGridLine(gfx::Canvas& ca, const TAxisLeft& ax, int x0, int y);
    void drawUnitText(const TAxisLeft& ax, const TImg& img, gfx::Canvas& ca);
    const TZrSeries* firstSeries() const { return AllSe.Series.empty() ? nullptr : AllSe.Series.front().get(); }
};

}  // namespace tzmchart
