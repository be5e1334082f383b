// Number texts exactly as printf writes them, fast.
#pragma once

#include <cstddef>

namespace common {

// Room enough for any double in either form, with a terminator to spare.
inline constexpr std::size_t number_text_room = 400;

// Writes v as printf("%f") does (six decimals, no exponent) at out and returns
// the end of the text; no terminator is written.
char* put_fixed6(char* out, double v);

// Writes v as printf("%g") does (six significant digits) at out and returns the
// end of the text; no terminator is written.
char* put_general6(char* out, double v);

}  // namespace common
