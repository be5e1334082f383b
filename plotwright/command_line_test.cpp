/*
 * Feeds lists of option words through plotwright's option table and checks the settings that come
 * out, or the error that stops the scan. scanned() builds an argument list and returns the
 * settings; refusal() runs the same scan and turns a common::Error into a message and a usage text
 * that can be compared. The cases rest on each scan starting from the defaults, so nothing carries
 * over from one to the next. Much of what they pin down is order: which of two equal options
 * counts, and which rows of the table get to see a flag's value.
 */
#include "command_line.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "formats.hpp"

namespace {

// The list is taken by value because the scan gets writable pointers into its strings, and these
// must stay alive until it returns.
plotwright::PlotSettings scanned(std::vector<std::string> args) {
  // Slot 0 holds the program's name, as in main, so the options start at index 1. No null pointer
  // ends this list, so the count passed along is the one mark of its end.
  std::vector<char*> argv{const_cast<char*>("plotwright")};
  for (std::string& a : args) argv.push_back(a.data());
  return common::scan_options(plotwright::program(), static_cast<int>(argv.size()), argv.data());
}

TEST(PlotOptions, StartAtTheirDefaults) {
  const plotwright::PlotSettings s = scanned({});
  EXPECT_EQ(s.width, 150.0);
  EXPECT_EQ(s.height, 100.0);
  EXPECT_EQ(s.x.step, 0.0);
  EXPECT_TRUE(s.draw_axes);
  EXPECT_FALSE(s.print_numbers);
  EXPECT_FALSE(s.x.min || s.x.max || s.y.min || s.y.max);
}

// A repeated option keeps its earliest value: w=20 before w=30 gives 20. Numbers are read from the
// front and the rest is dropped, so 5cm and 5=6 both give 5.
TEST(PlotOptions, FirstOccurrenceWins) {
  EXPECT_EQ(scanned({"if=a.txt", "if=b.txt"}).input_name, "a.txt");
  EXPECT_EQ(scanned({"w=20", "w=30"}).width, 20.0);
  EXPECT_EQ(scanned({"width=20"}).width, 20.0);
  EXPECT_EQ(scanned({"w=5cm"}).width, 5.0);
  EXPECT_EQ(scanned({"w=5=6"}).width, 5.0);
}

// A flag can leave its default but not return to it. da= starts true and an n clears it; pn=
// starts false and a y sets it. Hence da=y before da=n still ends false, where the first-wins rule
// of w= would have kept the y.
TEST(PlotOptions, FlagsOnlyLeaveTheirDefaults) {
  EXPECT_FALSE(scanned({"da=n", "da=y"}).draw_axes);
  EXPECT_FALSE(scanned({"da=y", "da=n"}).draw_axes);
  for (const char* value : {"da=N", "da=0", "da=off", "da=yes", "da=", "da=maybe"}) {
    EXPECT_TRUE(scanned({value}).draw_axes) << value;
  }
  // The first letter decides, so "nothing" counts as n, while the capital in da=N above changes
  // nothing.
  EXPECT_FALSE(scanned({"da=nothing"}).draw_axes);
  EXPECT_TRUE(scanned({"pn=y", "pn=n"}).print_numbers);
  for (const char* value : {"pn=Y", "pn=1", "pn=on", "pn="}) {
    EXPECT_FALSE(scanned({value}).print_numbers) << value;
  }
}

TEST(PlotOptions, AFlagsValueReachesTheRowsAfterIt) {
  // The value here is "dx=5". It does not begin with n, so the axes stay on, and it then meets the
  // rows below da=, where dx= takes the 5.
  const plotwright::PlotSettings a = scanned({"da=dx=5"});
  EXPECT_TRUE(a.draw_axes);
  EXPECT_EQ(a.x.step, 5.0);
  // One argument acts twice: "yl=Y" begins with y, which sets the flag, and then names the y axis.
  const plotwright::PlotSettings b = scanned({"pn=yl=Y"});
  EXPECT_TRUE(b.print_numbers);
  EXPECT_EQ(b.y.name, "Y");
}

// A limit that is no number reads as 0, and a minimum above its maximum passes the scan, as ymin=5
// with ymax=1 shows.
TEST(PlotOptions, LimitsAreTakenUnchecked) {
  const plotwright::PlotSettings s = scanned({"xmin=abc", "xmax=-3", "ymin=5", "ymax=1"});
  EXPECT_EQ(s.x.min, 0.0);
  EXPECT_EQ(s.x.max, -3.0);
  EXPECT_EQ(s.y.min, 5.0);
  EXPECT_EQ(s.y.max, 1.0);
  EXPECT_EQ(scanned({"dx=0"}).x.step, 0.0);
  EXPECT_EQ(scanned({"dx=abc"}).x.step, 0.0);
  // Minus zero compares equal to zero, so an equality check could not tell whether the sign
  // survived.
  EXPECT_TRUE(std::signbit(scanned({"dy=-0"}).y.step));
}

// The 2000 letters are more than the 1023 that an axis name keeps, so the cut shows there and
// would show in a file name too. Blanks and quotes inside a name stay.
TEST(PlotOptions, FileNamesAreKeptWholeAndAxisNamesCut) {
  const std::string long_name(2000, 'n');
  const plotwright::PlotSettings s =
      scanned({"if=" + long_name, "of=" + long_name, "xl=" + long_name, "yl=x \"y\" z"});
  EXPECT_EQ(s.input_name, long_name);
  EXPECT_EQ(s.output_name, long_name);
  EXPECT_EQ(s.x.name, std::string(1023, 'n'));
  EXPECT_EQ(s.y.name, "x \"y\" z");
  EXPECT_EQ(scanned({"xl="}).x.name, "");
}

// The message of the error and the usage text it carries.
struct Refusal {
  std::string message;
  std::string usage;
};

// A scan that succeeds gives two empty texts, so an error that fails to come shows up as a wrong
// message. Exceptions of other types pass through and fail the test.
Refusal refusal(std::vector<std::string> args) {
  try {
    scanned(std::move(args));
  } catch (const common::Error& e) {
    return {e.what(), e.usage.value_or("")};
  }
  return {};
}

bool holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The expected texts fit a scan that goes from the last argument to the first and stores a size
// before checking it. With w=200 h=0 the height is refused while the width still stands at 150.
// With w=-1 w=5 the 5 is stored first, then replaced by the -1 that is refused. This order also
// explains why the earliest of two equal options wins.
TEST(PlotOptions, TheUsageTextShowsTheWidthAsItStandsAtTheError) {
  const struct {
    std::vector<std::string> args;
    const char* message;
    // The number is padded to five places with one decimal, and the line end in the pattern keeps
    // a longer number from matching.
    const char* width;
    const char* height;
  } cases[] = {
      {{"w=200", "h=0"}, "Height of plot must be a positive value", "w=150.0\n", "h=  0.0\n"},
      {{"h=7", "w=-5"}, "Width of plot must be a positive value", "w= -5.0\n", "h=100.0\n"},
      {{"w=5", "w=-1"}, "Width of plot must be a positive value", "w= -1.0\n", "h=100.0\n"},
      {{"w=-1", "w=5"}, "Width of plot must be a positive value", "w= -1.0\n", "h=100.0\n"},
  };
  for (const auto& c : cases) {
    const Refusal r = refusal(c.args);
    EXPECT_EQ(r.message, c.message);
    EXPECT_TRUE(holds(r.usage, c.width)) << r.usage;
    EXPECT_TRUE(holds(r.usage, c.height)) << r.usage;
  }
}

}  // namespace

namespace {

TEST(PlotOptions, FormatTextHeightAndEnglishNames) {
  const plotwright::PlotSettings defaults = scanned({});
  EXPECT_FALSE(defaults.format || defaults.text_height || defaults.english_names);
  const struct {
    const char* arg;
    const char* format;
  } formats[] = {{"fmt=scr", "scr"}, {"fmt=dxf", "dxf"}, {"fmt=SVG", "svg"}, {"fmt=Dxf", "dxf"}};
  // The expected format is looked up by its lower-case name, so fmt=SVG and fmt=Dxf show that
  // capitals are accepted.
  for (const auto& c : formats) {
    EXPECT_EQ(scanned({c.arg}).format, plotwright::format_named(c.format)) << c.arg;
  }
  EXPECT_EQ(scanned({"th=4"}).text_height, 4.0);
  EXPECT_EQ(scanned({"th=0.5mm"}).text_height, 0.5);
  EXPECT_TRUE(scanned({"en=y"}).english_names);
  for (const char* value : {"en=n", "en=Y", "en=", "en=1"}) {
    EXPECT_FALSE(scanned({value}).english_names) << value;
  }
}

TEST(PlotOptions, FormatAndTextHeightRefuseWhatIsNoFormatOrHeight) {
  const struct {
    const char* arg;
    const char* message;
  } cases[] = {
      {"fmt=pdf", "Wrong format of plot"},  {"fmt=", "Wrong format of plot"},
      {"fmt=dxf2", "Wrong format of plot"}, {"fmt", "Wrong format of plot"},
      {"th=0", "Wrong text height"},        {"th=-1", "Wrong text height"},
      {"th=abc", "Wrong text height"},      {"th=inf", "Wrong text height"},
      {"th=nan", "Wrong text height"},      {"th", "Wrong text height"},
      // Heights that six decimals write as 0.000000.
      {"th=1e-7", "Wrong text height"},     {"th=0.0000005", "Wrong text height"},
      {"th=4.9e-7", "Wrong text height"},   {"th=1e-300", "Wrong text height"},
      {"en", "en must be 'y' or 'no'"},
  };
  for (const auto& c : cases) EXPECT_EQ(refusal({c.arg}).message, c.message) << c.arg;
  // The smallest heights that six decimals show as 0.000001.
  EXPECT_EQ(scanned({"th=0.00000051"}).text_height, 0.00000051);
  EXPECT_EQ(scanned({"th=0.000001"}).text_height, 0.000001);
}

// The new rows stand before the flags, whose values they never meet.
TEST(PlotOptions, AFlagsValueDoesNotReachTheRowsBeforeIt) {
  // The flag sees "th=5", which does not begin with y, and the th= row has already been passed, so
  // the argument has no effect at all.
  const plotwright::PlotSettings a = scanned({"pn=th=5"});
  EXPECT_FALSE(a.print_numbers);
  EXPECT_FALSE(a.text_height);
  const plotwright::PlotSettings b = scanned({"da=fmt=dxf"});
  EXPECT_TRUE(b.draw_axes);
  EXPECT_FALSE(b.format);
  EXPECT_FALSE(scanned({"da=en=y"}).english_names);
}

// en= stands before if= and of=: were its value passed on as a flag's is, a
// file name could come from it.
TEST(PlotOptions, TheValueOfEnReachesNoOtherOption) {
  const struct {
    const char* arg;
    // True when the value begins with a small y. "yes,of=x" does, yet the of=x inside it must not
    // name an output file.
    bool english;
  } cases[] = {{"en=of=x.scr", false}, {"en=if=t.txt", false}, {"en=yes,of=x", true},
               {"en=w=5", false},      {"en=fmt=dxf", false}};
  for (const auto& c : cases) {
    const plotwright::PlotSettings s = scanned({c.arg});
    EXPECT_EQ(s.english_names, c.english) << c.arg;
    EXPECT_EQ(s.output_name, "") << c.arg;
    EXPECT_EQ(s.input_name, "") << c.arg;
    EXPECT_EQ(s.width, 150.0) << c.arg;
    EXPECT_FALSE(s.format) << c.arg;
  }
}

}  // namespace

namespace {

// auto=, log= and dm=: texts read by their letters, before the flags, whose
// values never reach them; a given step is marked, for it wins over auto=.
TEST(PlotOptions, AutoLogAndDecimalMarkAreReadByTheirLetters) {
  const plotwright::PlotSettings xy = scanned({"auto=xy", "log=y", "dm=,"});
  EXPECT_TRUE(xy.x.auto_step && xy.y.auto_step);
  EXPECT_TRUE(!xy.x.log && xy.y.log);
  EXPECT_EQ(xy.decimal_mark, ',');
  const plotwright::PlotSettings y = scanned({"auto=y", "auto=x", "dx=0"});
  EXPECT_TRUE(y.x.auto_step && y.y.auto_step);  // each adds its axes
  // dx=0 stores the same step as the default, so the mark is what tells a given zero from no dx=
  // at all.
  EXPECT_TRUE(y.x.step_given);
  EXPECT_FALSE(y.y.step_given);
  for (const char* arg : {"pn=auto=x", "da=log=x", "pn=dm=,"}) {
    const plotwright::PlotSettings s = scanned({arg});
    EXPECT_FALSE(s.x.auto_step || s.x.log || s.decimal_mark != '.') << arg;
  }
  // The whole text has to match here, unlike a flag's: xyx and a doubled comma are refused, and a
  // missing = is answered like an empty value.
  const struct {
    const char* arg;
    const char* message;
  } refused[] = {
      {"auto=", "auto must be x, y or xy"}, {"auto=z", "auto must be x, y or xy"},
      {"auto", "auto must be x, y or xy"},  {"log=xyx", "log must be x, y or xy"},
      {"dm=", "dm must be '.' or ','"},     {"dm=,,", "dm must be '.' or ','"},
  };
  for (const auto& c : refused) EXPECT_EQ(refusal({c.arg}).message, c.message) << c.arg;
}

// Where the plot lands and what frames it.
TEST(PlacementOptions, TakeTheirValues) {
  const plotwright::PlotSettings s =
      scanned({"sx=2.5", "sy=0.1", "ox=-1000", "oy=5e3", "units=MM", "frame=y", "grid=yes",
               "edge=y"});
  EXPECT_EQ(s.x.scale, 2.5);
  EXPECT_EQ(s.y.scale, 0.1);
  EXPECT_EQ(s.x.origin, -1000.0);
  EXPECT_EQ(s.y.origin, 5000.0);
  EXPECT_EQ(s.units, plotwright::DrawingUnits::millimetres);
  EXPECT_TRUE(s.frame && s.grid && s.edge_axes);
  const plotwright::PlotSettings none = scanned({});
  EXPECT_FALSE(none.x.scale || none.y.scale || none.x.origin || none.y.origin);
  EXPECT_EQ(none.units, plotwright::DrawingUnits::none);
  EXPECT_FALSE(none.frame || none.grid || none.edge_axes);
  EXPECT_EQ(scanned({"units=in"}).units, plotwright::DrawingUnits::inches);
  // Asking for none gives the same value as leaving units= out.
  EXPECT_EQ(scanned({"units=none"}).units, plotwright::DrawingUnits::none);
  // A switch takes y alone, and its value meets no other row.
  for (const char* arg : {"grid=n", "grid=Y", "grid=", "grid=w=5", "grid=of=x.scr"}) {
    const plotwright::PlotSettings g = scanned({arg});
    EXPECT_FALSE(g.grid) << arg;
    EXPECT_EQ(g.width, 150.0) << arg;
    EXPECT_EQ(g.output_name, "") << arg;
  }
  // The flag's value "grid=y" begins with g, so the axes stay on, and grid= stands before da=, so
  // it is not reached.
  EXPECT_FALSE(scanned({"da=grid=y"}).grid);
  EXPECT_TRUE(scanned({"da=grid=y"}).draw_axes);
}

// For sx= and sy= a missing = and a bad number have different messages. Text such as abc, zero,
// negative and non-finite numbers all count as not positive. An origin may be negative but must be
// finite.
TEST(PlacementOptions, RefuseWhatTheyCanNotTake) {
  const struct {
    std::vector<std::string> args;
    const char* message;
    // In the cases with both a size and a scale this shows the given size, so it must have been
    // stored by the time the pair is refused, whichever came first.
    const char* usage_shows;  // the width and height as they stand
  } cases[] = {
      // A scale is the size along its axis: not both, in either order.
      {{"w=20", "sx=2"}, "w and sx can not be given together", "w= 20.0"},
      {{"sx=2", "w=20"}, "w and sx can not be given together", "w= 20.0"},
      {{"h=20", "sy=2"}, "h and sy can not be given together", "h= 20.0"},
      {{"sy=2", "height=20"}, "h and sy can not be given together", "h= 20.0"},
      {{"sx=0"}, "sx value must be a positive value", "w=150.0"},
      {{"sx=-1"}, "sx value must be a positive value", "w=150.0"},
      {{"sx=abc"}, "sx value must be a positive value", "w=150.0"},
      {{"sy=inf"}, "sy value must be a positive value", "h=100.0"},
      {{"sy=nan"}, "sy value must be a positive value", "h=100.0"},
      {{"sx"}, "Wrong sx value", "w=150.0"},
      {{"sy"}, "Wrong sy value", "h=100.0"},
      {{"ox=inf"}, "Wrong ox value", "w=150.0"},
      {{"oy=nan"}, "Wrong oy value", "h=100.0"},
      {{"ox"}, "Wrong ox value", "w=150.0"},
      {{"units=cm"}, "units must be 'mm', 'in' or 'none'", "w=150.0"},
      {{"units="}, "units must be 'mm', 'in' or 'none'", "w=150.0"},
      {{"units=mm2"}, "units must be 'mm', 'in' or 'none'", "w=150.0"},
      {{"units"}, "units must be 'mm', 'in' or 'none'", "w=150.0"},
      {{"frame"}, "frame must be 'y' or 'no'", "w=150.0"},
      {{"grid"}, "grid must be 'y' or 'no'", "w=150.0"},
      {{"edge"}, "edge must be 'y' or 'no'", "w=150.0"},
  };
  for (const auto& c : cases) {
    const Refusal r = refusal(c.args);
    EXPECT_EQ(r.message, c.message) << c.args[0];
    EXPECT_TRUE(holds(r.usage, c.usage_shows)) << c.args[0] << "\n" << r.usage;
  }
  // A scale on one axis leaves the size of the other free.
  const plotwright::PlotSettings s = scanned({"sx=2", "h=20"});
  EXPECT_EQ(s.x.scale, 2.0);
  EXPECT_EQ(s.height, 20.0);
}

}  // namespace
