#pragma once

#include <string>

#include "export/datacube/uZrVantorE2Download.h"

// The size check of a quotation-sequence export: the broker tells the
// date span and row count, and exports a worksheet cannot hold are refused.
namespace datacube {

// A sheet's 65536 rows less the title, the gap and the footer.
inline constexpr int kE2MaxSheetDataRows = 65533;
inline constexpr int kE2MaxSheetColumns = 255;

// What the size check found.
struct TE2SizeFacts {
    double FirstDate = 0;
    double LastDate = 0;
    int RowCount = 0;
};
// The limit's message when the export exceeds what the file can hold,
// empty when it fits.
std::string E2LimitMessage(const TConfig& AConfig, int AFuncCount, int AZelmCodeCount, const TE2SizeFacts& AFacts);

class TZrVantorRequestLimitData : public TZrVantorWorker {
public:
    TConfig E2Config;
    int FuncCount = 0;
    int ZelmCodeCount = 0;

protected:
    std::string Hint() const override { return "正在数据量计算中，请等待..."; }
    void ReturnHandler(TZrPelmoDataServiceThread::TResult& AResult) override;
};

}  // namespace datacube
