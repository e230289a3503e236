#pragma once

#include <cstdint>

// The column and value types of the matrix data service, which are also the
// column types of the screener's data tables.
namespace screener::secquery {

enum DataType : std::int32_t {
    ptBoolean,
    ptChar,
    ptInt16,
    ptInt32,
    ptInt64,
    ptSingle,
    ptDouble,
    ptUInt32,
    ptDecimal,
    ptDateTime,
    ptYear,
    ptQuarter,
    ptYQ,
    ptZelmCode,
    ptTradeDate,
    ptText,
    ptCurrency,
};

}  // namespace screener::secquery
