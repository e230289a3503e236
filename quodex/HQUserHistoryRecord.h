#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "quodex/ExtraInterfaces.h"
#include "quodex/QuodexObject.h"

// The texts a user chose most recently (IUserHistoryRecord), oldest first,
// at most a maximum count, in a code page 936 file: the line
// "UserRecordCount=<maximum>", then one text a line.
namespace quodex {

class HQUserHistoryRecord : public IUserHistoryRecord, public QuodexObject {
public:
    HQUserHistoryRecord();

    void SetMaxCount(int32_t value) { maxCount_ = value; }
    int32_t MaxCount() const { return maxCount_; }
    void SetUserText(std::u16string value) { userText_ = std::move(value); }

    HRESULT QueryInterface(const GUID* iid, void** out);
    // Replaces the records by the file's; a first line without "=" is a
    // record and leaves the maximum. False, logged, without a path or file.
    uint8_t LoadHistory();
    // Writes a new file and renames it over the old one, so a failed save
    // leaves the old file whole. False, logged, when it cannot be written.
    uint8_t SaveHistory();
    void GetHistory(const char16_t* const** records, int32_t* count);
    void SetHistoryPath(const char16_t* path);
    const char16_t* GetHistoryPath();
    // The text moves to the newest place; at the maximum the oldest go.
    void AddHistory(const char16_t* text);

private:
    int32_t maxCount_ = 5;
    std::vector<std::u16string> records_;
    std::vector<const char16_t*> view_;
    std::u16string userText_;
    std::u16string path_;
};

}  // namespace quodex
