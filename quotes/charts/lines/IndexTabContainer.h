#pragma once

// TGPKLineIndexTabContainer ("INDEXTABCONTAINER2"): the tab strip around a
// K-line container that picks what its indicator panes show: the user's
// custom set (tab 1, its indicators chosen from a popup menu) or one of
// three fixed templates that lock the panes. The rules are the model's;
// this widget hands it the container's panes, the tab clicks and the menu.
// Main thread only; the graphics object base checks it
// (platform::ThreadAffinity).

#include "quotes/charts/lines/IndexTabModel.h"
#include "widgets/commands/HQChartIntf.h"
#include "widgets/tabs/TabContainers.h"

#include <memory>
#include <string>

namespace core::rtti {
class TPublishedRegistry;
}
namespace widgets {
class TWidgetRegistry;
}

namespace quotes::charts {
class TGPKLineContainer;
}

namespace quotes::charts::lines {

class TGPKLineIndexTabContainer : public widgets::TCustomTabContainer, public widgets::IIndicatorTemplateTabs {
public:
    TGPKLineIndexTabContainer();
    ~TGPKLineIndexTabContainer() override;

    std::string_view ClassName() const override { return "TGPKLineIndexTabContainer"; }
    int GetWidgetType() const override { return TKLineIndexTabModel::kWidgetType; }

    void OnInitialize() override;
    void OnGlyphChange() override;
    void OnFirstShow() override;
    void OnSelPage(std::uint32_t dwID) override;
    bool OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;

    // ---- IIndicatorTemplateTabs ----
    void SwitchTemplate(std::int32_t ATemplate) override { SwitchTemplateTab(ATemplate); }
    // False when that tab is already current.
    bool SwitchTemplateTab(int nType);
    void UpdateAllIndexStatus() { m_model.UpdateAllIndexStatus(); }
    // The indicator menu as the frame's menu model (tags: indicator types).
    std::vector<widgets::TMenuItem> IndicatorMenu() const;
    void ChooseIndicator(int tag) { m_model.ChooseIndicator(tag); }

    TGPKLineContainer* KLineContainer() const { return FKLineContainer; }
    TKLineIndexTabModel& Model() { return m_model; }
    const TKLineIndexTabModel& Model() const { return m_model; }

protected:
    void DrawTabText(gfx::Canvas& dc, const gfx::Rect& rcDraw, const widgets::CustomTabData* pData) override;

private:
    class TPanes;
    void UpdateCaptions();

    TGPKLineContainer* FKLineContainer = nullptr;
    // The arrow's colour when the scheme has none: RGB 255, 191, 21.
    gfx::Color FColorArrow = 0x15BFFF;
    TKLineIndexTabModel m_model;
    std::unique_ptr<TPanes> m_panes;
};

// "INDEXTABCONTAINER2" and its published attributes.
void RegisterIndexTabContainer(widgets::TWidgetRegistry& widgets, core::rtti::TPublishedRegistry& published);

}  // namespace quotes::charts::lines

// Registers the K-line's second-share widgets (the indicator tab container)
// and hands the price panes their user drawing lines.
void registerStartupChartsLines();
