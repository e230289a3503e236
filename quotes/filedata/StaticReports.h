#pragma once

// Report widgets over the file server's data: TGPStaticReport shows a
// sector-analysis file (one row per security, columns mapped onto the
// file's columns, web hints on cells), TGPStockRatingReport the
// institutions' ratings; and the large-screen variants of these and of the
// quote reports (larger fonts, taller rows, shorter names) and of the title
// bar. The large-screen report tab container, which shows these reports, is
// the widget framework's; its tag is registered here with theirs. Main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/contracts/ZrInterface.h"
#include "quotedata/reports/uZrLoadReport.h"
#include "quotes/filedata/StockRatingManager.h"
#include "quotes/filedata/WidgetHint.h"
#include "quotes/reports/UGPBaseReport.h"
#include "quotes/reports/UGPDynamicReport.h"
#include "quotes/reports/UGPSectorReports.h"
#include "widgets/tabs/TabContainers.h"

namespace quotes::filedata {

class IStaticDataManager;
class TQEDataRow;
class TQEDataTable;

using quotedata::reports::TZrReportFieldInfo;

struct TZrStaticHintInfo {
    std::string HintUrl;
    int HintHeight = 0;
    int HintWidth = 0;
};

// One cell of a report row as the pure step makes it.
struct TReportCell {
    std::string Text;
    std::string Data;
    std::uint32_t Align = 0;
    bool OwnerDraw = false;
    bool NameColour = false;  // the security-name colour
    std::shared_ptr<TZrStaticHintInfo> Hint;
};

struct TReportSecurity {
    std::string ZelmCode, StockCode, StockName;
};

// Each column's MapId: the position of its upper-case MapName among the
// table's columns (-1 when none).
void BindStaticColumns(const std::vector<std::shared_ptr<TZrReportFieldInfo>>& AFields, const TQEDataTable* ATable);
// The hint address of a column for a security: the server, each page
// ("ptUrl") and "?", then "&name=value" per parameter; values are
// percent-encoded.
std::string StaticHintUrl(const std::string& AInfoServer, const TZrReportFieldInfo& AField,
                          const std::string& AZelmCode);
// The cells of one static-report row (j: the code's index in the list).
std::vector<TReportCell> BuildStaticRow(const std::vector<std::shared_ptr<TZrReportFieldInfo>>& AFields, int j,
                                        const TReportSecurity& ASecurity, const TQEDataRow* ARow,
                                        const std::string& AInfoServer);
// The cells of one rating-report row (n: the rows appended before it).
std::vector<TReportCell> BuildRatingRow(const std::vector<std::shared_ptr<TZrReportFieldInfo>>& AFields, int n,
                                        const TReportSecurity& ASecurity, const TZrStockRatingInfo* ARating,
                                        const std::vector<TZrStockRatingHintInfo>* AHints,
                                        const std::vector<TZrStockRatingHintMemo>* AMemos);
// A shown text as a number for sorting: "-" is -9.
double RatingSortValue(const std::string& AText);
// The large-screen short name: the first "指数", then the first "(证监会)" go.
std::string ShortStockName(std::string AName);

class TGPStaticReport : public reports::TGPBaseReport {
public:
    static constexpr int kWidgetType = 10011;
    TGPStaticReport();
    ~TGPStaticReport() override;
    std::string_view ClassName() const override { return "TGPStaticReport"; }
    int GetWidgetType() const override { return kWidgetType; }
    void OnInitialize() override;
    void FillReportRows() override;
    void OwnerDrawItem(gfx::Canvas& dc, gfx::Rect& rcItem, ::widgets::PGridColumn pcol, int nColOrder, int nRow,
                       ::widgets::PGridItem pItem) override;
    void OnSizeChange() override;
    void OnChangeVisible(bool bFireSource) override;
    bool OnMouseWheel(bool bUp) override;
    bool OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    void OnFrameHide() override;

    // The hint of a cell; null for none.
    const TZrStaticHintInfo* HintOf(int ARow, int AColID) const;
    void SetStaticDataManager(ZrPtr<IStaticDataManager> AManager);
    std::string FInfoServer;

private:
    void BindHandlers();
    void OnCellClicked(int nCol, int nRow, ::widgets::PGridItem pItem);
    void CloseHint();
    std::vector<std::shared_ptr<TZrStaticHintInfo>> m_hints;  // a hint cell's lParam is its number
    ZrPtr<IStaticDataManager> m_iStaticData;
};

class TGPStockRatingReport : public reports::TGPBaseReport {
public:
    static constexpr int kWidgetType = 10014;
    TGPStockRatingReport();
    ~TGPStockRatingReport() override;
    std::string_view ClassName() const override { return "TGPStockRatingReport"; }
    int GetWidgetType() const override { return kWidgetType; }
    void OnInitialize() override;
    void FillReportRows() override;
    void OwnerDrawItem(gfx::Canvas& dc, gfx::Rect& rcItem, ::widgets::PGridColumn pcol, int nColOrder, int nRow,
                       ::widgets::PGridItem pItem) override;
    int CompareNumberCells(const ::widgets::tagGridRow& A, const ::widgets::tagGridRow& B,
                           std::uint32_t AColID) override;
    void OnSizeChange() override;
    void OnChangeVisible(bool bFireSource) override;
    bool OnMouseWheel(bool bUp) override;
    bool OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    void OnFrameHide() override;
    void SetRatingManager(ZrPtr<IStockRatingManager> AManager);

private:
    void OnCellClicked(int nCol, int nRow, ::widgets::PGridItem pItem);
    void CloseHint();
    ZrPtr<IStockRatingManager> m_iStockRatingData;
};

// ---- large-screen variants ----

// Font number 114 (or another) for items, 108 for headers, rows 36 high,
// headers 28.
void ApplyLargeFonts(reports::TGPBaseReport& AReport, int AItemFont = 114);

class TGPStaticReportTV : public TGPStaticReport {
public:
    TGPStaticReportTV();
    std::string_view ClassName() const override { return "TGPStaticReportTV"; }
    void OnFirstShow() override;
};

class TGPStockRatingReportTV : public TGPStockRatingReport {
public:
    TGPStockRatingReportTV();
    std::string_view ClassName() const override { return "TGPStockRatingReportTV"; }
    void OnFirstShow() override;
};

class TGPDynamicReportTV : public reports::TGPDynamicReport {
public:
    TGPDynamicReportTV();
    std::string_view ClassName() const override { return "TGPDynamicReportTV"; }
    void OnFirstShow() override;
    void InitRowCell(const std::string& ACode, int ARowIndex, ::widgets::tagGridItem& AItem,
                     const TZrReportFieldInfo& AFieldInfo) override;
};

class TGPFixDynamicReportTV : public reports::TGPFixDynamicReport {
public:
    TGPFixDynamicReportTV();
    std::string_view ClassName() const override { return "TGPFixDynamicReportTV"; }
    void OnFirstShow() override;
};

class TGPConfigDynamicReportTV : public reports::TGPConfigDynamicReport {
public:
    TGPConfigDynamicReportTV();
    std::string_view ClassName() const override { return "TGPConfigDynamicReportTV"; }
    void OnFirstShow() override;
};

class TGPSectorReportTV : public reports::TGPSectorReport {
public:
    TGPSectorReportTV();
    std::string_view ClassName() const override { return "TGPSectorReportTV"; }
    void OnFirstShow() override;
    void InitRowCell(const std::string& ACode, int ARowIndex, ::widgets::tagGridItem& AItem,
                     const TZrReportFieldInfo& AFieldInfo) override;
};

class TTitleBarContainerTV : public ::widgets::TTitleBarContainer {
public:
    std::string_view ClassName() const override { return "TTitleBarContainerTV"; }

protected:
    int TitleFontID() const override { return 108; }
};

void RegisterStaticReportWidgets();

}  // namespace quotes::filedata
