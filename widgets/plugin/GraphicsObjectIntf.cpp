#include "widgets/plugin/GraphicsObjectIntf.h"

#include "core/base/ZrTrace.h"
#include "platform/text/Text.h"
#include "widgets/UGPImageMemDC.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/frame/HQBaseWidget.h"

#include <cstring>

namespace widgets {

namespace {

gfx::Point toPoint(const quarnix::TPoint& p) { return {p.X, p.Y}; }
quarnix::TPoint fromPoint(gfx::Point p) { return {p.x, p.y}; }
gfx::Rect toRect(const quarnix::TRect& r) { return {r.Left, r.Top, r.Right, r.Bottom}; }
quarnix::TRect fromRect(const gfx::Rect& r) { return {r.left, r.top, r.right, r.bottom}; }

static_assert(sizeof(quarnix::TCodeData) == sizeof(quotedata::CodeData), "the two code records share one layout");

quotedata::CodeData toCode(const quarnix::TCodeData& c) {
    quotedata::CodeData out;
    std::memcpy(&out, &c, sizeof out);
    return out;
}

}  // namespace

void* TGraphicsObjectIntf::GetNativeObject() { return &w_; }

void TGraphicsObjectIntf::c_WindowPoint2ClientPoint(quarnix::TPoint& p, quarnix::TPoint& r) {
    r = fromPoint(w_.WindowPoint2ClientPoint(toPoint(p)));
}
void TGraphicsObjectIntf::c_WindowRect2ClientRect(quarnix::TRect& p, quarnix::TRect& r) {
    r = fromRect(w_.WindowRect2ClientRect(toRect(p)));
}
void TGraphicsObjectIntf::c_ClientPoint2WindowPoint(quarnix::TPoint& p, quarnix::TPoint& r) {
    r = fromPoint(w_.ClientPoint2WindowPoint(toPoint(p)));
}
void TGraphicsObjectIntf::c_ClientRect2WindowRect(quarnix::TRect& p, quarnix::TRect& r) {
    r = fromRect(w_.ClientRect2WindowRect(toRect(p)));
}
void TGraphicsObjectIntf::c_GetControlRect(quarnix::TRect& r) { r = fromRect(w_.GetControlRect()); }
void TGraphicsObjectIntf::c_SetControlRect(quarnix::TRect& r, quarnix::Bool8 inv) {
    w_.Thread().check();
    w_.SetControlRect(toRect(r), inv & 1);
}
void TGraphicsObjectIntf::c_InvalidateControlRect(quarnix::TRect& r, quarnix::Bool8 erase) {
    w_.Thread().check();
    w_.InvalidateControlRect(toRect(r), erase & 1);
}
void TGraphicsObjectIntf::Invalidate(quarnix::Bool8 erase) {
    w_.Thread().check();
    w_.Invalidate(erase & 1);
}
void TGraphicsObjectIntf::c_GetPaintRect(quarnix::TRect& r) { r = fromRect(w_.GetPaintRect()); }
std::uint8_t TGraphicsObjectIntf::c_HitTest(quarnix::TPoint& p, std::uint8_t& bd) {
    BorderHitTypes b = BorderHitTypes(bd);
    const HitTypes h = w_.HitTest(toPoint(p), b);
    bd = std::uint8_t(b);
    return std::uint8_t(h);
}
void TGraphicsObjectIntf::c_GetClientCursorPos(quarnix::TPoint& r) { r = fromPoint(w_.GetClientCursorPos()); }
quarnix::Bool8 TGraphicsObjectIntf::c_GetHasPaintedBkgnd() { return w_.HasPaintedBkgnd(); }
void TGraphicsObjectIntf::c_SetHasPaintedBkgnd(quarnix::Bool8 v) { w_.SetHasPaintedBkgnd(v & 1); }
quarnix::Bool8 TGraphicsObjectIntf::c_GetPaintBkgnd() { return w_.PaintsBkgnd(); }
void TGraphicsObjectIntf::c_SetPaintBkgnd(quarnix::Bool8 v) { w_.SetPaintsBkgnd(v & 1); }
quarnix::Bool8 TGraphicsObjectIntf::c_GetHadShowed() { return w_.HadShowed(); }
void TGraphicsObjectIntf::c_SetHadShowd(quarnix::Bool8 v) { w_.SetHadShowed(v & 1); }
quarnix::HDC TGraphicsObjectIntf::c_GetDCMemBkgnd() { return w_.BkgndImage() ? w_.BkgndImage()->DC() : nullptr; }
void TGraphicsObjectIntf::c_GetParentFrame(void** AFrame) {
    if (AFrame)
        *AFrame = w_.ParentFrame() ? static_cast<void*>(w_.ParentFrame()->GetFrameIntf()) : nullptr;
}
std::int32_t TGraphicsObjectIntf::c_GetGPType() { return w_.GPType(); }
quarnix::Bool8 TGraphicsObjectIntf::c_GetAutoDestroy() { return w_.AutoDestroy(); }
void TGraphicsObjectIntf::c_SetAutoDestroy(quarnix::Bool8 v) { w_.SetAutoDestroy(v & 1); }
std::uint32_t TGraphicsObjectIntf::c_GetID() { return w_.ID(); }

void TGraphicsObjectIntf::c_SetID(std::uint32_t v) {
    // The frame keys its lists by ID: a registered widget keeps its ID, or
    // the frame's keys would go stale.
    if (w_.Registered()) {
        core::ZrTrace("[plug-in] c_SetID refused: widget " + std::to_string(w_.ID()) + " is registered with a frame");
        return;
    }
    w_.SetID(v);
}

quarnix::IGraphicsObject* TGraphicsObjectIntf::c_GetParent() {
    auto* parent = dynamic_cast<THQBaseWidget*>(w_.Parent());
    return parent ? parent->GetParentIntf() : nullptr;
}
void TGraphicsObjectIntf::c_SetParent(quarnix::IGraphicsObject* v) {
    w_.SetParent(v ? static_cast<TGraphicsObject*>(static_cast<THQBaseWidget*>(v->GetNativeObject())) : nullptr);
}
quarnix::Bool8 TGraphicsObjectIntf::c_GetVisible() { return w_.GetVisible(); }
void TGraphicsObjectIntf::c_SetVisible(quarnix::Bool8 v) { w_.SetVisible(v & 1); }
std::uint8_t TGraphicsObjectIntf::c_GetAlign() { return std::uint8_t(w_.Align()); }
void TGraphicsObjectIntf::c_SetAlign(std::uint8_t v) {
    if (v <= std::uint8_t(TAlign::alCustom))
        w_.SetAlign(TAlign(v));
}
const char16_t* TGraphicsObjectIntf::c_GetCaption() {
    caption_ = platform::text::utf8ToUtf16(w_.Caption());
    return caption_.c_str();
}
void TGraphicsObjectIntf::c_SetCaption(const char16_t* v) {
    w_.SetCaption(v ? platform::text::utf16ToUtf8(std::u16string_view(v)) : std::string());
}
quarnix::Bool8 TGraphicsObjectIntf::c_GetParentVisible() { return w_.ParentVisible(); }
quarnix::Bool8 TGraphicsObjectIntf::c_GetCanGetFocus() { return w_.CanGetFocus(); }
void TGraphicsObjectIntf::c_SetCanGetFocus(quarnix::Bool8 v) { w_.SetCanGetFocus(v & 1); }
quarnix::Bool8 TGraphicsObjectIntf::c_GetCanResize() { return w_.CanResize(); }
void TGraphicsObjectIntf::c_SetCanResize(quarnix::Bool8 v) { w_.SetCanResize(v & 1); }
quarnix::Bool8 TGraphicsObjectIntf::c_GetShowMouseBox() { return w_.ShowMouseBox(); }
void TGraphicsObjectIntf::c_SetShowMouseBox(quarnix::Bool8 v) { w_.SetShowMouseBox(v & 1); }
void TGraphicsObjectIntf::c_GetMouseBox(quarnix::TRect& r) { r = fromRect(w_.MouseBox()); }
void TGraphicsObjectIntf::c_SetMouseBox(quarnix::TRect& v) { w_.SetMouseBox(toRect(v)); }
std::uint8_t TGraphicsObjectIntf::c_GetFocusMethod() { return std::uint8_t(w_.GetFocusMethod()); }
void TGraphicsObjectIntf::c_SetFocusMethod(std::uint8_t v) {
    if (v <= std::uint8_t(FocusMethods::foByMove))
        w_.SetGetFocusMethod(FocusMethods(v));
}
void TGraphicsObjectIntf::c_AddRelateCodeWidget(std::uint32_t id) { w_.AddRelateCodeWidget(id); }
void TGraphicsObjectIntf::c_DelRelateCodeWidget(std::uint32_t id) { w_.DelRelateCodeWidget(id); }
void TGraphicsObjectIntf::c_FireSetCode(quarnix::TCodeData& c) { w_.FireSetCode(toCode(c), false); }

quarnix::Bool8 TGraphicsObjectIntf::c_SetCode(quarnix::TCodeData& c) {
    // The record only: no events, no passing on, no data-object change.
    w_.StoreCode(toCode(c));
    return 1;
}

quarnix::Bool8 TGraphicsObjectIntf::c_IsDataValid() { return w_.IsDataValid(); }
void TGraphicsObjectIntf::c_FireRequest() { w_.FireRequest(); }
void TGraphicsObjectIntf::c_FireSubRequest() { w_.FireSubRequest(); }
quarnix::IGraphicsObject* TGraphicsObjectIntf::c_GetPage() {
    THQBaseWidget* page = w_.GetPage();
    return page ? page->GetParentIntf() : nullptr;
}
void TGraphicsObjectIntf::c_Resubscribe() { w_.Resubscribe(); }
void TGraphicsObjectIntf::c_GetCode(quarnix::TCodeData& r) { std::memcpy(&r, &w_.Code(), sizeof r); }
quarnix::Bool8 TGraphicsObjectIntf::c_GetRequestHis() { return w_.RequestHis(); }
void TGraphicsObjectIntf::c_SetRequestHis(quarnix::Bool8 v) { w_.SetRequestHis(v & 1); }
quarnix::Bool8 TGraphicsObjectIntf::c_CanDraw() { return w_.BkgndImage() != nullptr; }
quarnix::HDC TGraphicsObjectIntf::c_GetMemDC() { return c_GetDCMemBkgnd(); }
void* TGraphicsObjectIntf::c_GetImageObject() { return w_.BkgndImage() ? w_.BkgndImage()->GetImageObject() : nullptr; }

}  // namespace widgets
