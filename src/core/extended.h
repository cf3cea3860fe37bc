// Extended-precision numbers as the x87 unit of a PC works them: a 64-bit significand, every
// operation rounded to nearest (ties to even) at that precision.
//
// The random numbers and angle conversions are defined by steps worked at this precision, and
// the game carries some of their results on in further steps. `long double` is that format on
// x86-64 but a 128-bit one on other machines, so the steps are reproduced here in integer
// arithmetic and give the same bits everywhere. The exponent is not limited (the game's values
// never come near the format's range); a value that is not finite becomes NaN.
#pragma once
#include <cstdint>

namespace nova {

class Extended {
 public:
  constexpr Extended() = default;
  // Exact, as the conversions into the x87 format are.
  Extended(int value);     // NOLINT(google-explicit-constructor): mixed arithmetic widens
  Extended(float value);   // NOLINT(google-explicit-constructor)
  Extended(double value);  // NOLINT(google-explicit-constructor)

  // Rounded once, to nearest.
  explicit operator double() const;
  explicit operator float() const;
  // Truncated toward zero; INT32_MIN when out of range or NaN (the x87 "integer indefinite").
  int truncate() const;

  friend Extended operator+(const Extended& a, const Extended& b);
  friend Extended operator-(const Extended& a, const Extended& b);
  friend Extended operator*(const Extended& a, const Extended& b);
  friend Extended operator/(const Extended& a, const Extended& b);
  friend Extended operator-(const Extended& a);
  friend bool operator==(const Extended& a, const Extended& b);
  friend bool operator<(const Extended& a, const Extended& b);
  friend bool operator>(const Extended& a, const Extended& b) { return b < a; }
  friend bool operator<=(const Extended& a, const Extended& b) { return !a.nan_ && !b.nan_ && !(b < a); }
  friend bool operator>=(const Extended& a, const Extended& b) { return b <= a; }

  // The value is (-1)^negative * significand * 2^exponent, the significand's top bit set (or
  // zero for a zero).
  bool negative() const { return negative_; }
  std::uint64_t significand() const { return significand_; }
  int exponent() const { return exponent_; }
  bool is_nan() const { return nan_; }

 private:
  static Extended round(bool negative, unsigned __int128 magnitude, int exponent, bool sticky);
  static Extended make_nan();

  bool negative_ = false;
  bool nan_ = false;
  std::uint64_t significand_ = 0;
  int exponent_ = 0;
};

}  // namespace nova
