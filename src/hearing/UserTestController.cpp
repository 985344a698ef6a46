/*
 * Drives the hearing-test flow from the first ear screen to the finished screen. Starting creates
 * a fresh result and pushes the first ear screen. Each ear screen reports its samples through
 * earTestCompletedForEar(), and every later screen replaces the top of the navigation stack
 * instead of stacking on it. All screens come from one storyboard through instantiateStep(), which
 * hands each one this controller as a shared pointer. Because of that, instances must come from
 * create() so that shared_from_this() works.
 */
#include "hearing/UserTestController.h"

#include <QLoggingCategory>

#include "services/Utils.h"
#include "services/snmEventTracer.h"
#include "hearing/HearingTestFlowSteps.h"
#include "hearing/HearingTestNotificationManager.h"
#include "hearing/HearingTestsDataManager.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Storyboard.h"

namespace {

Q_LOGGING_CATEGORY(lcHearingFlow, "sonarium.hearing.flow")

/// "first" the first time `key` is met on this installation, "next" afterwards.
QVariantMap hearingFlowOccasion(const char* key)
{
    const bool first = Utils::checkIfFirstTimeAndPutKeyIfSo(QString::fromLatin1(key));
    return {{QStringLiteral("test_number"), first ? QStringLiteral("first") : QStringLiteral("next")}};
}

}  // namespace

std::shared_ptr<UserTestController> UserTestController::create()
{
    // The constructor is private, so make_shared cannot reach it; plain new inside create() keeps
    // every instance owned by a shared_ptr.
    return std::shared_ptr<UserTestController>(new UserTestController());
}

TestEar UserTestController::firstEar() const
{
    const auto headphones = resultModel_ ? resultModel_->headphonesDescription() : nullptr;
    // With no result or no headphone description the test starts on the left ear; only the
    // no-headphones type gives both ears.
    return headphones && headphones->headphoneType() == HTHeadphonesDescription::NoHeadphones ? TestEar::Both : TestEar::Left;
}

void UserTestController::startTestWithNavigationController(NavigationController* container,
                                                           std::shared_ptr<HTHeadphonesDescription> headphones)
{
    resultModel_ = std::make_shared<HearingTestResultsModel>();
    resultModel_->setHeadphonesDescription(std::move(headphones));
    navigationController_ = container;
    const TestEar ear = firstEar();
    if (ear == TestEar::Both)
        snmEventTracer::addEvent(QStringLiteral("Start next both ears"), hearingFlowOccasion("startBothEar"));
    else
        snmEventTracer::addEvent(QStringLiteral("Start next left ear"), hearingFlowOccasion("startLeftEar"));
    // One scene serves both the left ear and the both-ears case, and the ear passed here tells it
    // which. It is pushed, so it goes above whatever the container already shows.
    push(instantiateStep(kLeftEarScene, &ear));
}

void UserTestController::earTestCompletedForEar(TestEar ear, const std::vector<ResultItemModel>& samples)
{
    // Without a started result the samples are dropped and the screens stay as they are.
    if (!resultModel_)
        return;
    if (ear == TestEar::Left) {
        resultModel_->setLeftEarResults(samples);
        snmEventTracer::addEvent(QStringLiteral("Finish next left ear"), hearingFlowOccasion("finishLeftEar"));
        replaceTopScreen(instantiateStep(kBetweenEarsScene));
        return;
    }
    // Both-ears mode stores the same samples as the left results here and as the right results
    // below, then finishes like the right ear.
    if (ear == TestEar::Both) {
        resultModel_->setLeftEarResults(samples);
        snmEventTracer::addEvent(QStringLiteral("Finish next both ears"), hearingFlowOccasion("finishBothEars"));
    }
    resultModel_->setRightEarResults(samples);
    ViewController* finished = instantiateStep(kFinishedScene);
    HearingTestsDataManager::sharedInstance().addItem(resultModel_);
    HearingTestNotificationManager::removeAllQuestionNotifications();
    QVariantMap finishedEvent = hearingFlowOccasion("finishRightEar");
    finishedEvent.insert(QStringLiteral("hearingLoss"), resultModel_->hearingLossLevel());
    snmEventTracer::addEvent(QStringLiteral("Next test finished"), finishedEvent);
    snmEventTracer::sendUserProperty(resultModel_->hearingLossLevel(), QStringLiteral("hearingLoss"));
    replaceTopScreen(finished);
}

void UserTestController::startRightEarTest()
{
    snmEventTracer::addEvent(QStringLiteral("Start Right ear"), hearingFlowOccasion("startRightEarTest"));
    const TestEar ear = TestEar::Right;
    // instantiateStep() reads the ear through the pointer before returning, so a local is enough.
    replaceTopScreen(instantiateStep(kRightEarScene, &ear));
}

void UserTestController::restartTest()
{
    // resultModel_ is kept, so left-ear samples already stored stay until a later completion
    // overwrites them.
    const TestEar ear = firstEar();
    replaceTopScreen(instantiateStep(kLeftEarScene, &ear));
}

ViewController* UserTestController::instantiateStep(const char* scene, const TestEar* ear)
{
    const auto storyboard = Storyboard::storyboardWithName(QString::fromLatin1(kStoryboard));
    // A missing storyboard or unknown scene yields nullptr, which push() and replaceTopScreen()
    // ignore, so the current screen stays.
    ViewController* screen = storyboard ? storyboard->instantiateViewControllerWithIdentifier(QString::fromLatin1(scene)) : nullptr;
    if (!screen)
        return nullptr;
    if (auto* earStep = dynamic_cast<EarTestStep*>(screen); earStep && ear)
        earStep->setTestEar(*ear);
    // The shared pointer handed to each step keeps this controller alive for as long as a step
    // holds it.
    if (auto* step = dynamic_cast<HearingTestFlowStep*>(screen))
        step->setUserTestController(shared_from_this());
    else
        qCWarning(lcHearingFlow) << "The hearing-test scene" << scene << "does not take the test flow";
    return screen;
}

void UserTestController::push(ViewController* screen)
{
    // The container is held through a QPointer, so once it is destroyed this does nothing.
    if (screen && navigationController_)
        navigationController_->pushViewController(screen, true);
}

void UserTestController::replaceTopScreen(ViewController* screen)
{
    if (!screen || !navigationController_)
        return;
    // The code copies the stack, swaps its last screen and sets it back in one
    // setViewControllers() call. On an empty stack the new screen becomes the only one.
    QList<ViewController*> screens = navigationController_->viewControllers();
    if (!screens.isEmpty())
        screens.removeLast();
    screens.append(screen);
    navigationController_->setViewControllers(screens, true);
}
