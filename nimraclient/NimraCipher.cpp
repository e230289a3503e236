/*
 * Supplies the transforms a link's frames go through, zlib and AES-128-GCM, as closures handed to
 * a message, and the key agreement that yields the GCM key. Sealing writes an 8-byte counter in
 * clear before the sealed body. Opening reads it back, rebuilds the nonce from it and checks the
 * tag over the body and the header bytes of GcmAad. The counters live in a TLinkCipherState shared
 * by the closures of one link, so they carry on from message to message.
 */
#include "nimraclient/NimraCipher.h"

#include "nimraclient/NimraProtocol.h"
#include "outside/NimraAlgorithm/NimraAlgorithm.h"

namespace nimra {
namespace {

// Big-endian: 0x01020304 is appended as the bytes 01 02 03 04.
void put32(std::string& s, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        s.push_back(static_cast<char>(v >> shift & 0xFF));
}

// Twelve bytes: direction 1 with counter 5 gives 00000001 00000000 00000005 in hex. Both
// directions use the same key, so the direction word keeps their nonces apart when the counters
// are equal.
std::string nonceOf(uint32_t direction, uint64_t counter) {
    std::string n;
    put32(n, direction);
    put32(n, static_cast<uint32_t>(counter >> 32));
    put32(n, static_cast<uint32_t>(counter));
    return n;
}

}  // namespace

msgframe::TCompressFunction ZlibCompressFunction() {
    return [](bool compress, msgframe::TMemoryStream& data) {
        // Works on a copy, so a failed call leaves the message's data as it was.
        std::string bytes(data.Bytes());
        const bool ok = compress ? NimraAlgorithm::zlibCompress(bytes)
                                 : NimraAlgorithm::zlibDecompress(bytes, msgframe::kMaxMessageLength);
        if (ok)
            data.Assign(bytes);
        return ok;
    };
}

std::string GcmAad(const msgframe::TBaseNimraMessage& msg) {
    // Every header field the receiver reads, in wire order and wire form, so
    // that a field changed in transit fails the tag. The property and coder
    // bytes are packed as the frame packs them.
    const msgframe::TMessageHeaderRecord& h = msg.MessageHeaderRec();
    const msgframe::TNimraExtMessageHeaderRecord& e = msg.NimraExtMessageHeaderRec();
    // Encoder in the high nibble, compressor in the low one; the mask keeps bits 7 and 3 free for
    // the two flags. Encoder 1 and compressor 1 give 0x11, and EncodeInMB makes it 0x91.
    uint8_t coder = static_cast<uint8_t>((h.EncoderId * 16 + h.CompressorId) & 0x77);
    if (h.EncodeInMB)
        coder |= 0x80;
    if (h.CompressInMB)
        coder |= 0x08;
    std::string a;
    a.reserve(kGcmAadLength);
    a.push_back(static_cast<char>(h.StartTag));
    a.push_back(static_cast<char>(h.MessageVersion));
    a.push_back(static_cast<char>(h.MessageProp + h.TransmissionMode * 4 + h.MessageBound * 16));
    put32(a, h.CommandTag);
    a.push_back(static_cast<char>(h.CommandVersion));
    put32(a, h.SerialNum);
    a.push_back(static_cast<char>(coder));
    put32(a, h.SrcAddress);
    put32(a, h.DstAddress);
    a.push_back(static_cast<char>(h.ExtHeaderTag));
    a.push_back(static_cast<char>(e.SerialNum >> 8));
    a.push_back(static_cast<char>(e.SerialNum & 0xFF));
    put32(a, e.SourceSocketHandle);
    put32(a, e.SourceUserId);
    put32(a, e.DestSocketHandle);
    put32(a, e.DestUserId);
    return a;
}

msgframe::TEncodeFunction GcmEncodeFunction(std::shared_ptr<TLinkCipherState> state,
                                            const msgframe::TBaseNimraMessage* msg, uint32_t sendDirection) {
    const uint32_t receiveDirection = sendDirection == kDirClientToServer ? kDirServerToClient : kDirClientToServer;
    return [state, msg, sendDirection, receiveDirection](bool encode, const msgframe::TEncoderKey& key,
                                                         msgframe::TMemoryStream& data) {
        if (!state || !msg)
            return false;
        // Read at call time, so the header must be final before the message is serialized, and msg
        // must still exist when the closure runs.
        const std::string aad = GcmAad(*msg);
        if (encode) {
            // The first frame gets 1, because the receiving side starts at 0 and refuses a counter
            // that is not higher. The state advances after a successful seal.
            const uint64_t counter = state->sendCounter + 1;
            std::string sealed;
            if (!NimraAlgorithm::aes128GcmSeal(key, nonceOf(sendDirection, counter), aad, data.Bytes(), sealed))
                return false;
            state->sendCounter = counter;
            std::string out;
            put32(out, static_cast<uint32_t>(counter >> 32));
            put32(out, static_cast<uint32_t>(counter));
            data.Assign(out + sealed);
            return true;
        }
        state->receiver.check();
        const std::string_view b = data.Bytes();
        if (b.size() < 8 + NimraAlgorithm::kTagLength)
            return false;
        uint64_t counter = 0;
        for (int i = 0; i < 8; ++i)
            counter = counter << 8 | static_cast<uint8_t>(b[i]);
        // Gaps are accepted: after 5, counter 9 passes and a later 7 is refused.
        if (counter <= state->recvCounter)
            return false;  // replayed or reordered
        std::string plain;
        if (!NimraAlgorithm::aes128GcmOpen(key, nonceOf(receiveDirection, counter), aad, b.substr(8), plain))
            return false;
        // Stored after the tag has been verified; otherwise a damaged frame with a huge counter
        // would block the genuine ones after it.
        state->recvCounter = counter;
        data.Assign(plain);
        return true;
    };
}

std::string KeyTranscript(const std::string& clientPublic, const std::string& clientNonce,
                          const std::string& serverPublic, const std::string& serverNonce) {
    // Signer and verifier must join the parts in this same order, or the signature does not match.
    std::string t = kTranscriptLabel;
    t.push_back(static_cast<char>(kSuite));
    return t + clientPublic + clientNonce + serverPublic + serverNonce;
}

bool DeriveLinkKey(const std::string& ownPrivate, const std::string& clientPublic, const std::string& clientNonce,
                   const std::string& serverPublic, const std::string& serverNonce, std::string& key) {
    std::string shared;
    // This is the client's half: its own private key with the server's public key. The nonces and
    // both public keys then enter the derivation, so a new agreement gives a new key.
    if (!NimraAlgorithm::x25519Shared(ownPrivate, serverPublic, shared))
        return false;
    return NimraAlgorithm::hkdfSha256(clientNonce + serverNonce, shared,
                                      std::string(kKeyInfoLabel) + clientPublic + serverPublic,
                                      NimraAlgorithm::kKeyLength, key);
}

}  // namespace nimra
