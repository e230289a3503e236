#include "nimraclient/NimraProtocol.h"

#include "msgframe/uSerialize.h"

namespace nimra {
namespace {

void putBytes(msgframe::TMemoryStream& s, const std::string& bytes) {
    msgframe::TStreamSerializer w;
    w.SetBuffer(&s);
    w.WordToStream(static_cast<uint16_t>(bytes.size()));
    s.Write(bytes.data(), static_cast<int64_t>(bytes.size() & 0xFFFF));
}

bool getBytes(msgframe::TStreamSerializer& r, msgframe::TMemoryStream& s, size_t expected, std::string& out) {
    uint16_t n = 0;
    if (!r.StreamToWord(n) || n != expected || s.Remaining() < n)
        return false;
    out.assign(n, '\0');
    s.Read(out.data(), n);
    return true;
}

void writeTopic(msgframe::TStreamSerializer& w, const TTopicItems& topic) {
    w.WordToStream(static_cast<uint16_t>(topic.size()));
    for (const auto& [id, values] : topic) {
        w.WordToStream(id);
        w.WordToStream(static_cast<uint16_t>(values.size()));
        for (const std::string& v : values)
            w.AnsiStringToStream(v);
    }
}

}  // namespace

bool AllowedBeforeLogin(uint32_t commandTag) {
    return commandTag == kCmdSingleLinkLogin || commandTag == kCmdLogin || commandTag == kCmdKeyAgreement ||
           commandTag == kCmdNetTest;
}

TNimraRequest::TNimraRequest(uint32_t commandTag) : command_(commandTag) {
    SetCommandVersion(16);
    SetCommandTag(commandTag);
}

void TNimraRequest::DoMakeEmptyRequest() {
    TBaseNimraRequestMessage::DoMakeEmptyRequest();
    SetMessageProp(msgframe::mpRequest);
    SetTransmissionMode(msgframe::tmTransmit);
    SetMessageBound(msgframe::mbBus);
    SetCommandTag(command_);
    SetCommandVersion(16);
}

void TKeyAgreementRequest::SerializeBody() {
    FMessageBody.Clear();
    FSerializer.ByteToStream(kSuite);
    putBytes(FMessageBody, ClientPublic);
    putBytes(FMessageBody, ClientNonce);
}

void TLoginRequest::SerializeBody() {
    FMessageBody.Clear();
    FSerializer.AnsiStringToStream(UserName);
    FSerializer.AnsiStringToStream(SessionId);
}

void TSubscribeRequest::SerializeBody() {
    FMessageBody.Clear();
    FSerializer.WordToStream(static_cast<uint16_t>(Items.size()));
    for (const TSubscriptionRecord& r : Items) {
        FSerializer.WordToStream(r.SubscriptionNo);
        FSerializer.ByteToStream(r.Kind);
        writeTopic(FSerializer, r.Topic);
        FSerializer.WordToStream(static_cast<uint16_t>(r.Content.size()));
        for (uint16_t id : r.Content)
            FSerializer.WordToStream(id);
    }
}

void TCancelSubscribeRequest::SerializeBody() {
    FMessageBody.Clear();
    FSerializer.WordToStream(SubscriptionNo);
    FSerializer.ByteToStream(What);
}

void TPublishRequest::SerializeBody() {
    FMessageBody.Clear();
    FSerializer.ByteToStream(Kind);
    writeTopic(FSerializer, Topic);
    FMessageBody.Write(Record);
}

void TNetTestRequest::SerializeBody() {
    FMessageBody.Clear();
    FSerializer.LongWordToStream(Millis);
}

std::string BuildPublishRecord(const TTopicItems& items) {
    msgframe::TMemoryStream s;
    msgframe::TStreamSerializer w;
    w.SetBuffer(&s);
    writeTopic(w, items);
    return std::string(s.Bytes());
}

bool TKeyAgreementAnswer::Parse(msgframe::TMemoryStream& body) {
    msgframe::TStreamSerializer r;
    r.SetBuffer(&body);
    body.SetPosition(0);
    return r.StreamToWord(RetCode) && r.StreamToAnsiString(RetMsg) && r.StreamToByte(Suite) &&
           getBytes(r, body, 32, ServerPublic) && getBytes(r, body, 32, ServerNonce) &&
           getBytes(r, body, 64, Signature);
}

bool TLoginAnswer::Parse(msgframe::TMemoryStream& body) {
    msgframe::TStreamSerializer r;
    r.SetBuffer(&body);
    body.SetPosition(0);
    return r.StreamToWord(RetCode) && r.StreamToAnsiString(RetMsg) && r.StreamToLongWord(UserId) &&
           r.StreamToLongWord(SocketHandle);
}

bool ParseSubInfo(const msgframe::TMemoryStream& body, uint16_t& subNo, msgframe::TMemoryStream& content) {
    const std::string_view b = body.Bytes();
    if (b.size() < 2)
        return false;
    subNo = static_cast<uint16_t>(static_cast<uint8_t>(b[0]) << 8 | static_cast<uint8_t>(b[1]));
    content.Assign(b.substr(2));
    return true;
}

bool CheckFrameHeader(msgframe::TBaseNimraMessage& msg, std::string_view header, uint32_t& total, int32_t& error) {
    msg.MessageBuffer().Assign(header);
    if (!msg.DeserializeHeader() || !msg.VerifyHeader()) {
        error = neHeaderCrc;
        return false;
    }
    const uint32_t length = msg.MessageLength();
    const uint32_t minimum = msgframe::kBaseHeaderLength + msg.ExtMessageHeaderLength();
    if (length < minimum || length > msgframe::kMaxMessageLength) {
        error = neFrameLength;
        return false;
    }
    total = length;
    return true;
}

bool ReadFrameRest(msgframe::TBaseNimraMessage& msg, std::string_view frame, int32_t& error) {
    msg.MessageBuffer().Assign(frame);
    if (msg.ExtHeaderTag() != msgframe::kNimraExtHeaderTag) {
        error = neUnknownCommand;  // every message of this wire has the extension header
        return false;
    }
    if (!msg.DeserializeNimraExtHeader() || !msg.VerifyNimraExtHeader()) {
        error = neExtHeaderCrc;
        return false;
    }
    if (!msg.ReadBody()) {
        error = neFrameLength;
        return false;
    }
    return true;
}

}  // namespace nimra
