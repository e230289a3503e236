#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/contracts/IContext.h"
#include "session/ZrLoginClient.h"
#include "session/ZrSector.h"

// The system sectors of the sector file (PROTOCOL.md, "System sectors"):
// downloaded after login like the code file, kept as the user's local copy,
// and handed to the shared cache as the first sectors of its system tree.
// The sectors are read-only. Main thread.
namespace session {

struct TZrSystemSectorRecord {
    std::string ID, ParentID, Name;
    std::int32_t Type = 0;
    std::vector<std::string> Codes;  // upper case, each once, in file order
};

// The payload of a sector-file answer -> its rows, parents before children.
// Throws EReadError for a bad text, a flag other than 1, a row without an
// id or name, an id met twice, a parent not met before, or a type that is
// no integer.
std::vector<TZrSystemSectorRecord> ParseSectorFile(const std::string& APayload);

class TZrSystemSectorStore {
public:
    TZrSystemSectorStore(TZrSessionSettings ASettings, std::string AServerAddress, std::string ASessionHeader);
    ~TZrSystemSectorStore();
    TZrSystemSectorStore(const TZrSystemSectorStore&) = delete;
    TZrSystemSectorStore& operator=(const TZrSystemSectorStore&) = delete;

    // The service's sector file, else the local copy; "server", "local" or
    // "none" (no system sectors).
    std::string Load();
    // The tree's root (id "0", no name); its sub-sectors are the file's
    // top-level sectors.
    ZrPtr<TZrBaseSector> Root() const { return FRoot; }
    std::filesystem::path LocalFile() const;

    // Hands the tree to the cache (when it takes system sectors); Unpublish
    // takes it back.
    void Publish(IZrContext* AContext);
    void Unpublish();

private:
    TZrSessionSettings FSettings;
    std::string FServerAddress;
    std::string FSessionHeader;
    ZrPtr<TZrBaseSector> FRoot;
    ZrPtr<IZrContext> FContext;
};

}  // namespace session
