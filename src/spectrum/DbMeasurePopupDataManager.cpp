/*
 * Supplies the weighting popup's rows. Section 0 lists the five weightings and marks the one
 * stored under valueKey(). Any other section shows a single help row. Each cell gets the
 * option-list font and a feature badge id built from its item, and the badge is then hidden.
 */
#include "spectrum/DbMeasurePopupDataManager.h"

#include "app/DeviceProfile.h"
#include "content/NewFeatureBadgeView.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/UserDefaults.h"
#include "spectrum/OptionListFont.h"
#include "ui/Label.h"

QStringList DbMeasurePopupDataManager::itemsArray() const
{
    return {QStringLiteral("dB-A"), QStringLiteral("dB-C"), QStringLiteral("dB-Z"), QStringLiteral("NR"), QStringLiteral("NC")};
}

QVariant DbMeasurePopupDataManager::itemAtIndex(int index) const
{
    const QStringList items = itemsArray();
    // Any index outside 1..size-1, whether negative or too large, falls back to the first item,
    // which is also what index 0 gives. For example, 7 gives "dB-A".
    return index >= 1 && index < items.size() ? items.at(index) : items.first();
}

void DbMeasurePopupDataManager::setupCell(PopupTableViewCell* cell, int section, int row)
{
    cell->lblTitle()->setFont(OptionListFont::font(DeviceProfile::current()));
    if (section == 0) {
        const QString item = itemAtIndex(row).toString();
        setWeightingString(cell->lblTitle(), titleAtIndex(row),
                           item == UserDefaults::standard().stringForKey(valueKey()));
        cell->featureBadge()->setFeatureId(QStringLiteral("7_0.mainView.weightings_popup.%1").arg(item));
    } else {
        setWeightingString(cell->lblTitle(), Localization::localizedString(QStringLiteral("HELP")), false);
        cell->featureBadge()->setFeatureId(QStringLiteral("7_0.mainView.weightings_popup.question"));
    }
    cell->featureBadge()->hide();
}
