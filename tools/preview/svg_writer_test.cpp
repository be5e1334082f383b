#include "svg_writer.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "script_reader.hpp"

namespace script_preview {
namespace {

TEST(WriteSvg, TinyDrawingFitsEightHundredPixelsWideWithYUp) {
  // 10 by 5 drawing units at 76 pixels each inside a 20 pixel margin; the
  // text's top right corner is its insertion point.
  const ScriptReading reading =
      read_script("line 0,0 10,0  pline 0,0 10,5 \nmtext 10,5 j tr w 0 a<b\n\n");
  EXPECT_EQ(write_svg(reading),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"800.00\" height=\"420.00\" "
            "viewBox=\"0 0 800.00 420.00\">\n"
            "<rect width=\"800.00\" height=\"420.00\" fill=\"white\"/>\n"
            "<g stroke=\"black\" stroke-width=\"1\" stroke-linecap=\"round\" fill=\"none\">\n"
            "<line x1=\"20.00\" y1=\"400.00\" x2=\"780.00\" y2=\"400.00\"/>\n"
            "</g>\n"
            "<g stroke=\"#1f4e9a\" stroke-width=\"1.5\" stroke-linecap=\"round\" "
            "stroke-linejoin=\"round\" fill=\"none\">\n"
            "<polyline points=\"20.00,400.00 780.00,20.00\"/>\n"
            "</g>\n"
            "<g font-family=\"DejaVu Sans, Arial, sans-serif\" font-size=\"263.89\" "
            "fill=\"black\">\n"
            "<text x=\"780.00\" y=\"210.00\" text-anchor=\"end\">a&lt;b</text>\n"
            "</g>\n"
            "</svg>\n");
}

TEST(WriteSvg, SegmentsTextLinesAndEscapes) {
  // A line of three points is two segments, a polyline of one vertex nothing;
  // each text line is a tspan, markup is escaped and a byte that is not UTF-8
  // becomes "?", while "\xc3\xa9" stays.
  const ScriptReading reading =
      read_script("line 0,0 10,0 10,10  pline 5,5 \nmtext 0,10 j tl w 0 A&B\n\xff\xc3\xa9\n\n");
  SvgOptions options;
  options.text_height = 1.0;
  EXPECT_EQ(write_svg(reading, options),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"800.00\" height=\"800.00\" "
            "viewBox=\"0 0 800.00 800.00\">\n"
            "<rect width=\"800.00\" height=\"800.00\" fill=\"white\"/>\n"
            "<g stroke=\"black\" stroke-width=\"1\" stroke-linecap=\"round\" fill=\"none\">\n"
            "<line x1=\"20.00\" y1=\"780.00\" x2=\"780.00\" y2=\"780.00\"/>\n"
            "<line x1=\"780.00\" y1=\"780.00\" x2=\"780.00\" y2=\"20.00\"/>\n"
            "</g>\n"
            "<g font-family=\"DejaVu Sans, Arial, sans-serif\" font-size=\"105.56\" "
            "fill=\"black\">\n"
            "<text x=\"20.00\" y=\"96.00\" text-anchor=\"start\">"
            "<tspan x=\"20.00\" y=\"96.00\">A&amp;B</tspan>"
            "<tspan x=\"20.00\" y=\"222.67\">?\xc3\xa9</tspan></text>\n"
            "</g>\n"
            "</svg>\n");
}

TEST(WriteSvg, EmptyDrawingIsAWhiteMargin) {
  EXPECT_EQ(write_svg(read_script("osnap off ")),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40.00\" height=\"40.00\" "
            "viewBox=\"0 0 40.00 40.00\">\n"
            "<rect width=\"40.00\" height=\"40.00\" fill=\"white\"/>\n"
            "</svg>\n");
}

// Every number in the picture, as the attributes and point lists hold them.
std::vector<std::string> numbers_in(const std::string& svg) {
  std::vector<std::string> numbers;
  const std::string number_characters = "0123456789.-+eEinfaINFA";
  for (std::size_t i = 0; i < svg.size(); ++i) {
    if (svg[i] != '"' && svg[i] != ' ' && svg[i] != ',') continue;
    std::size_t end = i + 1;
    while (end < svg.size() && number_characters.find(svg[end]) != std::string::npos) ++end;
    const std::string word = svg.substr(i + 1, end - i - 1);
    if (!word.empty() &&
        (std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '-' ||
         word.find("nan") != std::string::npos || word.find("inf") != std::string::npos)) {
      numbers.push_back(word);
    }
  }
  return numbers;
}

// Drawings at the edges of the doubles: an extent beyond them, one so small
// that the scale is beyond them, texts at the largest coordinates. The
// picture holds finite numbers only, within its frame, and the drawing still
// fills it.
TEST(WriteSvg, NumbersStayFiniteAtTheEdgesOfTheDoubles) {
  constexpr double most = std::numeric_limits<double>::max();
  constexpr double least = std::numeric_limits<double>::denorm_min();
  const auto line = [](double x1, double y1, double x2, double y2) {
    return Line{{{x1, y1}, {x2, y2}}, {}};
  };
  const struct {
    const char* name;
    std::vector<Line> lines;
    std::vector<Text> texts;
    const char* size;  // width="..." height="..."
  } cases[] = {
      {"extent_beyond_the_doubles", {line(-most, -most, most, most)}, {}, "800.00 800.00"},
      {"wide_and_flat", {line(-most, 0, most, 1)}, {}, "800.00 40.00"},
      {"from_zero_to_the_largest", {line(0, 0, most, most)}, {}, "800.00 800.00"},
      {"the_smallest_step", {line(0, 0, least, least)}, {}, "800.00 800.00"},
      {"a_few_smallest_steps", {line(least, 0, 5 * least, 2 * least)}, {}, "800.00 420.00"},
      {"tiny_at_a_tiny_place", {line(1e-300, 1e-300, 1e-300 + 1e-315, 1e-300)}, {}, "800.00 40.00"},
      {"text_at_the_largest",
       {line(0, 0, 1, 1)},
       {Text{{most, most}, Justification::bl, 0, {"x"}, {}, {}}},
       "800.00 800.00"},
      {"text_beyond_the_left",
       {},
       {Text{{-most, -most}, Justification::tr, 0, {"x"}, {}, {}}},
       "40.00 40.00"},  // the text has no extent a double tells there
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptReading reading;
    reading.lines = c.lines;
    reading.texts = c.texts;
    for (const Line& l : c.lines) reading.polylines.push_back({l.points, {}});
    const std::string svg = write_svg(reading);
    const std::string size = std::string(c.size);
    EXPECT_NE(svg.find("width=\"" + size.substr(0, size.find(' ')) + "\" height=\"" +
                       size.substr(size.find(' ') + 1) + "\""),
              std::string::npos)
        << svg;
    for (const std::string& number : numbers_in(svg)) {
      char* end = nullptr;
      const double value = std::strtod(number.c_str(), &end);
      EXPECT_TRUE(std::isfinite(value) && value >= -1000 && value <= 1000) << number << "\n" << svg;
    }
  }
}

}  // namespace
}  // namespace script_preview
