#pragma once

// What the price pane keeps of the user's side: the keyboard cross-hair, the
// track box, the range band, the drawing tool and the attributes that only
// the handlers and menus read. A plain record of its pane's: not synchronised,
// one thread at a time.

#include "platform/gfx/Geometry.h"
#include "quotes/charts/KLineDialogs.h"
#include "quotes/charts/KLineInteraction.h"
#include "quotes/charts/KLineUserLineLayer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace quotes::charts {

struct TKLineUIState {
    // The keyboard cross-hair: on from an arrow key until Esc or the mouse.
    bool KeyTrack = false;
    int LastTrackCycle = -1;
    gfx::Point MouseLast{-1, -1};
    // The date under the cross-hair (yyyymmdd, 0 none) for the associated
    // fixed minute charts.
    int LastDate = 0;

    // The kept track box (frame coordinates).
    bool ShowTrackRect = false;
    gfx::Rect TrackRect;

    // The range band: absolute bars, shown, dragged edge.
    bool BandShown = false;
    TBandEdges Band;
    bool BandDragging = false;
    int BandCycle = 0;
    // A range asked for before the first loaded bar waits for the back-fill.
    bool AreaStatLoadDate = false;
    std::unique_ptr<IKLineAreaPanel> AreaPanel;
    double AreaStart = 0, AreaEnd = 0;

    // Drawing.
    int UserLineMode = 0;
    int UserLineMMMode = 0;
    bool UserDraw = false;
    std::unique_ptr<IKLineDrawToolPicker> Picker;
    std::unique_ptr<IKLineUserLineLayer> UserLines;

    // Attributes the handlers read.
    bool ShowChip = false;
    bool IsFutures = false;
    bool IsDoF5Action = true;
    int MAType = 0;
    std::string NoUse;

    // The forms (null: KLineDialogs()).
    IKLineDialogs* Dialogs = nullptr;
    // Sees each message the pane posts to its frame (tests, the pad).
    std::function<void(std::uint32_t)> OnPostMessage;
};

}  // namespace quotes::charts
