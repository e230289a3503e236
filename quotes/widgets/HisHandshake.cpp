/*
 * Tracks history requests from sending to answer. SaveRequestID files each id,
 * NotifyHisDataReceive sets the flag once an answer matches a filed id, and TickHistoryLoaded
 * reads that flag, which stays set until Reset.
 */
#include "quotes/widgets/HisHandshake.h"

#include "quotes/widgets/DealSeriesSource.h"

#include <memory>

namespace quotes::widgets {

void THisHandshake::SaveRequestID(std::int32_t id, const std::string& code, const std::vector<std::int32_t>& values) {
    FThread.check();
    auto info = std::make_unique<quotedata::TZrHisDataRequestInfo>();
    info->SetRequestID(id);
    info->SetSecurityID(code);
    // Parameters are numbered from 1; values past the second are dropped.
    for (std::size_t i = 0; i < values.size() && i < 2; ++i)
        info->SetParam(values[i], static_cast<std::int32_t>(i) + 1);
    m_mgr.AddRequestID(info);
}

void THisHandshake::NotifyHisDataReceive(std::int32_t id) {
    FThread.check();
    if (id > 0 && m_mgr.DelRequestID(id))
        FHasRequestHisData = true;
}

bool TTickHistoryHandshake::TickHistoryLoaded(bool hasDataObject, IDealSeriesSource* series) const {
    // The null test must precede Length; an answer that brought no ticks does not count as loaded.
    return hasDataObject && m_handshake.HasRequestHisData() && series && series->Length(kTickTime) > 0;
}

}  // namespace quotes::widgets
