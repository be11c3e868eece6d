/*
 * Checks each vector primitive against a value worked out by hand, then checks that an element's
 * place in the array does not affect its result. A table built with CASE supplies the calls, and
 * ExpectCase runs each of them for several lengths. The tests after the table cover what filled
 * arrays cannot show: overlapping arrays, the order of summation and the sign of zero.
 */
#include <gtest/gtest.h>

#include "restoration/vector_ops.h"
#include "restoration/vector_roots.h"
#include "support/signals.h"

namespace quorel::test {
namespace {

// Each case runs a primitive on arrays filled with a = 3, b = -4, c = 5 and x = 2, where x is the
// output or the accumulator, and names what every element of x must become. It runs again on arrays
// that vary, where each element must become what it would in arrays filled with its own operands.
struct Case {
  const char* call;
  void (*run)(const float* a, const float* b, const float* c, float* x, int n);
  float expected;
};

// The text of the call becomes the label in failure messages. The lambda captures nothing, so it
// converts to a plain function pointer and can use only its own parameters. A case made of two
// calls needs parentheses around both, or the comma between them would split the macro's
// arguments.
#define CASE(call, expected)                                                                      \
  Case {                                                                                          \
#call, []([[maybe_unused]] const float* a, [[maybe_unused]] const float* b,                   \
              [[maybe_unused]] const float* c, float* x, [[maybe_unused]] int n) { call; },       \
                                                                                         expected \
  }

// Must stay above 256, the length of the fixed primitives, since RunOnFilled starts one element in
// and the elements after the output are checked too.
constexpr size_t kLength = 300;

// Returns x. It is written from its second element on, off the vector alignment.
Signal RunOnFilled(const Case& test, float a, float b, float c, float x, int n) {
  Signal out(kLength, x);
  // The input arrays are temporaries that live until the call returns, so a primitive must not
  // keep their pointers.
  test.run(Signal(kLength, a).data(), Signal(kLength, b).data(), Signal(kLength, c).data(), &out[1],
           n);
  return out;
}

void ExpectCase(const Case& test, int n) {
  const Signal filled = RunOnFilled(test, 3, -4, 5, 2, n);
  for (int i = 0; i < std::ssize(filled); ++i) {
    // Element 0 and those after n must still be 2, which catches a write outside the range. With n
    // zero or negative, that holds for the whole array.
    ASSERT_FLOAT_EQ(filled[i], i >= 1 && i <= n ? test.expected : 2)
        << test.call << ", " << i << " of " << n;
  }

  const Signal a = Noise(kLength, 9, 1), b = Noise(kLength, 9, 2), c = Noise(kLength, 9, 3);
  const Signal before = Noise(kLength, 9, 4);
  Signal x = before;
  test.run(a.data(), b.data(), c.data(), x.data(), n);
  for (int i = 0; i < n; ++i) {
    // Element 1 is the first one the primitive handles, so this is the result for these operands
    // at the start of an array. The comparison is exact: full vectors and the leftover elements
    // must round alike.
    const float alone = RunOnFilled(test, a[i], b[i], c[i], before[i], n)[1];
    // The root of a negative element is NaN both times.
    ASSERT_TRUE(x[i] == alone || (std::isnan(x[i]) && std::isnan(alone)))
        << test.call << ", " << i << " of " << n;
  }
}

TEST(VectorPrimitives, ComputeTheirFormulaOnExactlyTheirCount) {
  // The values tell similar names apart. VecAddScale scales the sum, 7 * (3 - 4) = -7, while
  // VecScaleAddInPlace adds a scaled array, 2 + 7 * 3 = 23. In the in-place blends x takes the
  // first weight: VecCrossfadeInPlace gives 0.25 * 2 + 0.75 * 3 = 2.75, and VecLinCombInPlace
  // gives 7 * 2 + 10 * 3 = 44. The fast magnitude is held to its approximate value, 4.970335 where
  // the exact one is 5.
  const Case counted[] = {
      CASE(VecCopy(a, x, n), 3),
      CASE(VecFill(0, x, n), 0),
      CASE(VecAbs(b, x, n), 4),
      CASE((VecCopy(b, x, n), VecAbsInPlace(x, n)), 4),
      CASE(VecSign(b, x, n), -1),
      CASE(VecAddScalar(7, a, x, n), 10),
      CASE(VecAddScalarInPlace(7, x, n), 9),
      CASE(VecAddInPlace(a, x, n), 5),
      CASE(VecAddScale(7, a, b, x, n), -7),
      CASE(VecAddScaleInPlace(7, a, x, n), 35),
      CASE(VecSubScalar(7, a, x, n), -4),
      CASE(VecSubScalarInPlace(7, x, n), -5),
      CASE(VecSub(a, b, x, n), 7),
      CASE(VecSubInPlace(a, x, n), -1),
      CASE(VecRevSubInPlace(a, x, n), 1),
      CASE(VecScale(7, a, x, n), 21),
      CASE(VecScaleInPlace(7, x, n), 14),
      CASE(VecMul(a, b, x, n), -12),
      CASE(VecMulInPlace(a, x, n), 6),
      CASE(VecMulScale(7, a, b, x, n), -84),
      CASE(VecMulAdd(a, b, c, x, n), -7),
      CASE(VecMulAddInPlace(a, b, x, n), -10),
      CASE(VecScaleAddInPlace(7, a, x, n), 23),
      CASE(VecMulSub(a, b, c, x, n), -17),
      CASE(VecMulSubInPlace(a, b, x, n), -14),
      CASE(VecNegMulAdd(a, b, c, x, n), 17),
      CASE(VecNegMulAddInPlace(a, b, x, n), 14),
      CASE(VecSquare(b, x, n), 16),
      CASE(VecSquareInPlace(x, n), 4),
      CASE(VecReciprocal(b, x, n), -0.25),
      CASE(VecReciprocalInPlace(x, n), 0.5),
      CASE(VecLinComb(7, 10, a, b, x, n), -19),
      CASE(VecLinCombInPlace(7, 10, a, x, n), 44),
      CASE(VecCrossfade(0.25, a, b, x, n), -2.25),
      CASE(VecCrossfadeInPlace(0.25, a, x, n), 2.75),
      CASE(VecMaxScalar(1, b, x, n), 1),
      CASE(VecMaxScalarInPlace(7, x, n), 7),
      CASE(VecMax(b, a, x, n), 3),
      CASE(VecMinScalar(1, a, x, n), 1),
      CASE(VecMinScalarInPlace(1, x, n), 1),
      CASE(VecMin(a, b, x, n), -4),
      CASE(VecMinInPlace(b, x, n), -4),
      CASE(VecClamp(0, 1, b, x, n), 1),
      CASE(VecClampInPlace(0, 7, x, n), 0),  // The upper bound is tested first.
      CASE(VecClip(1, b, x, n), -1),
      CASE(VecClipInPlace(1, x, n), 1),
      CASE(VecPower(a, b, x, n), 25),
      CASE(VecPowerInPlace(a, x, n), 13),
      CASE(VecMagnitude(a, b, x, n), 5),
      CASE(VecMagnitudeInPlace(a, x, n), 3.6055513f),
      CASE(VecSqrtInPlace(x, n), 1.4142135f),
      CASE(VecMagnitudeFast(a, b, x, n), 4.970335f),
      CASE((VecCopy(a, x, n), VecMagnitudeFastInPlace(b, x, n)), 4.970335f),
      CASE(VecPow(0.5, b, x, n), 1.9999999f),
      CASE(VecPow(2, a, x, n), 7.9974837f),
      CASE((VecFill(0, x, n), VecPowInPlace(-1, x, n)), 0),
      CASE((VecFill(100, x, n), VecFastSqrtInPlace(x, n)), 9.999964f),
      CASE((VecAbs(b, x, n), VecFastSqrt(x, x, n)), 1.9999913f),
  };
  for (const Case& c : counted) {
    // The first two lengths must write nothing. 17 and 33 are one more than a multiple of 16, so a
    // single element is left over after the full vectors.
    for (const int n : {-5, 0, 1, 3, 17, 33}) ExpectCase(c, n);
  }

  const Case fixed[] = {
      CASE(VecSignInPlace256(x), 1),        CASE(VecAdd256(a, b, x), -1),
      CASE(VecRevSubScalar256(7, a, x), 4), CASE(VecRevSubScalarInPlace256(7, x), 5),
      CASE(VecMaxInPlace256(a, x), 3),      CASE(VecClampUnitInPlace256(x), 1),
      CASE(VecSqrt256(c, x), 2.236068f),
  };
  // These primitives take no count, so 256 only tells the checks how many elements to expect.
  for (const Case& c : fixed) ExpectCase(c, 256);
}

TEST(VectorPrimitives, OverlappingArraysGoOneElementAtATime) {
  const Signal original = Noise(40, 1);
  Signal x = original;
  // The source is the first argument. Copying toward the front shifts the array down by one and
  // repeats the last element.
  VecCopy(&x[1], &x[0], 39);
  EXPECT_TRUE(std::equal(x.begin(), x.end() - 1, original.begin() + 1));
  // Copying toward the back reads elements it has just written, so the first value spreads through
  // the whole array. Loading several elements at once would give a shifted copy instead.
  VecCopy(&x[0], &x[1], 39);
  EXPECT_EQ(x, Signal(40, original[1]));

  Signal runningSum(40, 1);
  // Each element adds the one before it, already updated, so the ones become 1, 2, 3 and so on up
  // to 40.
  VecAddInPlace(&runningSum[0], &runningSum[1], 39);
  EXPECT_EQ(runningSum.back(), 40);
}

TEST(VectorPrimitives, ReductionsAddInOrder) {
  Signal x(64, 1);
  const Signal ones = x;
  // Floats near 1e8 lie 8 apart, so adding 1 changes nothing. Summing in separate lanes would keep
  // some of the ones and give a result other than 0.
  x.front() = 1e8f;
  x.back() = -1e8f;
  EXPECT_EQ(VecSum64(x.data()), 0);  // Each 1 is lost against 1e8.
  EXPECT_EQ(VecDot(x.data(), ones.data(), 64), 0);
  EXPECT_EQ(VecDot(&x[1], ones.data(), 62), 62);
  // 1 * 100 + 2 * 10 + 3 * 1 = 123. The pair of nines lies beyond the count and would add 81.
  EXPECT_EQ(VecDot(Signal{1, 2, 3, 9}.data(), Signal{100, 10, 1, 9}.data(), 3), 123);
}

TEST(VectorPrimitives, TreatTheTwoZerosAsDocumented) {
  std::array x{-0.0f};
  // The two zeros compare equal, so the maximum leaves the negative one in place, and
  // VecAbsInPlace keeps its sign as well. ScalarAbs clears the sign, and VecFill stores a positive
  // zero even when given a negative one. Only signbit can show this, since an equality check
  // passes for both.
  VecMaxScalarInPlace(0, x, 1);
  VecAbsInPlace(x, 1);
  EXPECT_TRUE(std::signbit(x[0]));
  EXPECT_FALSE(std::signbit(ScalarAbs(x[0])));
  VecFill(-0.0f, x, 1);
  EXPECT_FALSE(std::signbit(x[0]));
}

}  // namespace
}  // namespace quorel::test
