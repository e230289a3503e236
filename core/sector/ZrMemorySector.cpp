/*
 * Keeps a tree of named sectors in memory, each with its own list of codes. A parent owns its
 * children through FSubs, while a child points back through the raw FParent, so the two must
 * change together: attaching sets the back pointer and RemoveAllSubSectors clears it. Counts and
 * searches recurse down FSubs, and GetLevel climbs FParent.
 */
#include "core/sector/ZrMemorySector.h"

#include <algorithm>
#include <utility>

namespace core {

TZrMemorySector::TZrMemorySector(std::string AID, std::string AName, std::int32_t AType)
    : FID(std::move(AID)), FName(std::move(AName)), FType(AType) {}

// Children held elsewhere would otherwise keep an FParent that points at freed memory.
TZrMemorySector::~TZrMemorySector() { RemoveAllSubSectors(); }

std::int32_t TZrMemorySector::GetLevel() {
    FThread.check();
    return FParent ? FParent->GetLevel() + 1 : 0;
}

ZrPtr<IZrSector> TZrMemorySector::GetParent() {
    FThread.check();
    return ZrPtr<IZrSector>(FParent);
}

std::int32_t TZrMemorySector::GetSubSectorTotalCount() {
    FThread.check();
    // Direct children first, then what lies below each: two children, one of them with three of
    // its own, give 2 + 3 + 0 = 5.
    std::int32_t n = GetSubSectorTotal();
    for (const auto& s : FSubs)
        n += s->GetSubSectorTotalCount();
    return n;
}

ZrPtr<IZrSector> TZrMemorySector::GetSubSector(std::int32_t AIndex) {
    FThread.check();
    return AIndex >= 0 && AIndex < GetSubSectorTotal() ? FSubs[static_cast<std::size_t>(AIndex)] : nullptr;
}

// Looks at direct children only. Names are not kept unique, so the first one added wins.
ZrPtr<IZrSector> TZrMemorySector::GetSubSectorByName(const std::string& AName) {
    FThread.check();
    for (const auto& s : FSubs)
        if (s->FName == AName)
            return s;
    return nullptr;
}

std::string TZrMemorySector::GetElement(std::int32_t AIndex) {
    FThread.check();
    return AIndex >= 0 && AIndex < GetElementTotal() ? FElements[static_cast<std::size_t>(AIndex)] : std::string();
}

bool TZrMemorySector::Contains(const std::string& ACode, bool AIsIncludeSubSectors) {
    FThread.check();
    if (std::find(FElements.begin(), FElements.end(), ACode) != FElements.end())
        return true;
    if (AIsIncludeSubSectors)
        for (const auto& s : FSubs)
            if (s->Contains(ACode, true))
                return true;
    return false;
}

bool TZrMemorySector::AddElements(const TStringList& ACodes) {
    FThread.check();
    // Each code is checked against the growing list, so repeats within ACodes are dropped too:
    // adding A, B, A to a list holding B gives B, A.
    for (const auto& c : ACodes)
        if (std::find(FElements.begin(), FElements.end(), c) == FElements.end())
            FElements.push_back(c);
    return true;
}

bool TZrMemorySector::RemoveElements(const TStringList& ACodes) {
    FThread.check();
    std::erase_if(FElements,
                  [&](const std::string& c) { return std::find(ACodes.begin(), ACodes.end(), c) != ACodes.end(); });
    return true;
}

bool TZrMemorySector::RemoveElement(const std::string& ACode) {
    FThread.check();
    // True even when the code was not in the list.
    return RemoveElements({ACode});
}

bool TZrMemorySector::AddSubSector(const std::string& AName, ZrPtr<IZrSector>& ASector) {
    FThread.check();
    return AddSubSector(AName, 0, ASector);
}

bool TZrMemorySector::AddSubSector(const std::string& AName, std::int32_t ASectorType, ZrPtr<IZrSector>& ASector) {
    FThread.check();
    auto s = zrMake<TZrMemorySector>(AName, AName, ASectorType);
    s->FParent = this;
    FSubs.push_back(s);
    ASector = s;
    return true;
}

bool TZrMemorySector::RemoveAllSubSectors() {
    FThread.check();
    // Must run before clear(), which may destroy the children. One that a caller still holds then
    // reports level 0 and no parent.
    for (const auto& s : FSubs)
        s->FParent = nullptr;
    FSubs.clear();
    return true;
}

}  // namespace core
