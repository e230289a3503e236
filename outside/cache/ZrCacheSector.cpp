/*
 * Builds an in-memory tree in which a sector holds counted references to its sub-sectors and a
 * back pointer to its parent. Levels are found by walking up that pointer, while totals and member
 * searches walk down the sub-sectors. Cutting a branch clears the back pointers, so a sub-sector
 * still held elsewhere becomes a root.
 */
#include "outside/cache/ZrCacheSector.h"

#include <algorithm>
#include <utility>

namespace cachelib {

TZrCacheSector::TZrCacheSector(std::string AID, std::string AName, std::int32_t AType)
    : FID(std::move(AID)), FName(std::move(AName)), FType(AType) {}

// Sub-sectors held elsewhere can outlive this object, so their parent pointers are cleared before
// it goes.
TZrCacheSector::~TZrCacheSector() { RemoveAllSubSectors(); }

std::int32_t TZrCacheSector::GetLevel() { return FParent ? FParent->GetLevel() + 1 : 0; }

ZrPtr<IZrSector> TZrCacheSector::GetParent() { return ZrPtr<IZrSector>(FParent); }

// Adds the direct sub-sectors to the totals of each one: a root with one child that has one child
// gives 1 + 1 = 2.
std::int32_t TZrCacheSector::GetSubSectorTotalCount() {
    std::int32_t n = GetSubSectorTotal();
    for (const auto& s : FSubs)
        n += s->GetSubSectorTotalCount();
    return n;
}

ZrPtr<IZrSector> TZrCacheSector::GetSubSector(std::int32_t AIndex) {
    return AIndex >= 0 && AIndex < GetSubSectorTotal() ? FSubs[static_cast<std::size_t>(AIndex)] : nullptr;
}

ZrPtr<IZrSector> TZrCacheSector::GetSubSectorByName(const std::string& AName) {
    for (const auto& s : FSubs)
        if (s->FName == AName)
            return s;
    return nullptr;
}

std::string TZrCacheSector::GetElement(std::int32_t AIndex) {
    return AIndex >= 0 && AIndex < GetElementTotal() ? FElements[static_cast<std::size_t>(AIndex)] : std::string();
}

bool TZrCacheSector::Contains(const std::string& ACode, bool AIsIncludeSubSectors) {
    if (std::find(FElements.begin(), FElements.end(), ACode) != FElements.end())
        return true;
    if (AIsIncludeSubSectors)
        for (const auto& s : FSubs)
            if (s->Contains(ACode, true))
                return true;
    return false;
}

// Codes are appended at once, so a code repeated within ACodes is also stored once, in first-seen
// order.
bool TZrCacheSector::AddElements(const TStringList& ACodes) {
    for (const auto& c : ACodes)
        if (std::find(FElements.begin(), FElements.end(), c) == FElements.end())
            FElements.push_back(c);
    return true;
}

bool TZrCacheSector::RemoveElements(const TStringList& ACodes) {
    std::erase_if(FElements,
                  [&](const std::string& c) { return std::find(ACodes.begin(), ACodes.end(), c) != ACodes.end(); });
    return true;
}

bool TZrCacheSector::RemoveElement(const std::string& ACode) { return RemoveElements({ACode}); }

bool TZrCacheSector::AddSubSector(const std::string& AName, ZrPtr<IZrSector>& ASector) {
    return AddSubSector(AName, 0, ASector);
}

// The name doubles as the ID, and a second sector of the same name is added beside the first.
bool TZrCacheSector::AddSubSector(const std::string& AName, std::int32_t ASectorType, ZrPtr<IZrSector>& ASector) {
    auto s = zrMake<TZrCacheSector>(AName, AName, ASectorType);
    s->FParent = this;
    FSubs.push_back(s);
    ASector = s;
    return true;
}

bool TZrCacheSector::RemoveAllSubSectors() {
    for (const auto& s : FSubs)
        s->FParent = nullptr;
    FSubs.clear();
    return true;
}

}  // namespace cachelib
