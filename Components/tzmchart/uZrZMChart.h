#pragma once

// TZMChartCore: the chart control without its window. It owns the shared
// state, the chart body (series, axes, plot images) and the five captions,
// keeps the published properties with their defaults, and draws the whole
// chart into a gfx::Canvas: bounds, layout, axes, series, marks, legend.
// The Qt widget (tzmchart_ui) shows what it draws and feeds it the mouse.

#include "Components/tzmchart/UZrAllImg.h"
#include "Components/tzmchart/uZrChartTypes.h"
#include "core/rtti/PublishedClass.h"

#include <memory>
#include <string>
#include <vector>

namespace gfx {
class Canvas;
}

namespace tzmchart {

class TTitle {
public:
    explicit TTitle(TGlobal& gb, TTitleType type) : TitleType(type), GB(gb) {}
    std::string Text;
    const TFont& Font() const { return FFont; }
    // Copies the font and applies the language rule: Chinese charset 134 and
    // at least 9 points, English "MS Sans Serif", charset 0, at least 8.
    void SetFont(const TFont& f);
    TAlignZM Align = TAlignZM::alLeft;
    int X = 0, Y = 0;
    TTitleType TitleType;
    int Endx = 0, Startx = 0;
    TDataSourcePosition Position = TDataSourcePosition::dpLeftTop;
    int Height = 0;
    int StartY = 0, EndY = 0;
    TGlobal& GB;
    void Draw(gfx::Canvas& ca);
    // The author font's size is set after the rule (it may stay below it).
    void SetFontSizeRaw(int size) { FFont.Size = size; }

private:
    TFont FFont;
};

class TZMChartCore : public core::rtti::TPublished {
public:
    TZMChartCore();
    ~TZMChartCore() override;
    std::string_view ClassName() const override { return "TZMChart"; }
    // Draws on the control's own surface; the core alone has none.
    virtual void Redraw() {}
    // The test collection "aa" and the focus event: published, no behaviour.
    void* aa = nullptr;
    void* OnGetFocus = nullptr;
    TZMChartCore(const TZMChartCore&) = delete;
    TZMChartCore& operator=(const TZMChartCore&) = delete;

    TGlobal& GB() { return *FGlobal; }
    TAllImg& AllImg() { return *FAllImg; }
    TZrAllSeries& AllSe() { return FAllImg->AllSe; }
    TAllAxis& AllAx() { return FAllImg->AllAx; }
    TAxisBottom& AxBottom() { return FGlobal->AxBottom(); }
    TChartZm& Chart() { return FGlobal->Chart(); }

    // --- methods ---------------------------------------------------------------
    bool AddSeries(const std::string& name, TImgPosition ip, TAxisPosition ap, TSeriesStyle style, gfx::Color lineColor,
                   gfx::Color areaColor, bool isXLabelDate);
    void AddSeriesData(const std::string& name, double x, double y, const std::string& xLabel, bool isNull);
    void AddSeriesDataObject(const std::string& name, double x, double y, const std::string& xLabel, bool isNull,
                             TChartObject* ob);
    void AddSeriesDataBlock(const std::string& name, double x, double y, int arrow, const std::string& xLabel,
                            bool isNull);
    void DeleteSeriesData(const std::string& name) { AllSe().DeleteSeriesData(name); }
    void DeleteAllSeries();
    void DeleteSeries(const std::string& name);
    // False for an unknown name (nothing repaints).
    bool ShowSeries(const std::string& name, bool visible);
    void AddImageMark(const std::string& s, const std::string& l, int i) { AllSe().AddImageMark(s, l, i); }
    void DeleteAllImageMark() { AllSe().DeleteAllImageMark(); }
    // Bounds, snapshot and a full repaint into `ca`.
    void Draw(gfx::Canvas& ca);
    void RepaintChart(gfx::Canvas& ca);
    void ClearChart(gfx::Canvas& ca);
    void LayoutChart(gfx::Canvas& ca);
    void InitChart();

    // --- properties ---------------------------------------------------------------
    int MarginLeft = 5, MarginRight = 5, MarginTop = 10, MarginBottom = 10;
    TTool Tool = TTool::Move;
    gfx::Color BackColor = 0xFFFFFF;
    bool BarOverlap = false;
    bool EnableSetup = true;
    // The high-and-low-points button: marks only at the highest and lowest point.
    bool ShowHighLow = false;
    int HintSecond = 3;
    bool HasBtn() const { return FHasBtn; }
    void SetHasBtn(bool) {}
    std::vector<std::string> BtnEnabled;

    void SetTitle(const std::string& s) { cTitle.Text = s; }
    const std::string& Title() const { return cTitle.Text; }
    void SetSubTitle(const std::string& s) { cSubTitle.Text = s; }
    const std::string& SubTitle() const { return cSubTitle.Text; }
    void SetFoot(const std::string& s) { cFoot.Text = s; }
    const std::string& Foot() const { return cFoot.Text; }
    void SetAuthor(const std::string& s) { cAuthor.Text = s; }
    const std::string& Author() const { return cAuthor.Text; }
    void SetDataSource(const std::string& s) { cSource.Text = s; }
    const std::string& DataSource() const { return cSource.Text; }
    void SetTitleFont(const TFont& f) { cTitle.SetFont(f); }
    const TFont& TitleFont() const { return cTitle.Font(); }
    void SetSubTitleFont(const TFont& f) { cSubTitle.SetFont(f); }
    void SetFootFont(const TFont& f) { cFoot.SetFont(f); }
    void SetAuthorFont(const TFont& f) { cAuthor.SetFont(f); }
    const TFont& AuthorFont() const { return cAuthor.Font(); }
    void SetDatasourceFont(const TFont& f) { cSource.SetFont(f); }
    void SetDatasourcePosition(TDataSourcePosition p) { cSource.Position = p; }
    TDataSourcePosition DatasourcePosition() const { return cSource.Position; }
    void SetTitleAlign(TAlignZM a) { cTitle.Align = cSubTitle.Align = a; }
    TAlignZM TitleAlign() const { return cTitle.Align; }
    void SetLanguage(TLanguage l) { Chart().Language = l; }
    TLanguage Language() { return Chart().Language; }
    // Copied into the collection and every series.
    void SetLegendFont(const TFont& f);
    // True when the chart has been drawn with data and should repaint now.
    bool SetLegendVisible(bool v);

    TTitle& Caption(TTitleType t);
    // Caption rectangles of the last layout, for selection.
    std::vector<TTitle*> ZmTitle;

private:
    void applyLanguageFonts();
    void syncSeriesList();
    void collectAxes();
    void layoutImages(gfx::Canvas& ca, bool& drewAxis);
    int normalCaptions(gfx::Canvas& ca, int& top, int& bottom, int& left, int& right);

    std::unique_ptr<TGlobal> FGlobal;
    std::unique_ptr<TAllImg> FAllImg;
    TTitle cSource, cTitle, cSubTitle, cFoot, cAuthor;
    bool FHasBtn = false;
    struct Snapshot {
        TSeriesStyle Style;
        TImgPosition ImgPosition;
        TAxisPosition AxisPosition;
        bool Visible;
        bool Log;
    };
    std::vector<Snapshot> FirstSe;
};

}  // namespace tzmchart
