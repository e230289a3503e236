#include "quotedata/cloud/uZrMainContract.h"

#include "quotedata/cloud/uZrCloudDataMgr.h"

namespace quotedata::cloud {

namespace {
constexpr const char* kView = "MAINCONTRACT";
}

TMainContract::TMainContract(ICloudDataMgr* mgr, std::function<std::string()> todayYmd) {
    if (!mgr)
        return;
    m_iCloudDataRequest = mgr->GetCloudDataRequest(kView);
    if (m_iCloudDataRequest)
        m_iCloudDataRequest->SetOnCloudDataUpdate(
            [this](bool ok, std::uint32_t, const std::string&) { OnCloudDataUpdate(ok); });
    m_iCloudDataItem = mgr->GetCloudDataItem(kView);
    if (!m_iCloudDataItem)
        return;
    m_iCloudDataItem->PrepareData();
    if (m_iCloudDataItem->GetRowCounts() > 0) {
        const std::string today = todayYmd ? todayYmd() : std::string();
        FEndDate = m_iCloudDataItem->ValueAsString("ENDDATE", 0);
        if (today > FEndDate) {
            m_iCloudDataItem->PrepareData("DELETE FROM MAINCONTRACT");
            Download();
        } else {
            FZelmCode = m_iCloudDataItem->ValueAsString("STOCKCODE", 0);
        }
    } else {
        Download();
    }
}

TMainContract::~TMainContract() {
    // The request may outlive this object in a pending message; it must not call back.
    if (m_iCloudDataRequest)
        m_iCloudDataRequest->SetOnCloudDataUpdate(nullptr);
}

void TMainContract::Download() {
    if (m_iCloudDataRequest)
        m_iCloudDataRequest->GetRequestItem()->FireRequest(0);
}

void TMainContract::OnCloudDataUpdate(bool ok) {
    if (!ok || !m_iCloudDataItem)
        return;
    m_iCloudDataItem->PrepareData();
    if (m_iCloudDataItem->GetRowCounts() == 1) {
        FZelmCode = m_iCloudDataItem->ValueAsString("STOCKCODE", 0);
        FEndDate = m_iCloudDataItem->ValueAsString("ENDDATE", 0);
    }
}

}  // namespace quotedata::cloud
