/*
 * Shows minute indicators in panes below one another's control of a tab strip, with a pane
 * borrowing its horizontal geometry from the intraday chart so that the minutes line up. In a
 * pane, the indicator type selects the item whose lines are loaded for day 0, laid out against the
 * chart's day columns and then painted. The strip holds the list of panes and one selected pane:
 * an ordinary tab shows its indicator in that pane alone, while the custom tab restores a saved
 * arrangement of several. Panes report back to the strip when they are closed, so the strip must
 * be given to them through SetPanes first.
 */
#include "quotes/charts/minute/UGPMinuteIndex.h"

#include "quotedata/indicators/UIndexCfgMgr.h"
#include "quotes/charts/minute/MinuteDialogs.h"
#include "quotes/charts/minute/MinuteRender.h"
#include "quotes/charts/minute/MinuteSecuritySource.h"
#include "widgets/UGdiMgr.h"
#include "widgets/frame/GPButton.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/indicators/IIndicatorSettingsSource.h"
#include "widgets/pageframe/GraphicsFrameEx.h"
#include "widgets/uColorMgrEx.h"

#include <algorithm>
#include <functional>

namespace quotes::charts {

namespace {

// Two trailing spaces take the place of the arrow in the switched-off caption. DrawTabText
// recognises the switched-on state by the arrow character itself.
constexpr const char* kCustomCaption = "指标  ";
constexpr const char* kCustomCaptionOn = "指标▲";

}  // namespace

// ---- the pane ------------------------------------------------------------------

TGPMinuteIndex::TGPMinuteIndex() {
    // This switch also decides whether OnFirstShow creates the info button.
    SetShowCloseButton(true);
    // As the price pane: a full repaint goes onto the window, no kept copy.
    SetPaintsBkgndStraight(true);
    FFormats = [this](std::string_view AName) -> const quotedata::TZrHQFormatItem* {
        auto* frame = dynamic_cast<widgets::TGraphicsFrameEx*>(ParentFrame());
        return frame && m_src ? frame->GetFormatItem(m_src->SecurityID(), AName) : nullptr;
    };
}

const quotedata::TZrHQFormatItem* TGPMinuteIndex::ItemFormat() const {
    // Null means there is no lookup, no chosen item or no format under that name; the title then
    // falls back to "%.2f".
    return FFormats && m_CurIndexItem ? FFormats(m_CurIndexItem->FormatName) : nullptr;
}

TGPMinuteIndex::~TGPMinuteIndex() = default;

void TGPMinuteIndex::OnClickedCloseButton(widgets::TGPVirtualControl*, gfx::Point) {
    // The selection is noted before the pane hides. The strip is told only afterwards, because it
    // searches for panes that are still visible and must not find this one.
    const bool wasSelected = FIsSelected;
    SetVisible(false);
    if (m_strip)
        m_strip->OnPaneClosed(this, wasSelected);
}

IMinuteDialogs*& MinuteDialogs() {
    // The returned reference is to the stored pointer itself, so assigning through it installs the
    // dialogs for all panes. It starts as null, and users have to test it.
    static IMinuteDialogs* dialogs = nullptr;
    return dialogs;
}

namespace {

// The explanation's name of a minute indicator.
std::string MinuteIndicaName(std::uint32_t AType) {
    switch (AType) {
        case 51:
            return "资金流向";
        case 52:
            return "资金博弈";
        case 53:
            return "成交单数";
        case 54:
            return "多空意愿";
        case 55:
            return "量比";
        case 56:
            return "买卖力道";
        default:
            return {};
    }
}

}  // namespace

// A 10 by 10 square near the top right, measured from the right edge: at a width of 500 it spans x
// 432 to 442. It has to be recomputed whenever the width changes, which OnSizeChange does.
gfx::Rect TGPMinuteIndex::InfoButtonRect() const { return {Width() - 68, 2, Width() - 58, 12}; }

void TGPMinuteIndex::OnFirstShow() {
    Thread().check();
    THQBaseWidget::OnFirstShow();
    // The existing button is the guard against creating a second one if this runs again.
    if (!ShowCloseButton() || m_btnInfo)
        return;
    m_btnInfo = new widgets::TUGPBitmapButton(this);
    m_btnInfo->SetRect(InfoButtonRect());
    m_btnInfo->SetShowHandCursor(true);
    if (widgets::TGraphicsFrame* frame = ParentFrame())
        m_btnInfo->Images = frame->GetImageList("m_imgIndexHelp");
    m_btnInfo->OnButtonClicked = [this] { OnClickedIndicaInfoButton(m_btnInfo, {}); };
}

void TGPMinuteIndex::OnClickedIndicaInfoButton(widgets::TGPVirtualControl* sender, gfx::Point ptMouse) {
    THQBaseWidget::OnClickedIndicaInfoButton(sender, ptMouse);
    IMinuteDialogs* dialogs = MinuteDialogs();
    if (!dialogs || !m_CurIndexItem)
        return;
    // The help texts are the frame's indicator settings' for the type.
    const auto* settings = dynamic_cast<const widgets::IIndicatorSettingsSource*>(ParentFrame());
    const indicators::TIndexCfgMgr* cfg = settings ? settings->IndexCfgMgr() : nullptr;
    const indicators::TIndexCfgParam* help =
        cfg ? cfg->GetItem(static_cast<std::int32_t>(m_CurIndexItem->IndexType)) : nullptr;
    // The dialog opens even without settings or an entry for the type; the help texts are then
    // empty.
    dialogs->ShowIndicaInfo(MinuteIndicaName(m_CurIndexItem->IndexType), help ? help->InfoSummary : std::string(),
                            help ? help->InfoFunction : std::string(), help ? help->InfoRule : std::string());
    if (widgets::TGraphicsFrame* frame = ParentFrame())
        frame->SetMyFocus();
}

gfx::Color TGPMinuteIndex::Scheme(const char* AKey) const {
    const gfx::Color* slot = m_ColorMgr ? m_ColorMgr->colorSlot(AKey) : nullptr;
    return slot ? *slot : 0;
}

TGPMinute* TGPMinuteIndex::Chart() const {
    // A chart set directly wins. Otherwise the first associated widget that really is a TGPMinute
    // is used, and null is a normal result that Layout and PaintBkgnd handle.
    if (m_chart)
        return m_chart;
    if (const auto found = GetAssocWidget("TGPMinute"))
        for (THQBaseWidget* w : *found)
            if (auto* chart = dynamic_cast<TGPMinute*>(w))
                return chart;
    return nullptr;
}

void TGPMinuteIndex::SetCurIndexType(std::uint32_t AType) {
    Thread().check();
    const TMinuteIndexItemDef* item = FindMinuteIndexItem(AType);
    // An unknown type or the current one changes nothing, so repeated calls cost no reload and
    // send no request.
    if (!item || AType == FCurIndexType)
        return;
    FCurIndexType = AType;
    // The old values go before the item is replaced. PaintBkgnd uses their index to pick a line of
    // the current item, so values left from an item with more lines would run past the end of the
    // new one.
    m_values.clear();
    m_bHaveData = false;
    m_CurIndexItem = item;
    UpdateInfoText(0, -1);
    SubscribeItem();
    // A hidden pane takes over the type, title and data list but neither loads nor lays out here.
    if (GetVisible()) {
        LoadData();
        Layout();
    }
}

void TGPMinuteIndex::SubscribeItem() {
    // The data list follows the item even while the pane is hidden. Subscribing and requesting
    // wait for a visible pane with a frame and a source.
    m_DataList.assign(m_CurIndexItem->DataItems.begin(), m_CurIndexItem->DataItems.end());
    ReInitDataListIndex();
    if (!GetVisible() || !ParentFrame() || !m_src)
        return;
    Resubscribe();
    FireRequest();
}

void TGPMinuteIndex::BindDataObject() {
    Thread().check();
    // A source that did not come from m_secSrc was handed in from outside and is left in place.
    if (m_src && m_src != m_secSrc.get())
        return;
    if (!BindFrameSecuritySource(*this, m_secSrc))
        return;
    m_src = m_secSrc.get();
    if (!m_ConfigAnalyzer)
        if (const ZrPtr<IZrCache> cache = MinuteAppCache())
            m_ConfigAnalyzer = TGPMinuteConfigAnalyzer::InitInstance(cache.get());
}

void TGPMinuteIndex::OnChangeCode() {
    Thread().check();
    THQBaseWidget::OnChangeCode();
    BindDataObject();
    // A type the scale configuration lacks is said once per code, on the frame.
    const std::string missing = ChangeCode();
    if (!missing.empty() && ParentFrame())
        widgets::ShowFrameMessage(ParentFrame(), missing);
}

std::string TGPMinuteIndex::ChangeCode() {
    if (!m_src || m_src->SecurityID().empty())
        return {};
    // The lookup goes into locals, so a market type without a scale leaves the previous list and
    // count untouched as a pair.
    std::int32_t count = 0;
    const TScaleInfoList* list = m_ConfigAnalyzer ? m_ConfigAnalyzer->GetScaleConfig(m_src->HQType(), count) : nullptr;
    if (!list)
        return "分时刻度配置 MinuteConfig.xml 没有对应的" + m_src->HQType() + "类型";
    m_ScaleInfoList = list;
    m_ScaleCount = count;
    // The default type applies only while no item has been chosen, so a later code change keeps
    // the user's indicator.
    if (!m_CurIndexItem && FDefIndexType)
        SetCurIndexType(FDefIndexType);
    m_values.clear();
    m_bHaveData = false;
    if (GetVisible()) {
        LoadData();
        Layout();
    }
    return {};
}

void TGPMinuteIndex::OnDataUpdate(bool bSelfUpdate) {
    Thread().check();
    THQBaseWidget::OnDataUpdate(bSelfUpdate);
    // The order matters: the title reads the values just loaded, and the layout takes its value
    // range from them.
    LoadData();
    // The title shows the latest minute until the cross-hair picks another.
    UpdateInfoText(0, -1);
    Layout();
}

void TGPMinuteIndex::LoadData() {
    Thread().check();
    // Returning here keeps the values already held, because nothing has been cleared yet.
    if (!m_src || m_src->RealTimeLength() <= 0 || !m_CurIndexItem)
        return;
    m_bHaveData = false;
    // There is one entry for each line of the item, even if it stays empty, so an index means the
    // same line in both lists.
    m_values.assign(m_CurIndexItem->Lines.size(), {});
    for (const TMinuteIndexLineDef& line : m_CurIndexItem->Lines)
        m_src->Prepare(static_cast<std::int32_t>(line.CycleDataId), 0);
    for (std::size_t l = 0; l < m_CurIndexItem->Lines.size(); ++l) {
        const std::span<const double> s =
            m_src->Series(static_cast<std::int32_t>(m_CurIndexItem->Lines[l].CycleDataId), 0);
        m_values[l].assign(s.begin(), s.end());
        // A single line with minutes is enough for the pane to count as having data.
        m_bHaveData = m_bHaveData || !s.empty();
    }
}

void TGPMinuteIndex::OnSizeChange() {
    THQBaseWidget::OnSizeChange();
    if (m_btnInfo)
        m_btnInfo->SetRect(InfoButtonRect());
    Layout();
}

void TGPMinuteIndex::Layout() {
    TGPMinute* chart = Chart();
    // Without a scale, a chart or an item the previous maps stay as they are, and no repaint is
    // requested.
    if (!m_ScaleInfoList || !chart || !m_CurIndexItem)
        return;
    // Object coordinates; the chart's columns move over by the two objects'
    // distance.
    const int dx = chart->GetControlRect().left - GetControlRect().left;
    const gfx::Rect plot = chart->GlyphRect().offset(dx, 0);
    // The top 21 pixels are kept for the title row, and one pixel is left free at the bottom.
    m_rcGlyph = {plot.left, 21, plot.right, Height() - 1};
    // Without data a range of 0 to 100 stands in, so the maps can still be built and the grid
    // drawn.
    m_range = m_bHaveData ? MinuteIndexValueRange(m_values, m_CurIndexItem->ShowZeroLine) : TMinuteIndexRange{0, 100};
    const std::size_t days = std::min<std::size_t>(chart->Scale().Days.size(), TMinuteDays::kMaxDays);
    m_maps.resize(days);
    for (std::size_t d = 0; d < days; ++d) {
        // The column is a copy, so shifting it leaves the chart's own coordinates alone. Only its
        // left edge moves; width and height stay.
        widgets::TVirtualCoordinate column = chart->Scale().Days[d].vcMinute;
        column.SetMapOfWindow(column.WindowXMin() + dx, column.WindowYMax(), column.WindowXMax() - column.WindowXMin(),
                              column.WindowYMax() - column.WindowYMin());
        MinuteIndexMap(m_maps[d], column, m_rcGlyph, m_ScaleCount, m_range, false);
    }
    SetHasPaintedBkgnd(false);
    Invalidate(false);
}

void TGPMinuteIndex::UpdateInfoText(int nIndex, int nCycle) {
    Thread().check();
    if (!m_CurIndexItem) {
        m_strTitle.clear();
        return;
    }
    m_strTitle = m_CurIndexItem->Caption;
    // Any index other than 0 gets the bare caption, since LoadData reads values for day 0 only.
    if (nIndex != 0)
        return;
    const std::vector<int> minutes = MinuteIndexTitleMinutes(m_values, nCycle);
    for (std::size_t l = 0; l < minutes.size() && l < m_CurIndexItem->Lines.size(); ++l) {
        // A negative minute means the line has no value to show, and it is left out of the title.
        if (minutes[l] < 0)
            continue;
        m_strTitle += std::string(" ") + m_CurIndexItem->Lines[l].Caption + " " +
                      FormatByItem(ItemFormat(), "%.2f", m_values[l][static_cast<std::size_t>(minutes[l])]);
    }
}

void TGPMinuteIndex::PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect&) {
    dc.fillRect(rcRect, gfx::Brush::solid(Scheme("HQC_BACKGD")));
    TGPMinute* chart = Chart();
    // The background is already filled at this point, so an unready pane appears empty. The maps
    // stay empty until a layout has succeeded.
    if (!m_src || m_src->RealTimeLength() <= 0 || !m_ScaleInfoList || !m_CurIndexItem || !chart || m_maps.empty())
        return;
    const gfx::CanvasState saved = dc.saveState();
    for (std::size_t d = 0; d < m_maps.size(); ++d) {
        const TMinuteDaySlot& slot = chart->DaySlot(static_cast<int>(d));
        TMinuteIndexRender r(m_ColorMgr);
        r.VC = &m_maps[d];
        r.ScaleList = m_ScaleInfoList;
        // Fund figures run to hundreds of millions: the item's format
        // shortens them to units, so the labels fit left of the plot.
        r.FormatItem = ItemFormat();
        r.MinIndent = 30;
        r.SetFontId(7);
        // Day 0 draws its right labels even without data. Further days need both data and the
        // permission of the chart's slot, and left labels always need both.
        r.DrawRightText = d == 0 || (m_bHaveData && slot.DrawRightText);
        r.DrawLeftText = m_bHaveData && slot.DrawLeftText;
        r.DrawMiddleLine = slot.DrawMiddleLine;
        r.DrawNormalLine = slot.DrawNormalLine;
        r.IsSelected = FIsSelected;
        r.ShowZeroLine = m_CurIndexItem->ShowZeroLine;
        r.Draw(dc);
        // The values belong to day 0, so the lines go onto the first map only; other days show
        // just their grid.
        if (d == 0)
            for (std::size_t l = 0; l < m_values.size(); ++l)
                DrawMinuteIndexLine(dc, m_ColorMgr, m_maps[0], m_CurIndexItem->Lines[l], m_values[l]);
    }
    const gfx::Font* font = widgets::TGdiMgr::GetInstance().GetFont(4);
    gfx::ScopedFont scoped(dc, font ? *font : gfx::Font{});
    dc.setTextColor(Scheme("HQC_MINUTETOPTITLE"));
    dc.setBkMode(gfx::BkMode::Transparent);
    // The title is held between the plot's left and right edges and ends in an ellipsis when it
    // does not fit.
    gfx::Rect title{m_rcGlyph.left + 1, rcRect.top + 4, m_rcGlyph.right - 1, m_rcGlyph.top - 2};
    dc.drawText(m_strTitle, title, gfx::DT_LEFT | gfx::DT_SINGLELINE | gfx::DT_NOPREFIX | gfx::DT_END_ELLIPSIS);
    dc.restoreState(saved);
}

// ---- the tab strip -------------------------------------------------------------

TGPMinuteIndexContainer::TGPMinuteIndexContainer() = default;

void TGPMinuteIndexContainer::OnFirstShow() {
    Thread().check();
    TCustomTabContainer::OnFirstShow();
    // Panes given through SetPanes are kept. Otherwise the parent's tree is searched, including
    // nested containers, in the order of their children.
    if (m_panes.empty() && Parent()) {
        std::vector<TGPMinuteIndex*> panes;
        const std::function<void(widgets::TGraphicsObject*)> walk = [&](widgets::TGraphicsObject* o) {
            if (auto* pane = dynamic_cast<TGPMinuteIndex*>(o))
                panes.push_back(pane);
            if (auto* box = dynamic_cast<widgets::TContainerObject*>(o))
                for (widgets::TGraphicsObject* child : box->Children())
                    walk(child);
        };
        walk(Parent());
        SetPanes(std::move(panes));
    }
    // One pane is the selected one, the first shown unless the layout says.
    if (!SelectedPane())
        for (TGPMinuteIndex* p : m_panes)
            if (p->SelfVisible()) {
                p->SetIsSelected(true);
                break;
            }
    // The tabs come first, because FirstShow reads the parsed indicator list and looks up the
    // custom page.
    InitTabs();
    FirstShow();
}

void TGPMinuteIndexContainer::InitTabs() {
    Thread().check();
    // Clearing first allows a rebuild without doubled tabs. If there is a custom tab it takes
    // position 0 and the indicators follow from 1.
    Clear();
    m_arrIndexInfos = ParseShowIndexsConfig(FShowIndexsConfig);
    int order = 0;
    if (HasCustomTab(m_arrIndexInfos))
        AddPage(order++, kCustomCaption, kCustomTab);
    for (const TMinuteIndexTab& tab : m_arrIndexInfos)
        AddPage(order++, tab.Caption, tab.IndexType, tab.IndexType);
}

TGPMinuteIndex* TGPMinuteIndexContainer::SelectedPane() const {
    for (TGPMinuteIndex* p : m_panes)
        if (p->IsSelected())
            return p;
    return nullptr;
}

void TGPMinuteIndexContainer::FirstShow() {
    m_arrCustomIndexStatus.clear();
    // The panes' present state comes first, the configured text may then override it, and entries
    // still without a type get the first tab's indicator. Entry i belongs to pane i throughout.
    for (TGPMinuteIndex* p : m_panes)
        m_arrCustomIndexStatus.push_back({p->GetVisible(), static_cast<std::int32_t>(p->CurIndexType())});
    ParseCustomTabStatus(FCustomTabStatus, m_arrCustomIndexStatus);
    const std::int32_t first = m_arrIndexInfos.empty() ? 0 : static_cast<std::int32_t>(m_arrIndexInfos[0].IndexType);
    for (TCustomIndexStatus& s : m_arrCustomIndexStatus)
        if (s.CurIndex == 0)
            s.CurIndex = first;
    const TGPMinuteIndex* selected = SelectedPane();
    SetCurTabIDQuiet(selected ? static_cast<int>(selected->CurIndexType()) : 0);
    const bool anyVisible = std::any_of(m_panes.begin(), m_panes.end(), [](auto* p) { return p->GetVisible(); });
    // The custom tab starts as current when no pane is visible or when it was flagged as selected,
    // provided that the page exists.
    if ((!anyVisible || FIsCustomTabSelected) && GetPageByID(kCustomTab)) {
        // The caption is changed by removing the page and adding it again at position 0, after
        // which the current ID is set to it.
        RemovePage(kCustomTab, false);
        AddPage(0, kCustomCaptionOn, kCustomTab);
        SetCurTabIDQuiet(static_cast<int>(kCustomTab));
        FIsCustomTabSelected = true;
    }
}

void TGPMinuteIndexContainer::SaveCustomStatus() {
    m_arrCustomIndexStatus.resize(m_panes.size());
    for (std::size_t i = 0; i < m_panes.size(); ++i)
        m_arrCustomIndexStatus[i] = {m_panes[i]->GetVisible(), static_cast<std::int32_t>(m_panes[i]->CurIndexType())};
}

void TGPMinuteIndexContainer::OnSelPage(std::uint32_t dwID) {
    Thread().check();
    if (dwID != kCustomTab) {
        if (FIsCustomTabSelected) {
            RemovePage(kCustomTab, false);
            AddPage(0, kCustomCaption, kCustomTab);
            // The arrangement has to be saved before NotifyIndexSetCurIndexType runs, as that
            // hides all panes except the selected one and would leave nothing to restore.
            SaveCustomStatus();
        }
        FIsCustomTabSelected = false;
        SetCurTabIDQuiet(static_cast<int>(dwID));
        NotifyIndexSetCurIndexType(dwID);
        return;
    }
    FIsCustomTabSelected = true;
    RemovePage(kCustomTab, false);
    AddPage(0, kCustomCaptionOn, kCustomTab);
    SetCurTabIDQuiet(static_cast<int>(kCustomTab));
    // The type is set before the visibility, and the shorter of the two lists limits the loop. For
    // example, saved entries {shown, 51} and {hidden, 55} bring back pane 0 with type 51 and hide
    // pane 1.
    for (std::size_t i = 0; i < m_panes.size() && i < m_arrCustomIndexStatus.size(); ++i) {
        m_panes[i]->SetCurIndexType(static_cast<std::uint32_t>(m_arrCustomIndexStatus[i].CurIndex));
        m_panes[i]->SetVisible(m_arrCustomIndexStatus[i].IsVisible);
    }
    RelayOut(true);
}

bool TGPMinuteIndexContainer::SwitchIndex(const std::string& ACaption) {
    Thread().check();
    const std::optional<std::uint32_t> type = SwitchIndexType(m_arrIndexInfos, ACaption);
    // A caption that matches no tab leaves tabs and panes as they were.
    if (!type)
        return false;
    SetCurTabIDQuiet(static_cast<int>(*type));
    NotifyIndexSetCurIndexType(*type);
    SetHasPaintedBkgnd(false);
    Invalidate(false);
    return true;
}

void TGPMinuteIndexContainer::NotifyIndexSetCurIndexType(std::uint32_t AIndexType) {
    TGPMinuteIndex* selected = SelectedPane();
    for (TGPMinuteIndex* p : m_panes) {
        // If no pane is selected, this comparison never holds and all panes end up hidden.
        if (p == selected) {
            p->SetCurIndexType(AIndexType);
            p->SetVisible(true);
        } else {
            p->SetVisible(false);
        }
    }
}

void TGPMinuteIndexContainer::SetPanes(std::vector<TGPMinuteIndex*> APanes) {
    Thread().check();
    m_panes = std::move(APanes);
    // The back pointer is what lets a closing pane reach OnPaneClosed. The strip keeps plain
    // pointers, so the panes must outlive its use of them.
    for (TGPMinuteIndex* p : m_panes)
        p->SetStrip(this);
}

void TGPMinuteIndexContainer::AddIndex(std::int32_t AType) {
    Thread().check();
    std::vector<TMinutePaneState> states;
    for (const TGPMinuteIndex* p : m_panes)
        states.push_back({p->GetVisible(), p->CurIndexType(), p->IsSelected()});
    // The choice of pane is made on plain state copies, which are then applied by index. A
    // negative type is raised to 0 before the conversion, since -1 would otherwise become a huge
    // unsigned number.
    AddIndexToPanes(states, static_cast<std::uint32_t>(std::max<std::int32_t>(AType, 0)));
    for (std::size_t i = 0; i < m_panes.size(); ++i) {
        TGPMinuteIndex* p = m_panes[i];
        // Type 0 means the pane has no indicator yet, so its current type is left alone.
        if (states[i].Type != 0)
            p->SetCurIndexType(states[i].Type);
        p->SetIsSelected(states[i].Selected);
        p->SetVisible(states[i].Visible);
        p->SetHasPaintedBkgnd(false);
        p->Invalidate(false);
    }
    RelayOut(true);
}

std::vector<widgets::TMenuItem> TGPMinuteIndexContainer::IndexMenu() const {
    std::vector<widgets::TMenuItem> items;
    for (const TMinuteIndexTab& tab : m_arrIndexInfos) {
        widgets::TMenuItem item;
        item.Caption = tab.Caption;
        // The command carries the indicator type, so the menu's result can go directly to
        // AddIndex.
        item.Command = static_cast<int>(tab.IndexType);
        items.push_back(std::move(item));
    }
    return items;
}

bool TGPMinuteIndexContainer::OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) {
    const int hit = HitTest(ptMouse);
    // A miss has to be ruled out first: OnPaneClosed can set the current ID to -1, and a negative
    // hit could then pass for a click on the current tab.
    if (hit < 0 || hit != CurTabID())
        return TCustomTabContainer::OnLButtonDown(uFlags, ptMouse);
    // The menu opens only on a click on the custom tab while it is already current. A click on any
    // other current tab is taken without further effect.
    if (hit == static_cast<int>(kCustomTab) && m_pParentFrame)
        if (widgets::IFrameHost* host = m_pParentFrame->Host())
            if (const int chosen = host->PopupMenu(IndexMenu(), host->ClientToScreen(ptMouse)); chosen > 0)
                AddIndex(chosen);
    return true;
}

void TGPMinuteIndexContainer::OnPaneClosed(TGPMinuteIndex* APane, bool AWasSelected) {
    // Selection moves to the first pane still visible, so later tab clicks have a target. The
    // closed pane is already hidden and cannot be picked again; if none is visible, no pane stays
    // selected.
    if (AWasSelected) {
        APane->SetIsSelected(false);
        for (TGPMinuteIndex* p : m_panes)
            if (p->GetVisible()) {
                p->SetIsSelected(true);
                p->SetHasPaintedBkgnd(false);
                p->Invalidate(false);
                break;
            }
    }
    const bool anyVisible = std::any_of(m_panes.begin(), m_panes.end(), [](auto* p) { return p->GetVisible(); });
    // With all panes closed an indicator tab no longer matches anything on screen, so no tab is
    // current. The custom tab keeps its place.
    if (!anyVisible && CurTabID() != static_cast<int>(kCustomTab)) {
        SetCurTabIDQuiet(-1);
        SetHasPaintedBkgnd(false);
        Invalidate(false);
    }
}

void TGPMinuteIndexContainer::DrawTabText(gfx::Canvas& dc, const gfx::Rect& rcDraw,
                                          const widgets::CustomTabData* pData) {
    static constexpr std::string_view kArrow = "▲";
    const std::size_t at = pData ? pData->strName.find(kArrow) : std::string::npos;
    // Captions without the arrow and strips that are not horizontal use the base drawing.
    if (at == std::string::npos || !Horizontal()) {
        TCustomTabContainer::DrawTabText(dc, rcDraw, pData);
        return;
    }
    const std::string before = pData->strName.substr(0, at);
    const int whole = dc.textExtent(pData->strName).cx;
    const gfx::Size text = dc.textExtent(before);
    // The whole caption is centred, then drawn in two parts. In a rectangle from x 10, 80 wide,
    // with a caption 40 wide, the text starts at 30; if the part before the arrow is 28 wide, the
    // arrow lands at 60.
    const int x = rcDraw.left + (rcDraw.width() - whole) / 2;
    const int y = rcDraw.top + (rcDraw.height() - text.cy) / 2;
    dc.setBkMode(gfx::BkMode::Transparent);
    dc.setTextColor(m_crTabHighlight);
    dc.textOut(x, y, before);
    // Without its own scheme colour the arrow takes the highlight colour of the text.
    const gfx::Color* arrow = ColorMgr() ? ColorMgr()->colorSlot("HQC_SHRINKARROW_COLOR") : nullptr;
    dc.setTextColor(arrow ? *arrow : m_crTabHighlight);
    dc.textOut(x + text.cx + 2, y, std::string(kArrow));
}

}  // namespace quotes::charts
