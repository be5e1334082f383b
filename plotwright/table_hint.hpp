// The way out of a table that plotwright does not read but tablesift does:
// the command that converts it, shown after the line that says where the
// table stopped.
#pragma once

#include <cstddef>
#include <string>

#include "table_end.hpp"

namespace plotwright {

// The name of the point table that the command of conversion_hint writes for
// the table `table_name`: the name that tablesift gives the output of a table
// dropped on it (its last extension made .points.txt), never `table_name`
// itself.
std::string points_name(const std::string& table_name);

// `argument` as one word of a command line typed at the system's prompt:
// as it is where it holds no character the prompt treats apart, else quoted
// (double quotes; on POSIX single quotes where double quotes would still
// expand a character).
std::string command_word(const std::string& argument);

// The line "\nconvert it with: tablesift if=NAME of=POINTS" (NAME is
// `table_name`, POINTS its points_name, each made printable, then a
// command_word) when the text
// at which the table of `end` stopped shows what tablesift reads and
// plotwright does not: a comment (`#`, `%`, `//`), a header word (a letter,
// a quote, a byte beyond ASCII, a byte order mark), a separator or a decimal
// comma (`,`, `;`). Empty for any other end, and when `table_name` is empty.
std::string conversion_hint(const TableEnd& end, const std::string& table_name);

// The most bytes of a message that names a file, as the run sequence cuts
// such messages: one less than plotwright's capacity of 1024.
inline constexpr std::size_t message_room = 1023;

// `message` followed by the conversion_hint of `end` and `table_name` where
// the whole holds at most message_room bytes; else `message` alone, since a
// command cut short converts nothing.
std::string with_conversion_hint(std::string message, const TableEnd& end,
                                 const std::string& table_name);

}  // namespace plotwright
