// Fuzz target: the four readers of the data answers over the same bytes.
// Whatever they are, each reader gives a data set or nothing (the fast
// readers may refuse with EReadError only), within the caps; every row has
// one slot per column, every table reference names a table of its set, and
// no reader makes more cells than the answer has bytes (a slot the answer
// says nothing of holds none).

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

#include "core/contracts/ZrExceptions.h"
#include "deepinfo/data/uZrF9DataReader.h"

namespace {

void check(const deepinfo::data::TZrDataSet& ASet, const deepinfo::data::TZrF9ReadLimits& ALimits, std::size_t ABytes) {
    using namespace deepinfo::data;
    if (static_cast<std::size_t>(ASet.Count()) > ALimits.MaxTables)
        __builtin_trap();
    std::size_t cells = 0;
    for (int t = 0; t < ASet.Count(); ++t) {
        const TZrDataTable& table = *ASet.Tables(t);
        if (static_cast<std::size_t>(table.ColumnCount()) > ALimits.MaxColumns)
            __builtin_trap();
        for (int r = 0; r < table.RowCount(); ++r) {
            const TZrDataRow& row = *table.Rows(r);
            if (row.SlotCount() != table.ColumnCount())
                __builtin_trap();
            for (int c = 0; c < row.SlotCount(); ++c)
                if (const TZrDataCell* cell = row.Cells(c)) {
                    ++cells;
                    if (std::holds_alternative<TZrTableRef>(cell->FValue) && !ASet.TableOf(cell->FValue))
                        __builtin_trap();
                }
        }
    }
    if (cells > ABytes)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace deepinfo::data;
    SetF9DataLogSink([](const std::string&) {});
    TZrF9ReadLimits limits;
    limits.MaxTableDepth = 8;
    limits.MaxTables = 64;
    limits.MaxColumns = 64;
    limits.MaxCells = 4096;
    SetF9ReadLimits(limits);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (int kind = 0; kind <= 3; ++kind) {
        try {
            if (const auto set = TZrF9DataReaderFactory::GetReader(kind)->Load(bytes))
                check(*set, limits, size);
        } catch (const EReadError&) {
            if (kind < 2)
                __builtin_trap();  // the DOM readers refuse with nothing
        }
    }
    return 0;
}
