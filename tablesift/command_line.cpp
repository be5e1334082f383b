/*
 * Turns option texts into SiftSettings and describes the program to the shared front end. Each row
 * of option_rows holds a function that checks its value and stores it, throwing common::Error for
 * a value it refuses. program() hands out the one constant description, which joins these rows
 * with the usage and help texts. After the scan, targets() works out the output files from the
 * settings; both outputs_for here and sift_tables in sift.cpp call it, so its count and order must
 * be the same for the same settings.
 */
#include "command_line.hpp"

#include <cstdint>
#include <cstring>
#include <string_view>

#include "error.hpp"
#include "messages.hpp"
#include "platform.hpp"

namespace tablesift {

namespace {

using common::OptionKind;
using common::OptionValue;

// Exact and case-sensitive: sep=TAB is not sep=tab.
bool is(const char* text, const char* word) { return std::strcmp(text, word) == 0; }

bool all_digits(const char* text) {
  for (const char* p = text; *p; ++p) {
    if (*p < '0' || *p > '9') return false;
  }
  // The loop lets an empty text through, so it is ruled out here.
  return *text != 0;
}

// A whole number from 1 to 999999999 written in digits alone.
std::uint64_t whole_number(const char* text, const char* message) {
  // The digits are checked before std::stoull sees them, as that function would skip leading
  // blanks and take "-1" as a huge number.
  if (!all_digits(text)) throw common::Error(message);
  while (*text == '0') ++text;
  // Leading zeros are already passed, so "0000000012" counts as two digits and is 12, while "000"
  // has nothing left and is refused as zero. Nine digits at most also keep std::stoull from
  // overflowing.
  if (*text == 0 || std::strlen(text) > 9) throw common::Error(message);
  return std::stoull(text);
}

// A column: digits for a number from 1, any other text for a title.
std::string column(const char* text, const char* message) {
  // Also catches an empty part of a list, such as the second one of y=2+.
  if (*text == 0) throw common::Error(message);
  // Rewrites the number without leading zeros, "003" as "3", so that file names made from it have
  // one form. Zero must not get through: column_of in sift.cpp subtracts 1 to get an index. A
  // title made of digits alone is taken as a number, but "2nd" is a title.
  if (all_digits(text)) return std::to_string(whole_number(text, message));
  return text;
}

// The parts of `text` between its + signs: `text` itself without one.
std::vector<std::string> parts(const char* text) {
  // The list has one part at least, so callers may take front() unchecked. Empty parts are kept
  // for the callers to refuse: "2+" gives "2" and "". A title that holds a + is taken apart like
  // any other text.
  std::vector<std::string> list;
  std::string_view rest(text);
  while (true) {
    const std::size_t plus = rest.find('+');
    // Without a further + the position is npos, and substr then takes all that is left.
    list.emplace_back(rest.substr(0, plus));
    if (plus == std::string_view::npos) return list;
    rest.remove_prefix(plus + 1);
  }
}

// `text` as a part of a file name: a character that Windows or a shell
// would refuse or take apart made _.
std::string file_part(const std::string& text) {
  std::string part;
  for (const char c : text) {
    // Where plain char is signed, the bytes of a UTF-8 title from 0x80 on would be negative, fall
    // below 0x20 and turn into _.
    const auto u = static_cast<unsigned char>(c);
    part += u < 0x20 || std::strchr("/\\:*?\"<>| ", c) != nullptr ? '_' : c;
  }
  return part;
}

// No option name is the start of another, so that every argument names one
// option at most.
constexpr common::OptionRow<SiftSettings> option_rows[] = {
    {"if", OptionKind::text, "Wrong input file name",
     [](SiftSettings& s, const OptionValue& v) { s.input_name = v.text; }},
    {"of", OptionKind::text, "Wrong output file name",
     [](SiftSettings& s, const OptionValue& v) { s.output_name = v.text; }},
    {"x", OptionKind::text, "Wrong x column",
     [](SiftSettings& s, const OptionValue& v) { s.x_column = column(v.text, "Wrong x column"); }},
    {"y", OptionKind::text, "Wrong y column",
     [](SiftSettings& s, const OptionValue& v) {
       // Emptied first, so that the list holds the parts of this value alone.
       s.y_columns.clear();
       for (const std::string& part : parts(v.text)) {
         s.y_columns.push_back(column(part.c_str(), "Wrong y column"));
       }
       // Sifter reads only y_column, so the first column must stand there as well.
       s.y_column = s.y_columns.front();
     }},
    {"sep", OptionKind::text, "Wrong separator",
     [](SiftSettings& s, const OptionValue& v) {
       if (is(v.text, "auto")) {
         s.separator = Separator::found;
       } else if (is(v.text, "blank")) {
         s.separator = Separator::blank;
       } else if (is(v.text, "tab")) {
         s.separator = Separator::tab;
       } else if (is(v.text, "comma") || is(v.text, ",")) {
         s.separator = Separator::comma;
       } else if (is(v.text, "semicolon") || is(v.text, ";")) {
         s.separator = Separator::semicolon;
       } else {
         // The characters , and ; are taken too, though the message lists only the words.
         throw common::Error("Separator must be auto, blank, tab, comma or semicolon");
       }
     }},
    {"dec", OptionKind::text, "Wrong decimal mark",
     [](SiftSettings& s, const OptionValue& v) {
       if (is(v.text, "auto")) {
         s.decimal_mark = DecimalMark::found;
       } else if (is(v.text, "point") || is(v.text, ".")) {
         s.decimal_mark = DecimalMark::point;
       } else if (is(v.text, "comma") || is(v.text, ",")) {
         s.decimal_mark = DecimalMark::comma;
       } else {
         throw common::Error("Decimal mark must be auto, point or comma");
       }
     }},
    {"block", OptionKind::text, "Wrong block",
     [](SiftSettings& s, const OptionValue& v) {
       s.blocks.clear();
       for (const std::string& part : parts(v.text)) {
         // Each part is checked by itself, so block=1+0 is refused as a whole.
         s.blocks.push_back(whole_number(part.c_str(), "Block must be a whole number from 1"));
       }
       s.block = s.blocks.front();
       // Tells block=1 from the default 1: the report then names the block even when the table
       // holds just one.
       s.block_given = true;
     }},
};

// A format with two %s, both filled with the program's name by usage(). A percent sign added to
// the text would have to be doubled.
const char usage_format[] =
    "Usage: %s if=<..>[of=<..>][x=<..>][y=<..>][sep=<..>][dec=<..>][block=<..>]\n"
    "\n"
    "%s turns the tables of other programs (gnuplot, numpy, spreadsheets,\n"
    "Advanced Grapher) into point tables for plotwright, copying the numbers\n"
    "exactly as the table holds them\n"
    "\n"
    "Options:\n"
    " if    : Name of input table file. You can use predefined name \"stdin\"\n"
    " of    : Name of output point table file. By default: of=stdout\n"
    " x     : Column of x: its number from 1, or its title. By default: x=1\n"
    " y     : Column of y: its number from 1, or its title. By default: y=2\n"
    " sep   : Separator of the cells: auto, blank, tab, comma or semicolon.\n"
    "         By default: sep=auto which means the one found in the table\n"
    " dec   : Decimal mark: auto, point or comma.\n"
    "         By default: dec=auto which means the one found in the table\n"
    " block : Block of a table of blocks (gnuplot's curves). By default: block=1\n"
    "Written by the plotwright developers.\n"
    "What was read and how is reported on standard error.\n"
    "Free to use, copy and change.\n"
    "Report problems with the table and the command line you used.\n";

// What tablesift takes beyond its usage text, printed by --help after it.
const char help_text[] =
    "\n"
    "More options:\n"
    " y, block  : Several, separated by +, write a point table for each:\n"
    "             of=c.txt y=2+3 writes c-2.txt and c-3.txt\n"
    " --help    : Prints this text and ends; so do -h and, on Windows, /?\n"
    " --version : Prints the name and version and ends\n"
    " TABLE     : A table file named alone, or dropped on tablesift, is read as\n"
    "             if=TABLE; without of= the point table goes beside it, to\n"
    "             TABLE with its extension made .points.txt\n";

constexpr char program_name[] = "tablesift";

// Designated initializers must follow the order in which the members are declared.
const common::Program<SiftSettings> the_program = {
    .name = program_name,
    .version = "v0.01",
    .options = option_rows,
    .flags_pass_value_on = false,
    .unknown_message_capacity = 1024,
    .stream_message_capacity = 1024,
    .blank_line_after_error = false,
    .waits_for_key = false,
    // A failed conversion does not cost the last good one.
    .error_keeps_output = true,
    .closing_message = "Table file was converted successfully\nThank you for using %s %s\n",
    .usage = usage,
    .help = help_text,
    .drop_extension = ".points.txt",
    .outputs_for =
        [](const SiftSettings& s) {
          // Empty when one table is asked for. Otherwise the order matters: sift_tables writes the
          // first target to its main output and target i to more[i - 1].
          std::vector<std::string> names;
          for (const Target& t : targets(s)) names.push_back(t.output_name);
          return names;
        },
};

}  // namespace

const common::Program<SiftSettings>& program() { return the_program; }

std::vector<Target> targets(const SiftSettings& s) {
  // Settings whose lists are empty, as the defaults are, count as a list of the one block or
  // column.
  const std::vector<std::uint64_t> blocks =
      s.blocks.empty() ? std::vector<std::uint64_t>{s.block} : s.blocks;
  const std::vector<std::string> columns =
      s.y_columns.empty() ? std::vector<std::string>{s.y_column} : s.y_columns;
  // Returns before the name is asked for, so a single table can still go to standard output.
  if (blocks.size() * columns.size() < 2) return {};
  if (s.output_name.empty()) throw common::Error("Several point tables need of= for their names");
  const std::string& name = s.output_name;
  const std::string points_ending = ".points.txt";
  std::size_t stem_end = name.size();
  // The name must be longer than the ending, so that something is left for the stem. c.points.txt
  // with block=1+2 gives c-1.points.txt and c-2.points.txt.
  if (name.size() > points_ending.size() &&
      name.compare(name.size() - points_ending.size(), points_ending.size(), points_ending) == 0) {
    stem_end = name.size() - points_ending.size();
  } else {
    const std::size_t separator = name.find_last_of(platform::path_separators);
    const std::size_t start = separator == std::string::npos ? 0 : separator + 1;
    const std::size_t dot = name.rfind('.');
    // A dot in a folder's name or at the start of the file name begins no extension. In out.d/c
    // the name starts at 6 and the dot is at 3, so the key goes to the end: out.d/c-1.
    if (dot != std::string::npos && dot > start) stem_end = dot;
  }
  std::vector<Target> list;
  for (const std::uint64_t block : blocks) {
    for (const std::string& column : columns) {
      std::string key;
      // The key holds only what varies: c.txt with block=1+2 y=3 gives c-1.txt, with y=2+3 as well
      // c-1-2.txt.
      if (blocks.size() > 1) key += "-" + std::to_string(block);
      if (columns.size() > 1) key += "-" + file_part(column);
      // The target keeps the column as given, for finding it in the table; only the file name gets
      // the text with _ in it.
      list.push_back({block, column, name.substr(0, stem_end) + key + name.substr(stem_end)});
    }
  }
  return list;
}

std::string usage(const SiftSettings&) {
  return common::printed(usage_format, program_name, program_name);
}

}  // namespace tablesift
