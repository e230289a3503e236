#pragma once

// The resource library's pictures as the widgets load them: by resource
// name, with a log line when a picture is missing (the widget then shows
// none).

#include "platform/gfx/Bitmap.h"

#include <string_view>

namespace widgets {

gfx::Bitmap LoadWidgetPicture(std::string_view name);

}  // namespace widgets
