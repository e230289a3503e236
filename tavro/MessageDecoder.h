#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// Turns one received quote-server frame into its decoded object, and the
// object into the summary the host's callback receives.
namespace tavro {

// Message types of the quote-server frames.
enum MessageType : int32_t {
    kTypeDailyBars = 3,
    kTypeMinuteBars = 5,
    kTypeSnapshot = 6,
    kTypeSectorTop8 = 9,
    kTypeIntraday = 17,
    kTypeTicks = 18,
    kTypeHistory = 21,
    kTypeSubscribedQuotes = 24,
    kTypeResubscribedQuotes = 25,
    kTypeWatchList = 26,
    kTypeQuoteReply = 33,
    kTypeRankList = 34,
    kTypeRankPage = 40,
    kTypeRangedRankList = 46,
    kTypeText = 48,
    kTypeCompressed = 54,
    kTypeFilePush = 57,
    kTypeHeartbeatReply = 58,
    kTypePing = 59,
    kTypeResponse = 61,
    kTypeKeepAlive = 63,
    kTypeQuotePush = 64,
    kTypeLogin = 80,
};

enum class DecodeStatus {
    ok,           // decoded (the object may be nullptr for types that carry none)
    unknownType,  // no decoder for the type; the type is reported
    bad,          // truncated or malformed: the message is dropped
};

// Decodes the frame in bytes[0..size): length prefix, type, body, optional
// request-id trailer, checksum. The type is written as soon as it is read
// (for type 54, the inner frame's). Returns the object (free it with
// FreeDecoded) or nullptr; `status` tells a message without object from a
// rejected one. Never reads outside the given bytes.
void* DecodeFrame(const uint8_t* frame, size_t size, int32_t* type, uint32_t* requestId,
                  DecodeStatus* status = nullptr);

void FreeDecoded(void* object, int32_t type);

// Types whose decoded object is a CDecodedPacket.
bool IsPacketType(int32_t type);
// Of those, the types whose packet carries data tables (bars, history,
// intraday, ticks and the snapshot).
bool IsTableType(int32_t type);

// Types 3, 5, 6, 17, 18, 21: a HisDataDescArray; 24, 25, 33, 64: a
// CSymbolArray of the value lists; nullptr otherwise.
void* BuildHostSummary(void* object, int32_t type, uint32_t requestId);
void FreeHostSummary(void* summary, int32_t type);

// A decoded object together with its type, freed by type.
class DecodedMessage {
public:
    DecodedMessage() = default;
    DecodedMessage(const uint8_t* frame, size_t size)
        : object_(DecodeFrame(frame, size, &type_, &requestId_, &status_)) {}
    ~DecodedMessage() { FreeDecoded(object_, type_); }
    DecodedMessage(const DecodedMessage&) = delete;
    DecodedMessage& operator=(const DecodedMessage&) = delete;

    int32_t type() const { return type_; }
    uint32_t requestId() const { return requestId_; }
    DecodeStatus status() const { return status_; }
    bool ok() const { return status_ == DecodeStatus::ok; }
    template <class T>
    T* as() const {
        return static_cast<T*>(object_);
    }
    void* get() const { return object_; }

private:
    int32_t type_ = -1;
    uint32_t requestId_ = 0;
    DecodeStatus status_ = DecodeStatus::bad;
    void* object_ = nullptr;
};

// Compressed messages inflate to at most this many bytes.
constexpr size_t kMaxInflatedSize = 104857600;

}  // namespace tavro
