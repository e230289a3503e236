#pragma once

// What the HQ commands reach above the widget framework: the quotes page of
// the shell and the pad workspace, both found in the application cache, and
// the page frame that runs the commands. The quotes add-in and the pad
// implement them; tests use doubles.

#include <optional>
#include <string>
#include <vector>

#include "core/contracts/ZrInterface.h"
#include "core/contracts/ZrTypes.h"
#include "platform/gfx/Geometry.h"

namespace widgets {

// A page frame as the command table drives it. The frame is owned by its
// form and the frame factory; callers use it only while they hold the form.
class IHQCommandFrame {
public:
    // Runs one HQ command on the frame's current page; unknown names answer false.
    virtual bool DoHQCommand(const std::string& AName, const std::vector<ZrVariant>& AParams) = 0;
    virtual void SetCurrentSector(const std::string& ASector) = 0;

protected:
    ~IHQCommandFrame() = default;
};

// The quotes page of the shell, registered in the application cache under
// kQuotesFormKey. It is also the child page (IZrChildPage) that becomes the
// active page.
class ZR_INTERFACE IQuotesForm : public virtual IZrUnknown {
public:
    // Its page frame; null while it has none.
    virtual IHQCommandFrame* GetFrame() = 0;
    // Its window handle, as the pages list reports the active page's.
    virtual ZrHandle GetFormHandle() = 0;
    // Lays the page out at its restored size (a page opened just now has not yet).
    virtual void RestoreLayout() = 0;
};

// The pad workspace, registered in the application cache under kPadWorkspaceKey.
class ZR_INTERFACE IPadWorkspace : public virtual IZrUnknown {
public:
    // The frame of the active pad quotes component; null when there is none.
    virtual IHQCommandFrame* GetActiveHQFrame() = 0;
    // The index of the monitor holding a desktop point; -1 when none.
    virtual int MonitorIndexAt(gfx::Point) { return -1; }
    // The work area of a monitor by index; nullopt out of range.
    virtual std::optional<gfx::Rect> MonitorWorkArea(int) { return std::nullopt; }
};

inline constexpr const char* kQuotesFormKey = "TFormHQ";
inline constexpr const char* kPadWorkspaceKey = "TCompositeWidgetsMgr";

}  // namespace widgets
