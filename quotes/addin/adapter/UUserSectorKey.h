#pragma once

// Short keys of the user's own sectors: typing "061" to "069" opens the quote
// list of the first nine. The object numbers the sectors under the user's
// sector root, keeps the "name=key" lines and registers one command per
// numbered sector with the command manager (cache key "IUserSectorKey").
// Main thread only: the registry keeps a platform::ThreadAffinity and checks
// it at its entry points.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/contracts/IContext.h"
#include "core/contracts/ZrInterface.h"
#include "core/contracts/ZrTypes.h"
#include "platform/thread/ThreadAffinity.h"

class IZrSector;
class TZrCommand;

namespace quotes::addin {

inline constexpr const char* kUserSectorKeyKey = "IUserSectorKey";
// The first sector command's id; the ninth is 21508.
inline constexpr std::uint32_t kUserSectorCommandFirst = 21500;

class ZR_INTERFACE IUserSectorKey : public virtual IZrUnknown {
public:
    // Lines "sector name=key", keys "061" to "070".
    virtual TStringList GetShortCutKeyList() = 0;
    virtual void SetShortCutKeyList(const TStringList& AValue) = 0;
    // The commands made for the sectors (owned by this object).
    virtual std::vector<TZrCommand*> GetSectorCommand() = 0;
    // Takes the commands over; the ones held before are cleared first.
    virtual void SetSectorCommand(std::vector<std::unique_ptr<TZrCommand>> AValue) = 0;
    // Clears the commands, then makes and registers one per line (at most nine).
    virtual void ModifyUserSectorCommandList() = 0;
    // Numbers the root's sectors again, in order, "061" to "069".
    virtual void LoadUserSectorShortCutKeyList() = 0;
    // Empty when the sector has no key.
    virtual std::string GetShortCutKeyBySectorName(const std::string& ASectorName) = 0;
    // The next key given to the sector, empty when none is left.
    virtual std::string AddToShortCutKeyList(const std::string& ASectorName) = 0;
};

class TZrUserSectorKey final : public TZrRefCounted, public IUserSectorKey {
public:
    TZrUserSectorKey(ZrPtr<IZrSector> AUserRootSector, ZrPtr<IZrContext> AContext);
    ~TZrUserSectorKey() override;

    TStringList GetShortCutKeyList() override { return FShortCutKeyList; }
    void SetShortCutKeyList(const TStringList& AValue) override { FShortCutKeyList = AValue; }
    std::vector<TZrCommand*> GetSectorCommand() override;
    void SetSectorCommand(std::vector<std::unique_ptr<TZrCommand>> AValue) override;
    void ModifyUserSectorCommandList() override;
    void LoadUserSectorShortCutKeyList() override;
    std::string GetShortCutKeyBySectorName(const std::string& ASectorName) override;
    std::string AddToShortCutKeyList(const std::string& ASectorName) override;

    // Removes every command from the command manager (last first) and frees
    // it; an error on one does not stop the others.
    void ClearCommandList();

private:
    ZrPtr<IZrSector> FUserRootSector;
    // Not owned: the context's cache holds this object.
    IZrContext* FContext;
    TStringList FShortCutKeyList;
    std::vector<std::unique_ptr<TZrCommand>> FSectorCommand;
    platform::ThreadAffinity FThread;
};

}  // namespace quotes::addin
