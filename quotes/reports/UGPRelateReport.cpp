/*
 * Fills a combo box with entries related to the current security and swaps one of three children
 * into view to suit the chosen one. OnGlyphChange finds the children and keeps their handles.
 * OnChangeCode rebuilds the entries and passes the first selectable one to SelectRelateItem, which
 * shows and feeds the report or the chart. After a selection that leaves the chart hidden, its
 * data subscription is ended. The combo's text and caption double as state: OnDetailClick reads
 * them back to decide which page to open and for what.
 */
#include "quotes/reports/UGPRelateReport.h"

#include "core/contracts/ISession.h"
#include "platform/text/Text.h"
#include "quotedata/IZrHQSecurityNew.h"
#include "widgets/content/SimpleWidgets.h"
#include "widgets/frame/FrameGlobals.h"
#include "widgets/frame/IHQNetAdapter.h"
#include "widgets/pageframe/GraphicsFrameEx.h"
#include "widgets/report/UGPComboBox.h"
#include "widgets/tabs/GPPage.h"

namespace quotes::reports {

namespace {

constexpr const char* kSectorHeading = "------相关板块-------";
constexpr const char* kSecurityHeading = "------相关证券-------";
constexpr const char* kDefaultSectors[] = {"Zelm中国行业指数", "Zelm概念指数", "上证重点指数"};

// Resolves a stored handle at the moment of use. Zero and a widget of another class both give
// null, so callers have to test the result every time.
template <class T>
T* Live(std::uint32_t handle) {
    return handle ? dynamic_cast<T*>(::widgets::FrameGlobals().Handles.Find(handle)) : nullptr;
}

// The framework publishes a widget's item list by field names only; the
// panel hands its chart item ids, so it writes the list as a subclass may.
struct ItemListAccess : ::widgets::THQBaseWidget {
    // The member pointer is named through the derived struct, which satisfies the access check,
    // but its type belongs to the class that declares the field. It can therefore be applied to a
    // widget that is not an ItemListAccess, without a cast.
    static void Set(::widgets::THQBaseWidget& AWidget, std::vector<std::int32_t> AIDs) {
        AWidget.*(&ItemListAccess::m_DataList) = std::move(AIDs);
        AWidget.ReInitDataListIndex();
    }
};

}  // namespace

// ---- the report ----

TGPRelateReport::TGPRelateReport() {
    // Off by default, so that picking a row leaves the frame's code alone; OnInitialize turns it
    // on again for a free pad.
    IsChangeFramCode = false;
    SelCurCodeRow = false;
    CanChangeFontSize = false;
    HeaderHeight = ItemHeight = 20;
    FHeaderFontHeightDef = FItemFontHeightDef = 16;
}

void TGPRelateReport::OnInitialize() {
    Thread().check();
    if (::widgets::TGraphicsFrame* frame = ParentFrame(); frame && frame->IsFreePad()) {
        IsChangeFramCode = true;
        ShouldClickChangeCode = true;
    }
    TGPDynamicReport::OnInitialize();
    if (m_ctlReport) {
        // Giving the highlight the normal background colour keeps a selected row from standing
        // out.
        m_ctlReport->m_crDefHightItemBkgnd = m_ctlReport->m_crDefItemBkgnd;
        m_ctlReport->SelfDragItemMode = false;
    }
}

void TGPRelateReport::OnFirstShow() {
    Thread().check();
    TGPDynamicReport::OnFirstShow();
    if (!m_strShouldRefreshReport.empty() && m_ctlReport) {
        // The name is taken out and the field cleared before the refresh, because a moved-from
        // string has no guaranteed content and the field being non-empty is what marks a refresh
        // as pending.
        const std::string name = std::move(m_strShouldRefreshReport);
        m_strShouldRefreshReport.clear();
        RefreshReport(name);
    }
}

// Reports the click as handled without doing anything, so the inherited handler does not run for
// this report.
bool TGPRelateReport::OnRButtonUp(std::uint32_t, gfx::Point&) { return true; }

// Before the grid control exists the name is only remembered, and OnFirstShow replays it. A second
// early call overwrites the first, so just the last name is refreshed.
void TGPRelateReport::RefreshReport(const std::string& AReportName) {
    Thread().check();
    if (!m_ctlReport) {
        m_strShouldRefreshReport = AReportName;
        return;
    }
    TGPDynamicReport::RefreshReport(AReportName);
}

// Runs after the inherited layout and replaces the rectangle it gave the grid. With a control 200
// wide and 300 high the grid gets the values 1, 1, 188, 300.
void TGPRelateReport::RepositionReport() {
    TGPDynamicReport::RepositionReport();
    if (!m_ctlReport)
        return;
    const gfx::Rect rc = GetControlRect();
    m_ctlReport->SetRect({1, 1, rc.width() - 12, rc.height()});
}

// ---- the container ----

TGPRelateReportContainer::TGPRelateReportContainer() { SetNoDataObj(true); }

TGPRelateReportContainer::~TGPRelateReportContainer() { EndChartSubscription(); }

::widgets::TGPComBoBox* TGPRelateReportContainer::Combo() const { return Live<::widgets::TGPComBoBox>(m_cmbRelate); }
::widgets::THQBaseWidget* TGPRelateReportContainer::Chart() const {
    return Live<::widgets::THQBaseWidget>(m_minuteFix);
}
TGPRelateReport* TGPRelateReportContainer::Report() const { return Live<TGPRelateReport>(m_report); }
::widgets::THQBaseWidget* TGPRelateReportContainer::Holder() const {
    return Live<::widgets::THQBaseWidget>(m_holderWidget);
}

void TGPRelateReportContainer::OnInitialize() {
    Thread().check();
    TContainerObject::OnInitialize();
    // A second initialisation must not add another placeholder, so an existing handle ends the
    // call here.
    if (m_holderWidget)
        return;
    auto* holder = new ::widgets::TGPTempHqBaseWidget;
    holder->SetID(::widgets::NewGraphicsObjectID());
    holder->SetAutoDestroy(true);
    holder->SetCanGetFocus(true);
    holder->SetAlign(::widgets::TAlign::alClient);
    // The container takes the child over only when AddChild succeeds; after a failure the object
    // still belongs to this method and has to be deleted here.
    if (!AddChild(holder, true)) {
        delete holder;
        return;
    }
    m_holderWidget = holder->Handle();
    holder->OnInitialize();
}

void TGPRelateReportContainer::OnGlyphChange() {
    Thread().check();
    TContainerObject::OnGlyphChange();
    // The three layout children are looked up afresh, so a child that is gone leaves a zero
    // handle. The placeholder's handle is kept, since OnInitialize made that child and this scan
    // does not look for it.
    m_cmbRelate = m_minuteFix = m_report = 0;
    for (::widgets::TGraphicsObject* child : Children()) {
        auto* w = dynamic_cast<::widgets::THQBaseWidget*>(child);
        if (!w)
            continue;
        switch (w->GetWidgetType()) {
            case kWidgetTypeDynamicReport:
                // The widget type is shared with other dynamic reports, so the class is checked
                // too before the handle is taken.
                if (dynamic_cast<TGPRelateReport*>(w))
                    m_report = w->Handle();
                break;
            case kWidgetTypeMinuteChart:
                m_minuteFix = w->Handle();
                w->SetRequestMaster(true);
                ItemListAccess::Set(*w, {std::begin(kRelateChartItems), std::end(kRelateChartItems)});
                break;
            case kWidgetTypeComboBox: {
                auto* combo = static_cast<::widgets::TGPComBoBox*>(w);
                m_cmbRelate = w->Handle();
                combo->beforeText = "选择相关";
                combo->beforeTextLen = 55;
                // The button that leads to OnDetailClick is set up only outside a free pad.
                if (!(ParentFrame() && ParentFrame()->IsFreePad())) {
                    combo->behindButton = "详细>>";
                    combo->behindButtonLen = 40;
                    combo->Button()->SetCaption(combo->behindButton);
                    combo->ButtonClicked = [this](::widgets::TGPVirtualControl*, gfx::Point) { OnDetailClick(); };
                }
                break;
            }
            default:
                break;
        }
    }
}

void TGPRelateReportContainer::OnChangeCode() {
    Thread().check();
    TContainerObject::OnChangeCode();
    ::widgets::TGPComBoBox* combo = Combo();
    // Only codes whose type has its lowest bit set are followed. For others the old entries and
    // the old view stay as they are.
    if (!(m_code.t & 1) || !combo)
        return;
    const std::string code = platform::text::asciiUpper(platform::text::trim(m_code.GetZelmCode()));
    if (m_iData)
        m_iData->SetSecurityID(code);
    combo->ClearItems();
    const TReportServices& s = Services();
    if (FIsDefalutRelate) {
        for (const char* sector : kDefaultSectors)
            combo->AppendItem(sector, ekSector, sector);
    } else {
        // An index sector takes precedence: when one is found it is the sole entry under its
        // heading, and neither the sectors the code belongs to nor its related securities are
        // asked for.
        const std::string indexSector = s.IndexSector ? s.IndexSector(code) : std::string();
        if (!indexSector.empty()) {
            combo->AppendItem(kSectorHeading, ekHeading, "");
            combo->AppendItem(indexSector, ekSector, indexSector);
        } else {
            auto addSectors = [&] {
                const std::vector<std::string> sectors =
                    s.BelongSectors ? s.BelongSectors(code) : std::vector<std::string>();
                if (!sectors.empty())
                    combo->AppendItem(kSectorHeading, ekHeading, "");
                for (const std::string& sector : sectors)
                    combo->AppendItem(sector, ekSector, sector);
            };
            auto addSecurities = [&] {
                std::vector<std::pair<std::string, std::string>> known;
                // Related codes that do not resolve to a security are dropped, and the heading is
                // added only if some remain, so no heading stands over an empty group. The caption
                // is the name, while the code travels as the entry's data.
                for (const std::string& rel : s.RelatedSymbols ? s.RelatedSymbols(code) : std::vector<std::string>())
                    if (ZrPtr<IZrSecurity> sec = s.SecurityByCode ? s.SecurityByCode(rel) : nullptr)
                        known.emplace_back(sec->GetStockName(), rel);
                if (!known.empty())
                    combo->AppendItem(kSecurityHeading, ekHeading, "");
                for (const auto& [name, rel] : known)
                    combo->AppendItem(name, ekSecurity, rel);
            };
            if (SectorBefSecurity) {
                addSectors();
                addSecurities();
            } else {
                addSecurities();
                addSectors();
            }
        }
    }
    // Finds the first entry that is not a heading. With a heading at 0 and a sector at 1 it
    // selects 1; with an empty list it stays at -1, and SelectRelateItem then shows the
    // placeholder.
    const auto& items = combo->Box()->Items();
    int first = -1;
    for (std::size_t i = 0; i < items.size() && first < 0; ++i)
        if (items[i].Tag != ekHeading)
            first = static_cast<int>(i);
    SelectRelateItem(first);
}

// Shows the given child and hides the others that exist. A null argument matches none of them, so
// everything is hidden.
void TGPRelateReportContainer::ShowOnly(::widgets::THQBaseWidget* AShown) {
    Thread().check();
    for (::widgets::THQBaseWidget* w : {static_cast<::widgets::THQBaseWidget*>(Report()), Chart(), Holder()})
        if (w)
            w->SetVisible(w == AShown);
    RelayOut(true);
    Invalidate(true);
}

// Does nothing when the chart, the frame or its net adapter is absent, so it can be called without
// checking first, as the destructor does.
void TGPRelateReportContainer::EndChartSubscription() {
    ::widgets::THQBaseWidget* chart = Chart();
    ::widgets::TGraphicsFrame* frame = ParentFrame();
    if (chart && frame && frame->GetNetAdapter())
        frame->GetNetAdapter()->UnSubscribeData(chart);
}

void TGPRelateReportContainer::SelectRelateItem(int AItem) {
    ::widgets::TGPComBoBox* combo = Combo();
    const ::widgets::TComboMenuItem* item = nullptr;
    // Indexes outside the list, -1 included, leave the item null and are treated as no selection.
    if (combo && AItem >= 0 && AItem < static_cast<int>(combo->Box()->Items().size()))
        item = &combo->Box()->Items()[static_cast<std::size_t>(AItem)];
    if (!item || item->Tag == ekHeading) {
        ShowOnly(Holder());
        FIsRelateSector = false;
        if (!item && combo)
            combo->SetOutText("");
    } else if (item->Tag == ekSector) {
        const std::string sector = item->StringData;
        ShowOnly(Report());
        EndChartSubscription();
        // The combo's text tells which sector the report already holds. If the new security leads
        // to the same sector, the report is shown again without a reload; after a security has
        // been shown the text differs, so the sector is loaded anew.
        if (combo && sector != combo->OutText()) {
            if (TGPRelateReport* report = Report()) {
                report->SetSectorAndReport(sector, "");
                report->RefreshReport(ReportName);
            }
            combo->SetOutText(sector);
        }
        FIsRelateSector = true;
    } else {
        const std::string code = item->StringData;
        const std::string name = item->Caption;
        ShowOnly(Chart());
        if (::widgets::THQBaseWidget* chart = Chart()) {
            // The code is built with type 1, which also passes the type test in OnChangeCode.
            quotedata::CodeData c{};
            c.Clear();
            c.t = 1;
            c.SetZelmCode(code);
            chart->FireSetCode(c, false);
            // The requests are issued after the chart has its new code, so that they ask for that
            // security.
            if (::widgets::TGraphicsFrame* frame = ParentFrame(); frame && frame->GetNetAdapter()) {
                frame->GetNetAdapter()->FireRequests(true, true);
                frame->GetNetAdapter()->ProcessObjRequest(chart);
            }
        }
        if (combo) {
            combo->SetOutText(name);
            // The text shows the name, so the code is kept in the caption, where OnDetailClick
            // finds it.
            combo->SetCaption(code);
        }
        FIsRelateSector = false;
    }
    // Covers the branches that hide the chart without ending its subscription themselves, such as
    // the one for headings.
    if (::widgets::THQBaseWidget* chart = Chart(); chart && !chart->SelfVisible())
        EndChartSubscription();
}

void TGPRelateReportContainer::OnDetailClick() {
    auto* frame = dynamic_cast<::widgets::TGraphicsFrameEx*>(ParentFrame());
    ::widgets::TGPComBoBox* combo = Combo();
    if (!frame || !frame->CurPage() || !combo)
        return;
    // A sector is taken from the combo's text, a security from its caption. Either is handed over
    // before the page message is posted, so that the page opens on it.
    if (FIsRelateSector) {
        frame->SetCurrentSector(std::string(platform::text::trim(combo->OutText())));
        frame->PostFrameMessage(static_cast<std::uint32_t>(::widgets::TPageFrameMessage::GotoPageReport), 0, 0);
    } else {
        frame->CurPage()->SetCurrentCode(combo->Caption());
        frame->PostFrameMessage(static_cast<std::uint32_t>(::widgets::TPageFrameMessage::GotoPageMinute), 0, 0);
    }
}

}  // namespace quotes::reports
