// The tool panel's 19 buttons as the chart sees them: their tags, hints and
// enabling rules and what each one does. The widget shows them.
#include "Components/tzmchart/uZrZMChart.h"

#include "platform/gfx/Canvas.h"

#include <algorithm>
#include <set>

namespace tzmchart {

// Without a canvas this does nothing, so handlers may call it before a surface exists.
void TZMChartCore::Redraw() {
    if (ChartCa())
        Draw(*ChartCa());
}

// FHasBtn alone is no proof that the buttons are built: AddSeries sets it without filling in
// hints, so an empty first hint also leads to a rebuild. A rebuild puts all tags back to their
// defaults.
void TZMChartCore::EnsureToolbar() {
    if (FHasBtn && !BtnTool[0].Hint.empty())
        return;
    for (TToolButton& b : BtnTool)
        b = {};
    FHasBtn = true;
    ApplyLanguageCaptions();
}

void TZMChartCore::ApplyLanguageCaptions() {
    for (int i = 0; i < kToolButtons; ++i)
        BtnTool[std::size_t(i)].Hint = ToolButtonHint(i, BtnTool[std::size_t(i)].Tag, Chart().Language);
}

void TZMChartCore::SetBtnEnabled(const std::vector<std::string>& v) {
    BtnEnabled = v;
    // A short list is padded with "1" and a long one is cut: {"0"} gives one "0" and eighteen
    // "1"s.
    BtnEnabled.resize(kToolButtons, "1");
    EnableButtons();
}

// Flips button 12 and writes the new state to the Log flag of all stored axes; collectAxes passes
// it to the visible series at a repaint. Use false from inside a paint, because Redraw would enter
// Draw again.
void TZMChartCore::logButton(bool redraw) {
    TToolButton& b = BtnTool[12];
    const int old = b.Tag;
    b.Tag = old == 1 ? 0 : 1;
    for (auto& side : AllAx().AxisData)
        for (TAxisLeft& a : side)
            a.Log = b.Tag == 1;
    b.Hint = ToolButtonHint(12, old == 1 ? 0 : 1, Chart().Language);
    if (redraw)
        Redraw();
}

// Works in layers where the later ones win: the caller's switches, the sign of the data, the
// visible series, then the caller's switches once more. DataMiny must be up to date, as it decides
// several buttons.
void TZMChartCore::EnableButtons() {
    EnsureToolbar();
    const double dataMiny = AxBottom().DataMiny;
    for (int i = 0; i < kToolButtons; ++i)
        BtnTool[std::size_t(i)].Enabled = !btnOff(i);
    if (dataMiny > 0) {
        BtnTool[12].Enabled = !btnOff(12);
    } else {
        // Values at or below zero have no logarithm: back to linear axes.
        BtnTool[12].Enabled = false;
        // logButton flips the tag, so setting 1 first makes it land on 0 and clears Log on all
        // axes, whatever the tag was.
        BtnTool[12].Tag = 1;
        logButton(false);
    }
    // Buttons 4 and 6 choose multi-bar and area in BtnToolClick. Negative values rule both out; a
    // minimum of zero does not.
    for (int i : {4, 6})
        if (dataMiny < 0) {
            BtnTool[std::size_t(i)].Enabled = false;
            BtnTool[std::size_t(i)].Tag = 1;
        }
    TZrAllSeries& se = AllSe();
    // Hidden and empty series do not count, so hiding the last one with data turns the whole
    // toolbar off.
    const int n = int(std::count_if(se.Series.begin(), se.Series.end(),
                                    [](const auto& s) { return s->Visible && !s->Data.empty(); }));
    if (n > 0) {
        ToolbarEnabled = true;
        const bool pie = se.Series.front()->Style == TSeriesStyle::ssPie;
        BtnTool[8].Enabled = BtnTool[9].Enabled = !(n == 1 || pie);
        if (pie) {
            for (int i : {0, 10, 12, 14, 15, 16})
                BtnTool[std::size_t(i)].Enabled = false;
        } else {
            BtnTool[10].Enabled = std::size_t(10) < BtnEnabled.size() && BtnEnabled[10] == "1";
            BtnTool[12].Enabled = dataMiny > 0;
            for (int i = 14; i <= 18; ++i)
                BtnTool[std::size_t(i)].Enabled = true;
            BtnTool[0].Enabled = true;
        }
        if (se.MultiYPoint)
            for (int i = 2; i <= 7; ++i)
                BtnTool[std::size_t(i)].Enabled = false;
    } else {
        ToolbarEnabled = false;
    }
    // The branches above turn on buttons such as 14 to 18 without asking btnOff, so the caller's
    // switches have to be applied again last.
    for (int i = 0; i < kToolButtons; ++i)
        if (btnOff(i))
            BtnTool[std::size_t(i)].Enabled = false;
}

void TZMChartCore::BtnToolClick(int button) {
    TZrAllSeries& se = AllSe();
    if (se.Count() == 0 || button < 0 || button >= kToolButtons)
        return;
    const TLanguage lang = Chart().Language;
    TToolButton& b = BtnTool[std::size_t(button)];
    auto toggle = [&] {
        const int old = b.Tag;
        b.Tag = old == 1 ? 0 : 1;
        return old;
    };
    auto hint = [&](int i, int tag) { BtnTool[std::size_t(i)].Hint = ToolButtonHint(i, tag, lang); };
    switch (button) {
        case 0:
            SetTool(TTool::Select);
            return;
        case 1:
            for (auto& s : se.Series)
                s->RestoreFirstState();
            Redraw();
            return;
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 7: {
            static constexpr TSeriesStyle styles[] = {TSeriesStyle::ssLine,     TSeriesStyle::ssBar,
                                                      TSeriesStyle::ssMultiBar, TSeriesStyle::ssPoint,
                                                      TSeriesStyle::ssArea,     TSeriesStyle::ssHBar};
            const bool wasHBar = Chart().IsHBar;
            // The table starts at button 2: button 5 gives styles[3], ssPoint. Hidden series
            // change style too.
            for (auto& s : se.Series)
                s->Style = styles[button - 2];
            const bool nowHBar = se.Series.front()->Style == TSeriesStyle::ssHBar;
            // Horizontal bars exchange the axis directions, so drawn lines and rectangles turn
            // with them. Comparing old and new keeps a second click on the same style from turning
            // them back.
            if (wasHBar != nowHBar)
                for (auto& f : AllImg().AllFeature.Feature) {
                    TFeatureType& t = f->FType;
                    if (t == TFeatureType::ftVRect)
                        t = TFeatureType::ftHrect;
                    else if (t == TFeatureType::ftHrect)
                        t = TFeatureType::ftVRect;
                    else if (t == TFeatureType::ftVLine)
                        t = TFeatureType::ftHLine;
                    else if (t == TFeatureType::ftHLine)
                        t = TFeatureType::ftVLine;
                }
            Chart().IsHBar = nowHBar;
            Redraw();
            return;
        }
        case 8: {
            if (se.Count() == 1)
                return;
            toggle();
            const bool left = std::any_of(se.Series.begin(), se.Series.end(),
                                          [](const auto& s) { return s->AxisPosition == TAxisPosition::apLeft; });
            const bool right = std::any_of(se.Series.begin(), se.Series.end(),
                                           [](const auto& s) { return s->AxisPosition == TAxisPosition::apRight; });
            // The direction comes from where the series are now, not from the tag. With both sides
            // in use they gather on the left; otherwise they split. Four series give half = 2: 0
            // and 1 go left, 2 and 3 right.
            if (left && right) {
                hint(8, 0);
                for (auto& s : se.Series)
                    s->AxisPosition = TAxisPosition::apLeft;
            } else {
                hint(8, 1);
                const int half = Round(se.Count() / 2.0);
                for (int i = 0; i < se.Count(); ++i)
                    se[i].AxisPosition = i < half ? TAxisPosition::apLeft : TAxisPosition::apRight;
            }
            Redraw();
            return;
        }
        case 9: {
            toggle();
            std::set<TImgPosition> used;
            for (auto& s : se.Series)
                used.insert(s->ImgPosition);
            // With one image in use the click splits. Positions saved by the last merge are reused
            // if their number still equals the series count; otherwise the halves go to top and
            // center.
            if (used.size() < 2) {
                hint(9, 1);
                if (int(SeImgPosition.size()) == se.Count()) {
                    for (int i = 0; i < se.Count(); ++i)
                        se[i].ImgPosition = SeImgPosition[std::size_t(i)];
                } else {
                    const int half = Round(se.Count() / 2.0);
                    for (int i = 0; i < se.Count(); ++i)
                        se[i].ImgPosition = i < half ? TImgPosition::ipTop : TImgPosition::ipCenter;
                }
            } else {
                hint(9, 0);
                SeImgPosition.clear();
                for (auto& s : se.Series) {
                    SeImgPosition.push_back(s->ImgPosition);
                    s->ImgPosition = TImgPosition::ipTop;
                }
            }
            Redraw();
            return;
        }
        case 10: {
            const int old = toggle();
            if (old == 1) {
                hint(10, 0);
                BtnTool[11].Tag = 0;
            } else {
                hint(10, 1);
            }
            ShowHighLow = b.Tag == 1;
            for (auto& s : se.Series)
                s->MarkVisible = b.Tag == 1;
            Redraw();
            return;
        }
        case 11: {
            // Buttons 10 and 11 share MarkVisible, so the high-low mode is dropped before this tag
            // decides whether marks show.
            BtnTool[10].Tag = 0;
            ShowHighLow = false;
            const int old = toggle();
            hint(11, old == 1 ? 0 : 1);
            for (auto& s : se.Series)
                s->MarkVisible = b.Tag == 1;
            Redraw();
            return;
        }
        case 12:
            logButton(true);
            return;
        case 13: {
            // The tag is first taken from the real state, which SetLegendVisible can change
            // without the button. A visible legend gives 1, the flip gives 0, and the legend goes.
            b.Tag = se.LegendVisible ? 1 : 0;
            const int old = toggle();
            hint(13, old == 1 ? 0 : 1);
            se.LegendVisible = b.Tag == 1;
            Redraw();
            return;
        }
        case 14: {
            b.Tag = se.ShowGrid ? 1 : 0;
            const int old = toggle();
            hint(14, old == 1 ? 0 : 1);
            se.ShowGrid = old != 1;
            Redraw();
            return;
        }
        case 15: {
            const int old = toggle();
            hint(15, old == 1 ? 0 : 1);
            // RepaintChart reads this flag and then uses 0 for the axis and grid colors.
            Chart().OneColor = b.Tag == 1;
            Redraw();
            return;
        }
        case 17:
            if (OnMaxWindow)
                OnMaxWindow();
            return;
        case 18:
            if (OnNormalWindow)
                OnNormalWindow();
            return;
        default:
            return;
    }
}

}  // namespace tzmchart
