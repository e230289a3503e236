/*
 * Checks the index ranges given for two moving averages and sizes or fills containers, leaving the
 * simple average to the kernels and the splitting to the text library. A range that fails its
 * check ends the call without a signal, so Dest keeps what it held.
 */
#include "hqcalc/SeriesHelpers.h"

#include "hqcalc/SeriesKernels.h"
#include "platform/text/Text.h"

namespace hqcalc {

void ExpMovingAverage(std::span<const double> Source, std::span<double> Dest, int32_t N, int32_t Start, int32_t End) {
    const int64_t start = Start;
    const int64_t end = End;
    // With Start 0, End 4 and N 3 the average runs, since 4 > 3; with End 3 it does not.
    if (!(end > start + N) || end > static_cast<int64_t>(Source.size()) || end > static_cast<int64_t>(Dest.size()) ||
        N < 3 || Source.empty() || Dest.size() < Source.size())
        return;
    const double a = 2.0 / (static_cast<double>(N) + 1.0);
    double e = Source[0];
    Dest[0] = e;
    // Source[i] is read before Dest[i] is written and not needed again, so both may be the same
    // array; sma rereads x[i - N] and needs a separate one.
    for (std::size_t i = 1; i < Source.size(); ++i) {
        e = e + a * (Source[i] - e);
        Dest[i] = e;
    }
}

void SimpleMovingAverage(std::span<const double> Source, std::span<double> Dest, int32_t N, int32_t Start,
                         int32_t End) {
    const int64_t s = Start;
    const int64_t e = End;
    if (s + N > e || N <= 0 || s < 0 || Source.empty() || Dest.empty() || e > static_cast<int64_t>(Source.size()) ||
        e > static_cast<int64_t>(Dest.size()))
        return;
    // The indicators' own average: one form, so an MA line and an
    // indicator's average of the same bars agree to the last bit.
    kernels::sma(Source.data(), Dest.data(), e, N, s);
}

void SetMatrixLength(TArrayArrayDouble& Matrix, int32_t Rows, int32_t Columns) {
    Matrix.resize(Rows > 0 ? static_cast<std::size_t>(Rows) : 0);
    for (auto& row : Matrix)
        row.assign(Columns > 0 ? static_cast<std::size_t>(Columns) : 0, 0.0);
}

int32_t GetHistoryDataCount(const TZrStockHistoryData& Data) { return static_cast<int32_t>(Data.DateTime.size()); }

void SplitDelimited(char Delimiter, std::string_view Text, std::vector<std::string>& List) {
    List = platform::text::splitDelimited(Text, Delimiter);
}

}  // namespace hqcalc
