// The main screen's caption list: choosing what the caption under the level says.
#include "shell/InAppBrowser.h"
#include "services/snmEventTracer.h"
#include "ui/NewFeatureBadgeView.h"
#include "meter/MainScreenView.h"
#include "meter/SoundLevelDataProvidersManager.h"
#include "meter/captions/SafeLevelPopupDataManager.h"
#include "meter/snmMainViewController.h"
#include "ui/Label.h"
#include "ui/PopupTableTapAnywhereView.h"  // PopupTableView.h needs it whole
#include "ui/PopupTableView.h"

void snmMainViewController::showInfoAboutdBChart()
{
    // Opening the popup counts as exploring the sound-level feature, but featureExplored is only
    // called while the badge is still visible.
    AnimatedNewFeatureBadgeView* badge = scene()->soundLevelFeatureBadge;
    if (badge->isVisible())
        badge->featureExplored();
    // The popup hangs from the main text label's parent and lists rows from
    // SafeLevelPopupDataManager; showInViewController can return null, so the delegate is set only
    // on a popup that exists.
    PopupTableView* popup = PopupTableView::showInViewController(this, lblMainText()->parentWidget(),
                                                                 std::make_shared<SafeLevelPopupDataManager>());
    if (popup)
        popup->setDelegate(this);
    snmEventTracer::addEvent(QStringLiteral("sound_level_popup_shown"));
}

void snmMainViewController::captionKindPicked(const QVariant& item)
{
    // Only a value that converts to int and is not a string is taken: an int 2 sets sound-level
    // type 2, while the string "2", which also converts, is ignored.
    bool isNumber = false;
    const int type = item.toInt(&isNumber);
    if (isNumber && item.typeId() != QMetaType::QString)
        SoundLevelDataProvidersManager::shared().setSoundLevelType(type);
}

void snmMainViewController::openHearingHealthArticles()
{
    InAppBrowser::openConfiguredPage(this, InAppBrowser::kHearingHealthArticlesKey);
}
