/*
 * Checks two helpers of the warrant model: which keystrokes a numeric edit takes for a given text
 * and caret, and how a clock time becomes a warrant code.
 */
#include <gtest/gtest.h>

#include <string>

#include "reportcentre/calc/WarrantModel.h"

namespace reportcentre::calc {
namespace {

TEST(WarrantInputs, KeysAndCodes) {
    const struct {
        const char* Text;
        int Caret;
        char Key;
        bool Taken;
    } keys[] = {
        {"1234567890123456789", 19, '\b', false},
        {"1234567890123456789", 0, '1', false},
        {"123456789012345678", 18, '1', true},
        {"1.234", 5, '5', true},
        {"1.2345", 6, '6', false},
        {"1.2345", 1, '6', true},
        {"12", 2, '.', true},
        {"1.2", 3, '.', false},
        {"1234", 1, '.', false},
        {"-12", 0, '.', false},
        {"12", 2, 'a', false},
        {"", 0, '\b', true},
    };
    for (const auto& k : keys)
        EXPECT_EQ(WarrantKeyAllowed(k.Text, k.Caret, k.Key), k.Taken) << k.Text << " " << k.Caret << " " << k.Key;

    // Hour, minute and second take two digits and the last part three, so 5 ends as 005.
    EXPECT_EQ(UserWarrantCode(9, 5, 7, 123), "090507123");
    EXPECT_EQ(UserWarrantCode(23, 59, 59, 5), "235959005");
}

}  // namespace
}  // namespace reportcentre::calc
