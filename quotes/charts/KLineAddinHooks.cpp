// The price pane's settings that its add-ins hold: the attached securities
// (the attach add-in) and the ex-rights adjustment (the ex-rights add-in).
// Without the add-ins the pane keeps both itself.

#include "core/addin/ZrAddInBase.h"
#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "quotedata/IReferenceData.h"
#include "quotedata/IZrHQSecurityManager.h"
#include "quotes/charts/KLineAddinIntf.h"
#include "quotes/charts/KLineDataSource.h"
#include "quotes/charts/UGPKLine.h"
#include "quotes/charts/UGPKLineIndex.h"
#include "widgets/pageframe/GraphicsFrameEx.h"

#include <algorithm>

namespace quotes::charts {

namespace {

IKLineAttachAddin* AttachAddin(const TGPKLine& k) {
    return dynamic_cast<IKLineAttachAddin*>(k.GetAddinByName(kAttachAddinName));
}

IKLineAuthorityAddin* AuthorityAddin(const TGPKLine& k) {
    return dynamic_cast<IKLineAuthorityAddin*>(k.GetAddinByName(kFQuanAddinName));
}

// The shared cache of the add-in context; null outside a running program.
ZrPtr<IZrCache> SharedCache() {
    const ZrPtr<TZrUserAddInBase>& addIn = GlobalAddIn();
    IZrContext* context = addIn ? addIn->GetContext().get() : nullptr;
    return context ? context->GetCache() : nullptr;
}

// Appends (v) or removes (!v) each of `which` in `codes`.
void AddOrRemove(std::vector<std::string>& codes, const std::vector<std::string>& which, bool v) {
    for (const std::string& r : which) {
        const auto it = std::find(codes.begin(), codes.end(), r);
        if (v && it == codes.end())
            codes.push_back(r);
        else if (!v && it != codes.end())
            codes.erase(it);
    }
}

}  // namespace

const std::string& TGPKLine::AttachCodes() const {
    if (const IKLineAttachAddin* a = AttachAddin(*this))
        return a->AttachKLine();
    return m_strAttachCodes;
}

void TGPKLine::SetAttachCodes(const std::string& v) {
    IKLineAttachAddin* a = AttachAddin(*this);
    if (!a) {
        m_strAttachCodes = v;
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

std::vector<std::string> TGPKLine::RelatedCodes(int kind) const {
    return RelatedCodesOf(m_src ? m_src->SecurityID() : std::string(), kind);
}

std::vector<std::string> TGPKLine::RelatedCodesOf(const std::string& code, int kind) const {
    if (code.empty())
        return {};
    if (RelatedSymbols)
        return RelatedSymbols(code, kind);
    const ZrPtr<IZrCache> cache = SharedCache();
    const auto service = zrCacheGet<quotedata::IRelatedSymbol>(cache.get(), "IRelatedSymbol");
    std::vector<std::string> codes;
    if (service)
        service->GetRelatedSymbol(code, kind, codes);
    return codes;
}

std::string TGPKLine::IndexCode() const { return IndexCodeOf(m_src ? m_src->SecurityID() : std::string()); }

std::string TGPKLine::IndexCodeOf(const std::string& code) const {
    if (code.empty())
        return {};
    if (SecurityIndexCode)
        return SecurityIndexCode(code);
    const ZrPtr<IZrCache> cache = SharedCache();
    const auto securities = zrCacheGet<quotedata::IZrHQSecurityManager>(cache.get(), "IZrHQSecurityManager");
    const ZrPtr<quotedata::IZrHQSecurityInfo> info = securities ? securities->GetSecurityInfo(code) : nullptr;
    return info ? info->GetIndexCode() : std::string();
}

std::vector<std::string> TGPKLine::AutoAttachCodes(const std::string& code) const {
    std::vector<std::string> out;
    if (m_ui.AttachHStock)
        out = RelatedCodesOf(code, 1);
    if (m_ui.AttachCommodity)
        for (std::string& c : RelatedCodesOf(code, 2))
            out.push_back(std::move(c));
    if (m_ui.AttachIndex)
        if (std::string index = IndexCodeOf(code); !index.empty())
            out.push_back(std::move(index));
    return out;
}

void TGPKLine::AttachRelated(int kind, bool v) {
    const std::vector<std::string> related = RelatedCodes(kind);
    if (related.empty())
        return;
    std::vector<std::string> codes = SplitAttachCodes(AttachCodes());
    AddOrRemove(codes, related, v);
    (kind == 1 ? m_ui.AttachHStock : m_ui.AttachCommodity) = v;
    SetAttachCodes(JoinAttachCodes(codes));
    Refresh(false);
}

void TGPKLine::SetAttachIndex(bool v) {
    const std::string index = IndexCode();
    if (index.empty())
        return;
    std::vector<std::string> codes = SplitAttachCodes(AttachCodes());
    AddOrRemove(codes, {index}, v);
    m_ui.AttachIndex = v;
    SetAttachCodes(JoinAttachCodes(codes));
    Refresh(false);
}

// A code change swaps the automatic codes: the old security's go before the
// data object takes the new code, the new one's come once it has.
void TGPKLine::OnBeforeChangeCode() {
    TGPKLineBase::OnBeforeChangeCode();
    m_attachKept.reset();
    if (!m_ui.AttachIndex && !m_ui.AttachHStock && !m_ui.AttachCommodity)
        return;
    const std::string old = !m_strShownCode.empty() ? m_strShownCode : m_src ? m_src->SecurityID() : std::string();
    std::vector<std::string> codes = SplitAttachCodes(AttachCodes());
    AddOrRemove(codes, AutoAttachCodes(old), false);
    m_attachKept = std::move(codes);
}

void TGPKLine::AttachAutoCodesOfNewSecurity() {
    m_strShownCode = m_src ? m_src->SecurityID() : std::string();
    if (!m_attachKept)
        return;
    std::vector<std::string> codes = std::move(*m_attachKept);
    m_attachKept.reset();
    AddOrRemove(codes, AutoAttachCodes(m_strShownCode), true);
    if (const std::string text = JoinAttachCodes(codes); text != AttachCodes())
        SetAttachCodes(text);
}

}  // namespace quotes::charts
