#pragma once

// The plain rules of the short-term alert window, list and statistics: the
// caption buttons and their hit codes, the caption hint and the follow flag
// of the floating window, the alert time and value texts, the direction
// colours, and the geometry of the lists. Qt-free; the widgets and the
// window call them.

#include "platform/gfx/Geometry.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace quotedata {
struct TAlertEvent;
}

namespace quotes::widgets::shortsmart {

// ---- the floating window's caption ---------------------------------------------------

enum class TMousePosState { mpsNull, mpsClose, mpsMinButton, mpsOption, mpsStataic, mpsAll };

// Hit-test codes of the caption strip.
inline constexpr int kHitNone = 0;
inline constexpr int kHitCaption = 2;  // drags the window
inline constexpr int kHitMinButton = 8;
inline constexpr int kHitClose = 20;
inline constexpr int kHitOption = 29;
inline constexpr int kHitStat = 30;
inline constexpr int kHitDetail = 31;
inline constexpr int kHitCloseBtn = 32;

inline constexpr const char* kWindowCaption = "短线精灵";
inline constexpr const char* kHintOption = "点击显示短线精灵提示板块及内容设置";
inline constexpr const char* kHintStat = "点击显示短线精灵提示信息统计";
inline constexpr const char* kHintDetail = "点击显示所设板块成分股短线精灵提示";
inline constexpr const char* kHintMinimize = "最小化";

// The buttons' rectangles from a window rectangle (17 x 17 from top + 3).
gfx::Rect GetCloseBtnRect(const gfx::Rect& W);
gfx::Rect GetOptionBtnRect(const gfx::Rect& W);
gfx::Rect GetStatBtnRect(const gfx::Rect& W);
gfx::Rect GetDetailBtnRect(const gfx::Rect& W);

struct TBorders {
    int left = 0, top = 0, right = 0, bottom = 0;  // top: the caption strip's height
};

// The code of a point relative to the window's top-left in a window of that
// width; kHitNone outside the strip (the pad's own hit test answers there).
// bFlag: the list is shown, so the third button offers the statistics.
int CaptionHitTest(gfx::Point pt, int width, const TBorders& b, bool bFlag);

// The hint of the caption buttons: what a non-client mouse move of a code
// does to the recorded button and the hint.
class TCaptionHint {
public:
    struct TAction {
        bool show = false;  // show `text` now (no hint was up)
        bool hide = false;  // hide the hint now
        std::string text;
    };
    TAction OnMouseMove(int hitCode);
    // The hint's time is up.
    void OnTimer() { m_bShown = false; }
    bool Shown() const { return m_bShown; }
    TMousePosState State() const { return m_state; }

private:
    TAction Show(TMousePosState state, const char* text);
    TMousePosState m_state = TMousePosState::mpsNull;
    bool m_bShown = false;
};

// Whether the window comes back with the application.
class TFollowWindow {
public:
    // The application went to the task bar: an open window closes (true)
    // and is to come back.
    bool OnAppMinimize(bool showing);
    // The application is back: true when the window is to show again.
    bool OnAppRestore();
    // The user closed the window: it stays closed.
    void OnCloseButton() { m_bFollow = false; }
    bool Follow() const { return m_bFollow; }

private:
    bool m_bFollow = false;
};

// ---- alerts ---------------------------------------------------------------------------

// The 28 event ids the ticker filters by at first.
inline constexpr const char* kDefaultAlertFilter =
    "15,16,23,36,34,35,19,20,13,14,11,12,41,42,44,43,45,46,47,48,61,62,63,64,65,66,67,68";

// "HH:MM" of an HHMMSS integer (a negative value loses its sign).
std::string FormatAlertTime(std::int32_t time);

// The value the event shows (by Param 1..4), times 100 for Param 4 in
// "ChangeRangeByPercent"; none for another Param or without a definition.
std::optional<double> AlertValue(const quotedata::TAlertEvent* e, const std::array<double, 4>& params);

// The colour key of a direction; none (black) for the ticker without a
// known direction; the list falls back to the neutral colour.
std::optional<std::string> TickerDirectionKey(const quotedata::TAlertEvent* e);
std::string ListDirectionKey(const quotedata::TAlertEvent* e);

// The glyph of a symbol code, drawn in a regular font (no symbol face
// here); empty for 0.
std::string SignGlyph(std::int32_t signID);

// Where the window opens: where it was left, else just above the ticker.
gfx::Point PopupPlace(gfx::Point windowPos, int windowHeight, const gfx::Rect& tickerScreen);

// ---- geometry of the lists ---------------------------------------------------------

inline constexpr int kRowHeight = 18;

// The alert list's columns for a grid of width W.
std::array<int, 5> AlertListColumns(int W);

struct TStatLayout {
    gfx::Rect left, right, bottom, scroll;
    std::array<int, 3> leftColumns{}, rightColumns{};
    std::array<int, 5> bottomColumns{};
};
// 18 x rows of the longer upper list + 10, at most the widget's height.
int StatHeight(int leftRows, int rightRows, int widgetHeight);
TStatLayout StatLayout(const gfx::Rect& client, int height);
// The next counted type goes left when both lists are as long.
inline bool StatGoesLeft(int leftRows, int rightRows) { return leftRows == rightRows; }

}  // namespace quotes::widgets::shortsmart
