#pragma once

// What the list widgets decide without drawing: whether and where a
// server's page address opens (addresses come from servers, so only http
// and https open; anything else, a file, a program or a script, is refused
// and logged), and the colour, arrow and icon rules of their cells.

#include <string>

namespace quotes::special {

// True for a non-empty http:// or https:// address (scheme case ignored).
bool IsOpenableAddress(const std::string& AUrl);

struct TPageRect {
    int Left = 0, Top = 0, Width = 0, Height = 0;
};

// The page on a monitor (its whole rectangle): the small window is 780 x 600
// centred on it (offsets truncated); the large one spans its width from
// top + 90, 120 pixels shorter than it.
TPageRect PagePlacement(const TPageRect& AMonitor, bool ASmallWindow);

struct TSpecialServices;

// Opens a server's page address through the services: an empty address
// opens nothing, one that is not http(s) is refused and logged ("ReportPage");
// true when a page was opened.
bool OpenServerPage(const TSpecialServices& AServices, const std::string& AUrl, bool ASmallWindow);

// The list widgets' cell rules: the colour kind of a rating (1 rise, -1
// fall, 0 level), the arrow of a rate direction with its kind, and the
// researcher-rank image (-1 none).
int RatingColorKind(const std::string& ARatingText);
std::string RateDirectionArrow(const std::string& ADirection, int& AKind);
int ResearcherRankImage(const std::string& AOrderText);

}  // namespace quotes::special
