#include "msgframe/uBaseMessageProtocol.h"

#include <exception>

namespace msgframe {
namespace {

uint8_t propertyByte(const TMessageHeaderRecord& h) {
    return static_cast<uint8_t>(h.MessageProp + h.TransmissionMode * 4 + h.MessageBound * 16);
}

uint8_t coderByte(const TMessageHeaderRecord& h) {
    uint8_t b = static_cast<uint8_t>((h.EncoderId * 16 + h.CompressorId) & 0x77);
    if (h.EncodeInMB)
        b |= 0x80;
    if (h.CompressInMB)
        b |= 0x08;
    return b;
}

unsigned byteSum(uint32_t v) { return (v >> 24 & 0xFF) + (v >> 16 & 0xFF) + (v >> 8 & 0xFF) + (v & 0xFF); }

unsigned byteSum(uint16_t v) { return (v >> 8 & 0xFF) + (v & 0xFF); }

}  // namespace

TBaseMessageObject::TBaseMessageObject() { FSerializer.SetBuffer(&FMessageObjectBuffer); }

// --- TBaseMessage -----------------------------------------------------------

uint32_t TBaseMessage::CalcMessageLength() { return static_cast<uint32_t>(FMessageBody.Size()) + kBaseHeaderLength; }

void TBaseMessage::SerializeBody() {}

bool TBaseMessage::DeserializeBody() { return true; }

void TBaseMessage::LoadBody(const TMemoryStream& Stream) {
    if (&Stream != &FMessageBody)
        FMessageBody.Assign(Stream.Bytes());
    FMessageBody.SetPosition(0);
    BodyReplaced();
}

void TBaseMessage::PrepareBodyWrite() { FSerializer.SetBuffer(&FMessageBody); }

void TBaseMessage::PrepareBodyRead() {
    FMessageBody.SetPosition(0);
    FSerializer.SetBuffer(&FMessageBody);
}

bool TBaseMessage::CompressAndEncodeBody() {
    // An id without its function would send the body plain while the header
    // says otherwise, so that, like a failing function, fails the send.
    try {
        if (FMessageHeaderRec.CompressorId > 0) {
            FMessageBody.SetPosition(0);
            if (!FCompressFunc || !FCompressFunc(true, FMessageBody))
                return false;
        }
        if (FMessageHeaderRec.EncoderId > 0) {
            FMessageBody.SetPosition(0);
            if (!FEncodeFunc || !FEncodeFunc(true, FEncoderKey, FMessageBody))
                return false;
        }
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

bool TBaseMessage::DecodeAndDecompressBody() {
    if (FBodyDecoded)
        return true;
    try {
        if (FMessageHeaderRec.EncoderId > 0 && FEncodeFunc) {
            FMessageBody.SetPosition(0);
            if (!FEncodeFunc(false, FEncoderKey, FMessageBody))
                return false;
        }
        if (FMessageHeaderRec.CompressorId > 0 && FCompressFunc) {
            FMessageBody.SetPosition(0);
            if (!FCompressFunc(false, FMessageBody))
                return false;
        }
    } catch (const std::exception&) {
        return false;
    }
    FBodyDecoded = true;
    return true;
}

bool TBaseMessage::PrepareSendBody(TMemoryStream& plain) {
    PrepareBodyWrite();
    SerializeBody();
    plain.Assign(FMessageBody.Bytes());
    plain.SetPosition(FMessageBody.Position());
    const bool ok = CompressAndEncodeBody() &&
                    FMessageBody.Size() <= int64_t{kMaxMessageLength} - kBaseHeaderLength - kNimraExtHeaderLength;
    if (!ok) {
        FMessageBody.Assign(plain.Bytes());
        FMessageBody.SetPosition(plain.Position());
        FMessageObjectBuffer.Clear();
        FSerializer.SetBuffer(&FMessageObjectBuffer);
    }
    return ok;
}

uint16_t TBaseMessage::CalcHeaderCrc() const {
    const TMessageHeaderRecord& h = FMessageHeaderRec;
    unsigned sum = propertyByte(h) + byteSum(h.CommandTag) + h.CommandVersion + byteSum(h.SerialNum) + coderByte(h) +
                   byteSum(h.SrcAddress) + byteSum(h.DstAddress) + h.ExtHeaderTag + byteSum(h.MessageLength);
    return static_cast<uint16_t>(sum);
}

void TBaseMessage::SerializeHeader() {
    // Recomputed on every send: a message sent again with another body must
    // not carry the length and checksum of the first.
    FMessageHeaderRec.MessageLength = CalcMessageLength();
    FMessageHeaderRec.HeaderCrc = CalcHeaderCrc();
    const TMessageHeaderRecord& h = FMessageHeaderRec;
    FSerializer.ByteToStream(h.StartTag);
    FSerializer.ByteToStream(h.MessageVersion);
    FSerializer.ByteToStream(propertyByte(h));
    FSerializer.LongWordToStream(h.CommandTag);
    FSerializer.ByteToStream(h.CommandVersion);
    FSerializer.LongWordToStream(h.SerialNum);
    FSerializer.ByteToStream(coderByte(h));
    FSerializer.LongWordToStream(h.SrcAddress);
    FSerializer.LongWordToStream(h.DstAddress);
    FSerializer.ByteToStream(h.ExtHeaderTag);
    FSerializer.LongWordToStream(h.MessageLength);
    FSerializer.WordToStream(h.HeaderCrc);
}

bool TBaseMessage::Serialize() { return SerializeFrame(nullptr); }

bool TBaseMessage::SerializeFrame(const std::function<void()>& AExtHeader) {
    TMemoryStream plain;
    if (!PrepareSendBody(plain))
        return false;
    FMessageObjectBuffer.Clear();
    FSerializer.SetBuffer(&FMessageObjectBuffer);
    SerializeHeader();
    if (AExtHeader)
        AExtHeader();
    FSerializer.AppendStream(FMessageBody);
    FMessageBody.Assign(plain.Bytes());
    FMessageBody.SetPosition(plain.Position());
    return true;
}

bool TBaseMessage::DeserializeHeader() {
    FSerializer.SetBuffer(&FMessageObjectBuffer);
    if (FMessageObjectBuffer.Size() < kBaseHeaderLength)
        return false;
    FMessageObjectBuffer.SetPosition(0);
    TMessageHeaderRecord h = FMessageHeaderRec;
    uint8_t prop = 0, coder = 0;
    bool ok = FSerializer.StreamToByte(h.StartTag) && FSerializer.StreamToByte(h.MessageVersion) &&
              FSerializer.StreamToByte(prop) && FSerializer.StreamToLongWord(h.CommandTag) &&
              FSerializer.StreamToByte(h.CommandVersion) && FSerializer.StreamToLongWord(h.SerialNum) &&
              FSerializer.StreamToByte(coder) && FSerializer.StreamToLongWord(h.SrcAddress) &&
              FSerializer.StreamToLongWord(h.DstAddress) && FSerializer.StreamToByte(h.ExtHeaderTag) &&
              FSerializer.StreamToLongWord(h.MessageLength) && FSerializer.StreamToWord(h.HeaderCrc);
    if (!ok)
        return false;
    h.MessageProp = static_cast<TMessageProperty>(prop & 0x03);
    h.TransmissionMode = static_cast<TTransmissionMode>(prop >> 2 & 0x03);
    h.MessageBound = static_cast<TMessageBound>(prop >> 4 & 0x03);
    h.CompressorId = coder & 0x07;
    h.CompressInMB = (coder & 0x08) != 0;
    h.EncoderId = coder >> 4 & 0x07;
    h.EncodeInMB = (coder & 0x80) != 0;
    FMessageHeaderRec = h;
    return true;
}

bool TBaseMessage::VerifyHeader() { return CalcHeaderCrc() == FMessageHeaderRec.HeaderCrc; }

bool TBaseMessage::CopyBodyFromBuffer(uint32_t start) {
    const uint32_t length = MessageBodyLength();
    if (FMessageHeaderRec.MessageLength > kMaxMessageLength || length > kMaxMessageLength)
        return false;
    if (FMessageObjectBuffer.Size() < int64_t{start} + length)
        return false;
    FMessageObjectBuffer.SetPosition(start);
    FSerializer.SetBuffer(&FMessageObjectBuffer);
    if (!FSerializer.ReadStream(FMessageBody, length))
        return false;
    FMessageBody.SetPosition(0);
    BodyReplaced();
    return true;
}

bool TBaseMessage::ReadBody() { return CopyBodyFromBuffer(kBaseHeaderLength); }

bool TBaseMessage::Deserialize() {
    if (!DecodeAndDecompressBody())
        return false;
    PrepareBodyRead();
    return DeserializeBody();
}

void TBaseMessage::AssignHeader(const TMessageHeaderRecord& Header) {
    const bool encodeInMB = FMessageHeaderRec.EncodeInMB;
    const bool compressInMB = FMessageHeaderRec.CompressInMB;
    FMessageHeaderRec = Header;
    FMessageHeaderRec.EncodeInMB = encodeInMB;
    FMessageHeaderRec.CompressInMB = compressInMB;
}

void TBaseMessage::Clone(const TBaseMessage& ASource) {
    if (&ASource == this)
        return;
    AssignHeader(ASource.FMessageHeaderRec);
    LoadBody(ASource.FMessageBody);
    FBodyDecoded = ASource.FBodyDecoded;
}

// --- TBaseNimraMessage ------------------------------------------------------

uint32_t TBaseNimraMessage::CalcMessageLength() {
    return static_cast<uint32_t>(FMessageBody.Size()) + kBaseHeaderLength + kNimraExtHeaderLength;
}

uint16_t TBaseNimraMessage::CalcExtHeaderCrc() const {
    const TNimraExtMessageHeaderRecord& e = FNimraExtMessageHeaderRec;
    unsigned sum = byteSum(e.SerialNum) + byteSum(e.SourceSocketHandle) + byteSum(e.SourceUserId) +
                   byteSum(e.DestSocketHandle) + byteSum(e.DestUserId);
    return static_cast<uint16_t>(sum);
}

void TBaseNimraMessage::SerializeNimraExtHeader() {
    FNimraExtMessageHeaderRec.ExtHeaderCrc = CalcExtHeaderCrc();
    const TNimraExtMessageHeaderRecord& e = FNimraExtMessageHeaderRec;
    FSerializer.WordToStream(e.SerialNum);
    FSerializer.LongWordToStream(e.SourceSocketHandle);
    FSerializer.LongWordToStream(e.SourceUserId);
    FSerializer.LongWordToStream(e.DestSocketHandle);
    FSerializer.LongWordToStream(e.DestUserId);
    FSerializer.WordToStream(e.ExtHeaderCrc);
}

bool TBaseNimraMessage::Serialize() {
    return SerializeFrame([this] { SerializeNimraExtHeader(); });
}

bool TBaseNimraMessage::ReadBody() { return CopyBodyFromBuffer(kBaseHeaderLength + kNimraExtHeaderLength); }

bool TBaseNimraMessage::DeserializeNimraExtHeader() {
    FSerializer.SetBuffer(&FMessageObjectBuffer);
    if (FMessageObjectBuffer.Size() < kBaseHeaderLength + kNimraExtHeaderLength)
        return false;
    FMessageObjectBuffer.SetPosition(kBaseHeaderLength);
    TNimraExtMessageHeaderRecord e;
    bool ok = FSerializer.StreamToWord(e.SerialNum) && FSerializer.StreamToLongWord(e.SourceSocketHandle) &&
              FSerializer.StreamToLongWord(e.SourceUserId) && FSerializer.StreamToLongWord(e.DestSocketHandle) &&
              FSerializer.StreamToLongWord(e.DestUserId) && FSerializer.StreamToWord(e.ExtHeaderCrc);
    if (!ok)
        return false;
    FNimraExtMessageHeaderRec = e;
    return true;
}

bool TBaseNimraMessage::VerifyNimraExtHeader() { return CalcExtHeaderCrc() == FNimraExtMessageHeaderRec.ExtHeaderCrc; }

void TBaseNimraMessage::AssignNimraExtHeader(const TNimraExtMessageHeaderRecord& Header) {
    FNimraExtMessageHeaderRec = Header;
}

void TBaseNimraMessage::Clone(const TBaseNimraMessage& ASource) {
    TBaseMessage::Clone(ASource);
    AssignNimraExtHeader(ASource.FNimraExtMessageHeaderRec);
}

void TBaseNimraMessage::InitHeader() {
    TMessageHeaderRecord& h = FMessageHeaderRec;
    h.StartTag = kStartTag;
    h.MessageVersion = kMessageVersion;
    h.MessageProp = mpNull;
    h.TransmissionMode = tmNull;
    h.MessageBound = mbNull;
    h.SerialNum = 0;
    h.EncodeInMB = false;
    h.EncoderId = 0;
    h.CompressInMB = false;
    h.CompressorId = 0;
    h.SrcAddress = 0;
    h.DstAddress = 0;
    h.ExtHeaderTag = kNimraExtHeaderTag;
    h.MessageLength = 0;
    h.HeaderCrc = 0;
}

void TBaseNimraMessage::InitNimraExtHeader() { FNimraExtMessageHeaderRec = TNimraExtMessageHeaderRecord{}; }

// --- Requests and responses -------------------------------------------------

void TBaseNimraRequestMessage::DoMakeEmptyRequest() {
    InitHeader();
    InitNimraExtHeader();
}

void TBaseNimraResponseMessage::DoMakeResponse(const TBaseNimraRequestMessage& ARequest) {
    MakeResponseHeader(ARequest);
    MakeResponseExtHeader(ARequest);
}

void TBaseNimraResponseMessage::MakeResponseHeader(const TBaseNimraRequestMessage& ARequest) {
    TMessageHeaderRecord& h = FMessageHeaderRec;
    const TMessageHeaderRecord& r = ARequest.MessageHeaderRec();
    h.MessageProp = mpResponse;
    h.TransmissionMode = r.TransmissionMode;
    h.MessageBound = r.MessageBound;
    h.CommandTag = r.CommandTag;
    h.CommandVersion = r.CommandVersion;
    h.SerialNum = r.SerialNum;
    h.EncoderId = r.EncoderId;
    h.CompressorId = r.CompressorId;
    h.ExtHeaderTag = r.ExtHeaderTag;
    h.SrcAddress = 0;
    h.DstAddress = r.SrcAddress;
}

void TBaseNimraResponseMessage::MakeResponseExtHeader(const TBaseNimraRequestMessage& ARequest) {
    TNimraExtMessageHeaderRecord& e = FNimraExtMessageHeaderRec;
    const TNimraExtMessageHeaderRecord& r = ARequest.NimraExtMessageHeaderRec();
    e.SerialNum = r.SerialNum;
    e.SourceSocketHandle = 0;
    e.SourceUserId = 0;
    // The server routes a response by the sender's connection; the user id
    // is carried over from the request's destination, which peers expect.
    e.DestSocketHandle = r.SourceSocketHandle;
    e.DestUserId = r.DestUserId;
}

void TCommonResponseMessage::SerializeBody() {
    FMessageBody.Clear();
    FSerializer.WordToStream(FRetCode);
    FSerializer.AnsiStringToStream(FRetMsg);
}

bool TCommonResponseMessage::ExtractRetCodeAndMsg() {
    if (!DecodeAndDecompressBody())
        return false;
    PrepareBodyRead();
    return FSerializer.StreamToWord(FRetCode) && FSerializer.StreamToAnsiString(FRetMsg);
}

}  // namespace msgframe
