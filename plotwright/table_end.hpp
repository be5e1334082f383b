// How a table's reading ended, and what the lines read held.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace plotwright {

// Where reading stopped, and what the lines read held: the facts behind the
// warnings and the errors of a table that was not read whole.
struct TableEnd {
  enum class Stop {
    input_end,     // at the end of the input, or at white space that runs to it
    not_a_number,  // at a text that is not a number
    lone_number,   // at a last number without a partner
  };
  Stop stop = Stop::input_end;
  // The place where the table ends: its line and column (from 1, columns
  // counted in bytes), and how many characters of the input come before it.
  std::uint64_t line = 1;
  std::uint64_t column = 1;
  std::uint64_t offset = 0;
  std::string text;             // the text at that place, up to its line end, cut short
  std::uint64_t numbers = 0;    // the numbers read, a lone last one included
  bool any_character = false;   // the input held at least one character
  // The lines that hold numbers, and how many each holds while they all hold
  // the same count (0 once two of them differ).
  std::uint64_t number_lines = 0;
  std::uint64_t numbers_per_line = 0;
  std::optional<std::uint64_t> input_size;  // where known without reading it
};

}  // namespace plotwright
