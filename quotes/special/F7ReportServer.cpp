/*
 * Follows one named sector for a list widget. SetSectorName binds a request and a data item to the
 * sector and asks for data at once, and a timer repeats the request. The request's callback leads
 * to OnF7DataUpdate, which hands the sector's element codes to FOnListUpdate. Cell questions are
 * then answered from the data item, after the base server has had its turn. InitInstance must run
 * first, because it fills the services and creates the timer that the other methods rely on.
 */
#include "quotes/special/F7ReportServer.h"

#include "core/contracts/ISession.h"
#include "platform/text/Text.h"
#include "quotedata/IF7DataMgr.h"
#include "widgets/report/UGPReport.h"

namespace quotes::special {

using platform::text::asciiUpper;

TZrF7DynamicReportServer::~TZrF7DynamicReportServer() {
    *m_alive = false;
    m_Timer.reset();
    if (m_iF7Request)
        m_iF7Request->SetOnDataUpdate(nullptr);
}

void TZrF7DynamicReportServer::InitInstance(const TReportServices& AServices) {
    FThread.check();
    TZrOrvaneReportServer::InitInstance(AServices);
    m_Timer = std::make_unique<TSpecialTimer>(FServices.StartTimer, kRequestMs, [this] {
        if (m_iF7Request)
            m_iF7Request->FireRequest(static_cast<std::uint32_t>(m_iCurSectorType));
    });
    FSectorName.clear();
}

void TZrF7DynamicReportServer::SetSectorName(const std::string& ASectorName) {
    FThread.check();
    if (!FSpecial.F7DataMgr || !FSpecial.ContextSector)
        return;
    ZrPtr<IZrSector> sector = FSpecial.ContextSector(ASectorName);
    // Choosing the same name again does nothing once the sector has elements; while it is still
    // empty the request is set up and sent again.
    if (!sector || (ASectorName == FSectorName && sector->GetElementTotal() != 0))
        return;
    FSectorName = ASectorName;
    // The old request loses its handler before the pointer is replaced, so its updates no longer
    // reach this object under the new sector name.
    if (m_iF7Request)
        m_iF7Request->SetOnDataUpdate(nullptr);
    m_iF7Request = FSpecial.F7DataMgr->GetSectorRequest(ASectorName);
    if (m_iF7Request) {
        // The callback holds the flag weakly and touches the server only while the flag exists and
        // is true; the destructor sets it false first.
        std::weak_ptr<bool> alive = m_alive;
        m_iF7Request->SetOnDataUpdate([this, alive](bool ARet, const std::string&, std::uint32_t AData) {
            if (auto a = alive.lock(); a && *a)
                OnF7DataUpdate(ARet, AData);
        });
    }
    m_iF7DataItem = FSpecial.F7DataMgr->GetSectorItem(ASectorName);
    m_iCurSectorType = sector->GetSectorType();
    if (m_iF7Request)
        m_iF7Request->FireRequest(static_cast<std::uint32_t>(m_iCurSectorType));
    if (m_Timer)
        m_Timer->SetEnabled(true);
}

void TZrF7DynamicReportServer::OnF7DataUpdate(bool ASuccess, std::uint32_t ASectorType) {
    if (!ASuccess || !FSpecial.ContextSector)
        return;
    ZrPtr<IZrSector> sector = FSpecial.ContextSector(FSectorName);
    // A reply for another sector type than the current sector's is ignored, and so is one whose
    // sector can no longer be found.
    if (!sector || static_cast<std::uint32_t>(sector->GetSectorType()) != ASectorType)
        return;
    FRankStatus = reports::rsOpen;
    // The item is prepared before the codes go out, so cells requested by the list callback are
    // read after PrepareData.
    if (m_iF7DataItem)
        m_iF7DataItem->PrepareData();
    const TStringList elements = sector->GetElements();
    if (FOnListUpdate)
        FOnListUpdate(std::vector<std::string>(elements.begin(), elements.end()));
}

bool TZrF7DynamicReportServer::DealSpecialField(const std::string& AStockCode, int ARowIndex,
                                                const TZrReportFieldInfo& AFieldInfo, ::widgets::tagGridItem& AItem) {
    if (TZrOrvaneReportServer::DealSpecialField(AStockCode, ARowIndex, AFieldInfo, AItem))
        return true;
    if (!m_iF7DataItem)
        return false;
    const std::string name = asciiUpper(AFieldInfo.Name);
    if (name != "RECOMMENDDATE" && name != "CUSTOMLIST" && name != "RECOMMENDMAN" && name != "TARGETPRICE")
        return false;
    // The upper-case field name doubles as the column name in the sector's table.
    const std::string value = m_iF7DataItem->GetElementByZelmCode(AStockCode, name);
    if (name == "RECOMMENDDATE" || name == "RECOMMENDMAN") {
        AItem.bOwnerDraw = false;
        AItem.dwTextStyle = 0;
        AItem.strText = AItem.strData = value;
    } else if (name == "CUSTOMLIST") {
        AItem.bOwnerDraw = !value.empty();
        AItem.dwTextStyle = value.empty() ? 0 : 5;
        AItem.strText = value;
    } else {
        AItem.bOwnerDraw = true;
        AItem.dwTextStyle = 5;
        // The price text goes through a number and back, which gives it a uniform format; the rise
        // colour applies whatever the value.
        AItem.strText = Fixed2(TextToNumber(value));
        AItem.crText = SpecialColors(FSpecial).Rise;
    }
    return true;
}

reports::TZrReportValue TZrF7DynamicReportServer::GetDataVale(const std::string& AStockCode,
                                                              const std::string& AIndexName, std::int32_t, int, int) {
    // The name is compared exactly here, while DealSpecialField ignores case. The result is the
    // address column that belongs to the price, not the price.
    if (!m_iF7DataItem || AIndexName != "TARGETPRICE")
        return {};
    return m_iF7DataItem->GetElementByZelmCode(AStockCode, "TARGETPRICEURL");
}

}  // namespace quotes::special
