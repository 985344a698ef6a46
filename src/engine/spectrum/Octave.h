#pragma once
#include <QList>
#include <QString>

// One frequency band of an octave or fractional-octave band table, edges and centre in Hz.
// The band tables "1" (10 full-octave bands, 31.5 Hz .. 16 kHz), "1_3" (30 one-third-octave
// bands, 25 Hz .. 20 kHz) and "1_6" (60 one-sixth-octave bands over the same range) ship as the
// text resources bands/<name>.txt: one band per line, "low centre high", ascending.
struct Octave {
    float lowFreq = 0;
    float midFreq = 0;  // the nominal centre the axis labels print
    float highFreq = 0;

    /// Main thread (the tables are cached after the first read). The bands of table `name` in
    /// file order. A missing table logs an error and answers an empty list; a malformed line
    /// (not three numbers) logs an error naming the table and line and is skipped.
    static QList<Octave> parseOctavesResources(const QString& name);

    /// Parses the text of one band table; `name` only labels the logged errors. Any thread.
    static QList<Octave> parseOctaves(const QByteArray& text, const QString& name);
};
