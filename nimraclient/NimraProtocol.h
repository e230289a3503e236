#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "msgframe/MemoryStream.h"
#include "msgframe/uBaseMessageProtocol.h"

// The client's own commands and their bodies (nimraclient/PROTOCOL.md).
namespace nimra {

inline constexpr uint32_t NIMRA = 0x00A00000;
inline constexpr uint32_t kCmdSingleLinkLogin = NIMRA + 1;
inline constexpr uint32_t kCmdLogin = NIMRA + 2;
inline constexpr uint32_t kCmdKeyAgreement = NIMRA + 4;
inline constexpr uint32_t kCmdHeartbeat = NIMRA + 8;
inline constexpr uint32_t kCmdSubscribe = NIMRA + 16;
inline constexpr uint32_t kCmdCancelSubscribe = NIMRA + 17;
inline constexpr uint32_t kCmdSubInfo = NIMRA + 18;
inline constexpr uint32_t kCmdPublish = NIMRA + 19;
inline constexpr uint32_t kCmdNetTest = NIMRA + 162;

// The protocol version, offered and answered in the key agreement: 2 binds
// the whole header into the cipher's additional data (1 bound only part of
// it and is no longer spoken).
inline constexpr uint8_t kSuite = 2;
inline constexpr const char* kTranscriptLabel = "NIMRA-KA-1";
inline constexpr const char* kKeyInfoLabel = "NIMRA aes-128-gcm";
inline constexpr uint16_t kMaxClientSubscriptionNo = 10000;

// Error codes raised through OnSocketError for protocol faults.
enum TNimraError : int32_t {
    neHeaderCrc = 20001,
    neFrameLength = 20002,
    neBodyRejected = 20003,
    neUnknownCommand = 20004,
    neServerNotAuthenticated = 20005,
    neLoginRefused = 20006,
    neExtHeaderCrc = 20007,
};

// The commands that may pass before login.
bool AllowedBeforeLogin(uint32_t commandTag);

using TTopicItems = std::vector<std::pair<uint16_t, std::vector<std::string>>>;

// A request of the client's own: mpRequest, tmTransmit, mbBus, version 16.
class TNimraRequest : public msgframe::TBaseNimraRequestMessage {
public:
    explicit TNimraRequest(uint32_t commandTag);

protected:
    void DoMakeEmptyRequest() override;

private:
    uint32_t command_;
};

class TKeyAgreementRequest : public TNimraRequest {
public:
    TKeyAgreementRequest() : TNimraRequest(kCmdKeyAgreement) {}
    std::string ClientPublic;
    std::string ClientNonce;
    void SerializeBody() override;
};

class TLoginRequest : public TNimraRequest {
public:
    explicit TLoginRequest(bool singleLink) : TNimraRequest(singleLink ? kCmdSingleLinkLogin : kCmdLogin) {}
    std::string UserName;
    std::string SessionId;
    void SerializeBody() override;
};

class THeartbeatRequest : public TNimraRequest {
public:
    THeartbeatRequest() : TNimraRequest(kCmdHeartbeat) {}
};

struct TSubscriptionRecord {
    uint16_t SubscriptionNo = 0;
    uint8_t Kind = 0;
    TTopicItems Topic;
    std::vector<uint16_t> Content;
};

class TSubscribeRequest : public TNimraRequest {
public:
    TSubscribeRequest() : TNimraRequest(kCmdSubscribe) {}
    std::vector<TSubscriptionRecord> Items;
    void SerializeBody() override;
};

class TCancelSubscribeRequest : public TNimraRequest {
public:
    TCancelSubscribeRequest() : TNimraRequest(kCmdCancelSubscribe) {}
    uint16_t SubscriptionNo = 0;
    uint8_t What = 1;
    void SerializeBody() override;
};

// A publish: kind, topic and one publish record (raw bytes).
class TPublishRequest : public TNimraRequest {
public:
    TPublishRequest() : TNimraRequest(kCmdPublish) {}
    uint8_t Kind = 0;
    TTopicItems Topic;
    std::string Record;
    void SerializeBody() override;
};

class TNetTestRequest : public TNimraRequest {
public:
    TNetTestRequest() : TNimraRequest(kCmdNetTest) {}
    uint32_t Millis = 0;
    void SerializeBody() override;
};

// Publish record bytes: Word count; per item Word id, Word n, n texts.
std::string BuildPublishRecord(const TTopicItems& items);

// Answers. Each parser reads a deciphered body and never reads past it.
struct TKeyAgreementAnswer {
    uint16_t RetCode = 0;
    std::string RetMsg;
    uint8_t Suite = 0;
    std::string ServerPublic, ServerNonce, Signature;
    bool Parse(msgframe::TMemoryStream& body);
};

struct TLoginAnswer {
    uint16_t RetCode = 0;
    std::string RetMsg;
    uint32_t UserId = 0;
    uint32_t SocketHandle = 0;
    bool Parse(msgframe::TMemoryStream& body);
};

// NIMRA+18: the subscription number and the content after it.
bool ParseSubInfo(const msgframe::TMemoryStream& body, uint16_t& subNo, msgframe::TMemoryStream& content);

// The fixed part of a frame as the receive loop reads it: false with a
// TNimraError when the frame cannot be taken. `header` is the first 28
// bytes; on success `total` is the whole frame length.
bool CheckFrameHeader(msgframe::TBaseNimraMessage& msg, std::string_view header, uint32_t& total, int32_t& error);
// The rest of a frame: extension header and body; false with an error.
bool ReadFrameRest(msgframe::TBaseNimraMessage& msg, std::string_view frame, int32_t& error);

}  // namespace nimra
