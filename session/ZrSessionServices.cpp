#include "session/ZrSessionServices.h"

#include "platform/text/Text.h"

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

}  // namespace

void TZrSecurityInfoManager::GetSecurityInfo(const std::string& ACode, ZrPtr<ISecurityInfo>& AInfo) {
    std::lock_guard lock(FLock);
    auto it = FInfos.find(platform::text::asciiUpper(ACode));
    AInfo = it == FInfos.end() ? nullptr : it->second;
}

void TZrSecurityInfoManager::SetSecurityInfo(const std::string& ACode, const std::string& AENName,
                                             const std::string& AListDate, double AIssuePrice) {
    std::lock_guard lock(FLock);
    FInfos[platform::text::asciiUpper(ACode)] = zrMake<TSecurityInfo>(AENName, AListDate, AIssuePrice);
}

void TZrSecurityInfoManager::Clear() {
    std::map<std::string, ZrPtr<ISecurityInfo>> old;  // released outside the lock
    std::lock_guard lock(FLock);
    old.swap(FInfos);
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
