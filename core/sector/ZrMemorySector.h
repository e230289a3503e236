#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/contracts/ISession.h"
#include "platform/thread/ThreadAffinity.h"

namespace core {

// A sector kept in memory, as the system sector tree the cache holds (its root
// and whatever the program hangs below it, the F7 sectors among them). The
// program builds it, so sub-sectors and members may be added although the
// user may edit none of it (read-only).
// A sub-sector's ID is its name. Only new sectors are attached, so the tree
// has no cycles. Main thread only, as every sector tree.
class TZrMemorySector : public TZrRefCounted, public IZrSector {
public:
    TZrMemorySector(std::string AID, std::string AName, std::int32_t AType);
    // A sub-sector someone still holds outlives its parent as a root.
    ~TZrMemorySector() override;

    std::string GetSectorName() override {
        FThread.check();
        return FName;
    }
    std::string GetSectorID() override {
        FThread.check();
        return FID;
    }
    std::int32_t GetSectorType() override {
        FThread.check();
        return FType;
    }
    std::int32_t GetLevel() override;
    ZrPtr<IZrSector> GetParent() override;
    bool GetIsReadOnly() override {
        FThread.check();
        return true;
    }
    std::int32_t GetSubSectorTotal() override {
        FThread.check();
        return static_cast<std::int32_t>(FSubs.size());
    }
    std::int32_t GetSubSectorTotalCount() override;
    ZrPtr<IZrSector> GetSubSector(std::int32_t AIndex) override;
    ZrPtr<IZrSector> GetSubSectorByName(const std::string& AName) override;
    std::int32_t GetElementTotal() override {
        FThread.check();
        return static_cast<std::int32_t>(FElements.size());
    }
    std::int32_t GetElementCount() override {
        FThread.check();
        return GetElementTotal();
    }
    std::string GetElement(std::int32_t AIndex) override;
    TStringList GetElements() override {
        FThread.check();
        return FElements;
    }
    TStringList GetElementAll() override {
        FThread.check();
        return FElements;
    }
    bool Contains(const std::string& ACode, bool AIsIncludeSubSectors) override;
    bool AddElements(const TStringList& ACodes) override;
    bool RemoveElements(const TStringList& ACodes) override;
    bool RemoveElement(const std::string& ACode) override;
    bool AddSubSector(const std::string& AName, ZrPtr<IZrSector>& ASector) override;
    bool AddSubSector(const std::string& AName, std::int32_t ASectorType, ZrPtr<IZrSector>& ASector) override;
    bool RemoveAllSubSectors() override;

private:
    std::string FID;
    std::string FName;
    std::int32_t FType;
    TZrMemorySector* FParent = nullptr;  // holds this sector; cleared when it lets go
    std::vector<ZrPtr<TZrMemorySector>> FSubs;
    TStringList FElements;
    platform::ThreadAffinity FThread;
};

}  // namespace core
