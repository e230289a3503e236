#pragma once

// The pure rules of the floating component window: the substitution of a
// component's initial parameter by the linked code or sector, the three
// parts of its title and how they are painted, the link rule of groups,
// keeping a window's centre on a permitted monitor, and the positions of a
// window shake. Pure.

#include "platform/gfx/Canvas.h"
#include "quotedata/UFreePadIntf.h"

#include <string>
#include <vector>

namespace pad::ui {

// Replaces a parameter text ("{[ZELMCODE]:600000}") by the code or sector
// of the code data, or by its default; false, text unchanged, for an
// unknown name or a known one without value or default. The last character
// is never examined.
bool SubstituteLinkParam(std::string& text, const quotedata::CodeData& code);

// The title split for painting: A before the first ".", B from the "." up
// to the first "[" (or to the end followed by two blanks), C from "[".
struct CaptionParts {
    std::string a, b, c;
};
CaptionParts SplitCaption(const std::string& caption);

// Paints the title: A shadowed, B in yellow in a black box, C shadowed.
// `captionFont` for A and C, `boxFont` for B.
void PaintCompositeCaption(gfx::Canvas& c, const std::string& caption, const gfx::Font& captionFont,
                           const gfx::Font& boxFont);

// A target is in the link of a window: without a group only the window
// itself, with one every window of that group.
inline bool InLink(int senderGroup, bool targetIsSender, int targetGroup) {
    return senderGroup == 0 ? targetIsSender : targetGroup == senderGroup;
}

// (left + width / 2, top + height / 2), halves truncated.
gfx::Point WindowCentre(const gfx::Rect& r);

// Clamps a centre into a monitor rectangle (onto its last column or row at
// the right and bottom); true when it lay outside.
bool ClampCentre(gfx::Point& centre, const gfx::Rect& monitor);

// `size`'s rectangle centred on a point, halves truncated.
gfx::Rect CentredRect(gfx::Point centre, int width, int height);

// The twelve top-left corners of a shake of radius `radius` around the
// window's centre, at 0, 30, ..., 330 degrees.
std::vector<gfx::Point> ShakePositions(const gfx::Rect& window, int radius);

}  // namespace pad::ui
