#include "hearing/EarTestSession.h"

#include "hearing/UserTestController.h"
#include "platform/audio/ToneOutput.h"
#include "platform/foundation/NotificationCenter.h"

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
    controller_->startTest();
    updateProgressTimer_ = HearingTestClock::scheduleRepeating(kProgressIntervalMs, [this] {
        emit progressChanged(controller_->getProgress());
    });
}

bool EarTestSession::pressHearingButton()
{
    if (!controller_->isRunning())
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
    controller_->pauseTest();
    if (!paused_) {
        paused_ = true;
        emit pausedChanged(true);
    }
}

void EarTestSession::resumeTest()
{
    controller_->resumeTest();
    if (paused_ && controller_->isRunning()) {
        paused_ = false;
        emit pausedChanged(false);
    }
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
    const QVariantMap result = controller_->getResult();
    if (!result.isEmpty())
        results_.push_back(ResultItemModel::initWithDictionary(result));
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
