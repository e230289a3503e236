#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/contracts/ZrInterface.h"
#include "msgframe/MemoryStream.h"
#include "msgframe/uBaseMessageProtocol.h"

class IBaseNimraClient;

// The user-data store behind the messaging client: ten operations on a
// user's nodes and data blobs, each one request sent synchronously and its
// answer decoded. The messages are described in USERDATA-STORE.md beside
// this file. Any thread; an operation blocks its caller for up to Timeout.
namespace kovra {

enum class TKovraStoreFunc : std::int32_t {
    AddNode = 1311,
    DeleteNode = 1312,
    UpdateNode = 1313,
    SetNode = 1314,
    IsExists = 1315,
    GetRootNode = 1316,
    GetNodeValue = 1317,
    GetSubNodes = 1318,
    GetUserData = 1496,
    SaveUserData = 1497
};
inline constexpr std::uint32_t kKovraStoreTagBase = 0x3EF00000;
inline constexpr std::uint8_t kKovraStoreCommandVersion = 16;
// The data kind of the user's indicators.
inline constexpr std::uint8_t kKovraUserDataKind = 8;

class TZrKovraGenericRequestBase : public msgframe::TBaseNimraRequestMessage {
public:
    static constexpr std::chrono::milliseconds kDefaultTimeout{20000};

    std::int32_t FuncID = 0;
    std::int32_t Timeout = static_cast<std::int32_t>(kDefaultTimeout.count());
    // The body of the last answer.
    msgframe::TMemoryStream& ResponseStream() { return FResponseStream; }

    // Throws core's Exception "Nimra failed to initialize" without a client
    // and "Nimra Disconnected" when one connect does not bring it up; false
    // for a time-out, a server error or an answer that does not decode.
    bool SendAndWait(IBaseNimraClient* ANimraClient);

protected:
    void DoMakeEmptyRequest() override;

private:
    msgframe::TMemoryStream FResponseStream;
};

// A node of the store. Its value is an opaque byte block.
struct TKovraNodeEntity {
    std::int64_t NodeID = 0;
    std::string NodeValue;
    std::int64_t ParentID = 0;
    std::vector<std::int64_t> ChildNodes;
};
// Null entries stand for entities the answer marked absent.
using TKovraNodeEntityList = std::vector<std::unique_ptr<TKovraNodeEntity>>;

class IKovraUserGenericInfoAccess {
public:
    virtual ~IKovraUserGenericInfoAccess() = default;
    // Appends the value to AData; false when not answered.
    virtual bool GetUserData(std::int64_t AUserID, std::string_view ADataKey, std::string& AData) = 0;
    virtual bool SaveUserData(std::int64_t AUserID, std::string_view ADataKey, std::string_view AData) = 0;
};

class IKovraCacheUserGenericAccess {
public:
    virtual ~IKovraCacheUserGenericAccess() = default;
    // The new id; -1 when not answered.
    virtual std::int64_t AddNode(std::int64_t AUserID, std::uint8_t AKind, std::int64_t AParentID,
                                 std::string_view ANodeValue) = 0;
    virtual bool DeleteNode(std::int64_t AUserID, std::uint8_t AKind, std::int64_t ANodeID, std::int64_t AParentID) = 0;
    // Appends the value to ANodeValue; false when not answered.
    virtual bool GetNodeValue(std::int64_t AUserID, std::uint8_t AKind, std::int64_t ANodeID,
                              std::string& ANodeValue) = 0;
    // Null when not answered or not present.
    virtual std::unique_ptr<TKovraNodeEntity> GetRootNode(std::int64_t AUserID, std::uint8_t AKind, bool AIsCreate) = 0;
    // Null when not answered.
    virtual std::unique_ptr<TKovraNodeEntityList> GetSubNodes(std::int64_t AUserID, std::uint8_t AKind,
                                                              std::int64_t ANodeID, bool AHasNodeValue,
                                                              bool AIsSubNode) = 0;
    virtual bool IsExists(std::int64_t AUserID, std::uint8_t AKind, std::int64_t ANodeID) = 0;
    // The answer's id; -1 when not answered. The node id is not sent.
    virtual std::int64_t SetNode(std::int64_t AUserID, std::uint8_t AKind, std::int64_t ANodeID, std::int64_t AParentID,
                                 std::string_view ANodeValue) = 0;
    virtual bool UpdateNode(std::int64_t AUserID, std::uint8_t AKind, std::int64_t ANodeID, std::int64_t AParentID,
                            std::string_view ANodeValue) = 0;
};

// Holds no state besides the client, so concurrent operations are independent.
// A damaged answer (a count or length beyond its bytes) throws EReadError.
class TZrKovraGenericProvider : public IKovraUserGenericInfoAccess, public IKovraCacheUserGenericAccess {
public:
    explicit TZrKovraGenericProvider(ZrPtr<IBaseNimraClient> ANimraClient);
    ~TZrKovraGenericProvider() override;

    // What each request waits for its answer (tests shorten it).
    std::chrono::milliseconds Timeout = TZrKovraGenericRequestBase::kDefaultTimeout;

    bool GetUserData(std::int64_t AUserID, std::string_view ADataKey, std::string& AData) override;
    bool SaveUserData(std::int64_t AUserID, std::string_view ADataKey, std::string_view AData) override;
    std::int64_t AddNode(std::int64_t AUserID, std::uint8_t AKind, std::int64_t AParentID,
                         std::string_view ANodeValue) override;
    bool DeleteNode(std::int64_t AUserID, std::uint8_t AKind, std::int64_t ANodeID, std::int64_t AParentID) override;
    bool GetNodeValue(std::int64_t AUserID, std::uint8_t AKind, std::int64_t ANodeID, std::string& ANodeValue) override;
    std::unique_ptr<TKovraNodeEntity> GetRootNode(std::int64_t AUserID, std::uint8_t AKind, bool AIsCreate) override;
    std::unique_ptr<TKovraNodeEntityList> GetSubNodes(std::int64_t AUserID, std::uint8_t AKind, std::int64_t ANodeID,
                                                      bool AHasNodeValue, bool AIsSubNode) override;
    bool IsExists(std::int64_t AUserID, std::uint8_t AKind, std::int64_t ANodeID) override;
    std::int64_t SetNode(std::int64_t AUserID, std::uint8_t AKind, std::int64_t ANodeID, std::int64_t AParentID,
                         std::string_view ANodeValue) override;
    bool UpdateNode(std::int64_t AUserID, std::uint8_t AKind, std::int64_t ANodeID, std::int64_t AParentID,
                    std::string_view ANodeValue) override;

private:
    ZrPtr<IBaseNimraClient> FNimraClient;
};

// The wire forms of the store's bodies (big-endian), shared with test stores.
namespace kovrawire {
void PutId64(msgframe::TStreamSerializer& AOut, std::int64_t AValue);
// The key in code page 936 and back (characters outside it become "?").
void PutKey(msgframe::TStreamSerializer& AOut, std::string_view AKey);
void PutValue(msgframe::TStreamSerializer& AOut, std::string_view AValue);
// Short data: false, nothing read.
bool GetId64(msgframe::TStreamSerializer& AIn, std::int64_t& AValue);
// A count beyond the bytes left throws EReadError; too short for the count: false.
bool GetValue(msgframe::TStreamSerializer& AIn, std::string& AValue);
// Present flag 0 gives null; counts beyond the bytes left throw EReadError.
std::unique_ptr<TKovraNodeEntity> GetNodeEntity(msgframe::TStreamSerializer& AIn);
}  // namespace kovrawire

}  // namespace kovra
