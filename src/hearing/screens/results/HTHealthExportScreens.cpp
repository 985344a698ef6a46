/*
 * Builds the health-store export offer and the headphone-adaptation screens around it. Each is an
 * intro screen with a main option button, and most also have a grey skip button added below it by
 * addAfterTestSkipButton. Moves between screens use segues; HTImproveHeadphonesSound's
 * prepareForSegue flags the export screen so that it loads with the adaptation texts. The export
 * button asks for the audiogram permission and writes the last test's audiogram. Only a successful
 * write with the remote adaptation flag on leads to the settings screen; every other outcome, and
 * every skip or cancel, calls HTAfterTestSteps::endFlow.
 */
#include "hearing/screens/results/HTHealthExportScreens.h"

#include <QBoxLayout>

#include "platform/device/DeviceProfile.h"
#include "shell/InAppBrowser.h"
#include "services/Localised.h"
#include "services/RemoteFeatureFlags.h"
#include "services/snmEventTracer.h"
#include "hearing/snmHealthKitPermissionService.h"
#include "hearing/screens/results/HTAfterTestSteps.h"
#include "platform/views/Storyboard.h"
#include "ui/ColorPalette.h"
#include "ui/Fonts.h"
#include "ui/Label.h"
#include "ui/LabelText.h"
#include "ui/PBStyledButton.h"

namespace {

/// The quiet button below the main one: grey 0x72727E title on the accent fill (0x17171D in the
/// dark scheme), corner radius 4.
PBStyledButton* addAfterTestSkipButton(QWidget* parent, QVBoxLayout* area, const QString& key)
{
    // The button is parented to the screen's view and fixed at 54 high. Adding it to the area
    // after the main option places it below that button.
    auto* skip = new PBStyledButton(parent);
    skip->setTitle(localised(key));
    skip->setTitleColor(PaletteColor(ColorPalette::colorWithHex(0x72727E)));
    // The fill comes from the palette's accent background, so it follows the colour scheme while
    // the title grey stays fixed.
    skip->setBackgroundColor(ColorPalette::accentBackgroundNew());
    skip->setCornerRadius(4);
    skip->setFixedHeight(54);
    skip->setTitleFont(AppFonts::namedFont(QStringLiteral("ArsonPro-Medium"), 16));
    skip->setCursor(Qt::PointingHandCursor);
    area->addWidget(skip);
    return skip;
}

}  // namespace


void HTExportToHealthAppViewController::viewDidLoad()
{
    HTBaseIntroViewController::viewDidLoad();
    // isAdaptationFlow_ is read only here, so it must be set before the view loads, as
    // HTImproveHeadphonesSound's prepareForSegue does. A later change does not alter the texts.
    if (isAdaptationFlow_)
        setTitleText(localised(QStringLiteral("hearing_test.headphones_adaptation.export_health.title")),
                     localised(QStringLiteral("hearing_test.headphones_adaptation.export_health.description")));
    else
        setTitleText(localised(QStringLiteral("hearing_test.export_health.title")),
                     localised(QStringLiteral("hearing_test.export_health.description")));
    // It writes the app's own health file; nothing is exported anywhere.
    showOption(btnOption1(), QStringLiteral("hearing_test.export_health.save"));
    btnSkip_ = addAfterTestSkipButton(view(), buttonArea(), QStringLiteral("onboarding.Skip"));
    connect(btnOption1(), &QAbstractButton::clicked, this, &HTExportToHealthAppViewController::exportButtonAction);
    connect(btnSkip_, &QAbstractButton::clicked, this, &HTExportToHealthAppViewController::skipButtonAction);
}

void HTExportToHealthAppViewController::exportButtonAction()
{
    // The events form a sequence: tapped, then either denied or granted.
    snmEventTracer::addEvent(QStringLiteral("health_app_data_export.audiogram.tapped"));
    // The permission answer arrives later, so the screen may be gone by then. Both nested
    // callbacks re-check the QPointer before touching it.
    QPointer<HTExportToHealthAppViewController> self(this);
    snmHealthKitPermissionService::sharedService().requestAudiogramPermissions([self](bool granted) {
        if (!self)
            return;
        if (!granted) {
            snmEventTracer::addEvent(QStringLiteral("health_app_data_export.audiogram.denied"));
            // A refusal ends the flow quietly, with no alert and no export.
            HTAfterTestSteps::endFlow(self);
            return;
        }
        snmEventTracer::addEvent(QStringLiteral("health_app_data_export.audiogram.granted"));
        // The settings guide only makes sense once the audiogram really is in the store.
        HTAfterTestSteps::exportLastTestAudiogram([self](bool exported) {
            if (!self)
                return;
            // Both conditions are needed. For example, if exported is true but the flag is off,
            // the flow ends; if exported is false, the flow ends whatever the flag says.
            if (exported && RemoteFeatureFlags::headphonesAdaptationLogicEnabled())
                self->performSegueWithIdentifier(QString::fromLatin1(HTAfterTestSteps::kOpenSettingsSegue));
            else
                HTAfterTestSteps::endFlow(self);
        });
    });
}

void HTExportToHealthAppViewController::skipButtonAction()
{
    // Skipping only logs the choice and ends the flow; no permission is asked.
    snmEventTracer::addEvent(QStringLiteral("health_app_data_export.audiogram.skipped"));
    HTAfterTestSteps::endFlow(this);
}

void HTImproveSoundViewController::viewDidLoad()
{
    HTBaseIntroViewController::viewDidLoad();
    setTitleText(localised(QStringLiteral("hearing_test.headphones_adaptation.intro.title")),
                 localised(QStringLiteral("hearing_test.headphones_adaptation.get_test.description")));
    showOption(btnOption1(), QStringLiteral("Continue"));
    connect(btnOption1(), &QAbstractButton::clicked, this,
            [this] { performSegueWithIdentifier(QString::fromLatin1(HTAfterTestSteps::kGoNextSegue)); });
}

void HTImproveHeadphonesSoundViewController::viewDidLoad()
{
    HTBaseIntroViewController::viewDidLoad();
    setTitleText(localised(QStringLiteral("hearing_test.headphones_adaptation.improve.title")));
    showOption(btnOption1(), QStringLiteral("hearing_test.headphones_adaptation.improve"));
    btnSkip_ = addAfterTestSkipButton(view(), buttonArea(), QStringLiteral("onboarding.Skip"));
    connect(btnOption1(), &QAbstractButton::clicked, this,
            [this] { performSegueWithIdentifier(QString::fromLatin1(HTAfterTestSteps::kGoNextSegue)); });
    connect(btnSkip_, &QAbstractButton::clicked, this, &HTImproveHeadphonesSoundViewController::skipButtonAction);
}

void HTImproveHeadphonesSoundViewController::prepareForSegue(StoryboardSegue& segue, QObject* sender)
{
    HTBaseIntroViewController::prepareForSegue(segue, sender);
    // qobject_cast returns null for any other destination, so only the export screen is flagged.
    // This runs before that screen's viewDidLoad, so it loads with the adaptation wording.
    if (auto* exportScreen = qobject_cast<HTExportToHealthAppViewController*>(segue.destinationViewController()))
        exportScreen->setIsAdaptationFlow(true);
}

void HTImproveHeadphonesSoundViewController::skipButtonAction()
{
    snmEventTracer::addEvent(QStringLiteral("improve_headphones_sound.skip"));
    HTAfterTestSteps::endFlow(this);
}

void HTImproveSoundOpenSettingsViewController::viewDidLoad()
{
    HTBaseIntroViewController::viewDidLoad();
    // The font sizes follow the portrait height. A height of 568 gives 26 and 13, and a 667 phone
    // gives 32 and 16. Anything else, including an iPad that is 667 high, gives 48 and 19.
    const DeviceProfile& device = DeviceProfile::current();
    const double height = device.portraitSize().height();
    const bool phone667 = !device.iPad() && height == 667;
    const double titleSize = height == 568 ? 26 : phone667 ? 32 : 48;
    const double descriptionSize = height == 568 ? 13 : phone667 ? 16 : 19;
    LabelText::setMergedTitle(*lblTitle(), localised(QStringLiteral("hearing_test.headphones_adaptation.open_settings.title")),
                              titleSize, localised(QStringLiteral("hearing_test.headphones_adaptation.open_settings.description")),
                              descriptionSize);
    showOption(btnOption1(), QStringLiteral("hearing_test.headphones_adaptation.open_settings.guide_link"));
    // The cancel title is only the starting one; guideLinkAction renames the button to finish.
    btnSkip_ = addAfterTestSkipButton(view(), buttonArea(), QStringLiteral("popup.cancel"));
    connect(btnOption1(), &QAbstractButton::clicked, this, &HTImproveSoundOpenSettingsViewController::guideLinkAction);
    connect(btnSkip_, &QAbstractButton::clicked, this, &HTImproveSoundOpenSettingsViewController::skipButtonAction);
}

void HTImproveSoundOpenSettingsViewController::guideLinkAction()
{
    // The rename happens before the guide opens, so on return the button reads finish. It still
    // runs skipButtonAction.
    btnSkip_->setTitle(localised(QStringLiteral("hearing_test.headphones_adaptation.finish")));
    snmEventTracer::addEvent(QStringLiteral("headphones_adaptation.open_guide"));
    // The constant is passed as a page key rather than an address; no parent widget is given.
    InAppBrowser::openShippedPage(nullptr, QString::fromLatin1(kGuidePageKey));
}

void HTImproveSoundOpenSettingsViewController::skipButtonAction()
{
    // The same canceled event is logged whether the button reads cancel or finish.
    snmEventTracer::addEvent(QStringLiteral("headphones_adaptation.open_settings.canceled"));
    HTAfterTestSteps::endFlow(this);
}
