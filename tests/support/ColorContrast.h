#pragma once
#include <QColor>

#include <algorithm>
#include <cmath>

namespace ColorContrast {

/// WCAG relative luminance of an sRGB colour (0 black .. 1 white).
inline double relativeLuminance(const QColor& c)
{
    const auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

/// WCAG contrast ratio of two colours (1 .. 21); text wants 4.5 or more.
inline double ratio(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace ColorContrast
