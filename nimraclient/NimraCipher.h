#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "msgframe/uBaseMessageProtocol.h"
#include "platform/thread/ThreadAffinity.h"

// The algorithm table of a link: compressor 1 (zlib) and encoder 1
// (AES-128-GCM with a counter nonce and the header as additional data).
namespace nimra {

inline constexpr uint32_t kDirClientToServer = 1;
inline constexpr uint32_t kDirServerToClient = 2;

// The counters of one link. The send counter is used under the client's
// post lock, the receive counter by the receive thread only (which takes
// `receiver` over when it starts; deciphering checks it).
struct TLinkCipherState {
    uint64_t sendCounter = 0;
    uint64_t recvCounter = 0;
    platform::ThreadAffinity receiver;
};

msgframe::TCompressFunction ZlibCompressFunction();

// An encode function for `msg`: enciphering numbers the frame with the next
// send counter; deciphering accepts only a counter above the last accepted.
// The additional data is read from msg's header when the function runs.
msgframe::TEncodeFunction GcmEncodeFunction(std::shared_ptr<TLinkCipherState> state,
                                            const msgframe::TBaseNimraMessage* msg, uint32_t sendDirection);

// The 40 bytes of additional data: both headers as the frame carries them,
// without MessageLength and the two checksums (PROTOCOL.md says why).
inline constexpr size_t kGcmAadLength = 40;
std::string GcmAad(const msgframe::TBaseNimraMessage& msg);

// Key agreement: transcript that the server signs, and the derived key.
std::string KeyTranscript(const std::string& clientPublic, const std::string& clientNonce,
                          const std::string& serverPublic, const std::string& serverNonce);
bool DeriveLinkKey(const std::string& ownPrivate, const std::string& clientPublic, const std::string& clientNonce,
                   const std::string& serverPublic, const std::string& serverNonce, std::string& key);

}  // namespace nimra
