#include <gtest/gtest.h>

#include "core/contracts/ZrExceptions.h"
#include "core/des/Des.h"
#include "core/des/ObfuscationKeys.h"
#include "core/des/uZrEncrypt.h"

using core::TDes;
using core::TZrEncrypt;

TEST(Des, KnownAnswerOfTheStandard) {
    // Key 0123456789ABCDEF, plain text "Now is t", cipher text 3FA40E8A984D4815.
    const std::string key("\x01\x23\x45\x67\x89\xAB\xCD\xEF", 8);
    EXPECT_EQ(TDes::encryptBlock(0x4E6F772069732074ull, key), 0x3FA40E8A984D4815ull);
    EXPECT_EQ(TDes::decryptBlock(0x3FA40E8A984D4815ull, key), 0x4E6F772069732074ull);
    EXPECT_EQ(TDes::EncryStrHex("Now is t", key), "3FA40E8A984D4815");
}

TEST(Des, InfoEncoderWithTheFixedKey) {
    EXPECT_EQ(TZrEncrypt::InfoEncode("abc"), "D96B135CAA6EAE6B");
    EXPECT_EQ(TZrEncrypt::InfoEncodeByKey("abc", "FKOEXM34"), "D96B135CAA6EAE6B");
    EXPECT_EQ(TZrEncrypt::InfoDecodeWithoutKey("D96B135CAA6EAE6B"), "abc");
    EXPECT_EQ(TZrEncrypt::InfoDecode("d96b135caa6eae6b", "FKOEXM34"), "abc");
}

TEST(Des, FixedKeyIsASettingWithTheSameDefault) {
    const core::ObfuscationKeys saved = core::obfuscationKeys();
    core::ObfuscationKeys other = saved;
    other.infoKey = "OTHERKEY";
    core::setObfuscationKeys(other);
    EXPECT_EQ(TZrEncrypt::InfoEncode("abc"), TZrEncrypt::InfoEncodeByKey("abc", "OTHERKEY"));
    core::setObfuscationKeys(saved);
    EXPECT_EQ(TZrEncrypt::InfoEncode("abc"), "D96B135CAA6EAE6B");
}

TEST(Des, PaddingLengthsAndRoundTrip) {
    EXPECT_EQ(TDes::EncryStr("", "k"), "");
    EXPECT_EQ(TDes::EncryStrHex("a", "k").size(), 16u);
    EXPECT_EQ(TDes::EncryStrHex("12345678", "k").size(), 16u);
    EXPECT_EQ(TDes::EncryStrHex("123456789", "k").size(), 32u);
    for (const std::string& s :
         std::vector<std::string>{"x", "12345678", "hello, world", "\xD6\xD0\xCE\xC4", std::string("a\0b", 3)})
        EXPECT_EQ(TDes::DecryStr(TDes::EncryStr(s, "key"), "key"), s);
    EXPECT_THROW(TDes::EncryStr(std::string("ab\0", 3), "key"), Exception);
    // A trailing partial block is ignored on the way back.
    EXPECT_EQ(TDes::DecryStr(TDes::EncryStr("abc", "key") + "xyz", "key"), "abc");
}

TEST(Des, KeysAreZeroExtendedAndCutAtEight) {
    EXPECT_EQ(TDes::EncryStrHex("data", "abc"), TDes::EncryStrHex("data", std::string("abc\0\0\0\0\0", 8)));
    EXPECT_EQ(TDes::EncryStrHex("data", "ABCDEFGHIJKL"), TDes::EncryStrHex("data", "ABCDEFGH"));
    EXPECT_NE(TDes::EncryStrHex("data", "ABCDEFGH"), TDes::EncryStrHex("data", "ABCDEFGX"));
}

TEST(Des, BadHexIsAnError) {
    try {
        TDes::DecryStrHex("0G", "k");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "错误：不是一个有效的16进制字符串G");
    }
    EXPECT_EQ(TZrEncrypt::InfoDecodeWithoutKey("0G"), "");
    EXPECT_THROW(TZrEncrypt::InfoDecode("0G", "k"), EConvertError);
}

TEST(Des, FormAndUrlEncodings) {
    EXPECT_EQ(TZrEncrypt::HTTPEncode("a b1"), "a+b%31");
    EXPECT_EQ(TZrEncrypt::HTTPDecode("a+b%31%%"), "a b1%");
    EXPECT_THROW(TZrEncrypt::HTTPDecode("a%4"), EConvertError);
    EXPECT_THROW(TZrEncrypt::HTTPDecode("a%zz"), EConvertError);
    EXPECT_EQ(TZrEncrypt::EncodeUrlUtf8("\u4E2D"), "%E4%B8%AD");
    EXPECT_EQ(TZrEncrypt::EncodeUrlUtf8("a b"), "a%20b");
    EXPECT_EQ(TZrEncrypt::EncodeUrlUtf8("x=1&y=\u00E9|"), "x=1&y=\u00E9%7C");
    EXPECT_EQ(TZrEncrypt::MD5Encode(""), "1B2M2Y8AsgTpgAmY7PhCfg==");
}
