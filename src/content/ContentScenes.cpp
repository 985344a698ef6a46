#include "content/ContentScenes.h"

#include "content/snmDbChartHelpViewController.h"
#include "platform/views/Storyboard.h"

void ContentScenes::registerScenes()
{
    Storyboard::registerScene(QStringLiteral("HelpVC"), QStringLiteral("helpPage"), [] { return new snmDbChartHelpViewController(); });
    Storyboard::setInitialScene(QStringLiteral("HelpVC"), QStringLiteral("helpPage"));
    Storyboard::registerScene(QStringLiteral("HelpVC"), QStringLiteral("dosimeterHelpPage"), [] {
        auto* page = new snmDbChartHelpViewController();
        page->setHelpUrlState(1);
        return page;
    });
}
