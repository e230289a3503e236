#pragma once

#include "platform/gfx/ImageList.h"

// The image lists the IM windows share: tray icons, the state marks in two
// sizes, small icons and the screen-capture tools. Their pictures are
// drawn here, at first use, with the canvas. GUI thread.
namespace im::ui {

// The key colour of every list: its pixels are left undrawn.
inline constexpr gfx::Color kIMImageKey = gfx::rgb(255, 0, 255);

// Indexes of the small icons (ImageListICO).
enum TIMIconIndex { icoPerson = 0, icoGroup = 1, icoSystem = 2, icoChair = 3, icoAdmin = 4 };
// Indexes of the tray icons, in the order the engine window's state
// mapping reads them.
enum TIMTrayIndex {
    trayOnline = 0,
    trayHidden = 1,
    trayBusy = 2,
    trayInterrupt = 3,
    trayAway = 4,
    trayOffline = 5,
    traySystem = 6
};
// Indexes of the screen-capture tools.
enum TIMScreenToolIndex {
    stRectangle = 0,
    stEllipse = 1,
    stArrow = 2,
    stPen = 3,
    stText = 4,
    stUndo = 5,
    stSave = 6,
    stCancel = 7,
    stDone = 8
};

class TIMDM {
public:
    static TIMDM& GetIMDM();
    static void FreeIMDM();

    TIMDM();

    const gfx::ImageList& ImageListTrayIcon() const { return FTray; }
    // One mark per user state, by its ordinal (0 to 9).
    const gfx::ImageList& ImageListState() const { return FState; }
    const gfx::ImageList& ImageListState9() const { return FState9; }
    const gfx::ImageList& ImageListICO() const { return FIco; }
    const gfx::ImageList& imgScreenBuilt() const { return FScreenBuilt; }

private:
    gfx::ImageList FTray{16, 16, kIMImageKey};
    gfx::ImageList FState{12, 12, kIMImageKey};
    gfx::ImageList FState9{9, 9, kIMImageKey};
    gfx::ImageList FIco{16, 16, kIMImageKey};
    gfx::ImageList FScreenBuilt{16, 16, kIMImageKey};
};

}  // namespace im::ui
