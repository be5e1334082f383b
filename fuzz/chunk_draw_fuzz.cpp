// A table read in chunks draws what one pass over it draws: the fuzz input
// makes a table of few values, so that the curve enters and leaves its
// window at every turn, a window forced on any of its four sides, a chunk
// size and a count of threads; the output of every format of the table read
// in chunks from a file is compared byte for byte with that of the table held
// in memory, and so are the warnings and an error.
//
// The input: byte 0 the chunk size (1 to 64 bytes, or 4 KiB for 255), byte 1
// the threads (1 to 8), byte 2 which sides of the window are forced (bit 0
// xmin, 1 xmax, 2 ymin, 3 ymax), bytes 3 to 6 the forced values (0 to 15 in
// halves: -4 to 11.5); each further byte one number of the table, its low five
// bits the value (in halves from -4; 30 is nan, 31 inf) and its top three bits
// what follows it (a blank, two blanks, a line end, CR LF, a tab, an empty
// line, a comment line, a text that ends the table).
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "fuzz_support.hpp"
#include "plotwright/formats.hpp"
#include "plotwright/plan.hpp"
#include "plotwright/point_reader.hpp"
#include "plotwright/settings.hpp"

namespace {

using fuzz_support::check;

double value_of(unsigned bits) { return -4.0 + 0.5 * bits; }

// The table the bytes from `data` on describe.
std::string table_of(const std::uint8_t* data, std::size_t size) {
  static const char* const after[] = {" ",     "  ", "\n", "\r\n", "\t", "\n\n", "\n# a comment\n",
                                      " stop "};
  std::string table;
  char number[32];
  for (std::size_t i = 0; i < size; ++i) {
    const unsigned bits = data[i] & 0x1f;
    if (bits == 30) {
      table += "nan";
    } else if (bits == 31) {
      table += (i % 2 == 0) ? "inf" : "-inf";
    } else {
      std::snprintf(number, sizeof number, "%g", value_of(bits));
      table += number;
    }
    table += after[data[i] >> 5];
  }
  return table;
}

// The output of every format of `table` read with `options` from a file, its
// warnings, or its error.
std::string drawings(const std::string& table, const plotwright::PlotSettings& settings,
                     const plotwright::ReadOptions& options) {
  std::FILE* file = std::tmpfile();
  check(file != nullptr, "tmpfile failed");
  check(std::fwrite(table.data(), 1, table.size(), file) == table.size(), "tmpfile write failed");
  std::rewind(file);
  common::Input in = common::make_input(file);
  std::string text;
  try {
    const plotwright::PointTable t = plotwright::read_points(in, options);
    check(t.points.chunked.has_value() == (options.reread_size == 0), "not read as asked");
    const plotwright::PlotPlan plan = plotwright::plan_plot(settings, t.points);
    fuzz_support::Sink sink;
    fuzz_support::open_sink(sink);
    {
      common::Output out(sink.file, "Can not write output file stdout");
      for (const plotwright::FormatRow& format : plotwright::format_rows()) {
        out.put(format.name);
        out.put('\n');
        format.write(out, plan, {});
      }
      out.flush();
    }
    text = fuzz_support::close_sink(sink);
    for (const std::string& w : plotwright::table_warnings(t.end, t.points.count)) {
      text += "\nwarning: " + w;
    }
  } catch (const common::Error& e) {
    text = std::string("error: ") + e.what();
  }
  std::fclose(file);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 7) return -1;
  plotwright::PlotSettings settings;
  settings.x.step = 1;
  settings.y.step = 1;
  settings.print_numbers = true;
  std::optional<double>* const sides[] = {&settings.x.min, &settings.x.max, &settings.y.min,
                                          &settings.y.max};
  for (unsigned k = 0; k < 4; ++k) {
    if ((data[2] >> k) & 1) *sides[k] = value_of(data[3 + k] & 0x1f);
  }
  const std::string table = table_of(data + 7, size - 7);
  const std::size_t chunk = data[0] == 255 ? 4096 : 1 + data[0] % 64;
  const unsigned threads = 1 + data[1] % 8;
  const std::string whole = drawings(table, settings, {.reread_size = UINT64_MAX});
  const std::string chunked =
      drawings(table, settings, {.reread_size = 0, .chunk_size = chunk, .threads = threads});
  check(chunked == whole, "a table read in chunks draws another plot than one pass",
        "chunks of " + std::to_string(chunk) + " on " + std::to_string(threads) +
            " threads\ntable:\n" + table.substr(0, 1000) + "\nchunked:\n" +
            chunked.substr(0, 1500) + "\none pass:\n" + whole.substr(0, 1500));
  return 0;
}
