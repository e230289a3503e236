#pragma once

// TGPDealReportList: the compact trade list. The tick history flows through
// several column groups side by side, without a header: time (repeated
// seconds numbered), price, volume, the side arrow and, for futures, the
// position change and the kind of trade. Main thread only; the graphics object
// base checks it (platform::ThreadAffinity).

#include "hqcalc/uZrHQDataType.h"
#include "quotes/widgets/DealListWidget.h"
#include "quotes/widgets/HisHandshake.h"

#include <cstdint>
#include <string>
#include <vector>

namespace widgets {
class TGPMultiColReportControl;
}  // namespace widgets

namespace quotes::widgets {

class TGPDealReportList : public TDealListWidget<::widgets::TGPMultiColReportControl>, public TTickHistoryHandshake {
public:
    TGPDealReportList();
    ~TGPDealReportList() override;

    std::string_view ClassName() const override { return "TGPDealReportList"; }
    int GetWidgetType() const override { return 10116; }

    void OnInitialize() override;
    void OnSizeChange() override;
    void OnChangeCode() override;
    bool HadLoadedData() const override;
    void OnDataUpdate(bool bSelfUpdate) override;
    bool OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) override;

    virtual void AppendDealItem(const hqcalc::TDealDataItem& item, bool bHighlight);
    virtual void PrepareDealData();
    void RepositionReport();
};

}  // namespace quotes::widgets
