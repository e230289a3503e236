#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "kovra/calc/ZrKovraRecords.h"
#include "kovra/calc/uZrKovraSeriesCalc.h"
#include "kovra/core/ZrKovraCommon.h"

// The tree server's answer of node properties (after unzipping): a count,
// then per node its id and the record's fields, texts as a 32-bit byte
// length and code page 936 bytes, dates as yyyymmdd, yyyymm or yyyy.
namespace kovra {

struct TKovraPropsEntry {
    std::uint32_t NodeId = 0;
    TKovraTreeNodeProps4 Props{};
};

// The frequency of a code of the answer: 1 every day, 2 weekly, 3 monthly,
// 4 quarterly, 5 half-yearly, 6 annual, anything else undated.
TZrKovraFreqType KovraFreqOfPropsCode(std::uint8_t ACode);

// Reads every entry; a count or length beyond the bytes left, or an entry
// cut short, throws EReadError and returns nothing. Texts longer than their
// field keep what fits, ended by a zero.
std::vector<TKovraPropsEntry> DecodeKovraPropsAnswer(std::string_view AData);

// Copies the record into the first series of the list that is not derived
// and whose source information has the node id and the database, and marks
// that it has data; the series, or null when none matches.
TZrKovraWorkfileSeries* ApplyKovraPropsToSeries(const TKovraPropsEntry& AEntry, int ADBId,
                                                const TZrKovraSeriesList& AList);

}  // namespace kovra
