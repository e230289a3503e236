#pragma once

// THQCppBaseWidget: the host widget of a plug-in object. Input events go to
// the plug-in object instead of the widget base (its answer is the
// widget's); lifecycle, paint, focus, code and data events run the base
// first and then reach the plug-in object. Layout attributes that the
// widget base does not publish are passed to the object by its own type
// numbers. Main thread only; the graphics object base checks it
// (platform::ThreadAffinity).

#include "outside/Quarnix/QuarnixIntf.h"
#include "widgets/frame/HQBaseWidget.h"

#include <filesystem>
#include <string>

namespace widgets {

class THQCppBaseWidget : public THQBaseWidget {
public:
    THQCppBaseWidget(std::string ACppClassName, std::string ADllName);
    ~THQCppBaseWidget() override;

    std::string_view ClassName() const override { return "THQCppBaseWidget"; }
    // Keeps one reference of the object.
    void SetObjectWrapper(quarnix::IGraphicsObjectWrapper* AWrapper);
    quarnix::IGraphicsObjectWrapper* GetObjectWrapper() const { return m_wrapper; }
    const std::string& GetClassName() const { return m_strClassName; }
    const std::string& DllName() const { return m_strDllName; }

    bool SetExternalProp(const std::string& name, const std::string& value) override;

    bool OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnLButtonDblClk(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnRButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnLButtonUp(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnRButtonUp(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnMouseMove(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) override;
    bool OnKeyUp(std::uint16_t CharCode, std::int32_t KeyData) override;
    bool OnMouseWheel(bool bUp) override;
    int GetWidgetType() const override;

    void OnCaptureChanged(std::intptr_t AHandle) override;
    void OnGetFocus() override;
    void OnKillFocus() override;
    void OnFrameGetFocus() override;
    void OnFrameKillFocus() override;
    void OnSizeChange() override;
    void OnPosChange() override;
    void OnGlyphChange() override;
    void OnChangeVisible(bool bFireSource) override;
    void OnShow() override;
    void OnFirstShow() override;
    void OnFrameShow() override;
    void OnFrameHide() override;
    void OnTrackBoxEnd(const gfx::Rect& rcBoxClient) override;
    void PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;
    void PaintFgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;
    void PaintControls(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;
    void PreDestroy() override;
    void OnShortKey() override;
    void OnCleanData() override;
    void OnInitialize() override;
    void OnInitializeShow() override;
    void OnInitializeOnce() override;
    void OnUserConfigChange(std::uint32_t dwType) override;
    void OnBeforeChangeCode() override;
    void OnChangeCode() override;
    void OnDataUpdate(bool bSelfUpdate) override;

private:
    std::string m_strClassName;
    std::string m_strDllName;
    quarnix::IGraphicsObjectWrapper* m_wrapper = nullptr;
};

// The registry's maker of host widgets: calls the library's
// "CreateGraphicsObject" and hosts what it gives; null when it gives nothing.
THQBaseWidget* CreatePluginWidget(const std::string& className, const std::filesystem::path& libraryPath,
                                  void* createGraphicsObject);

}  // namespace widgets
