#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/contracts/ZrInterface.h"

// The F7 sector data centre ("IF7DataMgr" in the shared cache): the list of
// F7 sectors and, on demand, one sector's members, fetched from the F7 page
// server into an in-memory database and mirrored into the sector tree.
// Everything runs on the main thread; answers arrive there too.
namespace quotedata {

// After a sector-list answer has been stored (always with true).
using TOnUpdateSector = std::function<void(bool bUpdate)>;
// After a member answer: success, the error text of a failed download, and
// the value handed to FireRequest.
using TOnDataUpdate = std::function<void(bool bRet, const std::string& AErrorInfo, std::uint32_t AData)>;

class ZR_INTERFACE IF7SectorListRequest : public virtual IZrUnknown {
public:
    virtual void SetOnUpdateSector(TOnUpdateSector AOnUpdateSector) = 0;
    virtual TOnUpdateSector GetOnUpdateSector() = 0;
    // Fetches the sector list; a request still running is dropped.
    virtual void FireRequest(std::uint32_t AData) = 0;
};

class ZR_INTERFACE IF7SectorRequest : public virtual IZrUnknown {
public:
    virtual void SetOnDataUpdate(TOnDataUpdate AOnDateUpdate) = 0;
    // Fetches the sector's members; a request still running is dropped.
    virtual void FireRequest(std::uint32_t AData) = 0;
};

// A snapshot of one sector's member table; PrepareData reads it again.
class ZR_INTERFACE IF7SectorItem : public virtual IZrUnknown {
public:
    virtual void PrepareData() = 0;
    virtual std::int32_t GetElementCount() = 0;
    // Column AIndexName of row AIndex; empty out of range or for an unknown column.
    virtual std::string GetElementByIndex(std::int32_t AIndex, const std::string& AIndexName) = 0;
    // Column AIndexName of the code's row; empty when the code is not a member.
    virtual std::string GetElementByZelmCode(const std::string& AZelmCode, const std::string& AIndexName) = 0;
};

class ZR_INTERFACE IF7DataMgr : public virtual IZrUnknown {
public:
    // Null unless exactly one stored sector has that name.
    virtual ZrPtr<IF7SectorItem> GetSectorItem(const std::string& ASectorName) = 0;
    // Null when the sector is not stored or its kind has no configuration.
    virtual ZrPtr<IF7SectorRequest> GetSectorRequest(const std::string& ASectorName) = 0;
    virtual ZrPtr<IF7SectorListRequest> GetSectorListRequest() = 0;
};

}  // namespace quotedata
