#pragma once

// TGPCloudReport ("CLOUDREPORT"): a view of the local cloud store as a quote
// list, fetched on first show and every Interval milliseconds, each list
// also published as the sector named by the configured SectorName. Number
// columns sort by the value the server keeps in the cell's data text, the
// count columns as integers. Main thread only; the graphics object base checks
// it (platform::ThreadAffinity).

#include "platform/thread/ThreadAffinity.h"
#include "quotes/special/RefreshListReports.h"
#include "widgets/report/UGPReport.h"

namespace quotes::special {

// The compare of a view column's cells (by strData), or none for the
// grid's default: rpSingle columns as numbers (equal within 1e-8, and all
// nulls equal), "SAMECOUNT" and "STOCKCOUNT" as integers.
::widgets::TSortCompare CloudColumnCompare(const reports::TZrReportFieldInfo& AFieldInfo);

class TGPCloudReport : public TGPRefreshListReport {
public:
    TGPCloudReport();
    std::string_view ClassName() const override { return "TGPCloudReport"; }

    void OnInitialize() override;
    void BuildColumns() override;
    void CreateReportControl() override;
    void OnFirstShow() override;
    void OnRefreshList(const std::vector<std::string>& AZelmCodeList) override;
    // The frame's hint shows the server's text over "STRONGHOLDER", and over
    // "CELVIS" in the view "VALUEDISCOVERY"; elsewhere it is hidden.
    void OnCloudHover(int nColOrder, int nRow, ::widgets::PGridItem pItem);

    std::string ViewName;
    int Interval = 0;
    std::string S_GetHintText;

private:
    platform::ThreadAffinity FThread;
};

}  // namespace quotes::special
