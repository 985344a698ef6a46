/*
 * Declares seven option lists over SpectrumBasePopupDataManager, each overriding the same three
 * members. itemsArray gives the strings written to the settings, titlesArray the shown, localised
 * titles defined in the .cpp, and valueKey the settings key.
 */
#pragma once
#include "shell/SpectrumBasePopupDataManager.h"

// The analyser's string-valued option lists: each one names its stored key, the values stored
// under it and the localisation keys of their titles, in row order.

class SpectrumPeaksPopupDataManager : public SpectrumBasePopupDataManager {
public:
    QStringList itemsArray() const override { return {QStringLiteral("Off"), QStringLiteral("Hold")}; }
    QStringList titlesArray() const override;
    QString valueKey() const override { return QStringLiteral("OCTAVE_HOLD_PEAKS"); }
};

class SpectrumScalePopupDataManager : public SpectrumBasePopupDataManager {
public:
    // Stored in lower case ("linear", "logarithm"), while the title keys are capitalised.
    QStringList itemsArray() const override { return {QStringLiteral("linear"), QStringLiteral("logarithm")}; }
    QStringList titlesArray() const override;
    QString valueKey() const override { return QStringLiteral("FFT_SCALE"); }
};

class SpectrumWindowsPopupDataManager : public SpectrumBasePopupDataManager {
public:
    QStringList itemsArray() const override;
    QStringList titlesArray() const override;
    QString valueKey() const override { return QStringLiteral("FFT_WINDOW"); }
};

class SpectrumOctavePopupDataManager : public SpectrumBasePopupDataManager {
public:
    QStringList itemsArray() const override
    {
        // Stored ids such as "octave3" differ from titles such as "1/3"; the order Full, 1/3, 1/6
        // pairs them.
        return {QStringLiteral("octaveFull"), QStringLiteral("octave3"), QStringLiteral("octave6")};
    }
    QStringList titlesArray() const override;
    QString valueKey() const override { return QStringLiteral("OCTAVE_TYPE"); }
};

class SpectrumGraphPopupDataManager : public SpectrumBasePopupDataManager {
public:
    QStringList itemsArray() const override { return {QStringLiteral("bars"), QStringLiteral("line")}; }
    QStringList titlesArray() const override;
    QString valueKey() const override { return QStringLiteral("OCTAVE_GRAPH_TYPE"); }
};

class SpectrumSpectrographPeaksModePopupDataManager : public SpectrumBasePopupDataManager {
public:
    QStringList itemsArray() const override
    {
        // The third item stores "MaxMin", while its title key is "Max + Min".
        return {QStringLiteral("Off"), QStringLiteral("Line"), QStringLiteral("MaxMin"), QStringLiteral("Max")};
    }
    QStringList titlesArray() const override;
    // Spectrograph peaks use FFT_HOLD_PEAKS, a key separate from the octave plot's
    // OCTAVE_HOLD_PEAKS.
    QString valueKey() const override { return QStringLiteral("FFT_HOLD_PEAKS"); }
};

class SpectrumPalettePopupDataManager : public SpectrumBasePopupDataManager {
public:
    // The order lava, heat, bw matches the titles Lava, Heat, B&W; the stored strings are lower
    // case.
    QStringList itemsArray() const override { return {QStringLiteral("lava"), QStringLiteral("heat"), QStringLiteral("bw")}; }
    QStringList titlesArray() const override;
    QString valueKey() const override { return QStringLiteral("SPECTROGRAM_PALETTE"); }
};
