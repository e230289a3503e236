#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/contracts/ICache.h"
#include "core/contracts/ISession.h"

namespace core {

constexpr TZrBaseSectorCategorySet SectorCategoryBit(TZrBaseSectorCategory c) {
    return TZrBaseSectorCategorySet{1} << c;
}

// The stock-type text of a security ("A", "B", "QZ"...); empty for none.
std::string StockTypeOf(IZrSecurity* ASecurity);

// Where a member list goes (a list box's items) and where sector trees go (a
// tree view's nodes); the UI adapts its widgets to these.
class TZrSectorListTarget {
public:
    virtual ~TZrSectorListTarget() = default;
    // The item keeps a plain pointer to the security: no reference.
    virtual void AddItem(const std::string& ACaption, IZrSecurity* AObject) = 0;
};
class TZrSectorTreeTarget {
public:
    using Node = void*;  // null: the top level
    virtual ~TZrSectorTreeTarget() = default;
    virtual void Clear() = 0;
    virtual Node AddChild(Node AParent, const std::string& ACaption) = 0;
};

}  // namespace core

using TZrAddSectorNodeEvent = std::function<void(core::TZrSectorTreeTarget::Node ASectorNode, IZrSector* ASector)>;

// Class operations that show sectors and classify them by name and members.
// They only read the cache and the sectors. Texts are UTF-8; "contains" is
// a case-sensitive search.
class TZrSectorTools {
public:
    TZrSectorTools() = delete;

    // Adds "<code>[<name>]" for each member the cache knows. Members the cache
    // does not know are skipped and left in the sector: a watch list is the
    // user's data, and the cache may simply not hold the security yet.
    static void FillMembers(IZrCache* ACache, IZrSector* ASector, core::TZrSectorListTarget& AListBox);
    static void FillSectorTree(IZrSector* ASector, core::TZrSectorTreeTarget::Node AParent,
                               core::TZrSectorTreeTarget& ANodes, bool IsFillRootSector,
                               const TZrAddSectorNodeEvent& AAddSectorNodeEvent = {});
    static void FillUserSectorTree(IZrSector* AUserRootSector, core::TZrSectorTreeTarget& ANodes,
                                   const TZrAddSectorNodeEvent& AAddSectorNodeEvent = {});
    static void FillSystemSectorTree(IZrSector* ASysSectorRoot, core::TZrSectorTreeTarget& ANodes,
                                     const TZrAddSectorNodeEvent& AAddSectorNodeEvent = {});
    static void FillSystemSectorTree(IZrCache* ACache, core::TZrSectorTreeTarget& ANodes,
                                     TZrBaseSectorCategorySet ACategorySet, bool IsFillRootSector,
                                     const TZrAddSectorNodeEvent& AAddSectorNodeEvent = {});

    // By name.
    static bool IsFxSector(const std::string& ASectorName);
    static bool IsFuturesSector(const std::string& ASectorName);
    static bool IsNimraFuturesSector(const std::string& ASectorName);
    static bool IsGoldSector(const std::string& ASectorName);
    static bool IsNimraGoldSector(const std::string& ASectorName);
    static bool IsIndexSector(const std::string& ASectorName);
    static bool IsConvertibleBondSector(const std::string& ASectorName);
    static bool IsInterbankSector(const std::string& ASectorName);
    static bool IsOpenFundSector(const std::string& ASectorName);
    static bool IsOverseaSector(const std::string& ASectorName);
    static bool IsStaticIndexSector(const std::string& ASectorName);
    static bool IsSWIndexSector(const std::string& ASectorName);
    static bool SectorContainsWarrant(const std::string& ASectorName);
    static bool IsNimraIndexFuturesSector(const std::string& ASectorName);
    static bool IsSectorNameValid(const std::string& ASectorName);

    // By members (false for a sector the cache does not know).
    static bool IsNimraFxSector(IZrCache* ACache, const std::string& ASectorName);
    static bool SectorContainsBStocks(IZrCache* ACache, const std::string& ASectorName);
    static bool IsWarrantSector(IZrCache* ACache, const std::string& ASectorName);
    static bool IsHKWarrantSector(IZrCache* ACache, const std::string& ASectorName);
    static bool IsHKSector(IZrCache* ACache, const std::string& ASectorName);
    static bool IsHKMixedSector(IZrCache* ACache, const std::string& ASectorName);
    static bool IsNimraHQSector(IZrCache* ACache, const std::string& ASectorName);

    static TZrBaseSectorCategory GetSectorCatetoryFromBaseSecurity(IZrSecurity* ASec);
    static TZrBaseSectorCategory GetSectorCategory(IZrCache* ACache, const std::string& ASectorName);
    static std::string GetSectorCategoryString(IZrCache* ACache, const std::string& ASectorName);
    static std::string GetCorrectSectorFileName(const std::string& ASectorName);
    // The distinct codes (compared ignoring case) found in the lines; nullopt
    // for no lines object.
    static std::optional<TStringList> GetSecurityIdListFromSource(IZrCache* ACache, const TStringList* AStrings);

    // The steps of GetSecurityIdListFromSource.
    static TStringList SplitSecurityTokens(const std::string& ALine);
    static ZrPtr<IZrSecurity> FindSecurityByCodeToken(IZrCache* ACache, const std::string& AToken);
    static std::string NormalizeSecurityName(const std::string& AToken);
};
