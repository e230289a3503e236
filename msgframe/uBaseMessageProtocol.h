#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "msgframe/MemoryStream.h"
#include "msgframe/uSerialize.h"

// The frame of the push/subscription messaging wire and the message classes
// that build and parse it. A frame is a 28-byte base header, a 20-byte
// extension header (when ExtHeaderTag is 10) and a body; every integer is
// big-endian and every text UTF-8 with a 16-bit byte count.
//
// Sending: Serialize builds MessageBuffer from the headers and the body
// (compressed first, then enciphered). Receiving: the client puts the frame
// into MessageBuffer and runs DeserializeHeader, VerifyHeader,
// DeserializeNimraExtHeader, VerifyNimraExtHeader and ReadBody; the receiver
// then calls Deserialize (or ExtractRetCodeAndMsg). Every step reports bad
// input by a false result and never reads outside the buffer.
//
// A message object is used by one thread at a time.
namespace msgframe {

enum TMessageProperty : uint8_t { mpNull = 0, mpRequest = 1, mpResponse = 2, mpError = 3 };
enum TTransmissionMode : uint8_t { tmNull = 0, tmTransmit = 1, tmMulticast = 2, tmBroadcast = 3 };
enum TMessageBound : uint8_t { mbNull = 0, mbBroker = 1, mbGroup = 2, mbBus = 3 };

inline constexpr uint8_t kStartTag = 0x77;
inline constexpr uint8_t kMessageVersion = 0x10;
inline constexpr uint8_t kNimraExtHeaderTag = 10;
inline constexpr uint32_t kBaseHeaderLength = 28;
inline constexpr uint32_t kNimraExtHeaderLength = 20;
// Upper bound of a whole frame, both ways: a received header announcing more
// is refused before any body is copied, and a message whose frame would be
// larger is not sent. Far above any body the system exchanges.
inline constexpr uint32_t kMaxMessageLength = 64u * 1024 * 1024;

struct TMessageHeaderRecord {
    uint8_t StartTag = 0;
    uint8_t MessageVersion = 0;
    TMessageProperty MessageProp = mpNull;
    TTransmissionMode TransmissionMode = tmNull;
    TMessageBound MessageBound = mbNull;
    uint32_t CommandTag = 0;
    uint8_t CommandVersion = 0;
    uint32_t SerialNum = 0;
    bool EncodeInMB = false;
    uint8_t EncoderId = 0;
    bool CompressInMB = false;
    uint8_t CompressorId = 0;
    uint32_t SrcAddress = 0;
    uint32_t DstAddress = 0;
    uint8_t ExtHeaderTag = 0;
    uint32_t MessageLength = 0;
    uint16_t HeaderCrc = 0;
};

struct TNimraExtMessageHeaderRecord {
    uint16_t SerialNum = 0;
    uint32_t SourceSocketHandle = 0;
    uint32_t SourceUserId = 0;
    uint32_t DestSocketHandle = 0;
    uint32_t DestUserId = 0;
    uint16_t ExtHeaderCrc = 0;
};

// The cipher key, as raw bytes.
using TEncoderKey = std::string;
// Compress true compresses the stream's content in place, false expands it;
// false = failure. Supplied by the messaging client per compressor id.
using TCompressFunction = std::function<bool(bool Compress, TMemoryStream& DataStream)>;
// Encode true enciphers the stream's content in place with the key, false
// deciphers it; false = failure. Supplied by the client per encoder id.
using TEncodeFunction = std::function<bool(bool Encode, const TEncoderKey& EncodeKey, TMemoryStream& DataStream)>;

// Owns the frame buffer and a serializer pointed at it.
class TBaseMessageObject {
public:
    TBaseMessageObject();
    virtual ~TBaseMessageObject() = default;
    TBaseMessageObject(const TBaseMessageObject&) = delete;
    TBaseMessageObject& operator=(const TBaseMessageObject&) = delete;

    // The whole frame: what Serialize built, or what the client received.
    TMemoryStream& MessageBuffer() { return FMessageObjectBuffer; }
    const TMemoryStream& MessageBuffer() const { return FMessageObjectBuffer; }
    TStreamSerializer& Serializer() { return FSerializer; }

protected:
    TMemoryStream FMessageObjectBuffer;
    TStreamSerializer FSerializer;
};

class TBaseMessage : public TBaseMessageObject {
public:
    TBaseMessage() = default;

    // Virtual operations, in their given order.
    virtual uint32_t CalcMessageLength();
    virtual void SerializeBody();
    virtual bool DeserializeBody();
    virtual void LoadBody(const TMemoryStream& Stream);

    // Builds the frame in MessageBuffer: body, compression, enciphering,
    // headers with length and checksums computed afresh, body. False (and an
    // empty MessageBuffer) when a compress or encode function fails, when an
    // id asks for one that is not assigned, or when the frame would exceed
    // kMaxMessageLength. MessageBody keeps its plain content either way.
    virtual bool Serialize();
    // Copies MessageBodyLength bytes after the headers into the body; false
    // when the announced length is below the headers, above
    // kMaxMessageLength or runs past the buffer.
    virtual bool ReadBody();

    // Reads the 28-byte base header from the start of MessageBuffer; false,
    // nothing changed, when fewer than 28 bytes are there. The start mark and
    // version are stored, not tested.
    bool DeserializeHeader();
    // True when the checksum of the fields just read equals HeaderCrc.
    bool VerifyHeader();
    // Deciphers, then expands the body (once per received body) and runs
    // DeserializeBody from the body's start.
    bool Deserialize();
    // AssignHeader from the source, then LoadBody with its body (as it is,
    // still compressed and enciphered unless the source already decoded it).
    void Clone(const TBaseMessage& ASource);

    uint16_t CalcHeaderCrc() const;
    // Every header field but EncodeInMB and CompressInMB.
    void AssignHeader(const TMessageHeaderRecord& Header);

    uint32_t ExtMessageHeaderLength() const {
        return FMessageHeaderRec.ExtHeaderTag == kNimraExtHeaderTag ? kNimraExtHeaderLength : 0;
    }
    // Wraps to a huge count when MessageLength is below the headers.
    uint32_t MessageBodyLength() const {
        return FMessageHeaderRec.MessageLength - ExtMessageHeaderLength() - kBaseHeaderLength;
    }

    TMemoryStream& MessageBody() { return FMessageBody; }
    const TMemoryStream& MessageBody() const { return FMessageBody; }

    const TEncoderKey& EncoderKey() const { return FEncoderKey; }
    void SetEncoderKey(TEncoderKey key) { FEncoderKey = std::move(key); }
    const TCompressFunction& CompressFunc() const { return FCompressFunc; }
    void SetCompressFunc(TCompressFunction f) { FCompressFunc = std::move(f); }
    const TEncodeFunction& EncodeFunc() const { return FEncodeFunc; }
    void SetEncodeFunc(TEncodeFunction f) { FEncodeFunc = std::move(f); }

    const TMessageHeaderRecord& MessageHeaderRec() const { return FMessageHeaderRec; }
    void SetMessageHeaderRec(const TMessageHeaderRecord& rec) { FMessageHeaderRec = rec; }

    uint8_t StartTag() const { return FMessageHeaderRec.StartTag; }
    void SetStartTag(uint8_t v) { FMessageHeaderRec.StartTag = v; }
    uint8_t MessageVersion() const { return FMessageHeaderRec.MessageVersion; }
    void SetMessageVersion(uint8_t v) { FMessageHeaderRec.MessageVersion = v; }
    TMessageProperty MessageProp() const { return FMessageHeaderRec.MessageProp; }
    void SetMessageProp(TMessageProperty v) { FMessageHeaderRec.MessageProp = v; }
    TTransmissionMode TransmissionMode() const { return FMessageHeaderRec.TransmissionMode; }
    void SetTransmissionMode(TTransmissionMode v) { FMessageHeaderRec.TransmissionMode = v; }
    TMessageBound MessageBound() const { return FMessageHeaderRec.MessageBound; }
    void SetMessageBound(TMessageBound v) { FMessageHeaderRec.MessageBound = v; }
    uint32_t CommandTag() const { return FMessageHeaderRec.CommandTag; }
    void SetCommandTag(uint32_t v) { FMessageHeaderRec.CommandTag = v; }
    uint8_t CommandVersion() const { return FMessageHeaderRec.CommandVersion; }
    void SetCommandVersion(uint8_t v) { FMessageHeaderRec.CommandVersion = v; }
    uint32_t SerialNum() const { return FMessageHeaderRec.SerialNum; }
    void SetSerialNum(uint32_t v) { FMessageHeaderRec.SerialNum = v; }
    bool EncodeInMB() const { return FMessageHeaderRec.EncodeInMB; }
    void SetEncodeInMB(bool v) { FMessageHeaderRec.EncodeInMB = v; }
    uint8_t EncoderId() const { return FMessageHeaderRec.EncoderId; }
    void SetEncoderId(uint8_t v) { FMessageHeaderRec.EncoderId = v; }
    bool CompressInMB() const { return FMessageHeaderRec.CompressInMB; }
    void SetCompressInMB(bool v) { FMessageHeaderRec.CompressInMB = v; }
    uint8_t CompressorId() const { return FMessageHeaderRec.CompressorId; }
    void SetCompressorId(uint8_t v) { FMessageHeaderRec.CompressorId = v; }
    uint32_t SrcAddress() const { return FMessageHeaderRec.SrcAddress; }
    void SetSrcAddress(uint32_t v) { FMessageHeaderRec.SrcAddress = v; }
    uint32_t DstAddress() const { return FMessageHeaderRec.DstAddress; }
    void SetDstAddress(uint32_t v) { FMessageHeaderRec.DstAddress = v; }
    uint8_t ExtHeaderTag() const { return FMessageHeaderRec.ExtHeaderTag; }
    void SetExtHeaderTag(uint8_t v) { FMessageHeaderRec.ExtHeaderTag = v; }
    uint32_t MessageLength() const { return FMessageHeaderRec.MessageLength; }
    void SetMessageLength(uint32_t v) { FMessageHeaderRec.MessageLength = v; }
    uint16_t HeaderCrc() const { return FMessageHeaderRec.HeaderCrc; }
    void SetHeaderCrc(uint16_t v) { FMessageHeaderRec.HeaderCrc = v; }

protected:
    // Serialize steps 1-3: writes the body and compresses and enciphers it
    // in place, keeping the plain body in `plain`; false on any failure
    // (the body is restored).
    bool PrepareSendBody(TMemoryStream& plain);
    bool CompressAndEncodeBody();
    // Deciphers, then expands the body; does nothing when it already did so
    // for this body.
    bool DecodeAndDecompressBody();
    void SerializeHeader();
    // Serialize with the extension header (if any) written after the base one.
    bool SerializeFrame(const std::function<void()>& AExtHeader);
    void PrepareBodyWrite();
    void PrepareBodyRead();
    // Copies bodyLength bytes from offset `start` of MessageBuffer into the body.
    bool CopyBodyFromBuffer(uint32_t start);
    void BodyReplaced() { FBodyDecoded = false; }

    TEncoderKey FEncoderKey;
    TCompressFunction FCompressFunc;
    TEncodeFunction FEncodeFunc;
    TMessageHeaderRecord FMessageHeaderRec;
    TMemoryStream FMessageBody;
    // Set once the received body has been deciphered and expanded, so a
    // second Deserialize or ExtractRetCodeAndMsg does not do it again.
    bool FBodyDecoded = false;
};

class TBaseNimraMessage : public TBaseMessage {
public:
    TBaseNimraMessage() = default;

    uint32_t CalcMessageLength() override;
    bool Serialize() override;
    bool ReadBody() override;

    using TBaseMessage::Clone;
    // The base clone, then the extension header.
    void Clone(const TBaseNimraMessage& ASource);
    // Reads the 20 bytes at offset 28; false, nothing changed, when short.
    bool DeserializeNimraExtHeader();
    bool VerifyNimraExtHeader();

    uint16_t CalcExtHeaderCrc() const;
    void AssignNimraExtHeader(const TNimraExtMessageHeaderRecord& Header);
    // Header defaults of a new request; CommandTag and CommandVersion stay.
    void InitHeader();
    void InitNimraExtHeader();

    const TNimraExtMessageHeaderRecord& NimraExtMessageHeaderRec() const { return FNimraExtMessageHeaderRec; }
    void SetNimraExtMessageHeaderRec(const TNimraExtMessageHeaderRecord& rec) { FNimraExtMessageHeaderRec = rec; }

    uint16_t NimraSerialNum() const { return FNimraExtMessageHeaderRec.SerialNum; }
    void SetNimraSerialNum(uint16_t v) { FNimraExtMessageHeaderRec.SerialNum = v; }
    uint32_t SourceSocketHandle() const { return FNimraExtMessageHeaderRec.SourceSocketHandle; }
    void SetSourceSocketHandle(uint32_t v) { FNimraExtMessageHeaderRec.SourceSocketHandle = v; }
    uint32_t SourceUserId() const { return FNimraExtMessageHeaderRec.SourceUserId; }
    void SetSourceUserId(uint32_t v) { FNimraExtMessageHeaderRec.SourceUserId = v; }
    uint32_t DestSocketHandle() const { return FNimraExtMessageHeaderRec.DestSocketHandle; }
    void SetDestSocketHandle(uint32_t v) { FNimraExtMessageHeaderRec.DestSocketHandle = v; }
    uint32_t DestUserId() const { return FNimraExtMessageHeaderRec.DestUserId; }
    void SetDestUserId(uint32_t v) { FNimraExtMessageHeaderRec.DestUserId = v; }
    uint16_t NimraHeaderCrc() const { return FNimraExtMessageHeaderRec.ExtHeaderCrc; }
    void SetNimraHeaderCrc(uint16_t v) { FNimraExtMessageHeaderRec.ExtHeaderCrc = v; }

protected:
    void SerializeNimraExtHeader();

    TNimraExtMessageHeaderRecord FNimraExtMessageHeaderRec;
};

class TBaseNimraRequestMessage : public TBaseNimraMessage {
public:
    TBaseNimraRequestMessage() = default;
    // Resets both headers; a request class then sets its property, mode,
    // bound, command and ids.
    void MakeEmptyRequest() { DoMakeEmptyRequest(); }

protected:
    virtual void DoMakeEmptyRequest();
};

class TBaseNimraResponseMessage : public TBaseNimraMessage {
public:
    TBaseNimraResponseMessage() = default;
    void MakeResponse(const TBaseNimraRequestMessage& ARequest) { DoMakeResponse(ARequest); }

protected:
    virtual void DoMakeResponse(const TBaseNimraRequestMessage& ARequest);
    void MakeResponseHeader(const TBaseNimraRequestMessage& ARequest);
    void MakeResponseExtHeader(const TBaseNimraRequestMessage& ARequest);
};

// A response whose body is a return code and a message text.
class TCommonResponseMessage : public TBaseNimraResponseMessage {
public:
    TCommonResponseMessage() = default;

    void SerializeBody() override;
    // Deciphers and expands the body (once), then reads RetCode and RetMsg;
    // true only when both were read.
    bool ExtractRetCodeAndMsg();

    uint16_t RetCode() const { return FRetCode; }
    void SetRetCode(uint16_t v) { FRetCode = v; }
    const std::string& RetMsg() const { return FRetMsg; }
    void SetRetMsg(std::string v) { FRetMsg = std::move(v); }

protected:
    uint16_t FRetCode = 0;
    std::string FRetMsg;
};

}  // namespace msgframe
