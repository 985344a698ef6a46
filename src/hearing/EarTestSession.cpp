#include "hearing/EarTestSession.h"

#include <QLoggingCategory>

#include "hearing/HearingOutputCheck.h"
#include "hearing/UserTestController.h"
#include "platform/audio/ToneOutput.h"
#include "platform/audio/routes/AudioOutputRoute.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/NotificationCenter.h"

namespace {
Q_LOGGING_CATEGORY(lcEarTestSession, "sonarium.hearing.session")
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
    const AudioOutputRoute* route = AudioOutputRoute::shared().get();
    connect(route, &AudioOutputRoute::routeChanged, this, &EarTestSession::followOutputRoute);
    connect(route, &AudioOutputRoute::outputVolumeChanged, this, &EarTestSession::followOutputRoute);
    connect(route, &AudioOutputRoute::outputMutedChanged, this, &EarTestSession::followOutputRoute);
    updateProgressTimer_ = HearingTestClock::scheduleRepeating(kProgressIntervalMs, [this] {
        emit progressChanged(controller_->getProgress());
    });
    if (const QString problem = outputProblem(); !problem.isEmpty()) {
        qCWarning(lcEarTestSession) << "The ear test does not start on this output:" << problem;
        setPaused(true);
        emit outputInterrupted(problem, runLoss());
        return;
    }
    controller_->startTest();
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
    if (const QString problem = outputProblem(); !problem.isEmpty()) {
        emit outputInterrupted(problem, runLoss());
        return;
    }
    if (controller_->hasStarted())
        controller_->resumeTest();
    else if (started_)
        controller_->startTest();  // refused at the start: it plays for the first time now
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
    runSetAside_ = runSetAside_ || controller_->hasPlayed();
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

QString EarTestSession::outputProblem() const
{
    const QString key = HearingOutputCheck::problemKey(ear_);
    return key.isEmpty() ? QString() : Localization::localizedString(key);
}

EarTestSession::RunLoss EarTestSession::runLoss() const
{
    if (controller_->hasPlayed())
        return RunLoss::HeardRun;
    return runSetAside_ ? RunLoss::EarlierRun : RunLoss::Nothing;
}

void EarTestSession::followOutputRoute()
{
    if (paused_ || !controller_->isRunning())
        return;
    const QString problem = outputProblem();
    if (problem.isEmpty()) {
        // Another device that passes the check still is not the one the tone plays on: the
        // output notices, and the controller stops the ear and says so.
        controller_->confirmPlaying();
        return;
    }
    qCWarning(lcEarTestSession) << "The output can no longer carry the ear test:" << problem;
    controller_->pauseTest();
    testOutputFailed(problem);
}

void EarTestSession::testOutputFailed(const QString& failure)
{
    // What the route reads of the output now, when it cannot carry the ear, says more than the
    // stream's failure: headphones gone, rather than the tone moved off them.
    const QString problem = outputProblem();
    const QString reason = problem.isEmpty() ? failure : problem;
    // What the listener heard since the last check is unknown, so this ear's run starts again.
    const RunLoss loss = runLoss();
    runSetAside_ = runSetAside_ || controller_->hasPlayed();
    releaseHearingButton();
    controller_->resetTest();
    results_.clear();
    emit progressChanged(controller_->getProgress());
    setPaused(true);
    emit outputInterrupted(reason, loss);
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
