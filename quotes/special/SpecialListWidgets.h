#pragma once

// The list widgets over the special servers that draw and click their own
// cells: the recommendation list (page icons that open the server's pages),
// the analyst-rating list (coloured ratings with arrows, researcher-rank
// icons, a hint per analyst, sorted locally by the server's sort keys) and
// the F7 sector list (custom-list and target-price links, the sector set
// from outside). Addresses come from servers and open only when they are
// http(s). Main thread only; the graphics object base checks it
// (platform::ThreadAffinity).

#include "platform/gfx/ImageList.h"
#include "platform/thread/ThreadAffinity.h"
#include "quotes/special/RefreshListReports.h"

#include <optional>
#include <string>

namespace quotes::special {

// Where a cell's text starts: at the left (alignment 0), centred leaving
// ARoom pixels for what follows it (1), or ending ARoom pixels before the
// right edge (2).
int CellTextLeft(int AAlign, int ALeft, int ARight, int ATextWidth, int ARoom);

// The upper-cased field name of a grid column (by display position); empty
// without a definition or for a position out of range.
std::string ReportColumnName(const reports::TGPBaseReport& AReport, int AColOrder);

class TGPRecommendReport : public TGPRefreshListReport {
public:
    TGPRecommendReport();
    std::string_view ClassName() const override { return "TGPRecommendReport"; }

    void OnInitialize() override;
    void OnFirstShow() override;
    void CreateReportControl() override;
    // No context menu.
    bool OnRButtonUp(std::uint32_t, gfx::Point&) override { return false; }
    void OwnerDrawItem(gfx::Canvas& dc, gfx::Rect& rcItem, ::widgets::PGridColumn pcol, int nColOrder, int nRow,
                       ::widgets::PGridItem pItem) override;

    // A page address of the server (refused unless http(s)).
    void OpenURL(const std::string& AUrl);
    // Column "CUSTOMLIST" or "RECOMMENDSTOCK" with an address opens it; an
    // empty one gets the inherited handling; other columns nothing. True
    // when the inherited handling ran.
    bool OnClickedItem(int nColOrder, int nRow, ::widgets::PGridItem pItem);

    bool ShowCustomAttention() const { return FShowCustomAttention; }
    void SetShowCustomAttention(bool Value);

    const gfx::ImageList* CustomImages() const { return m_imgCustomList ? &*m_imgCustomList : nullptr; }
    const gfx::ImageList* RecommendImages() const { return m_imgRecommendStock ? &*m_imgRecommendStock : nullptr; }

private:
    bool FShowCustomAttention = false;
    std::optional<gfx::ImageList> m_imgCustomList;
    std::optional<gfx::ImageList> m_imgRecommendStock;
    ::widgets::TGPReportControl::TOnClickedItem m_inheritedClick;
    platform::ThreadAffinity FThread;
};

class TGPCelvisReport : public TGPRefreshListReport {
public:
    TGPCelvisReport();
    std::string_view ClassName() const override { return "TGPCelvisReport"; }

    void OnInitialize() override;
    void BuildColumns() override;
    void CreateReportControl() override;
    void OnFirstShow() override;
    void OnRefreshList(const std::vector<std::string>& AZelmCodeList) override;
    void OwnerDrawItem(gfx::Canvas& dc, gfx::Rect& rcItem, ::widgets::PGridColumn pcol, int nColOrder, int nRow,
                       ::widgets::PGridItem pItem) override;
    // Over "RESEARCHER" the frame's hint shows the analyst's long text;
    // elsewhere it is hidden.
    void OnCelvisHover(int nColOrder, int nRow, ::widgets::PGridItem pItem);

private:
    std::string ServerText(const std::string& AName, int nRow) const;
    const gfx::ImageList* m_ImgResearcherOrd = nullptr;
    platform::ThreadAffinity FThread;
};

class TGPF7DynamicReport : public reports::TGPDynamicReport {
public:
    TGPF7DynamicReport();
    std::string_view ClassName() const override { return "TGPF7DynamicReport"; }

    void OnInitialize() override;
    // Only the widget base's first show: the rows follow SectorName.
    void OnFirstShow() override { ::widgets::THQBaseWidget::OnFirstShow(); }
    void CreateReportControl() override;
    void OwnerDrawItem(gfx::Canvas& dc, gfx::Rect& rcItem, ::widgets::PGridColumn pcol, int nColOrder, int nRow,
                       ::widgets::PGridItem pItem) override;

    // The small window is 780 x 600 centred on the frame's monitor; the
    // large one spans the monitor's width.
    void OpenURL(const std::string& AUrl, bool ASmallWindow);
    // "CUSTOMLIST" opens the cell's address (an empty one gets the inherited
    // handling), "TARGETPRICE" the server's address of the row; true when
    // the inherited handling ran.
    bool OnClickedItem(int nColOrder, int nRow, ::widgets::PGridItem pItem);

    const std::string& F7SectorName() const { return FSectorName; }
    void SetF7SectorName(const std::string& Value);
    // Writing true opens the page; false does nothing.
    void SetCustomHoldStock(bool Value);
    void SetNewRecommend(bool Value);
    const std::string& NewRecommendUrl() const { return FNewRecommendUrl; }
    const std::string& CustomHoldUrl() const { return FCustomHoldUrl; }

private:
    std::string FServerAddr;
    std::string FNewRecommendUrl;
    std::string FCustomHoldUrl;
    const gfx::ImageList* m_imgCustomList = nullptr;
    const gfx::ImageList* m_imgTargetPrice = nullptr;
    ::widgets::TGPReportControl::TOnClickedItem m_inheritedClick;
};

// The tags and published classes of these widgets.
void RegisterSpecialListWidgets();

}  // namespace quotes::special
