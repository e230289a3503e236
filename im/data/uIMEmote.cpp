/*
 * Holds the emoticons in a vector that owns them in order of arrival, with a map from key to the
 * same objects. Adding fills both under one lock, and the lookups hand out pointers into that
 * store, valid as long as the list lives, since nothing is removed singly.
 */
#include "im/data/uIMEmote.h"

#include "im/common/IMGlobals.h"

namespace im {

TIMEmoticonList& TIMEmoticonList::CreateEmoticonlist() {
    return *TIMSingleton<TIMEmoticonList>::Slot().GetOrMake([] { return std::make_unique<TIMEmoticonList>(); });
}

void TIMEmoticonList::FreeEmoticonlist() { TIMSingleton<TIMEmoticonList>::Slot().Free(); }

const TIMEmoticon& TIMEmoticonList::AddEmoticon(std::string_view AID, std::string_view AText,
                                                std::string_view AFileName, TIMEmoticonType AType,
                                                const gfx::Bitmap& AImage) {
    std::lock_guard lock(FLock);
    if (auto it = FByKey.find(AID); it != FByKey.end())
        return *it->second;
    // Each emoticon is allocated on its own, so growth of the vector leaves the map's pointers and
    // those already handed out valid.
    FObjects.push_back(
        std::make_unique<TIMEmoticon>(std::string(AID), std::string(AText), std::string(AFileName), AType, AImage));
    FByKey.emplace(std::string(AID), FObjects.back().get());
    return *FObjects.back();
}

const TIMEmoticon* TIMEmoticonList::FindByName(std::string_view AName) const {
    std::lock_guard lock(FLock);
    for (const auto& e : FObjects)
        if (e->Name() == AName)
            return e.get();
    return nullptr;
}

const TIMEmoticon* TIMEmoticonList::GetEmote(int AIndex) const {
    std::lock_guard lock(FLock);
    // The key must match the plain decimal text: 7 finds "7" but not "07".
    auto it = FByKey.find(std::to_string(AIndex));
    return it == FByKey.end() ? nullptr : it->second;
}

int TIMEmoticonList::Count() const {
    std::lock_guard lock(FLock);
    return static_cast<int>(FObjects.size());
}

bool TIMEmoticonList::HasInit() const {
    std::lock_guard lock(FLock);
    return FHasInit;
}

void TIMEmoticonList::SetHasInit(bool AValue) {
    std::lock_guard lock(FLock);
    FHasInit = AValue;
}

}  // namespace im
