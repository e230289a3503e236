#pragma once

// TGPConfigDynamicReport ("CONFIGREPORT"): a dynamic report whose sector,
// column configuration and report are fixed by three layout attributes.
// The dynamic report lives above this module, so the class is a template
// over its base, which must offer Grid() (null before the grid exists, a
// grid with AllowDrag), SetSectorAndReport(sector, config), a virtual
// RefreshReport(name) and OnFirstShow(). The report widgets instantiate and
// register it over their dynamic report. Main thread only; the graphics object
// base checks it (platform::ThreadAffinity).

#include "core/rtti/PublishedClass.h"
#include "platform/text/Text.h"

#include <string>

namespace quotes::controls {

// The report's three fixed names.
struct TReportDataItem {
    std::string FSectorName;
    std::string FConfigName;
    std::string FReportName;
};

template <class Base>
class TGPConfigDynamicReport : public Base {
public:
    std::string_view ClassName() const override { return "TGPConfigDynamicReport"; }

    void OnFirstShow() override {
        this->Thread().check();
        if (auto* grid = this->Grid())
            grid->AllowDrag = false;
        Base::OnFirstShow();
        this->SetSectorAndReport(FDataItem.FSectorName, FDataItem.FConfigName);
        this->RefreshReport(FDataItem.FReportName);
    }

    const std::string& SectorName() const { return FDataItem.FSectorName; }
    // The same name in another letter case reloads nothing.
    void SetSectorName(const std::string& v) {
        this->Thread().check();
        if (platform::text::asciiEqualNoCase(v, FDataItem.FSectorName))
            return;
        FDataItem.FSectorName = v;
        if (this->Grid() && !FDataItem.FConfigName.empty() && !FDataItem.FReportName.empty())
            this->SetSectorAndReport(FDataItem.FSectorName, FDataItem.FConfigName);
        this->RefreshReport(FDataItem.FReportName);
    }
    const std::string& ConfigName() const { return FDataItem.FConfigName; }
    void SetConfigName(const std::string& v) { FDataItem.FConfigName = v; }
    const std::string& ReportName() const { return FDataItem.FReportName; }
    void SetReportName(const std::string& v) { FDataItem.FReportName = v; }
    TReportDataItem& DataItem() { return FDataItem; }

private:
    TReportDataItem FDataItem;
};

// Publishes SectorName, ConfigName and ReportName of an instantiation
// under the class name it answers, on top of the base's class.
template <class R>
void RegisterConfigReportClass(core::rtti::TPublishedRegistry& reg, std::string_view baseClassName) {
    core::rtti::TClassBuilder<R>(reg.Register("TGPConfigDynamicReport", baseClassName))
        .String("SectorName", &R::SectorName, &R::SetSectorName)
        .String("ConfigName", &R::ConfigName, &R::SetConfigName)
        .String("ReportName", &R::ReportName, &R::SetReportName);
}

}  // namespace quotes::controls
