#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/contracts/ZrInterface.h"
#include "platform/thread/ThreadAffinity.h"

// The definitions of the alert events that the short-term signal widgets
// show, read from "HQ/AlertEvent.xml" under etc, and the interface of the
// per-frame history of visited sectors. Main thread only.
namespace quotedata {

struct TAlertEvent {
    std::string FInfoId;  // the event id as written; the key
    std::string FInfo;    // the text shown
    std::int32_t FSignID = 1;
    std::int32_t FDirection = 3;  // 1 rise, 2 fall, 3 unchanged colour
    std::int32_t FParam = 1;      // which signal value (1 to 3) is shown
    std::string FFormat = "NewPrice";
};

class TAlertEventManager {
public:
    // Appends the events of the file; a missing or unreadable file adds
    // none. A sign, direction or param that is not an integer throws
    // EConvertError; the events before it stay.
    void AnalysisInfo(const std::filesystem::path& AFile);
    // The first event whose id text is the decimal text of AId ("07" is not
    // found as 7); null when none.
    const TAlertEvent* GetEventByID(std::int32_t AId) const;
    std::string GetEventInfo(std::int32_t AId) const;
    std::int32_t GetCount() const {
        FThread.check();
        return static_cast<std::int32_t>(FEventList.size());
    }
    const TAlertEvent* GetEventByIndex(std::int32_t Index) const;

private:
    std::vector<TAlertEvent> FEventList;  // file order, duplicates kept
    platform::ThreadAffinity FThread;
};

// The sectors a user visited most recently, newest first.
class ZR_INTERFACE IZrHQUserHistoryRecord : public virtual IZrUnknown {
public:
    virtual bool Load() = 0;
    virtual bool Save() = 0;
    virtual void GetHistorySector(std::vector<std::string>& lstSectors) = 0;
    virtual void AddSector(const std::string& strSectName) = 0;
    virtual void SetConfigFileName(const std::filesystem::path& Value) = 0;
    virtual std::filesystem::path GetConfigFileName() = 0;
};

// The installation's alert event file (the user's copy first).
std::filesystem::path AlertEventFile();

}  // namespace quotedata
