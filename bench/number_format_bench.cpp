// Time per value for the number texts of the plot writer and the table
// converter, against the standard library routes that write the same bytes.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <random>
#include <vector>

#include "number_format.hpp"

namespace {

// Drawing coordinates as the plot writer sees them: sums and products of
// scaled table values, between 0 and a few thousand, either sign.
const std::vector<double>& coordinates() {
  static const std::vector<double> values = [] {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> x(-500.0, 3000.0);
    std::vector<double> v(4096);
    for (double& d : v) d = x(random) * 1.25 + 0.1;
    return v;
  }();
  return values;
}

template <typename Write>
void run(benchmark::State& state, Write write) {
  const std::vector<double>& values = coordinates();
  char text[common::number_text_room];
  std::size_t i = 0;
  for (auto _ : state) {
    char* end = write(text, values[i]);
    benchmark::DoNotOptimize(end);
    benchmark::ClobberMemory();
    i = (i + 1) % values.size();
  }
  state.SetItemsProcessed(state.iterations());
}

void put_fixed6(benchmark::State& state) { run(state, common::put_fixed6); }

void to_chars_fixed(benchmark::State& state) {
  run(state, [](char* text, double v) {
    return std::to_chars(text, text + common::number_text_room, v, std::chars_format::fixed, 6).ptr;
  });
}

void snprintf_f(benchmark::State& state) {
  run(state, [](char* text, double v) {
    return text + std::snprintf(text, common::number_text_room, "%f", v);
  });
}

void put_general6(benchmark::State& state) { run(state, common::put_general6); }

void to_chars_general(benchmark::State& state) {
  run(state, [](char* text, double v) {
    return std::to_chars(text, text + common::number_text_room, v, std::chars_format::general, 6)
        .ptr;
  });
}

void snprintf_g(benchmark::State& state) {
  run(state, [](char* text, double v) {
    return text + std::snprintf(text, common::number_text_room, "%g", v);
  });
}

BENCHMARK(put_fixed6);
BENCHMARK(to_chars_fixed);
BENCHMARK(snprintf_f);
BENCHMARK(put_general6);
BENCHMARK(to_chars_general);
BENCHMARK(snprintf_g);

}  // namespace

BENCHMARK_MAIN();
