/*
 * Carries calls from plug-in widgets over to the page frame and converts values where the two
 * sides differ. Several calls that act on the frame check its thread before they forward anything.
 * Incoming flags are cut down to one bit, and an incoming code record is copied and terminated
 * before the frame sees it. Outgoing texts are converted from UTF-8 to UTF-16 into members,
 * because the plug-in receives bare pointers that must outlast the call.
 */
#include "widgets/pageframe/GraphicsFrameIntf.h"

#include "platform/text/Text.h"
#include "widgets/pageframe/GraphicsFrameEx.h"

#include <cstring>

namespace widgets {

// c_FireSignal copies one record onto the other byte by byte. The check compares sizes only, so
// fields must be changed in both records together.
static_assert(sizeof(quarnix::TCodeData) == sizeof(quotedata::CodeData), "the two code records share one layout");

quarnix::HWND TGraphicsFrameIntf::c_GetHandle() { return reinterpret_cast<quarnix::HWND>(f_.Host()); }
quarnix::HDC TGraphicsFrameIntf::c_GetDC() { return f_.DC(); }

quarnix::IGraphicsObject* TGraphicsFrameIntf::c_GetGraphicsIntfByID(std::uint32_t AID) {
    // An ID the frame does not know gives null.
    THQBaseWidget* w = f_.FindWidget(AID);
    return w ? w->GetParentIntf() : nullptr;
}

void TGraphicsFrameIntf::c_FireOnGlyphChange() {
    f_.Thread().check();
    f_.FireOnGlyphChange();
}
void TGraphicsFrameIntf::c_RecalcLayout(quarnix::Bool8 b) {
    f_.Thread().check();
    // Only the lowest bit of a flag byte counts, here and in the setters below: 1 and 3 are true,
    // 0 and 2 false.
    f_.RecalcLayout(b & 1);
}
std::uint32_t TGraphicsFrameIntf::c_GetFocusedControlID() { return f_.FocusedControlID(); }
void TGraphicsFrameIntf::c_SetFocusedControlID(std::uint32_t AID) {
    f_.Thread().check();
    f_.SetFocusedControlID(AID);
}
quarnix::Bool8 TGraphicsFrameIntf::c_IsFrameVisible() { return f_.IsFrameVisible(); }
quarnix::Bool8 TGraphicsFrameIntf::c_GetInMouseOperator() { return f_.InMouseOperator(); }
void TGraphicsFrameIntf::c_SetInMouseOperator(quarnix::Bool8 v) { f_.SetInMouseOperator(v & 1); }
quarnix::Bool8 TGraphicsFrameIntf::c_GetChildManagedMouse() { return f_.ChildManagedMouse(); }
void TGraphicsFrameIntf::c_SetChildManagedMouse(quarnix::Bool8 v) { f_.SetChildManagedMouse(v & 1); }
quarnix::Bool8 TGraphicsFrameIntf::c_GetDisableLayoutControls() { return f_.DisableLayoutControls(); }
void TGraphicsFrameIntf::c_SetDisableLayoutControls(quarnix::Bool8 v) { f_.SetDisableLayoutControls(v & 1); }
void TGraphicsFrameIntf::c_RemoveGraphics(std::uint32_t AID) {
    f_.Thread().check();
    f_.RemoveGraphics(AID);
}
void TGraphicsFrameIntf::c_FireUserConfigChange(std::uint32_t dwType) {
    f_.Thread().check();
    f_.FireUserConfigChange(dwType);
}

void TGraphicsFrameIntf::c_FireSignal(const quarnix::TCodeData& ACode) {
    f_.Thread().check();
    quotedata::CodeData code;
    // The copy is needed because the plug-in's record is const and the terminators are written
    // into it. A field filled to its last unit loses that unit.
    std::memcpy(&code, &ACode, sizeof code);
    // A plug-in's fields need not be terminated: the last unit ends them.
    code.FZelmCode[std::size(code.FZelmCode) - 1] = 0;
    code.FSectorName[std::size(code.FSectorName) - 1] = 0;
    f_.FireSignal(code);
}

void TGraphicsFrameIntf::c_UpdateToolBarStatus() { f_.UpdateToolBarStatus(); }
void TGraphicsFrameIntf::c_RecollectToolBars() { f_.RecollectToolBars(); }
quarnix::Bool8 TGraphicsFrameIntf::c_IsFreePad() { return f_.IsFreePad(); }

const char16_t* TGraphicsFrameIntf::c_GetSysConfigPath() {
    // Each text method has its own member, so asking for the user path leaves an earlier system
    // path pointer intact.
    sysPath_ = platform::text::utf8ToUtf16(f_.FSysConfigPath);
    return sysPath_.c_str();
}

const char16_t* TGraphicsFrameIntf::c_UserConfigPath() {
    userPath_ = platform::text::utf8ToUtf16(f_.FUserConfigPath);
    return userPath_.c_str();
}

quarnix::TCFreePadInfo TGraphicsFrameIntf::c_GetFreePadInfo() {
    layoutStyle_ = platform::text::utf8ToUtf16(f_.FInfo.LayoutStyle);
    // The braces zero the fields that are not set here.
    quarnix::TCFreePadInfo info{};
    info.LayoutStyle = layoutStyle_.c_str();
    return info;
}

// The handle is the address of the region object the frame refers to, not a copy, so the plug-in
// does not own it.
quarnix::HRGN TGraphicsFrameIntf::c_GetRgnPaint() { return reinterpret_cast<quarnix::HRGN>(&f_.PaintRegion()); }

}  // namespace widgets
