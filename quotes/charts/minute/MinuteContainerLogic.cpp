/*
 * Splits a client rectangle among its children in proportion to their initial sizes, and places
 * the three info boxes by the mouse point. The layout writes the shares back as initial sizes, so
 * one layout's result sets the proportions of the next; the box placement only computes from its
 * arguments.
 */
#include "quotes/charts/minute/MinuteContainerLogic.h"

#include "widgets/chart/PixelMath.h"

#include <algorithm>

namespace quotes::charts {

void LayOutMinuteMainClient(const gfx::Rect& AClient, std::span<TMinuteClientChild> AChildren) {
    if (AChildren.empty())
        return;
    int visible = 0;
    long long w = 0;
    long long h = 0;
    for (const TMinuteClientChild& c : AChildren)
        if (c.Visible) {
            ++visible;
            w += c.InitWidth;
            h += c.InitHeight;
        }
    if (visible == 1 && AChildren.back().Visible) {
        TMinuteClientChild& first = AChildren.front();
        first.Rect = AClient;
        first.Placed = true;
        return;
    }
    // Sizes on both axes, or on neither, give no direction, so the children stay as they were.
    // This also covers the case of no visible child.
    if ((w == 0) == (h == 0))
        return;

    const bool sideBySide = w != 0;
    const long long total = sideBySide ? w : h;
    const int extent = sideBySide ? AClient.width() : AClient.height();
    int lastVisible = -1;
    for (int i = 0; i < static_cast<int>(AChildren.size()); ++i)
        if (AChildren[static_cast<std::size_t>(i)].Visible)
            lastVisible = i;

    int pos = sideBySide ? AClient.left : AClient.top;
    const int end = sideBySide ? AClient.right : AClient.bottom;
    for (int i = 0; i < static_cast<int>(AChildren.size()); ++i) {
        TMinuteClientChild& c = AChildren[static_cast<std::size_t>(i)];
        int& init = sideBySide ? c.InitWidth : c.InitHeight;
        // At least 1, so a size written back stays non-zero and the direction can still be told at
        // the next layout. The total was fixed beforehand, so writing back does not shift later
        // shares.
        int size = std::max(1, widgets::pixel::RoundHalfEven(double(init) / double(total) * extent));
        if (!c.Visible) {
            // A hidden child keeps a share for when it shows, at no space.
            init = size;
            c.Rect = sideBySide ? gfx::Rect{pos, AClient.top, pos + size, AClient.top}
                                : gfx::Rect{AClient.left, pos, AClient.left, pos};
            continue;
        }
        // The last visible child takes what rounding left over: three equal children in 1000 get
        // 333, 333 and 334.
        if (i == lastVisible)
            size = std::max(1, end - pos);
        init = size;
        c.Rect = sideBySide ? gfx::Rect{pos, AClient.top, pos + size, AClient.bottom}
                            : gfx::Rect{AClient.left, pos, AClient.right, pos + size};
        c.Placed = true;
        pos += size;
    }
}

TMinuteInfoBoxes ReCalcInfoBoxRect(const gfx::Rect& ATrack, gfx::Point AMouse, bool AShowGraduation,
                                   const gfx::Rect& AChartRect, const TInfoBoxMetrics& AMetrics) {
    TMinuteInfoBoxes b;
    int top = AMouse.y - AMetrics.SideRise;
    int bottom = AMouse.y + 1;
    // Near the top the side boxes move down whole and keep their height: with track top 0, mouse y
    // 5 and SideRise 18, -13 to 6 becomes 0 to 19.
    if (top < ATrack.top) {
        bottom += ATrack.top - top;
        top = ATrack.top;
    }
    b.Left = {ATrack.left, top, ATrack.left + AMetrics.LeftWidth, bottom};
    b.Right = {ATrack.right - AMetrics.RightWidth, top, ATrack.right, bottom};
    const int y = AShowGraduation ? AChartRect.bottom - AMetrics.BottomHeight : ATrack.bottom;
    b.Bottom = {AMouse.x, y, AMouse.x + AMetrics.BottomWidth, y + AMetrics.BottomHeight};
    // The box may pass the track's right edge by one: with right 500, mouse x 450 and width 104,
    // its right of 554 exceeds 501, so it moves 53 left to 397 to 501.
    if (b.Bottom.right > ATrack.right + 1) {
        const int shift = b.Bottom.right - (ATrack.right + 1);
        b.Bottom.left -= shift;
        b.Bottom.right -= shift;
    }
    return b;
}

}  // namespace quotes::charts
