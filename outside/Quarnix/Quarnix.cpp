// The demonstration plug-in library: one widget class, "DEMOWIDGET", that
// draws a titled box on its host's canvas, counts the events it hears and
// keeps four properties of the four kinds. It talks to its host only
// through the contract of QuarnixIntf.h.

#include "outside/Quarnix/QuarnixIntf.h"
#include "platform/Export.h"
#include "platform/gfx/Canvas.h"
#include "platform/thread/ThreadAffinity.h"

#include <atomic>
#include <map>
#include <string>

namespace quarnix {
namespace {

const char16_t kDemo[] = u"DEMOWIDGET";
// Static storage: GetObjectList hands this array out for good, and the 1 it reports must follow if
// an entry is added.
const char16_t* const kClassNames[] = {kDemo};

// Null equals nothing, not even null, and letter case counts: "demowidget" is no match.
bool same(const char16_t* a, const char16_t* b) { return a && b && std::u16string_view(a) == std::u16string_view(b); }

std::string narrow(const char16_t* s) {
    std::string out;
    for (; s && *s; ++s)
        out.push_back(*s < 0x80 ? char(*s) : '?');
    return out;
}

// Lives by its reference count and holds its host by plain pointer. The event calls count what
// they hear through note(), and the property calls share c_GetPropType() as their one table of
// names, so a name it does not know is ignored by c_SetProp and gives null from c_GetProp.
class TDemoWidget final : public IGraphicsObjectWrapper {
public:
    std::int32_t QueryInterface(const void*, void** obj) override {
        if (obj)
            *obj = nullptr;
        return std::int32_t(0x80004002);
    }
    std::int32_t AddRef() override { return ++refs_; }
    std::int32_t Release() override {
        // Kept in a local because no member may be read after the delete. The decrement is atomic,
        // so just one call sees zero.
        const std::int32_t n = --refs_;
        if (n == 0)
            delete this;
        return n;
    }

    void c_SetObjectProxy(IGraphicsObject* AObj) override { host_ = AObj; }

    // AValue is the value itself for integers and Booleans and a pointer to it for floats and
    // texts: Count 5 arrives as the pointer value 5, Ratio 0.5 as the address of a double. Floats
    // and texts are copied, so the caller's memory need not last; null means 0 or an empty text.
    void c_SetProp(const char16_t* AProp, void* AValue) override {
        switch (c_GetPropType(AProp)) {
            case ptInteger:
                count_ = std::int32_t(reinterpret_cast<std::intptr_t>(AValue));
                break;
            case ptBoolean:
                handleClicks_ = reinterpret_cast<std::intptr_t>(AValue) != 0;
                break;
            case ptFloat:
                ratio_ = AValue ? *static_cast<const double*>(AValue) : 0;
                break;
            case ptUString:
                title_ = AValue ? static_cast<const char16_t*>(AValue) : u"";
                break;
            default:
                break;
        }
    }
    // Ratio and Title come back as addresses inside the widget, good while it lives and, for the
    // title, until the next change. A Count of 0 and a false HandleClicks also give null, so only
    // AType tells them from an unknown name.
    void* c_GetProp(const char16_t* AProp, std::int32_t& AType) override {
        AType = c_GetPropType(AProp);
        switch (AType) {
            case ptInteger:
                return reinterpret_cast<void*>(std::intptr_t(count_));
            case ptBoolean:
                return reinterpret_cast<void*>(std::intptr_t(handleClicks_ ? 1 : 0));
            case ptFloat:
                return &ratio_;
            case ptUString:
                return title_.data();
            default:
                return nullptr;
        }
    }
    std::int32_t c_GetPropType(const char16_t* AProp) override {
        if (same(AProp, u"Count"))
            return ptInteger;
        if (same(AProp, u"HandleClicks"))
            return ptBoolean;
        if (same(AProp, u"Ratio"))
            return ptFloat;
        if (same(AProp, u"Title"))
            return ptUString;
        return 0;
    }
    std::int32_t c_GetPropCount() override { return 4; }
    // The four names have to stay in step with c_GetPropCount() and c_GetPropType(); an index
    // outside 0 to 3 gives null.
    const char16_t* c_GetPropName(std::int32_t i) override {
        static const char16_t* const names[] = {u"Count", u"HandleClicks", u"Ratio", u"Title"};
        return i >= 0 && i < 4 ? names[i] : nullptr;
    }
    void* c_GetPropInfoByName(const char16_t*) override { return nullptr; }
    void* c_GetPropInfoByIndex(std::int32_t) override { return nullptr; }

    // The comma counts the event first and then answers with HandleClicks, so switching that off
    // changes the answer but not the counting.
    Bool8 c_OnLButtonDown(std::uint32_t, TPoint&) override { return note("down"), handleClicks_; }
    Bool8 c_OnLButtonDblClk(std::uint32_t, TPoint&) override { return note("dblclk"), handleClicks_; }
    Bool8 c_OnRButtonDown(std::uint32_t, TPoint&) override { return note("rdown"), handleClicks_; }
    Bool8 c_OnLButtonUp(std::uint32_t, TPoint&) override { return note("up"), handleClicks_; }
    Bool8 c_OnRButtonUp(std::uint32_t, TPoint&) override { return note("rup"), handleClicks_; }
    Bool8 c_OnMouseMove(std::uint32_t, TPoint&) override { return 0; }
    Bool8 c_OnKeyDown(std::uint16_t, std::int32_t) override { return note("key"), 0; }
    Bool8 c_OnKeyUp(std::uint16_t, std::int32_t) override { return 0; }
    Bool8 c_OnMouseWheel(Bool8) override { return 0; }
    void c_OnCaptureChanged(HWND) override {}
    void c_OnGetFocus() override {}
    void c_OnKillFocus() override {}
    void c_OnFrameGetFocus() override {}
    void c_OnFrameKillFocus() override {}
    void c_OnSizeChange() override {}
    void c_OnPosChange() override {}
    void c_OnGlyphChange() override {}
    void c_OnChangeVisible(Bool8) override {}
    void c_OnShow() override {}
    void c_OnFirstShow() override {}
    void c_OnFrameShow() override {}
    void c_OnFrameHide() override {}
    void c_OnTrackBoxEnd(TRect) override {}
    void c_PaintBkgnd(HDC DC, void*, TRect& rc, TRect&) override {
        if (!DC)
            return;
        DC->setBrush(gfx::Brush::solid(0x00F0E0D0));
        DC->rectangle({rc.Left, rc.Top, rc.Right, rc.Bottom});
        DC->textOut(rc.Left + 2, rc.Top + 2, narrow(title_.c_str()));
    }
    void c_PaintFgnd(HDC, void*, TRect&, TRect&) override {}
    void c_PaintControls(HDC, void*, TRect&, TRect&) override {}
    void c_PreDestroy() override { host_ = nullptr; }
    std::int32_t c_GetWidgetType() override { return 30001; }
    void c_OnShortKey() override {}
    void c_OnCleanData() override {}
    void c_OnInitialize() override { note("init"); }
    void c_OnInitializeShow() override {}
    void c_OnInitializeOnce() override {}
    void c_OnUserConfigChange(std::uint32_t) override {}
    void c_OnBeforeChangeCode() override {}
    void c_OnChangeCode() override { note("code"); }
    void c_OnDataUpdate(Bool8) override { note("data"); }

private:
    // The events heard, as the "Count" property shows when no count was set.
    void note(const char*) { ++events_; }

    // Starts at 1, the reference that CreateGraphicsObject hands to its caller; one Release()
    // without an AddRef() frees the object.
    std::atomic<std::int32_t> refs_{1};
    IGraphicsObject* host_ = nullptr;
    std::int32_t count_ = 0;
    bool handleClicks_ = true;
    double ratio_ = 0;
    std::u16string title_;
    std::int32_t events_ = 0;
};

}  // namespace
}  // namespace quarnix

TARSK_EXPORT void QuarnixSetAffinityReport(void (*report)(const char* what)) { platform::setAffinityReport(report); }

TARSK_EXPORT const char16_t* const* GetObjectList(std::int32_t* Count) {
    if (Count)
        *Count = 1;
    return quarnix::kClassNames;
}

// Answers 1 with an object, or 0 with *Obj null for an unknown or null class name. With Obj itself
// null nothing is created, so no object is lost.
TARSK_EXPORT std::int32_t CreateGraphicsObject(const char16_t* ClassName, quarnix::IGraphicsObjectWrapper** Obj) {
    if (!Obj)
        return 0;
    *Obj = quarnix::same(ClassName, quarnix::kDemo) ? new quarnix::TDemoWidget : nullptr;
    return *Obj ? 1 : 0;
}
