// plotwright's name and version, as its messages, its help and the header of
// its scripts print them.
#pragma once

namespace plotwright {

inline constexpr char program_name[] = "plotwright";
inline constexpr char program_version[] = "v0.09";

}  // namespace plotwright
