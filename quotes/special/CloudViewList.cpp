/*
 * Binds one cloud view at a time and maps its codes to rows. Bind replaces an earlier binding,
 * Fire starts a download, and the owner calls ReadList from its completion; RowOf then answers
 * from the map built by that read.
 */
#include "quotes/special/CloudViewList.h"

#include "core/contracts/ISession.h"
#include "quotedata/cloud/uZrCloudDataMgr.h"

namespace quotes::special {

TCloudViewList::~TCloudViewList() { Unbind(); }

void TCloudViewList::Unbind() {
    // The flag is cleared as well as released, so a holder of another reference also sees the
    // binding as dead.
    if (m_alive)
        *m_alive = false;
    m_alive.reset();
    if (m_request) {
        m_request->SetOnCloudDataUpdate(nullptr);
        m_request->SetOnProgressEvent(nullptr);
    }
    m_request.reset();
    m_item.reset();
    m_dicCodeOfRow.clear();
}

void TCloudViewList::Bind(quotedata::cloud::ICloudDataMgr* AMgr, const std::string& AViewName,
                          TOnViewUpdate AOnUpdate) {
    FThread.check();
    Unbind();
    if (!AMgr)
        return;
    m_item = AMgr->GetCloudDataItem(AViewName);
    m_request = AMgr->GetCloudDataRequest(AViewName);
    if (!m_request)
        return;
    m_alive = std::make_shared<bool>(true);
    // The callback holds the token weakly; a strong reference would keep it alive after Unbind.
    std::weak_ptr<bool> alive = m_alive;
    m_request->SetOnCloudDataUpdate(
        [alive, onUpdate = std::move(AOnUpdate)](bool ARet, std::uint32_t, const std::string& AError) {
            if (auto a = alive.lock(); a && *a && onUpdate)
                onUpdate(ARet, AError);
        });
}

bool TCloudViewList::Fire() {
    FThread.check();
    if (!m_request)
        return false;
    if (auto item = m_request->GetRequestItem())
        item->FireRequest(0);
    return true;
}

std::vector<std::string> TCloudViewList::ReadList(const TKnownCode& AKnown) {
    m_dicCodeOfRow.clear();
    std::vector<std::string> list;
    if (!m_item)
        return list;
    m_item->PrepareData();
    const std::int32_t rows = m_item->GetRowCounts();
    for (std::int32_t row = 0; row < rows; ++row) {
        const std::string code = m_item->ValueAsString("STOCKCODE", row);
        if (!AKnown || !AKnown(code))
            continue;
        list.push_back(code);
        // The view's own row number is stored, not the list position: if row 1 of three is
        // unknown, the code in row 2 is second in the list but maps to 2. emplace leaves an
        // existing entry alone, which keeps the first row of a repeated code.
        m_dicCodeOfRow.emplace(code, row);
    }
    return list;
}

int TCloudViewList::RowOf(const std::string& ACode, int ARowIndex) const {
    if (ACode.empty())
        return ARowIndex;
    auto it = m_dicCodeOfRow.find(ACode);
    return it == m_dicCodeOfRow.end() ? ARowIndex : it->second;
}

}  // namespace quotes::special
