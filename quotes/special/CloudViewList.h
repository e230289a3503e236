#pragma once

// What the cloud-view list servers share: their view's data and request
// items, the download completion bound through a token that dies with the
// binding (a late completion finds nobody), the fire of a download, and the
// view re-read as the list of codes the frame knows, each remembered with
// its first row. Main thread only; the list servers that hold it are driven
// through the graphics frame's checked dispatch (platform::ThreadAffinity).

#include "core/contracts/ZrInterface.h"
#include "platform/thread/ThreadAffinity.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class IZrSecurity;

namespace quotedata::cloud {
class ICloudDataItem;
class ICloudDataMgr;
class ICloudDataRequest;
}  // namespace quotedata::cloud

namespace quotes::special {

class TCloudViewList {
public:
    using TOnViewUpdate = std::function<void(bool ARet, const std::string& AErrorInfo)>;
    using TKnownCode = std::function<ZrPtr<IZrSecurity>(const std::string& ACode)>;

    TCloudViewList() = default;
    ~TCloudViewList();
    TCloudViewList(const TCloudViewList&) = delete;
    TCloudViewList& operator=(const TCloudViewList&) = delete;

    // Takes the view's items from the store (none without a store or for a
    // view it does not know) and binds the completion; a previous view is
    // let go first.
    void Bind(quotedata::cloud::ICloudDataMgr* AMgr, const std::string& AViewName, TOnViewUpdate AOnUpdate);
    void Unbind();
    // Starts a download of the view; false without a request item.
    bool Fire();
    // Re-reads the view: the codes the frame knows, in row order (a code in
    // two rows is listed twice; its values are those of the first row).
    std::vector<std::string> ReadList(const TKnownCode& AKnown);
    // The view's row of a listed code; ARowIndex for an empty or unlisted one.
    int RowOf(const std::string& ACode, int ARowIndex) const;
    void ClearRows() { m_dicCodeOfRow.clear(); }

    const std::shared_ptr<quotedata::cloud::ICloudDataItem>& Item() const { return m_item; }
    bool HasRequest() const { return m_request != nullptr; }

private:
    std::shared_ptr<quotedata::cloud::ICloudDataItem> m_item;
    std::shared_ptr<quotedata::cloud::ICloudDataRequest> m_request;
    std::map<std::string, int> m_dicCodeOfRow;
    std::shared_ptr<bool> m_alive;
    platform::ThreadAffinity FThread;
};

}  // namespace quotes::special
