// The chart control's 48 actions: captions in both languages, their
// enabled state and toggling captions, and what each one does.
#include <algorithm>
#include <cmath>

#include "kovra/chart/ZrKovraChartControl.h"

namespace kovra {

namespace {

// Both texts are plain pointers to literals, so a row owns nothing. Image is handed on unchanged
// as the action's ImageIndex.
struct TActionText {
    const char* Chinese;
    const char* English;
    int Image;
};

// A row's position is the action number: it indexes FActions and is the value ExecuteAction()
// switches on. Inserting or moving a row therefore means renumbering the switch cases,
// kToggleTexts and the fixed indices in UpdateActions() and ChartMenuItems(). Captions cannot
// serve as keys, since "Line" is the English text of both action 12 (a drawing tool) and action 26
// (a chart type).
constexpr TActionText kActionTexts[kKovraActionCount] = {
    {"显示绘图工具", "Show Drawing Tools", -1},
    {"图形类型", "Select Graph Type", -1},
    {"图形标题", "Graph Title", 41},
    {"图形字体", "Graph Font", 42},
    {"图形指标", "Graph Series", 43},
    {"日期格式", "Date Format", -1},
    {"图形选项", "Graph Option", -1},
    {"轴选项", "A&xes...", 44},
    {"指针", "Pointer", 14},
    {"删除", "Erase", 15},
    {"文字", "Text", 0},
    {"文字箭头", "Text Arrow", 1},
    {"画线", "Line", 2},
    {"箭头", "Arrow", 3},
    {"空矩形", "Empty Box", 4},
    {"填充矩形", "Filled Box", 5},
    {"垂直区域", "Vertical Area", 6},
    {"水平区域", "Horizontal Area", 7},
    {"垂直直线", "Vertical Line", 8},
    {"水平直线", "Horizontal Line", 9},
    {"置于前面", "Bring to Front", -1},
    {"置于后面", "Send to Back", -1},
    {"置于图形前面", "Bring in front of graph", -1},
    {"置于图形后面", "Send behind graph", -1},
    {"删除", "Delete", -1},
    {"设置格式", "Format Drawing Object", -1},
    {"线形图", "Line", 49},
    {"柱状图", "Bar", 50},
    {"分散图", "Scatter Plot", 52},
    {"多层柱状图", "Stacked Bar", 51},
    {"对数坐标", "Logithmic Coordinate", 65},
    {"隐藏图例", "Hide Legend", 66},
    {"分拆轴", "Split Axes", 64},
    {"灰度模式", "Gray Mode", 67},
    {"显示水平栅格线", "Show Horizontal Grid Lines", 68},
    {"多图", "Multiple Charts", 69},
    {"关闭图形", "Close Graph", -1},
    {"设置日期", "Timeframe", 54},
    {"保存图形", "Save Graph", -1},
    {"图形导出", "Graph Export...", 74},
    {"更新图形", "Fresh Graph", 38},
    {"显示高低点(线型图)", "Show High and Low(Line)", 98},
    {"显示旗标(柱状图)", "Show Flag(Bar)", 99},
    {"空椭圆", "Empty Ellipse", 100},
    {"填充椭圆", "Filled Ellipse", 101},
    {"恢复缺省", "Restore system settings", -1},
    {"恢复默认", "Restore defaults", -1},
    {"缺省->默认", "system->defaults", -1},
};

// The toggling captions: action, text when the condition holds, when not.
struct TToggleText {
    // Index into FActions of the action whose caption changes. It is stored explicitly because the
    // rows are not in action order.
    int Action;
    const char *OnChinese, *OnEnglish, *OffChinese, *OffEnglish;
};
// Row order must match the on[] array in UpdateActions(), as the two are paired by position. The
// text names what a click will do next, not the present state: while the chart is monochrome, row
// 1 shows "Chromatic", and with the legend visible, row 2 shows "Hide Legend".
constexpr TToggleText kToggleTexts[] = {
    {30, "普通坐标", "Normal Coordinate", "对数坐标", "Logithmic Coordinate"},
    {33, "彩色模式", "Chromatic", "灰度模式", "Gray Mode"},
    {31, "隐藏图例", "Hide Legend", "显示图例", "Show Legend"},
    {32, "分拆轴", "Split Axes", "合并轴", "Merge Axes"},
    {34, "隐藏水平栅格线", "Hide Horizontal Grid Lines", "显示水平栅格线", "Show Horizontal Grid Lines"},
    {35, "单图", "Single Charts", "多图", "Multiple Charts"},
    {41, "隐藏高低点(线型图)", "Hide High and Low(Line)", "显示高低点(线型图)", "Show High and Low(Line)"},
    {42, "隐藏旗标(柱状图)", "Hide Flag(Bar)", "显示旗标(柱状图)", "Show Flag(Bar)"},
};

// Gray mode tells lines apart by dash pattern instead of color. Users take the series index modulo
// 5, so the patterns repeat from the sixth series on: index 5 is solid again and index 7 is
// dotted.
constexpr TPenStyle kGrayPenStyles[5] = {TPenStyle::psSolid, TPenStyle::psDash, TPenStyle::psDot, TPenStyle::psDashDot,
                                         TPenStyle::psDashDotDot};

}  // namespace

// This caption has no action number, so it is chosen here rather than in kActionTexts. Language
// code 2052 gives Chinese and other values give English, the same test as in UpdateUILanguage().
std::string TZrKovraChartControl::GraphSchemeCaption() const {
    return UILanguage == 2052 ? "图形方案" : "Graph Scheme";
}

// Rewrites captions, hints and images from the fixed table. The toggling actions get their table
// text too, whatever the chart's state, so UpdateActions() has to run afterwards for them to match
// the chart again.
void TZrKovraChartControl::UpdateUILanguage() {
    for (int i = 0; i < kKovraActionCount; ++i) {
        FActions[i].Caption = UILanguage == 2052 ? kActionTexts[i].Chinese : kActionTexts[i].English;
        FActions[i].Hint = FActions[i].Caption;
        FActions[i].ImageIndex = kActionTexts[i].Image;
    }
}

// Brings captions, hints and enabled flags in line with the chart. BeforeAction and AfterAction
// bracket the work, so an AfterAction handler sees the finished state and can override it.
void TZrKovraChartControl::UpdateActions() {
    if (BeforeAction)
        BeforeAction(this);
    const bool chinese = UILanguage == 2052;
    // The states are read once, in the row order of kToggleTexts: on[0] belongs to action 30,
    // on[1] to action 33. A new toggle needs an entry at the same position in both arrays.
    const bool on[] = {
        Chart->IsFirstVerAxisLogithmic(), Chart->IsMonochrome,    Chart->LegendInfo->Visible, Chart->IsUseSameVerAxis(),
        Chart->IsFirstVerAxisShowGrid(),  Chart->IsMultiCharts(), Chart->IsAutoHighLow(),     Chart->IsUseFlag()};
    for (std::size_t i = 0; i < std::size(kToggleTexts); ++i) {
        const TToggleText& t = kToggleTexts[i];
        FActions[t.Action].Caption =
            on[i] ? (chinese ? t.OnChinese : t.OnEnglish) : (chinese ? t.OffChinese : t.OffEnglish);
    }
    const bool a = IsChartAvailable();
    // Runs after the toggle captions are set, so the hints copied here carry the new texts. The
    // loop stops at 46, which leaves action 47, copying system settings to the defaults, with its
    // enabled flag and hint untouched.
    for (int i = 0; i <= 46; ++i) {
        FActions[i].Enabled = a;
        FActions[i].Hint = FActions[i].Caption;
    }
    // These assignments must follow the loop, which would otherwise overwrite them. Closing the
    // page and setting the timeframe depend on a handler being installed, not on the chart holding
    // series.
    FActions[36].Enabled = static_cast<bool>(OnClosePage);
    FActions[37].Enabled = static_cast<bool>(OnSetTimeframe);
    FActions[6].Enabled = a;
    // Refreshing needs the attachment stored with the graph, and it stays disabled while a refresh
    // is already running.
    FActions[40].Enabled = !AttachmentStream.empty() && !IsFreshingGraph;
    if (AfterAction)
        AfterAction(this);
}

// Builds the menu from the current captions, so the result depends on the last UpdateUILanguage()
// or UpdateActions() call. The "-" entries are separators. Positions are fixed: the close action
// comes first and the dialog actions start at index 3.
std::vector<std::string> TZrKovraChartControl::ChartMenuItems() const {
    std::vector<std::string> items{FActions[36].Caption, "-", "-"};
    // Action 7 (axes) is deliberately listed ahead of action 6 (graph options), so this is not a
    // plain range from 1 to 7.
    for (int i : {1, 2, 3, 4, 5, 7, 6})
        items.push_back(FActions[i].Caption);
    if (IsGraphSettingVisible)
        items.push_back(GraphSchemeCaption());
    return items;
}

// --- chart types -------------------------------------------------------------------

void TZrKovraChartControl::ApplySubChartType(TZrKovraChartType AType) {
    // Changes the sub-charts but not their series. Callers that also change series types must call
    // this first, because ApplyOneSeriesType() reads the parent's ChartType to choose between line
    // and scatter styling.
    for (auto& sc : Chart->SubCharts)
        sc->SetChartType(AType);
}

// AIndex is the position of the series within its own sub-chart and matters only for picking the
// gray pen style.
void TZrKovraChartControl::ApplyOneSeriesType(TZrKovraSeries& s, TZrKovraSeriesType AType, int AIndex) {
    // Stacking is a property of the sub-chart, so a series keeps its own type when stacked bars
    // are asked for.
    if (AType == TZrKovraSeriesType::stStackedBar)
        return;
    s.SetSeriesType(AType);
    // A line and a scatter plot share the series type stLine, and only the parent sub-chart tells
    // them apart. A series without a parent therefore keeps its present styling.
    if (AType != TZrKovraSeriesType::stLine || !s.Parent)
        return;
    // In color, a line is two wide, solid and without markers. In gray, it is one wide, dashed by
    // index and marked: the series at index 6 gets 6 % 5 = 1, the psDash pattern.
    const bool gray = Chart->IsMonochrome;
    if (s.Parent->ChartType == TZrKovraChartType::ctLine) {
        s.LineWidth = gray ? 1 : 2;
        s.LineStyle = gray ? kGrayPenStyles[AIndex % 5] : TPenStyle::psSolid;
        s.ShowMarker = gray;
        s.ShowLine = true;
    } else if (s.Parent->ChartType == TZrKovraChartType::ctScatterPlot) {
        // A scatter plot is a line series with the line switched off. The marker takes over the
        // series color, since it is all that is left to show it.
        s.ShowMarker = true;
        s.ShowLine = false;
        s.MarkerColor = s.Color;
    }
}

// In gray mode, markers go on for series of every type, not just lines. In color mode this changes
// nothing, so callers can run it unconditionally.
void TZrKovraChartControl::ApplyMonochromeMarkers() {
    if (!Chart->IsMonochrome)
        return;
    for (auto& sc : Chart->SubCharts)
        for (auto& s : sc->Datas)
            s->ShowMarker = true;
}

// The index restarts at 0 in each sub-chart, so gray patterns are distinct within a sub-chart but
// may recur across two of them. Markers are applied after the types, because the type pass sets
// ShowMarker as well.
void TZrKovraChartControl::ApplyAllSeriesType(TZrKovraSeriesType AType) {
    for (auto& sc : Chart->SubCharts)
        for (std::size_t i = 0; i < sc->Datas.size(); ++i)
            ApplyOneSeriesType(*sc->Datas[i], AType, int(i));
    ApplyMonochromeMarkers();
    SmoothRepaint();
}

// Copies the remembered scale and grid settings onto the axis the series uses. It is called after
// a series changes side or sub-chart, so that the axis it lands on looks like the one it left.
void TZrKovraChartControl::ApplyAxisState(TZrKovraSeries& s) {
    TZrKovraVerticalAxis* axis = s.UsedAxis();
    if (!axis || !State)
        return;
    // Any value other than ssLog or ssNormal leaves the axis scale as it is, so a graph whose
    // scale was not chosen through State keeps its own.
    if (State->CoordSettingState == TCoordSettingState::ssLog)
        axis->AxisProps.IsLogarithmic = 1;
    else if (State->CoordSettingState == TCoordSettingState::ssNormal)
        axis->AxisProps.IsLogarithmic = 0;
    // Unlike the scale, the grid has no "leave alone" case: whatever is not gssShowGrid turns it
    // off.
    axis->AxisProps.ShowGrid = State->GridSettingState == TGridSettingState::gssShowGrid ? 1 : 0;
}

namespace {

// The series sorted by value range, the range kept in AbsDiff.
void sortByRange(std::vector<TZrKovraSeries*>& AList) {
    // AbsMaxMinDiff() is called for its side effect on AbsDiff. The lo and hi it returns are
    // dropped. This has to finish for the whole list before the sort compares AbsDiff.
    for (TZrKovraSeries* s : AList) {
        double lo = 0, hi = 0;
        s->AbsMaxMinDiff(lo, hi);
    }
    std::stable_sort(AList.begin(), AList.end(),
                     [](const TZrKovraSeries* a, const TZrKovraSeries* b) { return a->AbsDiff < b->AbsDiff; });
}

}  // namespace

// Gives wide-ranging series the left axis and narrow ones the right, separately in each sub-chart,
// so that small movements are not flattened by a large scale. It does not repaint; the caller does
// that.
void TZrKovraChartControl::SplitAxes() {
    if (State)
        State->SplitAxisSettingState = TSplitAxisSettingState::sssSplit;
    for (auto& sc : Chart->SubCharts) {
        // Stacked bars must share one scale to add up, and a single visible series has nothing to
        // be split from.
        if (sc->ChartType == TZrKovraChartType::ctStackedBar || sc->GetVisibleSeriesCount() < 2)
            continue;
        std::vector<TZrKovraSeries*> list;
        for (auto& s : sc->Datas)
            if (s->Visible)
                list.push_back(s.get());
        sortByRange(list);
        // A constant series has no range to compare, and a zero would pull the geometric mean
        // below to zero. Such series keep the side they had.
        std::erase_if(list, [](const TZrKovraSeries* s) { return s->AbsDiff == 0; });
        if (list.empty())
            continue;
        const double a = list.front()->AbsDiff, b = list.back()->AbsDiff;
        if (a != b) {
            // The dividing point is the geometric mean, which splits by order of magnitude. For
            // ranges 1, 4 and 100 it is sqrt(1 * 100) = 10, so 100 goes left and 1 and 4 go right;
            // the arithmetic mean would let a single huge range dominate.
            const double c = std::sqrt(a * b);
            for (TZrKovraSeries* s : list)
                s->AxType = s->AbsDiff >= c ? TZrKovraAxisType::atLeft : TZrKovraAxisType::atRight;
        } else {
            // With equal ranges there is no size to go by, so the list is halved. Three series
            // give half = 1: one goes right, two go left. A lone remaining series gives half = 0
            // and goes left.
            const std::size_t half = list.size() / 2;
            for (std::size_t i = 0; i < list.size(); ++i)
                list[i]->AxType = i < half ? TZrKovraAxisType::atRight : TZrKovraAxisType::atLeft;
        }
        // Done in a second pass, once the sides are assigned, because ApplyAxisState() asks the
        // series for the axis it uses.
        for (TZrKovraSeries* s : list)
            ApplyAxisState(*s);
    }
}

void TZrKovraChartControl::MergeAxes() {
    if (State)
        State->SplitAxisSettingState = TSplitAxisSettingState::sssMerge;
    for (auto& sc : Chart->SubCharts)
        for (auto& s : sc->Datas) {
            // Invisible series are moved too, unlike in SplitAxes(), so one shown later is already
            // on the left axis. The side is set before ApplyAxisState() looks up the axis.
            s->AxType = TZrKovraAxisType::atLeft;
            ApplyAxisState(*s);
        }
}

// --- toggles ---------------------------------------------------------------------------

void TZrKovraChartControl::toggleLog() {
    // Editing in progress is ended before the chart changes; the other toggles begin the same way.
    FinishEditting();
    // Read once before the loop. The loop changes the very flag this looks at, and all axes must
    // end up with the same value even if they differed before.
    const bool a = Chart->IsFirstVerAxisLogithmic();
    for (auto& sc : Chart->SubCharts) {
        sc->LeftAxis->AxisProps.IsLogarithmic = a ? 0 : 1;
        // A sub-chart may have no right axis, while the left one is taken for granted.
        if (sc->RightAxis)
            sc->RightAxis->AxisProps.IsLogarithmic = a ? 0 : 1;
    }
    // Remembered so that ApplyAxisState() can give the same scale to axes that come into use
    // later, when axes are split or series move.
    if (State)
        State->CoordSettingState = a ? TCoordSettingState::ssNormal : TCoordSettingState::ssLog;
    SmoothRepaint();
    UpdateActions();
    FIsGraphDirty = true;
}

void TZrKovraChartControl::toggleGray() {
    FinishEditting();
    // Flipped first: the branches below test the new mode, not the one being left.
    Chart->IsMonochrome = !Chart->IsMonochrome;
    for (auto& sc : Chart->SubCharts)
        for (std::size_t i = 0; i < sc->Datas.size(); ++i) {
            TZrKovraSeries& s = *sc->Datas[i];
            if (s.SeriesType != TZrKovraSeriesType::stLine)
                continue;
            if (Chart->IsMonochrome) {
                s.ShowMarker = true;
                // A scatter series, whose line is off, gains nothing from a dash pattern, so only
                // its marker is set.
                if (s.ShowLine) {
                    s.LineWidth = 1;
                    s.LineStyle = kGrayPenStyles[i % 5];
                }
            } else {
                // Leaving gray mode removes markers only where a line remains visible. A scatter
                // series keeps its markers, or nothing of it would be drawn.
                if (s.ShowLine)
                    s.ShowMarker = false;
                s.LineWidth = 2;
                s.LineStyle = TPenStyle::psSolid;
            }
        }
    SmoothRepaint();
    UpdateActions();
    FIsGraphDirty = true;
}

void TZrKovraChartControl::toggleGrid() {
    FinishEditting();
    const bool a = Chart->IsFirstVerAxisShowGrid();
    // Several series can share an axis. Writing a value fixed beforehand, rather than flipping the
    // flag, keeps the result right when an axis is visited twice.
    for (auto& sc : Chart->SubCharts)
        for (auto& s : sc->Datas)
            if (TZrKovraVerticalAxis* axis = s->UsedAxis())
                axis->AxisProps.ShowGrid = a ? 0 : 1;
    if (State)
        State->GridSettingState = a ? TGridSettingState::gssHideGrid : TGridSettingState::gssShowGrid;
    SmoothRepaint();
    UpdateActions();
    FIsGraphDirty = true;
}

void TZrKovraChartControl::toggleMultiCharts() {
    FinishEditting();
    // With fewer than two valid series there is nothing to distribute, and the call ends before
    // touching State, the display or the dirty flag.
    if (Chart->GetValidSeriesCount() < 2)
        return;
    TZrKovraSubChart* top = Chart->TopChart();
    // Moves ownership of a series between sub-charts. The raw pointer stays usable because the
    // object itself is handed over, not copied. Parent is updated before ApplyAxisState(), so the
    // axis is looked up in the new sub-chart.
    auto moveTo = [&](TZrKovraSeries* s, TZrKovraSubChart* to) {
        TZrKovraSubChart* from = s->Parent;
        if (from == to)
            return;
        auto owned = from->DeleteASeries(s);
        if (!owned)
            return;
        to->AddSeries(std::move(owned));
        s->Parent = to;
        ApplyAxisState(*s);
    };
    if (Chart->IsMultiCharts()) {
        if (State)
            State->MultiChartsSettingState = TMultiChartsSettingState::mcssSingle;
        for (auto& sc : Chart->SubCharts) {
            if (sc.get() == top)
                continue;
            // Taken from the back while the vector shrinks; a range loop over Datas would be
            // walking a container that moveTo() is changing.
            while (!sc->Datas.empty())
                moveTo(sc->Datas.back().get(), top);
        }
    } else {
        if (State)
            State->MultiChartsSettingState = TMultiChartsSettingState::mcssMulti;
        // The series are gathered before any is moved, since moving changes the Datas vectors
        // being walked here.
        std::vector<TZrKovraSeries*> list;
        for (auto& sc : Chart->SubCharts)
            for (auto& s : sc->Datas)
                if (s->IsNeedDraw())
                    list.push_back(s.get());
        sortByRange(list);
        if (!list.empty()) {
            const double a = list.front()->AbsDiff, b = list.back()->AbsDiff;
            // The geometric mean divides the series as in SplitAxes(), but constant series stay in
            // the list here. With a = 0 the product would be 0 and every series would go to the
            // top, so the sum is used: ranges 0 and 100 give sqrt(100) = 10, sending 100 to the
            // top chart and 0 to the middle one.
            const double d = a == 0 || b == 0 ? std::sqrt(a + b) : std::sqrt(a * b);
            for (TZrKovraSeries* s : list)
                moveTo(s, s->AbsDiff >= d ? top : Chart->MiddleChart());
        }
    }
    // Sides were chosen for the old grouping, so the remembered choice is worked out again per
    // sub-chart after the moves. When no choice was made, the sides stay as they are.
    const auto split = State ? State->SplitAxisSettingState : TSplitAxisSettingState::sssUnknown;
    if (split == TSplitAxisSettingState::sssSplit)
        SplitAxes();
    else if (split == TSplitAxisSettingState::sssMerge)
        MergeAxes();
    if (OnSeriesChanged)
        OnSeriesChanged();
    SmoothRepaint();
    UpdateActions();
    FIsGraphDirty = true;
}

void TZrKovraChartControl::zOrder(int AIndex) {
    // The selection is noted before editing ends, because ending it may change the selection or
    // the object list. The search below compares addresses only, so the pointer is not followed
    // until the object is known to be still in the list.
    TZrKovraChartUserObject* remembered = SelectObject;
    FinishEditting();
    const bool still =
        std::any_of(ChartObjects.begin(), ChartObjects.end(), [&](const auto& o) { return o.get() == remembered; });
    if (!remembered || !still || !IsChartAvailable())
        return;
    // Actions 22 and 23 move the object between the layers behind and in front of the graph. Its
    // level within the layer is unchanged.
    if (AIndex == 22 || AIndex == 23) {
        remembered->IsInGraphFront = AIndex == 22;
        SmoothRepaint();
        return;
    }
    for (auto& o : ChartObjects)
        o->Draw();
    // Sorting puts the lowest level at front() and the highest at back(). With levels 0, 1 and 5,
    // bringing to front assigns 6 and sending to back assigns -1. Levels may thus be negative and
    // need not be contiguous.
    SortObjectsByLevel();
    if (AIndex == 20)
        remembered->Level = ChartObjects.back()->Level + 1;
    else
        remembered->Level = ChartObjects.front()->Level - 1;
    if (Canvas) {
        PaintUserObjects(*Canvas, false);
        PaintUserObjects(*Canvas, true);
    }
}

// --- execution --------------------------------------------------------------------------

void TZrKovraChartControl::ExecuteAction(int AIndex) {
    using T = TZrKovraToolBoxType;
    using C = TZrKovraCursor;
    switch (AIndex) {
        case 0:
            return;
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
            // The dialog number is the action number. A false result means nothing was changed, so
            // the graph is not marked dirty and no repaint follows.
            if (Host && Host->ShowChartDialog(AIndex)) {
                FIsGraphDirty = true;
                if (AIndex == 1)
                    ApplyMonochromeMarkers();
                if (AIndex == 1 || AIndex == 5)
                    SmoothRepaint();
            }
            return;
        case 8:
            if (IsChartAvailable()) {
                setCursor(C::crDefault);
                SetToolBoxType(T::osNone);
            }
            return;
        case 9:
            toolAction(T::osErase, C::crErase, true, true);
            return;
        case 10:
            toolAction(T::osText, C::crCross, true, true);
            return;
        case 11:
            toolAction(T::osTextArrow, C::crCross, true, false);
            return;
        case 12:
            toolAction(T::osLine, C::crCross, true, false);
            return;
        case 13:
            toolAction(T::osArrow, C::crCross, true, false);
            return;
        case 14:
            toolAction(T::osEmptyBox, C::crCross, true, false);
            return;
        case 15:
            toolAction(T::osFilledBox, C::crCross, true, false);
            return;
        case 16:
            toolAction(T::osVerArea, C::crCross, true, false);
            return;
        case 17:
            toolAction(T::osHorArea, C::crCross, true, false);
            return;
        case 18:
            toolAction(T::osVerLine, C::crCross, true, false);
            return;
        case 19:
            toolAction(T::osHorLine, C::crCross, true, false);
            return;
        case 20:
        case 21:
        case 22:
        case 23:
            zOrder(AIndex);
            return;
        case 24:
            if (SelectObject) {
                DeleteObject(SelectObject);
                SelectObject = nullptr;
            }
            return;
        case 25:
            if (SelectObject && Host)
                Host->ShowObjectDialog(*SelectObject);
            return;
        case 26:
        case 27:
        case 28:
            FinishEditting();
            // Sub-chart type first, series type second: scatter and line both pass stLine below,
            // and ApplyOneSeriesType() tells them apart by the sub-chart type set here.
            ApplySubChartType(AIndex == 26   ? TZrKovraChartType::ctLine
                              : AIndex == 27 ? TZrKovraChartType::ctBar
                                             : TZrKovraChartType::ctScatterPlot);
            ApplyAllSeriesType(AIndex == 27 ? TZrKovraSeriesType::stBar : TZrKovraSeriesType::stLine);
            FIsGraphDirty = true;
            return;
        case 29:
            FinishEditting();
            // The series keep their own types, so only the sub-chart type is set and the repaint
            // is done here directly.
            ApplySubChartType(TZrKovraChartType::ctStackedBar);
            SmoothRepaint();
            FIsGraphDirty = true;
            return;
        case 30:
            toggleLog();
            return;
        case 31:
            FinishEditting();
            Chart->LegendInfo->Visible = !Chart->LegendInfo->Visible;
            SmoothRepaint();
            UpdateActions();
            return;
        case 32:
            FinishEditting();
            if (Chart->IsUseSameVerAxis())
                SplitAxes();
            else
                MergeAxes();
            SmoothRepaint();
            UpdateActions();
            FIsGraphDirty = true;
            return;
        case 33:
            toggleGray();
            return;
        case 34:
            toggleGrid();
            return;
        case 35:
            toggleMultiCharts();
            return;
        case 36:
            if (OnClosePage)
                OnClosePage(this);
            return;
        case 37:
            if (OnSetTimeframe)
                OnSetTimeframe(this);
            // Runs even without a handler, so the captions and enabled flags are refreshed either
            // way.
            UpdateActions();
            return;
        case 38:
            if (OnSaveGraph)
                OnSaveGraph(this);
            return;
        case 39:
            if (OnGraphExport)
                OnGraphExport(this);
            return;
        case 40:
            if (OnRefreshGraph)
                OnRefreshGraph(this);
            return;
        case 41:
        case 42: {
            // The chart-wide state is read before the loop and its opposite written to each
            // matching series, so visible series that disagreed end up alike. Action 41 concerns
            // lines and action 42 bars; invisible series keep their setting.
            const bool a = AIndex == 41 ? Chart->IsAutoHighLow() : Chart->IsUseFlag();
            for (auto& sc : Chart->SubCharts)
                for (auto& s : sc->Datas) {
                    if (!s->Visible)
                        continue;
                    if (AIndex == 41 && s->SeriesType == TZrKovraSeriesType::stLine)
                        s->IsAutoHighLow = !a;
                    if (AIndex == 42 && s->SeriesType == TZrKovraSeriesType::stBar)
                        s->IsUseFlag = !a;
                }
            SmoothRepaint();
            UpdateActions();
            FIsGraphDirty = true;
            return;
        }
        case 43:
            toolAction(T::osEmptyEllipse, C::crCross, true, true);
            return;
        case 44:
            toolAction(T::osFilledEllipse, C::crCross, true, true);
            return;
        case 45:
        case 46:
        case 47: {
            FinishEditting();
            if (AIndex == 45)
                Chart->RestoreDefault();
            else if (AIndex == 46)
                Chart->RestoreUser();
            else if (CopyDefaultProfileToUser)
                CopyDefaultProfileToUser();
            FIsGraphDirty = true;
            SmoothRepaint();
            // The three events have the same type, so the reference binds to the chosen member
            // without copying the handler. It is raised after the settings are applied and
            // repainted, with nullptr as sender, and UpdateActions() then picks up what the
            // handler changed.
            const TNotify& event = AIndex == 45   ? OnRestoreDefaultSetting
                                   : AIndex == 46 ? OnRestoreUserSetting
                                                  : OnCopyDefaultToUser;
            if (event) {
                event(nullptr);
                UpdateActions();
            }
            return;
        }
        default:
            return;
    }
}

}  // namespace kovra
