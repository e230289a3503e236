#include "quotes/addin/adapter/uZrHQDataCollection.h"

#include <cstdint>

#include "platform/text/Text.h"

namespace quotes::addin {

namespace {

constexpr std::int32_t kItemDate = 0;

std::string Key(const std::string& AID) { return platform::text::asciiUpper(AID); }

}  // namespace

void TDataCycleMapping::MappingDataCycle(const std::vector<double>& AAddedDates, const std::vector<double>& AMainDates,
                                         std::int32_t AStart) {
    FMap.assign(AMainDates.size(), -1);
    // Both date lists ascend: one walk matches them.
    std::size_t j = 0;
    for (std::size_t i = static_cast<std::size_t>(std::max(AStart, 0)); i < AMainDates.size(); ++i) {
        while (j < AAddedDates.size() && AAddedDates[j] < AMainDates[i])
            ++j;
        if (j < AAddedDates.size() && AAddedDates[j] == AMainDates[i])
            FMap[i] = static_cast<std::int32_t>(j);
    }
}

TZrHQDataCollection::TZrHQDataCollection(const quotedata::TTavroItemApi& AApi, TMemberFactory AMemberFactory)
    : TZrHQNewSecurity(AApi), FMemberFactory(std::move(AMemberFactory)) {}

TZrHQDataCollection::~TZrHQDataCollection() { RemoveAllSecurity(); }

bool TZrHQDataCollection::IsMain(const std::string& AKey) { return AKey == Key(GetSecurityID()); }

TZrHQDataCollection::THQDataItem* TZrHQDataCollection::Member(const std::string& AID) {
    FCollectionThread.check();
    const auto it = m_dicSecurities.find(Key(AID));
    return it == m_dicSecurities.end() ? nullptr : &it->second;
}

bool TZrHQDataCollection::AddSecurity(const std::string& AID) {
    FCollectionThread.check();
    const std::string key = Key(AID);
    if (key.empty() || IsMain(key) || m_dicSecurities.count(key) || !FMemberFactory)
        return false;
    ZrPtr<quotedata::TZrHQNewSecurity> sec = FMemberFactory();
    if (!sec)
        return false;
    sec->SetSecurityID(AID);
    sec->SetCycleType(TZrHQNewSecurity::GetCycleType());
    sec->SetIsSuspention(TZrHQNewSecurity::GetIsSuspention());
    THQDataItem& item = m_dicSecurities[key];
    item.FSec = std::move(sec);
    item.FDataCycle.CycleType = TZrHQNewSecurity::GetCycleType();
    return true;
}

bool TZrHQDataCollection::RemoveSecurity(const std::string& AID) { return m_dicSecurities.erase(Key(AID)) > 0; }

void TZrHQDataCollection::RemoveAllSecurity() { m_dicSecurities.clear(); }

quotedata::TZrHQNewSecurity* TZrHQDataCollection::MemberSecurity(const std::string& AID) {
    if (IsMain(Key(AID)))
        return nullptr;
    AddSecurity(AID);
    THQDataItem* m = Member(AID);
    return m ? m->FSec.get() : nullptr;
}

quotedata::TZrHQNewSecurity* TZrHQDataCollection::GetSecurity(const std::string& AID) {
    FCollectionThread.check();
    if (IsMain(Key(AID)))
        return this;
    THQDataItem* m = Member(AID);
    return m ? m->FSec.get() : nullptr;
}

void TZrHQDataCollection::MapMember(THQDataItem& AItem) {
    AItem.FDataCycle.MappingDataCycle(AItem.FSec->GetCycleArrayPtr(kItemDate, 0),
                                      TZrHQNewSecurity::GetCycleArrayPtr(kItemDate, 0), 0);
}

bool TZrHQDataCollection::Prepare(const std::string& AID, std::int32_t AItem, double AValue, std::int32_t AFlag,
                                  const std::vector<double>& AParams, double ADateTime) {
    if (IsMain(Key(AID))) {
        const bool done = TZrHQNewSecurity::Prepare(AItem, AValue, AFlag, AParams, ADateTime);
        for (auto& [key, item] : m_dicSecurities)
            item.FSec->Prepare(AItem, AValue, AFlag, AParams, ADateTime);
        for (auto& [key, item] : m_dicSecurities)
            MapMember(item);
        return done;
    }
    THQDataItem* m = Member(AID);
    return m && m->FSec->Prepare(AItem, AValue, AFlag, AParams, ADateTime);
}

void TZrHQDataCollection::SetCycleType(const std::string& AID, std::int32_t ACycle) {
    if (IsMain(Key(AID))) {
        TZrHQNewSecurity::SetCycleType(ACycle);
        for (auto& [key, item] : m_dicSecurities) {
            item.FSec->SetCycleType(ACycle);
            item.FDataCycle.CycleType = ACycle;
        }
    } else if (THQDataItem* m = Member(AID)) {
        m->FSec->SetCycleType(ACycle);
    }
}

std::int32_t TZrHQDataCollection::GetCycleType(const std::string& AID) {
    if (IsMain(Key(AID)))
        return TZrHQNewSecurity::GetCycleType();
    THQDataItem* m = Member(AID);
    return m ? m->FSec->GetCycleType() : 0;
}

std::int32_t TZrHQDataCollection::GetCycleByDateFast(const std::string& AID, double ADate, bool ALeft) {
    if (IsMain(Key(AID)))
        return TZrHQNewSecurity::GetCycleByDateFast(ADate, ALeft);
    THQDataItem* m = Member(AID);
    return m ? m->FSec->GetCycleByDateFast(ADate, ALeft) : 0;
}

std::int32_t TZrHQDataCollection::GetDataStartCycle(const std::string& AID, std::int32_t AItem) {
    if (IsMain(Key(AID)))
        return TZrHQNewSecurity::GetDataStartCycle(AItem);
    THQDataItem* m = Member(AID);
    if (!m)
        return 0;
    const std::int32_t start = m->FSec->GetDataStartCycle(AItem);
    const std::vector<std::int32_t>& map = m->FDataCycle.Map();
    for (std::size_t i = 0; i < map.size(); ++i)
        if (map[i] >= start)
            return static_cast<std::int32_t>(i) + 1;
    return start;
}

void TZrHQDataCollection::GetCycleData(const std::string& AID, std::int32_t AItem, std::int32_t ACycle, double& AValue,
                                       double ADateTime) {
    if (IsMain(Key(AID))) {
        TZrHQNewSecurity::GetCycleData(AItem, ACycle, AValue, ADateTime);
        return;
    }
    THQDataItem* m = Member(AID);
    if (!m)
        return;
    const std::vector<std::int32_t>& map = m->FDataCycle.Map();
    if (ACycle < 0 || static_cast<std::size_t>(ACycle) >= map.size() || map[static_cast<std::size_t>(ACycle)] < 0) {
        AValue = 0;
        return;
    }
    // The member's series may have moved since it was last read.
    m->FSec->GetCycleDataPtr(AItem, ADateTime);
    m->FSec->GetCycleData(AItem, map[static_cast<std::size_t>(ACycle)], AValue, ADateTime);
}

std::vector<double> TZrHQDataCollection::GetCycleArrayPtr(const std::string& AID, std::int32_t AItem,
                                                          double ADateTime) {
    if (IsMain(Key(AID)))
        return TZrHQNewSecurity::GetCycleArrayPtr(AItem, ADateTime);
    THQDataItem* m = Member(AID);
    if (!m)
        return {};
    const std::vector<std::int32_t>& map = m->FDataCycle.Map();
    std::vector<double> out(map.size(), 0.0);
    const std::vector<double> values = m->FSec->GetCycleArrayPtr(AItem, ADateTime);
    for (std::size_t i = 0; i < map.size(); ++i)
        if (map[i] >= 0 && static_cast<std::size_t>(map[i]) < values.size())
            out[i] = values[static_cast<std::size_t>(map[i])];
    return out;
}

double TZrHQDataCollection::GetCycleDateTime(const std::string& AID, std::int32_t ACycle, double ADateTime) {
    if (IsMain(Key(AID)))
        return TZrHQNewSecurity::GetCycleDateTime(ACycle, ADateTime);
    THQDataItem* m = Member(AID);
    return m ? m->FSec->GetCycleDateTime(ACycle, ADateTime) : 0;
}

std::string TZrHQDataCollection::GetHistoryDataStartDate(const std::string& AID) {
    if (IsMain(Key(AID)))
        return TZrHQNewSecurity::GetHistoryDataStartDate();
    THQDataItem* m = Member(AID);
    return m ? m->FSec->GetHistoryDataStartDate() : std::string();
}

std::string TZrHQDataCollection::GetHistoryDataEndDate(const std::string& AID) {
    if (IsMain(Key(AID)))
        return TZrHQNewSecurity::GetHistoryDataEndDate();
    THQDataItem* m = Member(AID);
    return m ? m->FSec->GetHistoryDataEndDate() : std::string();
}

bool TZrHQDataCollection::GetHisLocalDataNew(const std::string& AID) {
    if (IsMain(Key(AID)))
        return TZrHQNewSecurity::GetHisLocalDataNew();
    THQDataItem* m = Member(AID);
    return m && m->FSec->GetHisLocalDataNew();
}

bool TZrHQDataCollection::GetHisLocalDataOld(const std::string& AID) {
    if (IsMain(Key(AID)))
        return TZrHQNewSecurity::GetHisLocalDataOld();
    THQDataItem* m = Member(AID);
    return m && m->FSec->GetHisLocalDataOld();
}

bool TZrHQDataCollection::GetIsSuspention(const std::string& AID) {
    if (IsMain(Key(AID)))
        return TZrHQNewSecurity::GetIsSuspention();
    THQDataItem* m = Member(AID);
    return m && m->FSec->GetIsSuspention();
}

void TZrHQDataCollection::SetIsSuspention(const std::string& AID, bool AValue) {
    if (IsMain(Key(AID))) {
        TZrHQNewSecurity::SetIsSuspention(AValue);
        for (auto& [key, item] : m_dicSecurities)
            item.FSec->SetIsSuspention(AValue);
    } else if (THQDataItem* m = Member(AID)) {
        m->FSec->SetIsSuspention(AValue);
    }
}

std::vector<ZrPtr<quotedata::TZrHQNewSecurity>> TZrHQDataCollection::GetAllSecurities() const {
    std::vector<ZrPtr<quotedata::TZrHQNewSecurity>> out;
    for (const auto& [key, item] : m_dicSecurities)
        out.push_back(item.FSec);
    return out;
}

const TDataCycleMapping* TZrHQDataCollection::Mapping(const std::string& AID) const {
    const auto it = m_dicSecurities.find(Key(AID));
    return it == m_dicSecurities.end() ? nullptr : &it->second.FDataCycle;
}

std::function<std::shared_ptr<quotedata::IZrHQSecurityNew>()> MakeDataCollectionFactory(
    const quotedata::TTavroItemApi& AApi, std::function<void(quotedata::TZrHQNewSecurity&)> AWire) {
    auto wire = std::make_shared<std::function<void(quotedata::TZrHQNewSecurity&)>>(std::move(AWire));
    return [AApi, wire]() -> std::shared_ptr<quotedata::IZrHQSecurityNew> {
        auto member = [AApi, wire] {
            ZrPtr<quotedata::TZrHQNewSecurity> sec = zrMake<quotedata::TZrHQNewSecurity>(AApi);
            if (*wire)
                (*wire)(*sec);
            return sec;
        };
        ZrPtr<TZrHQDataCollection> coll = zrMake<TZrHQDataCollection>(AApi, member);
        if (*wire)
            (*wire)(*coll);
        // The shared owner holds one counted reference.
        TZrHQDataCollection* raw = coll.get();
        raw->AddRef();
        return std::shared_ptr<quotedata::IZrHQSecurityNew>(raw,
                                                            [raw](quotedata::IZrHQSecurityNew*) { raw->Release(); });
    };
}

TZrHQDataCollection* GetDataCollection(quotedata::IZrHQSecurityNew* AData) {
    return dynamic_cast<TZrHQDataCollection*>(AData);
}

}  // namespace quotes::addin
