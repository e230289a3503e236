/*
 * Compares the algorithms with fixed vectors from the standards, then checks round trips and
 * refusals. The vectors matter because a round trip alone passes even when both directions share
 * the same mistake. The refusal cases change one input at a time, so a failure points to the part
 * that was not checked. Output strings are reused between calls, which lets some tests see whether
 * old content is cleared or kept.
 */
#include "outside/NimraAlgorithm/NimraAlgorithm.h"

#include <gtest/gtest.h>

#include "testkit/Hex.h"

using testkit::fromHex;
namespace na = NimraAlgorithm;

// Published test vectors pin each primitive to the standard, so client and
// server cannot agree on a wrong construction.
TEST(NimraAlgorithm, X25519MatchesRfc7748) {
    const std::string alicePriv = fromHex("77076d0a7318a57d3c16c17251b26645df4c2f87ebc0992ab177fba51db92c2a");
    const std::string bobPub = fromHex("de9edb7d7b7dc1b4d35b61c2ece435373f8343c85b78674dadfc7e146f882b4f");
    std::string shared;
    ASSERT_TRUE(na::x25519Shared(alicePriv, bobPub, shared));
    EXPECT_EQ(shared, fromHex("4a5d9d5ba4ce2de1728e3bf480350f25e07e21c947d19e3376f09b3c1e161742"));

    // A low-order peer key (all zero) gives no secret; wrong lengths fail.
    EXPECT_FALSE(na::x25519Shared(alicePriv, std::string(32, '\0'), shared));
    // 31 bytes, one short of a key.
    EXPECT_FALSE(na::x25519Shared(alicePriv, bobPub.substr(1), shared));

    std::string aPriv, aPub, bPriv, bPub, s1, s2;
    ASSERT_TRUE(na::x25519Generate(aPriv, aPub));
    ASSERT_TRUE(na::x25519Generate(bPriv, bPub));
    ASSERT_TRUE(na::x25519Shared(aPriv, bPub, s1));
    ASSERT_TRUE(na::x25519Shared(bPriv, aPub, s2));
    // Each side combined its own private key with the other's public key, so equality shows that
    // generated pairs work together.
    EXPECT_EQ(s1, s2);
}

TEST(NimraAlgorithm, HkdfMatchesRfc5869) {
    std::string okm;
    // 42 bytes need two SHA-256 blocks, 32 and 10, so the expansion beyond the first block is
    // covered as well.
    ASSERT_TRUE(na::hkdfSha256(fromHex("000102030405060708090a0b0c"), std::string(22, '\x0b'),
                               fromHex("f0f1f2f3f4f5f6f7f8f9"), 42, okm));
    EXPECT_EQ(okm, fromHex("3cb25f25faacd57a90434f64d0362f2a2d2d0a90cf1a5a4c5db02d56ecc4c5bf34007208d5b887185865"));
}

TEST(NimraAlgorithm, AesGcmVectorsAndTampering) {
    const std::string key(16, '\0'), nonce(12, '\0');
    std::string sealed;
    ASSERT_TRUE(na::aes128GcmSeal(key, nonce, "", "", sealed));
    // With no plaintext the output is the 16-byte tag alone.
    EXPECT_EQ(sealed, fromHex("58e2fccefa7e3061367f1d57a4e7455a"));
    ASSERT_TRUE(na::aes128GcmSeal(key, nonce, "", std::string(16, '\0'), sealed));
    // One 16-byte block gives 32 bytes: the ciphertext followed by the tag.
    EXPECT_EQ(sealed, fromHex("0388dace60b6a392f328c2b971b2fe78ab6e47d42cec13bdf53a67b21257bddf"));

    const std::string k = fromHex("000102030405060708090a0b0c0d0e0f");
    const std::string n = fromHex("000000010000000000000007");
    ASSERT_TRUE(na::aes128GcmSeal(k, n, "aad", "hello body", sealed));
    std::string plain;
    ASSERT_TRUE(na::aes128GcmOpen(k, n, "aad", sealed, plain));
    EXPECT_EQ(plain, "hello body");

    struct Case {
        const char* what;
        std::string key, nonce, aad, sealed;
    };
    std::string flipped = sealed;
    // "hello body" is 10 bytes, so offset 3 lies in the ciphertext, while the last byte changed
    // below belongs to the tag.
    flipped[3] ^= 1;
    std::string badTag = sealed;
    badTag.back() ^= 0x80;
    const Case cases[] = {
        {"ciphertext byte", k, n, "aad", flipped},
        {"tag byte", k, n, "aad", badTag},
        {"other aad", k, n, "aaD", sealed},
        {"other nonce", k, fromHex("000000020000000000000007"), "aad", sealed},
        {"other key", std::string(16, '\1'), n, "aad", sealed},
        {"shorter than a tag", k, n, "aad", sealed.substr(0, 15)},
        {"short key", k.substr(1), n, "aad", sealed},
    };
    for (const Case& c : cases) {
        // Filled beforehand, so finding it empty proves that the call cleared it, also in the
        // cases refused for their length.
        plain = "x";
        EXPECT_FALSE(na::aes128GcmOpen(c.key, c.nonce, c.aad, c.sealed, plain)) << c.what;
        EXPECT_TRUE(plain.empty()) << c.what;
    }
}

TEST(NimraAlgorithm, Ed25519MatchesRfc8032AndPemRoundTrip) {
    const std::string priv = fromHex("9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60");
    const std::string pub = fromHex("d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a");
    std::string sig;
    ASSERT_TRUE(na::ed25519Sign(priv, "", sig));
    // Ed25519 signatures are deterministic, so the result can be compared byte for byte.
    EXPECT_EQ(sig,
              fromHex("e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39701cf9b46b"
                      "d25bf5f0595bbe24655141438e7a100b"));
    EXPECT_TRUE(na::ed25519Verify(pub, "", sig));
    EXPECT_FALSE(na::ed25519Verify(pub, "x", sig));
    std::string bad = sig;
    bad[10] ^= 4;
    EXPECT_FALSE(na::ed25519Verify(pub, "", bad));
    // 63 bytes, refused by the length check before any key is loaded.
    EXPECT_FALSE(na::ed25519Verify(pub, "", sig.substr(1)));

    const std::string pem = na::ed25519PublicKeyToPem(pub);
    EXPECT_NE(pem.find("BEGIN PUBLIC KEY"), std::string::npos);
    std::string back;
    ASSERT_TRUE(na::ed25519PublicKeyFromPem(pem, back));
    EXPECT_EQ(back, pub);
    EXPECT_FALSE(na::ed25519PublicKeyFromPem("not a key", back));
    // Half of the text lacks the closing line, so the PEM reader finds no complete block.
    EXPECT_FALSE(na::ed25519PublicKeyFromPem(pem.substr(0, pem.size() / 2), back));
}

TEST(NimraAlgorithm, ZlibRoundTripAndDamage) {
    std::string data(10000, 'a');
    data += "tail";
    std::string packed = data;
    ASSERT_TRUE(na::zlibCompress(packed));
    EXPECT_LT(packed.size(), data.size());
    EXPECT_EQ(static_cast<unsigned char>(packed[0]), 0x78);  // zlib header
    std::string unpacked = packed;
    ASSERT_TRUE(na::zlibDecompress(unpacked));
    EXPECT_EQ(unpacked, data);

    std::string empty;
    // Compressing nothing still yields a stream with header and checksum, which is why it can be
    // decompressed again.
    ASSERT_TRUE(na::zlibCompress(empty));
    ASSERT_TRUE(na::zlibDecompress(empty));
    EXPECT_TRUE(empty.empty());

    // A zlib stream ends in a 4-byte checksum, so this cut leaves the data itself whole. The
    // refusal shows that a stream must be complete, not merely decodable.
    std::string truncated = packed.substr(0, packed.size() - 3);
    EXPECT_FALSE(na::zlibDecompress(truncated));
    EXPECT_EQ(truncated, packed.substr(0, packed.size() - 3));  // untouched on failure
    std::string garbage = "plain text, not deflate";
    // Fails at once, as the first two bytes do not form a valid zlib header.
    EXPECT_FALSE(na::zlibDecompress(garbage));
    std::string trailing = packed + "x";
    EXPECT_FALSE(na::zlibDecompress(trailing));
    std::string limited = packed;
    // The 10004 bytes fit into a single 16384-byte chunk, so this shows that the limit holds even
    // when the stream ends in the first round.
    EXPECT_FALSE(na::zlibDecompress(limited, 1000));  // expansion limit
}
