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

void ContentScenes::registerScenes()
{
    const QString help = QStringLiteral("HelpVC");
    Storyboard::registerScene(help, QStringLiteral("HelpVC"), [] { return new HelpVC(); });
    Storyboard::setInitialScene(help, QStringLiteral("HelpVC"));
    Storyboard::registerScene(help, QStringLiteral("snmHelpController"), [] { return new snmHelpController(); });
    Storyboard::registerScene(help, QStringLiteral("dosimeterHelpPage"), [] {
        auto* page = new snmDbChartHelpViewController();
        page->setHelpUrlState(1);
        return page;
    });
    // The decibel chart of the weighting help, opened by the meter and the analyser.
    Storyboard::registerScene(help, QStringLiteral("decibelChartHelp"), [] {
        auto* page = new snmDbChartHelpViewController();
        page->setModalPresentationStyle(ModalPresentationStyle::FullScreen);
        page->setHelpUrlState(2);
        return page;
    });
    // The noise-criterion curves explained, opened by the analyser's help button.
    Storyboard::registerScene(help, QStringLiteral("noiseCriterionSpectrumHelp"), [] {
        auto* page = new snmDbChartHelpViewController();
        page->setModalPresentationStyle(ModalPresentationStyle::FullScreen);
        page->setHelpUrlState(3);
        return page;
    });
    Storyboard::registerScene(QStringLiteral("dbaHelpVC"), QStringLiteral("dbaHelpVC"), [] { return new dbaHelpVC(); });
    Storyboard::setInitialScene(QStringLiteral("dbaHelpVC"), QStringLiteral("dbaHelpVC"));
    NewArticlePopupWebViewController::registerScene();
    UserChatViewController::registerScene();
    GameController::registerScene();
    snmFeedTableViewController::registerScenes();
}
