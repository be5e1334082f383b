// Writes the benchmark's input tables quickly.
//
//   gen_tables points N short|full OUT   point table of N lines "x y": a sine with x from 0 to 100,
//                                        numbers as "%g" prints them (short) or as "%.17g" (full)
//   gen_tables agtable N OUT             Advanced Grapher table: three header lines, then N lines
//                                        "X Y" with both numbers written as mantissa and "*10^"
//                                        suffix, x as "m*10^E" and y as "m*10^(E)"
//   gen_tables csv N OUT                 a spreadsheet's CSV: the header "time,voltage,current",
//                                        then N rows like "12.345000,0.217964239,0.9759"
//
// std::to_chars in general format with a precision prints exactly what printf's "%.*g" prints,
// several times faster, so tens of millions of numbers take seconds.

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace gen_tables {

struct Output {
  std::FILE* file;
  std::string buffer;
};

void flush(Output& out) {
  if (!out.buffer.empty() &&
      std::fwrite(out.buffer.data(), 1, out.buffer.size(), out.file) != out.buffer.size()) {
    std::perror("gen_tables: write");
    std::exit(1);
  }
  out.buffer.clear();
}

void put_text(Output& out, const char* text) {
  out.buffer.append(text);
  if (out.buffer.size() >= (1u << 20)) flush(out);
}

void put_number(Output& out, double value, int precision) {
  char digits[64];
  const std::to_chars_result result =
      std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, precision);
  if (result.ec != std::errc()) {
    std::fputs("gen_tables: number does not fit\n", stderr);
    std::exit(1);
  }
  out.buffer.append(digits, result.ptr);
}

void put_int(Output& out, int value) {
  char digits[16];
  const std::to_chars_result result = std::to_chars(digits, digits + sizeof digits, value);
  out.buffer.append(digits, result.ptr);
}

// A value as mantissa in [1, 10) with six significant digits and a power-of-ten exponent.
void put_scaled(Output& out, double value, bool parenthesised) {
  int exponent = 0;
  double mantissa = value;
  if (value != 0.0) {
    exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    mantissa = value / std::pow(10.0, exponent);
  }
  put_number(out, mantissa, 6);
  out.buffer.append(parenthesised ? "*10^(" : "*10^");
  put_int(out, exponent);
  if (parenthesised) out.buffer.push_back(')');
}

double x_at(long index, long count) {
  return 100.0 * static_cast<double>(index) / static_cast<double>(count - 1);
}

void write_points(Output& out, long count, int precision) {
  for (long i = 0; i < count; ++i) {
    const double x = x_at(i, count);
    put_number(out, x, precision);
    out.buffer.push_back(' ');
    put_number(out, std::sin(x), precision);
    put_text(out, "\n");
  }
}

void write_agtable(Output& out, long count) {
  put_text(out, "Table of y = sin(x)\n");
  put_text(out, "x from 0 to 100\n");
  put_text(out, "X Y\n");
  for (long i = 0; i < count; ++i) {
    const double x = x_at(i, count);
    put_scaled(out, x, false);
    out.buffer.push_back(' ');
    put_scaled(out, std::sin(x), true);
    put_text(out, "\n");
  }
}

void write_csv(Output& out, long count) {
  put_text(out, "time,voltage,current\n");
  char row[96];
  for (long i = 0; i < count; ++i) {
    const double x = x_at(i, count);
    const int n = std::snprintf(row, sizeof row, "%.6f,%.9f,%.4f\n", x, std::sin(x), std::cos(x));
    out.buffer.append(row, static_cast<std::size_t>(n));
    if (out.buffer.size() > (1 << 20)) flush(out);
  }
}

int usage() {
  std::fputs(
      "usage: gen_tables points N short|full OUT\n"
      "       gen_tables agtable N OUT\n"
      "       gen_tables csv N OUT\n",
      stderr);
  return 2;
}

long parse_count(const char* text) {
  char* end = nullptr;
  const long count = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || count < 2) {
    std::fprintf(stderr, "gen_tables: bad count %s (at least 2)\n", text);
    std::exit(2);
  }
  return count;
}

}  // namespace gen_tables

int main(int argc, char** argv) {
  using namespace gen_tables;
  const bool points = argc == 5 && std::strcmp(argv[1], "points") == 0;
  const bool agtable = argc == 4 && std::strcmp(argv[1], "agtable") == 0;
  const bool csv = argc == 4 && std::strcmp(argv[1], "csv") == 0;
  if (!points && !agtable && !csv) return usage();
  const long count = parse_count(argv[2]);
  int precision = 6;
  if (points) {
    if (std::strcmp(argv[3], "full") == 0) {
      precision = 17;
    } else if (std::strcmp(argv[3], "short") != 0) {
      return usage();
    }
  }
  const char* name = argv[argc - 1];
  Output out{std::fopen(name, "wb"), {}};
  if (out.file == nullptr) {
    std::perror(name);
    return 1;
  }
  if (points) {
    write_points(out, count, precision);
  } else if (csv) {
    write_csv(out, count);
  } else {
    write_agtable(out, count);
  }
  flush(out);
  if (std::fclose(out.file) != 0) {
    std::perror(name);
    return 1;
  }
  return 0;
}
