/*
 * Draws small pictures with canvas calls and collects them in image lists shared through one
 * instance that is made on first use. The constructor runs through each enum in numeric order, so
 * a picture's place in its list is its enum value. A new value therefore needs both a case in the
 * matching switch and a loop bound that reaches it. A picture starts out filled with the key
 * colour, which no drawing function here uses, so whatever is not painted stays transparent.
 */
#include "im/ui/uIMDM.h"

#include <array>
#include <memory>
#include <mutex>

#include "im/common/IMGlobals.h"
#include "im/protocol/uIMCommonType.h"
#include "platform/gfx/ImageCanvas.h"

namespace im::ui {
namespace {

using gfx::Brush;
using gfx::Color;
using gfx::Pen;
using gfx::Point;
using gfx::Rect;

constexpr Color kWhite = gfx::rgb(255, 255, 255);
constexpr Color kGrey = gfx::rgb(150, 150, 150);
constexpr Color kDark = gfx::rgb(60, 60, 60);

// The colour of a state's mark.
Color stateColor(int AState) {
    // States without a case, such as STHIDE and STUNKNOWN, come out grey.
    switch (AState) {
        case STONLINE:
            return gfx::rgb(46, 184, 46);
        case STBUSY:
            return gfx::rgb(214, 48, 49);
        case STINTERRUPT:
            return gfx::rgb(230, 126, 34);
        case STAWAY:
            return gfx::rgb(241, 196, 15);
        case STLOGING:
            return gfx::rgb(52, 152, 219);
        default:
            return kGrey;
    }
}

// Hands the painter the side length as well. State marks scale with it, while the 16-pixel icon
// painters use fixed coordinates and ignore it.
template <class Paint>
gfx::Bitmap picture(int ASize, Paint APaint) {
    gfx::Bitmap b(ASize, ASize, kIMImageKey);
    gfx::ImageCanvas c(b);
    APaint(c, ASize);
    return b;
}

// Leaves its pen and brush set on the canvas, so callers choose their own again before they draw
// on.
void dot(gfx::Canvas& c, const Rect& r, Color fill, Color line) {
    c.setPen(Pen::solid(line));
    c.setBrush(Brush::solid(fill));
    c.ellipse(r);
}

// A state mark: a dot of the state's colour; busy and interrupted carry a
// bar, away the hands of a clock, hidden is a ring.
void stateMark(gfx::Canvas& c, int s, int ASize) {
    const Color fill = stateColor(s);
    // Integer middle of the mark: 6 for size 12 and 4 for size 9. The busy bar thus runs from
    // (2,6) to (10,6) or from (2,4) to (7,4).
    const int m = ASize / 2;
    if (s == STHIDE) {
        // The ring is finished here; going on would cover it with the full-size, dark-edged dot
        // below.
        dot(c, {1, 1, ASize - 1, ASize - 1}, kWhite, kGrey);
        return;
    }
    dot(c, {0, 0, ASize, ASize}, fill, kDark);
    c.setPen(Pen::solid(kWhite));
    if (s == STBUSY || s == STINTERRUPT) {
        c.moveTo({2, m});
        c.lineTo({ASize - 2, m});
    } else if (s == STAWAY) {
        // One hand points up and one to the right: for size 12 the line goes (6,2), (6,6), (9,6).
        c.moveTo({m, 2});
        c.lineTo({m, m});
        c.lineTo({ASize - 3, m});
    } else if (s == STUNKNOWN) {
        // The single white pixel sets this mark apart from the other plain grey dots.
        c.setPixel({m, m}, kWhite);
    }
}

// A person: a head and shoulders.
void person(gfx::Canvas& c, int dx, int dy, Color fill) {
    // The figure spans dx+2 to dx+12 across and dy+1 to dy+14 down, so dx = 1 puts it at 3 to 13
    // in a 16-pixel picture.
    dot(c, {dx + 4, dy + 1, dx + 10, dy + 7}, fill, kDark);
    c.setPen(Pen::solid(kDark));
    c.setBrush(Brush::solid(fill));
    const Point body[] = {{dx + 2, dy + 14}, {dx + 3, dy + 9}, {dx + 11, dy + 9}, {dx + 12, dy + 14}};
    c.polygon(body);
}

void envelope(gfx::Canvas& c, Color fill) {
    c.setPen(Pen::solid(kDark));
    c.setBrush(Brush::solid(fill));
    c.rectangle({1, 3, 15, 13});
    // The flap is two lines from the upper corners that meet at (8,9).
    c.moveTo({1, 3});
    c.lineTo({8, 9});
    c.lineTo({15, 3});
}

// An index without a case paints nothing, but its picture still takes a place in the list, so
// later indexes do not shift.
void icon(gfx::Canvas& c, int AIndex) {
    switch (AIndex) {
        case icoPerson:
            person(c, 1, 0, gfx::rgb(52, 152, 219));
            break;
        case icoGroup:
            // The paler figure at the back is drawn first so that the front one overlaps it.
            person(c, 4, 0, gfx::rgb(120, 170, 220));
            person(c, -2, 1, gfx::rgb(52, 152, 219));
            break;
        case icoSystem:
            envelope(c, gfx::rgb(255, 236, 160));
            break;
        case icoChair: {
            c.setPen(Pen::solid(gfx::rgb(160, 110, 0)));
            c.setBrush(Brush::solid(gfx::rgb(255, 200, 0)));
            const Point crown[] = {{2, 13}, {2, 5}, {5, 9}, {8, 3}, {11, 9}, {14, 5}, {14, 13}};
            c.polygon(crown);
            break;
        }
        case icoAdmin: {
            c.setPen(Pen::solid(gfx::rgb(20, 70, 140)));
            c.setBrush(Brush::solid(gfx::rgb(70, 130, 210)));
            const Point shield[] = {{3, 2}, {13, 2}, {13, 8}, {8, 14}, {3, 8}};
            c.polygon(shield);
            break;
        }
        default:
            break;
    }
}

// The cases need not follow the list order, since the constructor's loop decides where a picture
// lands.
void trayIcon(gfx::Canvas& c, int AIndex) {
    switch (AIndex) {
        case trayOnline:
            person(c, 1, 0, stateColor(STONLINE));
            break;
        case trayOffline:
            person(c, 1, 0, kGrey);
            break;
        case trayAway:
            person(c, 1, 0, stateColor(STAWAY));
            break;
        case trayBusy:
            person(c, 1, 0, stateColor(STBUSY));
            break;
        case trayHidden:
            person(c, 1, 0, kWhite);
            break;
        case trayInterrupt:
            person(c, 1, 0, stateColor(STINTERRUPT));
            break;
        case traySystem:
            envelope(c, gfx::rgb(255, 236, 160));
            break;
        default:
            break;
    }
}

void screenTool(gfx::Canvas& c, int AIndex) {
    c.setPen(Pen::solid(kDark));
    // With no brush the rectangle and ellipse stay open outlines; tools that need a filled shape
    // set a brush of their own.
    c.setBrush(Brush::null());
    switch (AIndex) {
        case stRectangle:
            c.rectangle({2, 3, 14, 13});
            break;
        case stEllipse:
            c.ellipse({2, 3, 14, 13});
            break;
        case stArrow: {
            c.moveTo({3, 13});
            c.lineTo({13, 3});
            c.setBrush(Brush::solid(kDark));
            const Point head[] = {{13, 3}, {7, 4}, {12, 9}};
            c.polygon(head);
            break;
        }
        case stPen:
            c.setPen(Pen::solid(kDark, 2));
            c.moveTo({3, 13});
            c.lineTo({13, 3});
            break;
        case stText:
            c.setPen(Pen::solid(kDark, 2));
            c.moveTo({3, 3});
            c.lineTo({13, 3});
            c.moveTo({8, 3});
            c.lineTo({8, 14});
            break;
        case stUndo: {
            const Point curve[] = {{4, 6}, {9, 4}, {13, 7}, {12, 12}, {7, 13}};
            c.polyline(curve);
            c.setBrush(Brush::solid(kDark));
            const Point head[] = {{2, 6}, {6, 3}, {6, 9}};
            c.polygon(head);
            break;
        }
        case stSave:
            // The blue body comes first, as the white label is painted over part of it.
            c.setBrush(Brush::solid(gfx::rgb(70, 130, 210)));
            c.rectangle({2, 2, 14, 14});
            c.setBrush(Brush::solid(kWhite));
            c.rectangle({5, 2, 11, 7});
            break;
        case stCancel:
            c.setPen(Pen::solid(gfx::rgb(214, 48, 49), 2));
            c.moveTo({3, 3});
            c.lineTo({13, 13});
            c.moveTo({13, 3});
            c.lineTo({3, 13});
            break;
        case stDone:
            c.setPen(Pen::solid(gfx::rgb(46, 160, 46), 2));
            c.moveTo({2, 8});
            c.lineTo({6, 12});
            c.lineTo({14, 4});
            break;
        default:
            break;
    }
}

}  // namespace

TIMDM::TIMDM() {
    for (int s = STLOGING; s <= STUNKNOWN; ++s) {
        // Both sizes are added in the same pass, so one state index fits either list.
        FState.add(picture(12, [s](gfx::Canvas& c, int n) { stateMark(c, s, n); }));
        FState9.add(picture(9, [s](gfx::Canvas& c, int n) { stateMark(c, s, n); }));
    }
    // The bounds are the first and last enum values; a value added after the last one gets no
    // picture until the bound moves.
    for (int i = icoPerson; i <= icoAdmin; ++i)
        FIco.add(picture(16, [i](gfx::Canvas& c, int) { icon(c, i); }));
    for (int i = trayOnline; i <= traySystem; ++i)
        FTray.add(picture(16, [i](gfx::Canvas& c, int) { trayIcon(c, i); }));
    for (int i = stRectangle; i <= stDone; ++i)
        FScreenBuilt.add(picture(16, [i](gfx::Canvas& c, int) { screenTool(c, i); }));
}

TIMDM& TIMDM::GetIMDM() {
    return *TIMSingleton<TIMDM>::Slot().GetOrMake([] { return std::make_unique<TIMDM>(); });
}

// References taken from GetIMDM() before this call must not be used after it.
void TIMDM::FreeIMDM() { TIMSingleton<TIMDM>::Slot().Free(); }

}  // namespace im::ui
