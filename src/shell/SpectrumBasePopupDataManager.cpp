/*
 * Supplies string-valued option lists: subclasses give the items, titles and valueKey. setupCell
 * marks the row whose item equals the stored string through the colour that setWeightingString
 * gives its title.
 */
#include "shell/SpectrumBasePopupDataManager.h"

#include "platform/device/DeviceProfile.h"
#include "ui/NewFeatureBadgeView.h"
#include "platform/foundation/UserDefaults.h"
#include "ui/OptionListFont.h"
#include "ui/ColorPalette.h"
#include "ui/Label.h"
#include "ui/PopupTableViewCell.h"

QVariant SpectrumBasePopupDataManager::itemAtIndex(int index) const
{
    const QStringList items = itemsArray();
    // An out-of-range row yields an invalid QVariant, which setupCell treats as never selected.
    return index >= 0 && index < items.size() ? QVariant(items.at(index)) : QVariant();
}

QString SpectrumBasePopupDataManager::titleAtIndex(int index) const
{
    const QStringList titles = titlesArray();
    return index >= 0 && index < titles.size() ? titles.at(index) : QString();
}

void SpectrumBasePopupDataManager::setupCell(TableViewCell* tableCell, const IndexPath& indexPath)
{
    auto* cell = qobject_cast<PopupTableViewCell*>(tableCell);
    if (!cell)
        return;
    const int row = indexPath.row;
    cell->lblTitle()->setFont(OptionListFont::font(DeviceProfile::current()));
    const QVariant stored = UserDefaults::standard().objectForKey(valueKey());
    const QVariant item = itemAtIndex(row);
    // Only a stored value of string type can select a row; a number stored under the key, or no
    // value, leaves every row unselected.
    const bool selected = item.isValid() && stored.typeId() == QMetaType::QString && item.toString() == stored.toString();
    setWeightingString(cell->lblTitle(), titleAtIndex(row), selected);
    NewFeatureBadgeView::inCell(cell)->hide();
}

void SpectrumBasePopupDataManager::setWeightingString(Label* label, const QString& text, bool isSelected)
{
    TextAttributes attributes;
    attributes.color = isSelected ? ColorPalette::defaultText() : ColorPalette::weightingModeMain();
    // Only the colour is set, so the font the caller chose stays on the label.
    label->setAttributedText(AttributedString(text, attributes));
}
