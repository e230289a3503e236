#pragma once

// TGPKLineIndex: one indicator pane under a candlestick chart
// ("KLINEINDEX"). It shows one indicator kind (1 to 45) of its own catalogue
// bar by bar in the price pane's columns: its value range, axis, title line
// and lines, and asks for history when bars nobody has seen come into view.
// Main thread only; the graphics object base checks it
// (platform::ThreadAffinity).

#include "quotes/charts/IndexPaneRules.h"
#include "quotes/charts/IndexTitle.h"
#include "quotes/charts/UGPKLineBase.h"
#include "widgets/chart/VirtualCoordinate.h"
#include "widgets/commands/HQChartIntf.h"
#include "widgets/dialogs/SettingsModels.h"

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace widgets {
class TUGPBitmapButton;
class TGPVirtualControl;
class TIndexKLine;
class TIndexManager;
class TIndexItem;
class TKLineCoordinateRender;
}  // namespace widgets

namespace quotedata {
class TZrHQFormatItem;
}

namespace quotes::charts {

struct TVisibleBars;
struct TValueRange;

class TGPKLine;
class IKLineUserLineLayer;

class TGPKLineIndex : public TGPKLineBase, public widgets::IIndicatorPane, public widgets::IIndicatorPreview {
public:
    TGPKLineIndex();
    ~TGPKLineIndex() override;

    std::string_view ClassName() const override { return "TGPKLineIndex"; }
    int GetWidgetType() const override { return static_cast<int>(widgets::kWidgetIndicatorPane); }

    void OnInitialize() override;
    void PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;
    void OnChangeCode() override;

    void InitAddinData() override;
    gfx::Rect GetGlyphRect() const override { return m_rcGlyph; }
    bool PrepareData() override;
    void RecalcAllDrawData() override;
    void Refresh(bool bNoRecalc) override;
    // The answers to the pane's own requests (another security's bars, its
    // kind's history) come here, not to the price pane.
    void OnDataUpdate(bool bSelfUpdate) override;
    void UpdateInfoText(int nCycle, bool bInvalidate) override;
    void OnChangeCycle(int nCycle) override;
    // The format items of the security's market by column name; kind 34's
    // title values take its "Amount" format.
    void SetFormats(std::function<const quotedata::TZrHQFormatItem*(std::string_view)> AFormats) {
        FFormats = std::move(AFormats);
    }

    double HighestValue() const override { return m_dHighest; }
    double LowestValue() const override { return m_dLowest; }
    const widgets::KDataArray& KLineData() const override;

    // ---- IIndicatorPane ----
    std::int32_t IndexType() override { return FIndexType; }
    void SetIndexType(std::int32_t AType) override;
    // Volume kinds open the MA settings for their averages.
    void OnModifyParam() override;
    bool PaneVisible() override { return GetVisible(); }

    // ---- the settings forms' previews (KLinePreviews.cpp) ----
    // Every pane of the container showing kind AIndexId: the first line of
    // the kind takes parameter AParamIndex = AValue and a shown pane redraws.
    void AfterParamEdited(std::int32_t AIndexId, std::int32_t AParamIndex, std::int32_t AValue) override;
    // The same on line ALine, which is then shown or hidden.
    void AfterParamEdited(std::int32_t AIndexId, std::int32_t ALine, std::int32_t AParamIndex, std::int32_t AValue,
                          bool AVisible);
    // Switches this pane to the kind (not while locked), keeping its lines.
    void ChangeIndexType(std::int32_t AIndexId) override;

    // ---- user drawing lines (KLineIndexLines.cpp) ----
    // While the price pane's drawing mode is on, presses, moves and releases
    // in the line area place and drag this pane's lines with the price
    // pane's tool; a double click edits a text mark, a right click offers
    // the line's menu.
    bool OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnLButtonUp(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnMouseMove(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnLButtonDblClk(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnRButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    // The pane's own side of the mouse (KLineIndexMouse.cpp): a press
    // focuses the pane (not a volume pane), keys go on to the price pane, a
    // right click opens the price pane's menu, a double click switches the
    // page, the track box zooms the price pane and the close and help
    // buttons close the pane and show the indicator's help.
    void OnGetFocus() override;
    void OnChangeVisible(bool bFireSource) override;
    void OnTrackBoxEnd(const gfx::Rect& rcBoxClient) override;
    gfx::Rect GetValidMouseTrackBoxRange() const override;
    void OnFirstShow() override;
    void OnSizeChange() override;
    void OnClickedCloseButton(widgets::TGPVirtualControl* sender, gfx::Point ptMouse) override;
    void OnClickedIndicaInfoButton(widgets::TGPVirtualControl* sender, gfx::Point ptMouse) override;
    bool CanModifyParam() const override;
    // The right value box: the value at the row of a frame point.
    void UpdateInfoContentByPoint(gfx::Point ptMouse);
    // A 10 x 10 button left of the right strip, two rows below the top.
    gfx::Rect GetIndicaInfoButtonRect() const;
    widgets::TUGPBitmapButton* HelpButton() const { return m_btnHelp; }
    // The lines' area: the pane less its title rows and the right strip.
    gfx::Rect UserLineRect() const;
    // The bar under a column (the price pane's columns) and the value of a row.
    int BarAtX(int x) const;
    double ValueAtY(int y) const;
    // The lines' coordinates: the price pane's bars across, this pane's
    // values up.
    widgets::TVirtualCoordinate& UserLineVC() { return m_vcLines; }
    // The lines of this pane's kind (null without the line target).
    IKLineUserLineLayer* UserLines();
    // The lines of the security, cycle and kind from their file.
    void LoadUserLine();
    // The other panes of this kind take the lines this pane changed.
    void ShareUserLinesWithTwins();

    std::int32_t IndexType() const { return FIndexType; }
    // ---- layout attributes ----
    bool IsDoF5Action() const { return FIsDoF5Action; }
    void SetIsDoF5Action(bool v) { FIsDoF5Action = v; }
    bool IsShowHelpBtn() const { return FIsShowHelpBtn; }
    void SetIsShowHelpBtn(bool v) { FIsShowHelpBtn = v; }
    const std::string& NoUse() const { return FNoUse; }
    void SetNoUse(const std::string& v) { FNoUse = v; }
    const std::string& AttachKLine() const { return FAttachKLine; }
    // Hands the code to the kind's overlay add-in; empty refreshes the pane.
    void SetAttachKLine(const std::string& v);
    void SetHighestValue(double v) { m_dHighest = v; }
    void SetLowestValue(double v) { m_dLowest = v; }
    // The price pane's download dates; "0" without one.
    std::string StartDate() const;
    std::string EndDate() const;
    // Whether this pane is the container's focused pane.
    bool HasPaneFocus() const;
    bool LockIndex() const { return m_bLockIndex; }
    void SetLockIndex(bool v) { m_bLockIndex = v; }
    // Closes the pane unless it is locked to a kind other than volume.
    bool ClosePane();
    // The security the kind compares with ("HSAHP.HI" for kind 35).
    const std::string& AttachCode() const { return m_strAttachCode; }
    // The overlay add-ins of the pane take the attached code (KLineAddinHooks.cpp).
    void HandAttachCodeToAddins();
    // The catalogue item shown; null for a kind outside 1 to 45.
    widgets::TIndexItem* Item() const;
    const widgets::TVirtualCoordinate& VC() const { return m_vc; }
    // The title: the kind's name and each line's value at the bar.
    const std::string& TitleText() const { return m_strTitle; }

protected:
    // The variants' hooks: the volume axis's reference lines for a top
    // value, and the fonts, offsets and line style they set up.
    virtual std::vector<double> SetVolumeRefLines(double L) const;
    // The label font (GDI manager id) and grid colour key of the value axis.
    void SetCoordStyle(int labelFont, const char* gridKey);
    // The title line: its rows of the plot, drawn over the lines.
    gfx::Rect InfoStripRect() const override;
    void DrawInfoStrip(gfx::Canvas& dc) override;
    int m_nTitleFont = 4;
    // Plot offsets over the indicator's own (-1: the indicator's).
    int m_nTopOffset = -1;
    int m_nBottomOffset = -1;
    bool m_bDrawRiseRange = false;
    void ClearTitle() {
        m_title.clear();
        m_strTitle.clear();
    }

private:
    TGPKLine* PricePane() const;
    // Moves the container's focus here (not for a volume pane).
    void TakeContainerFocus();
    // The data of a line: its own security's (kinds 41-44, aligned to this
    // security's bars), else the pane's; null for an unknown security.
    IKLineDataSource* LineSource(const widgets::TIndexKLine& line);
    // The line's item from its source, one value per bar of this security.
    std::span<const double> LineSeries(const widgets::TIndexKLine& line, std::int32_t item);
    std::int32_t LineDataStart(const widgets::TIndexKLine& line, std::int32_t item);
    // Asks for the other securities' history and subscribes them.
    void SubscribeOtherSecurities();
    // The date ranges (start, end; end "0" is today) of an other security's
    // bars to ask for.
    std::vector<std::pair<std::string, std::string>> OtherSecurityRanges(IKLineDataSource& AOther);
    // The lines' user-line part of the mouse (KLineIndexLines.cpp).
    bool UserLineButtonDown(gfx::Point ptMouse, bool r);
    bool UserLineDoubleClick(gfx::Point ptMouse);
    bool UserLineRightClick(gfx::Point ptMouse);
    void FillLines(TGPKLine& price);
    // The lines' coordinates after a recalculation, their file when the
    // security, cycle or kind changed, and their bars.
    void BindUserLines(TGPKLine& price);
    // Room for the letters of buy/sell signal lines (KLineSignalRange.cpp).
    void WidenForSignalLines(const TVisibleBars& view, TValueRange& range);

    std::int32_t FIndexType = 1;
    bool FIsDoF5Action = true;
    bool FIsShowHelpBtn = false;
    std::string FNoUse;
    std::string FAttachKLine;
    widgets::TUGPBitmapButton* m_btnHelp = nullptr;
    // The other securities' data by code, and their series aligned to this
    // security's dates (rebuilt when either changes).
    struct TOtherSecurity;
    std::map<std::string, std::unique_ptr<TOtherSecurity>> m_others;
    std::function<const quotedata::TZrHQFormatItem*(std::string_view)> FFormats;
    std::unique_ptr<widgets::TIndexManager> m_indexMgr;
    widgets::TVirtualCoordinate m_vc;
    widgets::TVirtualCoordinate m_vcLines;
    std::unique_ptr<IKLineUserLineLayer> m_userLines;
    // The security, cycle and kind the lines were loaded for.
    std::string m_strLinesCode;
    int m_nLinesCycle = 0;
    std::int32_t m_nLinesKind = 0;
    std::unique_ptr<widgets::TKLineCoordinateRender> m_coord;
    double m_dHighest = 10, m_dLowest = 0;
    TIndexRequestTracker m_requests;
    std::string m_strAttachCode;
    std::vector<TTitlePiece> m_title;
    std::string m_strTitle;  // the pieces' texts
};

}  // namespace quotes::charts
