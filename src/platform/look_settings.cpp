#include "platform/look_settings.h"

#include <algorithm>
#include <cmath>

namespace quillora {

double boundedTextScale(double factor) {
    if (!std::isfinite(factor) || factor <= 0)
        return 1.0;
    return std::clamp(factor, smallestTextScale, largestTextScale);
}

} // namespace quillora
