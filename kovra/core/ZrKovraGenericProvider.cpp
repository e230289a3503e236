#include "kovra/core/ZrKovraGenericProvider.h"

#include "core/contracts/ZrExceptions.h"
#include "core/nimra/uIBaseNimraClient.h"
#include "msgframe/uSerialize.h"
#include "platform/text/Text.h"

namespace kovra {

// --- wire forms ---------------------------------------------------------------

namespace kovrawire {

void PutId64(msgframe::TStreamSerializer& AOut, std::int64_t AValue) {
    const auto u = static_cast<std::uint64_t>(AValue);
    AOut.LongWordToStream(static_cast<std::uint32_t>(u >> 32));
    AOut.LongWordToStream(static_cast<std::uint32_t>(u));
}

void PutKey(msgframe::TStreamSerializer& AOut, std::string_view AKey) {
    // The store keys by code page 936 text: what it cannot carry arrives as "?".
    const std::string limited = platform::text::cp936ToUtf8(platform::text::utf8ToCp936(AKey));
    AOut.AnsiStringToStream(platform::text::truncateCp936(limited, 0xFFFF));
}

void PutValue(msgframe::TStreamSerializer& AOut, std::string_view AValue) {
    AOut.LongWordToStream(static_cast<std::uint32_t>(AValue.size()));
    AOut.AppendBuffer(AValue);
}

bool GetId64(msgframe::TStreamSerializer& AIn, std::int64_t& AValue) {
    if (AIn.Buffer()->Remaining() < 8)
        return false;
    std::uint32_t hi = 0, lo = 0;
    AIn.StreamToLongWord(hi);
    AIn.StreamToLongWord(lo);
    AValue = static_cast<std::int64_t>(static_cast<std::uint64_t>(hi) << 32 | lo);
    return true;
}

bool GetValue(msgframe::TStreamSerializer& AIn, std::string& AValue) {
    std::uint32_t n = 0;
    if (!AIn.StreamToLongWord(n))
        return false;
    msgframe::TMemoryStream& s = *AIn.Buffer();
    if (n > static_cast<std::uint64_t>(s.Remaining()))
        throw EReadError("Stream read error: a value beyond the end of the answer");
    AValue.assign(s.Memory() + s.Position(), n);
    s.SetPosition(s.Position() + n);
    return true;
}

std::unique_ptr<TKovraNodeEntity> GetNodeEntity(msgframe::TStreamSerializer& AIn) {
    const auto fail = [] { throw EReadError("Stream read error: a node entity beyond the end of the answer"); };
    std::uint8_t present = 0;
    if (!AIn.StreamToByte(present))
        fail();
    if (present == 0)
        return nullptr;
    std::uint16_t c = 0;
    if (!AIn.StreamToWord(c))
        fail();
    if (std::int64_t{c} * 8 > AIn.Buffer()->Remaining())
        fail();
    auto e = std::make_unique<TKovraNodeEntity>();
    e->ChildNodes.resize(c);
    for (std::int64_t& id : e->ChildNodes)
        GetId64(AIn, id);
    std::string value;
    if (!GetId64(AIn, e->NodeID) || !GetId64(AIn, e->ParentID) || !GetValue(AIn, e->NodeValue))
        fail();
    return e;
}

}  // namespace kovrawire

// --- request --------------------------------------------------------------------

void TZrKovraGenericRequestBase::DoMakeEmptyRequest() {
    TBaseNimraRequestMessage::DoMakeEmptyRequest();
    SetMessageProp(msgframe::mpRequest);
    SetTransmissionMode(msgframe::tmTransmit);
    SetMessageBound(msgframe::mbBus);
    SetCommandTag(kKovraStoreTagBase + static_cast<std::uint32_t>(FuncID));
    SetCommandVersion(kKovraStoreCommandVersion);
    SetEncoderId(0);
    SetCompressorId(1);
    SetExtHeaderTag(msgframe::kNimraExtHeaderTag);
}

bool TZrKovraGenericRequestBase::SendAndWait(IBaseNimraClient* ANimraClient) {
    if (!ANimraClient)
        throw Exception("Nimra failed to initialize");
    if (!ANimraClient->GetConnected()) {
        ANimraClient->Connect(false);
        if (!ANimraClient->GetConnected())
            throw Exception("Nimra Disconnected");
    }
    msgframe::TCommonResponseMessage response;
    if (ANimraClient->SendMessage(*this, Timeout, response) != 0 || !response.Deserialize())
        return false;
    FResponseStream.Assign(response.MessageBody().Bytes());
    return true;
}

// --- provider ---------------------------------------------------------------------

namespace {

// One operation: the body written by AWrite, the answer read by ARead from
// position 0 when it came.
template <class Write, class Read, class Result>
Result runStoreRequest(IBaseNimraClient* AClient, std::chrono::milliseconds ATimeout, TKovraStoreFunc AFunc,
                       Write&& AWrite, Read&& ARead, Result ANotAnswered) {
    TZrKovraGenericRequestBase request;
    request.FuncID = static_cast<std::int32_t>(AFunc);
    request.Timeout = static_cast<std::int32_t>(ATimeout.count());
    request.MakeEmptyRequest();
    msgframe::TStreamSerializer out;
    out.SetBuffer(&request.MessageBody());
    AWrite(out);
    if (!request.SendAndWait(AClient))
        return ANotAnswered;
    request.ResponseStream().SetPosition(0);
    msgframe::TStreamSerializer in;
    in.SetBuffer(&request.ResponseStream());
    return ARead(in);
}

bool readByteIsOne(msgframe::TStreamSerializer& AIn) {
    std::uint8_t b = 0;
    AIn.StreamToByte(b);
    return b == 1;
}

// A value answer: what came is added to AInto; no value is still an answer.
auto appendValueTo(std::string& AInto) {
    return [&AInto](msgframe::TStreamSerializer& AIn) {
        std::string v;
        if (kovrawire::GetValue(AIn, v))
            AInto += v;
        return true;
    };
}

std::int64_t readId64OrZero(msgframe::TStreamSerializer& AIn) {
    std::int64_t v = 0;
    kovrawire::GetId64(AIn, v);
    return v;
}

// Adding and setting a node send the same body: a node under AParentID with
// ANodeValue; the answer is its id, -1 when none came.
std::int64_t runNodeValueRequest(IBaseNimraClient* AClient, std::chrono::milliseconds ATimeout, TKovraStoreFunc AFunc,
                                 std::int64_t AUserID, std::uint8_t AKind, std::int64_t AParentID,
                                 std::string_view ANodeValue) {
    return runStoreRequest(
        AClient, ATimeout, AFunc,
        [&](msgframe::TStreamSerializer& o) {
            kovrawire::PutId64(o, AUserID);
            o.ByteToStream(AKind);
            kovrawire::PutId64(o, AParentID);
            kovrawire::PutValue(o, ANodeValue);
        },
        readId64OrZero, std::int64_t{-1});
}

}  // namespace

using namespace kovrawire;

TZrKovraGenericProvider::TZrKovraGenericProvider(ZrPtr<IBaseNimraClient> ANimraClient)
    : FNimraClient(std::move(ANimraClient)) {}

TZrKovraGenericProvider::~TZrKovraGenericProvider() = default;

bool TZrKovraGenericProvider::GetUserData(std::int64_t AUserID, std::string_view ADataKey, std::string& AData) {
    return runStoreRequest(
        FNimraClient.get(), Timeout, TKovraStoreFunc::GetUserData,
        [&](msgframe::TStreamSerializer& o) {
            PutId64(o, AUserID);
            PutKey(o, ADataKey);
        },
        appendValueTo(AData), false);
}

bool TZrKovraGenericProvider::SaveUserData(std::int64_t AUserID, std::string_view ADataKey, std::string_view AData) {
    return runStoreRequest(
        FNimraClient.get(), Timeout, TKovraStoreFunc::SaveUserData,
        [&](msgframe::TStreamSerializer& o) {
            PutId64(o, AUserID);
            PutKey(o, ADataKey);
            PutValue(o, AData);
        },
        readByteIsOne, false);
}

std::int64_t TZrKovraGenericProvider::AddNode(std::int64_t AUserID, std::uint8_t AKind, std::int64_t AParentID,
                                              std::string_view ANodeValue) {
    return runNodeValueRequest(FNimraClient.get(), Timeout, TKovraStoreFunc::AddNode, AUserID, AKind, AParentID,
                               ANodeValue);
}

bool TZrKovraGenericProvider::DeleteNode(std::int64_t AUserID, std::uint8_t AKind, std::int64_t ANodeID,
                                         std::int64_t AParentID) {
    return runStoreRequest(
        FNimraClient.get(), Timeout, TKovraStoreFunc::DeleteNode,
        [&](msgframe::TStreamSerializer& o) {
            PutId64(o, AUserID);
            o.ByteToStream(AKind);
            PutId64(o, ANodeID);
            PutId64(o, AParentID);
        },
        readByteIsOne, false);
}

bool TZrKovraGenericProvider::GetNodeValue(std::int64_t AUserID, std::uint8_t AKind, std::int64_t ANodeID,
                                           std::string& ANodeValue) {
    return runStoreRequest(
        FNimraClient.get(), Timeout, TKovraStoreFunc::GetNodeValue,
        [&](msgframe::TStreamSerializer& o) {
            PutId64(o, AUserID);
            o.ByteToStream(AKind);
            PutId64(o, ANodeID);
        },
        appendValueTo(ANodeValue), false);
}

std::unique_ptr<TKovraNodeEntity> TZrKovraGenericProvider::GetRootNode(std::int64_t AUserID, std::uint8_t AKind,
                                                                       bool AIsCreate) {
    return runStoreRequest(
        FNimraClient.get(), Timeout, TKovraStoreFunc::GetRootNode,
        [&](msgframe::TStreamSerializer& o) {
            PutId64(o, AUserID);
            o.ByteToStream(AKind);
            o.ByteToStream(AIsCreate ? 1 : 0);
        },
        [](msgframe::TStreamSerializer& i) { return GetNodeEntity(i); }, std::unique_ptr<TKovraNodeEntity>());
}

std::unique_ptr<TKovraNodeEntityList> TZrKovraGenericProvider::GetSubNodes(std::int64_t AUserID, std::uint8_t AKind,
                                                                           std::int64_t ANodeID, bool AHasNodeValue,
                                                                           bool AIsSubNode) {
    return runStoreRequest(
        FNimraClient.get(), Timeout, TKovraStoreFunc::GetSubNodes,
        [&](msgframe::TStreamSerializer& o) {
            PutId64(o, AUserID);
            o.ByteToStream(AKind);
            PutId64(o, ANodeID);
            o.ByteToStream(AHasNodeValue ? 1 : 0);
            o.ByteToStream(AIsSubNode ? 1 : 0);
        },
        [](msgframe::TStreamSerializer& i) {
            auto list = std::make_unique<TKovraNodeEntityList>();
            std::uint16_t n = 0;
            i.StreamToWord(n);
            // Every entity takes at least its present flag.
            if (n > i.Buffer()->Remaining())
                throw EReadError("Stream read error: more node entities than the answer holds");
            list->reserve(n);
            for (std::uint16_t k = 0; k < n; ++k)
                list->push_back(GetNodeEntity(i));
            return list;
        },
        std::unique_ptr<TKovraNodeEntityList>());
}

bool TZrKovraGenericProvider::IsExists(std::int64_t AUserID, std::uint8_t AKind, std::int64_t ANodeID) {
    return runStoreRequest(
        FNimraClient.get(), Timeout, TKovraStoreFunc::IsExists,
        [&](msgframe::TStreamSerializer& o) {
            PutId64(o, AUserID);
            o.ByteToStream(AKind);
            PutId64(o, ANodeID);
        },
        readByteIsOne, false);
}

std::int64_t TZrKovraGenericProvider::SetNode(std::int64_t AUserID, std::uint8_t AKind, std::int64_t /*ANodeID*/,
                                              std::int64_t AParentID, std::string_view ANodeValue) {
    return runNodeValueRequest(FNimraClient.get(), Timeout, TKovraStoreFunc::SetNode, AUserID, AKind, AParentID,
                               ANodeValue);
}

bool TZrKovraGenericProvider::UpdateNode(std::int64_t AUserID, std::uint8_t AKind, std::int64_t ANodeID,
                                         std::int64_t AParentID, std::string_view ANodeValue) {
    return runStoreRequest(
        FNimraClient.get(), Timeout, TKovraStoreFunc::UpdateNode,
        [&](msgframe::TStreamSerializer& o) {
            PutId64(o, AUserID);
            o.ByteToStream(AKind);
            PutId64(o, ANodeID);
            PutId64(o, AParentID);
            PutValue(o, ANodeValue);
        },
        readByteIsOne, false);
}

}  // namespace kovra
