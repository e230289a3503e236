#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/contracts/ZrInterface.h"
#include "kovra/core/ZrKovraGenericProvider.h"

class IBaseNimraClient;

// The user's own indicators on the user-data store: the node requests bound
// to the user-data kind and the login's user, and the adapter that turns
// indicators into node values and back. The context makes one of each for
// the login's user. Both keep no state between calls; any thread.
namespace kovra {

class TZrKovraCustomIndicate;
class TZrKovraCustomTree;

class TZrKovraCustomDataGenericProvider {
public:
    TZrKovraCustomDataGenericProvider(ZrPtr<IBaseNimraClient> ANimraClient, std::int64_t AUserID);

    std::int64_t UserID() const { return FUserID; }
    TZrKovraGenericProvider& Generic() { return FKovraGenericProvider; }

    std::int64_t AddNode(std::int64_t AParentID, std::string_view ANodeValue);
    bool DeleteNode(std::int64_t ANodeID, std::int64_t AParentID);
    bool UpdateNode(std::int64_t ANodeID, std::int64_t AParentID, std::string_view ANodeValue);
    std::int64_t SetNode(std::int64_t ANodeID, std::int64_t AParentID, std::string_view ANodeValue);
    bool IsExists(std::int64_t ANodeID);
    std::unique_ptr<TKovraNodeEntity> GetRootNode(bool AIsCreate);
    bool GetNodeValue(std::int64_t ANodeID, std::string& ANodeValue);
    std::unique_ptr<TKovraNodeEntityList> GetSubNodes(std::int64_t ANodeID, bool AHasNodeValue, bool AIsSubNode);
    bool GetUserData(std::string_view ADataKey, std::string& AData);
    bool SaveUserData(std::string_view ADataKey, std::string_view AData);

private:
    TZrKovraGenericProvider FKovraGenericProvider;
    std::int64_t FUserID;
};

class TZrKovraCustomDataAdapter {
public:
    explicit TZrKovraCustomDataAdapter(TZrKovraCustomDataGenericProvider& AProvider) : FProvider(AProvider) {}

    // The user's indicators below ANodeID (0: the user's root, made when
    // missing), depth first, each coded "UD" + id; null when the store does
    // not answer.
    std::unique_ptr<TZrKovraCustomTree> GetUserTree(std::int64_t ANodeID);
    // On success sets the indicator's id and code; ParentId 0 stores it
    // under the root and stays 0.
    bool AddNode(TZrKovraCustomIndicate& AIndicator);
    // Throws core's Exception "GetRootNode Error" when it needs the root and
    // cannot have it.
    bool UpdateNode(const TZrKovraCustomIndicate& AIndicator);
    bool DeleteNode(const TZrKovraCustomIndicate& AIndicator);
    // Null when the store does not answer or holds no value.
    std::unique_ptr<TZrKovraCustomIndicate> GetIndicator(std::int64_t ANodeID);
    bool IsIndicatorExists(std::int64_t ANodeID);

    // "UD" and the id.
    static std::string UserDataCode(std::int64_t AId);

private:
    TZrKovraCustomDataGenericProvider& FProvider;
};

}  // namespace kovra
