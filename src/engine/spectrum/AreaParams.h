#pragma once

// The displayed level range of the spectrum views, in dB relative to full-scale power.
// A plain value; any thread.
struct AreaParams {
    float minVal = -130.0f;
    float maxVal = -10.0f;

    friend constexpr bool operator==(const AreaParams&, const AreaParams&) = default;
};
