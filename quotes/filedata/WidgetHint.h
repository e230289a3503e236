#pragma once

// The report widgets' hints, through their frame's one hint window: a click
// at the cursor places it inside the widget and shows a text or a page, and
// a widget closes only the hint it showed. Without a frame window nothing
// shows. Main thread only; it is called from the widgets' handlers, which the
// graphics frame checks (platform::ThreadAffinity).

#include <string>

#include "platform/gfx/Geometry.h"

namespace widgets {
class TGraphicsObject;
}

namespace quotes::filedata {

// Where the hint window goes for a click at the cursor inside the widget
// (frame coordinates): left of the cursor when the widget's right edge is
// less than width - margin away, above it when its bottom is less than
// height - margin away.
gfx::Rect HintBounds(gfx::Point ACursor, const gfx::Rect& AWidget, int AWidth, int AHeight, int AMargin);

enum class THintKind { Text, Page };
// Shows the hint at the cursor; false when the frame has no hint window.
bool ShowHintAtCursor(::widgets::TGraphicsObject& AWidget, int AWidth, int AHeight, THintKind AKind,
                      const std::string& ATextOrUrl);
// Whether the frame's hint window shows what this widget showed.
bool WidgetHintShown(const ::widgets::TGraphicsObject& AWidget);
// Closes the hint when this widget showed it; answers whether it did.
bool CloseWidgetHint(const ::widgets::TGraphicsObject& AWidget);

}  // namespace quotes::filedata
