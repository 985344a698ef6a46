#pragma once
#include <QString>

/// The musical note nearest to a frequency, in equal temperament around A4 = 440 Hz.
/// Any thread; no state.
namespace NoteNames {

/// The 120 names "C0", "C#0", ..., "B9"; index 57 is "A4". Empty outside 0..119.
QString noteAtIndex(int index);

/// The note nearest to `frequency` (Hz), counted in single precision by semitone steps from
/// 440 Hz and rounded to the nearer cent: above A4 a note moves up beyond 50 cents, below it a
/// note moves down from 50 cents on. Empty for f <= 0 and for frequencies outside C0..B9
/// (below about 15.9 Hz or from about 16 272 Hz).
QString frequencyToNote(float frequency);

}  // namespace NoteNames
