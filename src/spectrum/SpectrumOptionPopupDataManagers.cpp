/*
 * Supplies the titles of the analyser's option lists by passing fixed keys through the
 * localisation table on each call. It also supplies the stored values of the window list; the
 * other stored values and keys are in the header.
 */
#include "spectrum/SpectrumOptionPopupDataManagers.h"

#include "platform/foundation/Localization.h"

namespace {
// Keeps the key order, which must match the class's itemsArray row for row.
QStringList localised(std::initializer_list<const char*> keys)
{
    QStringList titles;
    for (const char* key : keys)
        titles << Localization::localizedString(QString::fromLatin1(key));
    return titles;
}
}  // namespace

QStringList SpectrumPeaksPopupDataManager::titlesArray() const { return localised({"Off", "Hold"}); }
QStringList SpectrumScalePopupDataManager::titlesArray() const { return localised({"Linear", "Logarithm"}); }

QStringList SpectrumWindowsPopupDataManager::itemsArray() const
{
    // Here the stored values equal their localisation keys, so a stored window name reads the same
    // as its untranslated title.
    return {QStringLiteral("Rectangle"), QStringLiteral("Hanning"), QStringLiteral("Hamming"),
            QStringLiteral("Cosine"),    QStringLiteral("Lanczos"), QStringLiteral("Blackman")};
}

QStringList SpectrumWindowsPopupDataManager::titlesArray() const
{
    return localised({"Rectangle", "Hanning", "Hamming", "Cosine", "Lanczos", "Blackman"});
}

QStringList SpectrumOctavePopupDataManager::titlesArray() const { return localised({"Full", "1/3", "1/6"}); }
QStringList SpectrumGraphPopupDataManager::titlesArray() const { return localised({"Bars", "Line"}); }
QStringList SpectrumSpectrographPeaksModePopupDataManager::titlesArray() const
{
    return localised({"Off", "Line", "Max + Min", "Max"});
}
QStringList SpectrumPalettePopupDataManager::titlesArray() const { return localised({"Lava", "Heat", "B&W"}); }
