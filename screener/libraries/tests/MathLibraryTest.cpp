/*
 * Covers rounding, powers, finance, by-reference outputs and the floating-point control of the
 * math routines. Scripts run through the fixture and come back as numbers, text or an error
 * message. Control settings a script changes last only for its own run, so one test can make
 * several runs without undoing them. The last test reads the class the scripter registered instead
 * of running scripts.
 */
#include <algorithm>
#include <cfenv>
#include <cmath>

#include "screener/libraries/tests/LibraryTest.h"

using namespace screener::libraries::testing;

using MathLibrary = LibraryTest;

// RoundTo sends ties to the even neighbour (2.5 to 2, 3.5 to 4), while SimpleRoundTo sends them
// away from zero. The second argument is a power of ten: -2 keeps two decimals and 2 rounds to
// hundreds. In the payment routines money paid and money received have opposite signs, so ten
// payments of -100 at rate 0 grow to 1000. NPV discounts the first amount only with ptEndOfPeriod.
TEST_F(MathLibrary, Values) {
    struct Case {
        const char* script;
        double expected;
    } cases[] = {
        {"Result := RoundTo(1234.5678, -2)", 1234.57},
        {"Result := RoundTo(2.5, 0)", 2},
        {"Result := RoundTo(3.5, 0)", 4},
        {"Result := SimpleRoundTo(-2.5, 0)", -3},
        {"Result := SimpleRoundTo(2.5, 0)", 3},
        {"Result := SimpleRoundTo(1234.5678, 2)", 1200},
        {"Result := Power(-8, 3)", -512},
        {"Result := Power(0, 0) + IntPower(0, 0)", 2},
        {"Result := Power(0, 0.5)", 0},
        {"Result := Ceil(-0.5)", 0},
        {"Result := Floor(-0.5)", -1},
        {"Result := Floor(2)", 2},
        {"Result := FV(0, 10, -100, 0, ptEndOfPeriod)", 1000},
        {"Result := PMT(0, 10, 1000, 0, ptEndOfPeriod)", -100},
        {"Result := NPV(0.1, [100, 100], ptEndOfPeriod)", 100 / 1.1 + 100 / 1.21},
        {"Result := NPV(0.1, [100, 100], ptStartOfPeriod)", 100 + 100 / 1.1},
        {"Result := ArcCot(0)", M_PI / 2},
        {"Result := ArcSecH(1)", 0},
        {"Result := RandomRange(5, 5)", 5},
        {"Result := Hypot(3, 4)", 5},
        {"Result := RadToDeg(ArcCos(-1))", 180},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(num(c.script), c.expected, 1e-9) << c.script;
    EXPECT_TRUE(std::isinf(num("Result := ArcTanh(1)")));
    // The bounds may come in either order; the lower one can be drawn and the upper one cannot,
    // hence 1 to 9. Several draws are made because one could pass by chance.
    for (int i = 0; i < 20; ++i) {
        const double r = num("Result := RandomRange(10, 1)");
        EXPECT_TRUE(r >= 1 && r <= 9) << r;
    }
}

TEST_F(MathLibrary, ByReferenceResults) {
    EXPECT_EQ(text("q := 0; r := 0; DivMod(7, 2, q, r); Result := IntToStr(q) + ',' + IntToStr(r)"), "3,1");
    // The division fails before either output is written, so both keep their 9.
    EXPECT_EQ(text("q := 9; r := 9; try DivMod(7, 0, q, r) except end; Result := IntToStr(q) + IntToStr(r)"), "99");
    EXPECT_TRUE(raises("q := 0; r := 0; DivMod(7, 0, q, r)", "Division by zero"));
    // 8 is 0.5 * 2^4: the mantissa lies in [0.5, 1).
    EXPECT_EQ(text("m := 0; e := 0; Frexp(8, m, e); Result := FloatToStr(m) + ',' + IntToStr(e)"), "0.5,4");
    EXPECT_EQ(text("s := 0; c := 0; SinCos(0, s, c); Result := FloatToStr(s) + ',' + FloatToStr(c)"), "0,1");
}

TEST_F(MathLibrary, ErrorsOfTheFinancialRoutines) {
    EXPECT_TRUE(raises("Result := RoundTo(1, 21)", "Invalid argument"));
    // Periods count from 1, so period 0 is an error that names the routine.
    EXPECT_TRUE(raises("Result := IPMT(0.1, 0, 5, 100, 0, 0)", "InterestPayment"));
    EXPECT_TRUE(raises("Result := SLN(10, 1, 0)", "SLNDepreciation"));
    EXPECT_TRUE(raises("Result := IRR(0.1, [0, 0])", "InternalRateOfReturn"));
    // With all flows of one sign there is no rate to find, and the result is -1 whatever the
    // guess; flows that are all zero raise instead.
    EXPECT_EQ(num("Result := IRR(0.1, [1, 2])"), -1);
    EXPECT_EQ(num("Result := IRR(-5, [-1, -2])"), -1);
    EXPECT_NEAR(num("Result := IRR(0.1, [-100, 110])"), 0.1, 1e-12);
    // These checks feed a PMT result back into the inverse routine. The payment-timing argument
    // has to be the same in both calls, or the original value does not come back.
    EXPECT_NEAR(num("Result := InterestRate(10, PMT(0.1, 10, 1000, 0, 0), 1000, 0, 0)"), 0.1, 1e-12);
    EXPECT_NEAR(num("Result := NPER(0.1, PMT(0.1, 10, 1000, 0, 1), 1000, 0, 1)"), 10, 1e-9);
    EXPECT_NEAR(num("Result := PV(0.1, 10, PMT(0.1, 10, 1000, 0, 0), 0, 0)"), 1000, 1e-9);
    // Interest and principal parts of one period add up to the payment: about -10 - 47.62 =
    // -57.62.
    EXPECT_NEAR(num("Result := IPMT(0.1, 1, 2, 100, 0, 0) + PPMT(0.1, 1, 2, 100, 0, 0) - PMT(0.1, 2, 100, 0, 0)"), 0,
                1e-12);
}

TEST_F(MathLibrary, FloatingPointControl) {
    // Unmasked by default: the division error; masked: an infinity.
    EXPECT_TRUE(raises("Result := Cotan(0)", "Floating point division by zero"));
    EXPECT_TRUE(raises("Result := Power(-8, 0.5)", "Invalid floating point operation"));
    EXPECT_TRUE(std::isinf(num("SetExceptionMask(63); Result := Cotan(0)")));
    // The run restored the mask: the next run raises again.
    EXPECT_TRUE(raises("Result := Cotan(0)", "Floating point division by zero"));
    // Setting a mask returns the previous one, 50 by default, and the extra bit 64 is dropped, so
    // 63 is read back.
    EXPECT_EQ(num("p := SetExceptionMask(63 + 64); Result := p * 100 + GetExceptionMask"), 50 * 100 + 63);
    EXPECT_EQ(num("SetRoundMode(3); Result := GetRoundMode"), 3);
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);                       // restored at the end of the run
    EXPECT_EQ(num("SetRoundMode(1); Result := RoundTo(2.5, 0)"), 2);  // RoundTo always goes to the nearest
    EXPECT_EQ(num("SetPrecisionMode(2); Result := GetPrecisionMode"), 2);
    // A masked division leaves its exception pending. ClearExceptions(True) raises it once the
    // mask allows; ClearExceptions(False) discards it, so the True call after it finds nothing.
    EXPECT_TRUE(raises("SetExceptionMask(63); x := Cotan(0); SetExceptionMask(50); ClearExceptions(True)",
                       "Floating point division by zero"));
    EXPECT_EQ(messageOf("SetExceptionMask(63); x := Cotan(0); SetExceptionMask(50); ClearExceptions(False); "
                        "ClearExceptions(True)"),
              "");
}

TEST_F(MathLibrary, RegistersInOrderWithVarMasks) {
    TQEClass* c = s.ClassByName("TQEMathLibrary");
    ASSERT_NE(c, nullptr);
    ASSERT_NE(s.ClassByName("EInvalidArgument"), nullptr);
    std::vector<std::string> names;
    // Its own routines, after the copies it inherited from TObject.
    for (std::int32_t i = 0; i < c->Methods().Count(); ++i)
        if (c->Methods()[i].Name != u"Create" && c->Methods()[i].Name != u"Free")
            names.push_back(U8(c->Methods()[i].Name));
    const std::vector<std::string> head = {"ArcCos", "ArcSin", "ArcTan2",  "SinCos", "Tan",
                                           "Cotan",  "Secant", "Cosecant", "Hypot",  "RadToDeg"};
    // Stops the test here, since the range built next would run past the end of a shorter list.
    ASSERT_GT(names.size(), head.size());
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + static_cast<long>(head.size())), head);
    // A missing name yields names.size(), so two missing names cannot pass for neighbours.
    auto at = [&](const char* n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
    EXPECT_EQ(at("Cot"), at("CycleToGrad") + 1);
    EXPECT_EQ(at("FutureValue"), at("FV") + 1);  // the short name first
    EXPECT_EQ(at("ClearExceptions"), static_cast<long>(names.size()) - 1);
    // Bit i stands for argument i, counted from 0: arguments 1 and 2 of SinCos are written back,
    // and arguments 2 and 3 of DivMod.
    EXPECT_EQ(c->MethodByName(u"SinCos")->ByRefArgMask, 0b110);
    EXPECT_EQ(c->MethodByName(u"Frexp")->ByRefArgMask, 0b110);
    EXPECT_EQ(c->MethodByName(u"DivMod")->ByRefArgMask, 0b1100);
    EXPECT_EQ(c->MethodByName(u"GetRoundMode")->ResultDataType, tkEnumeration);
}
