/*
 * Checks a registry that reaches classes, properties and methods by name at run time. The fixture
 * fills it through builders, and each test then passes live objects to it: the text from
 * ClassName() leads to an entry, the entry finds the property, and the accessors registered there
 * read or write the object. Integers, Booleans and enumeration members are all passed in as
 * std::int64_t. A class is registered after the base it names, because the base must already be
 * there to be found.
 */
#include "core/rtti/PublishedClass.h"

#include "core/contracts/ZrExceptions.h"

#include <gtest/gtest.h>

#include "testkit/AffinityProbe.h"

#include <cstdint>
#include <string>
#include <thread>

namespace {

using namespace core::rtti;

enum class TShape { Box, Round, Star };

class TBase : public TPublished {
public:
    std::string_view ClassName() const override { return "TBase"; }
    std::uint32_t ID() const { return id_; }
    void SetID(std::uint32_t v) { id_ = v; }
    bool Visible() const { return visible_; }
    void SetVisible(bool v) { visible_ = v; }
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& v) { caption_ = v; }
    // Published without a setter, which is what makes the property read only in the refusal test.
    int Area() const { return 12; }

private:
    std::uint32_t id_ = 0;
    bool visible_ = false;
    std::string caption_;
};

class TDerived : public TBase {
public:
    std::string_view ClassName() const override { return "TDerived"; }
    TShape Shape() const { return shape_; }
    void SetShape(TShape v) { shape_ = v; }
    double Ratio() const { return ratio_; }
    void SetRatio(double v) { ratio_ = v; }
    // Refuses what it cannot take, as widget setters do.
    void SetCaptionChecked(const std::string& v) {
        // The check comes before the store, so a refused text leaves the old caption in place.
        if (v.empty())
            throw EConvertError("empty caption");
        SetCaption(v);
    }

private:
    TShape shape_ = TShape::Box;
    double ratio_ = 0;
};

// A class registered under another's name must not reach that class's entries.
class TStranger : public TPublished {
public:
    std::string_view ClassName() const override { return "TDerived"; }
};

struct Registry : ::testing::Test {
    TPublishedRegistry reg;
    void SetUp() override {
        TClassBuilder<TBase>(reg.Register("TBase"))
            .Integer("ID", &TBase::ID, &TBase::SetID)
            .Boolean("Visible", &TBase::Visible, &TBase::SetVisible)
            .String("Caption", &TBase::Caption, &TBase::SetCaption)
            .Integer("Area", &TBase::Area);
        // Caption is registered again here with the checking setter, so a write by name to a
        // TDerived goes through SetCaptionChecked and not through the plain setter of TBase.
        TClassBuilder<TDerived>(reg.Register("TDerived", "TBase"))
            .Enumeration("Shape", {"sBox", "sRound", "sStar"}, &TDerived::Shape, &TDerived::SetShape)
            .Float("Ratio", &TDerived::Ratio, &TDerived::SetRatio)
            .String("Caption", &TDerived::Caption, &TDerived::SetCaptionChecked)
            .Method("Scaled", {TTypeKind::tkInteger}, TTypeKind::tkInteger,
                    [](TDerived& d, std::span<const TPropValue> a) {
                        // The id is widened to 64 bits before multiplying, so a large id does not
                        // wrap at 32 bits. With id 7 and argument 3 the result is 21.
                        return std::int64_t(d.ID()) * std::get<std::int64_t>(a[0]);
                    });
    }
};

TEST_F(Registry, NamesMatchWithoutRegardToCaseAndAncestorsAnswerToo) {
    TDerived d;
    const TPublishedClass* c = reg.ClassOf(d);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(reg.Find("tderived"), c);
    EXPECT_TRUE(c->InheritsFrom("TBASE"));
    // A Boolean is published as an enumeration, so there is no kind of its own to test for.
    EXPECT_EQ(c->FindProp("visible")->Kind, TTypeKind::tkEnumeration);
    // The names were given in the order of the enumerators, so a name's position is its value:
    // sBox 0, sRound 1, sStar 2.
    EXPECT_EQ(c->FindProp("SHAPE")->EnumValue("sstar"), 2);
    EXPECT_EQ(c->FindProp("Ratio")->Kind, TTypeKind::tkFloat);
    EXPECT_EQ(c->FindProp("caption")->Kind, TTypeKind::tkUString);
    EXPECT_EQ(c->FindProp("nosuch"), nullptr);
    EXPECT_EQ(reg.Find("TBase")->FindProp("Shape"), nullptr);
    // The derived class's Caption replaces the base's; the list has it once per class.
    std::vector<std::string> names;
    for (const TPropInfo* p : c->AllProps())
        names.push_back(p->Name);
    EXPECT_EQ(names, (std::vector<std::string>{"ID", "Visible", "Caption", "Area", "Shape", "Ratio", "Caption"}));
    EXPECT_EQ(c->FindMethod("scaled")->Result, TTypeKind::tkInteger);
}

TEST_F(Registry, SetsAndReadsEachKind) {
    TDerived d;
    // This id is above the largest signed 32-bit number. A path through a signed 32-bit value
    // would read it back as negative; here it must stay 2147483649.
    EXPECT_TRUE(reg.SetProp(d, "id", std::int64_t(0x80000001)));
    EXPECT_TRUE(reg.SetProp(d, "Visible", std::int64_t(1)));
    EXPECT_TRUE(reg.SetProp(d, "Shape", std::int64_t(1)));
    // A Float property takes an integer value too and stores 3 as 3.0.
    EXPECT_TRUE(reg.SetProp(d, "Ratio", std::int64_t(3)));
    EXPECT_TRUE(reg.SetProp(d, "Caption", std::string("quote")));
    EXPECT_EQ(d.ID(), 0x80000001u);
    EXPECT_TRUE(d.Visible());
    EXPECT_EQ(d.Shape(), TShape::Round);
    EXPECT_EQ(d.Ratio(), 3.0);
    EXPECT_EQ(d.Caption(), "quote");
    EXPECT_EQ(reg.GetProp(d, "ID"), TPropValue(std::int64_t(0x80000001)));
    EXPECT_EQ(reg.GetProp(d, "Area"), TPropValue(std::int64_t(12)));
    EXPECT_EQ(reg.GetProp(d, "Caption"), TPropValue(std::string("quote")));
    // GetProp yields the number 1 and EnumName turns it back into the registered name.
    EXPECT_EQ(reg.PropOf(d, "Shape")->EnumName(std::get<std::int64_t>(*reg.GetProp(d, "Shape"))), "sRound");
    EXPECT_EQ(reg.GetProp(d, "nosuch"), std::nullopt);
    // A named variable is needed because the span below points at it as a one-element argument
    // list.
    const TPropValue three = std::int64_t(3);
    d.SetID(7);
    EXPECT_EQ(reg.ClassOf(d)->FindMethod("Scaled")->Invoke(d, std::span(&three, 1)), TPropValue(std::int64_t(21)));
}

TEST_F(Registry, RefusesWhatTheKindOrTheSetterDoesNotTake) {
    TDerived d;
    // Set directly on the object, as a witness that none of the refused writes below gets through.
    d.SetCaption("kept");
    struct Case {
        const char* name;
        TPropValue value;
    } refused[] = {
        {"Area", std::int64_t(1)},      // read only
        {"ID", std::string("5")},       // a text for an integer
        {"Caption", std::int64_t(5)},   // a number for a text
        {"Shape", std::int64_t(3)},     // no such member
        {"Shape", std::int64_t(-1)},    //
        {"Ratio", std::string("1.5")},  //
        {"NoSuch", std::int64_t(0)},    //
        {"Visible", TPropValue()},      // nothing
    };
    for (const Case& c : refused)
        EXPECT_FALSE(reg.SetProp(d, c.name, c.value)) << c.name;
    // An empty string is of the right kind, so it reaches the setter, and the setter's exception
    // passes through SetProp instead of becoming false.
    EXPECT_THROW(reg.SetProp(d, "Caption", std::string()), EConvertError);
    EXPECT_EQ(d.Caption(), "kept");
    EXPECT_EQ(d.Shape(), TShape::Box);

    TStranger s;
    EXPECT_FALSE(reg.SetProp(s, "ID", std::int64_t(1)));
    // The name leads to an entry that does publish ID, so the result holds an empty value, unlike
    // the std::nullopt given for an unknown property.
    EXPECT_EQ(reg.GetProp(s, "ID"), TPropValue());
}

TEST_F(Registry, ABaseMustBeRegisteredFirst) {
    EXPECT_THROW(reg.Register("TOrphan", "TMissing"), EConfigurationError);
    // Registering a known name again, in whatever case, hands back the existing entry and makes no
    // second one.
    EXPECT_EQ(&reg.Register("tbase"), reg.Find("TBase"));
}

#ifndef NDEBUG
TEST_F(Registry, DeathOffTheMainThreadStops) {
    TDerived d;
    const testkit::WithoutAffinityReport bare;
    // Without join() the temporary thread would be destroyed while joinable, and std::terminate
    // would end the process without the expected message.
    EXPECT_DEATH(std::thread([&] { reg.GetProp(d, "ID"); }).join(), "owns this object");
}
#endif

}  // namespace
