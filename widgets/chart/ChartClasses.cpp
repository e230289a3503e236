/*
 * Publishes the on/off layout attributes of the mouse-track container and enters them in the
 * program's registry once.
 */
#include "widgets/chart/ChartClasses.h"

#include "core/rtti/PublishedClass.h"
#include "widgets/chart/MouseTrackContainer.h"

namespace widgets {

void RegisterChartClasses(core::rtti::TPublishedRegistry& reg) {
    using M = TMouseTrackContainer;
    // Makes a getter and setter from a member pointer, for flags that are plain fields; the
    // pointer is captured by value, so both outlive this function.
    auto flag = [](bool M::*field) {
        return std::pair{[field](const M& m) { return m.*field; }, [field](M& m, bool v) { m.*field = v; }};
    };
    core::rtti::TClassBuilder<M> b(reg.Register("TMouseTrackContainer", "TContainerObject"));
    for (const auto& [name, field] :
         {std::pair{"ShowLeftInfoBox", &M::ShowLeftInfoBox}, std::pair{"ShowRightInfoBox", &M::ShowRightInfoBox},
          std::pair{"ShowBottomInfoBox", &M::ShowBottomInfoBox}, std::pair{"ShowHorizeLine", &M::ShowHorizeLine},
          std::pair{"ShowBottomTrackBar", &M::ShowBottomTrackBar},
          std::pair{"BottomTrackBarDragEnable", &M::BottomTrackBarDragEnable}}) {
        const auto [get, set] = flag(field);
        b.Boolean(name, get, set);
    }
    // These two are written through the class's setters, so a change runs their code and not just
    // a field write.
    b.Boolean("ShowMouseTrack", &M::ShowMouseTrack, &M::SetShowMouseTrack)
        .Boolean("ShowMouseTrackLine", &M::ShowMouseTrackLine, &M::SetShowMouseTrackLine);
}

}  // namespace widgets

void registerStartupChartWidgets() {
    // Initialised on the first call only; later calls register nothing.
    static const bool once = [] {
        widgets::RegisterChartClasses(core::rtti::PublishedClasses());
        return true;
    }();
    (void)once;
}
