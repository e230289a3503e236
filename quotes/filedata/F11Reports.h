#pragma once

// The institution rating lists: TGPF11LongReport and TGPF11ShortReport show
// the top 20 of the long-term or short-term ranking and, below them, the
// stocks the user added; TGPF11ReportContainer holds such lists side by
// side, moves the keyboard selection between them and lets the user pick
// further stocks for all of them. Main thread only; the graphics object base
// checks it (platform::ThreadAffinity).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/contracts/ZrInterface.h"
#include "quotes/filedata/F11ListModel.h"
#include "widgets/frame/ContainerObject.h"
#include "widgets/frame/HQBaseWidget.h"

namespace widgets {
class TGPReportControl;
class TGPVertScrollBar;
struct tagGridItem;
struct tagGridColumn;
}  // namespace widgets

namespace quotes::filedata {

class TGPF11ReportContainer;

class TGPF11BaseReport : public ::widgets::THQBaseWidget {
public:
    static constexpr int kWidgetType = 10017;
    static constexpr int kTitleHeight = 28;
    static constexpr int kScrollWidth = 19;
    static constexpr int kHintWidth = 220;
    static constexpr int kHintHeight = 100;

    explicit TGPF11BaseReport(TF11Kind AKind);
    ~TGPF11BaseReport() override;

    int GetWidgetType() const override { return kWidgetType; }
    void OnInitialize() override;
    void OnFirstShow() override;
    void OnSizeChange() override;
    void OnChangeVisible(bool bFireSource) override;
    void OnFrameHide() override;
    bool OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) override;
    bool OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnLButtonDblClk(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnRButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnMouseWheel(bool bUp) override;
    void PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;

    // With the grid's updates locked: the columns, the top 20, the rows.
    void RefreshReport();
    void RefreshColumn();
    void RefreshData();
    void InitSysStockList();
    void ResetUserStockList(const std::vector<std::string>& ACodes);
    // Focuses or unfocuses the list.
    void SetSelct(bool bSel);
    // The selected row's code becomes the page's current code.
    void OnSelChangeEnd();
    // The frame pages through the top 20, then the user's codes.
    void SetFramSectorElement();
    void RepositionReport();
    // Runs a popup menu command on the selected row.
    void RunMenuCommand(int ACommand);

    TF11Kind Kind() const { return m_kind; }
    ::widgets::TGPReportControl* Grid() const { return m_ctlReport; }
    const std::vector<TF11Row>& Rows() const { return m_rows; }
    const std::vector<std::string>& SysStockList() const { return FSysStockList; }
    const std::vector<std::string>& UserStockList() const { return FUserStockList; }
    // The rating manager in use (the shared one unless set).
    void SetRatingManager(ZrPtr<IStockRatingManager> AManager);
    int m_nSelBack = 0;

private:
    TGPF11ReportContainer* Container() const;
    void OwnerDrawItem(gfx::Canvas& dc, gfx::Rect& rcItem, ::widgets::tagGridItem* pItem, int nRow, int AColID);
    void OwnerDrawHeaderItem(gfx::Canvas& dc, gfx::Rect& rcItem, ::widgets::tagGridColumn& col);
    void OnClickedItem(int nCol, int nRow, ::widgets::tagGridItem* pItem);
    void CloseHint();
    std::uint32_t Scheme(const char* AKey) const;
    std::string SelectedCode() const;

    TF11Kind m_kind;
    ::widgets::TGPReportControl* m_ctlReport = nullptr;
    ::widgets::TGPVertScrollBar* m_sbrVert = nullptr;
    bool m_bHasInitSysStock = false;
    ZrPtr<IStockRatingManager> m_iStockRatingData;
    std::vector<std::string> FSysStockList;
    std::vector<std::string> FUserStockList;
    std::vector<TF11Row> m_rows;
};

class TGPF11LongReport : public TGPF11BaseReport {
public:
    TGPF11LongReport() : TGPF11BaseReport(f11Long) {}
    std::string_view ClassName() const override { return "TGPF11LongReport"; }
    // Focuses itself, shows its selection and makes the code current.
    void OnInitializeShow() override;
};

class TGPF11ShortReport : public TGPF11BaseReport {
public:
    TGPF11ShortReport() : TGPF11BaseReport(f11Short) {}
    std::string_view ClassName() const override { return "TGPF11ShortReport"; }
};

class TGPF11ReportContainer : public ::widgets::TContainerObject {
public:
    std::string_view ClassName() const override { return "TGPF11ReportContainer"; }
    void OnChangeVisible(bool bFireSource) override;

    // Null selects the first child list.
    void SetSel(TGPF11BaseReport* AList);
    // The child list after the focused one, wrapping to the first.
    void SelNext();
    // The chooser with the user's codes; on OK every visible list takes them.
    void SetAddOtherStock(bool AValue);
    bool AddOtherStock() const { return FAddOtherStock; }
    const std::vector<std::string>& UserStockList() const { return FUserStockList; }
    std::vector<TGPF11BaseReport*> Lists() const;
    TGPF11BaseReport* Focused() const;

private:
    std::vector<std::string> FUserStockList;
    bool FAddOtherStock = false;
};

// The tags and published classes of the rating lists.
void RegisterF11Widgets();

}  // namespace quotes::filedata
