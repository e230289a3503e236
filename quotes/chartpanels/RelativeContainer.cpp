/*
 * Pairs an intraday chart with a K-line chart and fills a combo box with codes related to a
 * primary code. OnInitialize finds the charts, OnGlyphChange finds the combo box, and OnFirstShow
 * applies the default code and builds the menu. SetRelativeTypes only parses the kinds and
 * SetPrimaryCode loads their codes, so the types have to be set before the primary code. A code
 * picked in the menu goes to one chart, while a new code on the container itself reaches
 * OnChangeCode, which may swap the charts.
 */
#include "quotes/chartpanels/RelativeContainer.h"

#include "core/addin/ZrAddInBase.h"
#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/contracts/ISession.h"
#include "quotedata/IReferenceData.h"
#include "quotes/chartpanels/ChartPanelInput.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/frame/IHQNetAdapter.h"
#include "widgets/report/UGPComboBox.h"

namespace quotes::chartpanels {

namespace {

ZrPtr<IZrCache> ContextCache() {
    const ZrPtr<TZrUserAddInBase>& addIn = GlobalAddIn();
    // A missing add-in or context ends in a null cache, so callers must test the service they look
    // up.
    IZrContext* context = addIn ? addIn->GetContext().get() : nullptr;
    return context ? context->GetCache() : nullptr;
}

}  // namespace

TGPRelativeContainer::TGPRelativeContainer() { SetNoDataObj(true); }

std::vector<std::string> TGPRelativeContainer::RelatedSymbols(const std::string& primary, int type) const {
    const ZrPtr<IZrCache> cache = ContextCache();
    const auto service = zrCacheGet<quotedata::IRelatedSymbol>(cache.get(), "IRelatedSymbol");
    std::vector<std::string> codes;
    // Without the service the list stays empty, and BuildRelateMenu then leaves that kind out.
    if (service)
        service->GetRelatedSymbol(primary, type, codes);
    return codes;
}

std::string TGPRelativeContainer::StockTypeVariable(const std::string& code, const std::string& name) const {
    const ZrPtr<IZrCache> cache = ContextCache();
    const auto vars = zrCacheGet<quotedata::IZrStockTypeVariable>(cache.get(), "IZrStockTypeVariable");
    // Without the service the value is empty, which OnHaveMinuteData takes as "has intraday data",
    // not as "false".
    return vars ? vars->GetVaiableByStockType(code, name) : std::string();
}

std::string TGPRelativeContainer::SmartInput(gfx::Point screen, std::uint16_t key) {
    return ShowContextSmartInput(screen, key, true);
}

void TGPRelativeContainer::SetRelativeTypes(const std::string& v) {
    Thread().check();
    FRelativeTypes = v;
    // The new items have no codes yet; they get them at the next LoadRelatedSymbols, which
    // SetPrimaryCode runs.
    m_items = ParseRelativeTypes(v);
}

void TGPRelativeContainer::SetPrimaryCode(const std::string& v) {
    Thread().check();
    FPrimaryCode = v;
    LoadRelatedSymbols();
    // A container not yet shown needs no menu here, as OnFirstShow builds it from the codes loaded
    // by then.
    if (Visible())
        BuildRelateMenu();
}

void TGPRelativeContainer::LoadRelatedSymbols() {
    Thread().check();
    if (FPrimaryCode.empty())
        return;
    for (RelativeKind& item : m_items)
        item.symbols = RelatedSymbols(FPrimaryCode, item.type);
}

void TGPRelativeContainer::OnInitialize() {
    Thread().check();
    TContainerObject::OnInitialize();
    FindCharts();
}

void TGPRelativeContainer::FindCharts() {
    const auto first = [this](const char* name) -> widgets::THQBaseWidget* {
        const auto list = GetAssocWidget(name);
        // Only the first associated widget counts. Either chart may be null, so each use below
        // tests it.
        return list && !list->empty() ? list->front() : nullptr;
    };
    m_minute = first("TGPMinute");
    m_kline = first("TGPKLineFix");
}

void TGPRelativeContainer::OnGlyphChange() {
    Thread().check();
    TContainerObject::OnGlyphChange();
    // Cleared first, so that a combo box no longer among the children is not kept. With several,
    // the last one wins.
    m_combo = nullptr;
    for (widgets::TGraphicsObject* child : Children())
        if (auto* combo = dynamic_cast<widgets::TGPComBoBox*>(child)) {
            m_combo = combo;
            m_combo->beforeText = "关联类型选择：";
            m_combo->beforeTextLen = 120;
            m_combo->Box()->OnSelItem = [this](const widgets::TComboMenuItem& item) {
                // Caption rows carry empty StringData, so choosing one does nothing; only code
                // rows go on.
                if (!item.StringData.empty())
                    OnRelateMenuClick(item.StringData);
            };
        }
}

void TGPRelativeContainer::BuildRelateMenu() {
    if (!m_combo)
        return;
    m_combo->ClearItems();
    for (const RelativeKind& item : m_items) {
        if (item.symbols.empty())
            continue;
        // Captions sit at level 0 and codes at level 1: kind "A" with two codes makes three rows.
        m_combo->AppendItem(item.caption, 0, {});
        for (const std::string& code : item.symbols)
            m_combo->AppendItem(code, 1, code);
    }
}

void TGPRelativeContainer::OnRelateMenuClick(const std::string& code) {
    // The K-line chart is the fallback whenever the intraday chart is missing or hidden, without a
    // test of its own visibility.
    widgets::THQBaseWidget* chart = m_minute && m_minute->Visible() ? m_minute : m_kline;
    if (!chart)
        return;
    quotedata::CodeData data{};
    data.t = 1;
    data.SetZelmCode(code);
    // The code must be set before the subscription and the request below, so that both are made
    // for the new one.
    chart->FireSetCode(data, false);
    if (m_pParentFrame)
        if (widgets::IHQNetAdapter* adapter = m_pParentFrame->GetNetAdapter()) {
            adapter->SubscribeData(chart);
            adapter->ProcessObjRequest(chart);
        }
}

void TGPRelativeContainer::OnFirstShow() {
    Thread().check();
    TContainerObject::OnFirstShow();
    if (!FDefaultCode.empty()) {
        quotedata::CodeData data{};
        data.t = 1;
        data.SetZelmCode(FDefaultCode);
        FireSetCode(data, false);
    }
    BuildRelateMenu();
}

void TGPRelativeContainer::SwapCharts() {
    // Each container child's own flag is flipped, so exactly one of two charts shows afterwards
    // only if exactly one showed before.
    for (widgets::TGraphicsObject* child : Children())
        if (child->IsContainer())
            child->SetVisible(!child->SelfVisible());
    if (m_pParentFrame)
        if (widgets::IHQNetAdapter* adapter = m_pParentFrame->GetNetAdapter())
            adapter->FireRequests(true, false);
    RelayOut(true);
    SetHasPaintedBkgnd(false);
    Invalidate(false);
}

void TGPRelativeContainer::OnChangeCode() {
    Thread().check();
    TContainerObject::OnChangeCode();
    // Only records with bit 1, which the security records here carry, can change the intraday
    // flag.
    if (!(Code().t & 1))
        return;
    // With "false" and a hidden K-line chart the flag is cleared and the charts swap; with the
    // K-line chart already visible only the flag changes.
    const MinuteSwitch s = OnHaveMinuteData(StockTypeVariable(Code().GetZelmCode(), "HaveMinuteData"), FHaveMinuteData,
                                            m_kline != nullptr, m_kline && m_kline->Visible());
    FHaveMinuteData = s.haveMinuteData;
    if (s.swap)
        SwapCharts();
}

bool TGPRelativeContainer::OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) {
    if (CharCode == ' ') {
        // The flag starts false, so Space swaps nothing until OnChangeCode has found intraday
        // data.
        if (!FHaveMinuteData)
            return false;
        SwapCharts();
        return true;
    }
    // Arrow keys go to the visible chart. If both were visible, the intraday chart's result would
    // be the one returned.
    if (CharCode >= 37 && CharCode <= 40) {
        bool result = false;
        if (m_kline && m_kline->Visible())
            result = m_kline->OnKeyDown(CharCode, KeyData);
        if (m_minute && m_minute->Visible())
            result = m_minute->OnKeyDown(CharCode, KeyData);
        return result;
    }
    if (CharCode == 13) {
        // Another security from the smart input; the key stays unhandled.
        const std::string chosen = SmartInput(ScreenBottomRight(*this), CharCode);
        // A cancelled input, a missing frame or an unknown code all end in null and leave the
        // current code alone.
        const ZrPtr<IZrSecurity> security =
            chosen.empty() || !m_pParentFrame ? nullptr : m_pParentFrame->GetSecurityByCode(chosen);
        if (security)
            ApplyChosenCode(*this, security->GetZelmCode());
    }
    return false;
}

}  // namespace quotes::chartpanels
