#pragma once

#include <cstdint>
#include <string>

// The fixed keys that peers and stored files share with the system: the info
// encoder's DES key, the XOR key of scrambled zip files, and the two forms of
// the proxy password in User.Config. They obscure data
// on the wire and on disk; they protect nothing (anyone holding the program
// holds the keys), so no password or secret may rely on them. They live here
// once, as settings whose defaults are the values the peers expect.
namespace core {

struct ObfuscationKeys {
    // Key of the info encoder (8 bytes; shorter keys are zero-extended).
    std::string infoKey = "FKOEXM34";
    // Repeating XOR key of the scrambled URL template file.
    std::string templateZipKey = std::string("\x5A\x72\x4B", 3);
    // DES key of the proxy password's hexadecimal form ("proxyPassword"),
    // written by the session library and read by the updater.
    std::string proxyPasswordKey = "Zr7Px3Kq";
    // Offset of the proxy password's group form ("proxyPasswordEncrypt"):
    // the updater adds it to each five-digit group modulo 65536, the upgrade
    // program's scrambler subtracts it.
    std::uint16_t passwordGroupOffset = 53191;
    // AES-128 key of the enciphered URL catalogue ("UrlInfo" beside
    // UrlInfo.xml), 16 bytes.
    std::string urlInfoKey = "ZrUrlInfo2010Key";
};

// The keys in force (the defaults until set). Thread-safe.
ObfuscationKeys obfuscationKeys();
void setObfuscationKeys(ObfuscationKeys keys);

}  // namespace core
