/*
 * Edits the text list of attached codes and remembers which kinds of code (index, kind 1, kind 2)
 * follow the shown security. An edit splits the text, adds or removes codes and joins it again;
 * the caller applies the result, and nullopt means there is nothing to apply. A code change takes
 * two calls: BeginCodeChange keeps the list without the old security's automatic codes, and
 * EndCodeChange appends those of the new one. Lookups use the function hooks when set, otherwise
 * services from the shared cache.
 */
#include "quotes/charts/KLineAttachments.h"

#include "core/addin/ZrAddInBase.h"
#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "quotedata/IReferenceData.h"
#include "quotedata/IZrHQSecurityManager.h"
#include "quotes/charts/KLineRules.h"

#include <algorithm>
#include <utility>

namespace quotes::charts {

namespace {

// The shared cache of the add-in context; null outside a running program.
ZrPtr<IZrCache> SharedCache() {
    const ZrPtr<TZrUserAddInBase>& addIn = GlobalAddIn();
    IZrContext* context = addIn ? addIn->GetContext().get() : nullptr;
    return context ? context->GetCache() : nullptr;
}

// Appends (v) or removes (!v) each of `which` in `codes`.
void AddOrRemove(std::vector<std::string>& codes, const std::vector<std::string>& which, bool v) {
    // Adding skips a code that is already listed; removal takes out its first occurrence and
    // passes over a code that is absent.
    for (const std::string& r : which) {
        const auto it = std::find(codes.begin(), codes.end(), r);
        if (v && it == codes.end())
            codes.push_back(r);
        else if (!v && it != codes.end())
            codes.erase(it);
    }
}

std::string Edited(const std::string& attached, const std::vector<std::string>& which, bool v) {
    std::vector<std::string> codes = SplitAttachCodes(attached);
    AddOrRemove(codes, which, v);
    return JoinAttachCodes(codes);
}

}  // namespace

std::vector<std::string> TKLineAttachments::RelatedCodesOf(const std::string& code, int kind) const {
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

std::string TKLineAttachments::IndexCodeOf(const std::string& code) const {
    if (code.empty())
        return {};
    if (SecurityIndexCode)
        return SecurityIndexCode(code);
    const ZrPtr<IZrCache> cache = SharedCache();
    const auto securities = zrCacheGet<quotedata::IZrHQSecurityManager>(cache.get(), "IZrHQSecurityManager");
    const ZrPtr<quotedata::IZrHQSecurityInfo> info = securities ? securities->GetSecurityInfo(code) : nullptr;
    return info ? info->GetIndexCode() : std::string();
}

// The order built here, kind 1, kind 2, then index, is the order in which EndCodeChange appends
// the codes.
std::vector<std::string> TKLineAttachments::AutomaticCodes(const std::string& code) const {
    std::vector<std::string> out;
    if (m_hstock)
        out = RelatedCodesOf(code, 1);
    if (m_commodity)
        for (std::string& c : RelatedCodesOf(code, 2))
            out.push_back(std::move(c));
    if (m_index)
        if (std::string index = IndexCodeOf(code); !index.empty())
            out.push_back(std::move(index));
    return out;
}

std::optional<std::string> TKLineAttachments::WithRelated(const std::string& attached, const std::string& code,
                                                          int kind, bool v) {
    const std::vector<std::string> related = RelatedCodesOf(code, kind);
    // This exit comes before the flag is written; past it, kind 1 sets m_hstock and any other kind
    // sets m_commodity.
    if (related.empty())
        return std::nullopt;
    (kind == 1 ? m_hstock : m_commodity) = v;
    return Edited(attached, related, v);
}

std::optional<std::string> TKLineAttachments::WithIndex(const std::string& attached, const std::string& code, bool v) {
    const std::string index = IndexCodeOf(code);
    if (index.empty())
        return std::nullopt;
    m_index = v;
    return Edited(attached, {index}, v);
}

// A kind without codes for this security keeps its flag, as nothing was taken out. Kind 1 is
// judged by its first code alone, kind 2 by all of them: with kind-2 codes C1 and C2 and only C1
// listed, m_commodity is cleared.
void TKLineAttachments::KeepKindsListed(const std::vector<std::string>& codes, const std::string& code) {
    const auto listed = [&codes](const std::string& c) {
        return std::find(codes.begin(), codes.end(), c) != codes.end();
    };
    if (const std::string index = IndexCodeOf(code); m_index && !index.empty() && !listed(index))
        m_index = false;
    if (const std::vector<std::string> h = RelatedCodesOf(code, 1); m_hstock && !h.empty() && !listed(h.front()))
        m_hstock = false;
    if (const std::vector<std::string> c = RelatedCodesOf(code, 2);
        m_commodity && !std::all_of(c.begin(), c.end(), listed))
        m_commodity = false;
}

void TKLineAttachments::BeginCodeChange(const std::string& attached, const std::string& current) {
    m_kept.reset();
    if (!AnyAutomatic())
        return;
    // Looking up `current` when it is already the new security would leave the old one's codes in
    // the list.
    const std::string& old = !m_shownCode.empty() ? m_shownCode : current;
    std::vector<std::string> codes = SplitAttachCodes(attached);
    AddOrRemove(codes, AutomaticCodes(old), false);
    m_kept = std::move(codes);
}

std::optional<std::string> TKLineAttachments::EndCodeChange(const std::string& attached, const std::string& newCode) {
    // Recorded even when no kind follows, so a kind switched on later finds the right old security
    // at the next change.
    m_shownCode = newCode;
    if (!m_kept)
        return std::nullopt;
    std::vector<std::string> codes = std::move(*m_kept);
    m_kept.reset();
    AddOrRemove(codes, AutomaticCodes(m_shownCode), true);
    std::string text = JoinAttachCodes(codes);
    // The text is compared, so order counts: "X,A" with X automatic for both securities becomes
    // "A,X" and is returned, while "A,X" gives nullopt.
    if (text == attached)
        return std::nullopt;
    return text;
}

}  // namespace quotes::charts
