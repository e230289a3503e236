/*
 * Joins the tab strip to the K-line container inside it and turns strip events into calls on the
 * model, which decides what the indicator panes show. A change of children wraps the first K-line
 * container found in an adapter, the model's only way to the panes. The first show builds one page
 * per tab id of the model and applies the stored tab; later tab selections and template switches
 * go to the model first, and the strip then takes its captions from it. The registration functions
 * at the end publish the widget's attributes and fill the factories for the panes' user lines and
 * area panel.
 */
#include "quotes/charts/lines/IndexTabContainer.h"

#include "core/rtti/PublishedClass.h"
#include "quotes/charts/UGPKLine.h"
#include "quotes/charts/UGPKLineContainer.h"
#include "quotes/charts/UGPKLineIndex.h"
#include "quotes/charts/lines/KLineAreaPanel.h"
#include "quotes/charts/lines/KLineInfoObject.h"
#include "quotes/charts/lines/KLineUserLines.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/frame/WidgetRegistry.h"
#include "widgets/uColorMgrEx.h"

namespace quotes::charts::lines {

// The container's indicator panes as the model sees them.
class TGPKLineIndexTabContainer::TPanes : public IIndexTabPanes {
public:
    explicit TPanes(TGPKLineContainer& box) : box_(box) {}
    // Without a price pane the count reads as 0 and a write is dropped. With 0 the model's
    // collecting step turns no hidden entry visible.
    int IndexGlyphCount() const override { return box_.PricePane() ? box_.PricePane()->IndexGlyphCount() : 0; }
    void SetIndexGlyphCount(int n) override {
        if (box_.PricePane())
            box_.PricePane()->SetIndexGlyphCount(n);
    }
    int PaneCount() const override { return static_cast<int>(box_.IndexPaneList().size()); }
    // The pane's numeric id as decimal text, for example "12"; it becomes the key of the entry in
    // the stored custom set.
    std::string PaneId(int i) const override { return std::to_string(Pane(i)->ID()); }
    int PaneIndexType(int i) const override { return Pane(i)->IndexType(); }
    bool PaneVisible(int i) const override { return Pane(i)->GetVisible(); }
    void SetPaneVisible(int i, bool visible) override { Pane(i)->SetVisible(visible); }
    void SetPaneIndexType(int i, int type, bool) override { Pane(i)->SetIndexType(type); }
    void SetPaneLocked(int i, bool locked) override { Pane(i)->SetLockIndex(locked); }
    // Finds the pane by its id, since the container keeps the focus as an id and the model works
    // with positions. On -1 the model replaces the last permitted entry of the set instead of a
    // focused pane's indicator.
    int FocusedPane() const override {
        const auto panes = box_.IndexPaneList();
        for (std::size_t i = 0; i < panes.size(); ++i)
            if (panes[i]->ID() == box_.FocusedKLineIndexID())
                return static_cast<int>(i);
        return -1;
    }
    // A set that was just applied may have changed which panes are visible and how many there are,
    // so the layout is redone before the drawing is invalidated.
    void Repaint() override {
        box_.RelayOut(true);
        box_.InvalidateAllKLines();
    }

private:
    // The list is asked for on each call, so a position counts only for the panes present at that
    // moment. Callers stay below PaneCount().
    TGPKLineIndex* Pane(int i) const { return box_.IndexPaneList().at(static_cast<std::size_t>(i)); }
    TGPKLineContainer& box_;
};

TGPKLineIndexTabContainer::TGPKLineIndexTabContainer() = default;

// m_panes is declared after m_model and so is destroyed before it. Clearing the model's raw
// pointer here keeps it from outliving the adapter.
TGPKLineIndexTabContainer::~TGPKLineIndexTabContainer() { m_model.SetPanes(nullptr); }

void TGPKLineIndexTabContainer::OnInitialize() {
    Thread().check();
    TCustomTabContainer::OnInitialize();
    m_model.OnInitialize();
    UpdateCaptions();
}

void TGPKLineIndexTabContainer::OnGlyphChange() {
    Thread().check();
    TCustomTabContainer::OnGlyphChange();
    // Reset before the search, so that a strip whose container was taken away ends with no
    // container and no adapter.
    FKLineContainer = nullptr;
    for (widgets::TGraphicsObject* c : Children())
        if (auto* box = dynamic_cast<TGPKLineContainer*>(c)) {
            FKLineContainer = box;
            break;
        }
    // The model reaches panes only once there is a container, so a set the
    // layout stored survives until the first show applies it.
    m_panes = FKLineContainer ? std::make_unique<TPanes>(*FKLineContainer) : nullptr;
    // The assignment above has already destroyed the previous adapter, so the model's pointer must
    // be replaced before anything calls the model again.
    m_model.SetPanes(m_panes.get());
}

void TGPKLineIndexTabContainer::OnFirstShow() {
    Thread().check();
    TCustomTabContainer::OnFirstShow();
    // The strip is emptied first so that pages already on it do not stand beside the model's. Each
    // page carries the model's tab id as its dwID, which UpdateCaptions and OnSelPage rely on.
    Clear();
    int ord = 0;
    for (int id : m_model.TabIds())
        AddPage(ord++, m_model.TabCaption(id), static_cast<std::uint32_t>(id));
    // Without a stored set the panes' own state is the custom set: applying
    // an empty one would hide every pane.
    if (m_model.CustomSet().empty())
        m_model.CollectCustomSet();
    // The model limits the stored tab to the permitted range here, so CurTabID() is read only
    // afterwards. A stored value of -1 means no tab, and the strip's selection is then left as it
    // is.
    m_model.OnFirstShow();
    if (m_model.KLineIndexType() != -1)
        SetCurTabIDQuiet(m_model.CurTabID());
    UpdateCaptions();
}

// Captions depend on the current tab: tab 1 has the arrow only while it is current. Every change
// of tab therefore has to come through here, or the arrow stays on a tab that was left.
void TGPKLineIndexTabContainer::UpdateCaptions() {
    Thread().check();
    for (auto& p : m_lstPages)
        p->strName = m_model.TabCaption(static_cast<int>(p->dwID));
}

void TGPKLineIndexTabContainer::OnSelPage(std::uint32_t dwID) {
    Thread().check();
    // The tab strip's own handling only names the tab in a message box:
    // the indicator sets are this strip's answer.
    m_model.OnSelPage(static_cast<int>(dwID));
    UpdateCaptions();
    Invalidate(false);
}

// The model has already applied the new set when it returns true; what is left is to bring the
// strip's own selection, the captions and the picture into line with it.
bool TGPKLineIndexTabContainer::SwitchTemplateTab(int nType) {
    Thread().check();
    if (!m_model.SwitchTemplate(nType))
        return false;
    SetCurTabIDQuiet(m_model.CurTabID());
    UpdateCaptions();
    Invalidate(false);
    return true;
}

bool TGPKLineIndexTabContainer::OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) {
    // Taken before the base handles the press, because that may change the current tab. Only a
    // press on tab 1 while it was already current opens the menu; a press that moves from tab 3 to
    // tab 1 just selects it.
    const int before = CurTabID();
    TCustomTabContainer::OnLButtonDown(uFlags, ptMouse);
    widgets::TGraphicsFrame* frame = ParentFrame();
    if (ClickTab() && CurTabID() == before && before == 1 && frame && frame->Host()) {
        const int tag = frame->Host()->PopupMenu(IndicatorMenu(), frame->Host()->ClientToScreen(ptMouse));
        // Indicator tags lie below 1000 and the submenu headings start at 1001, so a heading's tag
        // or a result of 0 changes nothing.
        if (tag > 0 && tag < 1000)
            ChooseIndicator(tag);
    }
    return true;
}

// Copies the model's two-level menu into the frame's menu type and keeps the tags, so the popup's
// result can go straight to ChooseIndicator.
std::vector<widgets::TMenuItem> TGPKLineIndexTabContainer::IndicatorMenu() const {
    std::vector<widgets::TMenuItem> menu;
    for (const TIndexSubMenu& sub : m_model.IndicatorMenu()) {
        widgets::TMenuItem m;
        m.Command = sub.tag;
        m.Caption = sub.caption;
        for (const TIndexMenuItem& it : sub.items) {
            widgets::TMenuItem i;
            i.Command = it.tag;
            i.Caption = it.caption;
            m.Items.push_back(std::move(i));
        }
        menu.push_back(std::move(m));
    }
    return menu;
}

void TGPKLineIndexTabContainer::DrawTabText(gfx::Canvas& dc, const gfx::Rect& rcDraw,
                                            const widgets::CustomTabData* pData) {
    // The text compared here is exactly what the model's TabCaption gives for the current custom
    // tab. If one is changed without the other, the caption is drawn by the base in a single
    // colour.
    if (!pData || pData->strName != "指标▲") {
        TCustomTabContainer::DrawTabText(dc, rcDraw, pData);
        return;
    }
    // Side strips leave the current custom tab without text.
    if (!Horizontal())
        return;
    dc.setBkMode(gfx::BkMode::Transparent);
    // The whole caption is measured for centring, and the part without the arrow to find where the
    // arrow starts. The two pieces are drawn apart because they differ in colour.
    const gfx::Size whole = dc.textExtent("指标▲");
    const gfx::Size text = dc.textExtent("指标");
    const int left = rcDraw.left + (rcDraw.width() - whole.cx) / 2;
    const int top = rcDraw.top + (rcDraw.height() - whole.cy) / 2;
    dc.setTextColor(m_crTabHighlight);
    dc.textOut(left, top, "指标");
    // The scheme's colour wins; the built-in one serves when there is no colour manager or it has
    // no such slot.
    const gfx::Color* arrow = ColorMgr() ? ColorMgr()->colorSlot("HQC_SHRINKARROW_COLOR") : nullptr;
    dc.setTextColor(arrow ? *arrow : FColorArrow);
    dc.textOut(left + text.cx + 2, top, "▲");
}

// Publishes the model's settings under their layout names. Reading CustomIndexList may first
// collect the set from the panes, which is why its getter casts the const away.
void RegisterIndexTabContainer(widgets::TWidgetRegistry& widgets, core::rtti::TPublishedRegistry& published) {
    widgets.RegisterWidgetClass("INDEXTABCONTAINER2", [] { return new TGPKLineIndexTabContainer(); });
    using core::rtti::TClassBuilder;
    using T = TGPKLineIndexTabContainer;
    TClassBuilder<T>(published.Register("TGPKLineIndexTabContainer", "TCustomTabContainer"))
        .Integer(
            "KLineIndexType", [](const T& t) { return t.Model().KLineIndexType(); },
            [](T& t, std::int64_t v) { t.Model().SetKLineIndexType(static_cast<int>(v)); })
        .String(
            "CustomIndexList", [](const T& t) { return const_cast<T&>(t).Model().CustomIndexList(); },
            [](T& t, const std::string& v) { t.Model().SetCustomIndexList(v); })
        .Integer(
            "ShowCount", [](const T& t) { return t.Model().ShowCount(); },
            [](T& t, std::int64_t v) { t.Model().SetShowCount(static_cast<int>(v)); })
        .Boolean(
            "IsIndex", [](const T& t) { return t.Model().IsIndex(); }, [](T& t, bool v) { t.Model().SetIsIndex(v); })
        .Integer(
            "MaxCusIndexCount", [](const T& t) { return t.Model().MaxCusIndexCount(); },
            [](T& t, std::int64_t v) { t.Model().SetMaxCusIndexCount(static_cast<int>(v)); })
        .Boolean(
            "IsLevel1", [](const T& t) { return t.Model().IsLevel1(); },
            [](T& t, bool v) { t.Model().SetIsLevel1(v); });
}

}  // namespace quotes::charts::lines

void registerStartupChartsLines() {
    // The initialiser of a local static runs once, so repeated calls neither register the classes
    // again nor replace the factories.
    static const bool once = [] {
        quotes::charts::lines::RegisterIndexTabContainer(::widgets::WidgetRegistry(), core::rtti::PublishedClasses());
        quotes::charts::lines::RegisterKLineInfoObject(::widgets::WidgetRegistry(), core::rtti::PublishedClasses());
        // The factories let the panes get these objects without naming their classes. Each call
        // makes a new object bound to the pane passed in, and the caller owns it.
        quotes::charts::KLineUserLineFactory() = [](quotes::charts::TGPKLine& pane) {
            return std::make_unique<quotes::charts::lines::TKLineUserLines>(pane);
        };
        quotes::charts::KLineIndexUserLineFactory() = [](quotes::charts::TGPKLineIndex& pane) {
            return std::make_unique<quotes::charts::lines::TKLineUserLines>(pane);
        };
        quotes::charts::KLineAreaPanelFactory() = [](quotes::charts::TGPKLine& pane) {
            return std::make_unique<quotes::charts::lines::TKLineAreaPanel>(pane);
        };
        return true;
    }();
    (void)once;
}
