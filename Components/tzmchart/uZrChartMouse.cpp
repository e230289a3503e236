// The chart's answers to the mouse and the keyboard: tools and cursors,
// panning, wheel zoom, zoom and resize drags, drawing and editing of
// features, element selection, the point hint and the click events. Points
// are chart-image pixels; the widget only translates its events into these.
#include "Components/tzmchart/uZrZMChart.h"

#include "platform/gfx/Canvas.h"
#include "platform/time/Clock.h"

#include <algorithm>
#include <cmath>

namespace tzmchart {

namespace {

// ToolCursor is more than a display setting: ToolMouseDown starts an image resize only if the last
// move left crVSplit in it.
constexpr int crDefault = 0, crCross = -3, crVSplit = -15, crHandPoint = -21, crDelete = 5;

}  // namespace

// The guard for the mouse handlers. After it they use both canvases without further checks and
// divide by the width and height of the plot, so a new handler should call it first.
bool TZMChartCore::IsLaidOut() {
    const TChartZm& c = Chart();
    return FChartCa && FToolCa && !AllImg().Img.empty() && c.AxisX1 < c.AxisX2 && c.AxisY1 < c.AxisY2;
}

void TZMChartCore::RepaintNow() {
    if (FChartCa)
        RepaintChart(*FChartCa);
}

// The handles must be erased while SelectFeatureID still names the feature; once the ID is
// ChartNone there is nothing left to ask for its place. The text editor is emptied and hidden
// along with it.
void TZMChartCore::clearFeatureSelection() {
    TZrAllFeature& fe = AllImg().AllFeature;
    if (TFeature* f = fe.Selected(); f && FToolCa)
        f->ClearPointRect(*FToolCa);
    fe.SelectFeatureID = ChartNone;
    fe.EdtFeatureText.Text.clear();
    fe.ShowEdtText(false);
    NoteEditorChanged();
}

// Takes the selection frame off the tool canvas, and with withFeature drops the selected feature
// too. SelectImg.Style is left alone, so a caller that wants no element selected has to set stNil
// itself.
void TZMChartCore::RemoveSelection(bool withFeature) {
    if (!FToolCa)
        return;
    TZrAllFeature& fe = AllImg().AllFeature;
    if (withFeature && fe.Selected()) {
        fe.Selected()->ClearPointRect(*FToolCa);
        fe.SelectFeatureID = ChartNone;
        if (FChartCa)
            AllImg().DrawFeature(*FChartCa, *FToolCa, Tool);
    }
    AllImg().ClearSelectImg(*FToolCa);
}

void TZMChartCore::SetTool(TTool t) {
    RemoveSelection(false);
    TZrAllFeature& fe = AllImg().AllFeature;
    const TFeature* sel = fe.Selected();
    // A selected note survives only the change to Select, so that its text can be edited right
    // after it was drawn. For other features and tools the selection goes, which finishFeature has
    // to allow for.
    if (!(t == TTool::Select && sel && IsNoteFeature(sel->FType)))
        clearFeatureSelection();
    Tool = t;
    if (t != TTool::Select && FChartCa && FToolCa) {
        fe.ClearFeatureRect(*FToolCa);
        AllImg().DrawFeature(*FChartCa, *FToolCa, t);
    }
    TChartZm& c = Chart();
    switch (t) {
        case TTool::Move:
            if (AllSe().Count() > 0)
                ToolCursor = crHandPoint;
            // No drag has begun yet. pan takes ChartNone here as "no start point" and shows hints
            // instead of moving.
            c.x2 = ChartNone;
            break;
        case TTool::MarkText:
        case TTool::Select:
            ToolCursor = crDefault;
            break;
        case TTool::Delete:
            ToolCursor = crDelete;
            break;
        case TTool::ImgSize:
        case TTool::Rule:
            ToolCursor = crDefault;
            c.MouseDown = false;
            break;
        default:  // drawing tools and Big
            ToolCursor = crCross;
            c.MouseDown = false;
            break;
    }
}

// --- mouse down ---------------------------------------------------------------------

void TZMChartCore::ToolMouseDown(TMouseButton button, int x, int y) {
    if (!IsLaidOut())
        return;
    TChartZm& c = Chart();
    TZrAllFeature& fe = AllImg().AllFeature;
    TFeature* sel = fe.Selected();
    // rcIndex names the grabbed handle of the selected feature, and ChartNone means none. A right
    // press without a grabbed handle goes to rightButton; with one it opens the feature's menu.
    const bool grabbed = c.rcIndex != ChartNone;
    if (button == TMouseButton::Right && !(sel && grabbed)) {
        rightButton(x, y);
        return;
    }
    if (sel && grabbed) {
        if (button == TMouseButton::Right) {
            c.MouseDown = false;
            c.rcIndex = ChartNone;
            PopupMenu(TChartMenu::MenuFeature, x, y);
            return;
        }
        c.MouseDown = true;
        TFeature& f = *sel;
        // Loads the drag so that x1, Y1 is the end that stays and x2, Y2 the end that follows the
        // mouse.
        auto set = [&](int ax1, int ay1, int ax2, int ay2) {
            c.x1 = ax1;
            c.Y1 = ay1;
            c.x2 = ax2;
            c.Y2 = ay2;
        };
        const int h = c.rcIndex;
        if (IsLineFeature(f.FType)) {
            // Pulling the start of a line swaps its ends, and ChangePoint remembers this so that
            // ToolMouseUp can swap them back. Without it an arrow would end up pointing the other
            // way.
            if (h == 0) {
                set(f.x2, f.y2, f.x1, f.y1);
                f.ChangePoint = true;
            } else if (h == 1 || h == 2) {
                set(f.x1, f.y1, f.x2, f.y2);
                f.ChangePoint = false;
            }
        } else if (h == 0 || h == 1 || h == 7) {
            set(f.x2, f.y2, f.x1, f.y1);
        } else if (h == 2) {
            set(f.x1, f.y2, f.x2, f.y1);
        } else if (h == 6) {
            set(f.x2, f.y1, f.x1, f.y2);
        } else if (h == 3 || h == 4 || h == 5 || h == 8 || h == -1) {
            set(f.x1, f.y1, f.x2, f.y2);
            // For these handles the shape keeps its own corners, and the press position is stored
            // beside them. Handle 2 differs: a box from 10,10 to 50,40 then keeps 10,40 and moves
            // 50,10.
            c.mx = x;
            c.my = y;
        }
        // While the note's text editor is open the press does not start a drag. Otherwise
        // BeginEdit asks featureDrag for one full repaint at the first move.
        if (IsNoteFeature(f.FType) && fe.EdtFeatureText.Visible)
            c.MouseDown = false;
        else
            c.BeginEdit = true;
        return;
    }
    switch (Tool) {
        case TTool::Move:
            c.x2 = x;
            c.Y2 = y;
            c.MouseDown = true;
            break;
        case TTool::AddLine:
        case TTool::AddArrow:
        case TTool::AddVLine:
        case TTool::AddHLine:
        case TTool::AddRect:
        case TTool::AddRadio:
        case TTool::AddText:
        case TTool::AddTextArrow:
        case TTool::AddFillRect:
        case TTool::AddFillRadio:
        case TTool::AddVRect:
        case TTool::AddHRect:
        case TTool::Big: {
            c.MouseDown = true;
            c.x1 = x;
            c.Y1 = y;
            // Stays ChartNone until the mouse moves. ToolMouseUp uses this to tell a plain click
            // from a drag and makes no feature from a click.
            c.x2 = ChartNone;
            TImg* img = nullptr;
            // These four tools are bound to one image. A press outside the images leaves
            // CurrentImg null, and no starting shape is set.
            if (Tool == TTool::AddVLine || Tool == TTool::AddHLine || Tool == TTool::AddVRect ||
                Tool == TTool::AddHRect)
                img = AllImg().CurrentImg = AllImg().GetCurrentImg(x, y);
            if (!img)
                break;
            // The two straight lines are complete at once, from edge to edge of the image, so a
            // single click is enough to place them. The two bands fix only one starting edge and
            // still need a drag.
            if (Tool == TTool::AddVLine) {
                c.x2 = x;
                c.Y1 = img->Top();
                c.Y2 = img->Bottom;
            } else if (Tool == TTool::AddHLine) {
                c.x1 = img->Left + 1;
                c.x2 = img->Left + img->Width - 1;
                c.Y2 = y;
            } else if (Tool == TTool::AddVRect) {
                c.Y1 = img->Top();
            } else if (Tool == TTool::AddHRect) {
                c.x1 = img->Left + 1;
            }
            break;
        }
        case TTool::ImgSize:
            // The press counts only while the pointer is over the dividing line, as told by the
            // cursor the last move set.
            if (ToolCursor == crVSplit)
                c.MouseDown = true;
            break;
        case TTool::Select:
            // A text arrow left without text is removed at the next press. The loop stops after
            // one removal, since the indexes behind it have shifted.
            for (std::size_t i = 0; i < fe.Feature.size(); ++i) {
                const TFeature& f = *fe.Feature[i];
                if (f.Visible && f.FType == TFeatureType::ftTextArrow && f.Text.empty()) {
                    fe.DeleteFeature(int(i));
                    RepaintNow();
                    break;
                }
            }
            AllImg().SetTextFeature(*FChartCa, *FToolCa, Tool);
            NoteEditorChanged();
            SelectChartElement(x, y);
            break;
        case TTool::Rule:
            if (isSpline())
                SelectChartElement(x, y);
            break;
        default:
            break;
    }
}

void TZMChartCore::rightButton(int x, int y) {
    if (!EnableSetup)
        return;
    TChartZm& c = Chart();
    // Must run before the test below: it may select the series under the pointer, and the menu is
    // then chosen by that new selection.
    PtInSeries(x, y, true, TClickType::ctRightClick);
    const bool onElement = PointInRect(x, y, c.SelectImg.rc) && c.SelectImg.Style != TSelectType::stNil;
    if (onElement) {
        PopupMenu(TChartMenu::MenuSelectImg, x, y);
        return;
    }
    // With no feature selected, any leftover drag end is cleared before the menu opens.
    if (!AllImg().AllFeature.Selected())
        c.x2 = ChartNone;
    if (!isSpline())
        PopupMenu(TChartMenu::MenuExport, x, y);
}

// The selection style is used directly as the index, so both tables must follow the order of
// TSelectType. A new style needs an entry at the same place in each of them.
std::string TZMChartCore::SelectMenuCaption() const {
    static constexpr const char* zh[] = {"Y轴设置", "X轴设置", "无", "图例设置", "标题设置", "曲线设置", "图表设置"};
    static constexpr const char* en[] = {"Set Y-coordinate", "Set X-coordinate", "Null",     "Set Legend",
                                         "Set Title",        "Set Series",       "Set Chart"};
    const std::size_t i = std::size_t(FGlobal->Chart().SelectImg.Style);
    return FGlobal->Chart().Language == TLanguage::English ? en[i] : zh[i];
}

// --- hit tests ----------------------------------------------------------------------

bool TZMChartCore::PtInSeries(int x, int y, bool canSelect, TClickType type) {
    // The first hit wins, and this order decides what wins where drawings overlap: lines and
    // points come before bars, and pies come last. Within one style the list order counts.
    static constexpr TSeriesStyle order[] = {TSeriesStyle::ssLine,    TSeriesStyle::ssPoint, TSeriesStyle::ssDisPoint,
                                             TSeriesStyle::ssFitLine, TSeriesStyle::ssBar,   TSeriesStyle::ssMultiBar,
                                             TSeriesStyle::ssArea,    TSeriesStyle::ssHBar,  TSeriesStyle::ssPie};
    TZrAllSeries& all = AllSe();
    TAllImg& body = AllImg();
    for (TSeriesStyle st : order) {
        for (int si = 0; si < all.Count(); ++si) {
            TZrSeries& se = all[si];
            if (!se.Visible || se.Style != st)
                continue;
            // A series tied to an image can be hit only strictly inside it, not on its border.
            // Without a valid ImgID this test is skipped and the shapes alone decide.
            const bool validImg = se.ImgID >= 0 && se.ImgID < int(body.Img.size());
            if (validImg) {
                const TImg& im = body.Img[std::size_t(se.ImgID)];
                if (!(im.Left < x && x < im.Left + im.Width && im.Top() < y && y < im.Bottom))
                    continue;
            }
            bool hit = false, pie = false;
            int index = -1;
            if (st == TSeriesStyle::ssLine) {
                // A line can be hit between two points as well as on one. The other styles in the
                // last branch are tested at their points only.
                std::tie(hit, index) = FindPointOrSegmentNear(se.Pts, x, y);
            } else if (st == TSeriesStyle::ssBar || st == TSeriesStyle::ssMultiBar || st == TSeriesStyle::ssHBar) {
                // Null points and points whose bar rectangle is empty have nothing on the screen
                // to hit, so they are passed over.
                for (std::size_t i = 0; i < se.cData.size(); ++i)
                    if (!se.cData[i].IsNull && se.cData[i].RcBar != gfx::Rect{} &&
                        PointInRect(x, y, se.cData[i].RcBar)) {
                        hit = true;
                        index = int(i);
                        break;
                    }
            } else if (st == TSeriesStyle::ssPie) {
                for (std::size_t i = 0; i < se.cData.size(); ++i)
                    if (se.cData[i].hrgnpie.contains({x, y})) {
                        hit = pie = true;
                        index = int(i);
                        break;
                    }
            } else {
                std::tie(hit, index) = FindPointNear(se.Pts, x, y);
            }
            if (!hit)
                continue;
            TChartZm& c = Chart();
            // Selecting is stricter than hitting: it needs the Select tool, the caller's consent,
            // no pie and no feature lying on top. The events below are raised either way.
            if (Tool == TTool::Select && canSelect && !pie && !body.AllFeature.PtInFeature(x, y)) {
                RemoveSelection(true);
                c.SelectImg.Style = TSelectType::stSeries;
                c.SelectImg.ID = si;
                if (validImg) {
                    const TImg& im = body.Img[std::size_t(se.ImgID)];
                    c.SelectImg.rc = {im.Left, im.Top(), im.Left + im.Width, im.Bottom};
                }
                if (FToolCa)
                    body.DrawSelectImg(*FToolCa);
            }
            // Null when the index lies outside the working points. The plain event then still
            // reports the series, with -1, 0 and an empty mark, while the object event is not
            // raised.
            const TData* d = index >= 0 && index < int(se.cData.size()) ? &se.cData[std::size_t(index)] : nullptr;
            if (OnPtInSeriesClick) {
                if (d)
                    OnPtInSeriesClick(se.Name, d->x, d->Oldy, d->Mark, type);
                else
                    OnPtInSeriesClick(se.Name, -1, 0, std::string(), type);
            }
            if (OnPtInSeriesObjectClick && d)
                OnPtInSeriesObjectClick(se.Name, d->x, d->Oldy, d->Mark, type, d->ob);
            return true;
        }
    }
    return false;
}

// Tries the elements in turn: value axes, category axis, legend, titles, then the strip right of
// the plot for the chart itself. It works with the rectangles of the last layout, and an empty
// rectangle means that the element is not there.
void TZMChartCore::SelectChartElement(int x, int y) {
    if (!EnableSetup || AllImg().AllFeature.PtInFeature(x, y) || !FToolCa)
        return;
    TChartZm& c = Chart();
    auto select = [&](TSelectType st, int id, const gfx::Rect& r, bool frame) {
        // The old frame has to go before the rectangle is overwritten, and a selected feature goes
        // with it, so an element and a feature are not both selected.
        RemoveSelection(true);
        c.SelectImg.Style = st;
        c.SelectImg.ID = id;
        c.SelectImg.rc = r;
        if (frame)
            AllImg().DrawSelectImg(*FToolCa);
    };
    const auto& axes = AllAx().Axis;
    for (std::size_t i = 0; i < axes.size(); ++i)
        if (axes[i].rc != gfx::Rect{} && PointInRect(x, y, axes[i].rc)) {
            select(TSelectType::stLeftAxis, int(i), axes[i].rc, true);
            return;
        }
    if (c.SelectImg.BottomAxisRc != gfx::Rect{} && PointInRect(x, y, c.SelectImg.BottomAxisRc)) {
        select(TSelectType::stBottomAxis, 0, c.SelectImg.BottomAxisRc, true);
        return;
    }
    if (c.SelectImg.LegendRc != gfx::Rect{} && PointInRect(x, y, c.SelectImg.LegendRc)) {
        select(TSelectType::stLegend, 0, c.SelectImg.LegendRc, true);
        return;
    }
    if (FChartCa)
        for (const TTitle* t : ZmTitle) {
            if (!t || t->Text.empty())
                continue;
            // The title is measured with its own font on the chart canvas. The box is a few pixels
            // larger than the text and is cut at the top and bottom of the picture.
            gfx::ScopedFont font(*FChartCa, t->Font().gdi());
            const int w = TextWidth(*FChartCa, t->Text), h = TextHeight(*FChartCa, t->Text);
            const gfx::Rect r{t->X - 2, std::max(0, t->Y - 2), t->X + w + 4,
                              std::min(FToolCa->bounds().height(), t->Y + h + 4)};
            if (PointInRect(x, y, r)) {
                select(TSelectType::stTitle, 0, r, true);
                return;
            }
        }
    // The whole picture would need a frame around everything, so the chart is selected without
    // one.
    if (x >= c.AxisX2) {
        select(TSelectType::stChart, 0, FToolCa->bounds(), false);
        return;
    }
    // Nothing was hit. The feature selection is left for ToolMouseUp, which drops it if the style
    // is stNil and no feature lies under the pointer.
    RemoveSelection(false);
    c.SelectImg.Style = TSelectType::stNil;
}

// --- mouse move -----------------------------------------------------------------------

void TZMChartCore::pointHint(int x, int y) {
    // A full mark under the pointer comes first. After that the styles are asked in turn, and the
    // first that gives a text is shown.
    TZrAllSeries& se = AllSe();
    const std::string full = AllImg().GetAllMark(x, y);
    if (!full.empty()) {
        ToolHint = full;
        ShowHintText(full, x, y);
        return;
    }
    static constexpr TSeriesStyle order[] = {TSeriesStyle::ssPoint, TSeriesStyle::ssLine,     TSeriesStyle::ssFitLine,
                                             TSeriesStyle::ssBar,   TSeriesStyle::ssMultiBar, TSeriesStyle::ssArea,
                                             TSeriesStyle::ssHBar,  TSeriesStyle::ssDisPoint};
    std::string text;
    for (TSeriesStyle st : order) {
        text = AllImg().GetDataHint(x, y, st);
        if (!text.empty())
            break;
    }
    if (text.empty()) {
        ToolHint.clear();
        // Both records are reset off the points, so coming back to the same point counts as new
        // and raises the event again.
        se.HintSe.Seid = se.HintSeOld.Seid = -1;
        return;
    }
    // When the caller listens for hints the chart shows none of its own for data points.
    if (!OnPtInSeriesHint) {
        ToolHint = text;
        ShowHintText(text, x, y);
    }
    // Small moves over the same point do not raise the event again; it needs a change of series or
    // of point.
    if (se.HintSe.Seid >= 0 && (se.HintSe.Seid != se.HintSeOld.Seid || se.HintSe.Dataid != se.HintSeOld.Dataid)) {
        if (OnPtInSeriesHint && se.HintSe.Seid < se.Count()) {
            const TZrSeries& s = se[se.HintSe.Seid];
            // The working point carries the caller's value (Oldy).
            const int ci = se.HintSe.Dataid - s.cDataStart;
            // Dataid counts in the whole Data, while cData starts at cDataStart. With a start of
            // 100, Dataid 120 is cData[20]; a point outside that window is read from Data instead.
            const TData* pd = ci >= 0 && ci < int(s.cData.size()) ? &s.cData[std::size_t(ci)]
                              : se.HintSe.Dataid >= 0 && se.HintSe.Dataid < int(s.Data.size())
                                  ? &s.Data[std::size_t(se.HintSe.Dataid)]
                                  : nullptr;
            if (pd) {
                const TData& d = *pd;
                OnPtInSeriesHint(s.Name, d.x, d.Oldy, d.Mark, x, y + (Chart().ShowToolbar ? 28 : 0), d.ob);
            }
        }
        se.HintSeOld = se.HintSe;
    }
}

// Turns a y into the share of the plot height above it. With the plot from 40 to 440, y = 240
// gives 0.5. Shares of 0.2 and less or 0.8 and more are ignored, so neither image can be squeezed
// away.
void TZMChartCore::applyImgSizeRatio(int y) {
    const TChartZm& c = Chart();
    if (c.AxisY2 == c.AxisY1)
        return;
    const double r = double(y - c.AxisY1) / (c.AxisY2 - c.AxisY1);
    if (r > 0.2 && r < 0.8) {
        AllImg().Scale = r;
        RepaintNow();
    }
}

void TZMChartCore::ToolMouseMove(int x, int y) {
    TChartZm& c = Chart();
    // Stored even before the chart is laid out, because ClickTimer later reports the click at this
    // last known position.
    c.Mousex = x;
    c.MouseY = y;
    if (!IsLaidOut())
        return;
    TAllImg& body = AllImg();
    if (!c.MouseDown) {
        pointHint(x, y);
        if (isSpline() && AllSe().Count() > 0 && c.AxisX1 <= x && x <= c.AxisX2 && c.AxisY1 <= y && y <= c.AxisY2 &&
            body.Img.size() >= 2) {
            // In this mode the tool follows the pointer: within 3 pixels of the first image's
            // lower edge it is ImgSize, otherwise Rule. Resizing also needs exactly two series.
            if (std::abs(y - body.Img[0].Bottom) <= 3 && AllSe().Count() == 2)
                Tool = TTool::ImgSize;
            else
                Tool = TTool::Rule;
        }
        if (body.MouseMoveNoDown(x, y, Tool, *FToolCa) == TAllImg::TCursorKind::VSplit)
            ToolCursor = crVSplit;
        else if (Tool == TTool::ImgSize || Tool == TTool::Rule)
            ToolCursor = crDefault;
        // Looks for a handle of a feature under the pointer, but not while a tool is active that
        // would use the press for a drag of its own.
        if (!IsDrawingTool(Tool) && Tool != TTool::Big && Tool != TTool::ImgSize && Tool != TTool::Rule)
            body.AllFeature.PtInFeaturePointRC(x, y);
        return;
    }
    // A grabbed handle takes the drag whatever the tool is, so this test must stay ahead of the
    // switch.
    if (body.AllFeature.Selected() && c.rcIndex != ChartNone) {
        featureDrag(x, y);
        return;
    }
    switch (Tool) {
        case TTool::Move:
            pan(x, y);
            break;
        case TTool::ImgSize:
            c.Y2 = y;
            applyImgSizeRatio(y);
            break;
        default:
            body.ChartMouseMove(x, y, Tool, *FToolCa);
            break;
    }
}

void TZMChartCore::featureDrag(int x, int y) {
    TChartZm& c = Chart();
    TAllImg& body = AllImg();
    // One full repaint at the first move of a drag; the later moves work without it.
    if (c.BeginEdit) {
        RepaintNow();
        c.BeginEdit = false;
    }
    TFeature& f = *body.AllFeature.Selected();
    // The feature is loaded from the drag's coordinates at each move, so the edit does not start
    // from the shape the previous move left in it.
    f.x1 = c.x1;
    f.y1 = c.Y1;
    f.x2 = c.x2;
    f.y2 = c.Y2;
    f.ClearPointRect(*FToolCa);
    if (IsLineFeature(f.FType))
        body.EditLine(*FToolCa, f, x, y);
    else
        body.EditArea(*FToolCa, f, x, y, *FChartCa);
}

void TZMChartCore::pan(int x, int y) {
    TChartZm& c = Chart();
    TAxisBottom& ab = AxBottom();
    TZrAllSeries& se = AllSe();
    // No press has set a start point, so the move is treated as hovering.
    if (c.x2 == ChartNone) {
        pointHint(x, y);
        return;
    }
    const double dmin = ab.DataMinx, dmax = ab.DataMaxx;
    double d, nmin, nmax;
    if (c.IsHBar || isYlBar()) {
        // Converts a y into a category value, with the lowest value at the bottom. For a plot from
        // 40 to 440 and a range of 0 to 20, y = 240 gives 10. A plot without height gives the
        // lower bound instead of dividing by zero.
        auto valueAt = [&](int py) {
            return c.AxisY2 == c.AxisY1 ? ab.CurrentMinx
                                        : ab.CurrentMinx + double(c.AxisY2 - py) / (c.AxisY2 - c.AxisY1) *
                                                               (ab.CurrentMaxx - ab.CurrentMinx);
        };
        // The distance moved, in category units. The range shifts the opposite way, so the bars
        // follow the pointer.
        d = valueAt(y) - valueAt(c.Y2);
        nmin = ab.CurrentMinx - d;
        nmax = ab.CurrentMaxx - d;
        const int m = se.BarWidth == ChartNone ? 0 : Round(1.5 * se.BarWidth);
        // Stops at the ends of the data: once the first or last bar, with one and a half bar
        // widths of margin, is already inside the new range, there is nothing more to pull in.
        if (d > 0 && valueAt(se.GetyhBar(dmin) + m) >= nmin)
            return;
        if (d < 0 && valueAt(se.GetyhBar(dmax) - m) <= nmax)
            return;
    } else {
        d = se.GetxOrder(se.GetDatax(x)) - se.GetxOrder(se.GetDatax(c.x2));
        nmin = ab.CurrentMinx - d;
        nmax = ab.CurrentMaxx - d;
        const bool bars = std::any_of(se.Series.begin(), se.Series.end(), [](const auto& s) {
            return s->Style == TSeriesStyle::ssBar || s->Style == TSeriesStyle::ssMultiBar;
        });
        if (bars && se.BarWidth != ChartNone) {
            const int m = Round(1.5 * se.BarWidth);
            if (d > 0 && se.GetDatax(se.Getx(-1, dmin) - m) >= nmin)
                return;
            if (d < 0 && se.GetDatax(se.Getx(-1, dmax) + m) <= nmax)
                return;
        } else {
            // Without bars the range may run past the data by kPanSlack pixels and no further.
            if (d > 0 && se.Getx(-1, dmin) - se.Getx(-1, nmin) > kPanSlack)
                return;
            if (d < 0 && se.Getx(-1, nmax) - se.Getx(-1, dmax) > kPanSlack)
                return;
        }
    }
    // The start point is not moved here, so movements too small to shift the range add up until
    // they do.
    if (d == 0)
        return;
    ab.CurrentMinx = nmin;
    ab.CurrentMaxx = nmax;
    RepaintNow();
    // Each step is measured from the last one, so the start moves along after every shift that was
    // carried out.
    c.x2 = x;
    c.Y2 = y;
}

// --- mouse up ----------------------------------------------------------------------

void TZMChartCore::finishFeature(int x, int y) {
    (void)x;
    (void)y;
    TChartZm& c = Chart();
    TAllImg& body = AllImg();
    TZrAllFeature& fe = body.AllFeature;
    // A negative index means that no feature was made. The tool and the drag's coordinates then
    // stay as they are.
    const int index = body.AddFeature(Tool);
    if (index < 0)
        return;
    TFeature& f = *fe.Feature[std::size_t(index)];
    f.ClearPointRect(*FToolCa);
    int x1 = c.x1, y1 = c.Y1, x2 = c.x2, y2 = c.Y2;
    if (IsLineFeature(f.FType)) {
        // Puts the ends back in their own order, since the drag held them swapped.
        if (f.ChangePoint) {
            const auto s = SwapSegmentEnds(x1, y1, x2, y2);
            x1 = s[0];
            y1 = s[1];
            x2 = s[2];
            y2 = s[3];
            f.ChangePoint = false;
        }
    } else {
        if (Tool == TTool::AddTextArrow) {
            // The lower right corner of the drag is kept in ax and ay before the box is cut to
            // three text lines. A drag from 10,10 to 90,80 with lines of 14 keeps 90,80 and leaves
            // a box that ends at y = 52.
            f.ax = std::max(x1, x2);
            f.ay = std::max(y1, y2);
            int h;
            {
                gfx::ScopedFont font(*FChartCa, c.Font.gdi());
                h = LineHeight(*FChartCa);
            }
            const int top = std::min(y1, y2);
            y1 = top;
            y2 = top + 3 * h;
        }
        const int l = std::min(x1, x2), r = std::max(x1, x2), t = std::min(y1, y2), b = std::max(y1, y2);
        x1 = l;
        x2 = r;
        y1 = t;
        y2 = b;
    }
    f.x1 = x1;
    f.y1 = y1;
    f.x2 = x2;
    f.y2 = y2;
    // A note is selected before it is drawn, so SetTool below finds it selected and lets it stay
    // so.
    if (IsNoteFeature(f.FType))
        fe.SelectFeatureID = index;
    body.GetFeaturePosition(index);
    if (f.Visible) {
        body.DrawCurrentFeature(index, x1, y1, x2, y2, Tool, *FChartCa, *FToolCa);
        // SetTool clears the selection for features that are not notes. The new feature is
        // therefore selected again afterwards, so that it can be moved at once.
        const int keep = fe.SelectFeatureID;
        SetTool(TTool::Select);
        fe.SelectFeatureID = keep == ChartNone ? index : keep;
        NoteEditorChanged();
    }
}

void TZMChartCore::ToolMouseUp(TMouseButton, int x, int y) {
    if (!IsLaidOut())
        return;
    TChartZm& c = Chart();
    TAllImg& body = AllImg();
    TZrAllFeature& fe = body.AllFeature;
    if (Tool == TTool::MarkText && body.AddMarkText(x, y))
        RepaintNow();
    if (IsDrawingTool(Tool) || (fe.Selected() && c.rcIndex != ChartNone)) {
        // A press and release without a move: no feature is made or changed, and only the drag
        // flags are reset.
        if (c.x2 == ChartNone) {
            c.MouseDown = false;
            c.isDbl = false;
            return;
        }
        if (IsDrawingTool(Tool)) {
            finishFeature(x, y);
        } else if (TFeature* f = fe.Selected()) {
            // An edit: the dragged shape becomes the feature's place.
            f->ClearPointRect(*FToolCa);
            if (IsLineFeature(f->FType) && f->ChangePoint) {
                const auto s = SwapSegmentEnds(f->x1, f->y1, f->x2, f->y2);
                f->x1 = s[0];
                f->y1 = s[1];
                f->x2 = s[2];
                f->y2 = s[3];
                f->ChangePoint = false;
            } else if (!IsLineFeature(f->FType)) {
                const int l = std::min(f->x1, f->x2), r = std::max(f->x1, f->x2), t = std::min(f->y1, f->y2),
                          b = std::max(f->y1, f->y2);
                f->x1 = l;
                f->x2 = r;
                f->y1 = t;
                f->y2 = b;
            }
            const int index = fe.SelectFeatureID;
            body.GetFeaturePosition(index);
            if (f->Visible) {
                // The chart is repainted first and the edited feature drawn on top; the other way
                // round the repaint would cover it.
                RepaintNow();
                body.DrawCurrentFeature(index, f->x1, f->y1, f->x2, f->y2, Tool, *FChartCa, *FToolCa);
            }
        }
        c.MouseDown = false;
        c.rcIndex = ChartNone;
    } else {
        switch (Tool) {
            case TTool::Move:
                c.MouseDown = false;
                RepaintNow();
                break;
            case TTool::Select: {
                const int found = fe.SelectFeature(x, y);
                if (found != ChartNone) {
                    // Drops a click that is still waiting: ClickTimer reports only if the count is
                    // 1, so choosing a feature does not also count as a click on the series below.
                    FClickCount = 0;
                    fe.ClearFeatureRect(*FToolCa);
                    fe.SelectFeatureID = found;
                    RepaintNow();
                    fe.DrawPointRect(found, *FToolCa);
                } else if (c.SelectImg.Style == TSelectType::stNil && fe.Selected() &&
                           !(fe.EdtFeatureText.Visible && fe.EdtFeatureText.Text.empty())) {
                    // The click hit no feature and no chart element, so the feature is let go. An
                    // open editor that is still empty prevents this, or a new note would vanish
                    // before anything was typed.
                    fe.Selected()->ClearPointRect(*FToolCa);
                    fe.SelectFeatureID = ChartNone;
                    RepaintNow();
                }
                body.SetTextFeature(*FChartCa, *FToolCa, Tool);
                NoteEditorChanged();
                break;
            }
            case TTool::Delete: {
                const int found = fe.SelectFeature(x, y);
                if (found != ChartNone) {
                    // The handles must be erased before the feature is deleted, since its place is
                    // gone afterwards.
                    fe.Feature[std::size_t(found)]->ClearPointRect(*FToolCa);
                    fe.DeleteFeature(found);
                }
                RepaintNow();
                fe.SelectFeatureID = ChartNone;
                break;
            }
            case TTool::Big:
                AllSe().BigChart();
                RepaintNow();
                break;
            case TTool::ImgSize:
                c.MouseDown = false;
                ToolCursor = crDefault;
                applyImgSizeRatio(y);
                break;
            default:
                break;
        }
    }
    c.MouseDown = false;
    c.isDbl = false;
}

// --- clicks ------------------------------------------------------------------------

void TZMChartCore::ToolClick() {
    // Tells single from double clicks. The first click only starts a timer; a second one before it
    // runs out cancels the report by setting FClickDue to -1.
    if (!(AllSe().HasDisPoint || Tool == TTool::Select))
        return;
    const platform::Clock& clock = FClock ? *FClock : platform::systemClock();
    if (FClickCount == 0) {
        FClickCount = 1;
        FClickDue = clock.nowMs() + kClickDelayMs;
        StartClickTimer(kClickDelayMs);
    } else if (FClickCount == 1) {
        FClickCount = 2;
        FClickDue = -1;
    }
    // With no feature selected the pair is finished and counting starts afresh. Otherwise the
    // count stays at 2, and further clicks do nothing until another handler resets it.
    if (!AllImg().AllFeature.Selected() && FClickCount == 2)
        FClickCount = 0;
}

// Reports a single click once the waiting time has passed without a second one. FClickDue below 0
// means that nothing is waiting, so a late timer has no effect.
void TZMChartCore::ClickTimer() {
    if (FClickDue < 0)
        return;
    const platform::Clock& clock = FClock ? *FClock : platform::systemClock();
    if (clock.nowMs() < FClickDue) {
        // A timer may wake a little early: wait for the rest.
        StartClickTimer(int(FClickDue - clock.nowMs()));
        return;
    }
    FClickDue = -1;
    if (FClickCount == 1)
        PtInSeries(Chart().Mousex, Chart().MouseY, true, TClickType::ctClick);
    FClickCount = 0;
}

void TZMChartCore::ToolDblClick() {
    TZrAllFeature& fe = AllImg().AllFeature;
    TFeature* f = fe.Selected();
    // Opens the editor on a note that already has text. Its handles are removed and the features
    // redrawn first, so that the editor appears over a fresh picture.
    if (Tool == TTool::Select && f && IsNoteFeature(f->FType) && !f->Text.empty() && FChartCa && FToolCa) {
        f->ClearPointRect(*FToolCa);
        AllImg().DrawFeature(*FChartCa, *FToolCa, Tool);
        AllImg().PlaceNoteEditor(*FChartCa, *f, 0, 0);
        AllImg().DrawTextFeature(nullptr, fe.SelectFeatureID, true, false, *FChartCa, *FToolCa);
        Chart().isDbl = true;
        ToolCursor = crDefault;
        NoteEditorChanged();
        return;
    }
    // Any other double click cancels the waiting single click as well.
    FClickCount = 0;
    FClickDue = -1;
}

// --- wheel -------------------------------------------------------------------------

void TZMChartCore::MouseWheelDown(int x, int y) {
    if (isSpline())
        return;
    clearFeatureSelection();
    if (!IsLaidOut())
        return;
    TAxisBottom& ab = AxBottom();
    TChartZm& c = Chart();
    TZrAllSeries& se = AllSe();
    const double dmin = ab.DataMinx, dmax = ab.DataMaxx, cmin = ab.CurrentMinx, cmax = ab.CurrentMaxx;
    const double dspan = dmax - dmin;
    // Zooming out ends at twice the span of the data. The second test also stops data without any
    // span, for which the ratio cannot be formed.
    if (dspan != 0 && (cmax - cmin) / dspan > 2)
        return;
    if (!(cmax - cmin < 2 * dspan))
        return;
    const double mid = (cmin + cmax) / 2;
    if (mid <= dmin || mid >= dmax)
        return;
    double centre;
    // Zooms around the pointer, or around the middle of the range when the pointer is outside the
    // plot.
    if (c.IsHBar)
        centre = (y < c.AxisY1 || y > c.AxisY2) ? mid : se.GetDataxhBar(y);
    else
        centre = (x < c.AxisX1 || x > c.AxisX2) ? mid : se.GetxOrder(se.GetDatax(x));
    // Each side moves to 1.3 times its distance from the centre, in whole categories, but not
    // beyond the data. A range of 40 to 60 around 50 becomes 37 to 63. A side already more than
    // half a data span outside is left alone.
    if (dmin - dspan / 2 <= cmin)
        ab.CurrentMinx = std::max(dmin, centre - Round(1.3 * (centre - cmin)));
    if (dmax + dspan / 2 >= cmax)
        ab.CurrentMaxx = std::min(dmax, centre + Round(1.3 * (cmax - centre)));
    if (FToolCa)
        AllImg().AllFeature.ClearFeatureRect(*FToolCa);
    // MouseDown is set for the length of the repaint only. Left on, the next mouse move would be
    // taken for a drag.
    c.MouseDown = true;
    RepaintNow();
    c.MouseDown = false;
}

void TZMChartCore::MouseWheelUp(int x, int y) {
    if (isSpline())
        return;
    clearFeatureSelection();
    if (!IsLaidOut())
        return;
    TAxisBottom& ab = AxBottom();
    TChartZm& c = Chart();
    TZrAllSeries& se = AllSe();
    AllImg().AllFeature.ClearFeatureRect(*FToolCa);
    // Three points or fewer leave nothing worth zooming into.
    if (c.PointCount <= 3)
        return;
    const double dmin = ab.DataMinx, dmax = ab.DataMaxx, cmin = ab.CurrentMinx, cmax = ab.CurrentMaxx;
    const double c0 = c.IsHBar ? se.GetDataxhBar(y) : se.GetxOrder(se.GetDatax(x));
    // The centre is the pointer's category. Past the ends of the data it is the middle of the
    // data, and outside the plot the middle of the shown range.
    double centre;
    if (c0 <= dmin || c0 >= dmax)
        centre = (dmin + dmax) / 2;
    else if (c.IsHBar ? (y < c.AxisY1 || y > c.AxisY2) : (x < c.AxisX1 || x > c.AxisX2))
        centre = (cmin + cmax) / 2;
    else
        centre = c0;
    // The reverse of zooming out, but without rounding: 37 to 63 around 50 becomes 40 to 60.
    const double nmin = centre - (centre - cmin) / 1.3, nmax = centre + (cmax - centre) / 1.3;
    if (nmin == nmax)
        return;
    const std::size_t firstCount = se.Series.empty() ? 0 : se.Series.front()->Data.size();
    // The range must stay wider than four average point distances. Data from 0 to 100 with 200
    // points allows no range of 2 or less.
    const double minSpan = firstCount == 0 ? 4 : 4 * (dmax - dmin) / double(firstCount);
    if (!(nmax - nmin > minSpan))
        return;
    ab.CurrentMinx = nmin;
    ab.CurrentMaxx = nmax;
    c.MouseDown = true;
    RepaintNow();
    c.MouseDown = false;
}

// --- keys and menus ------------------------------------------------------------------

void TZMChartCore::KeyUp(int key) {
    constexpr int VK_DELETE = 46;
    if (key != VK_DELETE || !(Tool == TTool::Select || Tool == TTool::Delete))
        return;
    // The Delete key does the same as the first entry of the feature menu, which checks the tool
    // once more.
    MenuFeatureClick(0);
}

// Tag 0 deletes the selected feature and tag 1 opens its dialog; other tags do nothing.
void TZMChartCore::MenuFeatureClick(int tag) {
    TZrAllFeature& fe = AllImg().AllFeature;
    if (tag == 0) {
        if (!(Tool == TTool::Select || Tool == TTool::Delete))
            return;
        if (TFeature* f = fe.Selected(); f && FToolCa)
            f->ClearPointRect(*FToolCa);
        // The ID is needed for the deletion, so it is reset afterwards. Left standing, it would
        // name whatever feature moved into that place.
        fe.DeleteFeature(fe.SelectFeatureID);
        fe.SelectFeatureID = ChartNone;
        RepaintNow();
    } else if (tag == 1) {
        OpenFeatureDialog();
        // The dialog may have changed the feature, so the chart is repainted before the handles
        // are drawn again.
        RepaintNow();
        if (FToolCa)
            fe.DrawPointRect(fe.SelectFeatureID, *FToolCa);
    }
}

void TZMChartCore::MenuPointerClick(int tag) {
    // The tag is the index into this table, so the order has to match the tags of the menu
    // entries.
    static constexpr TTool tools[] = {TTool::Select, TTool::Move, TTool::Big, TTool::MarkText};
    if (tag >= 0 && tag < 4)
        SetTool(tools[tag]);
}

void TZMChartCore::MenuBtnFeatureClick(int tag) {
    static constexpr TTool tools[] = {TTool::Delete,       TTool::AddText,  TTool::AddTextArrow, TTool::AddLine,
                                      TTool::AddArrow,     TTool::AddRect,  TTool::AddFillRect,  TTool::AddRadio,
                                      TTool::AddFillRadio, TTool::AddVRect, TTool::AddHRect,     TTool::AddVLine,
                                      TTool::AddHLine};
    // Without a series there is nothing to draw on, so the tool stays as it was. The 13 has to
    // follow the length of the table.
    if (tag >= 0 && tag < 13 && AllSe().Count() > 0)
        SetTool(tools[tag]);
}

}  // namespace tzmchart
