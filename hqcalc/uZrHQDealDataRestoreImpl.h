#pragma once

#include "hqcalc/uZrHQDataType.h"
#include "hqcalc/uZrTavroTypes.h"

#include <cstdint>
#include <map>
#include <string>

// The level-2 deal-restore list of one security for one day: entry i holds
// the trade whose index is i. One thread at a time.
namespace hqcalc {

class TZrHQDealDataRestoreImpl {
public:
    // A trade index above this is no trade of one day; the batch entry is dropped.
    static constexpr std::int32_t kMaxTradeIndex = 1 << 30;

    // Copy of the copied-out entry; false (AItem untouched) outside them.
    bool GetRestoreData(std::int32_t AIndex, TZrHQRestoreDataItem& AItem) const;
    std::int32_t GetDataCount() const { return FEndIndex + 1; }
    void PrepareReturnData(std::int32_t AStart, std::int32_t AEnd);
    std::int32_t GetRestoreLength(std::int32_t AStart, std::int32_t AEnd) const;
    // Takes in every history answer of the package.
    void SetData(const TZrTavroData& AData);

    void SetSecurityID(const std::string& ACode);
    const std::string& GetSecurityID() const { return FSecurityID; }
    void SetTradeDate(std::int32_t AValue) { FTradeDate = AValue; }
    std::int32_t GetTradeDate() const { return FTradeDate; }
    std::int32_t GetEndIndex() const { return FEndIndex; }
    void SetEndIndex(std::int32_t AValue) { FEndIndex = AValue; }
    void Clone(TZrHQDealDataRestoreImpl& ATarget) const;
    // Entry i of the restore list (zero when not received) and the list's
    // length (doubled from 1 until it holds the highest index).
    TZrHQRestoreDataItem Entry(std::int32_t AIndex) const;
    std::int64_t ListLength() const { return FListLength; }
    std::size_t ReturnCount() const { return FReturnList.size(); }

private:
    void Merge(const TZrHQRestoreDataItemArray& ABatch);

    std::string FSecurityID;
    std::int32_t FTradeDate = 0;
    std::int32_t FEndIndex = -1;
    // Only the trades received are held, by trade index: the server's
    // indexes never size memory.
    std::map<std::int32_t, TZrHQRestoreDataItem> FRevertList;
    std::int64_t FListLength = 0;
    TZrHQRestoreDataItemArray FReturnList;
    std::int32_t m_nFirstIndex = -1;
};

}  // namespace hqcalc
