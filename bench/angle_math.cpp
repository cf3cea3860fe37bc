// The game's own sine, cosine and arc tangent against the C library's, and the extended-precision
// steps of rand_float and rad_to_deg, on arguments as the game makes them (angles of 0..7
// radians from deg_to_rad; the cosine and the sine of one angle asked for in turn, as the
// callers do).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "core/random.h"
#include "core/trig.h"

namespace {

std::vector<double> angles() {
  std::vector<double> a;
  for (int d = 0; d < 4096; ++d) a.push_back(nova::deg_to_rad(d % 720 - 360) + (d / 720) * 0.001);
  return a;
}

template <bool Own>
void BM_cos_and_sin(benchmark::State& state) {
  const std::vector<double> a = angles();
  std::size_t k = 0;
  for (auto _ : state) {
    const double x = a[k++ & 4095];
    benchmark::DoNotOptimize(Own ? nova::cos(x) : std::cos(x));
    benchmark::DoNotOptimize(Own ? nova::sin(x) : std::sin(x));
  }
}
BENCHMARK(BM_cos_and_sin<true>)->Name("cos_and_sin/nova");
BENCHMARK(BM_cos_and_sin<false>)->Name("cos_and_sin/libm");

template <bool Own>
void BM_atan2(benchmark::State& state) {
  const std::vector<double> a = angles();
  std::size_t k = 0;
  for (auto _ : state) {
    const double x = a[k & 4095] * 40 - 120, y = a[(k + 7) & 4095] * 60 - 200;
    ++k;
    benchmark::DoNotOptimize(Own ? nova::atan2(x, y) : std::atan2(x, y));
  }
}
BENCHMARK(BM_atan2<true>)->Name("atan2/nova");
BENCHMARK(BM_atan2<false>)->Name("atan2/libm");

void BM_rand_float(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(static_cast<float>(nova::rand_float(-3, 3)));
}
BENCHMARK(BM_rand_float);

void BM_rad_to_deg(benchmark::State& state) {
  const std::vector<double> a = angles();
  std::size_t k = 0;
  for (auto _ : state) benchmark::DoNotOptimize(nova::rad_to_deg(a[k++ & 4095] - 3));
}
BENCHMARK(BM_rad_to_deg);

}  // namespace

BENCHMARK_MAIN();
