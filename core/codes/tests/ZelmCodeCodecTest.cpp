/*
 * Checks the two codec tables against expected values written out here on their own, so that an
 * accidental edit of a row or a suffix fails. The tables are process-wide and built once, so each
 * test calls BuildCodecTables first and can run alone or in any order. The class test covers all
 * 128 slots, both the filled ones and those that must stay blank.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/codes/uZrZelmCodeCodec.h"

namespace {

// The expected content of one class slot; id is both its index in the table and its IdCode.
struct Row {
    int id;
    std::int32_t prefix, max, len, unit;
    const char* suffix;
};

TEST(ZelmCodeCodec, ClassTableHoldsEveryFilledRowAndNothingElse) {
    BuildCodecTables();
    const auto& t = CodecLookUpTable();
    // Collects each id that was checked, so that the last loop can demand blanks in all the
    // others.
    std::set<int> filled;
    const Row singles[] = {
        {2, 2000, 2999, 6, 100, "SZ"},       {3, 0, 999, 6, 100, "SH"},           {4, 399000, 399999, 6, 100, "SZ"},
        {5, 30000, 31999, 6, 1000, "SZ"},    {6, 38000, 39999, 6, 1000, "SZ"},    {7, 900900, 900999, 6, 1000, "SH"},
        {16, 160000, 169999, 6, 1000, "SZ"}, {18, 184000, 184999, 6, 1000, "SZ"}, {19, 150000, 159999, 6, 1000, "SZ"},
        {20, 200000, 209999, 6, 1000, "SZ"}, {24, 0, 9999, 4, 1000, "IB"},        {25, 0, 99999, 5, 1000, "IB"},
        {26, 0, 999999, 6, 1000, "IB"},      {27, 0, 9999999, 7, 1000, "IB"},     {28, 0, 99999999, 8, 1000, "IB"},
        {29, 0, 999999, 6, 10000, "OF"},     {50, 500000, 500999, 6, 1000, "SH"}, {51, 510000, 510999, 6, 1000, "SH"},
        {58, 580000, 580999, 6, 1000, "SH"}, {59, 580900, 580999, 6, 1000, "SH"}, {100, 0, 4999, 4, 1000, "HK"},
        {107, 701, 1299, 4, 100, "IF"},      {111, 800000, 899999, 6, 100, "SI"}, {112, 800000, 899999, 6, 100, "CI"},
        {113, 800000, 899999, 6, 100, "ZL"}, {114, 800000, 899999, 6, 100, "XI"}, {115, 130000, 899999, 6, 100, "MI"},
        {121, 0, 999999, 6, 100, "SZ"},      {122, 0, 999999, 6, 100, "SH"},
    };
    // Checks one slot in full and records it; the scoped trace adds the id to a failure message,
    // which would otherwise not tell the rows apart.
    auto check = [&](const Row& r) {
        SCOPED_TRACE(r.id);
        const auto& it = t[r.id];
        EXPECT_EQ(it.IdCode, r.id);
        EXPECT_EQ(it.CodePrefix, r.prefix);
        EXPECT_EQ(it.CodeMax, r.max);
        EXPECT_EQ(it.CodeLen, r.len);
        EXPECT_EQ(it.PriceUnit, r.unit);
        EXPECT_EQ(it.Suffix, r.suffix);
        filled.insert(r.id);
    };
    for (const Row& r : singles)
        check(r);
    // Runs of ten: prefix = base + 100 * (id - first), max = prefix + 99.
    const Row runs[] = {{30, 0, 0, 6, 100, "SZ"},  {40, 601000, 0, 6, 100, "SH"}, {60, 600000, 0, 6, 100, "SH"},
                        {70, 0, 0, 4, 1000, "HK"}, {80, 1000, 0, 4, 1000, "HK"},  {90, 3000, 0, 4, 1000, "HK"}};
    for (const Row& run : runs)
        for (int n = 0; n < 10; ++n) {
            // For the run at 40 the last step, n = 9, gives id 49 with 601900 to 601999.
            std::int32_t p = run.prefix + 100 * n;
            check({run.id + n, p, p + 99, run.len, run.unit, run.suffix});
        }
    // Two ends of runs as plain numbers, independent of the formula above.
    EXPECT_EQ(t[39].CodePrefix, 900);
    EXPECT_EQ(t[49].CodeMax, 601999);
    // 29 single rows and six runs of ten. A set drops duplicates, so an id listed twice above
    // would lower the count.
    EXPECT_EQ(filled.size(), 89u);
    for (int id = 0; id < 128; ++id) {
        if (filled.count(id))
            continue;
        SCOPED_TRACE(id);
        // An IdCode of 0 marks an unused slot; slot 0 itself is unused too.
        EXPECT_EQ(t[id].IdCode, 0);
        EXPECT_EQ(t[id].CodePrefix, 0);
        EXPECT_EQ(t[id].CodeMax, 0);
        EXPECT_EQ(t[id].CodeLen, 0);
        EXPECT_EQ(t[id].PriceUnit, 0);
        EXPECT_EQ(t[id].Suffix, "");
    }
}

TEST(ZelmCodeCodec, SuffixTableHas29CodesInOrder) {
    BuildCodecTables();
    // The order matters as much as the content: a suffix's code is its position, from 0 for SH to
    // 28 for CFF.
    const char* expected[] = {"SH", "SZ", "HK",  "IB",  "DQ",  "OF",  "ZL",  "MI", "SI", "XI",
                              "CI", "IL", "HI",  "GI",  "NM",  "US",  "SG",  "OV", "ZC", "CRB",
                              "IR", "FX", "CZC", "DCE", "SHF", "IPE", "NYM", "ME", "CFF"};
    const auto& s = CodecSuffixTable();
    ASSERT_EQ(s.size(), 29u);
    for (std::size_t i = 0; i < s.size(); ++i) {
        EXPECT_EQ(s[i].Suffix, expected[i]);
        EXPECT_EQ(s[i].AbbrSuffixCode, i);
        // Class 107 carries the suffix IF in the class table, yet IF has no one-byte code.
        EXPECT_NE(s[i].Suffix, "IF");
    }
}

TEST(ZelmCodeCodec, SecondBuildChangesNothing) {
    BuildCodecTables();
    ASSERT_TRUE(CodecTablesBuilt());
    // Plain auto makes a copy here; a reference would compare the table with itself after the
    // second build.
    auto before = CodecLookUpTable();
    auto suffixes = CodecSuffixTable().size();
    BuildCodecTables();
    EXPECT_EQ(CodecSuffixTable().size(), suffixes);
    for (int id = 0; id < 128; ++id)
        EXPECT_EQ(CodecLookUpTable()[id].CodePrefix, before[id].CodePrefix);
}

}  // namespace
