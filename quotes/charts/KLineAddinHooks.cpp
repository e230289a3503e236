// The price pane's settings that its add-ins hold: the attached securities
// (the attach add-in) and the ex-rights adjustment (the ex-rights add-in).
// Without the add-ins the pane keeps both itself.

#include "core/addin/ZrAddInBase.h"
#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "platform/text/Text.h"
#include "quotes/charts/KLineAddinIntf.h"
#include "quotes/charts/KLineDataSource.h"
#include "quotes/charts/UGPKLine.h"
#include "quotes/charts/UGPKLineIndex.h"
#include "quotes/data/IReferenceData.h"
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
    for (const char* name : {"TKLineIndexAttachAddin", "TBSKLineIndexAttachAddin"})
        if (auto* a = dynamic_cast<IKLineAttachAddin*>(GetAddinByName(name)); a && a->AttachKLine() != m_strAttachCode)
            a->SetAttachKLine(m_strAttachCode);
}

std::vector<std::string> TGPKLine::RelatedCodes(int kind) const {
    const std::string code = m_src ? m_src->SecurityID() : std::string();
    if (code.empty())
        return {};
    if (RelatedSymbols)
        return RelatedSymbols(code, kind);
    const ZrPtr<TZrUserAddInBase>& addIn = GlobalAddIn();
    IZrContext* context = addIn ? addIn->GetContext().get() : nullptr;
    const ZrPtr<IZrCache> cache = context ? context->GetCache() : nullptr;
    const auto service = zrCacheGet<quotes::data::IRelatedSymbol>(cache.get(), "IRelatedSymbol");
    std::vector<std::string> codes;
    if (service)
        service->GetRelatedSymbol(code, kind, codes);
    return codes;
}

void TGPKLine::AttachRelated(int kind, bool v) {
    const std::vector<std::string> related = RelatedCodes(kind);
    if (related.empty())
        return;
    std::vector<std::string> codes;
    for (std::string c : platform::text::splitDelimited(AttachCodes())) {
        c.erase(0, c.find_first_not_of(' '));
        if (!c.empty())
            codes.push_back(c);
    }
    for (const std::string& r : related) {
        const auto it = std::find(codes.begin(), codes.end(), r);
        if (v && it == codes.end())
            codes.push_back(r);
        else if (!v && it != codes.end())
            codes.erase(it);
    }
    (kind == 1 ? m_ui.AttachHStock : m_ui.AttachCommodity) = v;
    std::string text;
    for (const std::string& c : codes)
        text += (text.empty() ? "" : ",") + c;
    SetAttachCodes(text);
    Refresh(false);
}

}  // namespace quotes::charts
