/*
 * Keeps a map from upper-case stock code to its research items and turns it into the "ORVANE"
 * cell. ReloadOrvane rebuilds the map at initialisation and on each timer tick; a tick then
 * reports the column as changed, and DealSpecialField reads the map when the cell is filled.
 * Derived servers share FSpecial, which is set in InitInstance.
 */
#include "quotes/special/OrvaneReportServer.h"

#include "platform/text/Text.h"
#include "widgets/report/UGPReport.h"

namespace quotes::special {

using platform::text::asciiUpper;

namespace {

// 0 -> 0, 1 -> 1, -1 -> 2, 3 -> 3; nothing for other changes.
int MapChange(std::int32_t AChange) {
    switch (AChange) {
        case 0:
            return 0;
        case 1:
            return 1;
        case -1:
            return 2;
        case 3:
            return 3;
        default:
            return -1;
    }
}

}  // namespace

int OrvaneImage(const std::vector<TZrReportItem>& AItems) {
    int image = -1;
    for (const TZrReportItem& item : AItems) {
        const int mapped = MapChange(item.FRPAChange);
        if (mapped < 0)
            continue;  // a change without an image of its own leaves the marker as it is
        // Order matters: changes 0, 1, -1 take the marker through 0, 1 and 4, and a later 3 leaves
        // it at 4. Likewise 3 then 1 stays 3, but 1 then 3 stays 1.
        if (image <= 0)
            image = mapped;
        else if ((image == 1 && mapped == 2) || (image == 2 && mapped == 1))
            image = 4;
    }
    return image;
}

TZrOrvaneReportServer::~TZrOrvaneReportServer() = default;

void TZrOrvaneReportServer::InitInstance(const TReportServices& AServices) {
    FThread.check();
    TZrDynamicReportServer::InitInstance(AServices);
    FSpecial = SpecialServices();
    m_timerOrvane = std::make_unique<TSpecialTimer>(FServices.StartTimer, kReloadMs, [this] { OrvaneTimerTick(); });
    m_timerOrvane->SetEnabled(true);
    ReloadOrvane();
}

void TZrOrvaneReportServer::ReloadOrvane() {
    // Clearing comes before the manager check, so without a manager the map ends up empty rather
    // than stale.
    m_liCodeAndOrvane.clear();
    if (!FSpecial.OrvaneManager)
        return;
    for (TZrReportItem& item : FSpecial.OrvaneManager->GetOrvaneListData(504, std::string()))
        m_liCodeAndOrvane[asciiUpper(item.FRPZelmCode)].push_back(std::move(item));
}

void TZrOrvaneReportServer::OrvaneTimerTick() {
    ReloadOrvane();
    if (!FOnDataUpdate)
        return;
    reports::TZrReportUpdateList update;
    // Every requested code is reported, including those without items, so a marker whose items
    // have gone is refreshed as well.
    for (const std::string& code : RequestedCodes())
        update[code] = {"ORVANE"};
    FOnDataUpdate(update);
}

bool TZrOrvaneReportServer::DealSpecialField(const std::string& AStockCode, int ARowIndex,
                                             const TZrReportFieldInfo& AFieldInfo, ::widgets::tagGridItem& AItem) {
    if (TZrDynamicReportServer::DealSpecialField(AStockCode, ARowIndex, AFieldInfo, AItem))
        return true;
    if (asciiUpper(AFieldInfo.Name) != "ORVANE")
        return false;
    int image = -1;
    std::string text;
    auto it = m_liCodeAndOrvane.find(asciiUpper(AStockCode));
    if (it != m_liCodeAndOrvane.end()) {
        image = OrvaneImage(it->second);
        for (const TZrReportItem& item : it->second) {
            // A carriage return separates the items: two of them give
            // "writer1:title1\rwriter2:title2", with no separator at either end.
            if (!text.empty())
                text += '\r';
            text += item.FRPWriter + ":" + item.FRPTitle;
        }
    }
    // Items may exist and still give -1, when none of their changes maps to an image. The cell
    // then shows nothing, but strData still carries their text.
    if (image == -1) {
        AItem.dwTextStyle = 0;
        AItem.strText.clear();
    } else {
        AItem.dwTextStyle = 5;
        AItem.strText = AStockCode;
    }
    AItem.strData = text;
    AItem.nImg = image;
    return true;
}

}  // namespace quotes::special
