#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/contracts/ISession.h"
#include "session/ZrLoginClient.h"

// Sectors (watch lists) and the user's sector store: the tree lives in
// memory, every committed edit is written to the user's local file at once,
// and SaveToServer sends the tree to the user-sector service. Main thread.
namespace session {

class TZrUserSectorStore;

class TZrBaseSector : public TZrRefCounted, public IZrSector {
public:
    TZrBaseSector(std::string AID, std::string AName, std::int32_t AType, bool AReadOnly);
    ~TZrBaseSector() override;

    std::string GetSectorName() override { return FSectorName; }
    std::string GetSectorID() override { return FSectorID; }
    std::int32_t GetSectorType() override { return FSectorType; }
    std::int32_t GetLevel() override;
    ZrPtr<IZrSector> GetParent() override { return FParent; }
    bool GetIsReadOnly() override { return FIsReadOnly; }
    std::int32_t GetSubSectorTotal() override { return static_cast<std::int32_t>(FSubSectors.size()); }
    std::int32_t GetSubSectorTotalCount() override;
    ZrPtr<IZrSector> GetSubSector(std::int32_t AIndex) override;
    ZrPtr<IZrSector> GetSubSectorByName(const std::string& AName) override;
    std::int32_t GetElementTotal() override { return static_cast<std::int32_t>(FElements.size()); }
    std::int32_t GetElementCount() override { return GetElementTotal(); }
    std::string GetElement(std::int32_t AIndex) override;
    TStringList GetElements() override { return FElements; }
    TStringList GetElementAll() override { return FElements; }
    bool Contains(const std::string& AZelmCode, bool AIsIncludeSubSectors) override;
    bool AddElements(const TStringList& ACodes) override;
    bool RemoveElements(const TStringList& ACodes) override;
    bool RemoveElement(const std::string& ACode) override;
    bool AddSubSector(const std::string& AName, ZrPtr<IZrSector>& ASector) override;
    bool AddSubSector(const std::string& AName, std::int32_t ASectorType, ZrPtr<IZrSector>& ASector) override;
    bool RemoveAllSubSectors() override;

    // Plain access for the store.
    TZrBaseSector* Parent() const { return FParent; }
    const std::vector<ZrPtr<TZrBaseSector>>& SubSectors() const { return FSubSectors; }
    const std::vector<std::string>& Elements() const { return FElements; }
    void AttachSubSector(ZrPtr<TZrBaseSector> ASector);
    void SetElements(std::vector<std::string> ACodes) { FElements = std::move(ACodes); }
    void SetAdjustHandler(TZrUserSectorStore* AStore);

private:
    friend class TZrUserSectorStore;
    bool Commit(const std::function<bool()>& AChange);

    std::string FSectorID;
    std::string FSectorName;
    std::int32_t FSectorType = 0;
    bool FIsReadOnly = false;
    TZrBaseSector* FParent = nullptr;  // the parent holds this sector
    std::vector<ZrPtr<TZrBaseSector>> FSubSectors;
    std::vector<std::string> FElements;
    TZrUserSectorStore* FAdjustHandler = nullptr;
};

class TZrUserSectorStore {
public:
    // The root's name and the sector a new user starts with.
    static constexpr const char* kDefaultSectorName = "我的自选股";

    using TChanged = std::function<void()>;

    TZrUserSectorStore(std::string AUserID, TZrSessionSettings ASettings, std::string AServerAddress,
                       std::string ASessionHeader);
    ~TZrUserSectorStore();
    TZrUserSectorStore(const TZrUserSectorStore&) = delete;
    TZrUserSectorStore& operator=(const TZrUserSectorStore&) = delete;

    // The service's tree, unless the local file holds edits the service has
    // not confirmed (then the local file, sent at the next SaveToServer); the
    // local file when the service fails. A user with nothing gets the default
    // sector. Returns where the tree came from ("server", "local", "new").
    std::string Load();
    // Sends the tree; true when the service confirmed it. AError tells why not.
    bool SaveToServer(std::string* AError = nullptr);
    bool Pending() const { return FPending; }

    ZrPtr<TZrBaseSector> Root() const { return FRoot; }
    // The first sector of that name at any depth (case ignored); null when none.
    ZrPtr<TZrBaseSector> FindByName(const std::string& AName) const;
    // Names of the sectors holding the code (upper-cased), unnamed ones skipped.
    std::vector<std::string> SectorsHolding(const std::string& ACode) const;

    // The stored order of a user sector's members, and its upkeep.
    std::string GetOrder(const std::string& ASectorName) const;
    void SetOrder(const std::string& ASectorName, const std::vector<std::string>& ACodes);
    void AddToOrder(const std::string& ASectorName, const std::string& ACode);
    void DelFromOrder(const std::string& ASectorName, const std::string& ACode);

    // Called after every committed change ("user sectors changed").
    void SetOnChanged(TChanged AHandler) { FOnChanged = std::move(AHandler); }

    // Applies a change and writes the local file; the change is undone when
    // the file cannot be written. True when committed.
    bool Commit(const std::function<bool()>& AChange);
    std::string NewSectorID();

    std::filesystem::path LocalFile() const;
    // The tree as the service's sector rows (PROTOCOL.md).
    std::string Serialize(bool APending) const;
    // Replaces the tree from rows; throws EReadError on bad text.
    void Deserialize(const std::string& AText);

private:
    void WriteLocal();
    void SetTree(ZrPtr<TZrBaseSector> ARoot);

    std::string FUserID;
    TZrSessionSettings FSettings;
    std::string FServerAddress;
    std::string FSessionHeader;
    ZrPtr<TZrBaseSector> FRoot;
    std::map<std::string, std::vector<std::string>> FOrder;  // by upper-cased sector name
    bool FPending = false;
    std::int64_t FNextID = 1;
    TChanged FOnChanged;
};

}  // namespace session
