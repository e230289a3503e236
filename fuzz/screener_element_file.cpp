// Fuzz target: local element files. Whatever the bytes, opening checks every
// count, offset and length against the file, and reading any record of any
// data set raises nothing but the element errors.

#include <cstddef>
#include <cstdint>
#include <fstream>

#include "core/contracts/ZrExceptions.h"
#include "fuzz/QuoteFileWorkDir.h"
#include "screener/SecQuery/QEDataManager.h"

using namespace screener::secquery;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = FuzzWorkDir("screener_element_file") / "element.dat";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    TQEElement element;
    try {
        element.Open(file);
    } catch (const Exception&) {
        return 0;
    }
    // The data sets are reached through a locate by time and record numbers.
    for (const char* code : {"A", "600000.SH", ""}) {
        TQEEquityDataSet* set = element.Equity(code);
        if (!set)
            continue;
        for (std::int32_t r = -1; r <= set->RecordCount && r < 64; ++r) {
            set->GotoRecNo(r);
            for (const char* field : {"TIME", "VALUE", "OPTIONS"}) {
                TQEField* f = set->FindField(field);
                if (!f)
                    continue;
                try {
                    (void)f->AsString();
                    (void)f->AsVariant();
                } catch (const Exception&) {}
            }
        }
        try {
            (void)set->LocateByTimeField(40.0, false);
            (void)set->LocateByTimeField(40.0);
        } catch (const Exception&) {}
    }
    return 0;
}
