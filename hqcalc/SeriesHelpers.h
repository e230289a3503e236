#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "hqcalc/uZrHQDataType.h"

// Averages and sizing helpers over series of doubles, shared by the cycle
// data and the indicator computations. No state.
namespace hqcalc {

// Exponential moving average of the whole Source into Dest, seeded with
// Source[0] and smoothed with 2/(N+1). Runs only when End > Start + N,
// End <= both lengths, N >= 3 and Dest is at least as long as Source;
// Start and End only decide whether it runs.
void ExpMovingAverage(std::span<const double> Source, std::span<double> Dest, int32_t N, int32_t Start, int32_t End);

// Simple moving average of Source[Start..End-1] into Dest: entries
// Start+N-1 to End-1 get the mean of the N values ending there (a running
// sum, divided once all sums are formed); other entries are left alone.
// Nothing happens when Start + N > End, N <= 0, Start < 0, or either array
// is empty or shorter than End.
void SimpleMovingAverage(std::span<const double> Source, std::span<double> Dest, int32_t N, int32_t Start, int32_t End);

// Rows rows of Columns zeros each (negative counts count as 0).
void SetMatrixLength(TArrayArrayDouble& Matrix, int32_t Rows, int32_t Columns);

// The number of bars: the length of DateTime.
int32_t GetHistoryDataCount(const TZrStockHistoryData& Data);

// Replaces List with the pieces of Text split at Delimiter, as a string
// list reads delimited text with the double quote (platform::text::
// splitDelimited): blanks and control characters also separate pieces, a
// quoted piece keeps them, a trailing delimiter adds an empty piece.
void SplitDelimited(char Delimiter, std::string_view Text, std::vector<std::string>& List);

}  // namespace hqcalc
