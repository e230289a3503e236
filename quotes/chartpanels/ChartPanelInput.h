#pragma once

// The smart input the chart containers open on Enter, and what a chosen
// security does to the container and its page. Main thread only; the widgets
// it acts on check it (platform::ThreadAffinity).

#include "platform/gfx/Geometry.h"

#include <cstdint>
#include <string>

namespace widgets {
class THQBaseWidget;
}

namespace quotes::chartpanels {

// The active master page's smart input at a screen point (anchored at its
// bottom-right corner) with the first key; the chosen entry's command name
// (a security's code), empty when nothing was chosen or there is no page.
std::string ShowContextSmartInput(gfx::Point screen, std::uint16_t key, bool onlyEquity);

// The widget's bottom-right corner on the screen (the frame's client
// coordinates without a window).
gfx::Point ScreenBottomRight(const widgets::THQBaseWidget& w);

// The chosen code becomes the current code of the frame's page, is fired
// into the widget, and the request adapter collects the visible widgets and
// fires their subscriptions and requests.
void ApplyChosenCode(widgets::THQBaseWidget& w, const std::string& code);

}  // namespace quotes::chartpanels
