#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// A string-keyed hash table of untyped pointers. It owns its items, never
// the values; owners free values through OnEnumProc (StartEnum or Remove)
// before Clear or destruction. Put never replaces: the newest item of a key
// hides the older ones until it is removed. One thread at a time.
struct THashItem {
    THashItem* Next = nullptr;
    std::string Key;
    void* Value = nullptr;
};
using PHashItem = THashItem*;
using THashEnumProc = std::function<void(PHashItem)>;

class TPtrHashTable {
public:
    explicit TPtrHashTable(std::size_t ASize);  // a size below 1 counts as 1
    ~TPtrHashTable();
    TPtrHashTable(const TPtrHashTable&) = delete;
    TPtrHashTable& operator=(const TPtrHashTable&) = delete;

    // h := (h rotated left by 2) xor c, over the key's UTF-16 units.
    static std::uint32_t HashOf(std::string_view AKey);

    void Put(std::string_view AKey, void* AValue);
    void* Get(std::string_view AKey) const;
    bool Modify(std::string_view AKey, void* AValue);
    // Unlinks the newest item of the key, shows it to OnEnumProc, frees it.
    void Remove(std::string_view AKey);
    // Frees every item without calling OnEnumProc.
    void Clear();
    // Calls OnEnumProc for every item, bucket 0 first, each from its head.
    void StartEnum();

    THashEnumProc OnEnumProc;

private:
    PHashItem* Find(std::string_view AKey);
    std::vector<PHashItem> Buckets;
};
