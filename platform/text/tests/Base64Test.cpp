/*
 * Checks Base64 both ways on literal tables: which texts the strict decoder takes or refuses with
 * nullopt, and that encoded bytes come out padded and decode back unchanged.
 */
#include <gtest/gtest.h>

#include "platform/text/Base64.h"

namespace platform::text {
namespace {

TEST(Base64, StrictDecoding) {
    struct Case {
        const char* text;
        std::optional<std::string> bytes;
    };
    const Case cases[] = {
        {"TWFu", "Man"},
        {"TWE=", "Ma"},
        {"TQ==", "M"},
        {"TW\r\nFu TQ==", "ManM"},  // breaks and blanks between characters
        {"", std::nullopt},
        {"TWF", std::nullopt},       // not whole groups
        {"TQ==TWFu", std::nullopt},  // padding before the end
        {"T===", std::nullopt},      // padding too early in the group
        {"TW*u", std::nullopt},      // outside the alphabet
        {"TWE=\n", "Ma"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(base64DecodeStrict(c.text), c.bytes) << c.text;
    const std::string binary = *base64DecodeStrict("AP8A");
    // The length is given because the expected bytes start with a zero, which would end a plain
    // literal.
    EXPECT_EQ(binary, std::string("\x00\xff\x00", 3));
}

TEST(Base64, EncodingPadsTheLastGroupAndDecodesBack) {
    struct Case {
        std::string bytes;
        const char* text;
    };
    const Case cases[] = {
        {"", ""}, {"M", "TQ=="}, {"Ma", "TWE="}, {"Man", "TWFu"}, {std::string("\x00\xff\xfe", 3), "AP/+"}};
    for (const Case& c : cases) {
        EXPECT_EQ(base64Encode(c.bytes), c.text) << c.text;
        // Empty input does not round-trip: it encodes to an empty text, which the strict decoder
        // refuses, as the table above pins.
        if (!c.bytes.empty()) {
            EXPECT_EQ(base64DecodeStrict(base64Encode(c.bytes)), c.bytes) << c.text;
        }
    }
}

}  // namespace
}  // namespace platform::text
