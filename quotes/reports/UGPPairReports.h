#pragma once

// Two variants of the dynamic report (widget type 10012 both):
// - TGPSubTitleDynamicReport (tag SUBTITLEDYNAMICREPORT): several sectors
//   in one list, group after group, each opened by a sub-title row when the
//   members come from a stock file, numbered from 1 in every group; header
//   clicks do not sort.
// - TGPAHDynamicReport (tag AHDYNAMICREPORT): one half of a pair listing the
//   A shares and the matching H shares row for row; the two scroll and
//   select together, and a sort of one re-pairs the other.
// Main thread only; the graphics object base checks it
// (platform::ThreadAffinity).

#include "quotes/reports/UGPDynamicReport.h"

#include <map>
#include <string>
#include <vector>

namespace quotes::reports {

// Market -> sector -> member codes, keys upper case (the stock file's).
using TStockFileMarkets = std::map<std::string, std::map<std::string, std::vector<std::string>>>;

// Splits a list of sector names or sub-titles at "," and line breaks:
// leading blanks are skipped, empty pieces dropped, and a piece that opens
// a quote runs to the matching quote, commas inside included.
std::vector<std::string> SplitSectorNames(const std::string& AText);

class TGPSubTitleDynamicReport : public TGPDynamicReport {
public:
    TGPSubTitleDynamicReport();
    std::string_view ClassName() const override { return "TGPSubTitleDynamicReport"; }

    void CreateReportControl() override;
    void FillReportRows() override;
    void OnClickedCol(int, ::widgets::PGridColumn) override {}
    void OwnerDrawItem(gfx::Canvas& dc, gfx::Rect& rcItem, ::widgets::PGridColumn pcol, int nColOrder, int nRow,
                       ::widgets::PGridItem pItem) override;
    void SetSectorAndReport(const std::string& ASectorName, const std::string& AReportConfig,
                            const std::string& ASubTitle);
    using TGPBaseReport::SetSectorAndReport;

    bool LoadFromFile() const { return FLoadFromFile; }
    void SetLoadFromFile(bool v) { FLoadFromFile = v; }
    void SetMarkets(const TStockFileMarkets* AMarkets, const std::string& AMarketName) {
        m_Markets = AMarkets;
        FMarketName = AMarketName;
    }

private:
    void FillMemberRow(const std::string& ACode, int AGroupNumber);

    std::string FSubTitleName;
    bool FLoadFromFile = false;
    std::string FMarketName;
    const TStockFileMarkets* m_Markets = nullptr;
};

class TGPAHDynamicReport : public TGPDynamicReport {
public:
    std::string_view ClassName() const override { return "TGPAHDynamicReport"; }

    void OnGlyphChange() override;
    void OnInitialize() override;
    void OnInitializeShow() override;
    void RefreshReport(const std::string& AReportName) override;
    void RepositionControl() override;
    void OnEndSelChange() override;
    void SelFramCurCode(const std::string& AUserZelmCode) override;
    void SetFramSectorElement(bool AShouldSetFramElement) override;
    // The base's header; the first column's cell closes the pair's left
    // edge with a line, and captions stand 2 pixels below the top.
    void OwnerDrawHeaderItem(gfx::Canvas& dc, gfx::Rect& rcItem, ::widgets::tagGridColumn& col) override;
    void OnVScroll(::widgets::TGPVirtualControl* Sender, ::widgets::eScrollEventType EventType, int nPos);

    bool IsAStockReport() const { return FIsAStockReport; }
    void SetIsAStockReport(bool v) { FIsAStockReport = v; }
    // The partner while it lives (held by its handle, never by address).
    TGPAHDynamicReport* Partner() const;

private:
    bool Sorted() const;

    bool FIsAStockReport = false;
    std::uint32_t m_OtherAHReport = 0;
    bool m_bRefreshFixStockList = false;
};

}  // namespace quotes::reports
