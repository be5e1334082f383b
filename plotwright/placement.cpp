/*
 * Reads the plot's optional drawing origin from the settings.
 */
#include "placement.hpp"

#include "settings.hpp"

namespace plotwright {

drawing::Point drawing_origin(const PlotSettings& s) {
  return {s.x.origin.value_or(0.0), s.y.origin.value_or(0.0)};
}

// An explicit origin of 0 still counts as given.
bool placed(const PlotSettings& s) { return s.x.origin.has_value() || s.y.origin.has_value(); }

}  // namespace plotwright
