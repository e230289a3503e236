#pragma once

// What the sector navigation widgets need of their page frame and of the
// application: the sector roots, a sector by name, the stock-list command
// and the user's rights. A frame that implements INavigationHost answers
// itself (tests hand such a frame); the page frame is otherwise read through
// its own look-ups. Called from the navigation widgets' handlers on their
// frame's thread, which the graphics frame checks (platform::ThreadAffinity).

#include "core/contracts/ISession.h"
#include "core/contracts/ZrInterface.h"

#include <string>

namespace widgets {
class TGraphicsFrame;
}

namespace quotes::navigation {

class INavigationHost {
public:
    virtual ZrPtr<IZrSector> NavSystemSectorRoot() = 0;
    virtual ZrPtr<IZrSector> NavUserSectorRoot() = 0;
    // Null for a sector the application does not know.
    virtual ZrPtr<IZrSector> NavSectorByName(const std::string& AName) = 0;
    // "HQCMD_STOCKLIST": the page shows the stock list of the sector.
    virtual void NavStockList(const std::string& ASectorName) = 0;
    virtual bool NavIsAuthorized(const std::string& ARight) = 0;

protected:
    ~INavigationHost() = default;
};

ZrPtr<IZrSector> SystemSectorRoot(widgets::TGraphicsFrame* AFrame);
ZrPtr<IZrSector> UserSectorRoot(widgets::TGraphicsFrame* AFrame);
ZrPtr<IZrSector> SectorByName(widgets::TGraphicsFrame* AFrame, const std::string& AName);
void RunStockList(widgets::TGraphicsFrame* AFrame, const std::string& ASectorName);
// Without a principal nobody holds a right.
bool IsAuthorized(widgets::TGraphicsFrame* AFrame, const std::string& ARight);

// Whether the name is one of the user's own sectors: `exact` compares as
// stored, else ASCII letters without regard to case.
bool IsUserSectorName(widgets::TGraphicsFrame* AFrame, const std::string& AName, bool exact);
// The names of the user's sectors, in the root's order.
std::vector<std::string> UserSectorNames(widgets::TGraphicsFrame* AFrame);

}  // namespace quotes::navigation
