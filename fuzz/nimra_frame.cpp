// Feeds bytes as frames received by the messaging client: the header check,
// the extension header and body, the algorithm functions of a keyed link
// (zlib, AES-128-GCM with counters) and the dispatch-time parsing of error
// replies and pushed subscription data. Nothing may read past the input.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "msgframe/uBaseMessageProtocol.h"
#include "nimraclient/NimraCipher.h"
#include "nimraclient/NimraProtocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.size() < msgframe::kBaseHeaderLength)
        return 0;
    auto msg = std::make_unique<msgframe::TBaseNimraMessage>();
    uint32_t total = 0;
    int32_t error = 0;
    if (!nimra::CheckFrameHeader(*msg, bytes.substr(0, msgframe::kBaseHeaderLength), total, error))
        return 0;
    if (total > bytes.size())
        return 0;
    if (!nimra::ReadFrameRest(*msg, bytes.substr(0, total), error))
        return 0;
    auto state = std::make_shared<nimra::TLinkCipherState>();
    msg->SetCompressFunc(msg->CompressorId() == 1 ? nimra::ZlibCompressFunction() : msgframe::TCompressFunction());
    if (msg->EncoderId() == 1) {
        msg->SetEncodeFunc(nimra::GcmEncodeFunction(state, msg.get(), nimra::kDirClientToServer));
        msg->SetEncoderKey(std::string(16, '\x42'));
    }
    if (!msg->Deserialize())
        return 0;
    if (msg->MessageProp() == msgframe::mpError) {
        msgframe::TCommonResponseMessage common;
        common.Clone(*msg);
        common.ExtractRetCodeAndMsg();
    }
    uint16_t subNo = 0;
    msgframe::TMemoryStream content;
    nimra::ParseSubInfo(msg->MessageBody(), subNo, content);
    return 0;
}
