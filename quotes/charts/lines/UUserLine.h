#pragma once

// The user's analysis lines on the K-line and indicator panes: twelve kinds
// of object (segments, level sets, fans, channels, texts and regression
// bands) with their geometry, hit test and drawing. The geometry is a pure
// step (BuildUserLinePicture) from pixel points to segments, labels and
// marks, so every kind is testable without a canvas. Not synchronised: plain
// values, one thread at a time.

#include "widgets/UGraphicsUtil.h"
#include "widgets/chart/ChartLines.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quotes::charts::lines {

// The kinds as stored in line files; 0 is "no tool" and never a kind.
enum TUserLineKind : int {
    ulBeeLine = 1,
    ulGoldenSection = 2,
    ulGannsLine = 3,
    ulParallel = 4,
    ulText = 5,
    ulSZLine = 6,
    ulDirection = 7,
    ulWaveLine = 8,
    ulPercentage = 9,
    ulTropicLine = 10,
    ulTropicArea = 11,
    ulTropicAlley = 12,
};

// Line statuses: placing, complete, a point or the body grabbed.
inline constexpr int kStatusCreating = 10;
inline constexpr int kStatusComplete = 11;
inline constexpr int kStatusBody = 4;

// A text mark holds at most this many UTF-16 units, always followed by a NUL.
inline constexpr int kUserTextUnits = 20;

// The label of a kind in the tool picker ("线段" ...); empty for others.
std::string_view UserLineKindLabel(int kind);
// The level table of a level-set kind (percent, in drawing order); empty for others.
std::vector<double> UserLineLevels(int kind);

struct UserLineSeg {
    gfx::Point a;
    gfx::Point b;
    bool dotted = false;
    friend bool operator==(const UserLineSeg&, const UserLineSeg&) = default;
};

struct UserLineLabel {
    gfx::Point at;
    std::string text;
};

// What one object draws: segments in order, level labels, and the points
// that get selection marks.
struct UserLinePicture {
    std::vector<UserLineSeg> segs;
    std::vector<UserLineLabel> labels;
    std::vector<gfx::Point> marks;
};

struct UserLineGeometry {
    int kind = 0;
    std::array<gfx::Point, 5> pt{};  // the defining points in pixels
    std::array<int, 5> cycle{};      // their bar indexes
    gfx::Rect rc;                    // the pane's drawing area
    int status = kStatusComplete;
};

// The picture of a kind other than text (text is measured on the canvas).
UserLinePicture BuildUserLinePicture(const UserLineGeometry& g);
// What the mouse hits: 1, 2, 3 for a point, 4 for the body, 0 for nothing.
// textSize is the last measured extent of a text mark.
int UserLineHitPart(const UserLineGeometry& g, gfx::Point m, gfx::Size textSize = {});

class TUserLine : public widgets::TLine {
public:
    explicit TUserLine(widgets::TGraphicsObject* AOwner);

    // Copies the id, points, bar indexes, text, status, validity and area.
    void Copy(const TUserLine& line);
    gfx::Point PointToPixel(int index) const;
    void Draw(gfx::Canvas& dc) override;
    bool InSelectRange(gfx::Point ptMouse) const override;
    // The hit test that moves the status to the part grabbed.
    bool SelectAt(gfx::Point ptMouse);
    UserLineGeometry Geometry() const;

    // The text as UTF-8; setting it keeps at most 20 UTF-16 units (never
    // half a surrogate pair) and a terminating NUL.
    std::string Text() const;
    void SetText(std::string_view utf8);

    std::array<widgets::TFPoint, 5> m_aptSelect{};
    std::array<char16_t, kUserTextUnits + 1> m_szText{};
    int m_nUserLineType = 0;
    int m_nStatus = kStatusCreating;
    bool m_bValid = false;
    int m_nPointCount = 0;
    std::array<int, 5> m_anCycle{};
    gfx::Rect m_rcRect;
    int m_nLineId = 0;
    int m_nCoodType = 0;
    const widgets::TLogCoordTransUtil* m_logutil = nullptr;
    bool m_bDrawFgnd = false;
    gfx::Rect m_rcRectBk;
    gfx::Size m_szTextSize;  // text marks: the extent at the last drawing

protected:
    TUserLine(widgets::TGraphicsObject* AOwner, int kind, int points);

private:
    gfx::Color KeyColor(const char* key, gfx::Color fallback) const;
};

// The kinds: each sets its number and point count.
template <int Kind, int Points>
class TUserLineOf : public TUserLine {
public:
    explicit TUserLineOf(widgets::TGraphicsObject* AOwner) : TUserLine(AOwner, Kind, Points) {}
};
using TUserBeeLine = TUserLineOf<ulBeeLine, 2>;
using TUserGoldenSection = TUserLineOf<ulGoldenSection, 2>;
using TUserGannsLine = TUserLineOf<ulGannsLine, 2>;
using TUserParallel = TUserLineOf<ulParallel, 3>;
using TUserText = TUserLineOf<ulText, 1>;
using TUSERSZLine = TUserLineOf<ulSZLine, 2>;
using TUSERDirection = TUserLineOf<ulDirection, 2>;
using TUserWaveLine = TUserLineOf<ulWaveLine, 2>;
using TUserPercentage = TUserLineOf<ulPercentage, 2>;
using TUserTropicLine = TUserLineOf<ulTropicLine, 2>;
using TUserTropicArea = TUserLineOf<ulTropicArea, 4>;
using TUserTropicAlley = TUserLineOf<ulTropicAlley, 4>;

// A new line of the kind, or null for a number that is not a kind.
std::unique_ptr<TUserLine> CreateUserLine(int nType, widgets::TGraphicsObject* AOwner);

}  // namespace quotes::charts::lines
