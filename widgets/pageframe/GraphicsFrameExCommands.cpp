// The page frame's command handlers that act on the widgets of its pages:
// F5 and F2, the stock list, user sectors, the information page, the
// indicator commands and the short-term alerts.

#include "core/base/ZrTrace.h"
#include "core/contracts/ISession.h"
#include "widgets/commands/HQChartIntf.h"
#include "widgets/commands/HQKLineCommands.h"
#include "widgets/pageframe/GraphicsFrameEx.h"
#include "widgets/pageframe/PageRules.h"
#include "widgets/pageframe/QuoteWidgetIntf.h"
#include "widgets/tabs/TabContainers.h"

#include <algorithm>

namespace widgets {

using quotedata::CodeData;

namespace {

// Record kind t = 1 stands for a single security code. ShowStockList fills its sector records
// itself, with t = 2.
CodeData GraphicsFrameExCommandsCodeRecord(const std::string& ACode) {
    CodeData c;
    c.Clear();
    c.t = 1;
    c.SetZelmCode(ACode);
    return c;
}

// Only the ASCII letters a to z change, so "Minute" becomes "MINUTE" while the bytes of multi-byte
// characters pass through untouched, whatever the locale.
std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : char(c); });
    return s;
}

}  // namespace

// Without a current page the list is empty, so callers can loop over it unchecked. The pointers
// are borrowed from the page and must not be kept across a page change.
std::vector<THQBaseWidget*> TGraphicsFrameEx::PageWidgetsOfType(int AType) const {
    std::vector<THQBaseWidget*> found;
    if (CurPage())
        GetPageWidget(CurPage(), AType, found);
    return found;
}

// ---- F5 ----

bool TGraphicsFrameEx::SwitchTechPage(TGPPage* ATo, const std::string& ACode) {
    // The code is set on the target before it becomes current, so the page already carries it when
    // SetCurPage runs.
    ATo->SetCurrentCode(ACode);
    {
        // The minute and K-line pages share the subscriptions: the switch requests nothing.
        IHQNetAdapter* net = GetNetAdapter();
        // The adapter is null until it has been created, hence both checks. It is switched on
        // again before the code record goes out below, so only the page switch itself runs with
        // requests disabled.
        if (net)
            net->SetDisable(true);
        SetCurPage(ATo);
        if (net)
            net->SetDisable(false);
    }
    ATo->FireSetCode(GraphicsFrameExCommandsCodeRecord(ACode), false);
    return true;
}

// Toggles between the minute and K-line pages of the frame's markets; from any other page, or from
// none, it goes to a minute page through GotoTechAnalyzePage. Pages found by pageOfType are
// switched to directly and refreshed at the end, while the GotoTechAnalyzePage branches return
// early and skip that refresh.
bool TGraphicsFrameEx::DoF5Action() {
    const std::string contextCode = ContextCurrentCode ? ContextCurrentCode() : std::string();
    TGPPage* page = CurPage();
    if (!page) {
        if (contextCode.empty())
            return false;
        GotoTechAnalyzePage(contextCode, "Minute", "");
        return true;
    }
    // Reads CurPage() afresh, because GotoTechAnalyzePage may have replaced the page held in the
    // local variable.
    auto answer = [this] { return CurPage() && !CurPage()->CurrentCode().empty(); };
    auto pageOfType = [&](PageTypes t) { return GetPageByMarketListAndType(FAssocMarkets, t); };
    bool switched = false;
    if (page->PageType() == PageTypes::ptMinute) {
        // A free pad follows its own page's code, other frames the application's. This code serves
        // the market check and the fallback below; the direct switch still hands over the page's
        // own code.
        const std::string code = FIsFreePad ? page->CurrentCode() : contextCode;
        auto info = SecurityInfo ? SecurityInfo(code) : std::nullopt;
        // A code without security information counts as usable. With information, its market must
        // be listed: for HQType "A.SH" the K-line page is used only if FAssocMarkets contains
        // "A.SH".
        const bool usable =
            !info || std::find(FAssocMarkets.begin(), FAssocMarkets.end(), info->HQType) != FAssocMarkets.end();
        TGPPage* kpage = pageOfType(PageTypes::ptKLine);
        if (kpage && usable) {
            switched = SwitchTechPage(kpage, page->CurrentCode());
            // The K-line page opens on the day cycle. A chart already on it has no cycle to
            // change, so it is told to request instead.
            if (IKLineChart* chart = FirstKLineChart()) {
                if (chart->CycleType() != kCycleDay)
                    chart->SetCycleType(kCycleDay);
                else if (auto* w = dynamic_cast<THQBaseWidget*>(chart))
                    w->FireRequest();
            }
        } else {
            GotoTechAnalyzePage(code.empty() ? contextCode : code, "Minute", "");
            return answer();
        }
    } else if (page->PageType() == PageTypes::ptKLine) {
        if (TGPPage* mpage = pageOfType(PageTypes::ptMinute)) {
            switched = SwitchTechPage(mpage, page->CurrentCode());
        } else {
            GotoTechAnalyzePage(page->CurrentCode(), "Minute", "");
            return answer();
        }
    } else {
        if (page->CurrentCode().empty())
            return false;
        GotoTechAnalyzePage(page->CurrentCode(), "Minute", "");
        return true;
    }
    // The switch ran with the adapter disabled, so the requests are forced here, after the layout
    // and sizes have been recalculated.
    if (switched) {
        RecalcLayout(false);
        CurPage()->OnSizeChange();
        FireRequests(true, false);
    }
    return switched;
}

// ---- F2 and the deal lists ----

bool TGraphicsFrameEx::DoF2Action() {
    SetShowDealList("Minute");
    // The answer is false even when lists were toggled, so callers cannot read success from it.
    return false;
}

void TGraphicsFrameEx::SetShowDealList(const std::string& AValue) {
    const std::string v = Upper(AValue);
    // -1 means that no second list type takes part. For "MINUTE" the minute lists are only shown,
    // and the deal report lists decide whether the container is hidden again.
    if (v == "PRICE")
        ShowDealLists(kWidgetPriceDealList, -1);
    else if (v == "MINUTE")
        ShowDealLists(kWidgetMinuteDealList, kWidgetDealReportList);
}

// Works as a toggle in two passes. The first shows the tab containers and notes whether one was
// visible beforehand; the second shows the lists, or hides the last container if a list was
// already on view. Starting from hidden containers, anyVisible stays false and the lists are
// shown.
void TGraphicsFrameEx::ShowDealLists(int AListType, int AOtherListType) {
    if (!CurPage())
        return;
    bool anyVisible = false;
    TContainerObject* last = nullptr;
    for (THQBaseWidget* w : PageWidgetsOfType(kWidgetAutoTabContainerExt)) {
        if (w->Visible())
            anyVisible = true;
        else
            w->SetVisible(true);
        // The new layout is needed after the visibility change above; last ends up as the final
        // container in the page's order.
        if (auto* c = dynamic_cast<TContainerObject*>(w)) {
            c->RelayOut(true);
            last = c;
        }
    }
    auto secondPass = [&](int AType) {
        for (THQBaseWidget* w : PageWidgetsOfType(AType)) {
            if (w->Visible() && anyVisible && last) {
                // A visible list in a visible container: the key hides it again.
                last->SetVisible(false);
                last->RelayOut(true);
            }
            RecursionShowWidget(w->ID());
        }
    };
    if (AOtherListType >= 0) {
        for (THQBaseWidget* w : PageWidgetsOfType(AListType))
            RecursionShowWidget(w->ID());
        secondPass(AOtherListType);
    } else {
        secondPass(AListType);
    }
}

void TGraphicsFrameEx::RecursionShowWidget(std::uint32_t AID) {
    THQBaseWidget* w = FindWidget(AID);
    if (!w || w->Visible())
        return;
    InnerRecursionShowWidget(w);
}

// Climbs from the widget towards the root. Under a tab container the widget is shown by selecting
// its tab, whose ID equals the widget's ID; only a widget without a parent is made visible
// directly. The climb ends at a visible container, at the root, or at a parent that is not a tab
// container.
void TGraphicsFrameEx::InnerRecursionShowWidget(THQBaseWidget* AObj) {
    TGraphicsObject* parent = AObj->Parent();
    if (!parent) {
        AObj->SetVisible(true);
        return;
    }
    auto* tabs = dynamic_cast<TCustomTabContainer*>(parent);
    if (!tabs)
        return;
    if (tabs->CurTabID() != static_cast<int>(AObj->ID()))
        tabs->SetCurTabID(static_cast<int>(AObj->ID()));
    if (!tabs->Visible())
        InnerRecursionShowWidget(tabs);
}

// ---- the stock list ----

bool TGraphicsFrameEx::ShowStockList(const std::string& AStockName, const std::string& APage,
                                     std::int32_t AShowSectorTree, const std::string& AZelmCode) {
    // Copied before any page switch, since "[CURRENTCODE]" below means the code of the page that
    // was current on entry.
    const std::string pageCode = CurPage() ? CurPage()->CurrentCode() : std::string();
    // With a code given, "[SECTORNAME]" opens no list: the current page just receives the code,
    // and the answer is false.
    if (AStockName == "[SECTORNAME]" && !AZelmCode.empty()) {
        if (CurPage())
            CurPage()->FireSetCode(GraphicsFrameExCommandsCodeRecord(AZelmCode), false);
        return false;
    }
    std::string sector = StockListSectorName(AStockName, CurrentSector());
    // For an unknown sector, a default page that is already loaded is shown as it stands and the
    // call ends with false. Only when there is none does the code go on with kMyStocksSector and
    // load the page.
    if (!GetSectorByName(sector)) {
        if (TGPPage* def = GetPageByMarketAndType("default", PageTypes::ptNone)) {
            if (def != CurPage())
                SetCurPage(def);
            return false;
        }
        sector = kMyStocksSector;
    }
    CodeData rec;
    rec.Clear();
    rec.t = 2;
    rec.SetSectorName(sector);
    if (!pageCode.empty())
        rec.SetZelmCode(pageCode);
    TGPPage* page = GetPageByMarketAndType("default", PageTypes::ptNone);
    if (!page) {
        // The load result is not used; the second look-up decides whether there is a page to show.
        LoadConfigLayOut(FInfo.LayoutStyle, "default", nullptr, LoadLayoutShowTypes::stDefault);
        page = GetPageByMarketAndType("default", PageTypes::ptNone);
    }
    if (!page)
        return false;
    page->SetCurrentCode(rec.GetZelmCode());
    if (page != CurPage())
        SetCurPage(page);
    page->FireSetCode(rec, false);
    FireRequests(true, false);
    const auto trees = PageWidgetsOfType(kWidgetSectorTree);
    // Only 0 (hide) and 1 (show) act on the first sector tree; other values, such as -1, leave it
    // as it is.
    if (!trees.empty() && (AShowSectorTree == 0 || AShowSectorTree == 1))
        trees.front()->SetVisible(AShowSectorTree == 1);
    if (!APage.empty()) {
        for (THQBaseWidget* w : PageWidgetsOfType(kWidgetReportSelectContainer))
            if (auto* sel = dynamic_cast<IReportSelectContainer*>(w)) {
                sel->SelPageByName(APage);
                break;
            }
        // The sector record is sent again after the selection, so that the report page just chosen
        // receives it too.
        CurPage()->FireSetCode(rec, false);
        FireRequests(true, false);
    }
    // The security follows the sector as a second record of kind 1, after the list has been given
    // its sector.
    if (!AZelmCode.empty()) {
        rec.t = 1;
        rec.SetZelmCode(AZelmCode == "[CURRENTCODE]" ? pageCode : AZelmCode);
        CurPage()->FireSetCode(rec, false);
    }
    return true;
}

// ---- user sectors ----

bool TGraphicsFrameEx::AddToUserSector(const std::string& AName) {
    if (!CurPage() || CurPage()->CurrentCode().empty())
        return false;
    // The parameter order is sector name first, then code.
    return DoHQCommand("HQCMD_ADDTOUSERSECTOR", {ZrVariant(AName), ZrVariant(CurPage()->CurrentCode())});
}

bool TGraphicsFrameEx::AddToUserSectorElement(const std::string& AZelmCode, const std::string& AUserSector) {
    ZrPtr<IZrSector> root = UserSectorRoot ? UserSectorRoot() : ZrPtr<IZrSector>();
    ZrPtr<IZrSector> sector = root ? root->GetSubSectorByName(AUserSector) : ZrPtr<IZrSector>();
    // False when there is no user root or no sector of that name; otherwise the answer of
    // AddElements.
    return sector && sector->AddElements({AZelmCode});
}

bool TGraphicsFrameEx::DelFromUserSectorElement(const std::string& AZelmCode, const std::string& AUserSector) {
    ZrPtr<IZrSector> root = UserSectorRoot ? UserSectorRoot() : ZrPtr<IZrSector>();
    ZrPtr<IZrSector> sector = root ? root->GetSubSectorByName(AUserSector) : ZrPtr<IZrSector>();
    if (!sector)
        return false;
    sector->RemoveElement(AZelmCode);
    // True means the sector was found, not that the code had been in it.
    return true;
}

void TGraphicsFrameEx::AddToLocateUserSectorMember(const std::string& AUserSector, const std::string& AZelmCode) {
    if (OnLocateUserSectorMember)
        OnLocateUserSectorMember(AUserSector, AZelmCode, true);
}

void TGraphicsFrameEx::DelFromLocateUserSectorMember(const std::string& AUserSector, const std::string& AZelmCode) {
    if (OnLocateUserSectorMember)
        OnLocateUserSectorMember(AUserSector, AZelmCode, false);
}

// ---- the information page and the main window ----

bool TGraphicsFrameEx::NavToUrl(const std::string&) {
    // The variable name passed in is ignored; the address comes from the code's "F10_URL"
    // template. An empty template is passed on together with DefaultInfoUrl.
    if (!CurPage())
        return false;
    const std::string code = CurPage()->CurrentCode();
    if (code.empty())
        return false;
    if (!OpenInfoPage) {
        core::ZrTrace("[PageFrame] the information page is not available: no browser page");
        return false;
    }
    const std::string tpl = StockTypeVariable ? StockTypeVariable(code, "F10_URL") : std::string();
    OpenInfoPage(BuildF10Url(tpl, code, DefaultInfoUrl));
    return true;
}

void TGraphicsFrameEx::ActiveMainApp() {
    if (ActivateMainWindow)
        ActivateMainWindow();
    else
        core::ZrTrace("[PageFrame] the main window is not available");
}

// ---- indicators ----

bool TGraphicsFrameEx::CfgIndica() {
    // A missing K-line page, container or focused pane is no error: nothing opens and the answer
    // is still true.
    IKLineContainer* c = KLinePageContainer();
    if (IIndicatorPane* pane = c ? c->FocusedIndexPane() : nullptr)
        pane->OnModifyParam();
    return true;
}

bool TGraphicsFrameEx::SwitchIndexTemplate(std::int32_t AType) {
    // Only the first widget that offers the interface is switched.
    for (THQBaseWidget* w : PageWidgetsOfType(kWidgetIndicatorTemplateTabs))
        if (auto* t = dynamic_cast<IIndicatorTemplateTabs*>(w)) {
            t->SwitchTemplate(AType);
            break;
        }
    return true;
}

bool TGraphicsFrameEx::SwitchMinuteIndex(const std::string& AIndex) {
    // Other page types ignore the command but still answer true.
    if (!CurPage() || CurPage()->PageType() != PageTypes::ptMinute)
        return true;
    for (THQBaseWidget* w : PageWidgetsOfType(kWidgetMinuteIndicatorContainer))
        if (auto* m = dynamic_cast<IMinuteIndicatorContainer*>(w)) {
            m->SwitchIndex(AIndex);
            break;
        }
    return true;
}

// ---- short-term alerts ----

bool TGraphicsFrameEx::SwitchAlert(const std::string& AParam) {
    // Both words have the same effect and are case-sensitive: "stat" does nothing. Each widget
    // flips its own visibility, so widgets in different states stay different. The answer is false
    // in either case.
    if ((AParam != "Stat" && AParam != "Alert") || !CurPage())
        return false;
    for (THQBaseWidget* w : PageWidgetsOfType(kWidgetShortSmartTotal))
        w->SetVisible(!w->Visible());
    for (THQBaseWidget* w : PageWidgetsOfType(kWidgetStatisticShortSmartContainer)) {
        w->SetVisible(!w->Visible());
        if (auto* c = dynamic_cast<TContainerObject*>(w))
            c->RelayOut(true);
    }
    return false;
}

bool TGraphicsFrameEx::ShortSmartOption() {
    for (THQBaseWidget* w : PageWidgetsOfType(kWidgetStatisticShortSmart))
        if (auto* s = dynamic_cast<IStatisticShortSmart*>(w))
            s->CfgStatistcAlertEvents();
    return false;
}

// True means there was a current page, even if it holds no alert widget.
bool TGraphicsFrameEx::ShowShortSmart() {
    if (!CurPage())
        return false;
    for (THQBaseWidget* w : PageWidgetsOfType(kWidgetShortSmart))
        if (auto* s = dynamic_cast<IShortSmart*>(w))
            s->ShowAll();
    return true;
}

}  // namespace widgets
