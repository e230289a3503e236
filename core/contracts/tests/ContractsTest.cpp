#include <gtest/gtest.h>

#include "core/contracts/ICommand.h"
#include "core/contracts/IContext.h"
#include "core/contracts/IMasterPage.h"
#include "core/contracts/IPublisher.h"
#include "core/contracts/ZrInterface.h"

namespace {

class ICounter : public virtual IZrUnknown {
public:
    virtual int Next() = 0;
};
class INamed : public virtual IZrUnknown {
public:
    virtual std::string Name() = 0;
};

class Both : public TZrRefCounted, public ICounter, public INamed {
public:
    explicit Both(bool& gone) : gone(gone) {}
    ~Both() override { gone = true; }
    int Next() override { return ++n; }
    std::string Name() override { return "both"; }
    bool& gone;
    int n = 0;
};

TEST(ZrPtr, OneCountAcrossInterfacesAndQueries) {
    bool gone = false;
    {
        ZrPtr<ICounter> c = zrMake<Both>(gone);
        ZrPtr<INamed> n = zrQuery<INamed>(c);
        ASSERT_TRUE(n);
        EXPECT_EQ(n->Name(), "both");
        EXPECT_FALSE(zrQuery<IZrContext>(c));
        ZrPtr<IZrUnknown> u = c;
        ZrPtr<ICounter> moved = std::move(c);
        EXPECT_FALSE(c);
        EXPECT_EQ(moved->Next(), 1);
        EXPECT_FALSE(gone);
    }
    EXPECT_TRUE(gone);
}

TEST(ZrPtr, AdoptAndPutHandOverAReferenceOfAnExport) {
    bool gone = false;
    Both* raw = new Both(gone);
    raw->AddRef();  // as an exported function hands it out
    {
        ZrPtr<ICounter> held = ZrPtr<ICounter>::adopt(raw);
        EXPECT_EQ(raw->RefCount(), 1);
        ZrPtr<ICounter> other;
        ICounter** slot = other.put();
        *slot = raw;
        raw->AddRef();
        EXPECT_EQ(raw->RefCount(), 2);
    }
    EXPECT_TRUE(gone);
}

TEST(Contracts, CommandKeysAndRightsRange) {
    EXPECT_EQ(CommandIdKey(2208), "__CI_2208");
    EXPECT_EQ(CommandNameKey("kline"), "__CN_KLINE");
    EXPECT_FALSE(CommandNeedsRights(1000));
    EXPECT_TRUE(CommandNeedsRights(1001));
    EXPECT_TRUE(CommandNeedsRights(29999));
    EXPECT_FALSE(CommandNeedsRights(30000));
}

TEST(Contracts, NewDataReqDefaultsAndBody) {
    auto r = NewDataReq();
    EXPECT_EQ(r->FRequestInterval, -1);
    EXPECT_TRUE(r->FCompressed);
    EXPECT_FALSE(r->FEncrypted);
    EXPECT_EQ(r->FDataType, dtSnapshot);
    r->FPostData = "text";
    EXPECT_EQ(DataReqBody(*r), "text");
    r->FPostStream = "stream";
    EXPECT_EQ(DataReqBody(*r), "stream");
}

TEST(Contracts, SmartInputAnchorsAndSystemKeySlots) {
    struct Case {
        TZrAnchor a;
        TPoint p;
    };
    const Case cases[] = {
        {anTopLeft, {100, 50}}, {anTopRight, {70, 50}}, {anBottomLeft, {100, 30}}, {anBottomRight, {70, 30}}};
    for (const auto& c : cases) {
        TPoint r = AnchoredTopLeft({100, 50}, c.a, 30, 20);
        EXPECT_EQ(r.X, c.p.X);
        EXPECT_EQ(r.Y, c.p.Y);
    }
    EXPECT_EQ(SystemKeyShiftSlot(0), 0);
    EXPECT_EQ(SystemKeyShiftSlot(ssShift), 1);
    EXPECT_EQ(SystemKeyShiftSlot(ssCtrl), 2);
    EXPECT_EQ(SystemKeyShiftSlot(ssAlt), 3);
    EXPECT_EQ(SystemKeyShiftSlot(ssShift | ssCtrl), 4);
    EXPECT_EQ(SystemKeyShiftSlot(ssShift | ssAlt), 5);
    EXPECT_EQ(SystemKeyShiftSlot(ssCtrl | ssAlt), 6);
    EXPECT_EQ(SystemKeyShiftSlot(ssShift | ssCtrl | ssAlt), 7);
    EXPECT_EQ(SystemKeyShiftSlot(ssShift | ssLeft), -1);
}

}  // namespace
