// How much room a text takes in the drawing, for the checks that keep tick
// numbers apart: one model, used by the choice of automatic steps, by the
// warning for numbers that collide and by the tests that look at drawings.
//
// A text of n characters at height h is taken as a box n * h wide and h
// high, placed by its justification. The fonts a drawing meets run narrower:
// AutoCAD's txt and simplex give a digit about 0.85 h with its spacing,
// a sans font of an SVG viewer about 0.6 h, a minus or a point less. Taking
// every character as wide as the text is high keeps a number inside its box
// in all of them, whatever the font. Two boxes must keep half a text height
// between them along an axis to read as two numbers.
#pragma once

#include <cstddef>

#include "drawing.hpp"

namespace plotwright {

// The width of one character, as a share of the text height.
inline constexpr double character_width = 1.0;

// The room kept free between two texts, as a share of the text height.
inline constexpr double text_gap = 0.5;

// A rectangle of the drawing.
struct Box {
  drawing::Point min;
  drawing::Point max;
};

// The box of `characters` characters at `height`, placed at `at` by
// `justification`.
inline Box text_box(drawing::Point at, drawing::Justification justification,
                    std::size_t characters, double height) {
  const double width = character_width * height * static_cast<double>(characters);
  const double left = at.x - width * static_cast<int>(drawing::across(justification)) / 2.0;
  const double bottom = at.y - height * (2 - static_cast<int>(drawing::down(justification))) / 2.0;
  return {{left, bottom}, {left + width, bottom + height}};
}

// The box of `text` as the model takes it; a multibyte character counts once.
inline Box text_box(const drawing::Text& text) {
  std::size_t characters = 0;
  for (const char c : text.text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
  }
  return text_box(text.at, text.justification, characters, text.height);
}

// True when `a` and `b` come closer than `gap` to each other in both
// directions: they overlap, or stand too close to read apart.
inline bool too_close(const Box& a, const Box& b, double gap) {
  return a.min.x < b.max.x + gap && b.min.x < a.max.x + gap && a.min.y < b.max.y + gap &&
         b.min.y < a.max.y + gap;
}

}  // namespace plotwright
