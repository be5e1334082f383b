// Number reading on texts of any length, against the C library.
//
// libFuzzer's inputs are short, so the input is a compact description that
// expands into a text: most bytes stand for themselves, and a few mark runs
// whose length the next bytes give, up to a few hundred thousand characters:
//
//   0x80 a b c     a run of zeros, a + 256 b + 65536 c long (at most 400000)
//   0x81 d a b c   a run of the digit d % 10, as long
//   0x82 a b c     a run of blanks, as long: it moves what follows across the
//                  end of the stream's read block
//   0x83 n s       n digits from the seed s
//   0x84 n s       an exponent: 'e' or 'E', a sign or none, and n % 24 digits
//                  from the seed s, leading zeros among them
//   0x85 k s       an exponent that cancels the last run: 'e', '-' when k is
//                  odd, the run's length plus s - 128, then (k / 2) % 4 zeros,
//                  so that the value lands back in range, or far outside it
//
// Holds for every text: scan_lf reads it as sscanf's "%lf%n" does, the same
// conversions and failures, the same value to the last bit and the same count
// of characters taken, from the text (padded or not, and held condensed as a
// number of any length is) at each place where a reading starts; and from a
// stream of the text, each read takes what fscanf's "%lf" takes, up to the
// first failure.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/number_scan.hpp"
#include "fuzz_support.hpp"

namespace {

using fuzz_support::check;

constexpr std::size_t longest_run = 400000;
constexpr std::size_t longest_text = 1 << 21;
// Readings from the text per input.
constexpr int most_readings = 1000;

// The bytes of the description, read one at a time, zero past the end.
struct Reader {
  const std::uint8_t* next;
  const std::uint8_t* end;
};

unsigned take(Reader& r) { return r.next != r.end ? *r.next++ : 0u; }

std::size_t run_length(Reader& r) {
  const std::size_t a = take(r);
  const std::size_t b = take(r);
  const std::size_t c = take(r);
  const std::size_t length = a | (b << 8) | (c << 16);
  return length < longest_run ? length : longest_run;
}

// Digits from a seed, all ten equally likely.
void put_digits(std::string& text, unsigned count, unsigned seed) {
  std::uint32_t state = seed * 2654435761u + 12345u;
  for (unsigned i = 0; i < count; ++i) {
    state = state * 1664525u + 1013904223u;
    text += static_cast<char>('0' + (state >> 16) % 10);
  }
}

std::string expand(const std::uint8_t* data, std::size_t size) {
  Reader r{data, data + size};
  std::string text;
  long long last_run = 0;
  while (r.next != r.end && text.size() < longest_text) {
    const unsigned op = take(r);
    switch (op) {
      case 0x80: {
        const std::size_t length = run_length(r);
        text.append(length, '0');
        last_run = static_cast<long long>(length);
        break;
      }
      case 0x81: {
        const char digit = static_cast<char>('0' + take(r) % 10);
        const std::size_t length = run_length(r);
        text.append(length, digit);
        last_run = static_cast<long long>(length);
        break;
      }
      case 0x82:
        text.append(run_length(r), ' ');
        break;
      case 0x83: {
        const unsigned count = take(r);
        put_digits(text, count, take(r));
        break;
      }
      case 0x84: {
        const unsigned count = take(r);
        const unsigned seed = take(r);
        text += (seed & 1) != 0 ? 'E' : 'e';
        if ((seed & 6) == 2) text += '-';
        if ((seed & 6) == 4) text += '+';
        put_digits(text, count % 24, seed);
        break;
      }
      case 0x85: {
        const unsigned k = take(r);
        const long long shift = static_cast<long long>(take(r)) - 128;
        text += (k & 1) != 0 ? "e-" : "e";
        text += std::to_string(last_run + shift);
        text.append((k / 2) % 4, '0');
        break;
      }
      default:
        text += static_cast<char>(op);
    }
  }
  return text;
}

bool same_value(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::memcmp(&a, &b, sizeof a) == 0;
}

std::string shown(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}

// A reading for a report: where it started, and the text there.
std::string place(const std::string& text, std::size_t at) {
  return "at " + std::to_string(at) + " of " + std::to_string(text.size()) + ": \"" +
         text.substr(at, 200) + "\"";
}

// "%lf%n" of the `length` characters at `text`, as sscanf reads them, but
// without measuring the whole rest of the text for each reading.
bool library_reading(const char* text, std::size_t length, double& value, int& taken) {
  if (length == 0) return false;
  std::FILE* file = fmemopen(const_cast<char*>(text), length, "r");
  check(file != nullptr, "fmemopen failed");
  const bool converted = std::fscanf(file, "%lf%n", &value, &taken) == 1;
  std::fclose(file);
  return converted;
}

// Every reading from the text, plain and padded, against sscanf: the text ends
// at its first zero byte. After a failure the next reading starts one
// character past the white space and the character where it failed.
void check_text(const std::string& text) {
  const std::string padded = text + std::string(8, '\0') + "12345678";
  const std::size_t length = std::strlen(text.c_str());
  std::string token;
  std::size_t at = 0;
  for (int reading = 0; reading < most_readings && at < length; ++reading) {
    double lib = 0.0;
    int taken = 0;
    const bool lib_ok = library_reading(text.c_str() + at, length - at, lib, taken);
    for (const bool is_padded : {false, true}) {
      const char* const start = (is_padded ? padded.c_str() : text.c_str()) + at;
      common::CharSource src{start, is_padded};
      double ours = 0.0;
      const bool ours_ok = common::scan_lf(src, ours, token);
      check(ours_ok == lib_ok,
            is_padded ? "padded text: conversion differs from sscanf"
                      : "text: conversion differs from sscanf",
            place(text, at));
      if (!lib_ok) continue;
      check(same_value(ours, lib), "text: value differs from sscanf",
            place(text, at) + "\nours " + shown(ours) + ", sscanf " + shown(lib));
      check(src.next - start == taken, "text: characters taken differ from sscanf",
            place(text, at));
    }
    {
      // The same held condensed, as the table reader reads a number of any length.
      const char* const start = text.c_str() + at;
      common::CharSource src{start};
      common::LongToken long_token;
      double ours = 0.0;
      const bool ours_ok = common::scan_long_lf(src, ours, long_token);
      check(ours_ok == lib_ok, "long token: conversion differs from sscanf", place(text, at));
      if (lib_ok) {
        check(same_value(ours, lib), "long token: value differs from sscanf",
              place(text, at) + "\nours " + shown(ours) + ", sscanf " + shown(lib));
        check(src.next - start == taken, "long token: characters taken differ from sscanf",
              place(text, at));
      }
    }
    {
      // The same from a range of bytes, as the table reader reads its blocks.
      const char* p = padded.c_str() + at;
      while (common::is_scan_space(static_cast<unsigned char>(*p))) ++p;
      const char* const last = padded.c_str() + length;
      double ours = 0.0;
      const char* const stop = p == last ? nullptr : common::scan_number(p, last, ours, token);
      check((stop != nullptr) == lib_ok, "range: conversion differs from sscanf", place(text, at));
      if (lib_ok) {
        check(same_value(ours, lib), "range: value differs from sscanf",
              place(text, at) + "\nours " + shown(ours) + ", sscanf " + shown(lib));
        check(stop - (padded.c_str() + at) == taken, "range: characters taken differ from sscanf",
              place(text, at));
      }
    }
    if (lib_ok) {
      at += static_cast<std::size_t>(taken);
    } else {
      // A reading from anywhere in the white space before fails the same way.
      while (common::is_scan_space(static_cast<unsigned char>(text[at]))) ++at;
      ++at;
    }
  }
}

// The readings from a stream of the text against fscanf.
void check_stream(std::string& text) {
  std::FILE* ours_file = fuzz_support::reading(text);
  std::FILE* lib_file = fuzz_support::reading(text);
  check(ours_file != nullptr && lib_file != nullptr, "fmemopen failed");
  common::Input in = common::make_input(ours_file);
  std::string token;
  for (int count = 0;; ++count) {
    double ours = 0.0, lib = 0.0;
    const long before = std::ftell(lib_file);
    const bool lib_ok = std::fscanf(lib_file, "%lf", &lib) == 1;
    const bool ours_ok = common::scan_lf(in, ours, token);
    const std::string where = "reading " + std::to_string(count) + " " +
                              place(text, static_cast<std::size_t>(before < 0 ? 0 : before));
    check(ours_ok == lib_ok, "stream: conversion differs from fscanf", where);
    if (!lib_ok) break;
    check(same_value(ours, lib), "stream: value differs from fscanf",
          where + "\nours " + shown(ours) + ", fscanf " + shown(lib));
    check(std::ftell(ours_file) - (in.end - in.next) == std::ftell(lib_file),
          "stream: characters taken differ from fscanf", where);
  }
  check(!in.failed, "stream: read error");
  std::fclose(ours_file);
  std::fclose(lib_file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text = expand(data, size);
  check_text(text);
  check_stream(text);
  return 0;
}
