#pragma once

// The page frame's view for plug-in widgets: each method forwards to the
// frame operation or property of its name. Not reference counted: it lives
// and dies with its frame. Texts it hands out stay valid until the next call
// of the same method. Main thread only; the frame it forwards to checks its
// dispatch and operations (platform::ThreadAffinity).

#include "outside/Quarnix/QuarnixIntf.h"

#include <string>

namespace widgets {

class TGraphicsFrameEx;

class TGraphicsFrameIntf final : public quarnix::IGraphicsFrame {
public:
    explicit TGraphicsFrameIntf(TGraphicsFrameEx& f) : f_(f) {}
    virtual ~TGraphicsFrameIntf() = default;

    std::int32_t QueryInterface(const void*, void**) override { return -1; }
    std::int32_t AddRef() override { return 1; }
    std::int32_t Release() override { return 1; }

    quarnix::HWND c_GetHandle() override;
    quarnix::HDC c_GetDC() override;
    quarnix::IGraphicsObject* c_GetGraphicsIntfByID(std::uint32_t AID) override;
    void c_FireOnGlyphChange() override;
    void c_RecalcLayout(quarnix::Bool8 bFireSizeChange) override;
    std::uint32_t c_GetFocusedControlID() override;
    void c_SetFocusedControlID(std::uint32_t AID) override;
    quarnix::Bool8 c_IsFrameVisible() override;
    quarnix::Bool8 c_GetInMouseOperator() override;
    void c_SetInMouseOperator(quarnix::Bool8 AIs) override;
    quarnix::Bool8 c_GetChildManagedMouse() override;
    void c_SetChildManagedMouse(quarnix::Bool8 AIs) override;
    quarnix::Bool8 c_GetDisableLayoutControls() override;
    void c_SetDisableLayoutControls(quarnix::Bool8 AIs) override;
    void c_RemoveGraphics(std::uint32_t AID) override;
    void c_FireUserConfigChange(std::uint32_t dwType) override;
    void c_FireSignal(const quarnix::TCodeData& ACode) override;
    void c_UpdateToolBarStatus() override;
    void c_RecollectToolBars() override;
    quarnix::Bool8 c_IsFreePad() override;
    const char16_t* c_GetSysConfigPath() override;
    const char16_t* c_UserConfigPath() override;
    quarnix::TCFreePadInfo c_GetFreePadInfo() override;
    quarnix::HRGN c_GetRgnPaint() override;

private:
    TGraphicsFrameEx& f_;
    // What the text methods point into.
    std::u16string sysPath_;
    std::u16string userPath_;
    std::u16string layoutStyle_;
};

}  // namespace widgets
