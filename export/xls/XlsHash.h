#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Keyed storage of the workbook model: the stored cells, rows and columns of
// a sheet, the de-duplicating font and XF tables and the writer's shared
// strings. Keys are byte strings compared exactly; positions are the order
// of addition and stay dense after a removal.
namespace xls {

enum THashAlg { haDefault, haSimpleMod };

// Positions 0..Count-1 hashed by their keys. The caller keeps the items and
// tells whether a position holds a key; within a bucket the positions are
// walked in order of addition, so the first equal one wins.
//
// Both algorithms use one well-mixed hash: which bucket a key lands in is
// invisible to the callers, and a byte-sum would crowd a large sheet's
// cell keys into a few hundred buckets. The table grows with its contents.
class THashTable {
public:
    // A size of 0 raises Exception "Bad hash table size !".
    THashTable(std::uint32_t AHTableSize, THashAlg AHashAlg);

    // Hashes position Count() under AKey.
    void Add(std::string_view AKey);
    // The first position whose key equals AKey (AIsKey(position) tells), or -1.
    template <class F>
    int Find(std::string_view AKey, F&& AIsKey) const;
    // Removes a position; the later ones move down by one.
    void Remove(int APosition);
    // Removes every position whose flag is set; the rest close up in order.
    void RemoveFlagged(const std::vector<bool>& AFlags);
    void Clear();
    int Count() const { return static_cast<int>(FSlots.size()); }
    // The result flag of the last look-up.
    bool Found() const { return FFound; }

    static std::uint32_t Hash(std::string_view AKey);

private:
    struct TSlot {
        std::uint32_t Hash;
        std::int32_t Next;
    };
    void Rebuild(std::size_t ABuckets);
    void Link(int APosition);

    std::vector<std::int32_t> FHeads;
    std::vector<std::int32_t> FTails;
    std::vector<TSlot> FSlots;
    mutable bool FFound = false;
};

template <class F>
int THashTable::Find(std::string_view AKey, F&& AIsKey) const {
    const std::uint32_t h = Hash(AKey);
    for (std::int32_t p = FHeads[h % FHeads.size()]; p >= 0; p = FSlots[p].Next) {
        if (FSlots[p].Hash == h && AIsKey(p)) {
            FFound = true;
            return p;
        }
    }
    FFound = false;
    return -1;
}

// Items in order of addition, found by the key the owner gives for each.
template <class T>
class THashedList {
public:
    using TItemGetKeyProc = std::function<void(const T& AItem, std::string& AKey)>;

    THashedList(std::uint32_t AHTableSize, THashAlg AHashAlg, TItemGetKeyProc AOnItemKey)
        : FTable(AHTableSize, AHashAlg), FOnGetKey(std::move(AOnItemKey)) {}

    void Add(T AItem) {
        FOnGetKey(AItem, FKey);
        FTable.Add(FKey);
        FList.push_back(std::move(AItem));
    }
    int IndexByKey(std::string_view Key) const {
        return FTable.Find(Key, [&](int p) {
            FOnGetKey(FList[p], FKey);
            return FKey == Key;
        });
    }
    // The item's slot, nullptr when absent.
    T* ItemByKey(std::string_view Key) {
        const int p = IndexByKey(Key);
        return p < 0 ? nullptr : &FList[p];
    }
    // Removes (and so disposes of) the item; later positions move down by one.
    bool RemoveItemByKey(std::string_view Key) {
        const int p = IndexByKey(Key);
        if (p < 0)
            return false;
        FTable.Remove(p);
        FList.erase(FList.begin() + p);
        return true;
    }
    // Removes every item APred holds for, in one pass.
    template <class Pred>
    void RemoveIf(Pred APred) {
        std::vector<bool> flags(FList.size());
        bool any = false;
        for (std::size_t i = 0; i < FList.size(); ++i)
            any |= flags[i] = APred(FList[i]);
        if (!any)
            return;
        FTable.RemoveFlagged(flags);
        std::size_t out = 0;
        for (std::size_t i = 0; i < FList.size(); ++i)
            if (!flags[i])
                FList[out++] = std::move(FList[i]);
        FList.resize(out);
    }
    bool Found() const { return FTable.Found(); }
    int Count() const { return static_cast<int>(FList.size()); }
    T& operator[](int AIndex) { return FList[AIndex]; }
    const T& operator[](int AIndex) const { return FList[AIndex]; }

private:
    THashTable FTable;
    TItemGetKeyProc FOnGetKey;
    std::vector<T> FList;
    mutable std::string FKey;
};

// Strings in order of addition (duplicates allowed), found by themselves.
class THashedStringList {
public:
    THashedStringList(std::uint32_t AHTableSize, THashAlg AHashAlg);

    int Add(std::string AItem);
    int IndexByKey(std::string_view Key) const;
    // Empty when absent.
    std::string ItemByKey(std::string_view Key) const;
    const std::string& operator[](int AIndex) const { return FList[AIndex]; }
    int Count() const { return static_cast<int>(FList.size()); }
    bool Found() const { return FHashTable.Found(); }
    void Clear();

private:
    std::vector<std::string> FList;
    THashTable FHashTable;
};

// A de-duplicating table of byte strings with one use count per entry. An
// entry's position is its identity: entries are never removed or moved.
class TVirtualDataTable {
public:
    TVirtualDataTable();

    // The position of an equal entry, else a new one at the end; either way
    // its use count rises by one.
    int AddItem(std::string_view AItem);
    // Always a new entry, use count 1.
    int AddItemWithDuplicates(std::string_view AItem);
    int FindItem(std::string_view AItem) const;
    // Equal texts: the position of AOldItem (-1 when absent), no count
    // changes. Otherwise AOldItem's count falls by one (when present and
    // above 0) and the result is AddItem(AItem).
    int ChangeItem(std::string_view AOldItem, std::string_view AItem);
    void IncItemRefCount(int AIndex);
    // Never below 0.
    void DecItemRefCount(int AIndex);
    int RefCount(int AIndex) const { return FRefCount[AIndex]; }
    void Clear();
    int Count() const { return FDataTable.Count(); }
    const std::string& operator[](int AIndex) const { return FDataTable[AIndex]; }

private:
    THashedStringList FDataTable;
    std::vector<int> FRefCount;
};

}  // namespace xls
