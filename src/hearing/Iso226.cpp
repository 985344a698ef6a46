/*
 * Keeps the table rows as static arrays and, in each instance, the 0-phon level of every row. The
 * constructor computes those levels once through contourLevel(). thresholdWeightAt() only
 * interpolates the cached levels, which keeps the per-buffer lookup cheap.
 */
#include "hearing/Iso226.h"

#include <cmath>

const std::array<float, Iso226::kRows> Iso226::f = {
    20, 25, 31.5f, 40, 50, 63, 80, 100, 125, 160, 200, 250, 315, 400, 500,
    630, 800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500};
const std::array<float, Iso226::kRows> Iso226::af = {
    0.532f, 0.506f, 0.480f, 0.455f, 0.432f, 0.409f, 0.387f, 0.367f, 0.349f, 0.330f, 0.315f, 0.301f, 0.288f, 0.276f, 0.267f,
    0.259f, 0.253f, 0.250f, 0.246f, 0.244f, 0.243f, 0.243f, 0.243f, 0.242f, 0.242f, 0.245f, 0.254f, 0.271f, 0.301f};
const std::array<float, Iso226::kRows> Iso226::Lu = {
    -31.6f, -27.2f, -23.0f, -19.1f, -15.9f, -13.0f, -10.3f, -8.1f, -6.2f, -4.5f, -3.1f, -2.0f, -1.1f, -0.4f, 0.0f,
    0.3f, 0.5f, 0.0f, -2.7f, -4.1f, -1.0f, 1.7f, 2.5f, 1.2f, -2.1f, -7.1f, -11.2f, -10.7f, -3.1f};
const std::array<float, Iso226::kRows> Iso226::Tf = {
    78.5f, 68.7f, 59.5f, 51.1f, 44.0f, 37.5f, 31.5f, 26.5f, 22.1f, 17.9f, 14.4f, 11.4f, 8.6f, 6.2f, 4.4f,
    3.0f, 2.2f, 2.4f, 3.5f, 1.7f, -1.3f, -4.2f, -6.0f, -5.4f, -1.5f, 6.0f, 12.6f, 13.9f, 12.3f};

Iso226::Iso226()
{
    for (int row = 0; row < kRows; ++row)
        zeroPhonLevels_[size_t(row)] = float(contourLevel(row, 0.0));
}

double Iso226::contourLevel(int row, double phon)
{
    const auto k = size_t(row);
    // At 0 phon the first term is 4.47e-3 × (1 − 1.15), a small negative offset added to the
    // threshold term.
    const double Af = 4.47e-3 * (std::pow(10.0, 0.025 * phon) - 1.15)
                      + std::pow(0.4 * std::pow(10.0, (Tf[k] + Lu[k]) / 10.0 - 9.0), double(af[k]));
    return (10.0 / af[k]) * std::log10(Af) - Lu[k] + 94.0;
}

float Iso226::thresholdWeightAt(float frequencyHz) const
{
    if (frequencyHz <= f.front())
        return zeroPhonLevels_.front();
    if (frequencyHz >= f.back())
        return zeroPhonLevels_.back();
    size_t k = 0;
    // Here frequencyHz is below f.back(), so the loop stops with k + 1 still inside the table.
    while (f[k + 1] <= frequencyHz)
        ++k;
    // The weight below / (below + above) is the position between the two rows in log frequency. At
    // exactly 1000 Hz, k lands on the 1000 Hz row, below is log(1) = 0, and the result is that
    // row's cached level.
    const float below = std::log(frequencyHz / f[k]);
    const float above = std::log(f[k + 1] / frequencyHz);
    return zeroPhonLevels_[k] + (zeroPhonLevels_[k + 1] - zeroPhonLevels_[k]) * below / (below + above);
}
