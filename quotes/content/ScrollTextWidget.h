#pragma once

// The one-line quote ticker: groups of texts and quote fields per security
// scrolling right to left, one pixel every 30 ms, paused under the mouse.
// Main thread only; the graphics object base checks it
// (platform::ThreadAffinity).

#include "platform/gfx/Bitmap.h"
#include "quotes/content/ScrollTicker.h"
#include "widgets/frame/HQBaseWidget.h"

#include <filesystem>
#include <memory>

namespace gfx {
class ImageCanvas;
}

namespace quotes::content {

class TGPScrollText : public widgets::THQBaseWidget {
public:
    TGPScrollText();
    // Writes the user's groups back (the old file stays until the new one is complete).
    ~TGPScrollText() override;
    std::string_view ClassName() const override { return "TGPScrollText"; }
    void OnInitialize() override;
    void OnFirstShow() override;
    void OnDataUpdate(bool bSelfUpdate) override;
    void OnSizeChange() override;
    bool OnMouseMove(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    void PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;

    // The files (the installation's and the user's "HQ/ScrollText.xml" unless set).
    void SetFiles(const std::filesystem::path& system, const std::filesystem::path& user);
    ScrollTickerModel& Model() { return m_model; }
    bool AddAGroup(const std::string& code);
    void RemoveGroup(const std::string& code) { m_model.RemoveGroup(code); }
    static constexpr std::uint32_t kTickMs = ScrollTickerModel::kStepMs;

private:
    void OnTimer();
    gfx::Size Measure(const TScrollTextItem& item);
    ScrollTickerModel m_model;
    std::filesystem::path m_systemFile, m_userFile;
    gfx::Bitmap m_measureBitmap{1, 1};
    std::unique_ptr<gfx::ImageCanvas> m_measure;
    std::uint32_t m_timer = 0;
};

}  // namespace quotes::content
