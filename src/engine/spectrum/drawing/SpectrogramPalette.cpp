/*
 * Turns calibrated dB values into ramp levels and levels into packed texel words. The constructor
 * converts every stop colour to RGBA components once, so texelForLevel only interpolates.
 * fromDictionaries filters raw entries into stops and keeps their given order.
 */
#include "engine/spectrum/drawing/SpectrogramPalette.h"

#include <QLoggingCategory>
#include <QVariantMap>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcSpectrogramPalette, "sonarium.spectrum.drawing")

namespace {
constexpr double kLevelFloorDb = -80.0;  // level 0
constexpr double kLevelSpanDb = 64.0;    // -16 dB is level 1
const uint32_t kOpaqueBlack = SpectrogramPalette::packTexel(0, 0, 0, 255);

uint32_t byteOf(double component)
{
    // Truncates rather than rounds: a component of 0.5 gives 127.5 and so byte 127.
    return uint32_t(std::clamp(std::trunc(component * 255.0), 0.0, 255.0));
}
}  // namespace

SpectrogramPalette::SpectrogramPalette(std::vector<Stop> stops) : stops_(std::move(stops))
{
    components_.reserve(stops_.size());
    for (const Stop& stop : stops_) {
        float r = 0, g = 0, b = 0, a = 0;
        // getRgbF converts a colour of any spec to RGB, so stops given in other specs interpolate
        // in RGB.
        stop.color.getRgbF(&r, &g, &b, &a);
        components_.push_back({stop.level, {r, g, b, a}});
    }
}

SpectrogramPalette SpectrogramPalette::fromDictionaries(const QVariantList& stops)
{
    std::vector<Stop> parsed;
    for (const QVariant& entry : stops) {
        const QVariantMap stop = entry.toMap();
        bool levelIsNumber = false;
        const double level = stop.value(QStringLiteral("level")).toDouble(&levelIsNumber);
        const QColor color = stop.value(QStringLiteral("color")).value<QColor>();
        if (!levelIsNumber || !color.isValid()) {
            qCWarning(lcSpectrogramPalette) << "Spectrogram palette stop left out: needs a numeric level and a colour:"
                                            << stop;
            continue;
        }
        parsed.push_back({level, color});
    }
    return SpectrogramPalette(std::move(parsed));
}

double SpectrogramPalette::levelForValues(float a, float b, double t)
{
    // Example: a = -48 dB, b = -16 dB and t = 0.5 give 0.5 * 0.5 + 1 * 0.5 = 0.75, whose square
    // root is about 0.866.
    const double level = (double(a) - kLevelFloorDb) / kLevelSpanDb * (1.0 - t) + (double(b) - kLevelFloorDb) / kLevelSpanDb * t;
    return std::sqrt(std::clamp(level, 0.0, 1.0));
}

uint32_t SpectrogramPalette::texelForLevel(double level) const
{
    for (size_t k = 0; k + 1 < components_.size(); ++k) {
        const Components& lower = components_[k];
        const Components& upper = components_[k + 1];
        // A level on a stop shared by two segments takes the lower segment. A NaN level (NaN
        // passes through the clamp and the square root) matches no segment and falls to black.
        if (!(lower.level <= level && level <= upper.level))
            continue;
        const double span = upper.level - lower.level;
        // Two stops at the same level give a zero span, and the lower stop's colour is then used.
        const double t = span > 0 ? (level - lower.level) / span : 0.0;
        uint32_t bytes[4];
        for (int c = 0; c < 4; ++c)
            bytes[c] = byteOf(lower.rgba[c] + (upper.rgba[c] - lower.rgba[c]) * t);
        return packTexel(bytes[0], bytes[1], bytes[2], bytes[3]);
    }
    return kOpaqueBlack;
}

uint32_t SpectrogramPalette::clearTexel() const
{
    if (components_.empty())
        return kOpaqueBlack;
    const double* rgba = components_.front().rgba;
    return packTexel(byteOf(rgba[0]), byteOf(rgba[1]), byteOf(rgba[2]), byteOf(rgba[3]));
}

uint32_t SpectrogramPalette::packTexel(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha)
{
    return alpha << 24 | red << 16 | green << 8 | blue;
}
