#include "quotes/charts/addins/TVCharts.h"

#include "core/contracts/ISession.h"
#include "core/rtti/PublishedClass.h"
#include "platform/text/Text.h"
#include "quotes/charts/KLineDialogs.h"
#include "widgets/frame/WidgetRegistry.h"
#include "widgets/pageframe/GraphicsFrameEx.h"

namespace quotes::charts::addins {

namespace {

constexpr std::uint16_t kKey1 = '1', kKey2 = '2', kKey3 = '3', kKey4 = '4';

bool DialogsCtrl() {
    IKLineDialogs* d = KLineDialogs();
    return d && d->ControlKeyDown();
}

}  // namespace

// ---- K-line ----

TGPKLineTV::TGPKLineTV() { SetLastDefaultCycle(15); }

void TGPKLineTV::InitLayoutMetrics() {
    TGPKLine::InitLayoutMetrics();
    m_nGpKLine_Right_Indent = 120;
    SetTextLayout(36, 12, 120, 200, 75);
}

void TGPKLineTV::UpdateInfoText(int nCycle, bool bInvalidate) {
    TGPKLine::UpdateInfoText(nCycle, bInvalidate);
    // No info line on air.
    ClearInfoPieces();
}

bool TGPKLineTV::OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) {
    TGPKLine::OnKeyDown(CharCode, KeyData);
    IKLineDialogs* d = Dialogs();
    if (d && d->ControlKeyDown()) {
        if (CharCode == kKey1)
            UI().AttachIndex = !UI().AttachIndex;
        else if (CharCode == kKey2)
            AttachAny();
        else if (CharCode == kKey3)
            RemoveAttach();
    }
    return false;
}

// ---- intraday ----

std::string TGPMinuteTV::StockType() const {
    IMinuteDataSource* src = Source();
    widgets::TGraphicsFrame* f = ParentFrame();
    const ZrPtr<IZrSecurity> sec = src && f ? f->GetSecurityByCode(src->SecurityID()) : nullptr;
    return sec ? platform::text::asciiUpper(sec->GetStockType()) : std::string();
}

bool TGPMinuteTV::IsFuturesCode() const {
    IMinuteDataSource* src = Source();
    const std::string code = src ? src->SecurityID() : std::string();
    const auto dot = code.find('.');
    return dot != std::string::npos && platform::text::asciiCompareNoCase(code.substr(dot + 1), "CFE") == 0;
}

void TGPMinuteTV::JoinIndex(bool& flag, bool v, const char* code) {
    if (v) {
        if (OnIndexCode)
            OnIndexCode(code);
        FIsJoinIndex300 = FIsJoinIndexSH = FIsJoinIndexSZ = false;
        flag = true;
        SetIsJoinIndex(true);
    } else {
        flag = false;
        SetIsJoinIndex(false);
    }
}

void TGPMinuteTV::SetIsJoinIndex300InCFE(bool v) {
    if (v == FIsJoinIndex300InCFE)
        return;
    FIsJoinIndex300InCFE = v;
    if (OnFuturesIndex)
        OnFuturesIndex(v);
    Invalidate(false);
}

void TGPMinuteTV::OnChangeCode() {
    TGPMinute::OnChangeCode();
    // The futures index line belongs to futures codes only.
    if (FIsJoinIndex300InCFE && !IsFuturesCode())
        SetIsJoinIndex300InCFE(false);
}

bool TGPMinuteTV::OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) {
    TGPMinute::OnKeyDown(CharCode, KeyData);
    if (!Source())
        return false;
    const bool ctrl = ControlDown ? ControlDown() : DialogsCtrl();
    auto* frame = dynamic_cast<widgets::TGraphicsFrameEx*>(ParentFrame());
    const std::string type = StockType();
    if (type == "A" || type == "B") {
        if (!ctrl)
            return false;
        if (CharCode == kKey1)
            SetIsJoinIndex300(!FIsJoinIndex300);
        else if (CharCode == kKey2)
            SetIsJoinIndexSH(!FIsJoinIndexSH);
        else if (CharCode == kKey3)
            SetIsJoinIndexSZ(!FIsJoinIndexSZ);
        else if (CharCode == kKey4) {
            FIsJoinIndex300 = FIsJoinIndexSH = FIsJoinIndexSZ = false;
            SetIsJoinIndex(false);
        } else
            return false;
    } else if (IsFuturesCode() && !ctrl) {
        if (CharCode == kKey1)
            SetIsJoinIndex300InCFE(!FIsJoinIndex300InCFE);
        else if (CharCode == kKey4)
            SetIsJoinIndex300InCFE(false);
        else
            return false;
    } else {
        return false;
    }
    if (frame)
        frame->UpdateToolBarStatus();
    return false;
}

void RegisterTVChartClasses() {
    using core::rtti::TClassBuilder;
    static const bool once = [] {
        widgets::TWidgetRegistry& reg = widgets::WidgetRegistry();
        reg.RegisterWidgetClassWithHisModes("KLINETV", "TGPKLineTV", [] { return new TGPKLineTV(); }, {2});
        reg.RegisterWidgetClassWithHisModes("MINUTETV", "TGPMinuteTV", [] { return new TGPMinuteTV(); }, {1, 22});
        // The attributes join their bases' (registered before this step in
        // the program; a test without them makes the widgets only).
        core::rtti::TPublishedRegistry& pub = core::rtti::PublishedClasses();
        if (!pub.Find("TGPKLine") || !pub.Find("TGPMinute"))
            return true;
        pub.Register("TGPKLineTV", "TGPKLine");
        using M = TGPMinuteTV;
        TClassBuilder<M>(pub.Register("TGPMinuteTV", "TGPMinute"))
            .Boolean("IsJoinIndex300", &M::IsJoinIndex300, [](M& m, bool v) { m.SetIsJoinIndex300(v); })
            .Boolean("IsJoinIndexSH", &M::IsJoinIndexSH, [](M& m, bool v) { m.SetIsJoinIndexSH(v); })
            .Boolean("IsJoinIndexSZ", &M::IsJoinIndexSZ, [](M& m, bool v) { m.SetIsJoinIndexSZ(v); })
            .Boolean("IsJoinIndex300InCFE", &M::IsJoinIndex300InCFE, [](M& m, bool v) { m.SetIsJoinIndex300InCFE(v); });
        return true;
    }();
    (void)once;
}

}  // namespace quotes::charts::addins
