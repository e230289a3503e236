#include "export/xls/XlsHash.h"

#include "core/contracts/ZrExceptions.h"

namespace xls {

namespace {
// Above this many positions per bucket the table doubles its buckets.
constexpr std::size_t kMaxLoad = 2;
}  // namespace

THashTable::THashTable(std::uint32_t AHTableSize, THashAlg) {
    if (AHTableSize == 0)
        throw Exception("Bad hash table size !");
    FHeads.assign(AHTableSize, -1);
    FTails.assign(AHTableSize, -1);
}

std::uint32_t THashTable::Hash(std::string_view AKey) {
    // FNV-1a, 32 bits.
    std::uint32_t h = 2166136261u;
    for (const char c : AKey) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

void THashTable::Link(int APosition) {
    const std::size_t b = FSlots[APosition].Hash % FHeads.size();
    FSlots[APosition].Next = -1;
    if (FTails[b] < 0)
        FHeads[b] = APosition;
    else
        FSlots[FTails[b]].Next = APosition;
    FTails[b] = APosition;
}

void THashTable::Rebuild(std::size_t ABuckets) {
    FHeads.assign(ABuckets, -1);
    FTails.assign(ABuckets, -1);
    for (int p = 0; p < Count(); ++p)
        Link(p);
}

void THashTable::Add(std::string_view AKey) {
    FSlots.push_back({Hash(AKey), -1});
    if (FSlots.size() > kMaxLoad * FHeads.size())
        Rebuild(FHeads.size() * 2 + 1);
    else
        Link(Count() - 1);
}

void THashTable::Remove(int APosition) {
    FSlots.erase(FSlots.begin() + APosition);
    Rebuild(FHeads.size());
}

void THashTable::RemoveFlagged(const std::vector<bool>& AFlags) {
    std::size_t out = 0;
    for (std::size_t i = 0; i < FSlots.size(); ++i)
        if (!AFlags[i])
            FSlots[out++] = FSlots[i];
    FSlots.resize(out);
    Rebuild(FHeads.size());
}

void THashTable::Clear() {
    FSlots.clear();
    Rebuild(FHeads.size());
}

THashedStringList::THashedStringList(std::uint32_t AHTableSize, THashAlg AHashAlg)
    : FHashTable(AHTableSize, AHashAlg) {}

int THashedStringList::Add(std::string AItem) {
    FHashTable.Add(AItem);
    FList.push_back(std::move(AItem));
    return Count() - 1;
}

int THashedStringList::IndexByKey(std::string_view Key) const {
    return FHashTable.Find(Key, [&](int p) { return FList[p] == Key; });
}

std::string THashedStringList::ItemByKey(std::string_view Key) const {
    const int p = IndexByKey(Key);
    return p < 0 ? std::string() : FList[p];
}

void THashedStringList::Clear() {
    FList.clear();
    FHashTable.Clear();
}

TVirtualDataTable::TVirtualDataTable() : FDataTable(1024, haDefault) {}

int TVirtualDataTable::AddItem(std::string_view AItem) {
    int p = FDataTable.IndexByKey(AItem);
    if (p < 0) {
        p = FDataTable.Add(std::string(AItem));
        FRefCount.push_back(0);
    }
    ++FRefCount[p];
    return p;
}

int TVirtualDataTable::AddItemWithDuplicates(std::string_view AItem) {
    FRefCount.push_back(1);
    return FDataTable.Add(std::string(AItem));
}

int TVirtualDataTable::FindItem(std::string_view AItem) const { return FDataTable.IndexByKey(AItem); }

int TVirtualDataTable::ChangeItem(std::string_view AOldItem, std::string_view AItem) {
    if (AOldItem == AItem)
        return FindItem(AOldItem);
    DecItemRefCount(FindItem(AOldItem));
    return AddItem(AItem);
}

void TVirtualDataTable::IncItemRefCount(int AIndex) {
    if (AIndex >= 0 && AIndex < Count())
        ++FRefCount[AIndex];
}

void TVirtualDataTable::DecItemRefCount(int AIndex) {
    if (AIndex >= 0 && AIndex < Count() && FRefCount[AIndex] > 0)
        --FRefCount[AIndex];
}

void TVirtualDataTable::Clear() {
    FDataTable.Clear();
    FRefCount.clear();
}

}  // namespace xls
