// The plot images' side of user drawings: anchoring features in data,
// drawing them on the chart or the tool overlay, growing notes round their
// text, and dragging lines, boxes and bands.
#include "Components/tzmchart/UZrAllImg.h"

#include "platform/gfx/Canvas.h"

#include <algorithm>
#include <cmath>

namespace tzmchart {

namespace {

// Growing a note stops here even when its pixel extent never moves (a zero
// span or an empty visible range).
constexpr int kMaxNoteSteps = 64;

// Puts two opposite corners in order, since a drag may end above or left of its start: (30, 50)
// and (10, 20) give {10, 20, 30, 50}. The feature keeps its own unordered ends, which the arrow
// heads and the grips rely on.
gfx::Rect normalised(int x1, int y1, int x2, int y2) {
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// Types whose extent in one direction comes from the plot, not from the user: ChangeFeatureData
// pins those edges and drawFeatureShape clips them to the plot.
bool isBand(TFeatureType t) {
    return t == TFeatureType::ftVRect || t == TFeatureType::ftHrect || t == TFeatureType::ftVLine ||
           t == TFeatureType::ftHLine;
}

// Scales a data span about its centre until its pixel extent passes `limit`.
template <class Extent>
void growSpan(double& a, double& b, int limit, Extent extent) {
    // Equal ends both lie on their centre and would never move apart by scaling, so one end is
    // nudged by a hundredth first: 100 and 100 become 100 and 101. Two zeros stay equal, and the
    // step limit then ends the loop.
    if (a == b)
        b = a * 1.01;
    for (int step = 0; step < kMaxNoteSteps && extent(a, b) <= limit; ++step) {
        // The span grows by a tenth per step with its centre fixed, so a note widens evenly on
        // both sides: 10 to 20 has centre 15 and becomes 9.5 to 20.5. The ends keep their order,
        // also when a is the larger.
        const double c = (a + b) / 2;
        a = c + (a - c) * 1.1;
        b = c + (b - c) * 1.1;
    }
}

}  // namespace

// Null when the stored index names no image, which callers take as having no place to draw. The
// pointer goes into the Img vector, so it must not be kept across a change of that vector.
const TImg* TAllImg::featureImg(const TFeature& f) const {
    return f.ImgIndex >= 0 && f.ImgIndex < int(Img.size()) ? &Img[std::size_t(f.ImgIndex)] : nullptr;
}

const TAxisLeft* TAllImg::featureAxis(const TFeature& f) const {
    return f.AxIndex >= 0 && f.AxIndex < int(AllAx.Axis.size()) ? &AllAx.Axis[std::size_t(f.AxIndex)] : nullptr;
}

// Sets the two indices that featureImg and featureAxis look up, so it has to succeed before pixels
// or data of the feature are worked out.
bool TAllImg::GetFeaturePosition(int featureId) {
    if (!AllFeature.ValidIndex(featureId))
        return false;
    TFeature& f = *AllFeature.Feature[std::size_t(featureId)];
    // Hidden is the starting state, so each early return leaves the feature hidden and only the
    // full match below shows it.
    f.Visible = false;
    if (f.Deleted)
        return false;
    for (const std::string& id : f.ListSeID) {
        for (const auto& sp : AllSe.Series) {
            const TZrSeries& se = *sp;
            // The feature holds its series IDs as decimal texts, hence the comparison as text. A
            // hidden or empty series is passed over, and the next ID in the list may carry the
            // feature instead.
            if (std::to_string(se.ID) != id || !se.Visible || se.Data.empty())
                continue;
            int img = -1, axis = -1;
            for (std::size_t i = 0; i < Img.size() && img < 0; ++i)
                if (Img[i].Position == se.ImgPosition)
                    img = int(i);
            for (std::size_t i = 0; i < AllAx.Axis.size() && axis < 0; ++i)
                if (AllAx.Axis[i].ImgPosition == se.ImgPosition && AllAx.Axis[i].AxisPosition == se.AxisPosition)
                    axis = int(i);
            // The first shown series with data decides: if it has no image or axis, the search
            // ends here without trying the remaining IDs.
            if (img < 0 || axis < 0)
                return false;
            f.ImgIndex = img;
            f.AxIndex = axis;
            f.Visible = true;
            return true;
        }
    }
    return false;
}

// The data coordinates are the lasting ones; pixels are derived anew for each drawing, so a
// feature stays on its data when the scale or the visible range changes. Without an image or axis
// the old pixels remain.
void TAllImg::FeaturePixels(TFeature& f) {
    const TImg* img = featureImg(f);
    const TAxisLeft* ax = featureAxis(f);
    if (!img || !ax)
        return;
    // In a horizontal-bar chart categories run down the screen and values across it, so dx gives
    // the y pixels and dy the x pixels.
    if (GB.Chart().IsHBar) {
        f.y1 = AllSe.GetyhBar(f.dx1);
        f.y2 = AllSe.GetyhBar(f.dx2);
        f.ay = AllSe.GetyhBar(f.dax);
        f.x1 = AllSe.GetxhBar(AllSe.ZMLog10(f.dy1, *ax), *ax, *img);
        f.x2 = AllSe.GetxhBar(AllSe.ZMLog10(f.dy2, *ax), *ax, *img);
        f.ax = AllSe.GetxhBar(AllSe.ZMLog10(f.day, *ax), *ax, *img);
        return;
    }
    f.x1 = AllSe.Getx(-1, f.dx1);
    f.x2 = AllSe.Getx(-1, f.dx2);
    f.ax = AllSe.Getx(-1, f.dax);
    // Values pass through ZMLog10 with their axis before they are mapped; GetFeaturey goes the
    // other way and raises 10 to what it reads on a logarithmic axis.
    f.y1 = AllSe.Gety(AllSe.ZMLog10(f.dy1, *ax), *ax, *img);
    f.y2 = AllSe.Gety(AllSe.ZMLog10(f.dy2, *ax), *ax, *img);
    f.ay = AllSe.Gety(AllSe.ZMLog10(f.day, *ax), *ax, *img);
}

// Changes pixels only and leaves the data coordinates alone. It must run after FeaturePixels,
// which would overwrite the pinned edges.
void TAllImg::ChangeFeatureData(TFeature& f) {
    const TImg* img = featureImg(f);
    if (!img)
        return;
    if (f.FType == TFeatureType::ftVRect || f.FType == TFeatureType::ftVLine) {
        f.y1 = img->Top();
        f.y2 = img->Bottom;
    } else if (f.FType == TFeatureType::ftHrect || f.FType == TFeatureType::ftHLine) {
        // One pixel is kept free at each side: with Left 50 and Width 400 the band runs from 51 to
        // 449.
        f.x1 = img->Left + 1;
        f.x2 = img->Left + img->Width - 1;
    }
}

// Gives 0 when the feature has no image or axis yet. On a logarithmic axis the position is an
// exponent, so a reading of 2 returns 100.
double TAllImg::GetFeaturey(int y, const TFeature& f) {
    const TImg* img = featureImg(f);
    const TAxisLeft* ax = featureAxis(f);
    if (!img || !ax)
        return 0;
    const double v = GB.Chart().IsHBar ? AllSe.GetDatayHBar(y, *ax, *img) : AllSe.GetDatay(y, *ax, *img);
    return ax->Log ? std::pow(10.0, v) : v;
}

int TAllImg::AddFeature(TTool tool) {
    TChartZm& c = GB.Chart();
    if (IsDrawingTool(tool)) {
        std::vector<std::string> list;
        GetListSeID(tool, list);
        return AllFeature.AddFeature(list, tool, c.Font);
    }
    // While the button is down the selected feature stays the current one; otherwise the grip and
    // double-click state of the last gesture is dropped.
    if (c.MouseDown)
        return AllFeature.SelectFeatureID;
    c.rcIndex = ChartNone;
    c.isDbl = false;
    return ChartNone;
}

// Draws from the pixel fields as they stand, so the caller must have filled them, either by
// FeaturePixels or from the pointer.
void TAllImg::drawFeatureShape(gfx::Canvas& ca, const TFeature& f, bool overlay) {
    const TChartZm& c = GB.Chart();
    const TImg* img = featureImg(f);
    const bool clipBand = isBand(f.FType) && img;
    gfx::Rect clip{c.AxisX1 - 1, img ? img->Top() - 1 : 0, c.AxisX2 + 1, img ? img->Bottom + 1 : 0};
    // Whether a clip was set is remembered apart from its region, because a canvas that had none
    // must be cleared at the end and not given a region back.
    const bool hadClip = ca.hasClip();
    const gfx::Region oldClip = ca.clipRegion();
    if (clipBand)
        ca.intersectClipRect(clip);
    if (IsLineFeature(f.FType)) {
        gfx::ScopedPen pen(ca, MakePen(f.LineColor, std::max(1, f.LineWidth), f.LineStyle));
        const gfx::Point line[2] = {{f.x1, f.y1}, {f.x2, f.y2}};
        ca.polyline(line);
        f.DrawArrowHeads(ca, line[0], line[1], f.LineColor, f.LineWidth);
    } else {
        // Line width 0 means a box without outline on the chart, but the overlay still draws one
        // pixel so that the edited box can be seen.
        const int width = overlay ? std::max(1, f.LineWidth) : f.LineWidth;
        gfx::ScopedPen pen(ca, width == 0 ? gfx::Pen::null() : MakePen(f.LineColor, width, f.LineStyle));
        gfx::ScopedBrush brush(ca, MakeBrush(f.AreaColor, f.AreaStyle));
        // On the chart a box is ANDed over what lies below, so white stays
        // transparent.
        gfx::ScopedRop rop(ca, overlay ? gfx::Rop2::Copy : gfx::Rop2::And);
        const gfx::Rect box = normalised(f.x1, f.y1, f.x2, f.y2);
        if (f.FType == TFeatureType::ftRadio)
            ca.ellipse(box);
        else
            ca.rectangle(box);
    }
    if (clipBand) {
        if (hadClip)
            ca.setClipRegion(oldClip);
        else
            ca.clearClip();
    }
}

// The order is fixed: GetFeaturePosition sets the indices, FeaturePixels uses them, and
// ChangeFeatureData then pins the band edges. The selected feature goes to the overlay while the
// Select tool is active; otherwise the target is the chart.
void TAllImg::DrawFeatureOne(gfx::Canvas& chart, gfx::Canvas& tool, int index, TTool ftool) {
    if (!GetFeaturePosition(index))
        return;
    TFeature& f = *AllFeature.Feature[std::size_t(index)];
    FeaturePixels(f);
    ChangeFeatureData(f);
    const bool overlay = ftool == TTool::Select && index == AllFeature.SelectFeatureID;
    gfx::Canvas& ca = overlay ? tool : chart;
    drawFeatureShape(ca, f, overlay);
    if (!IsNoteFeature(f.FType))
        return;
    // A note that belongs on the chart may still have its grips and box on the overlay from being
    // edited, so both are wiped there before the text is drawn.
    if (!overlay) {
        f.ClearPointRect(tool);
        tool.fillRect(normalised(f.x1, f.y1, f.x2, f.y2), gfx::Brush::solid(0xFFFFFF));
    }
    DrawTextFeature(&ca, index, overlay, true, chart, tool);
    if (f.FType == TFeatureType::ftTextArrow && !f.Text.empty())
        f.DrawArrowLine(ca);
}

void TAllImg::DrawFeature(gfx::Canvas& chart, gfx::Canvas& tool, TTool ftool) {
    for (std::size_t i = 0; i < AllFeature.Feature.size(); ++i)
        if (!AllFeature.Feature[i]->Deleted)
            DrawFeatureOne(chart, tool, int(i), ftool);
    // Chart notes in the loop whiten their boxes on the overlay and may have covered the selected
    // feature, so it is drawn once more after all the others.
    if (ftool == TTool::Select && AllFeature.Selected() && AllFeature.Selected()->Visible)
        DrawFeatureOne(chart, tool, AllFeature.SelectFeatureID, ftool);
}

// Lays the text out and stores its position in pixels and data as a side effect, even when only
// the frame is drawn. A null target leaves the choice between overlay and chart to isTool.
void TAllImg::DrawTextFeature(gfx::Canvas* target, int index, bool isTool, bool isText, gfx::Canvas& chart,
                              gfx::Canvas& tool) {
    if (!AllFeature.ValidIndex(index))
        return;
    TFeature& f = *AllFeature.Feature[std::size_t(index)];
    const std::vector<std::string> lines = SplitCommaText(f.Text);
    int lh, widest = 0;
    {
        gfx::ScopedFont font(chart, f.Font().gdi());
        lh = LineHeight(chart);
        for (const std::string& l : lines)
            widest = std::max(widest, TextWidth(chart, l));
    }
    const gfx::Rect box = normalised(f.x1, f.y1, f.x2, f.y2);
    // Centres the block of lines on the box: y from 100 to 200 with two lines of 16 gives 150 - 16
    // = 134, so the lines start at 134 and 150.
    f.ty = Round((f.y1 + f.y2) / 2.0) - Round(lh * double(lines.size()) / 2);
    // Alignment places the block as a whole by its widest line, and all lines share that left
    // edge. Centred in a box from 100 to 200, a widest line of 60 starts at 120.
    f.tx = f.Align == TAlignZM::alLeft    ? box.left
           : f.Align == TAlignZM::alRight ? box.right - widest
                                          : Round((f.x1 + f.x2) / 2.0) - Round(widest / 2.0);
    const TImg* img = featureImg(f);
    const TAxisLeft* ax = featureAxis(f);
    if (img && ax) {
        if (GB.Chart().IsHBar) {
            f.dtx = AllSe.GetDataxhBar(f.ty);
            f.dty = AllSe.GetDatayHBar(f.tx, *ax, *img);
        } else {
            f.dtx = AllSe.GetDatax(f.tx);
            f.dty = AllSe.GetDatay(f.ty, *ax, *img);
        }
    }
    gfx::Canvas& ca = target ? *target : (isTool ? tool : chart);
    gfx::ScopedBrush clear(ca, gfx::Brush::null());
    if (isText) {
        // Text larger than the box is cut at its edges; SetTextFeature grows the box beforehand to
        // avoid this.
        gfx::ScopedClip clip(ca, box);
        UseFont(ca, f.Font());
        const gfx::BkMode old = ca.setBkMode(gfx::BkMode::Transparent);
        for (std::size_t i = 0; i < lines.size(); ++i)
            ca.textOut(f.tx, f.ty + int(i) * lh, lines[i]);
        ca.setBkMode(old);
        return;
    }
    gfx::ScopedPen pen(tool, MakePen(f.LineColor, std::max(1, f.LineWidth)));
    gfx::ScopedBrush white(tool, gfx::Brush::solid(0xFFFFFF));
    tool.rectangle(box);
}

// The reverse of FeaturePixels: takes the pixels of a gesture and stores them as data. GetFeaturey
// needs the image and axis indices already set, as it returns 0 without them.
void TAllImg::DrawCurrentFeature(int i, int x1, int y1, int x2, int y2, TTool ftool, gfx::Canvas& chart,
                                 gfx::Canvas& tool) {
    if (!AllFeature.ValidIndex(i))
        return;
    TFeature& f = *AllFeature.Feature[std::size_t(i)];
    f.x1 = x1;
    f.y1 = y1;
    f.x2 = x2;
    f.y2 = y2;
    if (GB.Chart().IsHBar) {
        f.dx1 = AllSe.GetDataxhBar(y1);
        f.dx2 = AllSe.GetDataxhBar(y2);
        f.dy1 = GetFeaturey(x1, f);
        f.dy2 = GetFeaturey(x2, f);
        f.dax = AllSe.GetDataxhBar(f.ay);
        f.day = GetFeaturey(f.ax, f);
    } else {
        f.dx1 = AllSe.GetDatax(x1);
        f.dx2 = AllSe.GetDatax(x2);
        f.dy1 = GetFeaturey(y1, f);
        f.dy2 = GetFeaturey(y2, f);
        f.dax = AllSe.GetDatax(f.ax);
        f.day = GetFeaturey(f.ay, f);
    }
    // Comes after the conversion, so the stored data keep the pointer's positions while the drawn
    // band spans the plot.
    ChangeFeatureData(f);
    drawFeatureShape(chart, f, false);
    if (IsNoteFeature(f.FType)) {
        // A note without outline gets a thin frame on the overlay only, which shows its extent
        // without marking the chart.
        if (f.LineWidth == 0) {
            gfx::ScopedPen pen(tool, MakePen(f.LineColor, 1));
            gfx::ScopedBrush clear(tool, gfx::Brush::null());
            tool.rectangle(normalised(f.x1, f.y1, f.x2, f.y2));
        }
        if (f.FType == TFeatureType::ftTextArrow)
            f.DrawArrowLine(tool);
        // A note without text opens the editor in the middle of its box, 50 pixels wide and two
        // lines high; a box from 100 to 200 puts it at 125 to 175. SetTextFeature later takes over
        // what was typed.
        if (f.Text.empty()) {
            TNoteEditor& ed = AllFeature.EdtFeatureText;
            int h;
            {
                gfx::ScopedFont font(chart, f.Font().gdi());
                h = 2 * LineHeight(chart);
            }
            const gfx::Rect box = normalised(f.x1, f.y1, f.x2, f.y2);
            const int left = Round((box.left + box.right) / 2.0) - 25;
            const int top = Round((box.top + box.bottom) / 2.0) - Round(h / 2.0);
            ed.Bounds = {left, top, left + 50, top + h};
            ed.Text.clear();
            AllFeature.ShowEdtText(true);
        } else if (i == AllFeature.SelectFeatureID) {
            DrawTextFeature(nullptr, i, true, true, chart, tool);
        }
        if (ftool == TTool::Select)
            DrawTextFeature(nullptr, i, true, true, chart, tool);
    }
    AllFeature.DrawPointRect(i, tool);
}

// Closes the note editor: its text goes to the selected note, whose data span grows until it is
// larger on screen than the editor, and the features are redrawn.
void TAllImg::SetTextFeature(gfx::Canvas& chart, gfx::Canvas& tool, TTool ftool) {
    TNoteEditor& ed = AllFeature.EdtFeatureText;
    if (!ed.Visible)
        return;
    TFeature* f = AllFeature.Selected();
    if (!f) {
        // With no note selected, an empty editor is hidden but one holding text stays open.
        if (ed.Text.empty())
            AllFeature.ShowEdtText(false);
        return;
    }
    // The index is saved because the selection is dropped before drawing; with nothing selected,
    // DrawFeature paints the note on the chart and not on the overlay.
    const int index = AllFeature.SelectFeatureID;
    f->Text = ed.Text;
    AllFeature.SelectFeatureID = ChartNone;
    const TImg* img = featureImg(*f);
    const TAxisLeft* ax = featureAxis(*f);
    if (img && ax) {
        // The extents use the same mappings as FeaturePixels, logarithmic axes included, so a span
        // in data units is tested by the size it will have on screen.
        auto xExtent = [&](double a, double b) { return std::abs(AllSe.Getx(-1, b) - AllSe.Getx(-1, a)); };
        auto yExtent = [&](double a, double b) {
            return std::abs(AllSe.Gety(AllSe.ZMLog10(b, *ax), *ax, *img) -
                            AllSe.Gety(AllSe.ZMLog10(a, *ax), *ax, *img));
        };
        auto catExtent = [&](double a, double b) { return std::abs(AllSe.GetyhBar(b) - AllSe.GetyhBar(a)); };
        auto valExtent = [&](double a, double b) {
            return std::abs(AllSe.GetxhBar(AllSe.ZMLog10(b, *ax), *ax, *img) -
                            AllSe.GetxhBar(AllSe.ZMLog10(a, *ax), *ax, *img));
        };
        // Values run across in a horizontal-bar chart, so here the editor's width is held against
        // dy and its height against dx.
        if (GB.Chart().IsHBar) {
            growSpan(f->dy1, f->dy2, ed.Bounds.width(), valExtent);
            growSpan(f->dx1, f->dx2, ed.Bounds.height(), catExtent);
        } else {
            growSpan(f->dx1, f->dx2, ed.Bounds.width(), xExtent);
            growSpan(f->dy1, f->dy2, ed.Bounds.height(), yExtent);
        }
    }
    DrawFeature(chart, tool, ftool);
    DrawTextFeature(nullptr, index, false, true, chart, tool);
    AllFeature.ShowEdtText(false);
}

void TAllImg::PlaceNoteEditor(gfx::Canvas& chart, TFeature& f, int extra, int panelHeight) {
    const std::vector<std::string> lines = SplitCommaText(f.Text);
    gfx::ScopedFont font(chart, f.Font().gdi());
    const int h = LineHeight(chart);
    int width = 0;
    // Three extra zeros are measured with each line to leave room for typing.
    for (const std::string& l : lines)
        width = std::max(width, TextWidth(chart, l + "000"));
    // One line more than the text and the extra lines: two lines of height 16 with extra 1 give 16
    // * 4 = 64.
    const int height = h * (extra + int(lines.size()) + 1);
    f.tx = Round((f.x1 + f.x2) / 2.0) - Round(width / 2.0);
    f.ty = Round((f.y1 + f.y2) / 2.0) - Round(height / 2.0);
    if (const TImg* img = featureImg(f); img && featureAxis(f)) {
        f.dtx = AllSe.GetDatax(f.tx);
        f.dty = AllSe.GetDatay(f.ty, *featureAxis(f), *img);
    }
    const int left = f.Align == TAlignZM::alCenter ? f.tx : f.Align == TAlignZM::alLeft ? f.x1 + 2 : f.x2 - width;
    TNoteEditor& ed = AllFeature.EdtFeatureText;
    // panelHeight shifts only the editor; the note's own ty stays in chart pixels.
    ed.Bounds = {left, f.ty + panelHeight, left + width, f.ty + panelHeight + height};
    ed.Text = f.Text;
    AllFeature.ShowEdtText(true);
}

// One step of dragging a line, in pixels only: the data coordinates are untouched, and the new
// ends are left in the chart's x1, Y1, x2 and Y2.
void TAllImg::EditLine(gfx::Canvas& tool, TFeature& f, int x, int y) {
    TChartZm& c = GB.Chart();
    {
        // The old line has to be whitened before the ends change, as its place is known only from
        // them. The discs of radius 30 also cover what was drawn round the ends, such as arrow
        // heads.
        gfx::ScopedPen white(tool, MakePen(0xFFFFFF, std::max(1, f.LineWidth)));
        gfx::ScopedBrush fill(tool, gfx::Brush::solid(0xFFFFFF));
        const gfx::Point line[2] = {{f.x1, f.y1}, {f.x2, f.y2}};
        tool.polyline(line);
        for (const gfx::Point& p : line)
            tool.ellipse({p.x - 30, p.y - 30, p.x + 30, p.y + 30});
    }
    if (const TImg* img = featureImg(f)) {
        // A line dragged out of the plot stops one pixel inside it: with Left 50 and Width 400, x
        // = 460 becomes 449.
        if (f.FType == TFeatureType::ftVLine)
            x = x < img->Left ? img->Left + 1 : x > img->Left + img->Width ? img->Left + img->Width - 1 : x;
        if (f.FType == TFeatureType::ftHLine)
            y = y < img->Top() ? img->Top() + 1 : y > img->Bottom ? img->Bottom - 1 : y;
    }
    // Grip 1 moves the whole line so that its middle follows the pointer: ends (100, 100) and
    // (200, 140) with the pointer at (160, 130) shift by 10 each way.
    if (c.rcIndex == 1) {
        int dx = x - (f.x1 + f.x2) / 2, dy = y - (f.y1 + f.y2) / 2;
        if (f.FType == TFeatureType::ftVLine)
            dy = 0;
        if (f.FType == TFeatureType::ftHLine)
            dx = 0;
        f.x1 += dx;
        f.x2 += dx;
        f.y1 += dy;
        f.y2 += dy;
    } else if (f.FType == TFeatureType::ftVLine) {
        f.x1 = f.x2 = x;
    } else if (f.FType == TFeatureType::ftHLine) {
        f.y1 = f.y2 = y;
    } else {
        f.x2 = x;
        f.y2 = y;
    }
    {
        gfx::ScopedPen pen(tool, MakePen(f.LineColor, std::max(1, f.LineWidth), f.LineStyle));
        const gfx::Point line[2] = {{f.x1, f.y1}, {f.x2, f.y2}};
        tool.polyline(line);
        // The dragged end is held in x2, y2; for grip 0 it is passed as the line's first point,
        // for the others as its second.
        if (c.rcIndex == 0)
            f.DrawArrowHeads(tool, line[1], line[0], f.LineColor, f.LineWidth);
        else
            f.DrawArrowHeads(tool, line[0], line[1], f.LineColor, f.LineWidth);
    }
    c.x1 = f.x1;
    c.Y1 = f.y1;
    c.x2 = f.x2;
    c.Y2 = f.y2;
    AllFeature.DrawPointRect(AllFeature.SelectFeatureID, tool);
}

void TAllImg::EditArea(gfx::Canvas& tool, TFeature& f, int x, int y, gfx::Canvas& chart) {
    TChartZm& c = GB.Chart();
    {
        gfx::ScopedPen white(tool, MakePen(0xFFFFFF, 1));
        gfx::ScopedBrush fill(tool, gfx::Brush::solid(0xFFFFFF));
        // The box to wipe is the one stored in the chart by the previous step, widened by 5 pixels
        // to take in its outline.
        const gfx::Rect r{std::min(c.x1, c.x2) - 5, std::min(c.Y1, c.Y2) - 5, std::max(c.x1, c.x2) + 5,
                          std::max(c.Y1, c.Y2) + 5};
        if (f.FType == TFeatureType::ftRadio)
            tool.ellipse(r);
        else
            tool.rectangle(r);
        // The arrow line is wiped while ax and ay still hold its old tip, before the move below
        // changes them.
        if (f.FType == TFeatureType::ftTextArrow) {
            gfx::ScopedPen wide(tool, MakePen(0xFFFFFF, std::max(1, f.ALineWidth)));
            const gfx::Point line[2] = {f.ArrowLineStart(), {f.ax, f.ay}};
            tool.polyline(line);
            tool.ellipse({f.ax - 30, f.ay - 30, f.ax + 30, f.ay + 30});
        }
    }
    const TImg* img = featureImg(f);
    // Moves the whole box by the pointer's travel since the last step, which is why mx and my are
    // renewed at the end of this branch.
    if (c.rcIndex == -1) {
        int dx = x - c.mx, dy = y - c.my;
        if (f.FType == TFeatureType::ftHrect)
            dx = 0;
        if (f.FType == TFeatureType::ftVRect)
            dy = 0;
        // A band found outside the plot is put back one pixel inside, and the pointer's step is
        // dropped: Left 50 with the band at 45 shifts it by 6 to 51. The test sees the position
        // before this step.
        if (img && f.FType == TFeatureType::ftVRect) {
            const int l = std::min(f.x1, f.x2), r = std::max(f.x1, f.x2);
            int shift = 0;
            if (l < img->Left)
                shift = img->Left + 1 - l;
            else if (r > img->Left + img->Width)
                shift = img->Left + img->Width - 1 - r;
            if (shift != 0) {
                f.x1 += shift;
                f.x2 += shift;
                dx = 0;
            }
        }
        if (img && f.FType == TFeatureType::ftHrect) {
            const int t = std::min(f.y1, f.y2), b = std::max(f.y1, f.y2);
            int shift = 0;
            if (t < img->Top())
                shift = img->Top() + 1 - t;
            else if (b > img->Bottom)
                shift = img->Bottom - 1 - b;
            if (shift != 0) {
                f.y1 += shift;
                f.y2 += shift;
                dy = 0;
            }
        }
        f.x1 += dx;
        f.x2 += dx;
        f.y1 += dy;
        f.y2 += dy;
        f.ax += dx;
        f.ay += dy;
        c.x1 = f.x1;
        c.Y1 = f.y1;
        c.x2 = f.x2;
        c.Y2 = f.y2;
        c.mx = x;
        c.my = y;
    } else {
        int px = x, py = y;
        if (img && f.FType == TFeatureType::ftVRect)
            px = std::clamp(x, img->Left, img->Left + img->Width);
        // std::clamp needs its low bound not above the high one, so the image must be at least two
        // pixels high here.
        if (img && f.FType == TFeatureType::ftHrect)
            py = std::clamp(y, img->Top() + 1, img->Bottom - 1);
        // Even grips up to 6 move both coordinates, 1 and 5 only the height, 3 and 7 only the
        // width, and 8 the arrow's tip. Since only x2, y2 moves, the fixed corner has to be in x1,
        // y1.
        switch (c.rcIndex) {
            case 0:
            case 2:
            case 4:
            case 6:
                f.x2 = px;
                f.y2 = py;
                break;
            case 1:
            case 5:
                f.y2 = py;
                break;
            case 3:
            case 7:
                f.x2 = px;
                break;
            case 8:
                f.ax = x;
                f.ay = y;
                break;
            default:
                break;
        }
        c.x2 = f.x2;
        c.Y2 = f.y2;
    }
    const gfx::Rect box = normalised(f.x1, f.y1, f.x2, f.y2);
    if (f.AreaStyle == TBrushStyle::bsSolid) {
        // The chart's pixels under the box come up to the overlay so the
        // ANDed fill shows them as the chart itself would.
        gfx::Rect area;
        // Limits the copy to the overlay's own area, as a box may reach beyond it.
        gfx::intersectRect(area, box, tool.bounds());
        for (int py = area.top; py < area.bottom; ++py)
            for (int px = area.left; px < area.right; ++px) {
                const gfx::Color col = chart.pixel({px, py});
                if (col != gfx::kInvalidColor)
                    tool.setPixel({px, py}, col);
            }
        // The false flag selects the And operation although the target is the overlay; the copied
        // pixels would otherwise be painted over.
        drawFeatureShape(tool, f, false);
    } else {
        drawFeatureShape(tool, f, true);
    }
    if (IsNoteFeature(f.FType)) {
        if (f.FType == TFeatureType::ftTextArrow)
            f.DrawArrowLine(tool);
        DrawTextFeature(&tool, AllFeature.SelectFeatureID, true, true, chart, tool);
    }
    // The grips come last so that neither fill nor text covers them.
    AllFeature.DrawPointRect(AllFeature.SelectFeatureID, tool);
}

}  // namespace tzmchart
