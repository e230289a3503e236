/*
 * Checks the texts that the convertible bond pages put behind their commands, and the small rules
 * around the edits that feed them. Expected command texts are compared whole, so pair order, key
 * spelling and the leading blank are all fixed here. Hostile inputs, such as values holding a
 * blank or "=", run beside plain ones to show that no value can add a pair of its own.
 */
#include <gtest/gtest.h>

#include "bond/analytics/uZrCBACommands.h"
#include "testkit/NumberTexts.h"

namespace bond::analytics {
namespace {

// A pricing edit left holding a text is a number exactly when the shared
// table says so (its separators aside).
TEST(CBACommands, APricingEditLeftReadsNumbersAsTheSharedTableSays) {
    for (const testkit::TNumberText& c : testkit::kNumberTexts) {
        // Texts with a comma are left out because the edits accept grouping commas on their own
        // terms: below, " 1,234.5 " reads as a number and "1.2,3" does not.
        if (c.text.find(',') == std::string_view::npos) {
            // Compared against NotNumber rather than Normal, since a negative entry is a number
            // too.
            EXPECT_EQ(CBAPricingExitState(c.text) != TCBAEditState::NotNumber, c.value.has_value())
                << "'" << c.text << "'";
        }
    }
    EXPECT_EQ(CBAPricingExitState(" 1,234.5 "), TCBAEditState::Normal);
    EXPECT_EQ(CBAPricingExitState("1.2,3"), TCBAEditState::NotNumber);
}

TEST(CBACommands, EditStatesWhileTypingAndOnLeaving) {
    using S = TCBAEditState;
    // The empty text is the one row where the two states differ: a box cleared while typing is
    // still fine, but leaving it empty is not.
    const struct {
        const char* text;
        S typing, leaving;
    } cases[] = {
        {"", S::Normal, S::NotNumber},       {"12.5", S::Normal, S::Normal},    {"-3", S::Negative, S::Negative},
        {"abc", S::NotNumber, S::NotNumber}, {"-", S::NotNumber, S::NotNumber}, {"1,000", S::Normal, S::Normal},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CBAPricingEditState(c.text), c.typing) << c.text;
        EXPECT_EQ(CBAPricingExitState(c.text), c.leaving) << c.text;
    }
    // A read-only edit always takes the service's proposal; an editable one
    // only while untouched and unfocused.
    EXPECT_TRUE(CBAAcceptsProposal(true, 1, true));
    EXPECT_TRUE(CBAAcceptsProposal(false, 0, false));
    EXPECT_FALSE(CBAAcceptsProposal(false, 1, false));
    EXPECT_FALSE(CBAAcceptsProposal(false, 0, true));
}

TEST(CBACommands, TheCheckBeforePricingStopsAtTheFirstRedEditTheModelCaresAbout) {
    // The flags pile up in this one record, so each later result also shows that a lower edit
    // number wins over those already red.
    TCBAPricingCheck c;
    EXPECT_EQ(CBAFirstFailingEdit(c), -1);
    // Editable is not set here, yet 5 is expected: an edit counts as editable by default.
    c.DiscountRate.Red = true;
    EXPECT_EQ(CBAFirstFailingEdit(c), 5);
    c.ZhengLin = true;
    EXPECT_EQ(CBAFirstFailingEdit(c), -1) << "the Zheng Lin model has no discount rate";
    c.Volatility = {true, false};
    EXPECT_EQ(CBAFirstFailingEdit(c), -1) << "a read-only edit filled by the service";
    c.Volatility.Editable = true;
    EXPECT_EQ(CBAFirstFailingEdit(c), 3);
    c.StockPrice.Red = true;
    EXPECT_EQ(CBAFirstFailingEdit(c), 2);
    c.Code.Red = true;
    EXPECT_EQ(CBAFirstFailingEdit(c), 0);
}

TEST(CBACommands, PricingSendsParsedNumbersAndEmptyForWhatIsNone) {
    TCBAPricingInputs in{"7.25", "9.1", "31.5", "2.25", "4", "110003.SH", "2.5"};
    EXPECT_EQ(CBAPricingParams(in),
              " conversionPrice=7.25 stockPrice0=9.1 volatility=31.5 riskFree=2.25 discountRate=4 "
              "zelmCode=110003.SH remainYear=2.5");
    // rfind with position 0 matches at the very start or not at all, so this tests that the model
    // pair comes first.
    EXPECT_EQ(CBASigmaParams(true, in).rfind(" model=1 conversionPrice=7.25", 0), 0u);
    EXPECT_EQ(CBASigmaParams(false, in).rfind(" model=0 ", 0), 0u);
    // The Zheng Lin model's hidden, invalid discount rate, a typed blank and
    // "=", a negative price and a code that would add a pair: all empty.
    in = {"1 x=2", "-3", "1,000.50", "a=b", "zz", "110003.SH fake=1", "3年"};
    EXPECT_EQ(CBAPricingParams(in),
              " conversionPrice= stockPrice0= volatility=1000.5 riskFree= discountRate= zelmCode= remainYear=");
    EXPECT_EQ(CBAConditionParams("110003.SH"), " zelmcode=110003.SH");
    // An index of 0 is sent as a number and does not turn into an empty value.
    EXPECT_EQ(CBAParameterParams(0, 0, "110003.SH"), " volatility=0 riskFree=0 zelmCode=110003.SH");
    EXPECT_EQ(CBAParameterParams(1, 2, "x y"), " volatility=1 riskFree=2 zelmCode=");
}

TEST(CBACommands, CalculatorDefaultsWhatIsNoNumber) {
    TCBACalcInputs in{"110003.SH", 2, 20100504, "10", "", "", "-"};
    // Blank prices become -1 while the rate "-" becomes 0, so each field has its own default.
    EXPECT_EQ(CBACalcParams(in),
              " zelmCode=110003.SH curveIndex=2 reportDate=20100504 BP=10 covertPrice=-1 stockPrice=-1 rate=0");
    // The yield method: the "-" of the curve shift is no number.
    in = {"110003.SH", 0, 20100504, "-", "105.5", "1,234", "3.5"};
    EXPECT_EQ(CBACalcParams(in),
              " zelmCode=110003.SH curveIndex=0 reportDate=20100504 BP=0 covertPrice=105.5 stockPrice=1234 rate=3.5");
    in.ZelmCode = "  ";
    EXPECT_EQ(CBACalcParams(in), "") << "a blank code sends the configured command alone";
    in.ZelmCode = "110003.SH BP=99";
    EXPECT_EQ(CBACalcParams(in), "");
    in = {"110003.SH", 0, 20100504, "1 rate=9", "x", "y", "2=3"};
    // Both "1 rate=9" and "2=3" fail as numbers and fall back to 0, leaving the single pair
    // rate=0.
    EXPECT_EQ(CBACalcParams(in).find("rate=9"), std::string::npos);
}

TEST(CBACommands, CalculatorChangeRuleAndEarliestDay) {
    EXPECT_TRUE(CBACalcChangeDue("", "110003.SH", "110003.SH"));
    EXPECT_FALSE(CBACalcChangeDue("10", "10", "110003.SH")) << "unchanged";
    EXPECT_FALSE(CBACalcChangeDue("10", "", "110003.SH")) << "emptied";
    EXPECT_FALSE(CBACalcChangeDue("10", "11", " ")) << "no code";
    // One day before the earliest is lifted to it; the limit itself and later days pass unchanged.
    EXPECT_EQ(CBAClampAnalyseDay(19891231), 19900101);
    EXPECT_EQ(CBAClampAnalyseDay(19900101), 19900101);
    EXPECT_EQ(CBAClampAnalyseDay(20100504), 20100504);
}

}  // namespace
}  // namespace bond::analytics
