#pragma once

// A container showing one of an intraday chart and a K-line chart of one
// security: Space switches them (together with a paired A/H container),
// arrow keys go to the chart shown, securities without intraday data show
// the K-line, and the content table follows the stock type's key. Main thread
// only; the graphics object base checks it (platform::ThreadAffinity).

#include "widgets/frame/ContainerObject.h"

#include <string>

namespace quotes::content {
class TGPContentNew;
}

namespace quotes::chartpanels {

class TGPMinuteKLineContainer : public widgets::TContainerObject {
public:
    static constexpr int kWidgetType = 10117;
    std::string_view ClassName() const override { return "TGPMinuteKLineContainer"; }
    int GetWidgetType() const override { return kWidgetType; }
    void OnFirstShow() override;
    void OnGlyphChange() override;
    void OnChangeCode() override;
    bool OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) override;
    bool OnRButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    void OnGetFocus() override;
    void OnKillFocus() override;
    void PaintGP(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;

    // Space from the paired container: switches when this one has intraday data.
    bool OnNotifyKeyDown(std::uint16_t CharCode, std::int32_t KeyData);

    bool ShowFocusBorder() const { return FShowFocusBorder; }
    void SetShowFocusBorder(bool v) { FShowFocusBorder = v; }
    const std::string& DefaultCode() const { return FDefaultCode; }
    void SetDefaultCode(const std::string& v) { FDefaultCode = v; }
    bool IsAHContainer() const { return FIsAHContainer; }
    void SetIsAHContainer(bool v) { FIsAHContainer = v; }
    bool IsKLineShow() const;
    // Writing any value switches once, as Space does.
    void SetSwitch(bool) { SwitchCharts(); }
    // The K-line's adjustment mode (0 without a K-line).
    int Authority() const;
    void SetAuthority(int v);
    // Writing any value opens the smart input, as Enter does.
    void SetUserSetCode(bool) { ChooseCode(0); }
    bool HaveMinuteData() const { return FHaveMinuteData; }
    const std::string& ContentKey() const { return FContentKey; }
    TGPMinuteKLineContainer* Partner() const { return m_gpAHContainer; }

protected:
    // A variable of the code's quote type ("IZrStockTypeVariable" of the
    // context's cache); empty when there is none.
    virtual std::string StockTypeVariable(const std::string& code, const std::string& name) const;
    // The smart input at a screen point: the chosen code, empty for none.
    virtual std::string SmartInput(gfx::Point screen, std::uint16_t key);

private:
    bool SwitchCharts();
    void ToggleChildren();
    void FindCharts(widgets::TContainerObject& c);
    // The smart input's security, when it names one the frame knows.
    std::string InputCode(std::uint16_t key);
    bool ChooseCode(std::uint16_t key);

    TGPMinuteKLineContainer* m_gpAHContainer = nullptr;
    widgets::THQBaseWidget* m_gpMinute = nullptr;
    widgets::THQBaseWidget* m_gpKLine = nullptr;
    quotes::content::TGPContentNew* m_gpContent = nullptr;
    std::string FContentKey;
    bool FHaveMinuteData = true;
    std::string FDefaultCode;
    int FAuthority = 0;
    bool FIsAHContainer = false;
    bool FShowFocusBorder = true;
};

}  // namespace quotes::chartpanels
