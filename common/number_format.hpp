// Number texts exactly as printf writes them, fast.
#pragma once

#include <cstddef>

namespace common {

// Room enough for any double in either form, with a terminator to spare.
inline constexpr std::size_t number_text_room = 400;

// Bytes behind a number's text that writing it may overwrite.
inline constexpr std::size_t number_scratch = 8;

// Writes v as printf("%f") does (six decimals, no exponent) at out and returns
// the end of the text; no terminator is written. The text and up to
// number_scratch bytes behind it must fit in number_text_room bytes at out:
// those bytes behind the text may be overwritten.
char* put_fixed6(char* out, double v);

// Writes v as printf("%g") does (six significant digits) at out and returns the
// end of the text, under the same terms.
char* put_general6(char* out, double v);

}  // namespace common
