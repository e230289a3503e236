#include "core/containers/uPtrHashTable.h"

#include "platform/text/Text.h"

TPtrHashTable::TPtrHashTable(std::size_t ASize) : Buckets(ASize ? ASize : 1, nullptr) {}

TPtrHashTable::~TPtrHashTable() { Clear(); }

std::uint32_t TPtrHashTable::HashOf(std::string_view AKey) {
    std::uint32_t h = 0;
    auto step = [&h](std::uint32_t c) { h = ((h << 2) | (h >> 30)) ^ c; };
    bool ascii = true;
    for (char c : AKey)
        if (static_cast<unsigned char>(c) >= 0x80)
            ascii = false;
    if (ascii) {
        for (char c : AKey)
            step(static_cast<unsigned char>(c));
    } else {
        for (char16_t c : platform::text::utf8ToUtf16(AKey))
            step(c);
    }
    return h;
}

void TPtrHashTable::Put(std::string_view AKey, void* AValue) {
    PHashItem& head = Buckets[HashOf(AKey) % Buckets.size()];
    head = new THashItem{head, std::string(AKey), AValue};
}

PHashItem* TPtrHashTable::Find(std::string_view AKey) {
    PHashItem* link = &Buckets[HashOf(AKey) % Buckets.size()];
    while (*link && (*link)->Key != AKey)
        link = &(*link)->Next;
    return link;
}

void* TPtrHashTable::Get(std::string_view AKey) const {
    for (PHashItem p = Buckets[HashOf(AKey) % Buckets.size()]; p; p = p->Next)
        if (p->Key == AKey)
            return p->Value;
    return nullptr;
}

bool TPtrHashTable::Modify(std::string_view AKey, void* AValue) {
    PHashItem* link = Find(AKey);
    if (!*link)
        return false;
    (*link)->Value = AValue;
    return true;
}

void TPtrHashTable::Remove(std::string_view AKey) {
    PHashItem* link = Find(AKey);
    PHashItem p = *link;
    if (!p)
        return;
    *link = p->Next;
    if (OnEnumProc)
        OnEnumProc(p);
    delete p;
}

void TPtrHashTable::Clear() {
    for (PHashItem& head : Buckets) {
        while (PHashItem p = head) {
            head = p->Next;
            delete p;
        }
    }
}

void TPtrHashTable::StartEnum() {
    if (!OnEnumProc)
        return;
    for (PHashItem head : Buckets) {
        for (PHashItem p = head; p;) {
            PHashItem next = p->Next;
            OnEnumProc(p);
            p = next;
        }
    }
}
