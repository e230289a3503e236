// The chart and its panes: settings, layout, paint order and hit tests.
#include "kovra/chart/ZrKovraChart.h"

#include <algorithm>
#include <cmath>

#include "kovra/core/ZrKovraDates.h"
#include "platform/text/Text.h"

namespace kovra {

// --- sub-charts ---------------------------------------------------------------------

TZrKovraSubChart::TZrKovraSubChart(TZrKovraChart* AParent)
    : Parent(AParent),
      LeftAxis(std::make_unique<TZrKovraVerticalAxis>(this, TZrKovraAxisType::atLeft)),
      RightAxis(std::make_unique<TZrKovraVerticalAxis>(this, TZrKovraAxisType::atRight)) {}

TZrKovraSubChart::~TZrKovraSubChart() = default;

// Destroys the pane's series, so no pointer to one may be kept across this call. The chart type
// comes from the user profile, or is a line chart when there is no parent or profile.
void TZrKovraSubChart::Initialize() {
    Datas.clear();
    const TZrKovraProfile* p = Parent ? Parent->UserProfile : nullptr;
    ChartType = p ? p->GraphType : TZrKovraChartType::ctLine;
}

// Searches by pointer identity. Null means the series is not in this pane, which the chart's own
// DeleteASeries uses to go on to the next one. The series handed back still has Parent set to this
// pane.
std::unique_ptr<TZrKovraSeries> TZrKovraSubChart::DeleteASeries(TZrKovraSeries* ASeries) {
    for (auto it = Datas.begin(); it != Datas.end(); ++it)
        if (it->get() == ASeries) {
            // Ownership is moved out first; erasing the element while it still held the series
            // would destroy it.
            std::unique_ptr<TZrKovraSeries> out = std::move(*it);
            Datas.erase(it);
            return out;
        }
    return nullptr;
}

// The argument must not be null. The reference returned stays good when the list grows or is
// sorted, because only the owning pointers move, and ends when the series is removed.
TZrKovraSeries& TZrKovraSubChart::AddSeries(std::unique_ptr<TZrKovraSeries> ASeries) {
    ASeries->Parent = this;
    Datas.push_back(std::move(ASeries));
    return *Datas.back();
}

// Counts by IsNeedDraw, not by the Visible flag alone. The chart skips a pane with a count of 0
// both when it measures labels and when it shares out the height.
int TZrKovraSubChart::GetVisibleSeriesCount() const {
    return static_cast<int>(std::count_if(Datas.begin(), Datas.end(), [](const auto& s) { return s->IsNeedDraw(); }));
}

void TZrKovraSubChart::SortSeriesByPlotOrder() {
    // Stable, so series with equal PlotOrder keep their present order. List order matters later:
    // it sets the paint order within a kind, the bars' places within a group and which stacked
    // series decides the axis.
    std::stable_sort(Datas.begin(), Datas.end(),
                     [](const auto& a, const auto& b) { return a->PlotOrder < b->PlotOrder; });
}

bool TZrKovraSubChart::IsShowLeftAxis() const {
    return std::any_of(Datas.begin(), Datas.end(),
                       [](const auto& s) { return s->Visible && s->AxType == TZrKovraAxisType::atLeft; });
}

bool TZrKovraSubChart::IsShowRightAxis() const {
    return std::any_of(Datas.begin(), Datas.end(),
                       [](const auto& s) { return s->Visible && s->AxType == TZrKovraAxisType::atRight; });
}

// Gives -1 without a parent and also for a pane the chart has not yet put in its list.
int TZrKovraSubChart::SubChartIndex() const {
    if (!Parent)
        return -1;
    for (std::size_t i = 0; i < Parent->SubCharts.size(); ++i)
        if (Parent->SubCharts[i].get() == this)
            return static_cast<int>(i);
    return -1;
}

// Only the stacked type reaches into the series: all of them, hidden ones too, become stacked bars
// on the left axis. Any other type is just stored, and the series keep the type and axis they
// have.
void TZrKovraSubChart::SetChartType(TZrKovraChartType AType) {
    ChartType = AType;
    if (AType == TZrKovraChartType::ctStackedBar)
        for (auto& s : Datas) {
            s->SetSeriesType(TZrKovraSeriesType::stStackedBar);
            s->AxType = TZrKovraAxisType::atLeft;
        }
}

// Hidden stacked series do not decide the axis but are moved along with the rest, so showing one
// later does not split the stack. With no visible stacked series nothing changes.
void TZrKovraSubChart::FixStackedAxis() {
    const TZrKovraSeries* first = nullptr;
    for (const auto& s : Datas)
        if (s->Visible && s->SeriesType == TZrKovraSeriesType::stStackedBar) {
            first = s.get();
            break;
        }
    if (!first)
        return;
    for (auto& s : Datas)
        if (s->SeriesType == TZrKovraSeriesType::stStackedBar)
            s->AxType = first->AxType;
}

// Starts from the longest visible bar series and then looks at the date range. The bottom axis
// must already be prepared for this paint, since its mode, step and range are read here.
int TZrKovraSubChart::PeriodCount() const {
    int N = 0;
    for (const auto& s : Datas)
        if (s->Visible && s->SeriesType == TZrKovraSeriesType::stBar && !s->Datas.empty())
            N = std::max(N, static_cast<int>(s->Datas.size()));
    const TZrKovraHorizontalAxis& ax = *Parent->BottomAxis;
    // The periods run from the axis's start to its end (counted the other
    // way they are none, and a stacked pane, which has no plain bars to
    // count, drew every brick 40 pixels wide whatever the periods).
    if (ax.MaxValue > ax.MinValue) {
        // With working days and a daily step, the workdays in the range replace the point count.
        // Otherwise the larger number wins: 12 points on an axis spanning 24 periods give 24, so
        // the bars are sized for the whole axis.
        if (ax.AxisMode == TZrKovraHorizontalAxisMode::hamWorkingDay &&
            ax.BigAxisScaleFreqType == TZrKovraChartFreqType::cfEveryday)
            N = CountWorkdaysBetween(int(ax.StartValue), int(ax.EndValue));
        else
            N = std::max(
                N, KovraRound(ChartFreqPeriodsBetween(ax.HighestFrequency, int(ax.StartValue), int(ax.EndValue))));
    }
    // No period to divide by: one, so that the widths stay finite.
    return std::max(N, 1);
}

// Shares each period's width among the visible bar series that have data. Needs the axis's
// LeftAxisX and RightAxisX of the current paint, and must run before the bars are painted because
// it sets their width and place.
void TZrKovraSubChart::LayoutBars() {
    int n = 0;
    for (const auto& s : Datas)
        if (s->Visible && s->SeriesType == TZrKovraSeriesType::stBar && !s->Datas.empty())
            ++n;
    BarsCount = n;
    // Also keeps the division by n below from meeting zero.
    if (n == 0)
        return;
    const int N = PeriodCount();
    const TZrKovraHorizontalAxis& ax = *Parent->BottomAxis;
    // The group takes 85 percent of a period, at most 40 pixels per series. A 600 pixel axis with
    // 10 periods and three series gives a group of 51 and bars of 17; with 2 periods the share
    // would be 255, so the cap of 120 applies and each bar is 40.
    const int group = std::min(KovraRound(0.85 * (ax.RightAxisX - ax.LeftAxisX) / N), 40 * n);
    // At least one pixel, so that bars do not vanish when there are more periods than pixels.
    const int barWidth = std::max(1, KovraRound(double(group) / n));
    int index = 0;
    for (auto& s : Datas)
        if (s->Visible && s->SeriesType == TZrKovraSeriesType::stBar) {
            s->BarWidth = barWidth;
            s->BarIndex = index++;
        }
}

// Later steps cover earlier ones: axes and their titles, stacked bricks, plain bars, lines, and
// last the bar flags and the high and low marks, so that those are not hidden by a neighbouring
// series.
void TZrKovraSubChart::Paint() {
    if (Datas.empty())
        return;
    const bool left = IsShowLeftAxis(), right = IsShowRightAxis();
    if (left)
        LeftAxis->Paint();
    if (right)
        RightAxis->Paint();
    if (left)
        LeftAxis->PaintTitle();
    if (right)
        RightAxis->PaintTitle();
    if (std::any_of(Datas.begin(), Datas.end(),
                    [](const auto& s) { return s->Visible && s->SeriesType == TZrKovraSeriesType::stStackedBar; })) {
        FixStackedAxis();
        PaintStacked();
    } else {
        // Hit tests walk these chains, so bricks left from an earlier stacked paint would still
        // answer after the pane has stopped showing them.
        StackedBarBrickList.clear();
        ChainHeads.clear();
    }
    LayoutBars();
    for (auto& s : Datas)
        if (s->Visible && s->SeriesType == TZrKovraSeriesType::stBar)
            s->Paint();
    for (auto& s : Datas)
        if (s->Visible && s->SeriesType == TZrKovraSeriesType::stLine)
            s->Paint();
    for (auto& s : Datas)
        if (s->Visible && s->SeriesType == TZrKovraSeriesType::stBar)
            s->PaintFlags();
    for (auto& s : Datas)
        if (s->Visible && s->SeriesType == TZrKovraSeriesType::stLine)
            s->PaintHighLow();
}

// Asks lines first, then stacked bricks, then plain bars, the reverse of the paint order, so a
// line in front of a bar wins. Within a kind the first match in list order is taken. ASeries is
// set only on success.
bool TZrKovraSubChart::InRegion(int X, int Y, TZrKovraSeries*& ASeries, TZrKovraOneData& AData) const {
    if (!IsPointInRect(X, Y, {Rect.left, Rect.top, Rect.right, Rect.bottom}))
        return false;
    for (const auto& s : Datas)
        if (s->Visible && s->SeriesType == TZrKovraSeriesType::stLine && s->HitTest(X, Y, AData)) {
            ASeries = s.get();
            return true;
        }
    for (const TZrKovraStackedBrick* head : ChainHeads)
        for (const TZrKovraStackedBrick* b = head; b; b = b->Next)
            if (b->Drawn && IsPointInRect(X, Y, {b->Rect.left, b->Rect.top, b->Rect.right, b->Rect.bottom})) {
                ASeries = b->Series;
                AData = b->Data;
                return true;
            }
    for (const auto& s : Datas)
        if (s->Visible && s->SeriesType == TZrKovraSeriesType::stBar && s->HitTest(X, Y, AData)) {
            ASeries = s.get();
            return true;
        }
    return false;
}

// --- the chart ----------------------------------------------------------------------

TZrKovraChart::TZrKovraChart(const TZrKovraProfile* AUserProfile, const TZrKovraProfile* ADefaultProfile)
    : UserProfile(AUserProfile), DefaultProfile(ADefaultProfile) {
    // Every part and pane must exist before Initialize at the end, which uses them without a null
    // check.
    LegendInfo = std::make_unique<TZrKovraLegendInfo>(this);
    TitleInfo = std::make_unique<TZrKovraTitleInfo>(this);
    Watermark = std::make_unique<TZrKovraWatermark>(this);
    BottomAxis = std::make_unique<TZrKovraHorizontalAxis>(this);
    TopAxis = std::make_unique<TZrKovraHorizontalAxis>(this);
    FootNote = std::make_unique<TZrKovraFootNote>(this, false);
    Author = std::make_unique<TZrKovraAuthor>(this, true);
    Author->Font.Color = clAppWorkSpace;
    if (UserProfile) {
        FootNote->Caption = UserProfile->TitleFootNote;
        Author->Caption = UserProfile->TitleAuthor;
        Watermark->Caption = UserProfile->WatermarkCaption;
    }
    // TopChart, MiddleChart and BottomChart index this list directly, so it must hold three panes.
    for (int i = 0; i < 3; ++i)
        SubCharts.push_back(std::make_unique<TZrKovraSubChart>(this));
    Initialize();
}

TZrKovraChart::~TZrKovraChart() = default;

// ADefault picks the default variant of each part's initialisation. AKeepSeries decides whether
// the panes are emptied or keep their series. Without a profile the frames, colours and data
// switches keep their current values and the legend is shown.
void TZrKovraChart::initializeFrom(const TZrKovraProfile* AProfile, bool ADefault, bool AKeepSeries) {
    for (auto& sc : SubCharts) {
        if (!AKeepSeries)
            sc->Initialize();
        sc->LeftAxis->Parent = sc.get();
        sc->RightAxis->Parent = sc.get();
        if (ADefault) {
            sc->LeftAxis->InitializeDefault();
            sc->RightAxis->InitializeDefault();
        } else {
            sc->LeftAxis->Initialize();
            sc->RightAxis->Initialize();
        }
    }
    IsShowTitleInfo = true;
    ShowBottomAxis = true;
    if (AProfile) {
        const TZrKovraProfile& p = *AProfile;
        IsGraphFramed = p.IsGraphFramed;
        // The profile's colour counts only while its own switch is on; otherwise the background is
        // white. The plot area follows the same rule.
        BKColor = p.IsUseGraphBK ? p.GraphBKColor : clWhite;
        IsPlotAreaFramed = p.IsPlotAreaFramed;
        PlotAreaBKColor = p.IsUsePlotAreaBK ? p.PlotAreaBKColor : clWhite;
        LegendInfo->Visible = p.IsShowLegend;
        IsOmitObservation = p.IsOmitObservation;
        IsNonTradingDay = p.IsNonTradingDay;
        IsMonochrome = p.IsMonochrome;
    } else {
        LegendInfo->Visible = true;
    }
    if (ADefault) {
        BottomAxis->InitializeDefault();
        TopAxis->InitializeDefault();
    } else {
        BottomAxis->Initialize();
        TopAxis->Initialize();
    }
    Watermark->Initialize(ADefault);
    TitleInfo->Initialize(ADefault);
    FootNote->Initialize(ADefault);
    LegendInfo->Initialize(ADefault);
    Author->Initialize(ADefault);
    // Without AKeepSeries the lists were emptied above, so there is nothing left to reset.
    if (AKeepSeries)
        for (auto& sc : SubCharts)
            for (auto& s : sc->Datas)
                s->Initialize();
}

// The two Initialize calls discard all series; the two Restore calls reset the settings around
// them and the series' own, but keep the series in their panes.
void TZrKovraChart::Initialize() { initializeFrom(UserProfile, false, false); }
void TZrKovraChart::InitializeDefault() { initializeFrom(DefaultProfile, true, false); }
void TZrKovraChart::RestoreUser() { initializeFrom(UserProfile, false, true); }
void TZrKovraChart::RestoreDefault() { initializeFrom(DefaultProfile, true, true); }

// Datas is public, so a series may have been put there without AddSeries; this sets its pane
// again.
void TZrKovraChart::PrepareSeries() {
    for (auto& sc : SubCharts)
        for (auto& s : sc->Datas)
            s->Parent = sc.get();
}

// Not const, because it first renews the series' parents. With AIsVisible false, hidden and empty
// series count too.
int TZrKovraChart::GetSeriesCount(bool AIsVisible) {
    PrepareSeries();
    int n = 0;
    for (const auto& sc : SubCharts)
        for (const auto& s : sc->Datas)
            n += (!AIsVisible || s->IsNeedDraw()) ? 1 : 0;
    return n;
}

int TZrKovraChart::GetValidSubChartCount() const {
    return static_cast<int>(std::count_if(SubCharts.begin(), SubCharts.end(),
                                          [](const auto& sc) { return sc->GetVisibleSeriesCount() > 0; }));
}

int TZrKovraChart::GetValidSeriesCount() const {
    int n = 0;
    for (const auto& sc : SubCharts)
        n += sc->GetVisibleSeriesCount();
    return n;
}

// Compares within a pane only: one pane all on the left and another all on the right still give
// true, as does a chart with no visible series.
bool TZrKovraChart::IsUseSameVerAxis() const {
    for (const auto& sc : SubCharts) {
        bool has = false;
        TZrKovraAxisType t{};
        for (const auto& s : sc->Datas) {
            if (!s->Visible)
                continue;
            if (has && s->AxType != t)
                return false;
            has = true;
            t = s->AxType;
        }
    }
    return true;
}

// Searches all panes until a visible series on a logarithmic axis turns up, whereas
// IsFirstVerAxisShowGrid answers from the first visible series that has an axis.
bool TZrKovraChart::IsFirstVerAxisLogithmic() const {
    for (const auto& sc : SubCharts)
        for (const auto& s : sc->Datas)
            if (s->Visible && s->UsedAxis() && s->UsedAxis()->IsLogarithmic())
                return true;
    return false;
}

bool TZrKovraChart::IsFirstVerAxisShowGrid() const {
    for (const auto& sc : SubCharts)
        for (const auto& s : sc->Datas)
            if (s->Visible && s->UsedAxis())
                return s->UsedAxis()->AxisProps.ShowGrid != 0;
    return false;
}

// The first visible line series answers for the whole chart; IsUseFlag does the same with the
// first visible plain bar series, and stacked bars have no say there.
bool TZrKovraChart::IsAutoHighLow() const {
    for (const auto& sc : SubCharts)
        for (const auto& s : sc->Datas)
            if (s->Visible && s->SeriesType == TZrKovraSeriesType::stLine)
                return s->IsAutoHighLow;
    return false;
}

bool TZrKovraChart::IsUseFlag() const {
    for (const auto& sc : SubCharts)
        for (const auto& s : sc->Datas)
            if (s->Visible && s->SeriesType == TZrKovraSeriesType::stBar)
                return s->IsUseFlag;
    return false;
}

// One point ending on a non-workday is enough. User observations are passed over only while
// IsOmitObservation is on.
bool TZrKovraChart::IsExistNonTradingDayData() const {
    for (const auto& sc : SubCharts)
        for (const auto& s : sc->Datas) {
            if (!s->Visible)
                continue;
            for (const TZrKovraOneData& d : s->Datas)
                if (!(IsOmitObservation && d.IsUserObs) && !IsWorkday(d.VEndDate))
                    return true;
        }
    return false;
}

// Hidden bar series count, and so does a pane of stacked type that holds no series.
bool TZrKovraChart::HasBarSeries() const {
    for (const auto& sc : SubCharts) {
        if (sc->ChartType == TZrKovraChartType::ctStackedBar)
            return true;
        for (const auto& s : sc->Datas)
            if (s->SeriesType == TZrKovraSeriesType::stBar || s->SeriesType == TZrKovraSeriesType::stStackedBar)
                return true;
    }
    return false;
}

bool TZrKovraChart::InRegion(int X, int Y, TZrKovraSeries*& ASeries, TZrKovraOneData& AData) const {
    for (const auto& sc : SubCharts)
        if (sc->InRegion(X, Y, ASeries, AData))
            return true;
    return false;
}

// The pane hands over ownership and the temporary is dropped at once, so the series is destroyed
// here and ASeries must not be used afterwards. A pointer found in no pane changes nothing.
void TZrKovraChart::DeleteASeries(TZrKovraSeries* ASeries) {
    for (auto& sc : SubCharts)
        if (sc->DeleteASeries(ASeries))
            return;
}

void TZrKovraChart::SortSeriesByPlotOrder() {
    for (auto& sc : SubCharts)
        sc->SortSeriesByPlotOrder();
}

// Measured in whatever font the canvas has selected at that moment; 0 without a canvas.
int TZrKovraChart::GetDefTextHeight() const { return Canvas ? Canvas->textExtent("Wg").cy : 0; }

TZrKovraChartLayout TZrKovraChart::ComputeLayout() {
    TZrKovraChartLayout l;
    l.SideMargin = KovraRound(Width / 40.0);
    // The 20 pixels stay reserved even when the title is hidden.
    const int titleBlock = 20 + (IsShowTitleInfo ? TitleInfo->GetHeight() : 0);
    const bool legendTop = LegendInfo->Visible && LegendInfo->Position == TZrKovraLegendPosition::lpTop;
    const bool legendBottom = LegendInfo->Visible && LegendInfo->Position == TZrKovraLegendPosition::lpBottom;
    l.PlotTop = Top + titleBlock + (legendTop ? LegendInfo->GetHeight() : 0) +
                (ShowTopAxis() ? TopAxis->GetDateTextHeight() + 10 : 0);
    // The footnote and the author line share one strip, so only the taller one takes space.
    l.PlotBottom = Top + Height - Watermark->GetHeight() - 5 - (legendBottom ? LegendInfo->GetHeight() + 5 : 0) -
                   (ShowBottomAxis ? BottomAxis->GetDateTextHeight() + 11 : 0) -
                   std::max(FootNote->GetHeight(), Author->GetHeight());
    // One width, the widest label of any drawn pane, serves them all, so the panes share the same
    // left and right edges and their dates line up.
    int labelWidth = 0;
    for (auto& sc : SubCharts) {
        if (sc->GetVisibleSeriesCount() == 0)
            continue;
        if (sc->IsShowLeftAxis())
            labelWidth = std::max(labelWidth, sc->LeftAxis->GetLabelWidth());
        if (sc->IsShowRightAxis())
            labelWidth = std::max(labelWidth, sc->RightAxis->GetLabelWidth());
    }
    l.LabelWidth = labelWidth;
    l.PlotLeft = Left + 29 + labelWidth;
    int bottomTitle = 0;
    // The length is bounded because the title sits in a fixed-size field that may be full, with no
    // terminator.
    const std::string title = platform::text::cp936ToUtf8(
        std::string_view(BottomAxis->AxisProps.Title, strnlen(BottomAxis->AxisProps.Title, 61)));
    if (!IsBlankText(title) &&
        BottomAxis->AxisProps.TitleLocation == static_cast<std::uint8_t>(THorizontalAxisTitleLocateion::halAdjacent) &&
        Canvas) {
        gfx::ScopedFont sf(*Canvas, BottomAxis->Font.ToGfx());
        bottomTitle = Canvas->textExtent(title).cx;
    }
    // The label width is reserved on the right even if only left axes show. At Left 0, 640 wide
    // with 40 pixel labels, the plot runs from 69 to 571; an adjacent axis title wider than 40
    // moves the right edge further in.
    l.PlotRight = Left + Width - std::max(labelWidth, bottomTitle) - 29;
    return l;
}

void TZrKovraChart::Paint() {
    if (!Canvas || SubCharts.empty())
        return;
    gfx::Canvas& c = *Canvas;
    c.fillSolid({Left, Top, Left + Width, Top + Height}, ColorToRGB(BKColor));
    if (UserProfile && UserProfile->IsUseBKFile() && BitmapLoader) {
        const std::string& file = UserProfile->UserBKFileName();
        gfx::Bitmap bmp;
        bool ok = false;
        try {
            ok = BitmapLoader(file, bmp);
        } catch (const std::exception& e) {
            // The insert succeeds only the first time a file fails, which limits the message to
            // one. It also keeps the branch below from reporting the same failure again. The file
            // itself is tried again at each paint.
            if (FBadBackgrounds.insert(file).second && Logger)
                Logger("Background image " + file + ": " + e.what());
            ok = false;
        }
        if (ok && !bmp.isNull())
            c.blit({0, 0, Width, Height}, bmp, ParentOrigin);
        else if (!ok && FBadBackgrounds.insert(file).second && Logger)
            Logger("Background image " + file + " cannot be read");
    }
    // A frame only: the brush a paint before left must not fill it.
    auto frame = [&](const gfx::Rect& r) {
        c.setPen(gfx::Pen::solid(0, 1));
        c.setBrush(gfx::Brush::null());
        c.rectangle(r);
    };
    if (IsGraphFramed)
        frame({Left + 1, Top + 1, Left + Width - 1, Top + Height - 1});
    // An empty chart ends with its background and frame. Going on would give a negative divisor
    // for the pane height, as n would be 0.
    if (GetValidSeriesCount() == 0 || GetValidSubChartCount() == 0)
        return;
    // Must come before ComputeLayout, which measures the date labels, and before the panes, whose
    // bar widths depend on the range and step set here.
    BottomAxis->Prepare();
    TopAxis->Prepare();
    Watermark->Paint();
    TitleInfo->Paint();
    FootNote->Paint();
    Author->Paint();
    Layout = ComputeLayout();
    const gfx::Rect plot{Layout.PlotLeft, Layout.PlotTop, Layout.PlotRight, Layout.PlotBottom};
    const bool bkFile = UserProfile && UserProfile->IsUseBKFile();
    // A background colour or image for the whole graph is left to show through the plot area.
    if (!(UserProfile && UserProfile->IsUseGraphBK) && !bkFile)
        c.fillSolid(plot, ColorToRGB(PlotAreaBKColor));
    if (IsPlotAreaFramed) {
        c.setBrush(gfx::Brush::null());
        frame(plot);
    }
    // Positions go to the top axis even when it is not shown, because the pane heights below are
    // worked out from both axes' AxisY.
    BottomAxis->LeftAxisX = TopAxis->LeftAxisX = Layout.PlotLeft;
    BottomAxis->RightAxisX = TopAxis->RightAxisX = Layout.PlotRight;
    BottomAxis->AxisY = Layout.PlotBottom;
    BottomAxis->HorizonAxisType = TZrKovraHorizontalAxisType::hatBottom;
    TopAxis->AxisY = Layout.PlotTop;
    TopAxis->HorizonAxisType = TZrKovraHorizontalAxisType::hatTop;
    BottomAxis->Paint();
    if (ShowTopAxis())
        TopAxis->Paint();
    if (LegendInfo->Visible)
        LegendInfo->Paint();
    const int n = GetValidSubChartCount();
    const int avail = BottomAxis->AxisY - TopAxis->AxisY;
    // Divides by n panes plus n - 1 gaps of 2 percent; a single pane gets the full height. With
    // 304 pixels and three panes, a pane is 304 / 3.04 = 100 high.
    const int paneHeight = KovraRound(avail / (n * 1.02 - 0.02));
    int y = TopAxis->AxisY;
    int done = 0;
    for (auto& sc : SubCharts) {
        if (sc->GetVisibleSeriesCount() == 0)
            continue;
        ++done;
        // The last drawn pane ends exactly on the bottom axis and takes up what rounding and gaps
        // leave. In the 304 pixel case the panes run 0 to 100, 106 to 206 and 212 to 304, measured
        // from the top axis. Counting only drawn panes finds the last one even if the third is
        // empty.
        sc->Rect = {0, y, Width, done == n ? BottomAxis->AxisY : y + paneHeight};
        sc->Paint();
        y = KovraRound(avail * 0.02 + y + paneHeight);
    }
    BottomAxis->PaintTitle();
    if (ShowTopAxis())
        TopAxis->PaintTitle();
}

}  // namespace kovra
