#pragma once

// The intraday indicator panes under the intraday chart: TGPMinuteIndex
// ("MINUTEINDEX", widget type 10006) shows one of the six minute indicator
// items (fund flow, fund contest, trade counts, bid/ask willingness, volume
// ratio, buy/sell force) lined up with the chart's days; its title row
// follows the chart's cross-hair. TGPMinuteIndexContainer
// ("MINUTEINDEXCONTAINER", widget type 10101) is the tab strip that
// switches the panes, with a custom tab that keeps each pane's own choice.
// Main thread only; the graphics object base checks it
// (platform::ThreadAffinity).

#include "quotes/charts/minute/MinuteIndexRules.h"
#include "quotes/charts/minute/UGPMinute.h"
#include "widgets/frame/HQBaseWidget.h"
#include "widgets/tabs/TabContainers.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace widgets {
class TUGPBitmapButton;
}

namespace quotes::charts {

class TGPMinuteIndexContainer;
class TMinuteSecuritySource;

class TGPMinuteIndex : public widgets::THQBaseWidget {
public:
    TGPMinuteIndex();
    ~TGPMinuteIndex() override;

    std::string_view ClassName() const override { return "TGPMinuteIndex"; }
    int GetWidgetType() const override { return 10006; }

    // A source handed in (tests) wins over the widget's data object, which
    // a code change binds otherwise.
    void SetSource(IMinuteDataSource* ASource) { m_src = ASource; }
    // The strip that switches this pane (set by the strip).
    void SetStrip(TGPMinuteIndexContainer* AStrip) { m_strip = AStrip; }
    // The close button hides the pane; the strip picks the next selection.
    void OnClickedCloseButton(widgets::TGPVirtualControl* sender, gfx::Point ptMouse) override;
    // With the close button shown, the first show adds the info button; a
    // click on it explains the current indicator.
    void OnFirstShow() override;
    void OnClickedIndicaInfoButton(widgets::TGPVirtualControl* sender, gfx::Point ptMouse) override;
    // The info button's 10 x 10 box left of the close box (object
    // coordinates).
    gfx::Rect InfoButtonRect() const;
    // Null before the first show or without a close button.
    widgets::TUGPBitmapButton* InfoButton() const { return m_btnInfo; }
    // The intraday chart whose days and plot the pane follows (it must
    // outlive the pane); without one, the layout's associated chart.
    void SetChart(TGPMinute* AChart) { m_chart = AChart; }
    TGPMinute* Chart() const;
    void SetAnalyzer(ZrPtr<TGPMinuteConfigAnalyzer> AAnalyzer) { m_ConfigAnalyzer = std::move(AAnalyzer); }
    // The formats of the axis labels and the title's values, by the item's
    // format name; the frame's for the shown security's market until a
    // caller hands in its own.
    void SetFormats(TFormatLookup AFormats) { FFormats = std::move(AFormats); }

    void OnChangeCode() override;
    void OnDataUpdate(bool bSelfUpdate) override;
    void OnSizeChange() override;
    void PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;

    // The code change's own steps; the message text when the security's type
    // has no scale list (empty otherwise).
    std::string ChangeCode();
    // Reads the current item's series of today.
    void LoadData();
    // The plot and the maps of the chart's days.
    void Layout();
    // The title row for the chart's day and minute (a minute past a line's
    // data shows its last).
    void UpdateInfoText(int nIndex, int nCycle);
    const std::string& TitleText() const { return m_strTitle; }

    // ---- attributes ----
    std::uint32_t CurIndexType() const { return FCurIndexType; }
    // An unknown type leaves the pane as it is.
    void SetCurIndexType(std::uint32_t AType);
    std::uint32_t DefIndexType() const { return FDefIndexType; }
    void SetDefIndexType(std::uint32_t v) { FDefIndexType = v; }
    bool IsSelected() const { return FIsSelected; }
    void SetIsSelected(bool v) { FIsSelected = v; }
    bool IsDoF5Action = true;

    // ---- what the last run computed ----
    const TMinuteIndexItemDef* CurItem() const { return m_CurIndexItem; }
    bool HaveData() const { return m_bHaveData; }
    const TMinuteIndexRange& Range() const { return m_range; }
    const gfx::Rect& GlyphRect() const { return m_rcGlyph; }
    const std::vector<std::vector<double>>& Values() const { return m_values; }

protected:
    void SetScheme(widgets::TColorMgrEx* AScheme) { m_ColorMgr = AScheme; }

private:
    gfx::Color Scheme(const char* AKey) const;
    const quotedata::TZrHQFormatItem* ItemFormat() const;
    void BindDataObject();
    // The current item's data items become the widget's subscription; a
    // shown pane subscribes them and asks for the item's history.
    void SubscribeItem();

    IMinuteDataSource* m_src = nullptr;
    TFormatLookup FFormats;
    std::unique_ptr<TMinuteSecuritySource> m_secSrc;  // over the data object
    TGPMinute* m_chart = nullptr;
    TGPMinuteIndexContainer* m_strip = nullptr;
    widgets::TUGPBitmapButton* m_btnInfo = nullptr;  // a control of the pane, freed with it
    ZrPtr<TGPMinuteConfigAnalyzer> m_ConfigAnalyzer;
    const TScaleInfoList* m_ScaleInfoList = nullptr;
    int m_ScaleCount = 0;
    const TMinuteIndexItemDef* m_CurIndexItem = nullptr;
    std::vector<std::vector<double>> m_values;  // by line of the item
    std::vector<widgets::TVirtualCoordinate> m_maps;
    TMinuteIndexRange m_range{0, 100};
    gfx::Rect m_rcGlyph;
    bool m_bHaveData = false;
    std::string m_strTitle;
    std::uint32_t FCurIndexType = 0;
    std::uint32_t FDefIndexType = 0;
    bool FIsSelected = false;
};

class TGPMinuteIndexContainer : public widgets::TCustomTabContainer {
public:
    static constexpr std::uint32_t kCustomTab = 0;

    TGPMinuteIndexContainer();

    std::string_view ClassName() const override { return "TGPMinuteIndexContainer"; }
    // The first show takes the panes under the strip's own container (when
    // none were handed in), builds the tabs and selects the selected pane's.
    void OnFirstShow() override;
    int GetWidgetType() const override { return 10101; }

    // The panes the strip switches (the layout's associated panes).
    void SetPanes(std::vector<TGPMinuteIndex*> APanes);
    const std::vector<TGPMinuteIndex*>& Panes() const { return m_panes; }

    // Builds the tabs from ShowIndexsConfig: the custom tab first when there
    // is more than one.
    void InitTabs();
    // The first show: the saved custom state into the panes' statuses and
    // the current tab.
    void FirstShow();
    void OnSelPage(std::uint32_t dwID) override;

    // The tab whose caption is exactly the text; false when none.
    bool SwitchIndex(const std::string& ACaption);
    // The selected pane shows the type, every other pane hides.
    void NotifyIndexSetCurIndexType(std::uint32_t AIndexType);

    const std::string& ShowIndexsConfig() const { return FShowIndexsConfig; }
    void SetShowIndexsConfig(const std::string& v) { FShowIndexsConfig = NormalizeShowIndexsConfig(v); }
    // Saved per pane: "visible,type;" (-1 for true).
    std::string CustomTabStatus() const { return FormatCustomTabStatus(m_arrCustomIndexStatus); }
    void SetCustomTabStatus(const std::string& v) { FCustomTabStatus = v; }
    bool IsCustomTabSelected() const { return FIsCustomTabSelected; }
    void SetIsCustomTabSelected(bool v) { FIsCustomTabSelected = v; }
    const std::vector<TMinuteIndexTab>& Tabs() const { return m_arrIndexInfos; }

    // Adds an indicator pane of the type (the layout's write-only AddIndex
    // and the indicator menu), then lays the panes out again.
    void AddIndex(std::int32_t AType);
    // The indicator menu of the custom tab: one entry per configured tab,
    // its command the indicator's type.
    std::vector<widgets::TMenuItem> IndexMenu() const;
    // A click on the current custom tab opens the indicator menu at the
    // point; a click on another tab selects it.
    bool OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    // A pane closed by its button: a selected one hands the selection to the
    // first visible pane; with none visible no tab is current (the custom
    // tab stays).
    void OnPaneClosed(TGPMinuteIndex* APane, bool AWasSelected);

protected:
    // A caption with "▲" on a horizontal strip: the text in the highlight
    // colour and the arrow in the arrow colour two pixels after it.
    void DrawTabText(gfx::Canvas& dc, const gfx::Rect& rcDraw, const widgets::CustomTabData* pData) override;

private:
    TGPMinuteIndex* SelectedPane() const;
    void SaveCustomStatus();

    std::vector<TGPMinuteIndex*> m_panes;
    std::vector<TCustomIndexStatus> m_arrCustomIndexStatus;
    std::vector<TMinuteIndexTab> m_arrIndexInfos;
    bool FIsCustomTabSelected = false;
    std::string FCustomTabStatus;
    std::string FShowIndexsConfig = "MF,MBET,BIG,BR,VOLUMEDIV";
};

}  // namespace quotes::charts
