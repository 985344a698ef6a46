/*
 * Each formula is plain integer and float arithmetic. For i = -40 and p = 0, dbA gives -40 +
 * trunc(67 * 0.0625) + 93 / 7 + 110, which is -40 + 4 + 13 + 110 = 87.
 */
#include "engine/recorder/WeightedReadingFormulas.h"

#include <algorithm>

namespace WeightedReadingFormulas {

int truncateLevel(float level)
{
    // Clamping before the cast keeps the float-to-int conversion defined: 123456.7 becomes 100000.
    return static_cast<int>(std::clamp(level, -kLevelLimit, kLevelLimit));
}

int dbA(int i, int p)
{
    const float scaled = static_cast<float>(i + 107) * 0.0625f;
    return i + static_cast<int>(scaled) + (p - i + 53) / 7 + 110;
}

int dbB(int i)
{
    return i + 111;
}

int dbC(int i, int p)
{
    const int c = i + 114;
    const float quotient = static_cast<float>(c) / 14.0f;
    return c + static_cast<int>(quotient) + (p - i + 46) / 7;
}

int dbZ(int i)
{
    return i + 107;
}

}  // namespace WeightedReadingFormulas
