/*
 * Runs one-line scripts through the array routines and checks the returned numbers or the text of
 * the raised error. The helper floats unpacks a script array into doubles, num reads a single
 * value, and raises looks for a fragment of the message. Together the cases pin down window
 * warm-up, tie-breaking, index bases and what happens at the bounds.
 */
#include <cmath>

#include "screener/libraries/tests/LibraryTest.h"

using namespace screener::libraries::testing;

using ArrayLibrary = LibraryTest;

TEST_F(ArrayLibrary, MovingAverages) {
    // The first window is short, so element one averages only itself.
    EXPECT_EQ(floats("Result := MA([1, 2, 3, 4], 2)"), (std::vector<double>{1, 1.5, 2.5, 3.5}));
    // The weight is 2 / (3 + 1) = 0.5, giving 1 and then 1.5.
    EXPECT_EQ(floats("Result := EMA([1, 2], 3)"), (std::vector<double>{1, 1.5}));
    EXPECT_EQ(floats("Result := DMA([2, 4], 0.5)"), (std::vector<double>{2, 3}));
    // The step is (1 * 4 + 3 * 2) / 4 = 2.5.
    EXPECT_EQ(floats("Result := SMA([2, 4], 4, 1)"), (std::vector<double>{2, 2.5}));
    EXPECT_TRUE(raises("Result := DMA([2, 4], 1)", "A must less than 1. while computing DMA"));
    EXPECT_TRUE(raises("Result := MA([2, 4], 0)", "division by zero"));
}

TEST_F(ArrayLibrary, Statistics) {
    // The squared deviations from 2.5 sum to 5; Vari divides by n - 1 = 3, VarP by 4.
    EXPECT_NEAR(num("Result := Vari([1, 2, 3, 4])"), 5.0 / 3, 1e-12);
    EXPECT_DOUBLE_EQ(num("Result := VarP([1, 2, 3, 4])"), 1.25);
    EXPECT_DOUBLE_EQ(num("Result := DEVSQ([1, 2, 3, 4])"), 5);
    EXPECT_DOUBLE_EQ(num("Result := AveDev([1, 2, 3, 4])"), 1);
    EXPECT_DOUBLE_EQ(num("Result := StdDevP([1, 2, 3, 4])"), std::sqrt(1.25));
    EXPECT_DOUBLE_EQ(num("Result := Max([3, 7, 7])"), 7);
    // Positions count from 1 and the first of equal values wins.
    EXPECT_EQ(num("Result := MaxIndex([3, 7, 7])"), 2);
    EXPECT_EQ(num("Result := MinIndex([5, 1, 1])"), 2);
    EXPECT_DOUBLE_EQ(num("Result := Sum([1, 2, 3.5])"), 6.5);
    EXPECT_DOUBLE_EQ(num("Result := Mean([1, 2, 3])"), 2);
    EXPECT_TRUE(raises("Result := Vari([1])", "division by zero"));
}

TEST_F(ArrayLibrary, ElementWiseAndCopies) {
    // The second array sets the result length, so a shorter first array raises below.
    EXPECT_EQ(floats("Result := ArrayAdd([1, 2, 3], [1, 2])"), (std::vector<double>{2, 4}));
    EXPECT_EQ(floats("Result := ArrayAdd([1, 2], 10)"), (std::vector<double>{11, 12}));
    EXPECT_EQ(floats("Result := ArrayAdd(10, [1, 2])"), (std::vector<double>{11, 12}));
    EXPECT_TRUE(raises("Result := ArrayAdd(1, 2)", "two argument must have at least one array!"));
    EXPECT_TRUE(raises("Result := ArrayAdd([1], [1, 2])", "out of bounds"));
    EXPECT_EQ(floats("Result := ArrayCopy([1, 2, 3], 2, 100)"), (std::vector<double>{2, 3}));
    EXPECT_TRUE(floats("Result := ArrayCopy([1, 2, 3], 5, 1)").empty());
    EXPECT_EQ(floats("Result := ArrayRightCopy([1, 2, 3], 10)"), (std::vector<double>{1, 2, 3}));
    EXPECT_TRUE(raises("Result := ArrayCopy([1, 2, 3], 0, 1)", "Array Copy out of Bounds!"));
}

TEST_F(ArrayLibrary, CreationAndAccess) {
    EXPECT_EQ(num("a := Array(5); Result := Hi(a)"), 5);
    EXPECT_EQ(num("a := Array(5); Result := Lo(a)"), 1);
    // SetArray counts from 1, GetArrayValue from 0.
    EXPECT_EQ(num("a := Array(3); SetArray(a, 1, 7); Result := GetArrayValue(a, [0])"), 7);
    EXPECT_EQ(num("a := ArrayCreate([2, 3]); SetArrayValue(a, 4, [1, 2]); Result := GetArrayValue(a, [1, 2]) + "
                  "VarArrayHighBound(a, 2)"),
              6);
    EXPECT_EQ(num("a := VarArrayCreate([1, 3], varInteger); Result := VarArrayLowBound(a, 1)"), 1);
    EXPECT_TRUE(raises("Result := GetArrayValue([1], 0)", "Invalid array dimension"));
    EXPECT_TRUE(run("a := Array(1); SetArrayValue(a, Null, [0]); Result := GetArrayValue(a, [0])").isEmpty());
}
