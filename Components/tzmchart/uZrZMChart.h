#pragma once

// TZMChartCore: the chart control without its window. It owns the shared
// state, the chart body (series, axes, plot images) and the five captions,
// keeps the published properties with their defaults, and draws the whole
// chart into a gfx::Canvas: bounds, layout, axes, series, marks, legend.
// The Qt widget (tzmchart_ui) shows what it draws and feeds it the mouse.

#include "Components/tzmchart/UZrAllImg.h"
#include "Components/tzmchart/uZrChartTypes.h"
#include "core/rtti/PublishedClass.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gfx {
class Canvas;
}
namespace platform {
class Clock;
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
    virtual void Redraw();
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
    // The single two-sided bar series (captions of the total and its three
    // parts) and its points.
    bool AddSeriesylBar(const std::string& name, const std::string& total, const std::string& part1,
                        const std::string& part2, const std::string& part3) {
        AllSe().IsYlBar = false;
        const bool added = AllSe().AddSeriesylBar(name, total, part1, part2, part3);
        AllImg().AllFeature.SelectFeatureID = ChartNone;
        return added;
    }
    void AddSeriesDataylBar(const std::string& name, double x, double right1, double right2, double right3, double left,
                            const std::string& xLabel) {
        AllSe().AddSeriesDataylBar(name, x, right1, right2, right3, left, xLabel);
    }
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
    const TFont& SubTitleFont() const { return cSubTitle.Font(); }
    const TFont& FootFont() const { return cFoot.Font(); }
    const TFont& DatasourceFont() const { return cSource.Font(); }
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

    // --- events ----------------------------------------------------------------
    using TClickEvent =
        std::function<void(const std::string& seriesName, double x, double y, const std::string& xLabel, TClickType)>;
    using TObjectClickEvent = std::function<void(const std::string& seriesName, double x, double y,
                                                 const std::string& xLabel, TClickType, TChartObject* ob)>;
    using THintEvent = std::function<void(const std::string& seriesName, double x, double y, const std::string& xLabel,
                                          int mouseX, int mouseY, TChartObject* ob)>;
    TClickEvent OnPtInSeriesClick;
    TObjectClickEvent OnPtInSeriesObjectClick;
    THintEvent OnPtInSeriesHint;
    std::function<void()> OnMaxWindow, OnNormalWindow, OnAfterDraw;

    // --- the mouse and the keyboard (points are chart-image pixels) ---------------
    // The layers the handlers draw on: the chart and the tool overlay. The
    // widget hands its own; tests hand recording canvases.
    void SetCanvases(gfx::Canvas* chart, gfx::Canvas* tool) {
        FChartCa = chart;
        FToolCa = tool;
    }
    // The click timer's clock (the system's by default).
    void SetClock(const platform::Clock* clock) { FClock = clock; }
    static constexpr int kClickDelayMs = 120;
    void SetTool(TTool t);
    enum class TMouseButton : std::uint8_t { Left, Right, Middle };
    void ToolMouseDown(TMouseButton button, int x, int y);
    void ToolMouseMove(int x, int y);
    void ToolMouseUp(TMouseButton button, int x, int y);
    void ToolClick();
    void ToolDblClick();
    // Runs the pending single click once its 120 ms have passed.
    void ClickTimer();
    bool ClickTimerRunning() const { return FClickDue >= 0; }
    int ClickCount() const { return FClickCount; }
    void MouseWheelDown(int x, int y);
    void MouseWheelUp(int x, int y);
    void KeyUp(int key);
    // Point hit test: true when a series was hit.
    bool PtInSeries(int x, int y, bool canSelect, TClickType type);
    void SelectChartElement(int x, int y);
    void RemoveSelection(bool withFeature);
    // The pointer and drawing-tool menus by tag.
    void MenuPointerClick(int tag);
    void MenuBtnFeatureClick(int tag);
    void MenuFeatureClick(int tag);
    // The element menu's caption for the selection.
    std::string SelectMenuCaption() const;
    // Cursor of the tool layer: crDefault 0, crCross -3, crVSplit -15,
    // crSizeAll -22, crHandPoint -21, the "Delete" cursor 5.
    int ToolCursor = 0;
    std::string ToolHint;
    // The pan limit in pixels past the data ends.
    static constexpr int kPanSlack = 10;
    bool IsLaidOut();

    // --- toolbar ---------------------------------------------------------------------
    struct TToolButton {
        int Tag = 0;
        bool Enabled = true;
        std::string Hint;
    };
    static constexpr int kToolButtons = 19;
    std::array<TToolButton, kToolButtons> BtnTool{};
    bool ToolbarEnabled = false;
    // Image positions saved by the several-images button.
    std::vector<TImgPosition> SeImgPosition;
    void EnsureToolbar();
    // The enabling rules, after every axis collection and BtnEnabled write.
    void EnableButtons();
    void SetBtnEnabled(const std::vector<std::string>& v);
    void BtnToolClick(int button);
    // Hints of the buttons for the current language and tags.
    void ApplyLanguageCaptions();

    // --- export ------------------------------------------------------------------
    enum class TPictureKind : std::uint8_t { None, Bmp, Jpg, Emf };
    struct TPictureTarget {
        TPictureKind Kind = TPictureKind::None;
        std::string Path;
    };
    // The format and file of a picture name: ".bmp" appended when it names
    // none of the three; the extensions are found anywhere in the name
    // (letter case aside) but not at its very start.
    static TPictureTarget PictureTarget(const std::string& fileName);
    // The save dialog's name: the chosen filter's extension (1 ".bmp",
    // 2 ".jpg", 3 ".emf") appended when the name has none.
    static std::string SaveDialogName(const std::string& fileName, int filterIndex);
    // The chart drawn again as an enhanced metafile of w x h.
    std::vector<std::uint8_t> RecordEmf(int w, int h);
    // A watermark file, when one is named, shows unless this is switched off.
    bool ShowWater = true;
    std::string WaterFile;

    // What the window adds (the Qt control overrides them); without a window
    // a file name is only kept and the rest does nothing.
    virtual bool SetWaterFile(const std::string& file) {
        WaterFile = file;
        return true;
    }
    virtual void SaveToFile() {}
    virtual void SaveToPictureFile(const std::string& /*fileName*/) {}
    virtual void SaveToClipboard() {}
    virtual void ChartEdit() {}
    // Shows the text as a hint at once, at (x, y) of the control.
    void ShowHint(const std::string& info, int x, int y) { ShowHintText(info, x, y); }

protected:
    enum class TChartMenu : std::uint8_t { MenuFeature, MenuSelectImg, MenuExport };
    // The host's side: pop-ups, the application hint, the feature dialog.
    virtual void PopupMenu(TChartMenu, int /*x*/, int /*y*/) {}
    virtual void ShowHintText(const std::string&, int /*x*/, int /*y*/) {}
    virtual void StartClickTimer(int /*ms*/) {}
    virtual void OpenFeatureDialog() {}
    virtual void NoteEditorChanged() {}
    // Repaints the chart layer with the current bounds.
    virtual void RepaintNow();
    gfx::Canvas* ChartCa() const { return FChartCa; }
    gfx::Canvas* ToolCa() const { return FToolCa; }

private:
    void layoutHBar(gfx::Canvas& ca);
    void layoutYlBar(gfx::Canvas& ca);
    void repaintHBar(gfx::Canvas& ca);
    void repaintYlBar(gfx::Canvas& ca);
    void numberBars(TImg& img, TSeriesStyle ownStyle);
    void rightButton(int x, int y);
    void pointHint(int x, int y);
    void pan(int x, int y);
    void featureDrag(int x, int y);
    void finishFeature(int x, int y);
    void clearFeatureSelection();
    void applyImgSizeRatio(int y);
    void logButton(bool redraw);
    bool btnOff(int i) const { return std::size_t(i) < BtnEnabled.size() && BtnEnabled[std::size_t(i)] == "0"; }
    bool isSpline() const { return FAllImg->AllSe.HasSpLine; }
    bool isYlBar() const { return FAllImg->AllSe.IsYlBar; }

    gfx::Canvas* FChartCa = nullptr;
    gfx::Canvas* FToolCa = nullptr;
    const platform::Clock* FClock = nullptr;
    int FClickCount = 0;
    std::int64_t FClickDue = -1;

private:
    void applyLanguageFonts();
    // The category range reaches one past the last category (upright and
    // side-laid charts alike), so the last one is not drawn on the edge.
    void PadCategoryRange();
    void syncSeriesList();
    void collectAxes();
    void layoutImages(gfx::Canvas& ca, bool& drewAxis);
    int normalCaptions(gfx::Canvas& ca, int& top, int& bottom, int& left, int& right);
    // The captions, then the legend (or no check boxes without one); the legend's width.
    int captionsAndLegend(gfx::Canvas& ca, int& top, int& bottom, int& left, int& right);

    std::unique_ptr<TGlobal> FGlobal;
    std::unique_ptr<TAllImg> FAllImg;
    TTitle cSource, cTitle, cSubTitle, cFoot, cAuthor;
    bool FHasBtn = false;
};

}  // namespace tzmchart
