// How a number travels through scan_lf and scan_number. White space is
// skipped in place, and what follows is read where it lies: in the input's
// buffer, in the text of a CharSource, or in the range given to scan_number,
// which ends at a byte that can not continue a number and so never needs
// the window below.
//
// One decimal scanner, scan_decimal, takes the syntax of a plain decimal
// number as "%lf" takes it (a sign, digits, a point, more digits, an exponent)
// and records the mantissa's digits as one 64-bit integer, how many digits
// were written, and the power of ten of the last one, a 64-bit exponent that
// stops growing far beyond any count of digits a text can hold. Conversions
// of that record follow, the fastest first, each exact where it answers:
//
// - read_short, inline in scan_lf, when the buffer holds a window of
//   characters ahead or the text is padded: at most 19 digits and a value
//   that is not zero. When the digits fit in 53 bits and the power lies
//   within 22 either way, one product or quotient of two exact doubles rounds
//   correctly; else two 64-bit products by a table of powers of ten (the
//   method of Eisel and Lemire) settle nearly every value. The numbers of a
//   table written with "%g" or "%.17g" take this path, but for zero and the
//   numbers at the edge of the buffer. Any other text goes on to read_plain.
// - read_plain: zero, and the numbers whose leading zeros (on either side of
//   the point) leave at most 19 significant digits, as above; the longer ones
//   and the values that the products can not settle go on to read_long.
// - read_long, numbers of any length: an exponent clearly out of range gives
//   an infinity or a zero at once; any other number reaches from_chars as a
//   short text: its leading zeros dropped, at most 800 significant digits,
//   one nonzero digit behind them when the digits cut off are not all zeros,
//   and the exponent written out. That rounds as the whole text would, as no
//   point halfway between two doubles has more than 767 significant digits,
//   and it keeps from_chars away from exponents it reads wrongly.
//
// A text that is no plain decimal number (hexadecimal, inf, nan, no digit),
// and a number that runs up to the end of what the buffer holds, is collected
// character by character as the C library collects it (collect_lf), and
// convert_collected reads the collected text with read_plain, or with strtod
// for hexadecimal numbers, inf and nan.
#include "number_scan.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace common {

namespace {

// A number must lie whole in the buffer to be read in place; a longer one is
// read by the general path.
constexpr std::ptrdiff_t window = 128;

// Powers of ten that a double holds exactly.
constexpr double exact_tens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The value of a decimal digit character, or 10 and more for any other.
unsigned digit_value(char c) { return static_cast<unsigned>(static_cast<unsigned char>(c)) - 48u; }

// The decimal exponents that the method of Eisel and Lemire below takes.
constexpr int lowest_power = -348;
constexpr int highest_power = 347;

#ifdef __SIZEOF_INT128__

__extension__ typedef unsigned __int128 Wide;

// 10^q for q in [lowest_power, highest_power] as a 128-bit significand with its
// top bit set, rounded down: 10^q = (hi * 2^64 + lo + a fraction) * 2^b for
// some b.
struct Power {
  std::uint64_t hi;
  std::uint64_t lo;
};
constexpr std::size_t power_count = highest_power - lowest_power + 1;

// A natural number of limbs * 64 bits, least significant limb first.
constexpr std::size_t limbs = 22;
struct Big {
  std::uint64_t limb[limbs];
};

// The top 128 bits of a nonzero number, rounded down.
constexpr Power top_bits(const Big& n) {
  std::size_t top = limbs - 1;
  while (n.limb[top] == 0) --top;
  const int shift = std::countl_zero(n.limb[top]);
  const std::uint64_t below = top >= 2 ? n.limb[top - 2] : 0;
  const std::uint64_t middle = top >= 1 ? n.limb[top - 1] : 0;
  if (shift == 0) return {n.limb[top], middle};
  return {(n.limb[top] << shift) | (middle >> (64 - shift)),
          (middle << shift) | (below >> (64 - shift))};
}

constexpr std::array<Power, power_count> make_powers() {
  std::array<Power, power_count> table{};
  // 10^q for q >= 0, exactly.
  Big n{};
  n.limb[0] = 1;
  for (int q = 0; q <= highest_power; ++q) {
    table[static_cast<std::size_t>(q - lowest_power)] = top_bits(n);
    std::uint64_t carry = 0;
    for (std::uint64_t& limb : n.limb) {
      const Wide product = Wide{limb} * 10 + carry;
      limb = static_cast<std::uint64_t>(product);
      carry = static_cast<std::uint64_t>(product >> 64);
    }
  }
  // floor(2^(64 * limbs - 1) / 10^-q) for q < 0: repeated division by ten
  // rounds down as one division by the power would, and 2^1407 leaves more
  // than 128 bits even for 10^348.
  Big d{};
  d.limb[limbs - 1] = std::uint64_t{1} << 63;
  for (int q = -1; q >= lowest_power; --q) {
    std::uint64_t rest = 0;
    for (std::size_t i = limbs; i-- > 0;) {
      const Wide dividend = (Wide{rest} << 64) | d.limb[i];
      d.limb[i] = static_cast<std::uint64_t>(dividend / 10);
      rest = static_cast<std::uint64_t>(dividend % 10);
    }
    table[static_cast<std::size_t>(q - lowest_power)] = top_bits(d);
  }
  return table;
}

constexpr std::array<Power, power_count> powers_of_ten = make_powers();

// `digits` * 10^`exponent` correctly rounded, for 0 < `digits`, by the method
// of Eisel and Lemire: two 64-bit products settle nearly every value. False
// when they can not tell the rounding, or the value is subnormal or overflows.
[[gnu::noinline]] bool multiply_out(std::uint64_t digits, std::int64_t exponent, bool negative,
                                    double& value) {
  if (exponent < lowest_power || exponent > highest_power) return false;
  const Power& power = powers_of_ten[static_cast<std::size_t>(exponent - lowest_power)];
  const int zeros = std::countl_zero(digits);
  const std::uint64_t m = digits << zeros;
  // The binary exponent, biased, before the product's own shift.
  std::uint64_t binary = static_cast<std::uint64_t>(((217706 * exponent) >> 16) + 64 + 1023) -
                         static_cast<std::uint64_t>(zeros);
  Wide product = Wide{m} * power.hi;
  std::uint64_t hi = static_cast<std::uint64_t>(product >> 64);
  std::uint64_t lo = static_cast<std::uint64_t>(product);
  if ((hi & 0x1ff) == 0x1ff && lo + m < m) {
    // The low half of the power may still carry into the bits that decide.
    const Wide low_product = Wide{m} * power.lo;
    const std::uint64_t low_hi = static_cast<std::uint64_t>(low_product >> 64);
    const std::uint64_t low_lo = static_cast<std::uint64_t>(low_product);
    std::uint64_t merged_hi = hi;
    const std::uint64_t merged_lo = lo + low_hi;
    if (merged_lo < lo) ++merged_hi;
    if ((merged_hi & 0x1ff) == 0x1ff && merged_lo + 1 == 0 && low_lo + m < m) return false;
    hi = merged_hi;
    lo = merged_lo;
  }
  const std::uint64_t top = hi >> 63;
  std::uint64_t mantissa = hi >> (top + 9);
  binary -= 1 ^ top;
  // Exactly halfway, or too close to tell.
  if (lo == 0 && (hi & 0x1ff) == 0 && (mantissa & 3) == 1) return false;
  mantissa += mantissa & 1;
  mantissa >>= 1;
  if ((mantissa >> 53) != 0) {
    mantissa >>= 1;
    ++binary;
  }
  if (binary - 1 >= 0x7ff - 1) return false;
  const std::uint64_t bits = (static_cast<std::uint64_t>(negative) << 63) | (binary << 52) |
                             (mantissa & ((std::uint64_t{1} << 52) - 1));
  value = std::bit_cast<double>(bits);
  return true;
}

#else

bool multiply_out(std::uint64_t, std::int64_t, bool, double&) { return false; }

#endif  // __SIZEOF_INT128__

// Eight characters at p as one number, the first in the lowest byte.
std::uint64_t load_eight(const char* p) {
  std::uint64_t v = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&v, p, sizeof v);
  } else {
    for (int i = 0; i < 8; ++i) v |= std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
  }
  return v;
}

// The value of eight digits, given as bytes 0 to 9 with the first digit in the
// lowest byte.
std::uint64_t eight_digits(std::uint64_t v) {
  v = (v * 10) + (v >> 8);
  return (((v & 0x000000ff000000ff) * (100 + (std::uint64_t{1000000} << 32))) +
          (((v >> 16) & 0x000000ff000000ff) * (1 + (std::uint64_t{10000} << 32)))) >>
         32;
}

constexpr std::uint64_t tens_below_eight[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};

// Takes the run of digits at p into `digits` (digits * 10 + digit for each,
// wrapping past 64 bits) and returns its end. `Padded`: at least eight bytes
// may be loaded at any point before the text's end mark.
template <bool Padded>
[[gnu::always_inline]] inline const char* take_digits(const char* p, std::uint64_t& digits) {
  if constexpr (Padded) {
    for (;;) {
      // Each byte 0 to 9 for a digit; the top bit of a byte in `other` marks
      // any other character.
      const std::uint64_t v = load_eight(p) ^ 0x3030303030303030;
      const std::uint64_t other =
          (((v & 0x7f7f7f7f7f7f7f7f) + 0x7676767676767676) | v) & 0x8080808080808080;
      if (other == 0) {
        digits = digits * 100000000 + eight_digits(v);
        p += 8;
        continue;
      }
      const int n = std::countr_zero(other) >> 3;
      if (n == 0) return p;
      // Shifted up, the digits of the run are the last of eight.
      digits = digits * tens_below_eight[n] + eight_digits(v << (64 - 8 * n));
      return p + n;
    }
  } else {
    for (unsigned d; (d = digit_value(*p)) < 10; ++p) digits = digits * 10 + d;
    return p;
  }
}

// A plain decimal number as scan_decimal found it: its value is the mantissa's
// digits, read as one whole number, times 10^exponent.
struct Decimal {
  bool negative;
  const char* first;  // the mantissa's first character, a digit or the point
  const char* last;   // past the mantissa's last digit
  // The mantissa's digits as one number, wrapping past 64 bits: exact while
  // at most 19 digits follow the leading zeros.
  std::uint64_t digits;
  std::int64_t count;  // the mantissa's digits, leading zeros included
  // The power of ten of the last digit: the exponent written, less the digits
  // behind the point. The exponent written stops growing near 10^18, far
  // beyond any count of digits, so the sum neither wraps nor comes back into
  // the range of a double.
  std::int64_t exponent;
};

// The written exponent grows while below this, so it stays below 10^18.
constexpr std::int64_t exponent_cap = 100'000'000'000'000'000;

// Scans a plain decimal number at p as "%lf" takes it: [sign] digits
// [. digits] [e [sign] digits], with at least one digit, into `number`, and
// gives the end of what was taken, or nullptr when the text at p is
// something else (hexadecimal, inf, nan, no digit). The text must end in a
// character that can not continue a number, such as a zero byte; `Padded` as
// for take_digits.
template <bool Padded>
[[gnu::always_inline]] inline const char* scan_decimal(const char* p, Decimal& number) {
  number.negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  if constexpr (Padded) {
    // Without a branch: a table's numbers begin with "0." at random.
    if (((p[0] == '0') & ((p[1] | 0x20) == 'x')) != 0) return nullptr;
  } else {
    if (p[0] == '0' && (p[1] | 0x20) == 'x') return nullptr;
  }
  number.first = p;
  std::uint64_t digits = 0;
  for (unsigned d; (d = digit_value(*p)) < 10; ++p) digits = digits * 10 + d;
  std::int64_t count = p - number.first;
  std::int64_t exponent = 0;
  if (*p == '.') {
    const char* const point = ++p;
    p = take_digits<Padded>(p, digits);
    exponent = point - p;
    count -= exponent;
  }
  number.last = p;
  number.digits = digits;
  number.count = count;
  if (*p == 'e' || *p == 'E') {
    const char* q = p + 1;
    const bool exponent_negative = *q == '-';
    if (*q == '-' || *q == '+') ++q;
    std::int64_t e = 0;
    for (unsigned d; (d = digit_value(*q)) < 10; ++q) {
      if (e < exponent_cap) e = e * 10 + d;
    }
    exponent += exponent_negative ? -e : e;
    p = q;  // "1e" and "1e+" are taken whole and read as 1
  }
  number.exponent = exponent;
  return count == 0 ? nullptr : p;
}

// The value of `number` with at most 19 digits, not zero, when the short ways
// settle it: one operation on exact doubles, or two 64-bit products.
[[gnu::always_inline]] inline bool convert_short(const Decimal& number, double& value) {
  const std::int64_t exponent = number.exponent;
  if (number.digits > (std::uint64_t{1} << 53) || exponent < -22 || exponent > 22) {
    // Long mantissas, as "%.17g" writes them, and large or small powers.
    return multiply_out(number.digits, exponent, number.negative, value);
  }
  // Exact: both factors are exact doubles and one operation rounds correctly.
  const double d = static_cast<double>(number.digits);
  const double v = exponent >= 0 ? d * exact_tens[exponent] : d / exact_tens[-exponent];
  // The sign goes on without a branch, as signs in a table go either way.
  value = std::bit_cast<double>(std::bit_cast<std::uint64_t>(v) |
                                (static_cast<std::uint64_t>(number.negative) << 63));
  return true;
}

// The significant digits that read_long hands on, and the room for its text.
constexpr std::int64_t kept_digits = 800;
constexpr std::size_t long_text_room = 1 + kept_digits + 1 + 1 + 24;

// Passes the zeros and the point at `p` in the mantissa of `number` and takes
// the zeros passed off `significant`, the count of digits from `p` on.
const char* pass_zeros(const Decimal& number, const char* p, std::int64_t& significant) {
  for (; p != number.last && (*p == '0' || *p == '.'); ++p) significant -= *p == '0';
  return p;
}

// The value of any `number`, correctly rounded; its mantissa's digits from `p`
// on, `significant` of them, are the ones that count.
[[gnu::noinline]] double read_long(const Decimal& number, const char* p, std::int64_t significant) {
  const double zero = number.negative ? -0.0 : 0.0;
  const double infinity = number.negative ? -HUGE_VAL : HUGE_VAL;
  p = pass_zeros(number, p, significant);
  if (significant == 0) return zero;
  // 10^(magnitude - 1) <= |value| < 10^magnitude. Past 10^309 the value rounds
  // to an infinity; below 10^-330 to a zero, as the smallest double is 5e-324.
  const std::int64_t magnitude = number.exponent + significant;
  if (magnitude > 310) return infinity;
  if (magnitude < -330) return zero;
  char text[long_text_room];
  char* out = text;
  if (number.negative) *out++ = '-';
  std::int64_t kept = 0;
  for (; p != number.last && kept < kept_digits; ++p) {
    if (*p != '.') {
      *out++ = *p;
      ++kept;
    }
  }
  // What is cut off counts for the rounding only as zero or more than zero.
  for (; p != number.last; ++p) {
    if (*p != '0' && *p != '.') {
      *out++ = '1';
      ++kept;
      break;
    }
  }
  *out++ = 'e';
  out = std::to_chars(out, text + long_text_room, magnitude - kept).ptr;
  double value = 0.0;
  const auto [parsed_end, error] = std::from_chars(text, out, value);
  (void)parsed_end;
  if (error == std::errc()) return value;
  // Out of range: from_chars leaves the value alone.
  return magnitude > 0 ? infinity : zero;
}

// The common case of read_plain, short enough to stay inline: at most 19
// digits, none of them hexadecimal, and a value that is not zero and that the
// short ways settle. The end of the number, or nullptr for any other text,
// which read_plain then reads.
template <bool Padded>
[[gnu::always_inline]] inline const char* read_short(const char* p, double& value) {
  Decimal number;
  const char* const stop = scan_decimal<Padded>(p, number);
  if (stop == nullptr || number.count > 19 || number.digits == 0) return nullptr;
  return convert_short(number, value) ? stop : nullptr;
}

// Reads a plain decimal number at p as scan_decimal takes it, of any length,
// and sets `stop` after the last character taken. False when the text at p is
// something else.
template <bool Padded>
bool read_plain(const char* p, double& value, const char*& stop) {
  Decimal number;
  const char* const end = scan_decimal<Padded>(p, number);
  if (end == nullptr) return false;
  stop = end;
  // Leading zeros do not count.
  const char* lead = number.first;
  std::int64_t significant = number.count;
  if (significant > 19) lead = pass_zeros(number, lead, significant);
  if (significant <= 19) {
    if (number.digits == 0) {
      value = number.negative ? -0.0 : 0.0;
      return true;
    }
    if (convert_short(number, value)) return true;
  }
  value = read_long(number, lead, significant);
  return true;
}

// White space at p, as "%lf" skips it.
bool is_space_char(const char* p) { return is_scan_space(static_cast<unsigned char>(*p)); }

// scan_lf at the edges of the buffer, and for every text but plain numbers.
[[gnu::noinline]] bool scan_lf_slowly(Input& in, double& value, std::string& token) {
  const char* p = in.next;
  for (;;) {
    while (is_space_char(p)) ++p;
    if (p != in.end) break;
    in.next = p;
    if (!refill(in)) return false;
    p = in.next;
  }
  in.next = p;
  if (in.end - p < window && !in.at_end) {
    top_up(in);
    p = in.next;
  }
  // A number that runs up to the end of what was read may go on in the input.
  const char* stop = nullptr;
  if (read_plain<true>(p, value, stop) && (stop != in.end || in.at_end)) {
    in.next = stop;
    return true;
  }
  return detail::collect_lf(in, token) && convert_collected(token, value);
}

// scan_lf of a text for every text but the plain numbers that the common
// path reads.
[[gnu::noinline]] bool scan_text_slowly(CharSource& src, double& value, std::string& token) {
  const char* stop = nullptr;
  const bool read = src.padded ? read_plain<true>(src.next, value, stop)
                               : read_plain<false>(src.next, value, stop);
  if (read) {
    src.next = stop;
    return true;
  }
  return detail::collect_lf(src, token) && convert_collected(token, value);
}

// The bytes of a range, as a source for collect_lf.
struct RangeSource {
  const char* next;
  const char* last;
};
int peek(RangeSource& s) { return s.next == s.last ? -1 : static_cast<unsigned char>(*s.next); }
void advance(RangeSource& s) { ++s.next; }

}  // namespace

bool convert_collected(const std::string& token, double& value) {
  // A plain decimal number: read_plain takes all of it. The others, strtod.
  const char* stop = nullptr;
  if (read_plain<false>(token.c_str(), value, stop)) return true;
  char* end = nullptr;
  const double parsed = std::strtod(token.c_str(), &end);
  if (end == token.c_str()) return false;
  value = parsed;
  return true;
}

void LongToken::operator+=(char c) {
  if (count_ < verbatim_room) verbatim_ += c;
  const bool first = count_ == 0;
  ++count_;
  const char before = last_;
  last_ = c;
  const int lower = ascii_lower(static_cast<unsigned char>(c));
  if (first && (c == '-' || c == '+')) {
    negative_ = c == '-';
    return;
  }
  if (part_ == Part::exponent) {
    if (c == '-' || c == '+') {
      exponent_negative_ = c == '-';
    } else if (is_digit(c) && exponent_ < exponent_cap) {
      exponent_ = exponent_ * 10 + (c - '0');
    }
    return;
  }
  if (lower == 'x' && before == '0' && digits_.empty() && part_ == Part::integer) {
    hexadecimal_ = true;
    return;
  }
  if (c == '.') {
    part_ = Part::fraction;
    return;
  }
  if (lower == (hexadecimal_ ? 'p' : 'e')) {
    part_ = Part::exponent;
    return;
  }
  const bool digit = hexadecimal_ ? is_hex_digit(lower) : is_digit(c);
  if (!digit) return;  // a letter of "inf" or "nan": such texts stay verbatim
  if (digits_.empty() && c == '0') {
    fraction_zeros_ += part_ == Part::fraction;
    return;
  }
  integer_digits_ += part_ == Part::integer;
  if (digits_.size() < kept_digits) {
    digits_ += c;
  } else {
    sticky_ = sticky_ || c != '0';
  }
}

bool LongToken::convert(double& value) const {
  if (count_ <= verbatim_room) return convert_collected(verbatim_, value);
  // The text as 0.DIGITS times a power: of ten, or of two for a hexadecimal one.
  const std::int64_t written = exponent_negative_ ? -exponent_ : exponent_;
  const auto shift =
      static_cast<std::int64_t>(integer_digits_) - static_cast<std::int64_t>(fraction_zeros_);
  std::string text = negative_ ? "-" : "";
  text += hexadecimal_ ? "0x0." : "0.";
  text += digits_.empty() ? "0" : digits_;
  if (sticky_) text += '1';
  if (hexadecimal_) {
    // Far beyond the range either way the value is an infinity or a zero.
    constexpr std::int64_t far = 1'000'000'000'000'000;
    text += 'p';
    text += std::to_string(std::clamp<std::int64_t>(4 * shift + written, -far, far));
  } else {
    text += 'e';
    text += std::to_string(shift + written);
  }
  return convert_collected(text, value);
}

bool scan_lf(Input& in, double& value, std::string& token) {
  const char* p = in.next;
  while (is_space_char(p)) ++p;
  if (in.end - p >= window) {
    const char* stop = read_short<true>(p, value);
    if (stop != nullptr && stop != in.end) {
      in.next = stop;
      return true;
    }
  }
  in.next = p;
  return scan_lf_slowly(in, value, token);
}

bool scan_lf(CharSource& src, double& value, std::string& token) {
  const char* p = src.next;
  while (is_space_char(p)) ++p;
  src.next = p;
  if (src.padded) {
    if (const char* stop = read_short<true>(p, value)) {
      src.next = stop;
      return true;
    }
  }
  return scan_text_slowly(src, value, token);
}

const char* scan_number(const char* first, const char* last, double& value, std::string& token) {
  if (const char* stop = read_short<true>(first, value)) return stop;
  const char* stop = nullptr;
  if (read_plain<true>(first, value, stop)) return stop;
  RangeSource src{first, last};
  if (detail::collect_lf(src, token) && convert_collected(token, value)) return src.next;
  return nullptr;
}

}  // namespace common
