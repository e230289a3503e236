#pragma once

// A widget's view for plug-in objects: each method reads or changes the
// widget property or runs the widget operation of its name. Not reference
// counted: the widget alone decides its life, and this view lives and dies
// with it. Main thread only; the widget it forwards to checks its operations
// (platform::ThreadAffinity).

#include "outside/Quarnix/QuarnixIntf.h"

#include <string>

namespace widgets {

class THQBaseWidget;

class TGraphicsObjectIntf final : public quarnix::IGraphicsObject {
public:
    explicit TGraphicsObjectIntf(THQBaseWidget& w) : w_(w) {}
    virtual ~TGraphicsObjectIntf() = default;

    std::int32_t QueryInterface(const void*, void**) override { return -1; }
    std::int32_t AddRef() override { return 1; }
    std::int32_t Release() override { return 1; }

    void* GetNativeObject() override;
    void c_WindowPoint2ClientPoint(quarnix::TPoint& ptWindow, quarnix::TPoint& ARet) override;
    void c_WindowRect2ClientRect(quarnix::TRect& rcWindow, quarnix::TRect& ARet) override;
    void c_ClientPoint2WindowPoint(quarnix::TPoint& ptClient, quarnix::TPoint& pRet) override;
    void c_ClientRect2WindowRect(quarnix::TRect& rcClient, quarnix::TRect& pRet) override;
    void c_GetControlRect(quarnix::TRect& ARet) override;
    void c_SetControlRect(quarnix::TRect& rcNew, quarnix::Bool8 bInvalidate) override;
    void c_InvalidateControlRect(quarnix::TRect& rcInvalidate, quarnix::Bool8 bErase) override;
    void Invalidate(quarnix::Bool8 bErase) override;
    void c_GetPaintRect(quarnix::TRect& ARet) override;
    std::uint8_t c_HitTest(quarnix::TPoint& ptHit, std::uint8_t& bdTypes) override;
    void c_GetClientCursorPos(quarnix::TPoint& ARet) override;
    quarnix::Bool8 c_GetHasPaintedBkgnd() override;
    void c_SetHasPaintedBkgnd(quarnix::Bool8 Value) override;
    quarnix::Bool8 c_GetPaintBkgnd() override;
    void c_SetPaintBkgnd(quarnix::Bool8 Value) override;
    quarnix::Bool8 c_GetHadShowed() override;
    void c_SetHadShowd(quarnix::Bool8 Value) override;
    quarnix::HDC c_GetDCMemBkgnd() override;
    void c_GetParentFrame(void** AFrame) override;
    std::int32_t c_GetGPType() override;
    quarnix::Bool8 c_GetAutoDestroy() override;
    void c_SetAutoDestroy(quarnix::Bool8 Value) override;
    std::uint32_t c_GetID() override;
    void c_SetID(std::uint32_t Value) override;
    quarnix::IGraphicsObject* c_GetParent() override;
    void c_SetParent(quarnix::IGraphicsObject* Value) override;
    quarnix::Bool8 c_GetVisible() override;
    void c_SetVisible(quarnix::Bool8 Value) override;
    std::uint8_t c_GetAlign() override;
    void c_SetAlign(std::uint8_t Value) override;
    const char16_t* c_GetCaption() override;
    void c_SetCaption(const char16_t* Value) override;
    quarnix::Bool8 c_GetParentVisible() override;
    quarnix::Bool8 c_GetCanGetFocus() override;
    void c_SetCanGetFocus(quarnix::Bool8 Value) override;
    quarnix::Bool8 c_GetCanResize() override;
    void c_SetCanResize(quarnix::Bool8 Value) override;
    quarnix::Bool8 c_GetShowMouseBox() override;
    void c_SetShowMouseBox(quarnix::Bool8 Value) override;
    void c_GetMouseBox(quarnix::TRect& ARet) override;
    void c_SetMouseBox(quarnix::TRect& Value) override;
    std::uint8_t c_GetFocusMethod() override;
    void c_SetFocusMethod(std::uint8_t Value) override;
    void c_AddRelateCodeWidget(std::uint32_t ID) override;
    void c_DelRelateCodeWidget(std::uint32_t ID) override;
    void c_FireSetCode(quarnix::TCodeData& Code) override;
    quarnix::Bool8 c_SetCode(quarnix::TCodeData& Code) override;
    void c_LockData() override {}
    void c_UnLockData() override {}
    quarnix::Bool8 c_IsDataValid() override;
    void c_FireRequest() override;
    void c_FireSubRequest() override;
    quarnix::IGraphicsObject* c_GetPage() override;
    void c_Resubscribe() override;
    void c_GetCode(quarnix::TCodeData& ARet) override;
    quarnix::Bool8 c_GetRequestHis() override;
    void c_SetRequestHis(quarnix::Bool8 Value) override;
    quarnix::Bool8 c_CanDraw() override;
    quarnix::HDC c_GetMemDC() override;
    void* c_GetImageObject() override;

private:
    THQBaseWidget& w_;
    std::u16string caption_;  // what c_GetCaption points into
};

}  // namespace widgets
