#pragma once
#include <QList>
#include <QSizeF>

#include "ui/PopupDataManager.h"

/// The two FFT-size lists: integer sizes chosen from the main screen's bounds in points each
/// time the list asks (they follow the interface orientation), titled by their decimal text,
/// the stored size marked. Main thread only.
class SpectrumSizePopupDataManager : public PopupDataManager {
public:
    /// The sizes offered for `bounds`.
    virtual QList<int> itemsArrayForBounds(QSizeF bounds) const = 0;
    virtual QString valueKey() const = 0;

    QList<int> itemsArray() const;
    int itemsCount() const override { return int(itemsArray().size()); }
    /// The size, or an invalid value outside the list.
    QVariant itemAtIndex(int index) const override;
    QString titleAtIndex(int index) const override;
    QString cellNibName() const override { return QStringLiteral("PopupTableViewCell"); }
    void setupCell(TableViewCell* cell, const IndexPath& indexPath) override;
    bool hasHelp() const override { return false; }
    bool userCanSelectItemAtIndex(int) const override { return true; }
};

/// "FFT_FFT_SIZE": 512..16384 when the screen is wider than 568 pt, 512..8192 when it is
/// exactly 568 pt high, else 256..2048.
class SpectrumFFTPopupDataManager : public SpectrumSizePopupDataManager {
public:
    QList<int> itemsArrayForBounds(QSizeF bounds) const override;
    QString valueKey() const override { return QStringLiteral("FFT_FFT_SIZE"); }
};

/// "OCTAVE_FFT_SIZE": 2048..16384 when the screen is wider than 568 pt, 512..4096 when it is
/// exactly 568 pt high, else 256..2048.
class SpectrumOctaveFFTPopupDataManager : public SpectrumSizePopupDataManager {
public:
    QList<int> itemsArrayForBounds(QSizeF bounds) const override;
    QString valueKey() const override { return QStringLiteral("OCTAVE_FFT_SIZE"); }
};

/// The graph-type list of the main screen: "octave" (Octave RTA), "fft" (FFT Plot, not
/// localised) and "sonogram" (Spectrograph); the stored "CURRENT_TYPE" is marked.
class SpectrumGraphTypePopupDataManager : public PopupDataManager {
public:
    /// The type of a row; "" outside rows 0..2.
    QString typeAtIndex(int index) const;
    int itemsCount() const override { return 3; }
    QVariant itemAtIndex(int index) const override { return typeAtIndex(index); }
    QString titleAtIndex(int index) const override;
    QString cellNibName() const override { return QStringLiteral("PopupTableViewCell"); }
    void setupCell(TableViewCell* cell, const IndexPath& indexPath) override;
    bool hasHelp() const override { return false; }
    bool userCanSelectItemAtIndex(int) const override { return true; }
};
