#pragma once

#include <cstdint>

namespace q720 {

// The steps of the analog output's converter: what '3' may drive the output with, and the
// scale of the output's calibration values.
inline constexpr int32_t kConverterMin = 0;
inline constexpr int32_t kConverterMax = 4095;

} // namespace q720
