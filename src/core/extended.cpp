// The x87 extended format's arithmetic in integers: exact results, then one rounding to a
// 64-bit significand.
#include "core/extended.h"

#include <bit>
#include <climits>
#include <cmath>

namespace nova {

namespace {

using u128 = unsigned __int128;

int bit_length(u128 v) {
  const auto high = static_cast<std::uint64_t>(v >> 64);
  if (high != 0) return 128 - std::countl_zero(high);
  return 64 - std::countl_zero(static_cast<std::uint64_t>(v));
}

// (high * 2^64 + low) / divisor for high < divisor: the quotient (below 2^64) and the remainder.
// The x86-64 instruction does it at once; elsewhere the compiler's 128-bit division (the same
// exact result either way).
std::uint64_t divide(std::uint64_t high, std::uint64_t low, std::uint64_t divisor, std::uint64_t& remainder) {
#if defined(__x86_64__)
  std::uint64_t quotient = 0;
  __asm__("divq %4" : "=a"(quotient), "=d"(remainder) : "a"(low), "d"(high), "rm"(divisor));
  return quotient;
#else
  const u128 n = (u128{high} << 64) | low;
  remainder = static_cast<std::uint64_t>(n % divisor);
  return static_cast<std::uint64_t>(n / divisor);
#endif
}

// Rounds significand * 2^exponent (significand < 2^64, top bit set) to `bits` bits, with the
// subnormal range below 2^min_exponent, as an IEEE double or float would hold it.
double round_to_binary(bool negative, std::uint64_t significand, int exponent, int bits, int min_exponent) {
  if (significand == 0) return negative ? -0.0 : 0.0;
  const int top = exponent + 63;  // the value lies in [2^top, 2^(top + 1))
  int drop = 64 - bits;
  if (top < min_exponent) drop += min_exponent - top;
  std::uint64_t kept = 0;
  if (drop >= 64) {
    // At most half the smallest subnormal: zero, unless above the half (a tie goes to even 0).
    kept = drop == 64 && significand > (std::uint64_t{1} << 63) ? 1 : 0;
  } else {
    kept = significand >> drop;
    const std::uint64_t rest = drop == 0 ? 0 : significand & ((std::uint64_t{1} << drop) - 1);
    const std::uint64_t half = drop == 0 ? 0 : std::uint64_t{1} << (drop - 1);
    if (drop != 0 && (rest > half || (rest == half && (kept & 1) != 0))) kept += 1;
  }
  const double magnitude = std::ldexp(static_cast<double>(kept), exponent + drop);  // exact, or infinity
  return negative ? -magnitude : magnitude;
}

}  // namespace

Extended Extended::make_nan() {
  Extended e;
  e.nan_ = true;
  return e;
}

Extended::Extended(int value) {
  if (value == 0) return;
  negative_ = value < 0;
  const std::uint64_t m = negative_ ? std::uint64_t{0} - static_cast<std::uint64_t>(static_cast<std::int64_t>(value))
                                    : static_cast<std::uint64_t>(value);
  const int shift = std::countl_zero(m);
  significand_ = m << shift;
  exponent_ = -shift;
}

Extended::Extended(double value) {
  if (!std::isfinite(value)) {
    nan_ = true;
    return;
  }
  const auto bits = std::bit_cast<std::uint64_t>(value);
  negative_ = (bits >> 63) != 0;
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
  int e = biased - 1075;
  if (biased == 0) {
    e = -1074;  // subnormal
  } else {
    m |= std::uint64_t{1} << 52;
  }
  if (m == 0) return;  // a zero keeps its sign
  const int shift = std::countl_zero(m);
  significand_ = m << shift;
  exponent_ = e - shift;
}

Extended::Extended(float value) : Extended(static_cast<double>(value)) {}

Extended Extended::round(bool negative, u128 magnitude, int exponent, bool sticky) {
  Extended r;
  r.negative_ = negative;
  if (magnitude == 0) return r;
  const int length = bit_length(magnitude);
  if (length <= 64) {
    // Callers pass inexact values with guard bits to spare, so this is exact.
    const int shift = 64 - length;
    r.significand_ = static_cast<std::uint64_t>(magnitude) << shift;
    r.exponent_ = exponent - shift;
    return r;
  }
  const int drop = length - 64;
  auto kept = static_cast<std::uint64_t>(magnitude >> drop);
  const u128 rest = magnitude & ((u128{1} << drop) - 1);
  const u128 half = u128{1} << (drop - 1);
  if (rest > half || (rest == half && (sticky || (kept & 1) != 0))) {
    kept += 1;
    if (kept == 0) {  // carried out of the top: 1.000... of the next power of two
      kept = std::uint64_t{1} << 63;
      exponent += 1;
    }
  }
  r.significand_ = kept;
  r.exponent_ = exponent + drop;
  return r;
}

Extended operator-(const Extended& a) {
  Extended r = a;
  r.negative_ = !a.negative_;
  return r;
}

Extended operator+(const Extended& a, const Extended& b) {
  if (a.nan_ || b.nan_) return Extended::make_nan();
  if (b.significand_ == 0) {
    if (a.significand_ != 0) return a;
    Extended zero;  // -0 only when both are
    zero.negative_ = a.negative_ && b.negative_;
    return zero;
  }
  if (a.significand_ == 0) return b;
  // x has the larger magnitude.
  const bool a_larger = a.exponent_ > b.exponent_ || (a.exponent_ == b.exponent_ && a.significand_ >= b.significand_);
  const Extended& x = a_larger ? a : b;
  const Extended& y = a_larger ? b : a;
  // 63 guard bits below each significand; y shifted into x's scale.
  const u128 big = u128{x.significand_} << 63;
  const long shift = static_cast<long>(x.exponent_) - y.exponent_;
  u128 small = 0;
  bool sticky = false;
  if (shift < 127) {
    const u128 full = u128{y.significand_} << 63;
    small = full >> shift;
    sticky = shift > 0 && (full & ((u128{1} << shift) - 1)) != 0;
  } else {
    sticky = true;
  }
  const int exponent = x.exponent_ - 63;
  if (x.negative_ == y.negative_) return Extended::round(x.negative_, big + small, exponent, sticky);
  if (big == small && !sticky) return Extended{};  // exact cancellation gives +0
  // The bits lost from y make the exact difference a little smaller than big - small.
  const u128 difference = big - small - (sticky ? 1 : 0);
  return Extended::round(x.negative_, difference, exponent, sticky);
}

Extended operator-(const Extended& a, const Extended& b) { return a + (-b); }

Extended operator*(const Extended& a, const Extended& b) {
  if (a.nan_ || b.nan_) return Extended::make_nan();
  const bool negative = a.negative_ != b.negative_;
  const u128 product = u128{a.significand_} * b.significand_;
  return Extended::round(negative, product, a.exponent_ + b.exponent_, false);
}

Extended operator/(const Extended& a, const Extended& b) {
  if (a.nan_ || b.nan_ || b.significand_ == 0) return Extended::make_nan();
  const bool negative = a.negative_ != b.negative_;
  if (a.significand_ == 0) {
    Extended zero;
    zero.negative_ = negative;
    return zero;
  }
  // 64 or 65 quotient bits, then two more from the remainder, the rest as the sticky bit.
  // (a << 64) / b in two steps: both significands have their top bit set, so the high step
  // gives 0 or 1 and leaves a remainder below b.
  const std::uint64_t high = a.significand_ >= b.significand_ ? 1 : 0;
  std::uint64_t low_remainder = 0;
  const std::uint64_t low = divide(a.significand_ - (high != 0 ? b.significand_ : 0), 0, b.significand_, low_remainder);
  u128 quotient = (u128{high} << 64) | low;
  u128 remainder = low_remainder;
  for (int k = 0; k < 2; ++k) {
    remainder <<= 1;
    quotient <<= 1;
    if (remainder >= b.significand_) {
      remainder -= b.significand_;
      quotient |= 1;
    }
  }
  return Extended::round(negative, quotient, a.exponent_ - b.exponent_ - 66, remainder != 0);
}

bool operator==(const Extended& a, const Extended& b) {
  if (a.nan_ || b.nan_) return false;
  if (a.significand_ == 0 && b.significand_ == 0) return true;
  return a.negative_ == b.negative_ && a.significand_ == b.significand_ && a.exponent_ == b.exponent_;
}

bool operator<(const Extended& a, const Extended& b) {
  if (a.nan_ || b.nan_) return false;
  const bool a_zero = a.significand_ == 0;
  const bool b_zero = b.significand_ == 0;
  if (a_zero && b_zero) return false;
  if (a_zero) return !b.negative_;
  if (b_zero) return a.negative_;
  if (a.negative_ != b.negative_) return a.negative_;
  const bool magnitude_less =
      a.exponent_ < b.exponent_ || (a.exponent_ == b.exponent_ && a.significand_ < b.significand_);
  const bool magnitude_equal = a.exponent_ == b.exponent_ && a.significand_ == b.significand_;
  if (magnitude_equal) return false;
  return a.negative_ ? !magnitude_less : magnitude_less;
}

Extended::operator double() const {
  if (nan_) return std::nan("");
  return round_to_binary(negative_, significand_, exponent_, 53, -1022);
}

Extended::operator float() const {
  if (nan_) return std::nanf("");
  return static_cast<float>(round_to_binary(negative_, significand_, exponent_, 24, -126));
}

int Extended::truncate() const {
  if (nan_) return INT_MIN;
  if (significand_ == 0) return 0;
  const int top = exponent_ + 63;
  if (top < 0) return 0;
  if (top >= 31) return INT_MIN;  // -2^31 itself, or out of range
  const auto magnitude = static_cast<std::int64_t>(significand_ >> (63 - top));
  return static_cast<int>(negative_ ? -magnitude : magnitude);
}

}  // namespace nova
