/*
 * Tests the auto-destroy ring, the reference-count check, the pointer hash table and the CSV
 * reader. Destruction is observed through side records: a set of live ids, a counter of freed
 * objects and a captured trace. The ring and the trace sink are shared by the whole process, so
 * tests that use them reset them.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/base/ZrTrace.h"
#include "core/containers/UAutoObject.h"
#include "core/containers/UCsvFile.h"
#include "core/containers/UDebugInterfacedObject.h"
#include "core/containers/uPtrHashTable.h"
#include "platform/text/Text.h"
#include "testkit/TempDir.h"

namespace {

// The ids of the Tracked objects now alive: the constructor adds an id and the destructor removes
// it.
std::set<int>& alive() {
    static std::set<int> s;
    return s;
}

struct Tracked : TAutoObject {
    explicit Tracked(int i) : id(i) { alive().insert(id); }
    ~Tracked() override { alive().erase(id); }
    int id;
};

TEST(AutoObject, RingOf50FreesTheOldestButNeverAnObjectStillHeld) {
    // Other code in the process may have used the ring; clearing it restarts at slot 0, which the
    // counts below rely on.
    TAutoObject::ClearRing();
    alive().clear();
    // The returned pointer dies with the statement, leaving the ring as the only holder.
    for (int i = 1; i <= 50; ++i)
        EXPECT_TRUE(TAutoObject::CreateAutoDestroy<Tracked>(i)->AutoDestroy());
    EXPECT_EQ(alive().size(), 50u);
    TAutoObject::CreateAutoDestroy<Tracked>(51);
    EXPECT_FALSE(alive().count(1));
    EXPECT_TRUE(alive().count(2));
    TAutoObject::CreateAutoDestroy<Tracked>(52);
    EXPECT_FALSE(alive().count(2));

    // Slot 3 is next: an object in use survives the ring letting it go.
    TAutoObject::ClearRing();
    EXPECT_TRUE(alive().empty());
    auto held = TAutoObject::CreateAutoDestroy<Tracked>(100);
    // The first 49 objects fill slots 1 to 49 and the 50th overwrites slot 0, where object 100
    // was. From then on only held keeps it alive.
    for (int i = 0; i < 50; ++i)
        TAutoObject::CreateAutoDestroy<Tracked>(200 + i);
    EXPECT_TRUE(alive().count(100));
    EXPECT_EQ(held->id, 100);
    held.reset();
    EXPECT_FALSE(alive().count(100));
    TAutoObject::ClearRing();
    EXPECT_TRUE(alive().empty());

    Tracked own(7);  // created without auto-destroy: the caller owns it
    EXPECT_FALSE(own.AutoDestroy());
    void* block = nullptr;
    TAutoObject::AllocTo(block, 64);
    ASSERT_NE(block, nullptr);
    TAutoObject::FreeBlockAt(block);
}

struct Counted : TDebugInterfacedObject {
    ~Counted() override { ++freed; }
    static inline int freed = 0;
};

TEST(DebugInterfacedObject, CountsAndReportsAWrongCount) {
    std::vector<std::string> trace;
    core::SetZrTraceSink([&](const std::string& l) { trace.push_back(l); });
    {
        // Leaving the scope releases both pointers. The count reaches 0 before the object deletes
        // itself, so nothing is traced.
        ZrPtr<Counted> p(new Counted);
        ZrPtr<Counted> q = p;
        EXPECT_EQ(p->RefCount(), 2);
    }
    EXPECT_EQ(Counted::freed, 1);
    EXPECT_TRUE(trace.empty());
    Counted* raw = new Counted;
    raw->AddRef();
    // Deleting directly bypasses Release, so the destructor still sees a count of 1.
    delete raw;  // freed with a reference left
    // The sink refers to the local trace vector and must be removed before that goes away.
    core::SetZrTraceSink(nullptr);
    EXPECT_EQ(trace, std::vector<std::string>{"Interface Error"});
}

TEST(PtrHashTable, HashPutGetModifyRemove) {
    EXPECT_EQ(TPtrHashTable::HashOf(""), 0u);
    EXPECT_EQ(TPtrHashTable::HashOf("A"), 65u);
    // Each step shifts the hash left by 2 and XORs the next unit: 65 << 2 = 260, and 260 ^ 66 =
    // 326.
    EXPECT_EQ(TPtrHashTable::HashOf("AB"), 326u);
    // Over UTF-16 units: "中" is U+4E2D.
    EXPECT_EQ(TPtrHashTable::HashOf("中"), 0x4E2Du);
    EXPECT_EQ(TPtrHashTable::HashOf("A中"), ((65u << 2) ^ 0x4E2Du));

    int one = 1, two = 2, three = 3;
    TPtrHashTable t(7);
    std::vector<std::string> shown;
    t.Put("k", &one);
    // A second Put of the same key hides the first entry instead of replacing it; Get finds the
    // newest.
    t.Put("k", &two);
    EXPECT_EQ(t.Get("k"), &two);
    EXPECT_EQ(t.Get("K"), nullptr);
    EXPECT_TRUE(t.Modify("k", &three));
    EXPECT_FALSE(t.Modify("none", &three));
    t.OnEnumProc = [&](PHashItem p) { shown.push_back(p->Key + "=" + std::to_string(*static_cast<int*>(p->Value))); };
    // Remove takes out only the newest entry, after passing it to OnEnumProc. Modify had changed
    // that entry, so "k=3" is shown and the first value becomes visible again.
    t.Remove("k");
    EXPECT_EQ(shown, std::vector<std::string>{"k=3"});
    EXPECT_EQ(t.Get("k"), &one);
    t.Remove("none");
    EXPECT_EQ(shown.size(), 1u);

    TPtrHashTable zero(0);  // a size of 0 still works
    zero.Put("x", &one);
    EXPECT_EQ(zero.Get("x"), &one);
}

TEST(PtrHashTable, EnumerationOrderAndClear) {
    TPtrHashTable t(4);
    int v = 0;
    t.StartEnum();  // no event: nothing
    // HashOf: "A" 65 -> bucket 1, "B" 66 -> 2, "E" 69 -> 1, "D" 68 -> 0.
    for (const char* k : {"A", "B", "E", "D"})
        t.Put(k, &v);
    std::vector<std::string> order;
    t.OnEnumProc = [&](PHashItem p) { order.push_back(p->Key); };
    t.StartEnum();
    // Buckets are walked from 0 upwards, and within a bucket the newest entry comes first: "E"
    // went into bucket 1 after "A".
    EXPECT_EQ(order, (std::vector<std::string>{"D", "E", "A", "B"}));
    order.clear();
    // Unlike Remove, Clear does not call OnEnumProc for the entries it drops.
    t.Clear();
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(t.Get("A"), nullptr);
    t.StartEnum();
    EXPECT_TRUE(order.empty());
}

TEST(CsvFile, ExtractStrings) {
    // Covers the edge cases: an empty line gives one field, a trailing comma adds an empty one,
    // and an unclosed quote makes the rest of the line, commas included, a single field.
    const struct {
        const char* line;
        std::vector<std::string> fields;
    } rows[] = {
        {"a,\"b,c\",d", {"a", "b,c", "d"}}, {"", {""}}, {"a,", {"a", ""}}, {",,", {"", "", ""}}, {"x\"\"y", {"xy"}},
        {"\"open,quote", {"open,quote"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.line);
        std::vector<std::string> recs;
        TCsvFile::CsvExtractStrings(r.line, std::string_view(r.line).size(), recs);
        EXPECT_EQ(recs, r.fields);
    }
    std::vector<std::string> part;
    // Only the first 4 bytes, "ab,c", are split, so the second field is cut short.
    TCsvFile::CsvExtractStrings("ab,cd", 4, part);
    EXPECT_EQ(part, (std::vector<std::string>{"ab", "c"}));
}

TEST(CsvFile, ReadsRecordsWholeAndRestarts) {
    testkit::TempDir dir;
    std::string longField(1000, 'x');
    // Includes a blank line, a field far longer than the 16 given to the reader, and a last line
    // without a line break.
    auto file = dir.write(
        "quotes.csv", platform::text::utf8ToCp936("代码,名称\r\n600000,\"浦发,银行\"\r\n\r\n" + longField + ",end"));
    TCsvFile csv(16);
    EXPECT_FALSE(csv.OpenFile((dir / "missing.csv").string()));
    EXPECT_FALSE(csv.OpenFile(dir.path().string()));
    ASSERT_TRUE(csv.OpenFile(file.string()));
    std::vector<std::string> recs{"stale"};
    ASSERT_TRUE(csv.GetRecord(recs));
    EXPECT_EQ(recs, (std::vector<std::string>{"代码", "名称"}));
    ASSERT_TRUE(csv.GetRecord(recs));
    EXPECT_EQ(recs, (std::vector<std::string>{"600000", "浦发,银行"}));
    ASSERT_TRUE(csv.GetRecord(recs));
    // A blank line is a record with one empty field; only a false result means the end.
    EXPECT_EQ(recs, std::vector<std::string>{""});
    ASSERT_TRUE(csv.GetRecord(recs));
    EXPECT_EQ(recs, (std::vector<std::string>{longField, "end"}));  // longer than the buffer, read whole
    EXPECT_FALSE(csv.GetRecord(recs));
    EXPECT_TRUE(recs.empty());
    // The read above ran past the end, so this also checks that reading can resume from there.
    csv.MoveFirst();
    ASSERT_TRUE(csv.GetRecord(recs));
    EXPECT_EQ(recs[0], "代码");
    csv.Close();
    EXPECT_FALSE(csv.GetRecord(recs));
}

}  // namespace
