// The price pane's settings that its add-ins hold: the attached securities
// (the attach add-in) and the ex-rights adjustment (the ex-rights add-in).
// Without the add-ins the pane keeps both itself. What is attached, and how
// a code change swaps the automatic codes, is the attachments' (KLineAttachments.h).

#include "quotes/charts/KLineAddinIntf.h"
#include "quotes/charts/KLineDataSource.h"
#include "quotes/charts/UGPKLine.h"
#include "quotes/charts/UGPKLineIndex.h"
#include "widgets/pageframe/GraphicsFrameEx.h"

#include <optional>

namespace quotes::charts {

namespace {

IKLineAttachAddin* AttachAddin(const TGPKLine& k) {
    return dynamic_cast<IKLineAttachAddin*>(k.GetAddinByName(kAttachAddinName));
}

IKLineAuthorityAddin* AuthorityAddin(const TGPKLine& k) {
    return dynamic_cast<IKLineAuthorityAddin*>(k.GetAddinByName(kFQuanAddinName));
}

std::string CodeOf(IKLineDataSource* src) { return src ? src->SecurityID() : std::string(); }

}  // namespace

const std::string& TGPKLine::AttachCodes() const {
    if (const IKLineAttachAddin* a = AttachAddin(*this))
        return a->AttachKLine();
    return m_attach.OwnCodes();
}

void TGPKLine::SetAttachCodes(const std::string& v) {
    IKLineAttachAddin* a = AttachAddin(*this);
    if (!a) {
        m_attach.SetOwnCodes(v);
        return;
    }
    IKLineAuthorityAddin* fq = AuthorityAddin(*this);
    auto* frame = dynamic_cast<widgets::TGraphicsFrameEx*>(ParentFrame());
    if (a->AttachKLine() != v) {
        a->SetAttachKLine(v);
        // Compared lines need every day of the main security and adjusted
        // prices; the user's own choices are kept to be restored.
        if (!v.empty() && !FSuspention && m_src) {
            m_src->SetIsSuspention(true);
            Refresh(false);
        }
        if (fq && !v.empty())
            fq->SetAuthority(1);
        if (frame)
            frame->UpdateToolBarStatus();
    }
    if (a->AttachKLine().empty()) {
        if (m_src)
            m_src->SetIsSuspention(FSuspention);
        if (fq)
            fq->SetAuthority(FAuthority);
        if (frame)
            frame->UpdateToolBarStatus();
        Refresh(false);
    }
}

int TGPKLine::Authority() const {
    if (const IKLineAuthorityAddin* fq = AuthorityAddin(*this))
        return fq->Authority();
    return FAuthority;
}

void TGPKLine::SetAuthority(int v) {
    FAuthority = v;
    if (IKLineAuthorityAddin* fq = AuthorityAddin(*this))
        fq->SetAuthority(v);
}

void TGPKLineIndex::HandAttachCodeToAddins() {
    // The premium index (35) draws its code through the index overlay, the
    // buy/sell strategy (38) through the signal overlay; the other overlay,
    // and both under any other kind, hold none.
    const struct {
        const char* name;
        std::int32_t kind;
    } overlays[] = {{kIndexAttachAddinName, 35}, {kBSIndexAttachAddinName, 38}};
    for (const auto& o : overlays) {
        const std::string code = FIndexType == o.kind ? m_strAttachCode : std::string();
        if (auto* a = dynamic_cast<IKLineAttachAddin*>(GetAddinByName(o.name)); a && a->AttachKLine() != code)
            a->SetAttachKLine(code);
    }
}

std::vector<std::string> TGPKLine::RelatedCodes(int kind) const { return m_attach.RelatedCodesOf(CodeOf(m_src), kind); }

std::string TGPKLine::IndexCode() const { return m_attach.IndexCodeOf(CodeOf(m_src)); }

void TGPKLine::AttachRelated(int kind, bool v) {
    if (const std::optional<std::string> codes = m_attach.WithRelated(AttachCodes(), CodeOf(m_src), kind, v)) {
        SetAttachCodes(*codes);
        Refresh(false);
    }
}

void TGPKLine::SetAttachIndex(bool v) {
    if (const std::optional<std::string> codes = m_attach.WithIndex(AttachCodes(), CodeOf(m_src), v)) {
        SetAttachCodes(*codes);
        Refresh(false);
    }
}

// A code change swaps the automatic codes: the old security's go before the
// data object takes the new code, the new one's come once it has.
void TGPKLine::OnBeforeChangeCode() {
    TGPKLineBase::OnBeforeChangeCode();
    m_attach.BeginCodeChange(AttachCodes(), CodeOf(m_src));
}

void TGPKLine::AttachAutoCodesOfNewSecurity() {
    if (const std::optional<std::string> codes = m_attach.EndCodeChange(AttachCodes(), CodeOf(m_src)))
        SetAttachCodes(*codes);
}

}  // namespace quotes::charts
