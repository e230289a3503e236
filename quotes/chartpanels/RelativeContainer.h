#pragma once

// A container of an intraday chart and a K-line chart of one security (one
// shown at a time) with a combo box listing securities related to a
// primary one by kind of relation. Main thread only; the graphics object base
// checks it (platform::ThreadAffinity).

#include "quotes/chartpanels/ChartPanelRules.h"
#include "widgets/frame/ContainerObject.h"

#include <string>
#include <vector>

namespace widgets {
class TGPComBoBox;
}

namespace quotes::chartpanels {

class TGPRelativeContainer : public widgets::TContainerObject {
public:
    TGPRelativeContainer();
    std::string_view ClassName() const override { return "TGPRelativeContainer"; }
    void OnInitialize() override;
    void OnGlyphChange() override;
    void OnFirstShow() override;
    void OnChangeCode() override;
    bool OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) override;

    const std::string& DefaultCode() const { return FDefaultCode; }
    void SetDefaultCode(const std::string& v) { FDefaultCode = v; }
    const std::string& PrimaryCode() const { return FPrimaryCode; }
    void SetPrimaryCode(const std::string& v);
    const std::string& RelativeTypes() const { return FRelativeTypes; }
    void SetRelativeTypes(const std::string& v);

    const std::vector<RelativeKind>& Items() const { return m_items; }
    bool HaveMinuteData() const { return FHaveMinuteData; }
    // The menu entries: a kind's caption, then its codes (the hint is the code).
    void BuildRelateMenu();
    // A related code chosen: into the chart shown.
    void OnRelateMenuClick(const std::string& code);

protected:
    // The related codes of a type ("IRelatedSymbol" of the context's cache).
    virtual std::vector<std::string> RelatedSymbols(const std::string& primary, int type) const;
    virtual std::string StockTypeVariable(const std::string& code, const std::string& name) const;
    // The smart input at a screen point: the chosen code, empty for none.
    virtual std::string SmartInput(gfx::Point screen, std::uint16_t key);
    // The charts associated with the container under "TGPMinute" and "TGPKLineFix".
    virtual void FindCharts();
    widgets::THQBaseWidget* m_minute = nullptr;
    widgets::THQBaseWidget* m_kline = nullptr;

private:
    void LoadRelatedSymbols();
    void SwapCharts();

    std::string FDefaultCode;
    bool FHaveMinuteData = false;
    std::string FPrimaryCode;
    widgets::TGPComBoBox* m_combo = nullptr;
    std::string FRelativeTypes;
    std::vector<RelativeKind> m_items;
};

}  // namespace quotes::chartpanels
