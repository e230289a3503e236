#pragma once

// What the main frame keeps for each report grid of the shown layout (its
// column template, the answer it shows and the request that serves it),
// and the wiring of grids and requests to the frame, whose request
// callbacks check that they run on the frame's thread.

#include <memory>

#include "reportcentre/layout/URCWebLinks.h"
#include "screener/broker/PelmoResponse.h"

namespace reportcentre::layout {
class TURCGridDataRequest;
}

namespace reportcentre::ui {

class TfrmURCMainFrame;
class TZrURCReportGridView;

struct TURCGridSlot {
    // The columns a grid shows before its data arrives.
    std::unique_ptr<screener::broker::TPelmoReport> Empty = std::make_unique<screener::broker::TPelmoReport>();
    // The answer the grid shows; owned here, never by a request.
    std::unique_ptr<screener::broker::TPelmoResponse> Response;
    std::weak_ptr<layout::TURCGridDataRequest> Request;
};

struct TURCMainFrameWiring {
    static void WireGrid(TfrmURCMainFrame& AFrame, TZrURCReportGridView& AGrid);
    static void HookGridRequest(TfrmURCMainFrame& AFrame, TZrURCReportGridView& AGrid,
                                layout::TURCGridDataRequest& ARequest);
    static layout::TURCLinkEnv LinkEnv(const TfrmURCMainFrame& AFrame);
};

}  // namespace reportcentre::ui
