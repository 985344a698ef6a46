/*
 * Maps frequencies to note names by walking from A4 = 440 Hz in single-precision semitone steps.
 * It then walks in cent steps inside the last semitone to decide the rounding. The table of names
 * is built once, on first use.
 */
#include "spectrum/NoteNames.h"

#include <QStringList>

#include <cmath>

namespace NoteNames {

namespace {
constexpr int kNotes = 120;
// Octave 4 times 12, plus the pitch index of A (9): 4*12+9 = 57.
constexpr int kA4Index = 57;
constexpr float kSemitone = 1.0594631f;
constexpr float kCent = 1.0005778f;
}  // namespace

QString noteAtIndex(int index)
{
    static const QStringList names = [] {
        const char* const pitches[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
        QStringList all;
        for (int octave = 0; octave < 10; ++octave) {
            for (const char* pitch : pitches)
                all << QString::fromLatin1(pitch) + QString::number(octave);
        }
        return all;
    }();
    return index >= 0 && index < kNotes ? names[index] : QString();
}

QString frequencyToNote(float f)
{
    if (!(f > 0) || !std::isfinite(f))
        return {};
    int n = 0;
    // Worked case, 440 Hz: the semitone loop stops at once with b = 440 and n = 0, and the cent
    // loop gives m = 0. The index is therefore 57, "A4".
    if (f >= 440.0f) {
        // Semitone steps up to the one at or below f, then its cents up to f.
        float r = 440.0f;
        float b = r;
        n = -1;
        do {
            b = r;
            r = r * kSemitone;
            ++n;
        } while (r <= f);
        float q = b;
        float s = q;
        int m = -1;
        do {
            s = q;
            q = q * kCent;
            ++m;
        } while (q < f);
        // Rounds to the nearer cent: the cent above f wins when its distance, s*kCent - f taken in
        // one fused step, is less than f - s.
        if (std::fma(s, kCent, -f) < f - s)
            ++m;
        if (m > 50)
            ++n;
    } else {
        float r = 440.0f;
        float b = r;
        n = 1;
        do {
            b = r;
            r = r / kSemitone;
            --n;
        } while (r >= f);
        float q = b;
        float s = q;
        int m = -1;
        do {
            s = q;
            q = q / kCent;
            ++m;
        } while (q > f);
        if (f - q < s - f)
            ++m;
        if (m > 49)
            --n;
    }
    return noteAtIndex(n + kA4Index);
}

}  // namespace NoteNames
