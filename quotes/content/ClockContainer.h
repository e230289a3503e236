#pragma once

// A row (or column) of up to nine global clocks, each above a box that
// chooses its city; Up and Down change how many show, Ctrl and the wheel
// the digit size. Main thread only; the graphics object base checks it
// (platform::ThreadAffinity).

#include "quotes/content/WorldClocks.h"
#include "widgets/frame/ContainerObject.h"

#include <functional>
#include <string>
#include <vector>

namespace widgets {
class TGPComBoBox;
}

namespace quotes::content {

class TGPGlobalClock;

class TGPGlobalClockContainer : public widgets::TContainerObject {
public:
    std::string_view ClassName() const override { return "TGPGlobalClockContainer"; }
    void OnFirstShow() override;
    void OnInitializeShow() override;
    void OnSizeChange() override;
    bool OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) override;
    bool OnMouseWheel(bool bUp) override;

    int MaxClockCount() const { return m_zoom.maxCount; }
    void SetMaxClockCount(int v) { m_zoom.maxCount = std::max(1, v); }
    int CurClockCount() const { return m_zoom.curCount; }
    void SetCurClockCount(int v);
    bool IsHorizontal() const { return FIsHorizontal; }
    void SetIsHorizontal(bool v) { FIsHorizontal = v; }
    const std::string& Citys() const { return FCitys; }
    void SetCitys(const std::string& v) { FCitys = v; }
    // Read: the cities the boxes show, in clock order.
    std::string ShowCitys() const;
    void SetShowCitys(const std::string& v) { FShowCitys = v; }
    std::string ChangeRateString() const { return m_zoom.ChangeRateString(GetControlRect().width()); }
    void SetChangeRateString(const std::string& v) { m_zoom.SetChangeRateString(v); }

    const std::vector<widgets::TContainerObject*>& ClockContainers() const { return m_liContainerList; }
    TGPGlobalClock* ClockAt(std::size_t i) const;
    widgets::TGPComBoBox* BoxAt(std::size_t i) const;
    std::function<bool()> CtrlKeyState;

private:
    void ChooseCity(std::size_t i, const std::string& city);
    ClockZoom m_zoom;
    std::vector<widgets::TContainerObject*> m_liContainerList;
    std::string FCitys = kDefaultClockCitys;
    std::string FShowCitys = kDefaultClockCitys;
    bool FIsHorizontal = true;
};

}  // namespace quotes::content
