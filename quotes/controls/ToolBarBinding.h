#pragma once

// What a toolbar button or menu command does to its bound property: the
// target it names (a widget of the frame, the quotes form, the frame), and
// setting, toggling and comparing the property through the published
// property registry. Main thread only; the published property registry it goes
// through checks it (platform::ThreadAffinity).

#include "widgets/frame/GPButtonCommand.h"

#include <cstdint>
#include <functional>
#include <string>

namespace core::rtti {
class TPublished;
}

namespace widgets {
class TGraphicsFrame;
}

namespace quotes::controls {

// Whether the user holds a function right of that id.
using TRightsCheck = std::function<bool(const std::string& functionID)>;

// "[form]" -1, "[frame]" -2, "[command]" -3 (any case), else a decimal;
// anything else throws EConvertError.
std::int32_t ParseBindID(const std::string& text);
// "integer" 1, "bool"/"enum" 3, "string" 5, anything else 0.
std::uint8_t ParsePropertyType(const std::string& text);
// Empty passes; otherwise at least one of the comma-separated ids must be
// granted (nothing passes without a rights check).
bool PermissionPasses(const std::string& permission, const TRightsCheck& check);

// >= 1 the frame's widget, -1 the quotes form, -2 the frame; else none.
core::rtti::TPublished* ResolveBindTarget(widgets::TGraphicsFrame* frame, std::int32_t bindID);

// Sets (or toggles, by bToggle) the command's property; a missing target,
// property or unfit kind changes nothing.
void ApplyCommand(widgets::TGraphicsFrame* frame, const widgets::TGPButtonCommand& cmd);
// Integer: decimal text equals exactly; enumeration and texts: equal
// ignoring case; otherwise false.
bool CommandPropertyEquals(widgets::TGraphicsFrame* frame, const widgets::TGPButtonCommand& cmd);
// False only when func_enable_test names an enumeration property whose
// member is "false".
bool CommandEnabled(widgets::TGraphicsFrame* frame, const widgets::TGPButtonCommand& cmd);

}  // namespace quotes::controls
