/*
 * Fills and hands out the two process-wide codec tables. BuildCodecTables writes each class row
 * into the slot of its id, singly or in runs of ten, then fills the suffix table and sets the
 * built flag. The accessors answer references into the same static object and do not build
 * anything themselves, so the build must come first. There is no lock: the build has to finish
 * before other threads read.
 */
#include "core/codes/uZrZelmCodeCodec.h"

using core::kCodecSuffixCount;
using core::TZrZelmCodecLookUpTable;

namespace {

// The position is the suffix's code, so a new suffix belongs at the end; inserting one earlier
// would shift the code of each suffix after it.
const char* const kSuffixes[kCodecSuffixCount] = {"SH", "SZ", "HK",  "IB",  "DQ",  "OF",  "ZL",  "MI", "SI", "XI",
                                                  "CI", "IL", "HI",  "GI",  "NM",  "US",  "SG",  "OV", "ZC", "CRB",
                                                  "IR", "FX", "CZC", "DCE", "SHF", "IPE", "NYM", "ME", "CFF"};

// The braces on classes zero the numbers, so slots without a row read as id 0 with an empty
// suffix.
struct Tables {
    bool built = false;
    TZrAbbrSuffixTable suffixes;
    TZrZelmCodecLookUpTable classes{};
};

Tables& tables() {
    static Tables t;
    return t;
}

// The row's own id picks the slot, and a second row with the same id would replace the first.
// Array indexing is unchecked, so ids must stay below 128.
void put(const TZrZelmCodecLookUpTableItem& item) { tables().classes[item.IdCode] = item; }

// A run of ten ids whose ranges step by 100 from `base`.
void putRun(int firstId, std::int32_t base, std::int32_t len, std::int32_t unit, const char* suffix) {
    // With firstId 40 and base 601000, n = 3 gives id 43 with the range 601300 to 601399.
    for (int n = 0; n < 10; ++n) {
        std::int32_t prefix = base + 100 * n;
        put(SetCodecLookUpItem(static_cast<std::uint8_t>(firstId + n), prefix, prefix + 99, len, unit, suffix));
    }
}

}  // namespace

TZrZelmCodecLookUpTableItem SetCodecLookUpItem(std::uint8_t AIdCode, std::int32_t ACodePrefix, std::int32_t ACodeMax,
                                               std::int32_t ACodeLen, std::int32_t APriceUnit,
                                               const std::string& ASuffix) {
    return TZrZelmCodecLookUpTableItem{AIdCode, ACodePrefix, ACodeMax, ACodeLen, APriceUnit, ASuffix};
}

void FillCodecSuffixTable() {
    TZrAbbrSuffixTable& t = tables().suffixes;
    // Assigning replaces the old content, so a repeated call still leaves 29 items.
    t.assign(kCodecSuffixCount, {});
    for (std::size_t i = 0; i < kCodecSuffixCount; ++i) {
        t[i].Suffix = kSuffixes[i];
        t[i].AbbrSuffixCode = static_cast<std::uint8_t>(i);
    }
}

// The ids below are all different, so the order of the rows has no effect on the result.
void BuildCodecTables() {
    if (tables().built)
        return;
    put(SetCodecLookUpItem(3, 0, 999, 6, 100, "SH"));
    put(SetCodecLookUpItem(4, 399000, 399999, 6, 100, "SZ"));
    putRun(60, 600000, 6, 100, "SH");
    putRun(40, 601000, 6, 100, "SH");
    putRun(30, 0, 6, 100, "SZ");
    put(SetCodecLookUpItem(2, 2000, 2999, 6, 100, "SZ"));
    put(SetCodecLookUpItem(50, 500000, 500999, 6, 1000, "SH"));
    put(SetCodecLookUpItem(18, 184000, 184999, 6, 1000, "SZ"));
    put(SetCodecLookUpItem(58, 580000, 580999, 6, 1000, "SH"));
    // Lies inside the range of class 58, so a number and suffix alone can fit more than one class;
    // 121 and 122 likewise span all six-digit codes of SZ and SH.
    put(SetCodecLookUpItem(59, 580900, 580999, 6, 1000, "SH"));
    put(SetCodecLookUpItem(5, 30000, 31999, 6, 1000, "SZ"));
    put(SetCodecLookUpItem(6, 38000, 39999, 6, 1000, "SZ"));
    put(SetCodecLookUpItem(7, 900900, 900999, 6, 1000, "SH"));
    put(SetCodecLookUpItem(20, 200000, 209999, 6, 1000, "SZ"));
    put(SetCodecLookUpItem(16, 160000, 169999, 6, 1000, "SZ"));
    put(SetCodecLookUpItem(19, 150000, 159999, 6, 1000, "SZ"));
    put(SetCodecLookUpItem(51, 510000, 510999, 6, 1000, "SH"));
    putRun(70, 0, 4, 1000, "HK");
    putRun(80, 1000, 4, 1000, "HK");
    putRun(90, 3000, 4, 1000, "HK");
    // Overlaps the three HK runs above and also covers 2000 to 2999 and 4000 to 4999, which no run
    // holds.
    put(SetCodecLookUpItem(100, 0, 4999, 4, 1000, "HK"));
    // The next four classes share one number range and differ by suffix alone.
    put(SetCodecLookUpItem(111, 800000, 899999, 6, 100, "SI"));
    put(SetCodecLookUpItem(112, 800000, 899999, 6, 100, "CI"));
    put(SetCodecLookUpItem(113, 800000, 899999, 6, 100, "ZL"));
    put(SetCodecLookUpItem(114, 800000, 899999, 6, 100, "XI"));
    put(SetCodecLookUpItem(115, 130000, 899999, 6, 100, "MI"));
    put(SetCodecLookUpItem(107, 701, 1299, 4, 100, "IF"));
    // The IB classes 24 to 28 all start at 0 and are told apart by code length, 4 to 8 digits;
    // each maximum is that many nines.
    put(SetCodecLookUpItem(24, 0, 9999, 4, 1000, "IB"));
    put(SetCodecLookUpItem(25, 0, 99999, 5, 1000, "IB"));
    put(SetCodecLookUpItem(26, 0, 999999, 6, 1000, "IB"));
    put(SetCodecLookUpItem(27, 0, 9999999, 7, 1000, "IB"));
    put(SetCodecLookUpItem(28, 0, 99999999, 8, 1000, "IB"));
    put(SetCodecLookUpItem(29, 0, 999999, 6, 10000, "OF"));
    put(SetCodecLookUpItem(121, 0, 999999, 6, 100, "SZ"));
    put(SetCodecLookUpItem(122, 0, 999999, 6, 100, "SH"));
    FillCodecSuffixTable();
    // Set last: if an allocation throws on the way, the flag stays false and the next call writes
    // every row again.
    tables().built = true;
}

bool CodecTablesBuilt() { return tables().built; }
const TZrAbbrSuffixTable& CodecSuffixTable() { return tables().suffixes; }
// Before the build this already has its 128 slots, all blank, whereas the suffix table is empty.
const TZrZelmCodecLookUpTable& CodecLookUpTable() { return tables().classes; }
