#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "quotedata/uAlertEventManager.h"

// The sectors one frame's user visited most recently, newest first, kept in
// "HistorySectors.dat" of the frame's configuration folder: the line
// "UserRecordCount=<limit>", then one sector a line; written as UTF-16LE with
// a byte-order mark, read by its byte-order mark (code page 936 without one).
namespace quotedata {

class THQUserHistoryRecord : public TZrRefCounted, public IZrHQUserHistoryRecord {
public:
    // True when the file existed. The first line sets the limit (5 when its
    // value part is empty or not a number); the others are appended as they
    // stand, without the limit.
    bool Load() override;
    // Replaces the file whole (nothing for an empty file name); false when it
    // cannot be written.
    bool Save() override;
    void GetHistorySector(std::vector<std::string>& lstSectors) override;
    // Moves the sector to the front (removing it in any letter case first);
    // at the limit the last entry goes. A limit of 0 or less keeps the newest
    // entry and deletes nothing from an empty list.
    void AddSector(const std::string& strSectName) override;
    void SetConfigFileName(const std::filesystem::path& Value) override { FConfigFileName = Value; }
    std::filesystem::path GetConfigFileName() override { return FConfigFileName; }

    void SetUserName(const std::string& Value) { strUserName = Value; }
    void SetSavedCount(std::int32_t Value) { iSavedDayes = Value; }
    std::int32_t SavedCount() const { return iSavedDayes; }

private:
    std::string strUserName;
    std::int32_t iSavedDayes = 5;
    std::vector<std::string> m_lstHistorySectors;
    std::filesystem::path FConfigFileName;
};

}  // namespace quotedata
