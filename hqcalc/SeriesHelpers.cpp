#include "hqcalc/SeriesHelpers.h"

#include "platform/text/Text.h"

namespace hqcalc {

void ExpMovingAverage(std::span<const double> Source, std::span<double> Dest, int32_t N, int32_t Start, int32_t End) {
    const int64_t start = Start;
    const int64_t end = End;
    if (!(end > start + N) || end > static_cast<int64_t>(Source.size()) || end > static_cast<int64_t>(Dest.size()) ||
        N < 3 || Source.empty() || Dest.size() < Source.size())
        return;
    const double a = 2.0 / (static_cast<double>(N) + 1.0);
    double e = Source[0];
    Dest[0] = e;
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
    double sum = 0.0;
    for (int64_t i = s; i < s + N; ++i)
        sum += Source[i];
    const double dN = N;
    Dest[s + N - 1] = sum / dN;
    // Four bars a step: their differences and partial sums do not wait on
    // the running sum, which then waits on one add per four bars instead of
    // two adds per bar.
    int64_t i = s + N;
    for (; i + 4 <= e; i += 4) {
        const double d0 = Source[i] - Source[i - N], d1 = Source[i + 1] - Source[i + 1 - N],
                     d2 = Source[i + 2] - Source[i + 2 - N], d3 = Source[i + 3] - Source[i + 3 - N];
        const double p1 = d0 + d1, p2 = p1 + d2, p3 = p1 + (d2 + d3);
        Dest[i] = (sum + d0) / dN;
        Dest[i + 1] = (sum + p1) / dN;
        Dest[i + 2] = (sum + p2) / dN;
        Dest[i + 3] = (sum + p3) / dN;
        sum += p3;
    }
    for (; i < e; ++i) {
        sum += Source[i] - Source[i - N];
        Dest[i] = sum / dN;
    }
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
