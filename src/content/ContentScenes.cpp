/*
 * Registers with Storyboard a factory for each content screen, keyed by storyboard and scene name,
 * and sets the initial scene of the help and decibel-chart storyboards. Each factory builds a new
 * controller per call. The popup, chat, game and feed controllers register their own scenes.
 */
#include "content/ContentScenes.h"

#include "content/HelpVC.h"
#include "content/NewArticlePopupWebViewController.h"
#include "content/UserChatViewController.h"
#include "content/dbaHelpVC.h"
#include "content/game/GameController.h"
#include "content/snmFeedTableViewController.h"
#include "content/snmDbChartHelpViewController.h"
#include "content/snmHelpController.h"
#include "platform/views/Storyboard.h"
#include "shell/FeatureScreens.h"

void ContentScenes::registerScenes()
{
    using namespace FeatureScreens;
    const QString help = storyboardName(kHelp);
    Storyboard::registerScene(help, QStringLiteral("HelpVC"), [] { return new HelpVC(); });
    Storyboard::setInitialScene(help, QStringLiteral("HelpVC"));
    registerScene(kSettingsHelp, [] { return new snmHelpController(); });
    registerScene(kDosimeterHelp, [] {
        auto* page = new snmDbChartHelpViewController();
        // The three help scenes use one controller class. They differ only in the help URL state
        // passed (1, 2 or 3) and, for 2 and 3, in full-screen presentation.
        page->setHelpUrlState(1);
        return page;
    });
    // The decibel chart of the weighting help, opened by the meter and the analyser.
    registerScene(kDecibelChartHelp, [] {
        auto* page = new snmDbChartHelpViewController();
        page->setModalPresentationStyle(ModalPresentationStyle::FullScreen);
        page->setHelpUrlState(2);
        return page;
    });
    // The noise-criterion curves explained, opened by the analyser's help button.
    registerScene(kNoiseCriterionSpectrumHelp, [] {
        auto* page = new snmDbChartHelpViewController();
        page->setModalPresentationStyle(ModalPresentationStyle::FullScreen);
        page->setHelpUrlState(3);
        return page;
    });
    const QString chart = storyboardName(kDecibelChart);
    Storyboard::registerScene(chart, QStringLiteral("dbaHelpVC"), [] { return new dbaHelpVC(); });
    Storyboard::setInitialScene(chart, QStringLiteral("dbaHelpVC"));
    // These classes register scenes under names declared in their own code.
    NewArticlePopupWebViewController::registerScene();
    UserChatViewController::registerScene();
    GameController::registerScene();
    snmFeedTableViewController::registerScenes();
}
