#pragma once
#include <QColor>
#include <QVariantList>

#include <cstdint>
#include <vector>

// The colour ramp of the spectrogram: stops {"level": 0 .. 1, "color"} in ascending level.
//
// A column's level for a bin value v (dB) is sqrt(clamp((v + 80) / 64, 0, 1)): -80 dB is 0,
// -16 dB and above is 1. A level takes its colour from the first segment whose stops enclose it,
// each component interpolated linearly and truncated to 0 .. 255; a level in no segment (or a
// palette of fewer than two stops) is opaque black.
//
// Texels are packed as the word alpha << 24 | red << 16 | green << 8 | blue and stored
// little-endian as RGBA bytes, so a stop (r, g, b, a) shows on screen as (b, g, r, a): the
// container's default palette shows as transparent, dark blue, red and yellow. Texel bytes are
// taken as premultiplied (the plot blends them with one / one-minus-source-alpha).
//
// A plain value; any thread.
class SpectrogramPalette {
public:
    struct Stop {
        double level = 0;
        QColor color;
    };

    SpectrogramPalette() = default;
    explicit SpectrogramPalette(std::vector<Stop> stops);

    /// Stops from dictionaries {"level": number, "color": QColor}. An entry without a numeric
    /// level or a valid colour is logged and left out.
    static SpectrogramPalette fromDictionaries(const QVariantList& stops);

    const std::vector<Stop>& stops() const { return stops_; }

    /// The level of a point between bins a and b at fraction t (0 at a, 1 at b):
    /// sqrt(clamp(((a + 80) / 64) (1 - t) + ((b + 80) / 64) t, 0, 1)).
    static double levelForValues(float a, float b, double t);

    /// The packed texel of a level.
    uint32_t texelForLevel(double level) const;
    /// The packed texel of the first stop's colour (opaque black without stops): an empty column.
    uint32_t clearTexel() const;

    /// alpha << 24 | red << 16 | green << 8 | blue of 8-bit components.
    static uint32_t packTexel(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha);

private:
    struct Components {
        double level;
        double rgba[4];
    };
    std::vector<Stop> stops_;
    std::vector<Components> components_;
};
