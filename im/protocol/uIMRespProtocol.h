#pragma once

#include <cstdint>
#include <memory>
#include <typeinfo>
#include <vector>

#include "im/protocol/uIMBaseProtocol.h"
#include "msgframe/uBaseMessageProtocol.h"

// The instant-messaging replies and pushes. Every decoder is one entry of
// a table: its given class name, its command numbers, whether it answers a
// request (a pending callback) or raises an event of the protocol client,
// and the record it decodes into. A decoder accepts only the versions it
// has a layout for, rejects a body that ends before its last field (or an
// array that promises more elements than the bytes left could hold) before
// allocating, and ignores bytes after its last field.
namespace im {

// The protocol client's events, by the command that raises them.
enum class TIMEvent : std::uint8_t {
    ReceiveFileNotifyMsgResult,  // NIMRA+1910
    QryFileServerAdd,            // FILE+1901, the answer to QryFileServerAdd
    RecSenderFileAddress,        // NIMRA+1902
    RecReceiverFileAddress,      // NIMRA+1912
    NotifySendFileInfo,          // FILE+1903, the answer to NotifySendFileInfo
    NotifyEndSend,               // NIMRA+1904
    NotifyServRET,               // FILE+1905
    RecvInviteFrdMsg,            // NIMRA+1532
    RecvApplyJoinGrpMsg,         // NIMRA+1521
    RecvAddFrdResultMsg,         // NIMRA+1522
    RecvJoinGrpResultMsg,        // NIMRA+1526
    RecvBroadCastChat,           // NIMRA+1517
    RecvInviteJoinTmpGrp,        // NIMRA+1659
    ReceiveFileNotifyMsg,        // NIMRA+1900
    RecInputMsg,                 // NIMRA+1538
    RecvNimraTestMsg,            // NIMRA+9990
    RecvInvitGroupMsg,           // NIMRA+1557
    RecvInvitGroupResult,        // NIMRA+1556
    Count
};

enum class TIMDelivery : std::uint8_t { Reply, Event };

struct TIMResponseClass {
    const char* Name;
    std::vector<std::uint32_t> Commands;
    TIMDelivery Delivery;
    TIMEvent Event;  // for events
    bool HasVersion17;
    const std::type_info* RecordType;
    // The record of a body read from its start (headers give the version
    // and the header-borne fields), null when the body does not decode.
    std::unique_ptr<TIMRecordBox> (*Decode)(msgframe::TStreamSerializer& ABody,
                                            const msgframe::TBaseNimraMessage& AHeaders);
};

// Every decoder, in table order.
const std::vector<TIMResponseClass>& IMResponseClasses();
// The decoder of a command; null for a command no decoder answers.
const TIMResponseClass* FindResponseClass(std::uint32_t ACommandTag);

// The response message a decoder runs in: it takes the received message's
// headers, body and coder functions (never its cipher key: the messaging
// client hands bodies over plain), then Deserialize decodes the body.
class TBaseIMResponseMessage final : public msgframe::TCommonResponseMessage {
public:
    explicit TBaseIMResponseMessage(const TIMResponseClass& AClass) : FClass(AClass) {}

    void Clone(const msgframe::TBaseNimraMessage& ASource);
    const TIMResponseClass& Class() const { return FClass; }
    // The decoded record after a successful Deserialize.
    std::unique_ptr<TIMRecordBox> TakeRecord() { return std::move(FRecord); }

protected:
    bool DeserializeBody() override;

private:
    const TIMResponseClass& FClass;
    std::unique_ptr<TIMRecordBox> FRecord;
};

// The whole decoding step of the protocol client: the record of the
// message for its command's decoder, or null (no decoder, or the body is
// rejected).
std::unique_ptr<TIMRecordBox> DecodeIMMessage(const msgframe::TBaseNimraMessage& AMessage,
                                              const TIMResponseClass*& AClass);

}  // namespace im
