#pragma once

// The layout tag and the published properties of the report widgets of this
// folder (the combo box), entered by the framework's registration at start-up.

namespace core::rtti {
class TPublishedRegistry;
}

namespace widgets {

class TWidgetRegistry;

// "COMBOBOX".
void RegisterReportTags(TWidgetRegistry& reg);
// TGPComBoBox's layout attributes.
void RegisterReportClasses(core::rtti::TPublishedRegistry& reg);

}  // namespace widgets

// Both of the above into the program's registries, once; after the framework's
// own registration, whose classes these derive from.
void registerStartupReportWidgets();
