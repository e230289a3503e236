// The settings forms on the K-line panes: the MA settings form opened from
// the price pane or a volume pane, and the previews the forms call while the
// user edits (the price pane's MA lines, the indicator panes' parameters).

#include "quotes/charts/IndexPixelData.h"
#include "quotes/charts/KLineDialogs.h"
#include "quotes/charts/MALines.h"
#include "quotes/charts/UGPKLine.h"
#include "quotes/charts/UGPKLineContainer.h"
#include "quotes/charts/UGPKLineIndex.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/indicators/UIndexLines.h"
#include "widgets/indicators/UIndexMgr.h"
#include "widgets/pageframe/GraphicsFrameEx.h"

#include <variant>

namespace quotes::charts {

namespace {

// The MA settings form's preview: groups go to the price pane's lines, the
// volume averages to the first indicator pane, which hands them to every
// pane of their kind.
class TKLineMAPreview final : public widgets::IMAPreview {
public:
    explicit TKLineMAPreview(TGPKLine& APane) : m_pane(APane) {}

    void AfterParamEdited(const indicators::TMACfgParam& AParam) override { m_pane.AfterParamEdited(AParam); }
    void SetMAGroup(std::int32_t AGroup) override { m_pane.SetMAGroup(AGroup); }
    void AfterLineEdited(std::int32_t AIndexId, std::int32_t ALine, std::int32_t AParam, std::int32_t AValue,
                         bool AVisible) override {
        TGPKLineContainer* box = m_pane.Container();
        if (!box)
            return;
        const std::vector<TGPKLineIndex*> panes = box->IndexPaneList();
        if (!panes.empty())
            panes.front()->AfterParamEdited(AIndexId, ALine, AParam, AValue, AVisible);
    }

private:
    TGPKLine& m_pane;
};

// A new value in the parameter's own kind (the hidden source codes are
// 16-bit, periods whole numbers).
void SetParamValue(widgets::TIndexParam& AParam, std::int32_t AValue) {
    std::visit([&](auto& v) { v = static_cast<std::remove_reference_t<decltype(v)>>(AValue); }, AParam.Value);
}

}  // namespace

void TGPKLine::MaConfigDlg(bool AIsVol) {
    IKLineDialogs* dialogs = Dialogs();
    auto* frame = dynamic_cast<widgets::TGraphicsFrameEx*>(ParentFrame());
    indicators::TMACfgMgr* cfg = frame ? frame->MACfgMgrEdit() : nullptr;
    if (!dialogs || !cfg)
        return;
    TKLineMAPreview preview(*this);
    dialogs->ShowMASettings(*cfg, preview, AIsVol);
    frame->SetMyFocus();
}

void TGPKLine::AfterParamEdited(const indicators::TMACfgParam& AParam) {
    // The lines follow the form; the setting itself changes only on "确定".
    m_maSet.Preview(AParam);
    Refresh(false);
    PostFrameMessage(static_cast<std::uint32_t>(widgets::TPageFrameMessage::HQRefreshKLine));
}

void TGPKLineIndex::OnModifyParam() {
    // Volume kinds set their averages; the others their indicator.
    TGPKLine* price = PricePane();
    if (!price)
        return;
    if (IsVolumeKind(FIndexType))
        price->MaConfigDlg(true);
    else
        price->IndexConfigDlgFor(*this);
}

void TGPKLine::OnModifyParam() {
    MaConfigDlg(false);
    if (auto* f = dynamic_cast<widgets::TGraphicsFrameEx*>(ParentFrame()))
        f->UpdateToolBarStatus();
}

void TGPKLineIndex::AfterParamEdited(std::int32_t AIndexId, std::int32_t AParamIndex, std::int32_t AValue) {
    if (AIndexId < 0)
        return;
    const std::vector<TGPKLineIndex*> panes =
        m_pContainer ? m_pContainer->IndexPaneList() : std::vector<TGPKLineIndex*>{this};
    for (TGPKLineIndex* p : panes) {
        if (p->FIndexType != AIndexId)
            continue;
        widgets::TIndexItem* it = p->Item();
        widgets::TIndexKLine* line = it ? it->Line(0) : nullptr;
        if (!line || AParamIndex < 0 || AParamIndex >= static_cast<std::int32_t>(line->m_lstParams.size()))
            continue;
        SetParamValue(line->m_lstParams[static_cast<std::size_t>(AParamIndex)], AValue);
        if (p->GetVisible())
            p->ChangeIndexType(p->FIndexType);
    }
}

void TGPKLineIndex::AfterParamEdited(std::int32_t AIndexId, std::int32_t ALine, std::int32_t AParamIndex,
                                     std::int32_t AValue, bool AVisible) {
    if (AIndexId < 0)
        return;
    const std::vector<TGPKLineIndex*> panes =
        m_pContainer ? m_pContainer->IndexPaneList() : std::vector<TGPKLineIndex*>{this};
    for (TGPKLineIndex* p : panes) {
        if (p->FIndexType != AIndexId)
            continue;
        widgets::TIndexItem* it = p->Item();
        widgets::TIndexKLine* line = it ? it->Line(ALine) : nullptr;
        if (!line)
            continue;
        if (AParamIndex >= 0 && AParamIndex < static_cast<std::int32_t>(line->m_lstParams.size()))
            SetParamValue(line->m_lstParams[static_cast<std::size_t>(AParamIndex)], AValue);
        it->m_lineMgr.SetLineVisibleByID(line->ID, AVisible);
        if (p->GetVisible())
            p->ChangeIndexType(p->FIndexType);
    }
}

void TGPKLineIndex::ChangeIndexType(std::int32_t AIndexId) {
    if (m_bLockIndex && AIndexId != FIndexType)
        return;
    if (AIndexId != FIndexType)
        SetIndexType(AIndexId);
    m_requests.Reset();
    Refresh(false);
}

}  // namespace quotes::charts
