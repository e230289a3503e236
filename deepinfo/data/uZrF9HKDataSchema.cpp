#include "deepinfo/data/uZrF9HKDataSchema.h"

#include "platform/text/Text.h"

namespace deepinfo::data {

using platform::text::asciiLower;

void TZrF9HKDataFieldList::IndexIDs() {
    FByID.clear();
    for (std::size_t i = 0; i < FItems.size(); ++i)
        FByID.emplace(asciiLower(FItems[i]->ID()), static_cast<int>(i));
    FCaptionsIndexed = false;
}

void TZrF9HKDataFieldList::IndexCaptions() const {
    if (FCaptionsIndexed)
        return;
    FByCaption.clear();
    for (std::size_t i = 0; i < FItems.size(); ++i)
        FByCaption.emplace(asciiLower(FItems[i]->Caption()), static_cast<int>(i));
    FCaptionsIndexed = true;
}

int TZrF9HKDataFieldList::IndexByID(std::string_view AText) const {
    const auto it = FByID.find(asciiLower(AText));
    return it == FByID.end() ? -1 : it->second;
}

int TZrF9HKDataFieldList::IndexByCaption(std::string_view AText) const {
    IndexCaptions();
    const auto it = FByCaption.find(asciiLower(AText));
    return it == FByCaption.end() ? -1 : it->second;
}

TZrF9HKDataFieldDef* TZrF9HKDataFieldList::Add(std::string_view AID) {
    if (TZrF9HKDataFieldDef* existing = FindByID(AID))
        return existing;
    FItems.push_back(std::make_unique<TZrF9HKDataFieldDef>());
    FItems.back()->SetID(AID);
    FByID.emplace(asciiLower(AID), ItemCount() - 1);
    FCaptionsIndexed = false;
    return FItems.back().get();
}

TZrF9HKDataFieldDef* TZrF9HKDataFieldList::FindByID(std::string_view AText) const { return Items(IndexByID(AText)); }

TZrF9HKDataFieldDef* TZrF9HKDataFieldList::FindByCaption(std::string_view AText) const {
    return Items(IndexByCaption(AText));
}

void TZrF9HKDataFieldList::RemoveByID(std::string_view AText) {
    if (const int i = IndexByID(AText); i >= 0)
        FItems.erase(FItems.begin() + i), IndexIDs();
}

void TZrF9HKDataFieldList::RemoveByCaption(std::string_view AText) {
    if (const int i = IndexByCaption(AText); i >= 0)
        FItems.erase(FItems.begin() + i), IndexIDs();
}

TZrF9HKDataFieldDef* TZrF9HKDataFieldList::Items(int AIndex) const {
    return AIndex >= 0 && AIndex < ItemCount() ? FItems[static_cast<std::size_t>(AIndex)].get() : nullptr;
}

}  // namespace deepinfo::data
