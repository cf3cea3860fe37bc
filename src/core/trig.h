// Sine, cosine and arc tangent of the game's own, the same bits on every build and machine.
//
// The C library's functions differ in their last bit between library versions, CPU variants
// chosen at run time and architectures, and the compiler folds calls with constant arguments
// with its own (exact) arithmetic: a replay played on another build could drift. These give the
// correctly rounded result (to the last bit, barring a case closer to a rounding boundary than
// about 2^-100 of the value), computed from the basic IEEE operations alone, so every build
// that keeps those exact (no fast-math, no contraction into fused multiply-adds) agrees.
//
// The overloads mirror the standard ones, so a call keeps the precision it had: a float
// argument gives the float function, an integer or double one the double function.
#pragma once
#include <concepts>
#include <type_traits>

namespace nova {

double sin(double x);
double cos(double x);
double atan2(double y, double x);
float sin(float x);
float cos(float x);
float atan2(float y, float x);

template <std::integral T>
double sin(T x) {
  return sin(static_cast<double>(x));
}
template <std::integral T>
double cos(T x) {
  return cos(static_cast<double>(x));
}
// Mixed arguments are worked in double, as in the standard library.
template <typename Y, typename X>
requires(std::is_arithmetic_v<Y>&& std::is_arithmetic_v<X> &&
         !(std::is_same_v<Y, float> &&
           std::is_same_v<X, float>)&&!(std::is_same_v<Y, double> &&
                                        std::is_same_v<X, double>)&&!std::is_same_v<Y, long double> &&
         !std::is_same_v<X, long double>) double atan2(Y y, X x) {
  return atan2(static_cast<double>(y), static_cast<double>(x));
}

}  // namespace nova
