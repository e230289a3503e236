/*
 * Computes the hit codes, texts, colours and rectangles of the alert window and its lists from
 * plain arguments. Most functions keep no state; TCaptionHint and TFollowWindow remember something
 * between calls, so their results depend on the order of events. CaptionHitTest yields codes of
 * the kind TCaptionHint::OnMouseMove takes, and StatLayout takes the height of the upper lists as
 * its caller chose it. Column widths are found by subtraction, so that rounding never leaves a
 * gap.
 */
#include "quotes/widgets/shortsmart/ShortSmartRules.h"

#include "quotedata/uAlertEventManager.h"

#include <algorithm>
#include <cstdio>

namespace quotes::widgets::shortsmart {

gfx::Rect GetCloseBtnRect(const gfx::Rect& W) { return {W.right - 17, W.top + 3, W.right, W.top + 20}; }
gfx::Rect GetOptionBtnRect(const gfx::Rect& W) { return {W.right - 38, W.top + 3, W.right - 21, W.top + 20}; }
gfx::Rect GetStatBtnRect(const gfx::Rect& W) { return {W.right - 59, W.top + 3, W.right - 42, W.top + 20}; }
gfx::Rect GetDetailBtnRect(const gfx::Rect& W) { return GetStatBtnRect(W); }

int CaptionHitTest(gfx::Point pt, int width, const TBorders& b, bool bFlag) {
    if (pt.x < b.left || pt.x >= width - b.left - b.right || pt.y < 3 || pt.y >= b.top)
        return kHitNone;
    const gfx::Rect W{0, 0, width, b.top};
    if (GetCloseBtnRect(W).contains(pt))
        return kHitCloseBtn;
    if (GetOptionBtnRect(W).contains(pt))
        return kHitOption;
    // The statistics and detail buttons share one rectangle, so bFlag alone picks the code. In a
    // window 200 wide it spans x 141 to 158; the 4 pixels between neighbouring buttons count as
    // caption.
    if (GetStatBtnRect(W).contains(pt))
        return bFlag ? kHitStat : kHitDetail;
    return kHitCaption;
}

TCaptionHint::TAction TCaptionHint::Show(TMousePosState state, const char* text) {
    TAction a;
    if (m_state != state && !m_bShown) {
        a.show = true;
        a.text = text;
        m_bShown = true;
    }
    // Recorded even when no hint is shown. Moving from one button to another while a hint is up
    // shows nothing new, and the second button then counts as already visited after OnTimer.
    m_state = state;
    return a;
}

TCaptionHint::TAction TCaptionHint::OnMouseMove(int hitCode) {
    switch (hitCode) {
        case kHitClose:
            m_state = TMousePosState::mpsClose;
            return {};
        case kHitMinButton:
            return Show(TMousePosState::mpsMinButton, kHintMinimize);
        case kHitOption:
            return Show(TMousePosState::mpsOption, kHintOption);
        case kHitStat:
            return Show(TMousePosState::mpsStataic, kHintStat);
        case kHitDetail:
            return Show(TMousePosState::mpsAll, kHintDetail);
        default: {
            TAction a;
            // Asked for on every such move, whether or not a hint is up; resetting the state lets
            // the same button show its hint again.
            a.hide = true;
            m_bShown = false;
            m_state = TMousePosState::mpsNull;
            return a;
        }
    }
}

bool TFollowWindow::OnAppMinimize(bool showing) {
    // A window the user had closed stays closed when the application returns.
    if (!showing)
        return false;
    m_bFollow = true;
    return true;
}

bool TFollowWindow::OnAppRestore() {
    const bool show = m_bFollow;
    // The flag is used up here, so a second restore without a minimise between returns false.
    m_bFollow = false;
    return show;
}

std::string FormatAlertTime(std::int32_t time) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.6d", time);
    std::string s = buf;
    // Seven characters mean a sign before six digits: -93015 prints as "-093015" and gives
    // "09:30". A positive seven-digit value loses its first digit in the same way.
    if (s.size() == 7)
        s.erase(0, 1);
    if (s.size() < 4)
        return s;
    return s.substr(0, 2) + ":" + s.substr(2, 2);
}

std::optional<double> AlertValue(const quotedata::TAlertEvent* e, const std::array<double, 4>& params) {
    if (!e || e->FParam < 1 || e->FParam > 4)
        return std::nullopt;
    // FParam counts from 1, the array from 0; the range check above keeps the index within 0 to 3.
    double v = params[std::size_t(e->FParam - 1)];
    if (e->FParam == 4 && e->FFormat == "ChangeRangeByPercent")
        v *= 100;
    return v;
}

std::optional<std::string> TickerDirectionKey(const quotedata::TAlertEvent* e) {
    switch (e ? e->FDirection : 0) {
        case 1:
            return "HQC_PRICEUP";
        case 2:
            return "HQC_PRICEDOWN";
        case 3:
            return "HQC_VOLUMEVALUE";
        default:
            return std::nullopt;
    }
}

std::string ListDirectionKey(const quotedata::TAlertEvent* e) {
    return TickerDirectionKey(e).value_or("HQC_VOLUMEVALUE");
}

std::string SignGlyph(std::int32_t signID) {
    // The symbol face's codes from 0x80 up are arrows and marks; here they are
    // the Unicode block of geometric shapes and arrows in order.
    if (signID <= 0)
        return {};
    // Codes 0x20 to 0x7F and those above 0xFF pass unchanged. The result is UTF-8: 0x81 becomes
    // U+2191 and then the bytes E2 86 91.
    std::uint32_t cp = std::uint32_t(signID);
    if (cp >= 0x80 && cp <= 0xFF)
        cp = 0x2190 + (cp - 0x80);  // arrows, then mathematical operators
    else if (cp < 0x20)
        cp = 0x25A0 + cp;  // geometric shapes
    std::string out;
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
    return out;
}

gfx::Point PopupPlace(gfx::Point windowPos, int windowHeight, const gfx::Rect& tickerScreen) {
    // The origin stands for "never placed", so a window left exactly there also opens above the
    // ticker.
    if (windowPos.x == 0 && windowPos.y == 0)
        return {tickerScreen.left, tickerScreen.top - windowHeight};
    return windowPos;
}

std::array<int, 5> AlertListColumns(int W) {
    const int R = W - 56;
    const int c2 = R / 3;
    const int c3 = (R - c2) / 2;
    // The last column takes the remainder: W 256 gives 16, 40, 66, 67 and 67, which add up to 256.
    return {16, 40, c2, c3, R - c2 - c3};
}

int StatHeight(int leftRows, int rightRows, int widgetHeight) {
    return std::min(kRowHeight * std::max(leftRows, rightRows) + 10, widgetHeight);
}

namespace {

std::array<int, 3> upperColumns(int W) {
    // The fraction is cut off and the third column makes up for it: W 116 gives 15, 60 and 41.
    const int c1 = int(0.6 * (W - 15));
    return {15, c1, W - 15 - c1};
}

}  // namespace

TStatLayout StatLayout(const gfx::Rect& c, int height) {
    TStatLayout l;
    // For a client from 0 to 401 the upper lists span 1 to 200 and 201 to 400.
    l.left = {c.left + 1, c.top + 2, c.right - ((c.right - c.left - 1) / 2 + 1), c.top + 2 + height};
    l.right = {c.left + (c.right - c.left) / 2 + 1, c.top + 2, c.right - 1, c.top + height + 2};
    l.bottom = {c.left + 1, c.top + height + 4, c.right - 12, c.bottom - 1};
    l.scroll = {c.right - 12, height + 4, c.right - 1, c.bottom - 1};
    l.leftColumns = upperColumns(l.left.width());
    l.rightColumns = upperColumns(l.right.width());
    const int W = l.bottom.width();
    const int R = W - 58;
    const int c2 = R / 3;
    const int c3 = (R - c2) / 2;
    l.bottomColumns = {18, 40, c2, c3, R - c2 - c3};
    return l;
}

}  // namespace quotes::widgets::shortsmart
