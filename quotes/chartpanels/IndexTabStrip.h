#pragma once

// A strip of 32 indicator tabs that switches the indicator of the focused
// pane of the K-line container among its children. Main thread only; the
// graphics object base checks it (platform::ThreadAffinity).

#include "widgets/tabs/TabContainers.h"

namespace quotes::charts {
class TGPKLineContainer;
}

namespace quotes::chartpanels {

class TGPIndexTabContainer : public widgets::TCustomTabContainer {
public:
    std::string_view ClassName() const override { return "TGPIndexTabContainer"; }
    void OnFirstShow() override;
    void OnGlyphChange() override;
    void OnSelPage(std::uint32_t dwID) override;

    quotes::charts::TGPKLineContainer* KLineContainer() const { return FKLineContainer; }
    void SetKLineContainer(quotes::charts::TGPKLineContainer* c) { FKLineContainer = c; }

private:
    quotes::charts::TGPKLineContainer* FKLineContainer = nullptr;
};

}  // namespace quotes::chartpanels
