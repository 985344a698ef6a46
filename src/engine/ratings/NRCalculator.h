#pragma once
#include <QList>

#include <span>

/// Noise Rating (NR) of a spectrum, and the NR reference curves the analyser draws.
///
/// Input: the ten full-octave band levels in dB SPL at the nominal centres 31.5, 63, 125, 250,
/// 500, 1000, 2000, 4000, 8000 and 16000 Hz. Only 31.5 Hz to 8 kHz count; each level is taken
/// as whole dB (truncated toward zero) and rated against NR-0 ... NR-130 in steps of 10; the
/// answer is the highest band rating. Stateless; any thread.
class NRCalculator {
public:
    /// The NR rating, 0..130; 120 when `bandLevels` does not hold exactly ten levels.
    static int calculateWithValues(std::span<const float> bandLevels);

    /// The nine whole-dB levels of one curve, 31.5 Hz first.
    static QList<int> nr10() { return curve(10); }
    static QList<int> nr20() { return curve(20); }
    static QList<int> nr30() { return curve(30); }
    static QList<int> nr40() { return curve(40); }
    static QList<int> nr50() { return curve(50); }
    static QList<int> nr60() { return curve(60); }
    static QList<int> nr70() { return curve(70); }
    static QList<int> nr80() { return curve(80); }
    static QList<int> nr90() { return curve(90); }
    static QList<int> nr100() { return curve(100); }
    static QList<int> nr110() { return curve(110); }
    static QList<int> nr120() { return curve(120); }
    static QList<int> nr130() { return curve(130); }

private:
    static QList<int> curve(int number);
};
