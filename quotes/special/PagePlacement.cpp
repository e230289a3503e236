/*
 * Holds stateless rules for opening a page and for marking list cells. OpenServerPage checks the
 * address, asks the services for the monitor, lets PagePlacement compute the rectangle and passes
 * both to the page opener; the remaining functions map short server texts to colour kinds, arrows
 * and image numbers.
 */
#include "quotes/special/PagePlacement.h"

#include "core/url/ServerAddress.h"
#include "platform/text/Text.h"
#include "quotes/special/SpecialServices.h"

namespace quotes::special {

bool IsOpenableAddress(const std::string& AUrl) { return core::url::IsWebAddress(AUrl); }

TPageRect PagePlacement(const TPageRect& AMonitor, bool ASmallWindow) {
    // On a 1920 x 1080 monitor at 0,0 the small window lands at 570,240. The large one is 1920 x
    // 960 at 0,90, which leaves 30 pixels free at the bottom.
    if (ASmallWindow)
        return {AMonitor.Left + (AMonitor.Width - 780) / 2, AMonitor.Top + (AMonitor.Height - 600) / 2, 780, 600};
    return {AMonitor.Left, AMonitor.Top + 90, AMonitor.Width, AMonitor.Height - 120};
}

bool OpenServerPage(const TSpecialServices& AServices, const std::string& AUrl, bool ASmallWindow) {
    if (AUrl.empty())
        return false;
    // This check precedes the one for an opener, so a refused address is logged even when no page
    // could be opened.
    if (!IsOpenableAddress(AUrl)) {
        SpecialLog(AServices, "ReportPage", "refused to open a page address that is not http(s): " + AUrl);
        return false;
    }
    if (!AServices.OpenPage)
        return false;
    TPageRect monitor;
    if (AServices.FrameMonitor)
        AServices.FrameMonitor(monitor.Left, monitor.Top, monitor.Width, monitor.Height);
    const TPageRect page = PagePlacement(monitor, ASmallWindow);
    AServices.OpenPage(AUrl, page.Left, page.Top, page.Width, page.Height);
    return true;
}

int RatingColorKind(const std::string& ARatingText) {
    // The whole text must match, so "3", an empty text or "1.0" all count as level.
    if (ARatingText == "1" || ARatingText == "2")
        return 1;
    if (ARatingText == "4" || ARatingText == "5")
        return -1;
    return 0;
}

std::string RateDirectionArrow(const std::string& ADirection, int& AKind) {
    AKind = 0;
    if (ADirection == "调高") {
        AKind = 1;
        return " ↑";
    }
    if (ADirection == "调低") {
        AKind = -1;
        return " ↓";
    }
    return {};
}

int ResearcherRankImage(const std::string& AOrderText) {
    if (AOrderText == "1")
        return 0;
    if (AOrderText == "2" || AOrderText == "3")
        return 1;
    if (AOrderText == "4" || AOrderText == "5")
        return 2;
    return -1;
}

}  // namespace quotes::special
