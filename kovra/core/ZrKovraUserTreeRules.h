#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The rules of the user's own indicator tree as its view edits it: how new
// folders are numbered, which names siblings may share, and the order in
// which the set is shown. Qt-free.
namespace kovra {

class TZrKovraCustomIndicate;
class TZrKovraCustomTree;

// The number a new folder named ABase takes among its sibling folders'
// names: a name equal to ABase holds 0, ABase followed by an integer holds
// that integer; the first free number counting from 0 (0 when none is held).
int KovraNextFolderNumber(const std::vector<std::string>& AFolderNames, std::string_view ABase);
// ABase, or ABase followed by the next free number.
std::string KovraNewFolderName(const std::vector<std::string>& AFolderNames, std::string_view ABase);

// The parent an indicator is shown under: its parent's id when the parent is
// in the set, else 0 (the top level).
std::int64_t KovraShownParentId(const TZrKovraCustomTree& ATree, const TZrKovraCustomIndicate& AIndicate);
// The indicators shown under AParentId (0: the top level), in the set's order.
std::vector<const TZrKovraCustomIndicate*> KovraUserChildren(const TZrKovraCustomTree& ATree, std::int64_t AParentId);
// True when a child of AParentId other than AExcept, of the same kind
// (folder or indicator), is named exactly AName.
bool KovraHasSameNameChild(const TZrKovraCustomTree& ATree, std::int64_t AParentId, std::string_view AName,
                           bool AIsFolder, const TZrKovraCustomIndicate* AExcept = nullptr);
// The same test over AIndicate's siblings.
bool KovraHasSameNameSibling(const TZrKovraCustomTree& ATree, const TZrKovraCustomIndicate& AIndicate,
                             std::string_view AName, bool AIsFolder);
// Puts the set in depth-first order (each node after its parent, siblings
// in the order they had), the order the tree is shown from.
void KovraSortUserTreeDepthFirst(TZrKovraCustomTree& ATree);

}  // namespace kovra
