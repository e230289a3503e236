#pragma once

// The composite ranking (tag TOP8CONTAINER, widget type 10016): for the
// current sector, nine lists of the eight leading securities (risers,
// fallers, five-minute risers and fallers, turnover, amount, amplitude,
// volume ratio, order ratio) that the market data ranks, asked again every
// 8 s while the container is visible, laid out three by three. The
// container makes its nine TGPTop8Report children at its first showing.
// Main thread only; the graphics object base checks it
// (platform::ThreadAffinity).

#include "quotedata/uZrHQQuoteTop8Data.h"
#include "quotes/reports/ReportServer.h"
#include "quotes/reports/ZrTimer.h"
#include "widgets/reporttabs/ReportTabContainers.h"

#include <memory>
#include <string>
#include <vector>

namespace widgets {
class TGPReportControl;
class TGraphicsFrameEx;
}  // namespace widgets

namespace quotes::reports {

inline constexpr int kWidgetTypeTop8Container = 10016;
// The ranking is asked again at this interval while the container shows.
inline constexpr std::uint32_t kTop8RefreshMs = 8000;

// One ranking list: a title band and a grid of eight rows.
class TGPTop8Report : public ::widgets::THQBaseWidget {
public:
    TGPTop8Report();
    ~TGPTop8Report() override;
    std::string_view ClassName() const override { return "TGPTop8Report"; }

    void OnFirstShow() override;
    void OnSizeChange() override;
    bool OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) override;
    // The frame's own presses are not taken: the container hands every press
    // to its lists (TakePress) before it reads their selection, so the
    // outcome does not hang on the order in which the frame routes.
    bool OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnRButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    // A press anywhere in the frame: the list drops its selected row, then
    // the base handling selects the row under the pointer, if any.
    void TakePress(bool ALeft, std::uint32_t uFlags, const gfx::Point& ptMouse);
    void PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;

    void ClearReport();
    void BuildColumns();
    void FillReport();
    // Every width to its share of ACellWidth - 5; widths that add up to 0 are kept.
    void FitColumns(int ACellWidth);
    void PositionReportControl();
    double GetCompareValue(int AList, int ARow, const std::string& ACompareField);
    // The code of the selected row, empty without one.
    std::string ZelmCode() const;

    ::widgets::TGPReportControl* Grid() const { return m_ctlReport; }
    void SetReportInfo(std::unique_ptr<TZrReportInfo> AInfo) { m_info = std::move(AInfo); }
    const TZrReportInfo* ReportInfo() const { return m_info.get(); }
    void SetTop8DataManager(quotedata::IHQTop8DataManager* AManager) { m_manager = AManager; }
    bool IsShowBorder = true;
    const TReportServices* Services = nullptr;

private:
    ::widgets::TGPReportControl* m_ctlReport = nullptr;
    std::unique_ptr<TZrReportInfo> m_info;
    quotedata::IHQTop8DataManager* m_manager = nullptr;
};

class TGPTop8Container : public ::widgets::TGPReportSectorContainer {
public:
    TGPTop8Container();
    ~TGPTop8Container() override;
    std::string_view ClassName() const override { return "TGPTop8Container"; }
    int GetWidgetType() const override { return kWidgetTypeTop8Container; }

    void OnFirstShow() override;
    void OnChangeVisible(bool bFireSource) override;
    void OnUserConfigChange(std::uint32_t dwType) override;
    bool SetCode(const quotedata::CodeData& Code, bool ANotifyOnly) override;
    void SetSector(const std::string& SectorName) override;
    void RelayOut(bool bFireSizeChange) override;

    void OnRefreshTimer();
    void OnTop8DataUpdate();
    void SelectCurrentCode();
    // A context-menu entry by its tag (1 intraday, 2 K-line, 3 none, 4
    // information, 5 add to the user sector named by the caption, 6 remove
    // from the current sector).
    void OnMenuItemClick(int ATag, const std::string& ACaption);
    // The context menu as it shows now: the user's sectors to add to, removal
    // only inside a user sector, then the chart and information entries.
    // Each command is 100 x tag + the entry's place in its submenu.
    std::vector<::widgets::TMenuItem> PopupMenuItems() const;
    // Runs a command the menu answered (0: none).
    void RunMenuCommand(int ACommand);
    // A left press selects the row under the pointer and hands its code to
    // the page; a double click inside opens the intraday page; a right press
    // selects, then shows the menu for that row.
    bool OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnLButtonDblClk(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnRButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;

    // The lists still alive, in creation order.
    std::vector<TGPTop8Report*> Lists() const;
    quotedata::TZrHQQuoteTop8DataImpl& Holder() { return *m_holder; }
    TZrTimer& RefreshTimer() { return *m_timer; }
    const std::string& CurrentSector() const { return m_sector; }
    void SetServices(const TReportServices* AServices) { m_services = AServices; }
    const TReportServices& Services() const { return m_services ? *m_services : ReportServices(); }
    bool IsShowBorder = true;

private:
    ::widgets::TGraphicsFrameEx* FrameEx() const;
    void Request();
    void PressLists(bool ALeft, std::uint32_t uFlags, const gfx::Point& ptMouse);

    std::string m_sector;
    std::unique_ptr<TZrTimer> m_timer;
    // The lists by their live-object handles: the frame holds them too and may
    // free them first.
    std::vector<std::uint32_t> m_lists;
    ZrPtr<quotedata::TZrHQQuoteTop8DataImpl> m_holder;
    const TReportServices* m_services = nullptr;
};

}  // namespace quotes::reports
