/*
 * Fills the shared spectrum popup with the weighting rows and a help row. itemAtIndex clamps rows
 * into the list, and setupCell styles each popup cell, marks the item equal to the stored
 * "weighting" value and tags its badge.
 */
#include "shell/DbMeasurePopupDataManager.h"

#include "platform/device/DeviceProfile.h"
#include "ui/NewFeatureBadgeView.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/UserDefaults.h"
#include "ui/OptionListFont.h"
#include "ui/Label.h"
#include "ui/PopupTableViewCell.h"

QStringList DbMeasurePopupDataManager::itemsArray() const
{
    return {QStringLiteral("dB-A"), QStringLiteral("dB-C"), QStringLiteral("dB-Z"), QStringLiteral("NR"), QStringLiteral("NC")};
}

QVariant DbMeasurePopupDataManager::itemAtIndex(int index) const
{
    const QStringList items = itemsArray();
    // Row 0 and any row outside 1..4 answer the first item, so row 7 or row -1 gives "dB-A".
    return index >= 1 && index < items.size() ? items.at(index) : items.first();
}

void DbMeasurePopupDataManager::setupCell(TableViewCell* tableCell, const IndexPath& indexPath)
{
    auto* cell = qobject_cast<PopupTableViewCell*>(tableCell);
    // Cells of any other class are left unstyled.
    if (!cell)
        return;
    const int row = indexPath.row;
    NewFeatureBadgeView* badge = NewFeatureBadgeView::inCell(cell);
    cell->lblTitle()->setFont(OptionListFont::font(DeviceProfile::current()));
    // Any section but 0 is the help row, which is never marked.
    if (indexPath.section == 0) {
        const QString item = itemAtIndex(row).toString();
        setWeightingString(cell->lblTitle(), titleAtIndex(row),
                           item == UserDefaults::standard().stringForKey(valueKey()));
        badge->setFeatureId(QStringLiteral("7_0.mainView.weightings_popup.%1").arg(item));
    } else {
        setWeightingString(cell->lblTitle(), Localization::localizedString(QStringLiteral("HELP")), false);
        badge->setFeatureId(QStringLiteral("7_0.mainView.weightings_popup.question"));
    }
}
