/*
 * Pins the text forms, byte layouts, limits and lifetime rules that the base library promises its
 * callers. The serializer tests write to a memory stream, compare the raw bytes and read them
 * back, so a change of layout shows even when writer and reader still agree. The singleton tests
 * use a private repository where identity alone matters and the process-wide one where the factory
 * is under test; instances in the latter stay alive from one test to the next. The currency test
 * drives one table from file text through lookups, ratios and updates, so its later checks depend
 * on the earlier steps.
 */
#include <gtest/gtest.h>

#include "core/base/FunctionKeys.h"
#include "core/base/ZrBinarySerializer.h"
#include "core/base/ZrCurrency.h"
#include "core/base/ZrInterfacedObject.h"
#include "core/base/ZrSingleton.h"
#include "core/contracts/ZrExceptions.h"
#include "platform/text/Text.h"
#include "testkit/Hex.h"

namespace {

using S = TZrBinarySerializer;

// Layouts, command tables and page short keys all read and write F-keys so.
TEST(FunctionKeys, TextAndVirtualKeyCodeBothWays) {
    struct Case {
        const char* text;
        std::uint16_t code;
    };
    for (const Case& c : std::initializer_list<Case>{{"F1", 0x70}, {"F9", 0x78}, {"F12", 0x7B}}) {
        EXPECT_EQ(core::FunctionKeyCode(c.text), c.code) << c.text;
        EXPECT_EQ(core::FunctionKeyText(c.code), c.text) << c.code;
    }
    // Near misses answer 0: numbers outside 1 to 12, a lower-case f, a leading zero, a leading
    // blank, a missing letter.
    for (const char* text : {"", "F0", "F13", "f1", "F01", " F1", "1"})
        EXPECT_EQ(core::FunctionKeyCode(text), 0) << text;
    // 0x6F and 0x7C lie just outside the range 0x70 to 0x7B of F1 to F12.
    for (std::uint16_t code : {0x6F, 0x7C, 0x00, 0x46})
        EXPECT_EQ(core::FunctionKeyText(code), "") << code;
}

TEST(BinarySerializer, Encodings) {
    TZrMemoryStream s;
    S::WriteByte(s, 0xAB);
    S::WriteBool(s, true);
    S::WriteBool(s, false);
    // Integers take four bytes, lowest first: 0x01020304 gives 04 03 02 01, and -2 gives FE FF FF
    // FF.
    S::WriteInteger(s, 0x01020304);
    S::WriteInteger(s, -2);
    // A string is a two-byte length, lowest byte first, then its bytes in the Chinese code page.
    // The length counts bytes, not characters: the one character here gives 02 00 D6 D0.
    S::WriteString(s, "");
    S::WriteString(s, "中");
    S::WriteString(s, "A");
    EXPECT_EQ(testkit::toHex(s.Bytes()), "AB 01 00 04 03 02 01 FE FF FF FF 00 00 02 00 D6 D0 01 00 41");

    // The stream holds no type marks, so the reads must follow the order of the writes.
    s.SetPosition(0);
    EXPECT_EQ(S::ReadByte(s), 0xAB);
    EXPECT_TRUE(S::ReadBool(s));
    EXPECT_FALSE(S::ReadBool(s));
    EXPECT_EQ(S::ReadInteger(s), 0x01020304);
    EXPECT_EQ(S::ReadInteger(s), -2);
    EXPECT_EQ(S::ReadString(s), "");
    EXPECT_EQ(S::ReadString(s), "中");
    EXPECT_EQ(S::ReadString(s), "A");
    EXPECT_THROW(S::ReadByte(s), EReadError);
}

TEST(BinarySerializer, ShortDataAndLimits) {
    TZrMemoryStream b(testkit::fromHex("02"));
    EXPECT_FALSE(S::ReadBool(b));  // only the value 1 is true
    TZrMemoryStream shortInt(testkit::fromHex("01 02 03"));
    EXPECT_THROW(S::ReadInteger(shortInt), EReadError);
    // A failed integer read consumes nothing: the three bytes are still ahead.
    EXPECT_EQ(shortInt.Position(), 0u);
    // The length says 5 but two bytes follow.
    TZrMemoryStream shortText(testkit::fromHex("05 00 41 42"));
    EXPECT_THROW(S::ReadString(shortText), EReadError);
    TZrMemoryStream big;
    // The length field has 16 bits, so 65535 bytes is the longest string. The final size, 65535 +
    // 2, also shows that the refused write left no bytes behind.
    EXPECT_THROW(S::WriteString(big, std::string(65536, 'x')), EWriteError);
    S::WriteString(big, std::string(65535, 'x'));
    EXPECT_EQ(big.Size(), 65537u);
}

struct One : TZrBaseSingleton {};
// Derived from One, to show that the repository keys on the exact class and does not hand out a
// Two for a One.
struct Two : One {};

TEST(Singletons, OneInstancePerExactClass) {
    TZrSingletonRepository repo;
    One* a = repo.CreateInstance<One>();
    EXPECT_EQ(repo.CreateInstance<One>(), a);
    Two* b = repo.CreateInstance<Two>();
    EXPECT_NE(static_cast<One*>(b), a);
    EXPECT_EQ(TZrSingletonFactory::CreateInstance<One>(), TZrSingletonFactory::CreateInstance<One>());
}

// A singleton whose constructor asks for another one (it hung).
struct Needs : TZrBaseSingleton {
    Needs() : one(TZrSingletonFactory::CreateInstance<One>()) {}
    One* one;
};

TEST(Singletons, AConstructorMayAskForAnotherSingleton) {
    // The repository's lock is held while Needs is constructed, and its constructor enters
    // CreateInstance again on the same thread; this works because the lock is recursive.
    Needs* n = TZrSingletonFactory::CreateInstance<Needs>();
    EXPECT_EQ(n->one, TZrSingletonFactory::CreateInstance<One>());
}

// The guard is one static for the whole process, so these counts need it to be still undone when
// the test starts.
TEST(Singletons, InitializeOnceRetriesAfterAFailure) {
    int calls = 0;
    bool first = InitializeOnce([&] {
        ++calls;
        throw std::runtime_error("no folder");
    });
    EXPECT_FALSE(first);
    EXPECT_TRUE(InitializeOnce([&] { ++calls; }));
    EXPECT_TRUE(InitializeOnce([&] { ++calls; }));
    // The throwing call and the first good one ran; the third was skipped because the guard was
    // done.
    EXPECT_EQ(calls, 2);
}

TEST(InterfacedObject, ReferencesDoNotCount) {
    struct Obj : TZrInterfacedObject {};
    Obj o;
    {
        // The object is on the stack, so a pointer that deleted it on its last release would crash
        // here. The fixed answer 1 shows that no count is kept.
        ZrPtr<IZrUnknown> p(&o);
        EXPECT_EQ(o.AddRef(), 1);
        EXPECT_EQ(o.Release(), 1);
    }
    // still alive: its owner frees it
}

TEST(CurrencyTable, ItemsRatiosAndTheCurrencyFile) {
    // Of the eight lines four stay, at indexes 0 to 3: CNY, USD, HKD and XXX. A rate of 0 is a
    // valid number and keeps its line.
    auto t = TZrCurrencyTable::FromCurrencyFile(
        platform::text::utf8ToCp936("CNY,人民币,1\r\nUSD,美元,7.2\r\nbad line\r\nHKD,港币,0.9\r\nXXX,零,0\r\n"
                                    "AAA,甲,0x10\r\nBBB,乙,inf\r\nCCC,丙,7.2abc\r\n"));
    ASSERT_EQ(t->Count(), 4) << "a rate that is no decimal number leaves its line out";
    EXPECT_EQ(t->GetItem(1)->FCode, "USD");
    EXPECT_EQ(t->GetItem(1)->FNameCN, "美元");
    EXPECT_EQ(t->GetItem(1)->FNameEN, "USD");
    EXPECT_EQ(t->GetItem(-1), nullptr);
    EXPECT_EQ(t->GetItem(4), nullptr);
    // A ratio is the second currency's rate divided by the first's: 7.2 / 1 here, and 0.9 / 7.2 =
    // 0.125 from USD to HKD. Codes match in either case.
    EXPECT_DOUBLE_EQ(t->GetRatio("CNY", "USD"), 7.2);
    EXPECT_DOUBLE_EQ(t->GetRatio("usd", "HKD"), 0.9 / 7.2);
    EXPECT_DOUBLE_EQ(t->GetRatio("usd", "USD"), 1.0);
    // An unknown code answers the neutral ratio 1.
    EXPECT_DOUBLE_EQ(t->GetRatio("EUR", "USD"), 1.0);
    EXPECT_DOUBLE_EQ(t->GetRatio("XXX", "USD"), 1.0);  // no division by zero
    t->SetRatio("CNY", "USD", 7.0);
    // Setting a ratio for an unknown code adds no item, as the lookup of EUR below confirms.
    t->SetRatio("EUR", "USD", 3.0);
    EXPECT_DOUBLE_EQ(t->GetRatio("CNY", "USD"), 7.0);
    EXPECT_EQ(t->IndexOfCode("hkd"), 2);
    EXPECT_EQ(t->GetItemByCode("EUR"), nullptr);
    TZrCurrencyTable empty(2);
    EXPECT_EQ(empty.GetItem(0), nullptr);
    EXPECT_DOUBLE_EQ(empty.GetRatio("A", "B"), 1.0);
}

}  // namespace
