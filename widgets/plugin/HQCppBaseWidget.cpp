#include "widgets/plugin/HQCppBaseWidget.h"

#include "platform/text/Text.h"
#include "widgets/UGPImageMemDC.h"

namespace widgets {

namespace {

quarnix::TPoint toIntf(const gfx::Point& p) { return {p.x, p.y}; }
quarnix::TRect toIntf(const gfx::Rect& r) { return {r.left, r.top, r.right, r.bottom}; }
gfx::Rect fromIntf(const quarnix::TRect& r) { return {r.Left, r.Top, r.Right, r.Bottom}; }

// A mouse event answered by the plug-in object; the point it may change
// comes back.
template <class F>
bool mouse(quarnix::IGraphicsObjectWrapper* w, gfx::Point& pt, F call) {
    if (!w)
        return false;
    quarnix::TPoint p = toIntf(pt);
    const bool r = (call(*w, p) & 1) != 0;
    pt = {p.X, p.Y};
    return r;
}

}  // namespace

THQCppBaseWidget::THQCppBaseWidget(std::string ACppClassName, std::string ADllName)
    : m_strClassName(std::move(ACppClassName)), m_strDllName(std::move(ADllName)) {
    if (m_strDllName.size() > 255)
        m_strDllName.resize(255);
    SetNewGraphics(true);
}

THQCppBaseWidget::~THQCppBaseWidget() {
    if (m_wrapper)
        m_wrapper->Release();
}

void THQCppBaseWidget::SetObjectWrapper(quarnix::IGraphicsObjectWrapper* AWrapper) {
    Thread().check();
    if (AWrapper)
        AWrapper->AddRef();
    if (m_wrapper)
        m_wrapper->Release();
    m_wrapper = AWrapper;
}

bool THQCppBaseWidget::SetExternalProp(const std::string& name, const std::string& value) {
    Thread().check();
    if (!m_wrapper)
        return false;
    const std::u16string prop = platform::text::utf8ToUtf16(name);
    switch (m_wrapper->c_GetPropType(prop.c_str())) {
        case quarnix::ptInteger: {
            // The value itself travels in place of the pointer.
            const std::int64_t v = platform::text::parseIntOrHex32(value).value_or(0);
            m_wrapper->c_SetProp(prop.c_str(), reinterpret_cast<void*>(static_cast<std::intptr_t>(v)));
            return true;
        }
        case quarnix::ptBoolean:
            m_wrapper->c_SetProp(prop.c_str(), reinterpret_cast<void*>(
                                                   std::intptr_t(platform::text::asciiUpper(value) == "TRUE" ? 1 : 0)));
            return true;
        case quarnix::ptFloat: {
            double d = platform::text::parseDecimal(value).value_or(0);
            m_wrapper->c_SetProp(prop.c_str(), &d);
            return true;
        }
        case quarnix::ptString:
        case quarnix::ptLString:
        case quarnix::ptUString: {
            std::u16string text = platform::text::utf8ToUtf16(value);
            m_wrapper->c_SetProp(prop.c_str(), text.data());
            return true;
        }
        default:
            return false;
    }
}

// ---- instead of the base -------------------------------------------------------------

bool THQCppBaseWidget::OnLButtonDown(std::uint32_t f, gfx::Point& pt) {
    return mouse(m_wrapper, pt, [f](auto& w, quarnix::TPoint& p) { return w.c_OnLButtonDown(f, p); });
}
bool THQCppBaseWidget::OnLButtonDblClk(std::uint32_t f, gfx::Point& pt) {
    return mouse(m_wrapper, pt, [f](auto& w, quarnix::TPoint& p) { return w.c_OnLButtonDblClk(f, p); });
}
bool THQCppBaseWidget::OnRButtonDown(std::uint32_t f, gfx::Point& pt) {
    return mouse(m_wrapper, pt, [f](auto& w, quarnix::TPoint& p) { return w.c_OnRButtonDown(f, p); });
}
bool THQCppBaseWidget::OnLButtonUp(std::uint32_t f, gfx::Point& pt) {
    return mouse(m_wrapper, pt, [f](auto& w, quarnix::TPoint& p) { return w.c_OnLButtonUp(f, p); });
}
bool THQCppBaseWidget::OnRButtonUp(std::uint32_t f, gfx::Point& pt) {
    return mouse(m_wrapper, pt, [f](auto& w, quarnix::TPoint& p) { return w.c_OnRButtonUp(f, p); });
}
bool THQCppBaseWidget::OnMouseMove(std::uint32_t f, gfx::Point& pt) {
    return mouse(m_wrapper, pt, [f](auto& w, quarnix::TPoint& p) { return w.c_OnMouseMove(f, p); });
}
bool THQCppBaseWidget::OnKeyDown(std::uint16_t c, std::int32_t k) {
    return m_wrapper && (m_wrapper->c_OnKeyDown(c, k) & 1);
}
bool THQCppBaseWidget::OnKeyUp(std::uint16_t c, std::int32_t k) {
    return m_wrapper && (m_wrapper->c_OnKeyUp(c, k) & 1);
}
bool THQCppBaseWidget::OnMouseWheel(bool bUp) { return m_wrapper && (m_wrapper->c_OnMouseWheel(bUp) & 1); }
int THQCppBaseWidget::GetWidgetType() const { return m_wrapper ? m_wrapper->c_GetWidgetType() : 0; }

// ---- after the base ------------------------------------------------------------------------

#define AFTER_BASE(Method, Call)    \
    void THQCppBaseWidget::Method { \
        THQBaseWidget::Call;        \
        if (m_wrapper)              \
            m_wrapper->c_##Call;    \
    }

void THQCppBaseWidget::OnCaptureChanged(std::intptr_t h) {
    THQBaseWidget::OnCaptureChanged(h);
    if (m_wrapper)
        m_wrapper->c_OnCaptureChanged(h);
}
AFTER_BASE(OnGetFocus(), OnGetFocus())
AFTER_BASE(OnKillFocus(), OnKillFocus())
AFTER_BASE(OnFrameGetFocus(), OnFrameGetFocus())
AFTER_BASE(OnFrameKillFocus(), OnFrameKillFocus())
AFTER_BASE(OnSizeChange(), OnSizeChange())
AFTER_BASE(OnPosChange(), OnPosChange())
AFTER_BASE(OnGlyphChange(), OnGlyphChange())
AFTER_BASE(OnChangeVisible(bool bFireSource), OnChangeVisible(bFireSource))
AFTER_BASE(OnShow(), OnShow())
AFTER_BASE(OnFirstShow(), OnFirstShow())
AFTER_BASE(OnFrameShow(), OnFrameShow())
AFTER_BASE(OnFrameHide(), OnFrameHide())
AFTER_BASE(OnShortKey(), OnShortKey())
AFTER_BASE(OnCleanData(), OnCleanData())
AFTER_BASE(OnInitialize(), OnInitialize())
AFTER_BASE(OnInitializeShow(), OnInitializeShow())
AFTER_BASE(OnInitializeOnce(), OnInitializeOnce())
AFTER_BASE(OnUserConfigChange(std::uint32_t dwType), OnUserConfigChange(dwType))
AFTER_BASE(OnBeforeChangeCode(), OnBeforeChangeCode())
AFTER_BASE(OnChangeCode(), OnChangeCode())
AFTER_BASE(OnDataUpdate(bool bSelfUpdate), OnDataUpdate(bSelfUpdate))
AFTER_BASE(PreDestroy(), PreDestroy())
#undef AFTER_BASE

void THQCppBaseWidget::OnTrackBoxEnd(const gfx::Rect& rc) {
    THQBaseWidget::OnTrackBoxEnd(rc);
    if (m_wrapper)
        m_wrapper->c_OnTrackBoxEnd(toIntf(rc));
}

namespace {

// A paint phase of the plug-in object on the same canvas and rectangles,
// with the widget's background bitmap as the image.
template <class F>
void paintPhase(quarnix::IGraphicsObjectWrapper* w, THQBaseWidget& self, gfx::Canvas& dc, gfx::Rect& rc, gfx::Rect& inv,
                F call) {
    if (!w)
        return;
    quarnix::TRect r = toIntf(rc), i = toIntf(inv);
    void* image = self.BkgndImage() ? self.BkgndImage()->GetImageObject() : nullptr;
    call(*w, &dc, image, r, i);
    rc = fromIntf(r);
    inv = fromIntf(i);
}

}  // namespace

void THQCppBaseWidget::PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rc, gfx::Rect& inv) {
    THQBaseWidget::PaintBkgnd(dc, rc, inv);
    paintPhase(m_wrapper, *this, dc, rc, inv,
               [](auto& w, auto d, void* im, auto& r, auto& i) { w.c_PaintBkgnd(d, im, r, i); });
}
void THQCppBaseWidget::PaintFgnd(gfx::Canvas& dc, gfx::Rect& rc, gfx::Rect& inv) {
    THQBaseWidget::PaintFgnd(dc, rc, inv);
    paintPhase(m_wrapper, *this, dc, rc, inv,
               [](auto& w, auto d, void* im, auto& r, auto& i) { w.c_PaintFgnd(d, im, r, i); });
}
void THQCppBaseWidget::PaintControls(gfx::Canvas& dc, gfx::Rect& rc, gfx::Rect& inv) {
    THQBaseWidget::PaintControls(dc, rc, inv);
    paintPhase(m_wrapper, *this, dc, rc, inv,
               [](auto& w, auto d, void* im, auto& r, auto& i) { w.c_PaintControls(d, im, r, i); });
}

THQBaseWidget* CreatePluginWidget(const std::string& className, const std::filesystem::path& libraryPath,
                                  void* createGraphicsObject) {
    auto create = reinterpret_cast<quarnix::TCreateGraphicsObject>(createGraphicsObject);
    if (!create)
        return nullptr;
    const std::u16string name = platform::text::utf8ToUtf16(className);
    quarnix::IGraphicsObjectWrapper* obj = nullptr;
    create(name.c_str(), &obj);
    if (!obj)
        return nullptr;
    auto* widget = new THQCppBaseWidget(className, libraryPath.string());
    widget->SetObjectWrapper(obj);
    obj->c_SetObjectProxy(widget->GetParentIntf());
    obj->Release();  // the creator's reference; the widget keeps its own
    return widget;
}

}  // namespace widgets
