/*
 * Turns a list of scale marks into positioned text labels. Both layout functions walk the marks
 * while adding up their spans, map each running start to a pixel and hand the text to a Placer,
 * which centres it and drops it when it would crowd the previous one.
 */
#include "quotes/charts/minute/MinuteTimeLabels.h"

#include "widgets/chart/PixelMath.h"

#include <cstdio>

namespace quotes::charts {

namespace {

constexpr int kMinGap = 9;  // a later label needs more than this to the last one

struct Placer {
    // Held by reference: a Placer must not outlive the caller's width function.
    const TTextWidth& width;
    std::vector<TTimeLabel> out;
    bool any = false;
    int lastRight = 0;

    // The label centred on x; with AForce it is drawn whatever the gap.
    void Place(const std::string& AText, int x, bool AForce, bool ADateBox) {
        // Without a width function the width counts as 0 and the label starts at the mark itself.
        const int w = width ? width(AText) : 0;
        const int half = widgets::pixel::RoundHalfEven(w / 2.0);
        // With the last right edge at 115 and a half width of 15, x = 139 leaves 9 pixels and is
        // dropped; x = 140 leaves 10 and is placed.
        if (!AForce && any && x - half - lastRight <= kMinGap)
            return;
        out.push_back({AText, x - half, w, ADateBox});
        any = true;
        lastRight = x + half;
    }
};

int MarkX(const widgets::TVirtualCoordinate& AVC, long long s) { return AVC.Logic2Window({double(s), 0}).x; }

}  // namespace

std::string ShortDateText(int AYyyymmdd) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d-%02d-%02d", (AYyyymmdd / 10000) % 100, (AYyyymmdd / 100) % 100,
                  AYyyymmdd % 100);
    return buf;
}

std::vector<TTimeLabel> LayoutDayTimeLabels(const TScaleInfoList& AList, const widgets::TVirtualCoordinate& AVC,
                                            const TTextWidth& AWidth) {
    Placer p{AWidth, {}};
    long long s = 0;
    for (const TGPMinuteScaleInfo& m : AList) {
        p.Place(m.Name, MarkX(AVC, s), false, false);
        s += m.Span;
    }
    return std::move(p.out);
}

std::vector<TTimeLabel> LayoutMultiDayTimeLabels(const TScaleInfoList& AList, std::span<const TTimeLabelDay> ADays,
                                                 const TTextWidth& AWidth) {
    Placer p{AWidth, {}};
    for (const TTimeLabelDay& day : ADays) {
        if (!day.VC)
            continue;
        // Each day counts from 0 again in its own coordinates, while the Placer carries the gap
        // across days.
        long long s = 0;
        for (const TGPMinuteScaleInfo& m : AList) {
            const int x = MarkX(*day.VC, s);
            switch (m.ScaleType) {
                case MinuteScaleType::StartScale:
                    p.Place(day.Date ? ShortDateText(day.Date) : m.Name, x, true, true);
                    break;
                case MinuteScaleType::MiddleScale:
                    if (day.DrawMiddleLine)
                        p.Place(m.Name, x, false, false);
                    break;
                case MinuteScaleType::EndScale:
                    if (day.IsDayZero)
                        p.Place(m.Name, x, false, false);
                    break;
                default:
                    break;
            }
            // Marks that were not drawn still advance the position.
            s += m.Span;
        }
    }
    return std::move(p.out);
}

}  // namespace quotes::charts
