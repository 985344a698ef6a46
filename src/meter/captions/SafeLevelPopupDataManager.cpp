/*
 * Feeds the caption-kind list. A fixed table maps each row to its kind and its title key, and that
 * row order gives the list order. itemsCount shows all four rows or only the first three.
 * setupCell fills each row from the same table that gives each row's item, so a row's title, its
 * highlight and the kind it selects always agree.
 */
#include "meter/captions/SafeLevelPopupDataManager.h"

#include "platform/device/DeviceProfile.h"
#include "ui/NewFeatureBadgeView.h"
#include "meter/SoundLevelDataProvidersManager.h"
#include "platform/foundation/Localization.h"
#include "ui/OptionListFont.h"
#include "shell/SpectrumBasePopupDataManager.h"
#include "ui/ColorPalette.h"
#include "ui/Label.h"
#include "ui/PopupTableViewCell.h"

namespace {
struct Row {
    int type;
    const char* titleKey;
};
// The table index is the list row. Sound type is last, so a count of 3 drops exactly that row.
constexpr Row kRows[] = {
    {SoundLevelType::allSafeLevel, "main_view.sound_levels.for_all"},
    {SoundLevelType::babySafeLevel, "main_view.sound_levels.for_babies"},
    {SoundLevelType::description, "main_view.sound_levels.approximate"},
    {SoundLevelType::soundTypeDetection, "main_view.sound_levels.core_ml"},
};
}  // namespace

int SafeLevelPopupDataManager::itemsCount() const
{
    return SoundLevelDataProvidersManager::soundTypeDetectionOffered() ? 4 : 3;
}

int SafeLevelPopupDataManager::typeAtIndex(int index) const
{
    // Row 0 and rows outside 1..3 both give the for-all kind, and that is row 0's kind, so row 0
    // still maps correctly.
    return index >= 1 && index <= 3 ? kRows[index].type : SoundLevelType::allSafeLevel;
}

QString SafeLevelPopupDataManager::titleAtIndex(int index) const
{
    // Rows outside 1..3 show row 0's title, the same fallback typeAtIndex uses.
    const Row& row = index >= 1 && index <= 3 ? kRows[index] : kRows[0];
    return Localization::localizedString(QString::fromLatin1(row.titleKey));
}

void SafeLevelPopupDataManager::setupCell(TableViewCell* tableCell, const IndexPath& indexPath)
{
    auto* cell = qobject_cast<PopupTableViewCell*>(tableCell);
    // Cells of any other class are left untouched.
    if (!cell)
        return;
    cell->lblTitle()->setFont(OptionListFont::font(DeviceProfile::current()));
    // The list is as narrow as the caption box: a long title ("Approximate sound source") wraps
    // onto a second line rather than being cut off.
    cell->lblTitle()->setNumberOfLines(0);
    NewFeatureBadgeView* badge = NewFeatureBadgeView::inCell(cell);
    // Any section other than 0 is the help row. It gets the "HELP" text and no badge.
    if (indexPath.section != 0) {
        SpectrumBasePopupDataManager::setWeightingString(cell->lblTitle(), Localization::localizedString(QStringLiteral("HELP")), false);
        badge->hide();
        return;
    }
    const int row = indexPath.row;
    cell->lblTitle()->setText(titleAtIndex(row));
    const bool current = typeAtIndex(row) == SoundLevelDataProvidersManager::shared().currentDataProviderType();
    // The row of the kind in use gets the default text colour, and the other rows get the
    // weighting-mode colour.
    cell->lblTitle()->setTextColor(current ? ColorPalette::defaultText() : ColorPalette::weightingModeMain());
    if (typeAtIndex(row) == SoundLevelType::soundTypeDetection) {
        // Turning off explore keeps the badge showing after this row is picked.
        badge->setDisableExploreFeature(true);
        badge->setFeatureId(QStringLiteral("8_2.mainView.sound_level_popup.type_detection"));
    } else {
        // The badge is hidden on every other row, because a reused cell may still show it from an
        // earlier sound-type row.
        badge->hide();
    }
}
