#pragma once

// The world clock line and the global clock: the time of a city computed
// from the server clock by the world-clock service. Main thread only; the
// graphics object base checks it (platform::ThreadAffinity).

#include "core/contracts/ZrInterface.h"
#include "core/contracts/ZrTypes.h"
#include "widgets/frame/HQBaseWidget.h"

#include <cstdint>
#include <string>

namespace quotedata {
class IZrWorldClock;
}

namespace quotes::content {

// Shared by both clocks: the world-clock service of the context's cache
// and the server time; tests give their own.
class TClockSource {
public:
    virtual ~TClockSource() = default;
    virtual quotedata::IZrWorldClock* WorldClock() const;
    virtual TDateTime Now() const;
};

class TGPWorldClock : public widgets::THQBaseWidget, public TClockSource {
public:
    ~TGPWorldClock() override;
    std::string_view ClassName() const override { return "TGPWorldClock"; }
    int GetWidgetType() const override { return 10111; }
    void OnInitialize() override;
    void OnDataUpdate(bool bSelfUpdate) override;
    void PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;

    const std::string& CityName() const { return FCityName; }
    void SetCityName(const std::string& v) { FCityName = v; }
    const std::string& LocateCityName() const { return FLocateCityName; }
    void SetLocateCityName(const std::string& v) { FLocateCityName = v; }
    const std::string& TimeText() const { return FStrTime; }
    static constexpr std::uint32_t kTickMs = 1000;

private:
    void CalcTime();
    std::string FStrTime;
    std::string FCityName;
    std::string FLocateCityName;
    std::uint32_t m_timer = 0;
};

class TGPGlobalClock : public widgets::THQBaseWidget, public TClockSource {
public:
    ~TGPGlobalClock() override;
    std::string_view ClassName() const override { return "TGPGlobalClock"; }
    int GetWidgetType() const override { return 10032; }
    void OnInitialize() override;
    void OnInitializeShow() override;
    void OnChangeVisible(bool bFireSource) override;
    void PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;

    int FontHeight() const { return FFontHeight; }
    void SetFontHeight(int v);
    const std::string& LocalCityName() const { return FLocalCityName; }
    void SetLocalCityName(const std::string& v);
    const std::string& ShowCityName() const { return FShowCityName; }
    void SetShowCityName(const std::string& v);
    const std::string& ShowTime() const { return m_strShowTime; }
    const gfx::Font& TextFont() const { return m_fntText; }
    static constexpr std::uint32_t kTickMs = 100;

private:
    void Refresh();
    int FFontHeight = 24;
    std::string FLocalCityName = "北京";
    std::string FShowCityName = "北京";
    std::string m_strShowTime;
    gfx::Font m_fntText;
    bool m_initialized = false;
    std::uint32_t m_timer = 0;
};

}  // namespace quotes::content
