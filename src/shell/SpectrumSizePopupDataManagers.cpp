/*
 * Option lists for spectrum sizes and graph types. The size lists take integer items chosen by the
 * main screen's bounds, title each row with its number and mark the row equal to the integer
 * stored under valueKey(). The graph-type list maps rows to fixed type strings and compares them
 * with the stored "CURRENT_TYPE".
 */
#include "shell/SpectrumSizePopupDataManagers.h"

#include "platform/device/DeviceProfile.h"
#include "ui/NewFeatureBadgeView.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/UserDefaults.h"
#include "ui/OptionListFont.h"
#include "shell/SpectrumBasePopupDataManager.h"
#include "ui/ColorPalette.h"
#include "ui/Label.h"
#include "ui/PopupTableViewCell.h"

QList<int> SpectrumSizePopupDataManager::itemsArray() const
{
    // Recomputed on every call, so item counts and indices follow the current screen bounds.
    return itemsArrayForBounds(DeviceProfile::current().mainScreenBounds());
}

QVariant SpectrumSizePopupDataManager::itemAtIndex(int index) const
{
    const QList<int> items = itemsArray();
    return index >= 0 && index < items.size() ? QVariant(items.at(index)) : QVariant();
}

QString SpectrumSizePopupDataManager::titleAtIndex(int index) const
{
    const QVariant item = itemAtIndex(index);
    return item.isValid() ? QString::number(item.toInt()) : QString();
}

void SpectrumSizePopupDataManager::setupCell(TableViewCell* tableCell, const IndexPath& indexPath)
{
    auto* cell = qobject_cast<PopupTableViewCell*>(tableCell);
    if (!cell)
        return;
    const int row = indexPath.row;
    cell->lblTitle()->setFont(OptionListFont::font(DeviceProfile::current()));
    // Compared as an integer with the row's item; rows outside the list are never selected.
    const qint64 stored = UserDefaults::standard().integerForKey(valueKey());
    const QVariant item = itemAtIndex(row);
    SpectrumBasePopupDataManager::setWeightingString(cell->lblTitle(), titleAtIndex(row), item.isValid() && item.toInt() == stored);
    NewFeatureBadgeView::inCell(cell)->hide();
}

QList<int> SpectrumFFTPopupDataManager::itemsArrayForBounds(QSizeF bounds) const
{
    // Tested in order: a width above 568 wins, then a height of exactly 568. So 1024×768 gives six
    // sizes up to 16384, 320×568 gives five up to 8192, and 375×667 gives four from 256.
    if (bounds.width() > 568)
        return {512, 1024, 2048, 4096, 8192, 16384};
    if (bounds.height() == 568)
        return {512, 1024, 2048, 4096, 8192};
    return {256, 512, 1024, 2048};
}

QList<int> SpectrumOctaveFFTPopupDataManager::itemsArrayForBounds(QSizeF bounds) const
{
    // Uses the same bounds tests as the FFT list, but the wide case starts at 2048 and the
    // 568-high case stops at 4096.
    if (bounds.width() > 568)
        return {2048, 4096, 8192, 16384};
    if (bounds.height() == 568)
        return {512, 1024, 2048, 4096};
    return {256, 512, 1024, 2048};
}

QString SpectrumGraphTypePopupDataManager::typeAtIndex(int index) const
{
    static const QStringList types{QStringLiteral("octave"), QStringLiteral("fft"), QStringLiteral("sonogram")};
    return index >= 0 && index < types.size() ? types.at(index) : QString();
}

QString SpectrumGraphTypePopupDataManager::titleAtIndex(int index) const
{
    switch (index) {
    // Row order matches typeAtIndex: 0 is octave, 1 is fft, 2 is sonogram. The FFT title is not
    // passed through Localization.
    case 0: return Localization::localizedString(QStringLiteral("Octave RTA"));
    case 1: return QStringLiteral("FFT Plot");
    case 2: return Localization::localizedString(QStringLiteral("Spectrograph"));
    default: return QString();
    }
}

void SpectrumGraphTypePopupDataManager::setupCell(TableViewCell* tableCell, const IndexPath& indexPath)
{
    auto* cell = qobject_cast<PopupTableViewCell*>(tableCell);
    if (!cell)
        return;
    const int row = indexPath.row;
    cell->lblTitle()->setFont(OptionListFont::font(DeviceProfile::current()));
    cell->lblTitle()->setText(titleAtIndex(row));
    // Sets plain text and colour directly rather than through setWeightingString, selecting the
    // row whose type string equals the stored one.
    const bool selected = UserDefaults::standard().stringForKey(QStringLiteral("CURRENT_TYPE")) == typeAtIndex(row);
    cell->lblTitle()->setTextColor(selected ? ColorPalette::defaultText() : ColorPalette::weightingModeMain());
}
