#pragma once

#include <cstdint>
#include <string>
#include <vector>

// NTLM (NTLMv2 responses) for HTTP proxy authentication: the negotiate
// message, then the authenticate message answering the proxy's challenge.
namespace tavro {

class NtlmAuth {
public:
    // Texts are UTF-8; they go out as UTF-16LE.
    void AcquireCredentials(const std::string& domain, const std::string& user, const std::string& password);
    // The negotiate message (type 1).
    std::vector<uint8_t> FirstToken() const;
    // The authenticate message (type 3) for a challenge message (type 2);
    // empty when the challenge is malformed. `clientChallenge` and
    // `fileTime` are for tests; random and now when not given.
    std::vector<uint8_t> NextToken(const std::vector<uint8_t>& challenge, const uint8_t* clientChallenge = nullptr,
                                   int64_t fileTime = 0) const;
    void Reset();

private:
    std::string domain_, user_, password_;
};

// NTLMv2 pieces, shared with tests.
std::vector<uint8_t> NtlmNtHash(const std::string& password);  // MD4 of UTF-16LE
std::vector<uint8_t> NtlmV2Hash(const std::string& user, const std::string& domain, const std::string& password);
std::vector<uint8_t> HmacMd5(const std::vector<uint8_t>& key, const std::vector<uint8_t>& data);

}  // namespace tavro
