#pragma once

// TZrHQDataCollection: the data object of a widget that compares its
// security with others. It is a full data object for its own (main)
// security and holds member securities whose bars are mapped onto the main
// bars by date, so a chart reads a member's series through the same calls
// as the main one, naming the member's id first. Ids are compared
// upper-cased; an unknown member gives empty results and changes nothing.
// Main thread only: the collection keeps a platform::ThreadAffinity and checks
// it wherever a member is added, removed or looked up (its own security is
// checked by the data object).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/contracts/ZrInterface.h"
#include "platform/thread/ThreadAffinity.h"
#include "quotedata/uZrHQSecurityNew.h"

namespace quotes::addin {

// For each main bar the index of the added security's bar of the same date,
// -1 when it has none.
class TDataCycleMapping {
public:
    void MappingDataCycle(const std::vector<double>& AAddedDates, const std::vector<double>& AMainDates,
                          std::int32_t AStart);
    const std::vector<std::int32_t>& Map() const { return FMap; }
    std::int32_t CycleType = -1;

private:
    std::vector<std::int32_t> FMap;
};

class TZrHQDataCollection final : public quotedata::TZrHQNewSecurity {
public:
    // Makes a member's data object, wired to the pool's stores.
    using TMemberFactory = std::function<ZrPtr<quotedata::TZrHQNewSecurity>()>;

    TZrHQDataCollection(const quotedata::TTavroItemApi& AApi, TMemberFactory AMemberFactory);
    ~TZrHQDataCollection() override;

    // The main security's own operations stay reachable without an id.
    using TZrHQNewSecurity::GetCycleArrayPtr;
    using TZrHQNewSecurity::GetCycleByDateFast;
    using TZrHQNewSecurity::GetCycleData;
    using TZrHQNewSecurity::GetCycleDateTime;
    using TZrHQNewSecurity::GetCycleType;
    using TZrHQNewSecurity::GetDataStartCycle;
    using TZrHQNewSecurity::GetHisLocalDataNew;
    using TZrHQNewSecurity::GetHisLocalDataOld;
    using TZrHQNewSecurity::GetHistoryDataEndDate;
    using TZrHQNewSecurity::GetHistoryDataStartDate;
    using TZrHQNewSecurity::GetIsSuspention;
    using TZrHQNewSecurity::Prepare;
    using TZrHQNewSecurity::SetCycleType;
    using TZrHQNewSecurity::SetIsSuspention;

    // False for the main id and for a member already held.
    bool AddSecurity(const std::string& AID);
    bool RemoveSecurity(const std::string& AID);
    void RemoveAllSecurity();
    // The collection itself for the main id; null for an unknown member.
    quotedata::TZrHQNewSecurity* GetSecurity(const std::string& AID);
    // The member of the id, added when missing; null for the main id and
    // for an id that cannot be added.
    quotedata::TZrHQNewSecurity* MemberSecurity(const std::string& AID) override;
    // The main data, then every member with the same arguments, then the
    // members are mapped again; for a member only that member.
    bool Prepare(const std::string& AID, std::int32_t AItem, double AValue, std::int32_t AFlag,
                 const std::vector<double>& AParams, double ADateTime);
    void SetCycleType(const std::string& AID, std::int32_t ACycle);
    std::int32_t GetCycleType(const std::string& AID);
    std::int32_t GetCycleByDateFast(const std::string& AID, double ADate, bool ALeft);
    std::int32_t GetDataStartCycle(const std::string& AID, std::int32_t AItem);
    // A main bar that no member bar matches reads 0.
    void GetCycleData(const std::string& AID, std::int32_t AItem, std::int32_t ACycle, double& AValue,
                      double ADateTime);
    std::vector<double> GetCycleArrayPtr(const std::string& AID, std::int32_t AItem, double ADateTime);
    // The member's own bar (no mapping).
    double GetCycleDateTime(const std::string& AID, std::int32_t ACycle, double ADateTime);
    std::string GetHistoryDataStartDate(const std::string& AID);
    std::string GetHistoryDataEndDate(const std::string& AID);
    bool ReadHistoryData(const std::string&) { return false; }
    bool SaveHistoryData(const std::string&) { return false; }
    bool GetHisLocalDataNew(const std::string& AID);
    bool GetHisLocalDataOld(const std::string& AID);
    bool GetIsSuspention(const std::string& AID);
    void SetIsSuspention(const std::string& AID, bool AValue);
    // The members' data objects in id order.
    std::vector<ZrPtr<quotedata::TZrHQNewSecurity>> GetAllSecurities() const;
    const TDataCycleMapping* Mapping(const std::string& AID) const;

private:
    struct THQDataItem {
        ZrPtr<quotedata::TZrHQNewSecurity> FSec;
        TDataCycleMapping FDataCycle;
    };
    bool IsMain(const std::string& AKey);
    THQDataItem* Member(const std::string& AID);
    void MapMember(THQDataItem& AItem);

    TMemberFactory FMemberFactory;
    std::map<std::string, THQDataItem> m_dicSecurities;
    platform::ThreadAffinity FCollectionThread;
};

// The data pool's factory of the frames' data objects: each a collection
// whose members are made the same way; AWire gives every new object the
// pool's stores (request service, security manager, clocks...).
std::function<std::shared_ptr<quotedata::IZrHQSecurityNew>()> MakeDataCollectionFactory(
    const quotedata::TTavroItemApi& AApi, std::function<void(quotedata::TZrHQNewSecurity&)> AWire);

// The collection behind a data object; null for any other object.
TZrHQDataCollection* GetDataCollection(quotedata::IZrHQSecurityNew* AData);

}  // namespace quotes::addin
