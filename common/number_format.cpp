#include "number_format.hpp"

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

// Six digits of n < 1000000, leading zeros included.
void put_six(char* out, std::uint64_t n) {
  put_pair(out, n / 10000);
  put_pair(out + 2, n / 100 % 100);
  put_pair(out + 4, n % 100);
}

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

constexpr std::uint64_t powers_of_ten[] = {
    1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000, 10000000000};

// %g with six significant digits for values whose decimal exponent X after
// rounding lies in [-4, 5]: the value rounded to 5 - X decimals, trailing zeros
// and a bare point dropped. Returns nullptr for any other value.
char* put_general_plain(char* out, const Parts& parts) {
  if (parts.biased == 0) return nullptr;
  const Binary b = binary_of(parts);
  // floor(log10(2^x)) for the value's power of two 2^x <= |v|; the decimal
  // exponent is this or one more.
  const int x = parts.biased - 1023;
  const int low = (x * 78913) >> 18;
  int decimals = 5 - low;
  if (decimals < 0 || decimals > 10 || b.e >= 0 || -b.e > 127) return nullptr;
  // m * 10^10 < 2^87: exact.
  std::uint64_t n =
      static_cast<std::uint64_t>(shift_round(Wide{b.m} * powers_of_ten[decimals], -b.e));
  if (n >= 1000000) {
    // One digit too many: the decimal exponent is low + 1. A value that rounds
    // up to 10^(low + 1) gives 100000 again with one decimal less.
    if (--decimals < 0) return nullptr;
    if (n == 1000000) {
      n = 100000;
    } else {
      n = static_cast<std::uint64_t>(shift_round(Wide{b.m} * powers_of_ten[decimals], -b.e));
    }
  }
  if (decimals > 9) return nullptr;

  if (parts.negative) *out++ = '-';
  char digits[6];
  put_six(digits, n);
  // Trailing zeros of the decimals are dropped; the first digit is never zero.
  std::size_t kept = 6;
  while (digits[kept - 1] == '0') --kept;
  if (decimals <= 5) {
    const auto whole = static_cast<std::size_t>(6 - decimals);
    std::memcpy(out, digits, whole);
    out += whole;
    if (kept > whole) {
      *out++ = '.';
      std::memcpy(out, digits + whole, kept - whole);
      out += kept - whole;
    }
    return out;
  }
  const auto zeros = static_cast<std::size_t>(decimals - 6);
  std::memcpy(out, "0.000", 2 + zeros);
  out += 2 + zeros;
  std::memcpy(out, digits, kept);
  return out + kept;
}

#endif  // __SIZEOF_INT128__

}  // namespace

char* put_fixed6(char* out, double v) {
  const Parts parts = split(v);
  if (parts.biased == 0x7ff) return put_inf_or_nan(out, parts);
#ifdef __SIZEOF_INT128__
  std::uint64_t n;
  if (millionths(parts, n)) {
    if (parts.negative) *out++ = '-';
    out = put_integer(out, n / 1000000);
    *out = '.';
    put_six(out + 1, n % 1000000);
    return out + 7;
  }
#endif
  return std::to_chars(out, room_end(out), v, std::chars_format::fixed, 6).ptr;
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
  if (char* end = put_general_plain(out, parts)) return end;
#endif
  return std::to_chars(out, room_end(out), v, std::chars_format::general, 6).ptr;
}

}  // namespace common
