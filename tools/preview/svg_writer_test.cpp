#include "svg_writer.hpp"

#include <gtest/gtest.h>

#include <string>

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

TEST(WriteSvg, SegmentsDotsTextLinesAndEscapes) {
  // A line of three points is two segments, a polyline of one vertex a dot;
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
            "<g stroke=\"#1f4e9a\" stroke-width=\"1.5\" stroke-linecap=\"round\" "
            "stroke-linejoin=\"round\" fill=\"none\">\n"
            "<polyline points=\"400.00,400.00 400.00,400.00\" stroke-width=\"4\"/>\n"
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

}  // namespace
}  // namespace script_preview
