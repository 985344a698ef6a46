#pragma once
#include <QList>

#include <span>

/// Noise Criterion (NC) rating of a spectrum, and the NC reference curves the analyser draws.
///
/// Input: the ten full-octave band levels in dB SPL at the nominal centres 31.5, 63, 125, 250,
/// 500, 1000, 2000, 4000, 8000 and 16000 Hz. Only 63 Hz to 8 kHz count; each level is taken as
/// whole dB (truncated toward zero) and rated against NC-15 ... NC-90 in steps of 5; the answer
/// is the highest band rating. Stateless; any thread.
class NCCalculator {
public:
    /// The NC rating, 15..90; 70 when `bandLevels` does not hold exactly ten levels.
    static int calculateWithValues(std::span<const float> bandLevels);

    /// The eight whole-dB levels of one curve, 63 Hz first. NC-95 and NC-100 are drawn only,
    /// never used for the rating.
    static QList<int> nc15() { return curve(15); }
    static QList<int> nc20() { return curve(20); }
    static QList<int> nc25() { return curve(25); }
    static QList<int> nc30() { return curve(30); }
    static QList<int> nc35() { return curve(35); }
    static QList<int> nc40() { return curve(40); }
    static QList<int> nc45() { return curve(45); }
    static QList<int> nc50() { return curve(50); }
    static QList<int> nc55() { return curve(55); }
    static QList<int> nc60() { return curve(60); }
    static QList<int> nc65() { return curve(65); }
    static QList<int> nc70() { return curve(70); }
    static QList<int> nc75() { return curve(75); }
    static QList<int> nc80() { return curve(80); }
    static QList<int> nc85() { return curve(85); }
    static QList<int> nc90() { return curve(90); }
    static QList<int> nc95() { return curve(95); }
    static QList<int> nc100() { return curve(100); }

private:
    static QList<int> curve(int number);
};
