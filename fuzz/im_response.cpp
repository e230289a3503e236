// Feeds bytes as the bodies of received instant-messaging messages: the
// first byte picks the decoder, the second the command version, the rest is
// the body. Nothing may read past the body or allocate for counts it cannot
// hold.
#include <cstdint>
#include <string>

#include "im/protocol/uIMRespProtocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const auto& classes = im::IMResponseClasses();
    const im::TIMResponseClass& cls = classes[data[0] % classes.size()];
    msgframe::TBaseNimraMessage m;
    m.SetCommandTag(cls.Commands[data[0] / classes.size() % cls.Commands.size()]);
    m.SetCommandVersion(static_cast<uint8_t>(15 + data[1] % 4));
    m.SetMessageProp(msgframe::mpResponse);
    m.SetSourceUserId(20001);
    m.MessageBody().Assign(std::string(reinterpret_cast<const char*>(data) + 2, size - 2));
    const im::TIMResponseClass* found = nullptr;
    im::DecodeIMMessage(m, found);
    return 0;
}
