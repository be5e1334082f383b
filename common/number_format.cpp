// How a number travels through put_fixed6 and put_general6: the common values
// are worked out in integers, exactly, and written a word of characters at a
// time; the rest take std::to_chars, which writes what printf writes.
//
// - put_fixed6 ("%f"): for 2^-18 <= |v| < 2^43, |v| * 10^6 is the double's
//   53-bit significand times 15625, shifted: one 128-bit product gives its
//   whole part and its fraction, round_up rounds as printf does (an exact tie
//   to the even neighbour), and put_millionths writes the whole part and the
//   six decimals. Other values go to put_fixed6_rest: inf and nan as words,
//   the others by the same product and rounding while |v| * 10^6 fits in 64
//   bits (below about 1.8e13), and larger ones by to_chars.
// - put_general6 ("%g"): inf, nan and zero as they are. For 1e-14 <= |v| <
//   1e6, six_digits finds the decimal exponent from the binary one and a
//   comparison with a table of the powers of ten, takes the six significant
//   digits from one exact 128-bit product, rounded as printf does, and
//   put_general_digits writes them with the trailing zeros dropped, as a
//   plain number for the exponents -4 to 5 and with "e+XX" or "e-XX"
//   otherwise. Other values go to to_chars.
//
// Without a 128-bit integer type, every finite value but zero goes to
// to_chars.
#include "number_format.hpp"

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace common {

namespace {

// The end of the room a caller gives, keeping the spare byte for a terminator.
char* room_end(char* out) { return out + (number_text_room - 1); }

char* put_word(char* out, bool negative, const char* word) {
  if (negative) *out++ = '-';
  std::memcpy(out, word, 3);
  return out + 3;
}

struct Parts {
  bool negative;
  int biased;           // the stored exponent field, 0x7ff for inf and nan
  std::uint64_t field;  // the stored fraction field
};

Parts split(double v) {
  const auto bits = std::bit_cast<std::uint64_t>(v);
  return {(bits >> 63) != 0, static_cast<int>((bits >> 52) & 0x7ff),
          bits & ((std::uint64_t{1} << 52) - 1)};
}

char* put_inf_or_nan(char* out, const Parts& parts) {
  return put_word(out, parts.negative, parts.field == 0 ? "inf" : "nan");
}

#ifdef __SIZEOF_INT128__

__extension__ typedef unsigned __int128 Wide;

// "00".."99", two characters per entry.
constexpr char digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

void put_pair(char* out, std::uint64_t n) { std::memcpy(out, digit_pairs + 2 * n, 2); }

unsigned digit_count(std::uint64_t n) {
  unsigned count = 1;
  while (n >= 100) {
    n /= 100;
    count += 2;
  }
  return count + (n >= 10 ? 1 : 0);
}

// The digits of n, most significant first.
char* put_integer(char* out, std::uint64_t n) {
  char* end = out + digit_count(n);
  char* p = end;
  while (n >= 100) {
    p -= 2;
    put_pair(p, n % 100);
    n /= 100;
  }
  if (n >= 10) {
    put_pair(p - 2, n);
  } else {
    p[-1] = static_cast<char>('0' + n);
  }
  return end;
}

// p * 2^-k rounded to an integer, an exact tie going to the even neighbour.
// Needs 1 <= k <= 127.
Wide shift_round(Wide p, int k) {
  const Wide q = p >> k;
  const Wide rest = p - (q << k);
  const Wide half = Wide{1} << (k - 1);
  return q + ((rest > half || (rest == half && (q & 1) != 0)) ? 1 : 0);
}

// The significand and the binary exponent of a finite value: |v| = m * 2^e.
struct Binary {
  std::uint64_t m;
  int e;
};

Binary binary_of(const Parts& parts) {
  if (parts.biased == 0) return {parts.field, -1074};
  return {parts.field | (std::uint64_t{1} << 52), parts.biased - 1075};
}

// |v| * 10^6 rounded, when that fits in 64 bits (|v| below about 1.8e13);
// false otherwise.
bool millionths(const Parts& parts, std::uint64_t& n) {
  // 10^6 = 15625 * 2^6, and m * 15625 < 2^67, so the product is exact. A value
  // with e + 6 >= 0 is a whole number with m >= 2^52, too large here.
  const Binary b = binary_of(parts);
  const int k = -(b.e + 6);
  if (k <= 0) return false;
  const Wide p = Wide{b.m} * 15625;
  // With k >= 68, p < 2^67 <= 2^(k - 1): less than one half.
  const Wide q = k >= 68 ? 0 : shift_round(p, k);
  if ((q >> 64) != 0) return false;
  n = static_cast<std::uint64_t>(q);
  return true;
}

// 1 when a whole number q with the fraction behind it, given as its top 64
// bits and whether any bit below them is set, rounds up: above one half, or
// exactly one half with q odd (ties go to the even neighbour). Worked out
// without a branch, as the fraction goes either way at random.
std::uint64_t round_up(std::uint64_t fraction, bool below, std::uint64_t q) {
  constexpr std::uint64_t half = std::uint64_t{1} << 63;
  const auto above = static_cast<std::uint64_t>(fraction > half);
  const auto tie = static_cast<std::uint64_t>(fraction == half);
  return above | (tie & (static_cast<std::uint64_t>(below) | (q & 1)));
}

// The six digits of n < 1000000, leading zeros included, as characters with
// the first in the lowest byte. n * 429497 / 2^32 is n / 10^4 with an error
// below 10^-4 * n / 1.5e6; the low 32 bits then hold the rest as a fraction,
// and each product by 100 moves the next two digits above them, exactly
// enough for all six.
std::uint64_t six_digit_word(std::uint64_t n) {
  std::uint64_t f = n * 429497;
  std::uint16_t pair;
  std::memcpy(&pair, digit_pairs + 2 * (f >> 32), 2);
  std::uint64_t word = pair;
  f = (f & 0xffffffff) * 100;
  std::memcpy(&pair, digit_pairs + 2 * (f >> 32), 2);
  word |= std::uint64_t{pair} << 16;
  f = (f & 0xffffffff) * 100;
  std::memcpy(&pair, digit_pairs + 2 * (f >> 32), 2);
  return word | (std::uint64_t{pair} << 32);
}

void put_word(char* out, std::uint64_t word) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out, &word, 8);
  } else {
    for (int i = 0; i < 8; ++i) out[i] = static_cast<char>(word >> (8 * i));
  }
}

// n millionths with six decimals.
char* put_millionths(char* out, std::uint64_t n) {
  const std::uint64_t whole = n / 1000000;
  const std::uint64_t fraction = n - whole * 1000000;
  if (whole < 10) {
    *out++ = static_cast<char>('0' + whole);
  } else if (whole < 100) {
    put_pair(out, whole);
    out += 2;
  } else if (whole < 1000) {
    *out = static_cast<char>('0' + whole / 100);
    put_pair(out + 1, whole % 100);
    out += 3;
  } else {
    out = put_integer(out, whole);
  }
  put_word(out, (six_digit_word(fraction) << 8) | '.');
  return out + 7;
}

// 10^0 to 10^19.
constexpr auto powers_of_ten = [] {
  std::array<std::uint64_t, 20> powers{};
  std::uint64_t power = 1;
  for (std::uint64_t& p : powers) {
    p = power;
    power *= 10;
  }
  return powers;
}();

// The smallest double at least 10^j, for j from -14 to 6: |v| >= 10^j exactly
// when |v| is at least this.
constexpr double tens_from_above[] = {0x1.6849b86a12b9cp-47,
                                      0x1.c25c268497682p-44,
                                      0x1.19799812dea12p-40,
                                      0x1.5fd7fe1796496p-37,
                                      0x1.b7cdfd9d7bdbbp-34,
                                      0x1.12e0be826d695p-30,
                                      0x1.5798ee2308c3ap-27,
                                      0x1.ad7f29abcaf49p-24,
                                      0x1.0c6f7a0b5ed8ep-20,
                                      0x1.4f8b588e368f1p-17,
                                      0x1.a36e2eb1c432dp-14,
                                      0x1.0624dd2f1a9fcp-10,
                                      0x1.47ae147ae147bp-7,
                                      0x1.999999999999ap-4,
                                      1e0,
                                      1e1,
                                      1e2,
                                      1e3,
                                      1e4,
                                      1e5,
                                      1e6};
constexpr int lowest_ten = -14;

// The six significant digits that %g shows of a finite nonzero value, and the
// decimal exponent X: |v| rounded is n * 10^(X - 5) with n in [100000, 999999].
// False when the value lies outside what this handles, 1e-14 <= |v| < 1e6.
bool six_digits(std::uint64_t bits, std::uint64_t& n, int& exponent) {
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  // floor(log10(2^x)) for the value's power of two 2^x <= |v|; the decimal
  // exponent is this or one more, as a comparison tells.
  const int x = biased - 1023;
  int low = (x * 78913) >> 18;
  if (low < lowest_ten - 1 || low > 5) return false;
  const double magnitude = std::bit_cast<double>(bits & ~(std::uint64_t{1} << 63));
  low += magnitude >= tens_from_above[low + 1 - lowest_ten] ? 1 : 0;
  const int decimals = 5 - low;
  if (decimals < 0 || decimals > 19) return false;
  // |v| * 10^decimals lies in [10^5, 10^6): its whole part q and its fraction,
  // kept as 64 bits and whether any bit below them is set. m * 10^19 < 2^117:
  // exact.
  const int k = 52 - x;  // |v| = m * 2^-k, 33 <= k <= 99 here
  const Wide p = Wide{(bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52)} *
                 powers_of_ten[static_cast<std::size_t>(decimals)];
  const auto hi = static_cast<std::uint64_t>(p >> 64);
  const auto lo = static_cast<std::uint64_t>(p);
  std::uint64_t q;
  std::uint64_t fraction;
  bool below = false;
  if (k < 64) {
    q = (hi << (64 - k)) | (lo >> k);
    fraction = lo << (64 - k);
  } else if (k == 64) {
    q = hi;
    fraction = lo;
  } else {
    q = hi >> (k - 64);
    fraction = (hi << (128 - k)) | (lo >> (k - 64));
    below = (lo << (128 - k)) != 0;
  }
  n = q + round_up(fraction, below, q);
  exponent = low;
  if (n == 1000000) {
    // Rounded up to the next power of ten.
    n = 100000;
    ++exponent;
  }
  return true;
}

// The word of up to seven characters with a point put in after the first
// `whole` of them (whole < 7).
std::uint64_t with_point(std::uint64_t word, int whole) {
  const std::uint64_t front = (std::uint64_t{1} << (8 * whole)) - 1;
  return (word & front) | (std::uint64_t{'.'} << (8 * whole)) | ((word & ~front) << 8);
}

// %g of a value that six_digits took: the digits with trailing zeros dropped,
// as a plain number for exponents -4 to 5 and with an exponent otherwise.
char* put_general_digits(char* out, bool negative, std::uint64_t n, int exponent) {
  *out = '-';
  out += negative ? 1 : 0;
  const std::uint64_t word = six_digit_word(n);
  // The digits kept: up to the last one that is not zero. The first never is.
  const int kept = 8 - std::countl_zero(word ^ 0x303030303030) / 8;
  if (exponent >= 0 && exponent <= 5) {
    const int whole = exponent + 1;
    if (kept <= whole) {
      put_word(out, word);
      return out + whole;
    }
    put_word(out, with_point(word, whole));
    return out + kept + 1;
  }
  if (exponent < 0 && exponent >= -4) {
    const int zeros = -exponent - 1;
    std::memcpy(out, "0.000", 5);
    put_word(out + 2 + zeros, word);
    return out + 2 + zeros + kept;
  }
  if (kept == 1) {
    *out++ = static_cast<char>(word);
  } else {
    put_word(out, with_point(word, 1));
    out += kept + 1;
  }
  // six_digits takes exponents of two digits only.
  *out++ = 'e';
  *out++ = exponent < 0 ? '-' : '+';
  put_pair(out, static_cast<std::uint64_t>(exponent < 0 ? -exponent : exponent));
  return out + 2;
}

#endif  // __SIZEOF_INT128__

// put_fixed6 for what its common path leaves: inf, nan, tiny and large values.
[[gnu::noinline]] char* put_fixed6_rest(char* out, double v) {
  const Parts parts = split(v);
  if (parts.biased == 0x7ff) return put_inf_or_nan(out, parts);
#ifdef __SIZEOF_INT128__
  std::uint64_t n;
  if (millionths(parts, n)) {
    if (parts.negative) *out++ = '-';
    return put_millionths(out, n);
  }
#endif
  return std::to_chars(out, room_end(out), v, std::chars_format::fixed, 6).ptr;
}

}  // namespace

char* put_fixed6(char* out, double v) {
#ifdef __SIZEOF_INT128__
  // The common case, 2^-18 <= |v| < 2^43: |v| * 10^6 = m * 15625 * 2^-k with
  // 4 <= k < 64, whose whole part and fraction each fit in 64 bits.
  const auto bits = std::bit_cast<std::uint64_t>(v);
  const int k = 1069 - static_cast<int>((bits >> 52) & 0x7ff);
  if (k >= 4 && k < 64) {
    const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const Wide p = Wide{m} * 15625;
    const auto hi = static_cast<std::uint64_t>(p >> 64);
    const auto lo = static_cast<std::uint64_t>(p);
    std::uint64_t n = (hi << (64 - k)) | (lo >> k);
    // The fraction in 64 bits.
    n += round_up(lo << (64 - k), false, n);
    *out = '-';
    return put_millionths(out + (bits >> 63), n);
  }
#endif
  return put_fixed6_rest(out, v);
}

char* put_general6(char* out, double v) {
  const Parts parts = split(v);
  if (parts.biased == 0x7ff) return put_inf_or_nan(out, parts);
  if (parts.biased == 0 && parts.field == 0) {
    if (parts.negative) *out++ = '-';
    *out = '0';
    return out + 1;
  }
#ifdef __SIZEOF_INT128__
  std::uint64_t n;
  int exponent;
  if (six_digits(std::bit_cast<std::uint64_t>(v), n, exponent)) {
    return put_general_digits(out, parts.negative, n, exponent);
  }
#endif
  return std::to_chars(out, room_end(out), v, std::chars_format::general, 6).ptr;
}

}  // namespace common
