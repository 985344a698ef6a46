#include "hearing/EarTestSession.h"

#include <QLoggingCategory>

#include "services/Utils.h"
#include "hearing/UserTestController.h"
#include "platform/audio/ToneOutput.h"
#include "platform/audio/routes/AudioOutputRoute.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/NotificationCenter.h"

namespace {
Q_LOGGING_CATEGORY(lcEarTestSession, "sonarium.hearing.session")

bool earTestOutputIsHeadphones()
{
    return Utils::usingExternalOutput(AudioOutputRoute::shared()->currentOutputPortTypes(), {});
}
}  // namespace

EarTestSession::EarTestSession(TestEar ear, std::shared_ptr<UserTestController> flow, std::unique_ptr<ToneOutput> output,
                               QObject* parent)
    : QObject(parent),
      ear_(ear),
      flow_(std::move(flow)),
      controller_(std::make_unique<NativeTestController>(ear, std::move(output)))
{
    controller_->setTestDelegate(this);
    NotificationCenter::defaultCenter().addObserver(
        this, QStringLiteral("appWasMinimized"), [this](const Notification&) { pauseTest(); },
        NotificationCenter::Delivery::MainQueue);
}

EarTestSession::~EarTestSession()
{
    NotificationCenter::defaultCenter().removeObserver(this);
    invalidateTimers();
}

void EarTestSession::start()
{
    if (started_)
        return;
    started_ = true;
    if (ear_ != TestEar::Both) {
        startedOnHeadphones_ = earTestOutputIsHeadphones();
        connect(AudioOutputRoute::shared().get(), &AudioOutputRoute::routeChanged, this, &EarTestSession::followOutputRoute);
    }
    controller_->startTest();
    updateProgressTimer_ = HearingTestClock::scheduleRepeating(kProgressIntervalMs, [this] {
        emit progressChanged(controller_->getProgress());
    });
}

bool EarTestSession::pressHearingButton()
{
    if (!controller_->confirmPlaying())
        return false;
    controller_->setIsResponding(true);
    addResult();
    getDataTimer_ = HearingTestClock::scheduleRepeating(kSampleIntervalMs, [this] { addResult(); });
    return true;
}

void EarTestSession::releaseHearingButton()
{
    controller_->setIsResponding(false);
    getDataTimer_.reset();
}

void EarTestSession::pauseTest()
{
    releaseHearingButton();
    controller_->pauseTest();
    setPaused(true);
}

void EarTestSession::resumeTest()
{
    if (headphonesWereUnplugged()) {
        emit outputInterrupted(Localization::localizedString(QStringLiteral("hearing_test.output.headphones_gone")));
        return;
    }
    controller_->resumeTest();
    if (controller_->isRunning())
        setPaused(false);
}

void EarTestSession::setPaused(bool paused)
{
    if (paused_ == paused)
        return;
    paused_ = paused;
    emit pausedChanged(paused);
}

void EarTestSession::restartTest()
{
    pauseTest();
    controller_->resetTest();
    results_.clear();
}

void EarTestSession::invalidateTimers()
{
    getDataTimer_.reset();
    updateProgressTimer_.reset();
}

void EarTestSession::addResult()
{
    // A sample of a tone nobody hears would read as a hearing loss.
    if (!controller_->confirmPlaying())
        return;
    const QVariantMap result = controller_->getResult();
    if (!result.isEmpty())
        results_.push_back(ResultItemModel::initWithDictionary(result));
}

bool EarTestSession::headphonesWereUnplugged() const
{
    return startedOnHeadphones_ && !earTestOutputIsHeadphones();
}

void EarTestSession::followOutputRoute()
{
    if (!headphonesWereUnplugged() || paused_)
        return;
    qCWarning(lcEarTestSession) << "The output is no longer headphones: the ear test stops";
    controller_->pauseTest();
    testOutputFailed(Localization::localizedString(QStringLiteral("hearing_test.output.headphones_gone")));
}

void EarTestSession::testOutputFailed(const QString& reason)
{
    // What the listener heard since the last check is unknown, so this ear's run starts again.
    releaseHearingButton();
    controller_->resetTest();
    results_.clear();
    emit progressChanged(controller_->getProgress());
    setPaused(true);
    emit outputInterrupted(reason);
}

void EarTestSession::testFinished()
{
    // The flow may replace (and release) this session's screen; keep the flow alive meanwhile.
    const std::shared_ptr<UserTestController> flow = flow_;
    const std::vector<ResultItemModel> samples = results_;
    invalidateTimers();
    if (flow)
        flow->earTestCompletedForEar(ear_, samples);
}
