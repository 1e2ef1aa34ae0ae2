#pragma once
// Whole numbers shown and stored as 32-bit integers from figures that a damaged store can make
// as large as it likes: the nearest value an int can hold instead of an overflow.
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

// `v` truncated toward zero, held within int's range; NaN gives 0.
inline int saturatingInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

inline int saturatingInt(std::int64_t v) {
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

}  // namespace engine
