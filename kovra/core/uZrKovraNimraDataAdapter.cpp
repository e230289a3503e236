/*
 * Keeps a user's own indicators as nodes in the user-data store. The lower class adds the user id
 * and the user-data kind to each node request and hands it to the generic provider; the adapter
 * turns indicators into node values with WriteStream and back with ReadStream. Loading a tree goes
 * from the root to its sub-nodes, puts these in depth-first order and makes one indicator of each.
 * Adding and updating first replace a missing parent by the root, which is created on demand.
 * Nothing is cached, so each call asks the provider anew.
 */
#include "kovra/core/uZrKovraNimraDataAdapter.h"

#include <vector>

#include "core/contracts/ZrExceptions.h"
#include "core/nimra/uIBaseNimraClient.h"
#include "kovra/core/uZrKovraCustomCommon.h"

namespace kovra {

// The user id is fixed here for the provider's life, so one provider serves one user.
TZrKovraCustomDataGenericProvider::TZrKovraCustomDataGenericProvider(ZrPtr<IBaseNimraClient> ANimraClient,
                                                                     std::int64_t AUserID)
    : FKovraGenericProvider(std::move(ANimraClient)), FUserID(AUserID) {}

// Answers the id of the new node; the adapter takes zero or less as a failure.
std::int64_t TZrKovraCustomDataGenericProvider::AddNode(std::int64_t AParentID, std::string_view ANodeValue) {
    return FKovraGenericProvider.AddNode(FUserID, kKovraUserDataKind, AParentID, ANodeValue);
}
bool TZrKovraCustomDataGenericProvider::DeleteNode(std::int64_t ANodeID, std::int64_t AParentID) {
    return FKovraGenericProvider.DeleteNode(FUserID, kKovraUserDataKind, ANodeID, AParentID);
}
bool TZrKovraCustomDataGenericProvider::UpdateNode(std::int64_t ANodeID, std::int64_t AParentID,
                                                   std::string_view ANodeValue) {
    return FKovraGenericProvider.UpdateNode(FUserID, kKovraUserDataKind, ANodeID, AParentID, ANodeValue);
}
std::int64_t TZrKovraCustomDataGenericProvider::SetNode(std::int64_t ANodeID, std::int64_t AParentID,
                                                        std::string_view ANodeValue) {
    return FKovraGenericProvider.SetNode(FUserID, kKovraUserDataKind, ANodeID, AParentID, ANodeValue);
}
bool TZrKovraCustomDataGenericProvider::IsExists(std::int64_t ANodeID) {
    return FKovraGenericProvider.IsExists(FUserID, kKovraUserDataKind, ANodeID);
}
std::unique_ptr<TKovraNodeEntity> TZrKovraCustomDataGenericProvider::GetRootNode(bool AIsCreate) {
    return FKovraGenericProvider.GetRootNode(FUserID, kKovraUserDataKind, AIsCreate);
}
bool TZrKovraCustomDataGenericProvider::GetNodeValue(std::int64_t ANodeID, std::string& ANodeValue) {
    return FKovraGenericProvider.GetNodeValue(FUserID, kKovraUserDataKind, ANodeID, ANodeValue);
}
std::unique_ptr<TKovraNodeEntityList> TZrKovraCustomDataGenericProvider::GetSubNodes(std::int64_t ANodeID,
                                                                                     bool AHasNodeValue,
                                                                                     bool AIsSubNode) {
    return FKovraGenericProvider.GetSubNodes(FUserID, kKovraUserDataKind, ANodeID, AHasNodeValue, AIsSubNode);
}
// User data is found by the caller's key, so no node kind goes along, unlike in the node calls.
bool TZrKovraCustomDataGenericProvider::GetUserData(std::string_view ADataKey, std::string& AData) {
    return FKovraGenericProvider.GetUserData(FUserID, ADataKey, AData);
}
bool TZrKovraCustomDataGenericProvider::SaveUserData(std::string_view ADataKey, std::string_view AData) {
    return FKovraGenericProvider.SaveUserData(FUserID, ADataKey, AData);
}

// --- adapter -----------------------------------------------------------------------

std::string TZrKovraCustomDataAdapter::UserDataCode(std::int64_t AId) { return "UD" + std::to_string(AId); }

namespace {

// The entities below AParent in depth-first order, taken out of AAll.
void collectSubNodes(TKovraNodeEntityList& AAll, std::int64_t AParent,
                     std::vector<std::unique_ptr<TKovraNodeEntity>>& AOut, int ADepth) {
    // A store that answers a cycle cannot make the walk recurse without end.
    if (ADepth > 1000)
        return;
    // Each call scans the whole answer for the children of one node, so the cost grows with the
    // square of the node count. Siblings keep the order of the answer: from 5 (parent 1), 7
    // (parent 1) and 6 (parent 5), a walk from 1 gives 5, 6, 7.
    for (auto& e : AAll) {
        // An entity already taken is null here and is passed over, so none can come out twice. The
        // recursion only empties slots and never resizes the list, which keeps the outer loop
        // valid.
        if (!e || e->ParentID != AParent)
            continue;
        // Read before the move, because e is null afterwards and the recursion needs the id as its
        // parent.
        const std::int64_t id = e->NodeID;
        AOut.push_back(std::move(e));
        collectSubNodes(AAll, id, AOut, ADepth + 1);
    }
}

}  // namespace

// The root is asked for even when ANodeID names a node, so a user without a root gets one here,
// and no root means no tree. The start node itself is not part of the result.
std::unique_ptr<TZrKovraCustomTree> TZrKovraCustomDataAdapter::GetUserTree(std::int64_t ANodeID) {
    std::unique_ptr<TKovraNodeEntity> root = FProvider.GetRootNode(true);
    if (!root)
        return nullptr;
    // With a root of id 12, ANodeID 0 reads below 12 and ANodeID 40 reads below 40.
    const std::int64_t below = ANodeID == 0 ? root->NodeID : ANodeID;
    root.reset();
    std::unique_ptr<TKovraNodeEntityList> answer = FProvider.GetSubNodes(below, true, true);
    if (!answer)
        return nullptr;
    auto tree = std::make_unique<TZrKovraCustomTree>();
    tree->OwnerID = FProvider.UserID();
    std::vector<std::unique_ptr<TKovraNodeEntity>> taken;
    collectSubNodes(*answer, below, taken, 0);
    // Entities the walk did not reach from the start node are still in the answer and are freed
    // with it.
    answer.reset();
    for (auto& e : taken) {
        auto p = std::make_unique<TZrKovraCustomIndicate>();
        std::size_t at = 0;
        p->ReadStream(e->NodeValue, at, true);
        // Set after ReadStream, so that the store's ids win over anything reading the value may
        // have set.
        p->SetId(e->NodeID);
        p->SetParentId(e->ParentID);
        p->SetIndicateCode(UserDataCode(e->NodeID));
        // release ends the ownership of this function; from here on the tree holds the indicator.
        tree->AddIndicate(p.release());
        // Freed as soon as it is converted, so that the entities do not all stay in memory beside
        // the finished indicators.
        e.reset();
    }
    return tree;
}

bool TZrKovraCustomDataAdapter::AddNode(TZrKovraCustomIndicate& AIndicator) {
    std::int64_t parent = AIndicator.ParentId();
    if (parent == 0) {
        const std::unique_ptr<TKovraNodeEntity> root = FProvider.GetRootNode(true);
        if (!root)
            return false;
        parent = root->NodeID;
    }
    std::string value;
    AIndicator.WriteStream(value, true);
    const std::int64_t id = FProvider.AddNode(parent, value);
    if (id <= 0)
        return false;
    // Reached only with a positive id, so a failed call leaves the indicator as it was. The code
    // follows from the id and must change with it: id 57 gives "UD57".
    AIndicator.SetId(id);
    AIndicator.SetIndicateCode(UserDataCode(id));
    return true;
}

bool TZrKovraCustomDataAdapter::UpdateNode(const TZrKovraCustomIndicate& AIndicator) {
    std::int64_t parent = AIndicator.ParentId();
    // A negative parent also stands for the root here, while AddNode replaces only 0.
    if (parent <= 0) {
        const std::unique_ptr<TKovraNodeEntity> root = FProvider.GetRootNode(true);
        // Thrown rather than answered as false, so that false is left to mean the provider's own
        // answer to the update.
        if (!root)
            throw Exception("GetRootNode Error");
        parent = root->NodeID;
    }
    std::string value;
    AIndicator.WriteStream(value, true);
    return FProvider.UpdateNode(AIndicator.Id(), parent, value);
}

bool TZrKovraCustomDataAdapter::DeleteNode(const TZrKovraCustomIndicate& AIndicator) {
    return FProvider.DeleteNode(AIndicator.Id(), AIndicator.ParentId());
}

// Only the stored value is read back. Id, parent and code are whatever ReadStream leaves, so a
// caller that needs them sets them itself, as GetUserTree does.
std::unique_ptr<TZrKovraCustomIndicate> TZrKovraCustomDataAdapter::GetIndicator(std::int64_t ANodeID) {
    std::string value;
    if (!FProvider.GetNodeValue(ANodeID, value) || value.empty())
        return nullptr;
    auto p = std::make_unique<TZrKovraCustomIndicate>();
    std::size_t at = 0;
    p->ReadStream(value, at, true);
    return p;
}

bool TZrKovraCustomDataAdapter::IsIndicatorExists(std::int64_t ANodeID) { return FProvider.IsExists(ANodeID); }

}  // namespace kovra
