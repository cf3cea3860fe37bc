// Correctly rounded sine, cosine and arc tangent from IEEE additions and multiplications.
//
// Every function first computes its value as an unevaluated sum of two doubles (hi + lo,
// about 2^-68 of the value off) from a table and a short polynomial. When the rounding of that
// sum to a double cannot be changed by its error, it is the answer; otherwise (about once in
// four thousand calls) a Taylor series worked wholly in double-double arithmetic (about
// 2^-100 off) decides. The tables are built the same way at first use, so no number here
// comes from a C library function. Nothing may be contracted into fused multiply-adds: the
// exact products and sums below rely on every operation being rounded on its own.
#include "core/trig.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace nova {

namespace {

struct DD {
  double hi, lo;
};

// The exact sum and product of two doubles, as value + error.
[[gnu::always_inline]] inline DD two_sum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

[[gnu::always_inline]] inline DD fast_two_sum(double a, double b) {  // needs |a| >= |b| (or a == 0)
  const double s = a + b;
  return {s, b - (s - a)};
}

[[gnu::always_inline]] inline DD split(double a) {
  const double t = 134217729.0 * a;  // 2^27 + 1
  const double hi = t - (t - a);
  return {hi, a - hi};
}

[[gnu::always_inline]] inline DD two_prod(double a, double b) {
  const double p = a * b;
  const DD x = split(a);
  const DD y = split(b);
  return {p, ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo};
}

DD add(DD a, DD b) {
  DD s = two_sum(a.hi, b.hi);
  const DD t = two_sum(a.lo, b.lo);
  s = fast_two_sum(s.hi, s.lo + t.hi);
  return fast_two_sum(s.hi, s.lo + t.lo);
}

DD neg(DD a) { return {-a.hi, -a.lo}; }

DD mul(DD a, DD b) {
  const DD p = two_prod(a.hi, b.hi);
  return fast_two_sum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

DD mul(DD a, double b) {
  const DD p = two_prod(a.hi, b);
  return fast_two_sum(p.hi, p.lo + a.lo * b);
}

DD div(DD a, DD b) {
  const double q1 = a.hi / b.hi;
  DD r = add(a, neg(mul(b, q1)));
  const double q2 = r.hi / b.hi;
  r = add(r, neg(mul(b, q2)));
  const double q3 = r.hi / b.hi;
  return add(fast_two_sum(q1, q2), {q3, 0});
}

DD div(DD a, double b) { return div(a, DD{b, 0}); }

constexpr double PIO4 = 0x1.921fb54442d18p-1;
constexpr double TWO_OVER_PI = 0x1.45f306dc9c883p-1;
// pi/2 in four parts; the first three have 30 significant bits, so k times each is exact for
// |k| < 2^23 and the reduction loses nothing up to about 6.5 million radians.
constexpr double PIO2_1 = 0x1.921fb548p+0;
constexpr double PIO2_2 = -0x1.de973dc8p-31;
constexpr double PIO2_3 = -0x1.9d9cceb8p-62;
constexpr double PIO2_4 = -0x1.1fc8f8cbb5bf7p-93;
constexpr DD PI_DD = {0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53};
constexpr DD PIO2_DD = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};

// Taylor series of sine and cosine for |r| <= 0.81, in double-double (terms below 2^-106).
constexpr int SERIES_TERMS = 16;

struct Tables {
  std::array<DD, 2 * SERIES_TERMS + 2> inverse_factorial;  // 1/n!
  std::array<DD, 10> inverse_odd;                          // 1/(2n+1)
  // Sine and cosine of i/128 for i = 0..1024 (0 to 8 radians, where the game's angles lie, so
  // they need no reduction), arc tangent of i/64 for i = 0..64.
  std::array<DD, 1025> sine, cosine;
  std::array<DD, 65> arc_tangent;
};

[[gnu::noinline]] DD sin_series(const Tables& t, DD r) {
  const DD z = mul(r, r);
  DD acc = t.inverse_factorial[2 * SERIES_TERMS + 1];
  for (int n = SERIES_TERMS - 1; n >= 0; --n) {
    const DD c = t.inverse_factorial[2 * n + 1];
    acc = add(neg(mul(acc, z)), c);
  }
  return mul(acc, r);
}

[[gnu::noinline]] DD cos_series(const Tables& t, DD r) {
  const DD z = mul(r, r);
  DD acc = t.inverse_factorial[2 * SERIES_TERMS];
  for (int n = SERIES_TERMS - 1; n >= 0; --n) acc = add(neg(mul(acc, z)), t.inverse_factorial[2 * n]);
  return acc;
}

// x = k * pi/2 + r, |r| <= pi/4 (and a hair); quadrant = k mod 4.
struct Reduced {
  DD r;
  int quadrant;
};

[[gnu::always_inline]] inline Reduced reduce(double x) {
  if (std::fabs(x) <= PIO4) return {{x, 0}, 0};
  double k = x * TWO_OVER_PI;
  if (std::fabs(k) < 0x1p51) k = (k + 0x1.8p52) - 0x1.8p52;  // to the nearest integer
  const DD r = two_sum(x - k * PIO2_1, -(k * PIO2_2));       // both exact
  const DD s = two_sum(r.hi, -(k * PIO2_3));
  const DD reduced = fast_two_sum(s.hi, (s.lo + r.lo) - k * PIO2_4);
  if (std::fabs(k) < 0x1p62) return {reduced, static_cast<int>(static_cast<std::int64_t>(k) & 3)};
  double q = std::fmod(k, 4.0);  // far beyond any game value; only kept defined
  if (q < 0) q += 4;
  return {reduced, static_cast<int>(q)};
}

// The slow and sure value: reduced to |r| <= pi/4, then the series.
DD sin_or_cos_series(const Tables& t, double x, bool want_cos);

// atan(c) = c / (1 + c^2) * sum over n of (2n)!! / (2n + 1)!! * (c^2 / (1 + c^2))^n; for c <= 1
// each term is at most half the one before.
DD atan_euler(double c) {
  const DD c2 = two_prod(c, c);
  const DD one_plus = add({1, 0}, c2);
  const DD z = div(c2, one_plus);
  DD term = div(DD{c, 0}, one_plus);
  DD sum = term;
  for (int n = 1; n < 400 && term.hi > 0x1p-120; ++n) {
    term = div(mul(mul(term, z), 2.0 * n), 2.0 * n + 1);
    sum = add(sum, term);
  }
  return sum;
}

Tables build_tables() {
  Tables t{};
  t.inverse_factorial[0] = {1, 0};
  for (std::size_t n = 1; n < t.inverse_factorial.size(); ++n)
    t.inverse_factorial[n] = div(t.inverse_factorial[n - 1], static_cast<double>(n));
  for (std::size_t n = 0; n < t.inverse_odd.size(); ++n)
    t.inverse_odd[n] = div(DD{1, 0}, static_cast<double>(2 * n + 1));
  for (std::size_t i = 0; i < t.sine.size(); ++i) {
    const double a = static_cast<double>(i) / 128;
    t.sine[i] = sin_or_cos_series(t, a, false);
    t.cosine[i] = sin_or_cos_series(t, a, true);
  }
  for (std::size_t i = 0; i < t.arc_tangent.size(); ++i) t.arc_tangent[i] = atan_euler(static_cast<double>(i) / 64);
  return t;
}

const Tables& tables() {
  static const Tables t = build_tables();
  return t;
}

// hi + lo rounded to float in one step: round to odd at double precision first (53 bits are
// more than the float's 24 + 2), so the float rounding sees whether anything lay beyond.
float to_float(DD v) {
  double h = v.hi;
  if (v.lo != 0 && h != 0) {
    auto bits = std::bit_cast<std::uint64_t>(h);
    if ((bits & 1) == 0) {
      if ((v.lo > 0) == (h > 0)) {
        bits += 1;
      } else {
        bits -= 1;
      }
      h = std::bit_cast<double>(bits);
    }
  }
  return static_cast<float>(h);
}

// The precision a value is wanted in: the fast value stands when nothing within its error
// bound `err` of it rounds differently at that precision.
enum class Want { Double, Float };

bool settled(DD v, double err, Want want) {
  if (want == Want::Float) {
    return to_float(fast_two_sum(v.hi, v.lo + err)) == to_float(fast_two_sum(v.hi, v.lo - err));
  }
  return v.hi + (v.lo + err) == v.hi + (v.lo - err);
}

double rounded(DD v, Want want) { return want == Want::Float ? to_float(v) : v.hi + v.lo; }

// sin x by quadrant: sin r, cos r, -sin r, -cos r (cos x: the next quadrant's), and
// sin(-r) = -sin r.
DD by_quadrant(const Tables& t, DD r, int quadrant) {
  const bool r_negative = r.hi < 0;
  if (r_negative) r = neg(r);
  const bool use_cos = (quadrant & 1) != 0;
  const bool negate = ((quadrant & 2) != 0) != (r_negative && !use_cos);
  const DD v = use_cos ? cos_series(t, r) : sin_series(t, r);
  return negate ? neg(v) : v;
}

DD sin_or_cos_series(const Tables& t, double x, bool want_cos) {
  const Reduced red = reduce(x);
  return by_quadrant(t, red.r, want_cos ? (red.quadrant + 1) & 3 : red.quadrant);
}

// Sine and cosine of a + d, a = i/128 from the table, d = dh + dl with |d| <= 1/256:
// sin(a + d) = S + C d + S (cos d - 1) + C (sin d - d), cos(a + d) = C - S d + C (cos d - 1) -
// S (sin d - d), the small terms in double (they are below 2^-16 of the value).
struct SinCos {
  DD s, c;
  double s_err, c_err;  // error bounds: 2^-66 of the larger of the two terms that make each
};

[[gnu::always_inline]] inline SinCos near_table(const Tables& t, double rh, double dl) {
  // The nearest table point: rh is never negative, and any of the two nearest points will do.
  const int i = static_cast<int>(rh * 128 + 0.5);  // NOLINT(bugprone-incorrect-roundings)
  const double dh = rh - i * (1.0 / 128);          // exact
  const double d2 = dh * dh;
  const double sd = dh * d2 * (-1.0 / 6 + d2 * (1.0 / 120 + d2 * (-1.0 / 5040)));
  const double cd = d2 * (-0.5 + d2 * (1.0 / 24 + d2 * (-1.0 / 720)));
  const DD s = t.sine[i];
  const DD c = t.cosine[i];
  const DD ps = two_prod(c.hi, dh);
  const DD ms = two_sum(s.hi, ps.hi);
  const double small_s = c.lo * dh + c.hi * dl - s.hi * dh * dl + s.hi * cd + c.hi * sd;
  const DD pc = two_prod(s.hi, dh);
  const DD mc = two_sum(c.hi, -pc.hi);
  const double small_c = -(s.lo * dh) - s.hi * dl - c.hi * dh * dl + c.hi * cd - s.hi * sd;
  // Near a zero of the value its two terms cancel, so the bound is taken from the terms.
  return {fast_two_sum(ms.hi, ((ms.lo + ps.lo) + s.lo) + small_s),
          fast_two_sum(mc.hi, ((mc.lo - pc.lo) + c.lo) + small_c), (std::fabs(s.hi) + std::fabs(ps.hi)) * 0x1p-66,
          (std::fabs(c.hi) + std::fabs(pc.hi)) * 0x1p-66};
}

// Both values of a finite x, each re-evaluated with the series when its fast value's rounding
// is in doubt.
SinCos sin_cos_value(double x, Want want) {
  const Tables& t = tables();
  const double ax = std::fabs(x);
  SinCos v{};
  if (ax < 8) {
    v = near_table(t, ax, 0);
    if (x < 0) v.s = neg(v.s);
  } else {
    const Reduced red = reduce(x);
    const bool r_negative = red.r.hi < 0;
    const SinCos n = r_negative ? near_table(t, -red.r.hi, -red.r.lo) : near_table(t, red.r.hi, red.r.lo);
    v = n;
    const DD sr = r_negative ? neg(n.s) : n.s;  // sin r and cos r
    const DD options[4] = {sr, n.c, neg(sr), neg(n.c)};
    v.s = options[red.quadrant];
    v.c = options[(red.quadrant + 1) & 3];
    if ((red.quadrant & 1) != 0) std::swap(v.s_err, v.c_err);
  }
  if (!settled(v.s, v.s_err, want)) v.s = sin_or_cos_series(t, x, false);
  if (!settled(v.c, v.c_err, want)) v.c = sin_or_cos_series(t, x, true);
  return v;
}

// The last argument's pair: the game asks for the cosine and the sine of one angle in turn.
struct LastSinCos {
  std::uint64_t bits = 0x7ff8000000000001;  // a NaN no caller passes
  double s = 0, c = 0;
};
thread_local LastSinCos last;

// Pairs of the angles asked for lately, by a hash of the argument's bits: the game's angles are a
// few thousand values (the turn of each sprite, the heading of each shot) asked for again frame
// after frame, and the rounded values are the same however they are found. The callers pass only
// finite arguments of at least 2^-27, so a zero key is an empty entry.
constexpr int kRecentBits = 12;
thread_local std::array<LastSinCos, std::size_t{1} << kRecentBits> recent{};

const LastSinCos& sin_cos_cached(double x) {
  const auto bits = std::bit_cast<std::uint64_t>(x);
  if (last.bits == bits) return last;
  LastSinCos& entry = recent[(bits * 0x9E3779B97F4A7C15ull) >> (64 - kRecentBits)];
  if (entry.bits != bits) {
    const SinCos v = sin_cos_value(x, Want::Double);
    entry = {bits, v.s.hi + v.s.lo, v.c.hi + v.c.lo};
  }
  last = entry;
  return last;
}

// atan(t) for 0 <= t = th + tl <= 1: atan(c) + atan(u), c = i/64, u = (t - c) / (1 + t c).
struct AtanSplit {
  int i;
  DD u;
};

[[gnu::always_inline]] inline AtanSplit atan_split(DD t) {
  AtanSplit s{};
  // The nearest split point: t.hi is never negative, and any of the two nearest points will do.
  s.i = static_cast<int>(t.hi * 64 + 0.5);  // NOLINT(bugprone-incorrect-roundings)
  const double c = s.i * (1.0 / 64);
  const double nh = t.hi - c;  // exact
  const DD p = two_prod(t.hi, c);
  DD den = two_sum(1.0, p.hi);
  den = fast_two_sum(den.hi, den.lo + (p.lo + t.lo * c));
  const double uh = nh / den.hi;
  const DD q = two_prod(uh, den.hi);
  const double rem = (((nh - q.hi) - q.lo) + t.lo) - uh * den.lo;
  s.u = fast_two_sum(uh, rem / den.hi);
  return s;
}

[[gnu::always_inline]] inline DD atan_near(const Tables& t, const AtanSplit& s) {
  const double u = s.u.hi;
  const double u2 = u * u;
  const double small = u * u2 * (-1.0 / 3 + u2 * (1.0 / 5 + u2 * (-1.0 / 7 + u2 * (1.0 / 9))));
  const DD a = t.arc_tangent[s.i];
  const DD m = two_sum(a.hi, u);
  return fast_two_sum(m.hi, (m.lo + a.lo) + (s.u.lo + small));
}

[[gnu::noinline]] DD atan_series(const Tables& t, const AtanSplit& s) {
  const DD z = mul(s.u, s.u);
  DD acc = t.inverse_odd[t.inverse_odd.size() - 1];
  for (int n = static_cast<int>(t.inverse_odd.size()) - 2; n >= 0; --n) acc = add(neg(mul(acc, z)), t.inverse_odd[n]);
  return add(t.arc_tangent[s.i], mul(acc, s.u));
}

// atan2 of finite, non-zero arguments as a double-double (sign of y applied by the caller).
DD atan2_finite(double ay, double ax, bool x_negative, Want want) {
  const bool swap = ay > ax;
  double num = swap ? ax : ay;
  double den = swap ? ay : ax;
  // Power-of-two scaling (exact) keeps the splits below out of overflow and underflow.
  if (den > 0x1p500) {
    num *= 0x1p-600;
    den *= 0x1p-600;
  } else if (den < 0x1p-500) {
    num *= 0x1p600;
    den *= 0x1p600;
  }
  const double th = num / den;
  const DD q = two_prod(th, den);
  const DD ratio = fast_two_sum(th, ((num - q.hi) - q.lo) / den);
  const Tables& t = tables();
  const AtanSplit s = atan_split(ratio);
  auto assemble = [&](DD a) {
    if (swap) a = add(PIO2_DD, neg(a));
    if (x_negative) a = add(PI_DD, neg(a));
    return a;
  };
  DD v = assemble(atan_near(t, s));
  if (!settled(v, std::fabs(v.hi) * 0x1p-66, want)) v = assemble(atan_series(t, s));
  return v;
}

// atan2 with the special values of the C library: signed zeros, infinities and NaN.
DD atan2_value(double y, double x, Want want) {
  if (std::isnan(x) || std::isnan(y)) return {x + y, 0};
  const bool y_negative = std::signbit(y);
  const bool x_negative = std::signbit(x);
  const double ay = std::fabs(y);
  const double ax = std::fabs(x);
  DD v{};
  if (ay == 0 || (std::isinf(ax) && !std::isinf(ay))) {
    v = x_negative ? PI_DD : DD{0, 0};
  } else if (ax == 0 || (std::isinf(ay) && !std::isinf(ax))) {
    v = PIO2_DD;
  } else if (std::isinf(ay)) {
    v = x_negative ? DD{0x1.2d97c7f3321d2p+1, 0} : DD{PIO4, 0};
  } else {
    v = atan2_finite(ay, ax, x_negative, want);
  }
  return y_negative ? neg(v) : v;
}

}  // namespace

double sin(double x) {
  if (!std::isfinite(x)) return x - x;
  if (std::fabs(x) < 0x1p-27) return x;  // x^3/6 is below half an ulp
  return sin_cos_cached(x).s;
}

double cos(double x) {
  if (!std::isfinite(x)) return x - x;
  if (std::fabs(x) < 0x1p-27) return 1.0;  // x^2/2 is below half an ulp
  return sin_cos_cached(x).c;
}

double atan2(double y, double x) { return rounded(atan2_value(y, x, Want::Double), Want::Double); }

float sin(float x) {
  if (!std::isfinite(x)) return x - x;
  if (x == 0) return x;
  return to_float(sin_cos_value(x, Want::Float).s);
}

float cos(float x) {
  if (!std::isfinite(x)) return x - x;
  if (x == 0) return 1.0f;
  return to_float(sin_cos_value(x, Want::Float).c);
}

float atan2(float y, float x) { return to_float(atan2_value(y, x, Want::Float)); }

}  // namespace nova
