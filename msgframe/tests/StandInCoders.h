#pragma once

#include <string>

#include "msgframe/MemoryStream.h"
#include "msgframe/uBaseMessageProtocol.h"

// Reversible stand-ins for the client's algorithms, shared by the tests and
// the fuzz harness: "compression" marks the body with a leading 'Z'
// (expanding fails without it) and "enciphering" XORs it with the key's
// first byte (no change for an empty key). Both are easy to predict on the wire.
namespace msgframetest {

inline bool markCompress(bool compress, msgframe::TMemoryStream& s) {
    std::string b(s.Bytes());
    if (compress) {
        s.Assign("Z" + b);
        return true;
    }
    if (b.empty() || b[0] != 'Z')
        return false;
    s.Assign(b.substr(1));
    return true;
}

inline bool xorEncode(bool, const msgframe::TEncoderKey& key, msgframe::TMemoryStream& s) {
    std::string b(s.Bytes());
    for (char& c : b)
        c = static_cast<char>(c ^ (key.empty() ? 0 : key[0]));
    s.Assign(b);
    return true;
}

}  // namespace msgframetest
