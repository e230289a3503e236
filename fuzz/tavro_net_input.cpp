// Fuzz target of what the transport reads from the network: the receive
// thread's framing of the byte stream (cut into reads of varying size) and
// the parsing of a proxy's HTTP answer.
#include "tavro/transport/FrameRing.h"
#include "tavro/transport/ProxyTunnel.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    tavro::FrameAssembler framing;
    tavro::FrameAssembler::Sink sink{[] {},
                                     [](int slot, const uint8_t* bytes, size_t n) {
                                         volatile uint8_t last = bytes[n - 1];
                                         (void)last;
                                         return slot >= 0 && slot < tavro::FrameRing::kSlots;
                                     }};
    // The first byte picks the read size, so frames straddle reads.
    const size_t step = 1 + data[0] % 64;
    for (size_t at = 1; at < size; at += step)
        framing.feed(data + at, size - at < step ? size - at : step, sink);

    std::string_view text(reinterpret_cast<const char*>(data), size);
    tavro::ProxyAuthState state;
    tavro::ParseProxyAnswer(text, state);
    tavro::GetChallengeToken(text, state.schemeName.empty() ? "NTLM" : state.schemeName);
    if (!state.schemeName.empty())
        tavro::DigestAuthorization(state, "u", "p", "127.0.0.1:1", "0011223344556677");
    return 0;
}
