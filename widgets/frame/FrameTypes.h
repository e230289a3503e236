#pragma once

// The small types that the graphics frame, its objects and its window share:
// hit-test and alignment enumerations, cursors, mouse-key flags, the drag
// payload, the menu model, and the services the frame's window gives the
// Qt-free frame (IFrameHost).

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "quotedata/UFreePadIntf.h"

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace widgets {

class TGraphicsFrame;
class TGraphicsObject;

enum class HitTypes { hitBorder = 0, hitInner = 1, hitOuter = 2 };
enum class BorderHitTypes { hitNone = 0, hitLeft = 1, hitRight = 2, hitTop = 3, hitBottom = 4 };
enum class FocusMethods { foNone = 0, foByClicked = 1, foByMove = 2 };
enum class TAlign { alNone = 0, alTop = 1, alBottom = 2, alLeft = 3, alRight = 4, alClient = 5, alCustom = 6 };

// GPType bits.
inline constexpr int kGPFloat = 2;
inline constexpr int kGPContainer = 4;

// The standard cursors by number; callers may pass other numbers (-22: the
// four-way arrow).
enum class TCursor : int {
    crDefault = 0,
    crArrow = -2,
    crSizeNS = -7,
    crSizeWE = -9,
    crNoDrop = -13,
    crHandPoint = -21,
};

// Key flags of mouse messages.
inline constexpr std::uint32_t MK_LBUTTON = 0x1;
inline constexpr std::uint32_t MK_RBUTTON = 0x2;
inline constexpr std::uint32_t MK_SHIFT = 0x4;
inline constexpr std::uint32_t MK_CONTROL = 0x8;
inline constexpr std::uint32_t MK_MBUTTON = 0x10;

// The Alt bit of a key message's key data.
inline constexpr std::int32_t kKeyDataAlt = 0x20000000;

// Message-box buttons and answers.
inline constexpr int MB_OK = 0x0;
inline constexpr int MB_OKCANCEL = 0x1;
inline constexpr int MB_YESNO = 0x4;
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// The caption of the framework's message boxes.
inline constexpr const char* kHintCaption = "提示";

// The window messages the frame posts to itself.
enum class TFrameMessage : std::uint32_t {
    NewsDataUpdate = 0x4C8,   // WM_USER + 200: a news widget's data changed
    RunAsyncScripts = 0x52C,  // WM_USER + 300: run the queued page scripts
};

// The drag under way between virtual controls; `sender` (the control that
// started it) is compared by identity only and is null when none is.
struct recDragData {
    const void* sender = nullptr;
    std::string strType;
    std::any data;
};

// A popup menu entry; a separator has no command.
struct TMenuItem {
    int Command = 0;
    std::string Caption;
    bool Enabled = true;
    bool Checked = false;
    bool Separator = false;
    // Starts a new column of the menu (long sector lists); the Qt menu shows
    // one column and lets it scroll.
    bool Break = false;
    // The entry's picture (null: none), its pixels of IconMask transparent.
    gfx::Bitmap Icon;
    gfx::Color IconMask = gfx::kInvalidColor;
    std::vector<TMenuItem> Items;  // a submenu
};

// The news widgets of the report pages, reached by message 0x4C8.
class INewsDataWidget {
public:
    virtual ~INewsDataWidget() = default;
    virtual void UpdateNewsData() = 0;
};

// The frame's one hint window: a borderless pop-up that shows a text (lines
// cut at ";") or a web page at a screen rectangle, reused by every widget of
// the frame. The owner names who showed the hint, so that a widget closes
// only its own hint and leaves another widget's up.
class IFrameHint {
public:
    virtual ~IFrameHint() = default;
    virtual void ShowAt(const gfx::Rect& screen, const std::string& message, const void* owner) = 0;
    virtual void ShowPageAt(const gfx::Rect& screen, const std::string& url, const void* owner) = 0;
    virtual void Close() = 0;
    virtual bool IsShown() const = 0;
    // Who showed the hint last; null once it is closed.
    virtual const void* Owner() const = 0;
};

// What the frame's window does for the Qt-free frame. Points are in the
// frame's client coordinates unless named screen points.
class IFrameHost {
public:
    virtual ~IFrameHost() = default;

    // The window surface and a canvas over it; null while the window has no
    // size. The canvas lives until the surface is resized: take it anew for
    // each use.
    virtual gfx::Bitmap* Surface() = 0;
    virtual gfx::Canvas* WindowDC() = 0;
    virtual gfx::Rect ClientRect() const = 0;
    // Shows the surface's pixels of `r` at the next paint, or at once.
    virtual void Update(const gfx::Rect& r) = 0;
    virtual void Repaint(const gfx::Rect& r) = 0;

    virtual void SetCapture() = 0;
    virtual void ReleaseCapture() = 0;
    virtual bool HasCapture() const = 0;
    virtual void SetCursor(TCursor c) = 0;
    virtual gfx::Point CursorPos() const = 0;
    virtual gfx::Point ClientToScreen(gfx::Point p) const = 0;
    // Keeps mouse points inside a screen rectangle (null: anywhere).
    virtual void ClipCursor(const gfx::Rect* screen) = 0;
    virtual void SetFocus() = 0;
    virtual bool HasFocus() const = 0;

    virtual void SetTimer(std::uint32_t id, std::uint32_t intervalMs) = 0;
    virtual void KillTimer(std::uint32_t id) = 0;

    // Modal; answers IDOK, IDCANCEL, IDYES or IDNO.
    virtual int MessageBox(const std::string& text, const std::string& caption, int buttons) = 0;
    // Modal; answers the chosen entry's command, 0 when none was chosen.
    virtual int PopupMenu(const std::vector<TMenuItem>& items, gfx::Point screen) = 0;
    // The frame's hint window, which the window owns; null when it has none.
    virtual IFrameHint* FrameHint() { return nullptr; }
    // The window's own hint, the tool tip that widgets set through the frame
    // (SetHintText, SetShowHint): shown at the mouse, or hidden.
    virtual void ShowWindowHint(const std::string& text, bool show) {
        (void)text;
        (void)show;
    }
};

// The events a hosted form hears of its object; all empty here.
class TGPFormEvents {
public:
    virtual ~TGPFormEvents() = default;

    // The hosting widget's code, copied in before OnChangeCode.
    quotedata::CodeData m_code{};

    virtual void OnChangeVisible() {}
    virtual void OnSizeChange() {}
    virtual void OnGlyphChange() {}
    virtual void OnShow() {}
    virtual void OnFirstShow() {}
    virtual void OnChangeCode() {}
    virtual void OnBeforeChangeCode() {}
    virtual void OnDataUpdate() {}
    virtual void OnUserConfigChange(std::uint32_t dwType) { (void)dwType; }
};

// A form that a graphics object hosts in place of its own drawing: a child
// window of the frame's window on the object's rectangle (TGPForm).
class IGPForm {
public:
    virtual ~IGPForm() = default;
    virtual void SetFormVisible(bool visible) = 0;
    virtual void SetFormBounds(const gfx::Rect& r) = 0;
    virtual void SetFormFocus() = 0;
    // The form's events; null once the form is gone.
    virtual TGPFormEvents* Events() = 0;
};

// FormClass: makes the hosted form of an object in a frame.
using TFormClass = std::unique_ptr<IGPForm> (*)(TGraphicsFrame& frame, TGraphicsObject& owner);

}  // namespace widgets
