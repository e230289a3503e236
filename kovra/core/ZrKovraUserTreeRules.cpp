/*
 * Works out folder names, shown parents and display order from the set as it stands, keeping no
 * state between calls. KovraShownParentId settles the parent for the child listing, the name tests
 * and the sort alike, so an indicator whose parent is missing counts as top level in all of them.
 * Only the sort changes the set.
 */
#include "kovra/core/ZrKovraUserTreeRules.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <map>
#include <set>

#include "kovra/core/uZrKovraCustomCommon.h"

namespace kovra {

namespace {

// An optional sign and decimal digits, nothing else; false otherwise.
bool readFolderNumber(std::string_view AText, int& AValue) {
    if (AText.empty())
        return false;
    const char* first = AText.data();
    const char* last = AText.data() + AText.size();
    // std::from_chars accepts a minus but no plus, so the plus is stepped over here. The check on
    // the end pointer then turns down texts such as "2a".
    if (*first == '+')
        ++first;
    const auto [end, error] = std::from_chars(first, last, AValue);
    return error == std::errc() && end == last;
}

}  // namespace

int KovraNextFolderNumber(const std::vector<std::string>& AFolderNames, std::string_view ABase) {
    std::set<int> taken;
    for (const std::string& name : AFolderNames) {
        int n = 0;
        if (name == ABase)
            taken.insert(0);
        else if (name.size() > ABase.size() && std::string_view(name).substr(0, ABase.size()) == ABase &&
                 readFolderNumber(std::string_view(name).substr(ABase.size()), n) && n != -1)
            taken.insert(n);
    }
    if (taken.empty())
        return 0;
    // The set is in ascending order, so the first mismatch is the gap: names holding 0, 1 and 3
    // meet 3 while i is 2 and give 2. Without a gap, 0, 1 and 2 give 3.
    int i = 0;
    for (int n : taken) {
        if (n != i)
            return i;
        ++i;
    }
    return *taken.rbegin() + 1;
}

std::string KovraNewFolderName(const std::vector<std::string>& AFolderNames, std::string_view ABase) {
    const int n = KovraNextFolderNumber(AFolderNames, ABase);
    return n == 0 ? std::string(ABase) : std::string(ABase) + std::to_string(n);
}

std::int64_t KovraShownParentId(const TZrKovraCustomTree& ATree, const TZrKovraCustomIndicate& AIndicate) {
    const std::int64_t parent = AIndicate.ParentId();
    // An indicator naming itself as parent is shown at the top level too.
    return parent != 0 && parent != AIndicate.Id() && ATree.IndicateById(parent) ? parent : 0;
}

std::vector<const TZrKovraCustomIndicate*> KovraUserChildren(const TZrKovraCustomTree& ATree, std::int64_t AParentId) {
    std::vector<const TZrKovraCustomIndicate*> out;
    for (int i = 0; i < ATree.Count(); ++i)
        if (const TZrKovraCustomIndicate* p = ATree.Indicates(i); KovraShownParentId(ATree, *p) == AParentId)
            out.push_back(p);
    return out;
}

bool KovraHasSameNameChild(const TZrKovraCustomTree& ATree, std::int64_t AParentId, std::string_view AName,
                           bool AIsFolder, const TZrKovraCustomIndicate* AExcept) {
    // AExcept is matched by address, so a renamed indicator does not clash with itself. A folder
    // and an indicator may share a name.
    for (const TZrKovraCustomIndicate* p : KovraUserChildren(ATree, AParentId))
        if (p != AExcept && p->IsFolder() == AIsFolder && p->IndicateName() == AName)
            return true;
    return false;
}

bool KovraHasSameNameSibling(const TZrKovraCustomTree& ATree, const TZrKovraCustomIndicate& AIndicate,
                             std::string_view AName, bool AIsFolder) {
    return KovraHasSameNameChild(ATree, KovraShownParentId(ATree, AIndicate), AName, AIsFolder, &AIndicate);
}

void KovraSortUserTreeDepthFirst(TZrKovraCustomTree& ATree) {
    std::map<std::int64_t, std::vector<TZrKovraCustomIndicate*>> children;
    for (int i = 0; i < ATree.Count(); ++i) {
        TZrKovraCustomIndicate* p = ATree.Indicates(i);
        // Filled in the set's order, which is what keeps siblings in the order they had.
        children[KovraShownParentId(ATree, *p)].push_back(p);
    }
    std::vector<TZrKovraCustomIndicate*> order;
    std::set<const TZrKovraCustomIndicate*> placed;
    // A parent chain that loops is never reached from the top; its nodes
    // follow at the end, in their order.
    const std::function<void(std::int64_t)> walk = [&](std::int64_t AParent) {
        const auto it = children.find(AParent);
        if (it == children.end())
            return;
        // Should two nodes share an id, their common children are placed once, under the first;
        // the placed set also stops endless recursion.
        for (TZrKovraCustomIndicate* p : it->second)
            if (placed.insert(p).second) {
                order.push_back(p);
                walk(p->Id());
            }
    };
    walk(0);
    for (int i = 0; i < ATree.Count(); ++i)
        if (placed.insert(ATree.Indicates(i)).second)
            order.push_back(ATree.Indicates(i));
    // The pointers in order are added back right after, so this Clear must leave the objects
    // alive.
    ATree.Clear(false);
    for (TZrKovraCustomIndicate* p : order)
        ATree.AddIndicate(p);
}

}  // namespace kovra
