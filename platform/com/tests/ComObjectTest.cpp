#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/com/ComObject.h"

namespace platform::com {
namespace {

TEST(ComObject, TextsNeverPassTheCallersBuffer) {
    struct Case {
        std::u16string value;
        int32_t length;
        std::u16string copied;  // what the buffer holds up to its terminator
    };
    const std::u16string pair = u"\U0001F600";  // one character, two units
    for (const Case& c : std::initializer_list<Case>{
             {u"A.SH", 5, u"A.SH"},  // exactly the value and its terminator
             {u"A.SH", 4, u"A.S"},
             {u"A.SH", 1, u""},
             {u"", 3, u""},
             {u"x" + pair, 3, u"x"},  // the pair goes whole or not at all
             {u"x" + pair, 4, u"x" + pair},
             {pair, 2, u""},
         }) {
        char16_t buffer[8];
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        EXPECT_EQ(CopyText(c.value, buffer, c.length), static_cast<int32_t>(c.value.size()));
        EXPECT_EQ(std::u16string(buffer), c.copied);
        for (int i = c.length; i < 8; ++i)
            EXPECT_EQ(buffer[i], u'#') << "unit " << i << " of a buffer of " << c.length;
    }
    char16_t untouched = u'#';
    EXPECT_EQ(CopyText(u"A.SH", &untouched, 0), 4);
    EXPECT_EQ(CopyText(u"A.SH", &untouched, -3), 4);
    EXPECT_EQ(untouched, u'#');
    EXPECT_EQ(CopyText(u"A.SH", nullptr, 10), 4);
}

// A C interface of two slots and an object behind it.
struct ICounter;
struct ICounterVtbl {
    int32_t (*Add)(ICounter* self, int32_t n);
    int32_t (*Get)(ICounter* self);
};
struct ICounter {
    const ICounterVtbl* lpVtbl;
};

class Counter : public ICounter, public RefCounted {
public:
    Counter();
    int32_t Add(int32_t n) {
        if (n < 0)
            throw std::invalid_argument("negative");
        return total += n;
    }
    int32_t Get() const { return total; }
    int32_t total = 0;
};

const ICounterVtbl kCounterVtbl = {
    .Add = &Slot<Counter, &Counter::Add, -1>::call,
    .Get = &Slot<Counter, &Counter::Get, -1>::call,
};
Counter::Counter() : ICounter{&kCounterVtbl} {}

TEST(ComObject, SlotsReachTheObjectAndStopExceptions) {
    auto* counter = new Counter;
    EXPECT_EQ(counter->AddRef(), 1u);
    ICounter* i = counter;
    EXPECT_EQ(i->lpVtbl->Add(i, 2), 2);
    EXPECT_EQ(i->lpVtbl->Add(i, 3), 5);
    EXPECT_EQ(i->lpVtbl->Add(i, -1), -1);  // thrown inside, answered as the failure value
    EXPECT_EQ(i->lpVtbl->Get(i), 5);
    EXPECT_EQ(counter->AddRef(), 2u);
    EXPECT_EQ(counter->Release(), 1u);
    EXPECT_EQ(counter->Release(), 0u);  // deleted (the sanitizers see a leak or a double free otherwise)
}

TEST(ComObject, IdentifiersCompareAsSixteenBytes) {
    const GUID a = {0xD39A1C35, 0x2D3F, 0x4ADF, {0xA5, 0x50, 0xB8, 0x25, 0xB9, 0x30, 0x7E, 0x22}};
    GUID b = a;
    EXPECT_TRUE(IsEqualGUID(&a, &b));
    b.Data4[7] ^= 1;
    EXPECT_FALSE(IsEqualGUID(&a, &b));
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&a);
    EXPECT_EQ(bytes[0], 0x35);  // Data1 in the machine's order
    EXPECT_EQ(bytes[8], 0xA5);
}

}  // namespace
}  // namespace platform::com
