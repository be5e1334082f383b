/*
 * Checks the command that a refused table's message ends with: when it is shown, which file names
 * it carries and how they are quoted. Tables go through `refusal`, which runs the reader and gives
 * back its error text, so the wording, the place of the stop and the hint are compared as one
 * string. The naming and the quoting are also checked by direct calls, with expected quoting for
 * both kinds of prompt.
 */
#include "table_hint.hpp"

#include <gtest/gtest.h>

#include "error.hpp"
#include "input.hpp"
#include "platform.hpp"
#include "point_reader.hpp"

namespace plotwright {
namespace {

// The message of the table `table` read as the table named `name`.
std::string refusal(const std::string& table, const std::string& name = "t.txt") {
  common::Input in = common::make_text_input(table);
  try {
    read_points(in, {}, name);
  } catch (const common::Error& e) {
    // The text belongs to the exception; the returned string is a copy that outlives it.
    return e.what();
  }
  // A table read without an error gives this text, which equals no expected message, so the
  // comparison fails and shows why.
  return "(no error)";
}

// Fits the default name of `refusal`. Both words stand without quotes because letters, `=` and `.`
// are plain to command_word.
const char hint[] = "\nconvert it with: tablesift if=t.txt of=t.points.txt";

// The hint hangs on the first bytes where reading stopped, not on the start of the table: in `0,1`
// the 0 is read as a number, and the comma at column 2 then shows a separator.
TEST(ConversionHint, FollowsTheContextOfATableThatTablesiftReads) {
  const struct {
    const char* what;
    // A string with its own length, since the UTF-16 case holds zero bytes that would end a C
    // string; its 10 counts two bytes of mark and four characters of two bytes.
    std::string table;
    // The message before the hint. Its first line follows from the pairs read: `0,1` stops after
    // one number and no pair, so it is called empty, while `0 0,5` has the point (0, 0) and is one
    // short of two.
    std::string context;
  } cases[] = {
      {"comment #", "# x y\n1 2\n",
       "Input file is empty\nline 1, column 1: `# x y` is not a number"},
      {"comment %", "% x y\n1 2\n",
       "Input file is empty\nline 1, column 1: `% x y` is not a number"},
      {"comment //", "// x y\n1 2\n",
       "Input file is empty\nline 1, column 1: `// x y` is not a number"},
      {"comment after a point", "1 2 # one\n",
       "Amount of points must be two or greater\nline 1, column 5: `# one` is not a number"},
      {"header word", "time voltage\n0 1\n",
       "Input file is empty\nline 1, column 1: `time voltage` is not a number"},
      {"quoted header", "\"x\",\"y\"\n0,1\n",
       "Input file is empty\nline 1, column 1: `\"x\",\"y\"` is not a number"},
      {"header beyond ASCII", "\xC2\xB5V\n",
       "Input file is empty\nline 1, column 1: `\xC2\xB5V` is not a number"},
      {"gnuplot's third column", " 0  0  i\n 1  1  i\n",
       "Amount of points must be two or greater\nline 1, column 8: `i` is not a number"},
      {"comma separator", "0,1\n2,3\n",
       "Input file is empty\nline 1, column 2: `,1` is not a number"},
      {"semicolon separator", "0;1\n2;3\n",
       "Input file is empty\nline 1, column 2: `;1` is not a number"},
      {"decimal comma", "0 0,5\n1 1,5\n",
       "Amount of points must be two or greater\nline 1, column 4: `,5` is not a number"},
      {"UTF-8 byte order mark",
       "\xEF\xBB\xBF"
       "0 0\n1 1\n",
       "Input file is empty\nthe table begins with a UTF-8 byte order mark"},
      {"UTF-16 byte order mark",
       std::string("\xFF\xFE"
                   "0\0 \0"
                   "0\0\n\0",
                   10),
       "Input file is empty\nthe table begins with a UTF-16 byte order mark"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(refusal(c.table), c.context + hint) << c.what;
  }
}

// The first five tables end at the input's end or at a lone number, so their text is not looked
// at. The last three do stop at a text, but it begins with `-` or a zero byte, which
// conversion_hint takes for no sign of a table to convert.
TEST(ConversionHint, IsLeftOutWhereTheTableShowsNoneOfThem) {
  const struct {
    const char* what;
    std::string table;
    std::string message;
  } cases[] = {
      {"no characters", "", "Input file is empty\nthe input holds no characters"},
      {"white space", " \n\t", "Input file is empty\nthe input holds only white space"},
      {"a single number", "7\n", "Input file is empty\nthe input ends after a single number"},
      {"one point", "1 2\n",
       "Amount of points must be two or greater\nthe input ends after one point"},
      {"a lone number after a point", "1 2 3\n",
       "Amount of points must be two or greater\nline 1, column 5: `3` is a number without a "
       "partner"},
      {"a footer", "-- end --\n",
       "Input file is empty\nline 1, column 1: `-- end --` is not a number"},
      {"a control byte", std::string("\0 1", 3),
       "Input file is empty\nline 1, column 1: `\\x00 1` is not a number"},
      {"a sign alone", "1 2\n- 3\n",
       "Amount of points must be two or greater\nline 2, column 1: `- 3` is not a number"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(refusal(c.table), c.message) << c.what;
  }
  // A hint that would make the message longer than a message naming a file
  // may be is left out whole; one that fits to the byte stays.
  const std::string context = "Input file is empty\nline 1, column 1: `# x y` is not a number";
  // The context has 61 bytes, so this is (1023 - 61 - 40) / 2 = 461. The fixed parts of the hint
  // take 46 bytes, not 40, so the longest name that fits has 458; the 8 taken off or added below
  // (453 and 469) fall on either side of it.
  const std::size_t fits = (message_room - context.size() - 40) / 2;  // the name stands twice
  for (const std::size_t length : {fits - 8, fits + 8, std::size_t{600}, std::size_t{1000}}) {
    const std::string name(length, 'n');
    const std::string message = refusal("# x y\n", name);
    EXPECT_LE(message.size(), message_room) << length;
    const std::string whole = context + "\nconvert it with: tablesift if=" + name + " of=" + name +
                              ".points.txt";
    // Nothing between the two is accepted: with 453 bytes of name the whole has 1013 and stays,
    // with 469 it would have 1045 and the context stands alone.
    EXPECT_EQ(message, whole.size() <= message_room ? whole : context) << length;
  }
  // Without a name there is no command to show.
  EXPECT_EQ(refusal("# x y\n", ""),
            "Input file is empty\nline 1, column 1: `# x y` is not a number");
}

// Only the last extension is replaced, and a dot in a directory name is none: `dir.d/table` gains
// the ending and loses nothing.
TEST(ConversionHint, NamesTheTableAndThePointsAsTablesiftNamesThemBesideIt) {
  const struct {
    std::string table;
    std::string points;
  } cases[] = {
      {"t.txt", "t.points.txt"},
      {"data.csv", "data.points.txt"},
      {"sine", "sine.points.txt"},
      {"t.points.txt", "t.points.points.txt"},
      {"dir.d/table", "dir.d/table.points.txt"},
      {"stdin", "stdin.points.txt"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(points_name(c.table), c.points) << c.table;
    // Equal names would make the conversion write over the table it reads.
    EXPECT_NE(points_name(c.table), c.table);
  }
}

// A backslash is plain on Windows but forces single quotes on POSIX. A single quote inside single
// quotes has to close them, stand escaped and open them again, as in `it's $5`.
TEST(ConversionHint, QuotesWhatThePromptWouldSplitOrExpand) {
  const struct {
    std::string argument;
    std::string posix;
    std::string windows;
  } cases[] = {
      {"if=t.txt", "if=t.txt", "if=t.txt"},
      {"if=Messung März.csv", "\"if=Messung März.csv\"", "\"if=Messung März.csv\""},
      {"if=C:\\Data\\t.txt", "'if=C:\\Data\\t.txt'", "if=C:\\Data\\t.txt"},
      {"if=C:\\My Data\\t.txt", "'if=C:\\My Data\\t.txt'", "\"if=C:\\My Data\\t.txt\""},
      {"if=a$b", "'if=a$b'", "\"if=a$b\""},
      {"if=it's", "\"if=it's\"", "\"if=it's\""},
      {"if=it's $5", "'if=it'\\''s $5'", "\"if=it's $5\""},
      {"if=a&b", "\"if=a&b\"", "\"if=a&b\""},
      {"if=(1)", "\"if=(1)\"", "\"if=(1)\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(command_word(c.argument), platform::windows_words ? c.windows : c.posix)
        << c.argument;
  }
  // Control bytes of the name are shown, never sent to the terminal.
  EXPECT_EQ(refusal("x y\n", "a\x1b[31m.csv"),
            "Input file is empty\nline 1, column 1: `x y` is not a number\nconvert it with: "
            "tablesift " +
                std::string(platform::windows_words
                                ? "\"if=a\\x1B[31m.csv\" \"of=a\\x1B[31m.points.txt\""
                                : "'if=a\\x1B[31m.csv' 'of=a\\x1B[31m.points.txt'"));
  // The space forces quotes but nothing expands, so both systems give the same words.
  EXPECT_EQ(refusal("x y\n", "my table.csv"),
            "Input file is empty\nline 1, column 1: `x y` is not a number\nconvert it with: "
            "tablesift \"if=my table.csv\" \"of=my table.points.txt\"");
}

}  // namespace
}  // namespace plotwright
