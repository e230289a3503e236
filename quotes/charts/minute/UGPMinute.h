#pragma once

// TGPMinute: the intraday chart ("MINUTE", widget type 10005) of one
// security: up to ten days of minute prices side by side with average,
// volume or amount, open interest and lead-index lines, scaled about the
// oldest day's previous close, its time labels and information row. Data
// comes from a minute data source that the page frame adapts from its data
// object; the scale list from the shared scale configuration. The
// cross-hair's container, overlays, markers and range statistics join on
// top of this. Main thread only; the graphics object base checks it
// (platform::ThreadAffinity).

#include "quotes/charts/KLineAddin.h"
#include "quotes/charts/minute/GPMinuteConfigAnalyzer.h"
#include "quotes/charts/minute/MinuteDays.h"
#include "quotes/charts/minute/MinuteInteraction.h"
#include "quotes/charts/minute/MinutePaint.h"
#include "quotes/charts/minute/MinuteScaling.h"
#include "widgets/frame/HQBaseWidget.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quotes::charts {

// Minute items of the data object.
enum TMinuteItem : std::int32_t {
    kMinPrice = 201,
    kMinAmount = 202,
    kMinVolume = 203,
    kMinAverage = 204,
    kMinChange = 205,
    kMinChangePercent = 206,
    kMinStrength = 221,
    kMinPosition = 267,
    kMinPositionInc = 268,
    kMinLeadIndex = 272,
    kMinSettle = 273,
};

// A day's quote record.
struct TMinuteDayRecord {
    double PrevClose = 0;
    double TodayHigh = 0;
    double TodayLow = 0;
    int Date = 0;  // yyyymmdd
};

// What the chart reads of its security: days are counted back from the
// latest (0).
class IMinuteDataSource {
public:
    virtual ~IMinuteDataSource() = default;
    virtual std::string SecurityID() = 0;
    virtual std::string SecurityName() = 0;
    // The quote layer's type name of the security (the scale
    // configuration's key).
    virtual std::string HQType() = 0;
    // A per-stock-type variable for the security; empty when not set.
    virtual std::string StockTypeVariable(std::string_view AName) = 0;
    // The security's own session (start and end of trading); false when
    // the type's configured scale applies.
    virtual bool OwnSessions(TDateTime& AStart, TDateTime& AEnd) = 0;
    // Real-time minute points held (0: no data yet).
    virtual int RealTimeLength() = 0;
    virtual void Prepare(std::int32_t AItem, int ADay) = 0;
    virtual std::span<const double> Series(std::int32_t AItem, int ADay) = 0;
    virtual TMinuteDayRecord DayRecord(int ADay) = 0;
    // The security's global real-time values; none without an item.
    virtual std::optional<TMinuteGlobalQuote> Global() = 0;
};

class IMinuteMarkers;
class TGPMinuteMain;
class TGPAreaStatObject;
class TMinuteSecuritySource;

class TGPMinute : public widgets::THQBaseWidget {
public:
    static constexpr int kLeftIndent = 55;
    static constexpr int kRightIndent = 56;
    static constexpr int kTopIndent = 22;
    static constexpr int kMinIndent = 30;

    TGPMinute();
    ~TGPMinute() override;

    std::string_view ClassName() const override { return "TGPMinute"; }
    int GetWidgetType() const override { return 10005; }

    // ---- data ----
    void SetSource(IMinuteDataSource* ASource) { m_src = ASource; }
    IMinuteDataSource* Source() const { return m_src; }
    // The shared scale configuration (the cache's); none: no time axis.
    void SetAnalyzer(ZrPtr<TGPMinuteConfigAnalyzer> AAnalyzer) { m_ConfigAnalyzer = std::move(AAnalyzer); }
    bool IsDataValid() const override;

    // ---- the widget base ----
    // Takes the index and IOPV data objects from the frame's data pool.
    void OnInitialize() override;
    // Leaving the page: a joined index and a subscribed IOPV are let go.
    void PreDestroy() override;
    void OnChangeCode() override;
    void OnDataUpdate(bool bSelfUpdate) override;
    void OnSizeChange() override;
    void PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;
    bool OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) override;
    bool OnKeyUp(std::uint16_t, std::int32_t) override { return false; }
    // "minute" opens the code's intraday page; no target goes to the default
    // page (with IsDoF5Action); other targets do nothing. Never handled.
    bool OnLButtonDblClk(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    // Walks the frame's current sector, up from the first to the last.
    bool OnMouseWheel(bool bUp) override;
    // Over the plot inside a container (a frame point): the point's day and
    // minute and the container's info box texts.
    bool OnMouseMove(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    // A press on a range's edge grabs it (ending a mouse box the base began);
    // otherwise a press in a container switches its cross-hair on.
    bool OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnLButtonUp(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    // Over a day of the plot in a container: the layout's context menu.
    bool OnRButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    // Creates the range-statistics panel, hidden, centred on the container.
    void OnFirstShow() override;
    void OnChangeVisible(bool bFireSource) override;
    void OnGlyphChange() override;
    TGPMinuteMain* Container() const { return m_pContainer; }
    // The end of a mouse box over the plot: the range under it, its
    // statistics and the script notice.
    void OnTrackBoxEnd(const gfx::Rect& rcBoxClient) override;
    // While the control list is locked, child controls are painted once the
    // last holder lets go.
    void PaintControls(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;

    // The code change's own steps: request flags, per-type switches, the
    // scale list, a full recomputation. Message text when the type has no
    // configured list (empty otherwise).
    std::string ChangeCode();
    // Refills every shown day and rescales; invalidates with AInvalidate.
    void ReDrawAllData(bool AInvalidate);
    // The days the next request asks for (day 0 always), marked asked for.
    std::vector<int> TakeDaysToRequest() { return m_days.TakeDaysToRequest(); }

    // ---- days ----
    bool AddMultiDayGlyph();
    bool DecMultiDayGlyph();
    int DayCount() const { return m_days.Count(); }
    const TMinuteDaySlot& DaySlot(int ADay) const { return m_days.Slot(ADay); }

    // ---- the minute axis ----
    const TScaleInfoList* ScaleList() const { return FScaleInfoList; }
    int ScaleCount() const { return FScaleCount; }
    std::string CycleToTimeText(int ACycle) const { return charts::CycleToTimeText(FScaleInfoList, ACycle); }
    int TimeTextToCycle(std::string_view AText) const { return charts::TimeTextToCycle(FScaleInfoList, AText); }

    // ---- overlays ----
    // The market index's data (its day 0); drawn while IsJoinIndex is set.
    // Without one handed in, the chart's own index data object is read.
    void SetIndexSource(IMinuteDataSource* ASource) { m_indexSrc = ASource; }
    bool IsJoinIndex() const { return m_bJoinIndex; }
    // On subscribes the index data object (once it has a code), even while
    // the page's requests are held; off unsubscribes it.
    void SetIsJoinIndex(bool v);
    // The overlays' data objects of the frame's data pool (none outside a
    // page frame or before OnInitialize).
    quotedata::IZrHQSecurityNew* IndexData() const { return m_iIndexData.get(); }
    quotedata::IZrHQSecurityNew* IOPVData() const { return m_iIOPVData.get(); }
    // Data objects of the overlays a variant draws besides these, whose
    // minutes the secondary request asks for too; none here.
    virtual std::vector<quotedata::IZrHQSecurityNew*> ExtraOverlayData() const { return {}; }
    // The overlay lines as the last recomputation filled them.
    const widgets::TMinuteLine& IndexLine() const { return m_lineIndexMinute; }
    const widgets::TMinuteLine& IOPVLine() const { return m_lineIOPVMinute; }
    // Points the index data object at a code and, when the overlay is on,
    // subscribes that code instead.
    void SetIndexCode(const std::string& ACode);
    // The index code of a security (its market's index), by default the
    // security manager's in the shared cache; empty when none.
    std::function<std::string(const std::string& code)> SecurityIndexCode;
    // The IOPV symbols of a security (related symbols of type 10), by
    // default the shared cache's related-symbol service.
    std::function<std::vector<std::string>(const std::string& code)> IOPVSymbols;
    bool HasIOPVSymbol() const { return !GetIOPVCode().empty(); }
    std::string GetIOPVCode() const;
    const widgets::TVirtualCoordinate& IndexMap() const { return m_vcIndexMinute; }
    // The fund's IOPV symbol's data (its day 0); drawn while the security
    // has one (the page frame's related symbols tell).
    void SetIOPVSource(IMinuteDataSource* ASource) { m_iopvSrc = ASource; }
    bool HasIOPV() const { return m_bHasIOPV; }
    void SetHasIOPV(bool v);
    const widgets::TVirtualCoordinate& IOPVMap() const { return m_vcIOPVMinute; }

    // ---- range statistics ----
    // Selects a range by its day slots and points; false (nothing kept)
    // when it is not accepted.
    bool SelectArea(TAreaRange ARange);
    // Selects the clock times (date-times; 0 keeps that end's point) within
    // the range's day slots; no script notice.
    void AcceptTime(double AStartTime, double AEndTime);
    // The range's start and end as date-times; 0 without data for the day.
    double AreaStartTime() const;
    double AreaEndTime() const;
    // The panel (none before the first show or outside a frame).
    TGPAreaStatObject* AreaStatObj() const;
    void HideAreaStat();
    // The format items of the security's market by column name (the frame's
    // format manager behind it); a column the market lacks shows by its
    // fallback pattern.
    void SetFormats(TFormatLookup AFormats) { FFormats = std::move(AFormats); }
    // The pixels of the range's start and end in their days; false when
    // either day is not shown.
    bool AreaEdgePixels(int& xs, int& xe) const;
    bool AreaEdgeGrabbed() const { return m_bAreaStatSelected; }
    const std::optional<TAreaStatistics>& AreaStatistics() const { return m_areaStats; }
    const TAreaRange& AreaRange() const { return m_area; }
    const std::string& s_OnNotifyAreaTime() const { return Fs_OnNotifyAreaTime; }
    void Set_s_OnNotifyAreaTime(const std::string& v) { Fs_OnNotifyAreaTime = v; }
    // The layout's write-only lock of the child-control list (counted).
    void SetLockVirtualControlList(bool v) { m_lockControls.Set(v); }
    bool ControlsLocked() const { return m_lockControls.Locked(); }
    int DeferredControlRepaints() const { return m_nControlRepaints; }

    // ---- test operations: each writes its arguments to the debug log ----
    int TestDword(std::uint32_t AArg1, int AArg2);
    double TestDouble(double AArg1, double AArg2, std::uint32_t AArg3);
    std::string TestString(const std::string& AArg1, double AArg2, std::uint32_t AArg3);

    // ---- what the last run computed ----
    const TMinuteScaleResult& Scale() const { return m_scale; }
    // The info-mine and research markers (none without their module).
    IMinuteMarkers* Markers() const { return m_markers.get(); }
    // The plot in object coordinates.
    const gfx::Rect& GlyphRect() const { return m_rcGlyph; }
    const TTrackPoint& TrackPoint() const { return m_track; }
    bool CleanData() const { return m_bCleanData; }
    // The information row's pieces for a day and point (-1: the last).
    std::vector<TMinuteInfoPiece> InfoRow(int ADay, int ACycle);
    const std::string& BottomInfoContent() const { return m_strBottomInfoContent; }

    // ---- layout attributes ----
    int MultiDays() const { return FMultiDays; }
    void SetMultiDays(int AValue);
    bool ShowMultiDay() const { return FShowMultiDay; }
    void SetShowMultiDay(bool v) { FShowMultiDay = v; }
    bool ShowGraduation() const { return FShowGraduation; }
    void SetShowGraduation(bool v);
    bool ShowPosition() const { return FShowPosition; }
    void SetShowPosition(bool v) { FShowPosition = v; }
    bool ShowLeadIndexLine() const { return FShowLeadIndexLine; }
    void SetShowLeadIndexLine(bool v) { FShowLeadIndexLine = v; }
    bool ShowFuturePrice() const { return FShowFuturePrice; }
    void SetShowFuturePrice(bool v) { FShowFuturePrice = v; }
    bool ShowVolumeOrAmount() const { return FShowVolumeOrAmount; }
    void SetShowVolumeOrAmount(bool v) { FShowVolumeOrAmount = v; }
    const std::string& OnDbClickSwitchPage() const { return FOnDbClickSwitchPage; }
    void SetOnDbClickSwitchPage(const std::string& v) { FOnDbClickSwitchPage = v; }
    bool IsDoF5Action() const { return FIsDoF5Action; }
    void SetIsDoF5Action(bool v) { FIsDoF5Action = v; }
    bool IsShowAreaObj() const { return FIsShowAreaObj; }
    void SetIsShowAreaObj(bool v) { FIsShowAreaObj = v; }
    bool SupportMouseWheel() const { return FSupportMouseWheel; }
    void SetSupportMouseWheel(bool v) { FSupportMouseWheel = v; }
    // Test attributes without effect.
    std::string StringProp = "TestProp中文支持";
    double FloatProp = 33.2;
    int IntProp = 10;
    bool ShowAvgLine() const { return FShowAvgLine; }
    bool ShowVolume() const { return FShowVolume; }
    bool ShowLingXian() const { return FShowLingXian; }

protected:
    // The scheme for widgets made without a frame (tests).
    void SetScheme(widgets::TColorMgrEx* AScheme) { m_ColorMgr = AScheme; }
    // ---- the variants' hooks ----
    // The information row above the plot.
    virtual void DrawInfoText(gfx::Canvas& dc);
    // The index and IOPV lines over the days.
    virtual void DrawOverlayLines(gfx::Canvas& dc);
    // Widens the days' price range before the price scale is set.
    virtual void AdjustPriceRange(double& AHigh, double& ALow) {
        (void)AHigh;
        (void)ALow;
    }
    // The bottom strip's height for the time labels.
    virtual void UpdateBottomOffset() { m_nMinuteLowestBottomOffset = FShowGraduation ? 17 : 0; }
    // The renderers' fonts and pens before the days are painted.
    virtual void ConfigRender(TMinutePaintState& AState) { (void)AState; }
    gfx::Color ColorOf(const char* AKey) const { return Scheme(AKey); }
    int m_nLeftIndent = kLeftIndent;
    int m_nRightIndent = kRightIndent;
    int m_nTopIndent = kTopIndent;
    int m_nMinIndent = kMinIndent;
    int m_nMinuteLowestBottomOffset = 0;
    int m_nPricePenWidth = 1;
    int m_nAveragePenWidth = 1;
    // The ordinary index line and the pen a variant gives it.
    widgets::TMinuteLine m_lineIndexMinute{nullptr};
    std::optional<gfx::Pen> m_penIndex;

private:
    void InitScaleConfig();
    void ApplyDays();
    void ReadDay(int ADay, TMinuteDayData& AOut);
    gfx::Color Scheme(const char* AKey) const;
    void DrawGraduation(gfx::Canvas& dc);
    void DrawAreaRange(gfx::Canvas& dc);
    // Validates the range and fills the statistics and panel.
    bool AcceptArea(TAreaRange ARange);
    void FillAreaStatistics();
    void NotifyAreaTime();
    // Hands the accepted range to the widgets AssocWidgetID names.
    void NotifyAssociatedAreaTime();
    double AreaTime(int ADay, int ACycle) const;
    bool HitAreaStatEdge(gfx::Point ptFrame);
    void DragAreaStat(gfx::Point ptFrame);
    void EndAreaStatDrag();
    std::string Format(std::string_view AColumn, std::string_view AFallback, double AValue) const;

    // The frame's data object as a source, unless a source was handed in.
    void BindDataObject();
    // The associated time control bars ("TGPTimeControlBar") show the
    // market's opening and closing times of the security.
    void NotifyTimeControlBars();

    // The overlays' sources: handed in, else the own data objects'.
    IMinuteDataSource* IndexSource() const;
    IMinuteDataSource* IOPVSource() const;
    // Subscribes (or drops) an overlay's data object through the frame's
    // adapter; true when it was subscribed.
    bool SubscribeOverlay(quotedata::IZrHQSecurityNew* AData, const std::vector<std::int32_t>& AItems, bool AOn);
    void ReleaseOverlays();
    // The code change's overlay steps: the index object takes the security's
    // index code, the IOPV object its first IOPV symbol.
    void BindOverlayCodes();

    IMinuteDataSource* m_src = nullptr;
    std::unique_ptr<TMinuteSecuritySource> m_secSrc;
    std::shared_ptr<quotedata::IZrHQSecurityNew> m_iIndexData;
    std::shared_ptr<quotedata::IZrHQSecurityNew> m_iIOPVData;
    std::unique_ptr<TMinuteSecuritySource> m_ownIndexSrc;
    std::unique_ptr<TMinuteSecuritySource> m_ownIOPVSrc;
    bool m_bIndexSubscribed = false;
    bool m_bIOPVSubscribed = false;
    IMinuteDataSource* m_indexSrc = nullptr;
    bool m_bJoinIndex = false;
    widgets::TVirtualCoordinate m_vcIndexMinute;
    IMinuteDataSource* m_iopvSrc = nullptr;
    bool m_bHasIOPV = false;
    widgets::TVirtualCoordinate m_vcIOPVMinute;
    widgets::TMinuteLine m_lineIOPVMinute{nullptr};
    TAreaRange m_area;
    std::optional<TAreaStatistics> m_areaStats;
    std::string Fs_OnNotifyAreaTime;
    std::uint32_t m_nAreaStatID = 0;  // the panel's id in the frame, 0 none
    gfx::Rect m_rcTrackBoxRect;
    bool m_bHasArea = false;
    bool m_bAreaStatSelected = false;
    bool m_bAreaStatSelLeft = false;
    TFormatLookup FFormats;
    TVirtualControlListLock m_lockControls;
    int m_nControlRepaints = 0;
    TGPMinuteMain* m_pContainer = nullptr;
    ZrPtr<TGPMinuteConfigAnalyzer> m_ConfigAnalyzer;
    const TScaleInfoList* FScaleInfoList = nullptr;
    int FScaleCount = 0;
    TMinuteDays m_days;
    std::array<std::unique_ptr<TMinuteDayLines>, TMinuteDays::kMaxDays> m_lines;
    std::vector<TMinuteDayData> m_dayData;
    TMinuteScaleResult m_scale;
    gfx::Rect m_rcGlyph;
    TTrackPoint m_track;
    std::string m_strBottomInfoContent;
    bool m_bCleanData = true;
    bool m_bCodeChanged = true;

    int FMultiDays = 1;
    bool FShowMultiDay = true;
    bool FShowGraduation = false;
    bool FShowPosition = false;
    bool FShowLeadIndexLine = false;
    bool FShowFuturePrice = false;
    bool FShowVolumeOrAmount = true;
    bool FShowAvgLine = true;
    bool FShowVolume = true;
    bool FShowLingXian = false;
    bool FIsDoF5Action = true;
    bool FIsShowAreaObj = true;
    bool FSupportMouseWheel = true;
    std::string FOnDbClickSwitchPage;
    std::unique_ptr<IMinuteMarkers> m_markers;
};

}  // namespace quotes::charts
