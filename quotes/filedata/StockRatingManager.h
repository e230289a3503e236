#pragma once

// The stock-rating manager serves the institutions' ratings: the file
// "SECTORANALYSIS\STOCKRATING_ALL.DAT", brought up to date through the
// downloader on the first request and read once into three dictionaries
// keyed by security code (ratings, rating hints, rating notes). One per
// process, owned by the shared cache ("IStockRatingManager"). Main thread.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/contracts/ZrInterface.h"
#include "quotes/filedata/StaticDataManager.h"

namespace quotes::filedata {

struct TZrStockRatingInfo {
    std::string StockId;
    float PJPJ = 0;  // one decimal; 0 when the file holds -6.0
    std::int32_t KXD = 0;
    float PJTZD5 = 0, PJTZD10 = 0, PJTZD30 = 0;
    std::string PJPJStr, KXDStr, PJTZD5Str, PJTZD10Str, PJTZD30Str;
    bool LongPM = false, ShortPM = false;
    std::int32_t SSortId = 0, SSort = 0;  // short-term rank and movement (1 up, 255 down)
    std::int32_t LSortId = 0, LSort = 0;  // long-term rank and movement
    std::string CXSB, DXSB;               // entry dates, long and short term
    std::string SZHPJ, LZHPJ;             // assessment words, short and long term
};

struct TZrStockRatingHintInfo {
    std::string StockId;
    std::string HintInfo;
    std::int32_t Count = 0;
};

struct TZrStockRatingHintMemo {
    std::string StockId;
    std::int32_t HintType = 0;
    std::string Hint;
};

using TRatingInfoMap = std::map<std::string, TZrStockRatingInfo>;
using TRatingHintMap = std::map<std::string, std::vector<TZrStockRatingHintInfo>>;
using TRatingMemoMap = std::map<std::string, std::vector<TZrStockRatingHintMemo>>;

class ZR_INTERFACE IStockRatingManager : public virtual IZrUnknown {
public:
    virtual const TRatingInfoMap& GetStockRatingInfo() = 0;
    virtual const TRatingHintMap& GetStockRatingHintInfo() = 0;
    virtual const TRatingMemoMap& GetStockRatingHintMemo() = 0;
};

struct TStockRatingData {
    TRatingInfoMap Ratings;
    TRatingHintMap Hints;
    TRatingMemoMap Memos;
    int Duplicates = 0;  // repeated rating codes skipped
};
// Reads the rating file's bytes (code page 936 texts). A file shorter than
// 2 bytes gives empty dictionaries; a record cut short ends the reading with
// what came before; a repeated rating code is skipped and logged.
TStockRatingData ParseStockRatingFile(std::string_view ABytes);

class TZrStockRatingManager : public TZrRefCounted, public IStockRatingManager {
public:
    static constexpr const char* kCacheKey = "IStockRatingManager";
    static constexpr const char* kRatingFile = "SECTORANALYSIS\\STOCKRATING_ALL.DAT";

    explicit TZrStockRatingManager(TFileServerSettings ASettings);
    static ZrPtr<IStockRatingManager> InitInstance(IZrCache* ACache, TFileServerSettings ASettings);

    const TRatingInfoMap& GetStockRatingInfo() override;
    const TRatingHintMap& GetStockRatingHintInfo() override;
    const TRatingMemoMap& GetStockRatingHintMemo() override;

private:
    void EnsureLoaded();
    TFileServerSettings FSettings;
    bool FIsDownLoadData = false;
    TStockRatingData FData;
};

}  // namespace quotes::filedata
