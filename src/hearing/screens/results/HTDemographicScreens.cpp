/*
 * Runs the questions asked after a test. Each screen's viewDidLoad sets its texts and option
 * buttons, and each button leads through a segue to the next step. The year and gender answers go
 * through updateUserInfo, which loads the stored UserInfoModel, changes it, saves it and uploads
 * it without a result before the segue fires. The notification screen reports the answer to the
 * event tracer and queues two push tracking requests. It then asks HTAfterTestSteps which step
 * follows; in only one case does it stay on this screen, where it exports the audiogram and ends
 * the flow.
 */
#include "hearing/screens/results/HTDemographicScreens.h"

#include <QCalendar>
#include <QDate>
#include <QLocale>

#include "services/Localised.h"
#include "services/PushwooshRequests.h"
#include "services/PushwooshTrackingService.h"
#include "services/RemoteFeatureFlags.h"
#include "services/snmEventTracer.h"
#include "shell/snmPushNotificationService.h"
#include "hearing/HearingTestClock.h"
#include "hearing/UserInfoModel.h"
#include "hearing/snmHearingTestFirebaseStoreService.h"
#include "hearing/screens/results/HTAfterTestSteps.h"
#include "hearing/screens/results/HTYearPicker.h"
#include "hearing/screens/results/HearingResultTexts.h"
#include "platform/foundation/MainQueue.h"
#include "ui/Label.h"
#include "ui/LabelText.h"
#include "ui/PBStyledButton.h"

namespace {

/// Stores the changed user info and sends it (without a result) to the cloud copy.
template <class Change>
void updateUserInfo(Change change)
{
    // The change is made on the loaded copy and saved before the upload, so the cloud copy gets
    // the same values as the local store. Passing nullptr as the result sends the user info alone.
    const auto info = UserInfoModel::loadUserInfo();
    change(*info);
    info->saveUserInfo();
    snmHearingTestFirebaseStoreService::sendResultsToFirebase(nullptr, *info);
}

/// The current year in the Gregorian calendar, as "yyyy" reads it in the "en_US" locale.
int demographicCurrentYear()
{
    // The date comes from HearingTestClock, converted to local time, so the year matches the
    // user's own calendar day.
    const QDate today = HearingTestClock::now().toLocalTime().date();
    // Formatting through a fixed en_US locale gives toInt plain digits whatever the user's locale
    // is. A round trip through QLocale, not QDate::year(), yields the year as that locale writes
    // it.
    return QLocale(QStringLiteral("en_US")).toString(today, QStringLiteral("yyyy")).toInt();
}

// Reports the notification answer (1 for yes, 0 for no) to the push service twice. One request
// sets a tag under the hearing-test key, and the other posts an event under the same key with the
// value as "track_hearing". Both go onto the shared tracking queue rather than being sent here.
void queueHearingTrackRequests(int value)
{
    PushwooshTrackingService& queue = PushwooshTrackingService::sharedService();
    const QString key = PushwooshSetTagRequest::trackHearingTestKey();
    queue.addRequest(std::make_shared<PushwooshSetTagRequest>(QVariantMap{{key, value}}));
    queue.addRequest(std::make_shared<PushwooshPostEventRequest>(key, QVariantMap{{QStringLiteral("track_hearing"), value}}));
}

}  // namespace

void HTDemographicDataViewController::viewDidLoad()
{
    // The base call comes first so that the title labels and option buttons exist before they are
    // filled.
    HTBaseIntroViewController::viewDidLoad();
    setTitleText(localised(QStringLiteral("demographicData")),
                 HearingResultTexts::withoutComparison(QStringLiteral("demographicDataDescription")));
    showOption(btnOption1(), QStringLiteral("Continue"));
    // Continue stores nothing; it only moves on to the next step.
    connect(btnOption1(), &QAbstractButton::clicked, this,
            [this] { performSegueWithIdentifier(QString::fromLatin1(HTAfterTestSteps::kGoNextSegue)); });
}

void HTYourDateOfBirthViewController::viewDidLoad()
{
    HTBaseIntroViewController::viewDidLoad();
    setTitleText(localised(QStringLiteral("dobTitle")));
    // Only the description part is given, because the title comes from setTitleText; the label is
    // then shown explicitly.
    LabelText::setMergedTitle(*lblDescription(), QString(), localised(QStringLiteral("dobDescription")));
    lblDescription()->show();
    // The picker is parented to the view, and its range ends at demographicCurrentYear. A stretch
    // of 1 in the content area gives it the spare height.
    yearOfBirth_ = new HTYearPicker(view());
    yearOfBirth_->setYears(HTYearPicker::yearsUpTo(demographicCurrentYear()));
    contentArea()->addWidget(yearOfBirth_, 1);
    showOption(btnOption1(), QStringLiteral("Continue"));
    connect(btnOption1(), &QAbstractButton::clicked, this, &HTYourDateOfBirthViewController::goNext);
}

void HTYourDateOfBirthViewController::setupSchemeDependentUI()
{
    HTBaseIntroViewController::setupSchemeDependentUI();
    // The null check covers a scheme refresh that arrives before viewDidLoad has created the
    // picker.
    if (yearOfBirth_)
        yearOfBirth_->refreshColorScheme();
}

void HTYourDateOfBirthViewController::goNext()
{
    // goNext reads the picker directly, so it must only run after viewDidLoad.
    const int year = yearOfBirth_->selectedYear();
    updateUserInfo([year](UserInfoModel& info) { info.setYearOfBirth(year); });
    performSegueWithIdentifier(QString::fromLatin1(HTAfterTestSteps::kGoNextSegue));
}

void HTYourGenderViewController::viewDidLoad()
{
    HTBaseIntroViewController::viewDidLoad();
    setTitleText(localised(QStringLiteral("genderTitle")), localised(QStringLiteral("genderDescription")));
    useOptionsAsChoices();
    showOption(btnOption1(), QStringLiteral("genderMale"));
    showOption(btnOption2(), QStringLiteral("genderFemale"));
    // The tags are stored as they are by setUserGender: kMaleTag is 1 and kFemaleTag is 2.
    connect(btnOption1(), &QAbstractButton::clicked, this, [this] { goNext(kMaleTag); });
    connect(btnOption2(), &QAbstractButton::clicked, this, [this] { goNext(kFemaleTag); });
}

void HTYourGenderViewController::goNext(int tag)
{
    updateUserInfo([tag](UserInfoModel& info) { info.setUserGender(tag); });
    performSegueWithIdentifier(QString::fromLatin1(HTAfterTestSteps::kGoNextSegue));
}

void HTPushNotificationViewController::viewDidLoad()
{
    HTBaseIntroViewController::viewDidLoad();
    setTitleText(localised(QStringLiteral("pushTitle")), localised(QStringLiteral("pushDescription")));
    useOptionsAsChoices();
    showOption(btnOption1(), QStringLiteral("yes"));
    showOption(btnOption2(), QStringLiteral("no"));
    connect(btnOption1(), &QAbstractButton::clicked, this, &HTPushNotificationViewController::yesPushNotification);
    connect(btnOption2(), &QAbstractButton::clicked, this, &HTPushNotificationViewController::noPushNotification);
}

void HTPushNotificationViewController::yesPushNotification()
{
    snmEventTracer::sendUserProperty(QStringLiteral("Notification_Enabled"), QStringLiteral("HearingTest"));
    // The QPointer covers the screen being destroyed while the permission question is open.
    // Posting to MainQueue keeps goNext on the main thread, whichever thread calls back.
    QPointer<HTPushNotificationViewController> self(this);
    snmPushNotificationService::sharedService().registerForRemoteNotificationFrom(
        QString::fromLatin1(kPermissionSource),
        [self](int) {
            // Whatever the answer, the flow goes on once the permission question is over.
            MainQueue::async([self] {
                if (self)
                    self->goNext();
            });
        },
        [] {});
    // The requests are queued as soon as the permission request starts, not after the answer. The
    // value 1 therefore records the choice of yes, not a granted permission.
    queueHearingTrackRequests(1);
}

void HTPushNotificationViewController::noPushNotification()
{
    snmEventTracer::sendUserProperty(QStringLiteral("Notification_Disabled"), QStringLiteral("HearingTest"));
    // Here goNext runs before the tracking requests are queued, the reverse of the yes path; the
    // queueing does not depend on the navigation.
    goNext();
    queueHearingTrackRequests(0);
}

void HTPushNotificationViewController::goNext()
{
    using namespace HTAfterTestSteps;
    // The next step depends on whether the export screen is due and on the remote
    // headphone-adaptation flag.
    const Next next = afterNotificationQuestion(shouldShowExportScreen(), RemoteFeatureFlags::headphonesAdaptationLogicEnabled());
    if (next != Next::ExportSilentlyAndEnd) {
        performSegueWithIdentifier(segueFor(next), this);
        return;
    }
    // The empty completion means the export's outcome is ignored. endFlow runs at once, without
    // waiting for the export to finish.
    exportLastTestAudiogram({});
    endFlow(this);
}
