#include "session/ZrSessionServices.h"

#include <algorithm>

#include "platform/text/Text.h"
#include "session/ZrSecurities.h"

namespace session {

namespace {

class TOemItem : public TZrRefCounted, public IZrOEMInfoItem {
public:
    TOemItem(std::string n, std::string v) : FName(std::move(n)), FValue(std::move(v)) {}
    std::string GetName() override { return FName; }
    std::string GetValue() override { return FValue; }

private:
    std::string FName, FValue;
};

class TSecurityInfo : public TZrRefCounted, public ISecurityInfo {
public:
    TSecurityInfo(std::string n, std::string d, double p) : FENName(std::move(n)), FListDate(std::move(d)), FIssue(p) {}
    std::string GetENName() override { return FENName; }
    std::string GetListDate() override { return FListDate; }
    double GetIssuePrice() override { return FIssue; }

private:
    std::string FENName, FListDate;
    double FIssue;
};

// A record's facts, read where the security store keeps them.
class TRecordInfo : public TZrRefCounted, public ISecurityInfo {
public:
    TRecordInfo(std::shared_ptr<const std::vector<TZrSecurityRecord>> ARecords, std::size_t AIndex)
        : FRecords(std::move(ARecords)), FIndex(AIndex) {}
    std::string GetENName() override { return (*FRecords)[FIndex].ENName; }
    std::string GetListDate() override { return (*FRecords)[FIndex].ListDate; }
    double GetIssuePrice() override { return (*FRecords)[FIndex].IssuePrice; }

private:
    std::shared_ptr<const std::vector<TZrSecurityRecord>> FRecords;
    std::size_t FIndex;
};

}  // namespace

void TZrSecurityInfoManager::GetSecurityInfo(const std::string& ACode, ZrPtr<ISecurityInfo>& AInfo) {
    std::lock_guard lock(FLock);
    auto it = FInfos.find(platform::text::asciiUpper(ACode));
    if (it != FInfos.end()) {
        AInfo = it->second;
        return;
    }
    AInfo = nullptr;
    if (!FRecords)
        return;
    const auto at = std::lower_bound(FByCode.begin(), FByCode.end(), ACode, [&](std::uint32_t k, const std::string& c) {
        return platform::text::asciiCompareNoCase((*FRecords)[k].ZelmCode, c) < 0;
    });
    if (at != FByCode.end() && platform::text::asciiCompareNoCase((*FRecords)[*at].ZelmCode, ACode) == 0)
        AInfo = zrMake<TRecordInfo>(FRecords, *at);
}

void TZrSecurityInfoManager::SetSecurityInfo(const std::string& ACode, const std::string& AENName,
                                             const std::string& AListDate, double AIssuePrice) {
    std::lock_guard lock(FLock);
    FInfos[platform::text::asciiUpper(ACode)] = zrMake<TSecurityInfo>(AENName, AListDate, AIssuePrice);
}

void TZrSecurityInfoManager::SetSecurityRecords(std::shared_ptr<const std::vector<TZrSecurityRecord>> ARecords) {
    std::vector<std::uint32_t> byCode;
    if (ARecords) {
        const std::vector<TZrSecurityRecord>& r = *ARecords;
        byCode.resize(r.size());
        for (std::uint32_t k = 0; k < byCode.size(); ++k)
            byCode[k] = k;
        // By code, and of one code the last record first: it is the one kept.
        std::sort(byCode.begin(), byCode.end(), [&](std::uint32_t a, std::uint32_t b) {
            const int c = platform::text::asciiCompareNoCase(r[a].ZelmCode, r[b].ZelmCode);
            return c < 0 || (c == 0 && a > b);
        });
        byCode.erase(std::unique(byCode.begin(), byCode.end(),
                                 [&](std::uint32_t a, std::uint32_t b) {
                                     return platform::text::asciiCompareNoCase(r[a].ZelmCode, r[b].ZelmCode) == 0;
                                 }),
                     byCode.end());
    }
    std::vector<ZrPtr<ISecurityInfo>> replaced;  // released outside the lock
    std::lock_guard lock(FLock);
    // The records replace what was set before for their codes.
    if (ARecords)
        for (const TZrSecurityRecord& rec : *ARecords)
            if (auto it = FInfos.find(platform::text::asciiUpper(rec.ZelmCode)); it != FInfos.end()) {
                replaced.push_back(std::move(it->second));
                FInfos.erase(it);
            }
    FRecords = std::move(ARecords);
    FByCode = std::move(byCode);
}

void TZrSecurityInfoManager::Clear() {
    std::map<std::string, ZrPtr<ISecurityInfo>> old;  // released outside the lock
    std::shared_ptr<const std::vector<TZrSecurityRecord>> records;
    std::lock_guard lock(FLock);
    old.swap(FInfos);
    records.swap(FRecords);
    FByCode.clear();
}

TZrOEMInfoCollection::TZrOEMInfoCollection(const std::vector<std::pair<std::string, std::string>>& AItems) {
    for (const auto& [n, v] : AItems)
        FItems.push_back(zrMake<TOemItem>(n, v));
}

ZrPtr<IZrOEMInfoItem> TZrOEMInfoCollection::GetItem(std::int32_t AIndex) {
    if (AIndex < 0 || AIndex >= GetCount())
        return nullptr;
    return FItems[static_cast<std::size_t>(AIndex)];
}

ZrPtr<IZrOEMInfoItem> TZrOEMInfoCollection::GetItemByName(const std::string& AName) {
    for (auto& item : FItems)
        if (platform::text::asciiEqualNoCase(item->GetName(), AName))
            return item;
    return nullptr;
}

void TZrSectorServices::AddToLocateUserSectorMember(const std::string& ASectorName, const std::string& ACode) {
    if (FStore)
        FStore->AddToOrder(ASectorName, ACode);
}

void TZrSectorServices::DelFromLocateUserSectorMember(const std::string& ASectorName, const std::string& ACode) {
    if (FStore)
        FStore->DelFromOrder(ASectorName, ACode);
}

std::string TZrSectorServices::GetUserSectorOrder(const std::string& ASectorName) {
    return FStore ? FStore->GetOrder(ASectorName) : std::string();
}

void TZrSectorServices::SetUserSectorOrder(const std::string& ASectorName, const TStringList& ACodes) {
    if (FStore)
        FStore->SetOrder(ASectorName, ACodes);
}

void TZrSectorServices::GetParentSectors(const std::string& ACode, TStringList& AList) {
    AList.clear();
    if (FStore)
        AList = FStore->SectorsHolding(platform::text::asciiUpper(ACode));
}

}  // namespace session
