/*
 * Fixes the calls between a host and a widget library in both directions. The host asks
 * GetObjectList for the class names, has CreateGraphicsObject make an object and drives it through
 * IGraphicsObjectWrapper; the object calls back through the IGraphicsObject it received in
 * c_SetObjectProxy. Because each side finds a function by its place in the table, a function
 * added, removed or moved inside an interface needs both sides rebuilt together.
 */
#pragma once

// The widget plug-in contract in its native form: the two library exports
// and the three interfaces, as abstract classes whose virtual functions
// follow the slots in order (slots 0 to 2 are the base interface). Texts
// are UTF-16 and zero-terminated, Booleans one byte, the drawing context is
// the host's canvas and the image the background bitmap. The host's
// widget and frame interfaces are not reference counted (AddRef/Release do
// nothing); the plug-in object is, and frees itself at zero. Everything is
// called on the host's main thread.

#include <cstdint>

namespace gfx {
// Declared only: the contract passes pointers to these, and a widget that draws includes the
// canvas header itself.
class Canvas;
class Bitmap;
}  // namespace gfx

namespace quarnix {

using Bool8 = std::uint8_t;
using HDC = gfx::Canvas*;
using HWND = std::intptr_t;
using HRGN = std::intptr_t;

// Travels by reference in the calls below, as input and, under names such as ARet, as the place
// for the answer.
struct TPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
};

struct TRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
};

// The 208-byte code record: flags (1 a code, 2 a sector name), then two
// zero-terminated UTF-16 fields of 51 units.
struct TCodeData {
    // No member has a default value, unlike in TPoint and TRect, so a local record needs {} or
    // explicit filling before it is passed on.
    std::int32_t t;
    // Room for 50 units and the closing zero; a longer text must be cut before it is copied in.
    char16_t FZelmCode[51];
    char16_t FSectorName[51];
};
// 4 + 51 * 2 + 51 * 2 = 208: the texts start at offsets 4 and 106, both even, so no padding comes
// between. A change that alters the size stops the build here instead of shifting fields for the
// other side.
static_assert(sizeof(TCodeData) == 208, "the code record is 208 bytes");

// The five texts of the frame's pad information.
struct TCFreePadInfo {
    // Plain pointers: a copy of the structure shares the texts, and nothing here frees them.
    const char16_t* LayoutStyle;
    const char16_t* ViewName;
    const char16_t* PageName;
    const char16_t* FrameName;
    const char16_t* GUID;
};

// Property type numbers of c_GetPropType and c_GetProp.
enum TPropTypeNo : std::int32_t {
    // These numbers cross the library border in AType, so existing ones must keep their values. 0
    // is left free; the demo widget answers it for a name it does not know.
    ptInteger = 1,
    ptBoolean = 3,
    ptFloat = 4,
    ptString = 5,
    ptLString = 10,
    ptUString = 18
};

class IInterface {
public:
    virtual std::int32_t QueryInterface(const void* iid, void** obj) = 0;
    virtual std::int32_t AddRef() = 0;
    virtual std::int32_t Release() = 0;

protected:
    // Protected and not virtual: a delete through an interface pointer does not compile, which
    // leaves Release() as the way to let go, and no destructor takes a slot in the table, where it
    // would move every function after it.
    ~IInterface() = default;
};

class IGraphicsFrame;

// The host's side of one widget, called by the plug-in. Its own functions start at slot 3, right
// after the base's three.
class IGraphicsObject : public IInterface {
public:
    virtual void* GetNativeObject() = 0;
    // The four conversions take the input first and write the answer into the second argument. The
    // input's reference is not const either, so it takes a variable, not a temporary.
    virtual void c_WindowPoint2ClientPoint(TPoint& ptWindow, TPoint& ARet) = 0;
    virtual void c_WindowRect2ClientRect(TRect& rcWindow, TRect& ARet) = 0;
    virtual void c_ClientPoint2WindowPoint(TPoint& ptClient, TPoint& pRet) = 0;
    virtual void c_ClientRect2WindowRect(TRect& rcClient, TRect& pRet) = 0;
    virtual void c_GetControlRect(TRect& ARet) = 0;
    virtual void c_SetControlRect(TRect& rcNew, Bool8 bInvalidate) = 0;
    virtual void c_InvalidateControlRect(TRect& rcInvalidate, Bool8 bErase) = 0;
    virtual void Invalidate(Bool8 bErase) = 0;
    virtual void c_GetPaintRect(TRect& ARet) = 0;
    virtual std::uint8_t c_HitTest(TPoint& ptHit, std::uint8_t& bdTypes) = 0;
    virtual void c_GetClientCursorPos(TPoint& ARet) = 0;
    virtual Bool8 c_GetHasPaintedBkgnd() = 0;
    virtual void c_SetHasPaintedBkgnd(Bool8 Value) = 0;
    virtual Bool8 c_GetPaintBkgnd() = 0;
    virtual void c_SetPaintBkgnd(Bool8 Value) = 0;
    virtual Bool8 c_GetHadShowed() = 0;
    virtual void c_SetHadShowd(Bool8 Value) = 0;
    virtual HDC c_GetDCMemBkgnd() = 0;
    virtual void c_GetParentFrame(void** AFrame) = 0;
    virtual std::int32_t c_GetGPType() = 0;
    virtual Bool8 c_GetAutoDestroy() = 0;
    virtual void c_SetAutoDestroy(Bool8 Value) = 0;
    virtual std::uint32_t c_GetID() = 0;
    virtual void c_SetID(std::uint32_t Value) = 0;
    virtual IGraphicsObject* c_GetParent() = 0;
    virtual void c_SetParent(IGraphicsObject* Value) = 0;
    virtual Bool8 c_GetVisible() = 0;
    virtual void c_SetVisible(Bool8 Value) = 0;
    virtual std::uint8_t c_GetAlign() = 0;
    virtual void c_SetAlign(std::uint8_t Value) = 0;
    virtual const char16_t* c_GetCaption() = 0;
    virtual void c_SetCaption(const char16_t* Value) = 0;
    virtual Bool8 c_GetParentVisible() = 0;
    virtual Bool8 c_GetCanGetFocus() = 0;
    virtual void c_SetCanGetFocus(Bool8 Value) = 0;
    virtual Bool8 c_GetCanResize() = 0;
    virtual void c_SetCanResize(Bool8 Value) = 0;
    virtual Bool8 c_GetShowMouseBox() = 0;
    virtual void c_SetShowMouseBox(Bool8 Value) = 0;
    virtual void c_GetMouseBox(TRect& ARet) = 0;
    virtual void c_SetMouseBox(TRect& Value) = 0;
    virtual std::uint8_t c_GetFocusMethod() = 0;
    virtual void c_SetFocusMethod(std::uint8_t Value) = 0;
    virtual void c_AddRelateCodeWidget(std::uint32_t ID) = 0;
    virtual void c_DelRelateCodeWidget(std::uint32_t ID) = 0;
    virtual void c_FireSetCode(TCodeData& Code) = 0;
    virtual Bool8 c_SetCode(TCodeData& Code) = 0;
    virtual void c_LockData() = 0;
    virtual void c_UnLockData() = 0;
    virtual Bool8 c_IsDataValid() = 0;
    virtual void c_FireRequest() = 0;
    virtual void c_FireSubRequest() = 0;
    virtual IGraphicsObject* c_GetPage() = 0;
    virtual void c_Resubscribe() = 0;
    virtual void c_GetCode(TCodeData& ARet) = 0;
    virtual Bool8 c_GetRequestHis() = 0;
    virtual void c_SetRequestHis(Bool8 Value) = 0;
    virtual Bool8 c_CanDraw() = 0;
    virtual HDC c_GetMemDC() = 0;
    virtual void* c_GetImageObject() = 0;

protected:
    ~IGraphicsObject() = default;
};

// The host's side of the frame, where widgets are addressed by number (AID) instead of by pointer.
// It too starts its own functions at slot 3.
class IGraphicsFrame : public IInterface {
public:
    virtual HWND c_GetHandle() = 0;
    virtual HDC c_GetDC() = 0;
    virtual IGraphicsObject* c_GetGraphicsIntfByID(std::uint32_t AID) = 0;
    virtual void c_FireOnGlyphChange() = 0;
    virtual void c_RecalcLayout(Bool8 bFireSizeChange) = 0;
    virtual std::uint32_t c_GetFocusedControlID() = 0;
    virtual void c_SetFocusedControlID(std::uint32_t AID) = 0;
    virtual Bool8 c_IsFrameVisible() = 0;
    virtual Bool8 c_GetInMouseOperator() = 0;
    virtual void c_SetInMouseOperator(Bool8 AIs) = 0;
    virtual Bool8 c_GetChildManagedMouse() = 0;
    virtual void c_SetChildManagedMouse(Bool8 AIs) = 0;
    virtual Bool8 c_GetDisableLayoutControls() = 0;
    virtual void c_SetDisableLayoutControls(Bool8 AIs) = 0;
    virtual void c_RemoveGraphics(std::uint32_t AID) = 0;
    virtual void c_FireUserConfigChange(std::uint32_t dwType) = 0;
    virtual void c_FireSignal(const TCodeData& ACode) = 0;
    virtual void c_UpdateToolBarStatus() = 0;
    virtual void c_RecollectToolBars() = 0;
    virtual Bool8 c_IsFreePad() = 0;
    virtual const char16_t* c_GetSysConfigPath() = 0;
    virtual const char16_t* c_UserConfigPath() = 0;
    // The only call of the three interfaces that returns a structure by value, so both sides must
    // agree on how a structure is returned and not just on the slot order.
    virtual TCFreePadInfo c_GetFreePadInfo() = 0;
    virtual HRGN c_GetRgnPaint() = 0;

protected:
    ~IGraphicsFrame() = default;
};

// The plug-in's side, called by the host. Every function is pure, so a widget has to define each
// one, with an empty body or a 0 where it has nothing to do, as the demo widget does for many.
class IGraphicsObjectWrapper : public IInterface {
public:
    virtual void c_SetObjectProxy(IGraphicsObject* AObj) = 0;
    virtual void c_SetProp(const char16_t* AProp, void* AValue) = 0;
    // What the returned pointer means depends on AType: in the demo widget an integer or Boolean
    // is the pointer's own value, while a float or text is pointed to. Read AType before the
    // result.
    virtual void* c_GetProp(const char16_t* AProp, std::int32_t& AType) = 0;
    virtual std::int32_t c_GetPropType(const char16_t* AProp) = 0;
    virtual std::int32_t c_GetPropCount() = 0;
    virtual const char16_t* c_GetPropName(std::int32_t AIndex) = 0;
    virtual void* c_GetPropInfoByName(const char16_t* AName) = 0;
    virtual void* c_GetPropInfoByIndex(std::int32_t AIndex) = 0;
    virtual Bool8 c_OnLButtonDown(std::uint32_t uFlags, TPoint& ptMouse) = 0;
    virtual Bool8 c_OnLButtonDblClk(std::uint32_t uFlags, TPoint& ptMouse) = 0;
    virtual Bool8 c_OnRButtonDown(std::uint32_t uFlags, TPoint& ptMouse) = 0;
    virtual Bool8 c_OnLButtonUp(std::uint32_t uFlags, TPoint& ptMouse) = 0;
    virtual Bool8 c_OnRButtonUp(std::uint32_t uFlags, TPoint& ptMouse) = 0;
    virtual Bool8 c_OnMouseMove(std::uint32_t uFlags, TPoint& ptMouse) = 0;
    virtual Bool8 c_OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) = 0;
    virtual Bool8 c_OnKeyUp(std::uint16_t CharCode, std::int32_t KeyData) = 0;
    virtual Bool8 c_OnMouseWheel(Bool8 bUp) = 0;
    virtual void c_OnCaptureChanged(HWND AHandle) = 0;
    virtual void c_OnGetFocus() = 0;
    virtual void c_OnKillFocus() = 0;
    virtual void c_OnFrameGetFocus() = 0;
    virtual void c_OnFrameKillFocus() = 0;
    virtual void c_OnSizeChange() = 0;
    virtual void c_OnPosChange() = 0;
    virtual void c_OnGlyphChange() = 0;
    virtual void c_OnChangeVisible(Bool8 bFireSource) = 0;
    virtual void c_OnShow() = 0;
    virtual void c_OnFirstShow() = 0;
    virtual void c_OnFrameShow() = 0;
    virtual void c_OnFrameHide() = 0;
    // The rectangle comes by value, so changes a widget makes to it do not reach the host, unlike
    // with the references of the paint calls.
    virtual void c_OnTrackBoxEnd(TRect rcBoxClient) = 0;
    virtual void c_PaintBkgnd(HDC DC, void* AImage, TRect& rcRect, TRect& rcInvalidate) = 0;
    virtual void c_PaintFgnd(HDC DC, void* AImage, TRect& rcRect, TRect& rcInvalidate) = 0;
    virtual void c_PaintControls(HDC DC, void* AImage, TRect& rcRect, TRect& rcInvalidate) = 0;
    // The place to let go of the pointer from c_SetObjectProxy: it is not counted, so holding it
    // does not keep the host's object alive.
    virtual void c_PreDestroy() = 0;
    virtual std::int32_t c_GetWidgetType() = 0;
    virtual void c_OnShortKey() = 0;
    virtual void c_OnCleanData() = 0;
    virtual void c_OnInitialize() = 0;
    virtual void c_OnInitializeShow() = 0;
    virtual void c_OnInitializeOnce() = 0;
    virtual void c_OnUserConfigChange(std::uint32_t dwType) = 0;
    virtual void c_OnBeforeChangeCode() = 0;
    virtual void c_OnChangeCode() = 0;
    virtual void c_OnDataUpdate(Bool8 bSelfUpdate) = 0;

protected:
    ~IGraphicsObjectWrapper() = default;
};

// "GetObjectList": the class names the library offers (never freed).
using TGetObjectList = const char16_t* const* (*)(std::int32_t* Count);
// "CreateGraphicsObject": a new object with one reference, or null in *Obj.
using TCreateGraphicsObject = std::int32_t (*)(const char16_t* ClassName, IGraphicsObjectWrapper** Obj);
// "QuarnixSetAffinityReport": where the library's thread checks report, the
// host's report, handed over at load (platform/thread/AffinityHandOver.h).
using TSetAffinityReport = void (*)(void (*report)(const char* what));

}  // namespace quarnix
