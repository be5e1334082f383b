// Numbers read exactly as the C library's formatted input reads them with
// "%lf" (in the reading of the GNU C library, which the tables and the tests
// of this project are checked against): which characters are taken, which
// texts fail, and the value, correctly rounded as strtod gives it.
#pragma once

#include <cstdint>
#include <string>

#include "input.hpp"

namespace common {

// White space as "%lf" skips it: blank, tab, line end, vertical tab, form
// feed and carriage return; c is a character as an unsigned char, or -1.
inline bool is_scan_space(int c) {
  const auto u = static_cast<unsigned>(c);
  return u <= ' ' && ((std::uint64_t{1} << u) & 0x100003e00) != 0;
}

inline int ascii_lower(int c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }

inline bool is_digit(int c) { return c >= '0' && c <= '9'; }

inline bool is_hex_digit(int c) {
  return is_digit(c) || (ascii_lower(c) >= 'a' && ascii_lower(c) <= 'f');
}

// A source of characters: peek() gives the next one or -1 at the end,
// advance() takes it. Input and CharSource below are the two sources.
struct CharSource {
  const char* next;  // zero-terminated text
  // The seven bytes behind the terminator may be read too, as in a larger
  // buffer: numbers are then read eight characters at a time.
  bool padded = false;
};
inline int peek(CharSource& s) { return *s.next ? static_cast<unsigned char>(*s.next) : -1; }
inline void advance(CharSource& s) { ++s.next; }

// Converts a text that the "%lf" reading collected. False when no leading part
// of it forms a number.
bool convert_collected(const std::string& token, double& value);

namespace detail {

template <class Source, class Token>
bool take_word(Source& src, Token& token, const char* rest) {
  for (; *rest; ++rest) {
    const int c = peek(src);
    if (ascii_lower(c) != *rest) return false;
    token += static_cast<char>(c);
    advance(src);
  }
  return true;
}

// Collects what "%lf" takes: white space skipped, a sign, then "nan", "inf" or
// "infinity", or a decimal or hexadecimal number. Only the character that
// ends the number is left unread, as the C library's single push-back does.
// `token` is a std::string or a LongToken.
template <class Source, class Token>
bool collect_lf(Source& src, Token& token) {
  token.clear();
  int c = peek(src);
  while (is_scan_space(c)) {
    advance(src);
    c = peek(src);
  }
  if (c < 0) return false;
  std::size_t sign = 0;
  if (c == '-' || c == '+') {
    token += static_cast<char>(c);
    advance(src);
    c = peek(src);
    if (c < 0) return false;
    sign = 1;
  }
  if (ascii_lower(c) == 'n') return take_word(src, token, "nan");
  if (ascii_lower(c) == 'i') {
    if (!take_word(src, token, "inf")) return false;
    if (ascii_lower(peek(src)) != 'i') return true;
    return take_word(src, token, "inity");
  }
  char exp_char = 'e';
  bool hexa = false;
  bool got_digit = false;
  bool got_dot = false;
  bool got_e = false;
  if (c == '0') {
    token += '0';
    advance(src);
    c = peek(src);
    if (ascii_lower(c) == 'x') {
      token += static_cast<char>(c);
      advance(src);
      c = peek(src);
      hexa = true;
      exp_char = 'p';
    } else {
      got_digit = true;
    }
  }
  for (;; advance(src), c = peek(src)) {
    if (is_digit(c) || (!got_e && hexa && is_hex_digit(c))) {
      token += static_cast<char>(c);
      got_digit = true;
    } else if (got_e && token.back() == exp_char && (c == '-' || c == '+')) {
      token += static_cast<char>(c);
    } else if (got_digit && !got_e && ascii_lower(c) == exp_char) {
      token += exp_char;
      got_e = got_dot = true;
    } else if (!got_dot && c == '.') {
      token += '.';
      got_dot = true;
    } else {
      break;
    }
  }
  return token.size() != sign && !(hexa && token.size() == 2 + sign);
}

}  // namespace detail

// The text that collect_lf collects, held in bounded memory however long it
// is: its first verbatim_room characters as they are, and beyond them what
// the value hangs on. For a decimal text, the first kept_digits significant
// digits, whether any later digit is not zero (a sticky digit), how many
// digits of the integer part and how many zeros of the fraction before the
// first significant digit there are, and the exponent, which stops growing
// far beyond any range; for a hexadecimal text the same in hexadecimal
// digits and a binary exponent. A decimal point halfway between two doubles
// has at most 767 significant digits, and a hexadecimal one at most 14, so
// the condensed text rounds as the whole text does.
class LongToken {
 public:
  static constexpr std::size_t verbatim_room = 64;
  static constexpr std::size_t kept_digits = 800;

  void clear() { *this = LongToken(); }
  void operator+=(char c);
  char back() const { return last_; }
  std::uint64_t size() const { return count_; }
  // The value as convert_collected gives it for the whole text: false when no
  // leading part of it forms a number.
  bool convert(double& value) const;

 private:
  enum class Part : unsigned char { integer, fraction, exponent };
  std::string verbatim_;  // the first verbatim_room characters
  std::string digits_;    // the significant digits kept
  std::uint64_t count_ = 0;
  std::uint64_t integer_digits_ = 0;  // of the integer part from its first nonzero digit on
  std::uint64_t fraction_zeros_ = 0;  // leading zeros of the fraction, with no digit before
  std::int64_t exponent_ = 0;         // the exponent written, stopping near 10^17
  char last_ = 0;
  Part part_ = Part::integer;
  bool negative_ = false;
  bool hexadecimal_ = false;
  bool sticky_ = false;
  bool exponent_negative_ = false;
};

// One "%lf" conversion from `src`; `token` is scratch space kept by the
// caller so that a long table needs no allocation per number.
template <class Source>
bool scan_lf(Source& src, double& value, std::string& token) {
  return detail::collect_lf(src, token) && convert_collected(token, value);
}

// One "%lf" conversion from `src` of a number text of any length, held as a
// LongToken in `token`: the same characters taken and the same value as
// scan_lf, in bounded memory.
template <class Source>
bool scan_long_lf(Source& src, double& value, LongToken& token) {
  return detail::collect_lf(src, token) && token.convert(value);
}

// The same from a buffered stream or a text, fast for the plain decimal
// numbers that tables hold: they are read in place, and every other text
// takes the path above.
bool scan_lf(Input& in, double& value, std::string& token);
bool scan_lf(CharSource& src, double& value, std::string& token);

// One "%lf" conversion of the bytes from `first` (not white space) to `last`,
// as from_chars reads a range: gives the end of the number, or nullptr when
// the text at `first` is not a number. `token` is scratch space as above.
// The byte at `last` must be one that can not continue a number (white space
// or a zero byte) and input_padding bytes behind it must be readable, as in
// an Input's buffer: plain decimal numbers are then read in place, eight
// digits at a time. A number that ends at `last` may go on in bytes not yet
// given; the caller decides whether `last` is the end of the input.
const char* scan_number(const char* first, const char* last, double& value, std::string& token);

}  // namespace common
