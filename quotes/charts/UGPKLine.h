#pragma once

// TGPKLine: the price pane of a candlestick chart ("KLINE"). It holds the
// bars of one security in one cycle, asks for the newest history first and
// back-fills as the view nears the oldest bar, turns the visible bars into
// the pixel records of the candles and MA lines, keeps the value range of
// the price axis and paints candles, MA lines, the price axis of the chosen
// kind, the date axis, the high and low labels and the info line.
// Main thread only; the graphics object base checks it
// (platform::ThreadAffinity).

#include "quotes/charts/ContainerLogic.h"
#include "quotes/charts/KLineAttachments.h"
#include "quotes/charts/KLineCycleLogic.h"
#include "quotes/charts/KLineHistoryRequests.h"
#include "quotes/charts/KLineInfoLine.h"
#include "quotes/charts/KLinePriceAxis.h"
#include "quotes/charts/KLinePriceRange.h"
#include "quotes/charts/KLineRules.h"
#include "quotes/charts/KLineUIState.h"
#include "quotes/charts/MALines.h"
#include "quotes/charts/UGPKLineBase.h"
#include "widgets/commands/HQChartIntf.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quotedata {
class TZrHQFormatItem;
}

namespace widgets {
class TKLine;
struct TPenPolyline;
}  // namespace widgets

namespace quotes::charts {

class TKLineSecuritySource;
class TGPKLineIndex;

// An MA line's polylines, drawn column by column when they hold more points
// than the pane has columns (see widgets::DrawDensePolyline).
class TMAPolyline : public widgets::TPointBuffer {
public:
    // The line's polylines, each in `pen`, appended to `out` (the price
    // pane draws all its lines at once).
    void Pieces(const gfx::Pen& pen, std::vector<widgets::TPenPolyline>& out) const;
};

// Where the price pane's texts go: the plot's distance from the top (room
// for the info line and the high label) and from the bottom (the low
// label), the date axis' widest and narrowest date text and the high and
// low labels' arrow length, in pixels. The variants of the pane set their
// own.
struct TKLineTextMetrics {
    int TopOffset = 28;
    int BottomOffset = 12;
    int MaxTextWidth = 80;
    int MinTextWidth = 38;
    int ArrowWidth = 15;
};

class TGPKLine : public TGPKLineBase, public widgets::IKLineChart, public IKLineDrawToolTarget {
public:
    TGPKLine();
    ~TGPKLine() override;

    std::string_view ClassName() const override { return "TGPKLine"; }
    int GetWidgetType() const override { return static_cast<int>(widgets::kWidgetKLineChart); }

    // ---- the widget framework ----
    void OnInitialize() override;
    void InitLayoutMetrics() override;
    void OnInitializeShow() override;
    void OnFirstShow() override;
    void OnSizeChange() override;
    void OnChangeVisible(bool bFireSource) override;
    void OnBeforeChangeCode() override;
    void OnEndChangeCode() override;
    void OnDataUpdate(bool bSelfUpdate) override;
    void PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;
    bool IsDataValid() const override;
    // The number formats by column name; by default the frame's for the
    // market of the shown security.
    void SetFormats(std::function<const quotedata::TZrHQFormatItem*(std::string_view)> AFormats) {
        FFormats = std::move(AFormats);
    }
    // A value in the named column's format of the security's market; none
    // when the market has no such column.
    std::optional<std::string> FormatColumn(std::string_view AColumn, double AValue) const;

    // ---- the panes' contract ----
    void InitAddinData() override;
    gfx::Rect GetGlyphRect() const override { return m_rcGlyph; }
    bool PrepareData() override;
    void RecalcAllDrawData() override;
    void Refresh(bool bNoRecalc) override;
    void UpdateInfoText(int nCycle, bool bInvalidate) override;
    void OnChangeCycle(int nCycle) override;

    // ---- IKLineAddinHost ----
    double HighestValue() const override { return m_range.Highest(); }
    double LowestValue() const override { return m_range.Lowest(); }
    const widgets::KDataArray& KLineData() const override { return m_data; }

    // ---- IKLineChart ----
    core::rtti::TPublished& Published() override { return *this; }
    void SetCycleType(std::int32_t ACycle) override;
    void SetCycleTypeNoRequest(std::int32_t ACycle) override;
    std::int32_t CycleType() override { return FCycleType; }
    void SwitchCycleType() override;
    void ShowMA(bool AShow, bool ARefresh) override;
    void SetMAGroup(std::int32_t AGroup) override;
    std::int32_t IndexGlyphCount() override { return FIndexGlyphCount; }
    void Refresh() override { Refresh(false); }
    void SimpleRefresh() override;

    // ---- requests (the network adapter calls these; the state is the
    // history's, KLineHistoryRequests.h) ----
    std::string DownloadStartDate() const { return m_history.StartDateText(m_src, NowDate()); }
    std::string DownloadEndDate() const { return m_history.EndDateText(m_src); }
    std::string DownloadCount() const { return m_history.CountText(m_src); }
    std::string DownloadEndIndex() const { return m_history.EndIndexText(m_src); }
    void SetFirstRequestFlag(bool v) { m_history.SetFirstRequest(v); }
    bool FirstRequest() const { return m_history.FirstRequest(); }
    int RequestType() const { return TKLineHistoryRequests::RequestType(FCycleType); }
    bool IsNeedRequestHisData(const std::string& code, const std::vector<int>& params) const {
        return m_history.IsNeedRequest(code, params);
    }
    void SaveRequestID(std::int32_t id, const std::string& code, const std::vector<int>& params) {
        m_history.SaveRequestID(id, code, params);
    }
    void NotifyHisDataReceive(std::int32_t nID);
    // Asks for more history when the view nears the oldest bar.
    bool WantData();
    bool Requesting() const { return m_history.BackfillOpen(); }
    const TKLineHistoryRequests& History() const { return m_history; }
    // The secondary securities are the quotes add-in's; none here yet.
    // Brings the secondary securities' history up to AStartDate ("YYYYMMDD")
    // through the frame's network adapter.
    void RequestSecondaryData(const std::string& AStartDate);

    // ---- view ----
    // Centres the view on the bar of a date (yyyymmdd; its first bar on
    // minute cycles); false, the view unchanged, when no bar has that date.
    bool PositionKLine(int date);
    // The same for a date-time of the data layer: on minute cycles the bar
    // of its minute, the day's last bar after the close.
    void PositionKLine(double ADateTime) override;
    TKLineCycleLogic& GetVCKLine() { return m_vcKLine; }
    const TKLineCycleLogic& GetVCKLine() const { return m_vcKLine; }
    // The value range (KLinePriceRange.h): the bars' own and the axis'.
    const TKLinePriceRange& PriceRange() const { return m_range; }
    double KLineHighest() const { return m_range.BarsHighest(); }
    double KLineLowest() const { return m_range.BarsLowest(); }
    int HighestCycle() const { return m_range.HighestBar(); }
    int LowestCycle() const { return m_range.LowestBar(); }
    bool ZoomIn();
    bool ZoomOut();

    // The candle line (null before OnInitialize).
    widgets::TKLine* CandleLine() const { return m_kline.get(); }

    // ---- MA lines ----
    // The lines and what chooses them (MALines.h).
    const TMALines& MALines() const { return m_maSet.Lines(); }
    const TMASettings& MASettings() const { return m_maSet; }
    const widgets::TPointBuffer& MAPolyline(int i) const { return m_maPoly[static_cast<std::size_t>(i)]; }
    // "type,period;type,period...": custom lines, then message 2048.
    void SetCustomizeMAByStr(const std::string& text);
    void SetCustomizeMA(const std::vector<CustomizeMAInfo>& infos);
    // Securities attached to the chart: the attach add-in's list when the
    // pane has one (KLineAddinHooks.cpp), else the pane's own.
    const std::string& AttachCodes() const;
    void SetAttachCodes(const std::string& v);
    bool HasAttached() const { return !AttachCodes().empty(); }
    // The lookups of related and index codes and the kinds that follow the
    // shown security (KLineAttachments.h).
    TKLineAttachments& Attachments() { return m_attach; }
    const TKLineAttachments& Attachments() const { return m_attach; }
    // The related codes of the shown security of a kind (1 A/H partner, 2
    // commodity).
    std::vector<std::string> RelatedCodes(int kind) const;
    // Attaches (or detaches) every related code of a kind; the kind's flag
    // follows only when there is such a code.
    void AttachRelated(int kind, bool v);
    // The shown security's index code; empty when none.
    std::string IndexCode() const;
    // Attaches (or detaches) the security's index code and sets the flag;
    // without an index code nothing changes.
    void SetAttachIndex(bool v);

    // ---- info line ----
    const std::vector<TInfoPiece>& InfoPieces() const { return m_info; }
    // Adjustment mode: 1 backward, 2 forward; the ex-rights add-in's when
    // the pane has one (KLineAddinHooks.cpp).
    void SetAuthority(int v);

    // ---- layout attributes ----
    bool ShowMinuteCycle() const { return FShowMinuteCycle; }
    void SetShowMinuteCycle(bool v) { FShowMinuteCycle = v; }
    bool Suspention() const { return FSuspention; }
    void SetSuspention(bool v) { FSuspention = v; }
    int KLineType() const { return FKLineType; }
    void SetKLineType(int v);
    // The price axis (KLinePriceAxis.h): the kind chosen and shown, the
    // value mapping, the renderers.
    const TKLinePriceAxis& PriceAxis() const { return m_axis; }
    int KLineCoord() const { return static_cast<int>(m_axis.Chosen()); }
    // The renderer of the normal, percent and rounded price axes.
    const widgets::TKLineCoordinateRender& PriceCoord() const { return *m_axis.PriceCoord(); }
    void SetKLineCoord(int v) { m_axis.Choose(v); }
    bool ShowGraduation() const { return FShowGraduation; }
    void SetShowGraduation(bool v);
    int MaxMANumber() const { return m_maSet.MaxNumber(); }
    void SetMaxMANumber(int v);
    bool IsShowMA() const { return m_maSet.Show(); }
    int MAGroup() const { return m_maSet.Group(); }
    void SetIndexGlyphCount(int v);
    bool IsCustomizeMA() const { return m_maSet.IsCustom(); }

    // "Now" as yyyymmdd: the context's clock (server time, UTC+8).
    std::function<int()> NowDate;

    // ---- mouse, keys, zoom and menus (KLineMouse.cpp, KLineMenus.cpp) ----
    bool OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnLButtonUp(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnLButtonDblClk(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnRButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnMouseMove(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnMouseWheel(bool bUp) override;
    bool OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) override;
    bool OnKeyUp(std::uint16_t CharCode, std::int32_t KeyData) override;
    void OnTrackBoxEnd(const gfx::Rect& rcBoxClient) override;
    gfx::Rect GetValidMouseTrackBoxRange() const override;
    // Frame coordinates.
    void ZoomInRect(const gfx::Rect& rcZoomInClient);
    bool GetCycleRangeByRect(const gfx::Rect& rcRect, int& nBeginScreenCycle, int& nEndScreenCycle, int& nBeginCycle,
                             int& nEndCycle) const;
    void MoveTrackCursor(bool bLeft, int n);
    void HideTrackCursor();
    // The context menu as it pops up, and the handler of its items by tag.
    std::vector<widgets::TMenuItem> UpdateRightMenu();
    void DoRightMenuCommand(int tag, const std::vector<widgets::TMenuItem>& menu);
    void SetUserDrawType(int nType, bool bNotify) override;
    int GetUserDrawType() const { return m_ui.UserLineMode; }
    void DeleteCurrentLine() override;
    void DeleteAllUserLine() override;
    void SetUserDraw(bool v) override;
    // Range statistics through the settings form; the band from bars.
    void AreaStatDlg();
    void ShowAreaBand(int nBeginCycle, int nEndCycle);
    void HideAreaBand();
    // Layout attributes of the user's side (KLineAttributes.cpp).
    void IncIndexGlyph();
    void DecIndexGlyph();
    // A pane the user closed lowers the count of shown panes (no other
    // pane is shown in its place).
    void IndexPaneClosed();
    // The chart's context menu at a frame point (also from the indicator
    // panes), then its command.
    void PopupRightMenu(gfx::Point ptMouse);
    // Posts a page message (2044, 2045, 2047, 2094) to the frame; the
    // indicator panes post theirs through here too.
    void PostPageMessage(std::uint32_t msg);
    // The indicator settings form for one pane.
    void IndexConfigDlgFor(TGPKLineIndex& APane);
    // The MA settings for the price pane's lines.
    void OnModifyParam() override;
    // A price in the market's "NewPrice" format, else with two decimals.
    std::string FormatPrice(double v) const;
    // The MA lines as chart lines for the container's hit tests (one per
    // visible line, over its polyline).
    std::vector<widgets::TLine*> MAHitLines();
    bool ShowVolumePane() const;
    void SetShowVolumePane(bool v);
    void IndexConfigDlg();
    // The MA settings form on this pane (KLinePreviews.cpp); AIsVol from a
    // volume pane.
    void MaConfigDlg(bool AIsVol = false);
    // The form's preview of a group: the lines take its type, periods and
    // visibility (all hidden while the MA lines are), then 2048.
    void AfterParamEdited(const indicators::TMACfgParam& AParam);
    void AttachAny();
    void RemoveAttach();
    void RefreshHis();
    void SetIsCustomizeMA(bool v) { m_maSet.SetCustom(v); }
    int Authority() const;
    // The MA type attribute's value (0-3) on every line of the current set.
    void ApplyMAType(int v);
    // The market type of the pane's security ("A.SH" when unknown).
    std::string MarketType() const;
    // User drawing (KLineMouse.cpp): the bar under an x (may lie outside
    // the bars), the value under a y, the drawing area, the log mapping.
    int BarAtX(int x) const;
    double ValueAtY(int y) const;
    gfx::Rect UserDrawRect() const;
    const widgets::TLogCoordTransUtil* LogUtil() const { return &m_axis.LogUtil(); }
    IKLineDialogs* Dialogs() const;
    // The pane's lines (made on first use; null without the line target).
    IKLineUserLineLayer* UserLines();
    TKLineUIState& UI() { return m_ui; }
    const TKLineUIState& UI() const { return m_ui; }

protected:
    // For the variants of the class: the info line emptied, the layout's
    // offsets and text widths, the remembered default bar count.
    void ClearInfoPieces() { m_info.clear(); }
    void SetTextLayout(const TKLineTextMetrics& v) { m_text = v; }
    void SetLastDefaultCycle(int n) { m_nLastDefaultCycle = n; }
    // The variants' fonts and pens, set after the base's initialisation.
    virtual void InitFonts() {}
    virtual void InitPens() {}
    // The label font (GDI manager id) and grid colour key of the price axes.
    void SetCoordStyle(int labelFont, const char* gridKey) {
        Thread().check();
        m_axis.SetStyle(labelFont, gridKey);
    }
    std::string m_strMAGroup = "MA";
    std::string m_strArrowKey = "HQC_ARROW";
    int m_nArrowWidth = 1;
    int m_nSmallFont = 7;
    // Painting steps (UGPKLinePaint.cpp).
    // Everything the info line and what follows it lie on.
    void PaintBkgndBelowInfoLine(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate);
    gfx::Rect InfoStripRect() const override;
    void DrawInfoStrip(gfx::Canvas& dc) override;
    bool NoBarsToPaint() const;
    // The distribution and the range band under the candles (KLineChip.cpp).
    void DrawChipAndBand(gfx::Canvas& dc);
    void DrawPriceAxis(gfx::Canvas& dc);
    void DrawInfoText(gfx::Canvas& dc);
    void DrawGrad(gfx::Canvas& dc, const gfx::Rect& rcRect);
    void DrawHighLowText(gfx::Canvas& dc);
    void DrawMALines(gfx::Canvas& dc);

public:
    // The x of the vertical grid lines (entry 0 unused), for the indicator
    // panes' grids too.
    void CalcVGrad(int* lines, int& count, int maxLines) const;
    // The date axis's marks over the bars in view, moved right by dx pixels:
    // day cycles' month labels and week ticks, minute cycles' hour labels.
    // Kept until the bars in view are worked out again: the price axis, the
    // date strip, the indicator panes' grids and the container's axis all
    // ask for them at every paint.
    const std::vector<TAxisMark>& AxisMarks(bool day, int minSpacing, int dx = 0) const;

private:
    // Reads the widget's data object when no source was handed in.
    void BindDataObject();
    bool DataValid() const;
    bool IsDayCycle() const { return FCycleType >= 1120 && FCycleType <= 1123; }
    bool AttachedOnDayCycle() const { return HasAttached() && IsDayCycle(); }
    // Prices stand on the log mapping: the log axis was chosen and no
    // securities are attached on a day cycle (which shows percentages).
    bool LogAxis() const { return m_axis.Log(); }
    void ResetData();
    // The first bar at or after a moment (yyyymmdd, HHMMSS); the bar count
    // when none. Found by date and time: the data object's date lookup
    // lands on the previous day's last bar for minute bars.
    int FirstBarFrom(int date, int time) const;
    bool PositionKLineAt(int date, int time);
    void CalcHighLow();
    bool CalcKLineDrawData();
    void PlaceLogic();
    void ApplyMASet();
    void PostFrameMessage(std::uint32_t msg);
    const indicators::TMACfgMgr* MACfg() const;
    std::vector<TAxisBar> AxisBars() const;
    // What AxisMarks worked out for the bars in view: the bars it read them
    // from (their source, first bar and count) and each set asked for.
    struct TAxisMarkSet {
        bool Day = false;
        int MinSpacing = 0;
        int Dx = 0;
        std::vector<TAxisMark> Marks;
    };
    struct TAxisMarkCache {
        const IKLineDataSource* Source = nullptr;
        int Start = -1;
        std::size_t Bars = 0;
        std::vector<TAxisMarkSet> Sets;
    };
    mutable TAxisMarkCache m_axisMarks;
    // The market compares its prices with the previous settlement (futures).
    bool ComparesWithPrevSettle() const;
    // Ends a code change: the kept list with the new security's automatic
    // codes becomes the attach list.
    void AttachAutoCodesOfNewSecurity();

    int FCycleType = 1120;
    std::function<const quotedata::TZrHQFormatItem*(std::string_view)> FFormats;
    int FKLineType = 0;
    bool FSuspention = true;
    int FIndexGlyphCount = 3;
    bool FShowMinuteCycle = false;
    bool FShowGraduation = false;
    int FAuthority = 0;

    widgets::KDataArray m_data;
    // The columns and rows CalcKLineDrawData works out a series at a time,
    // kept for the next view's.
    std::vector<int> m_rowScratch;
    int m_nKLineLowestBottomOffsetFixup = 0;
    TKLineCycleLogic m_vcKLine;
    TKLinePriceRange m_range;
    TKLinePriceAxis m_axis{m_vcKLine, [this] { return AttachedOnDayCycle(); }};
    int m_nLastDefaultCycle = -1;
    TKLineHistoryRequests m_history;
    TKLineAttachments m_attach;
    TKLineTextMetrics m_text;

    TMASettings m_maSet;
    std::array<TMAPolyline, kMALineCount> m_maPoly;
    std::array<std::unique_ptr<widgets::TLine>, kMALineCount> m_maHit;
    std::vector<TInfoPiece> m_info;
    int m_nInfoCycle = -1;

    std::unique_ptr<widgets::TKLine> m_kline;
    std::unique_ptr<TKLineSecuritySource> m_secSrc;

    // The user's side (KLineMouse.cpp, KLineMenus.cpp).
    void TrackCursor(gfx::Point ptClient);
    void ApplyAreaRange();
    void OnZoomed();
    void ShowAreaPanel();
    void RepaintChip();
    // The kept track box, until a zoom or its menu's command.
    void DrawTrackRect(gfx::Canvas& dc);
    TKLineUIState m_ui;
};

// The price pane's attributes of the user's side (KLineAttributes.cpp).
void RegisterKLineLayoutAttributes(core::rtti::TPublishedRegistry& reg);

}  // namespace quotes::charts
