#include "startup/LaunchTimeline.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLoggingCategory>
#include <QPointer>

#include "engine/recorder/SpectrumWrapper.h"
#include "engine/recorder/snmRecorder.h"
#include "engine/spectrum/SpectrumContainerControl.h"
#include "meter/MainScreenState.h"
#include "platform/animation/LottieAnimationView.h"
#include "platform/views/Window.h"

Q_LOGGING_CATEGORY(lcLaunchTiming, "sonarium.launch.timing", QtWarningMsg)

namespace {

QElapsedTimer& launchClock()
{
    static QElapsedTimer clock;
    return clock;
}

/// Notes the milestones after the launch call as the event loop runs: the first paint of an
/// animation view in the window (the splash) and, on each later event, whether the main screen's
/// first tick with audio has happened. Removes itself after the last one.
class LaunchMilestoneWatch : public QObject {
public:
    explicit LaunchMilestoneWatch(Window* window) : window_(window) { QCoreApplication::instance()->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!window_) {
            deleteLater();
            return false;
        }
        if (!framed_ && event->type() == QEvent::Paint && qobject_cast<LottieAnimationView*>(watched)) {
            framed_ = true;
            LaunchTimeline::mark("splash: first frame");
        }
        if (framed_ && event->type() == QEvent::Timer && hasLiveReading()) {
            LaunchTimeline::mark("main screen: first live reading");
            QCoreApplication::instance()->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    static bool hasLiveReading()
    {
        const SpectrumContainerControl* spectrum = SpectrumWrapper::spectrumObject();
        return snmRecorder::sharedInstance().isActive() && spectrum && !spectrum->isAudioMissing() &&
               MainScreenState::shared().lastTickDate.isValid();
    }

    QPointer<Window> window_;
    bool framed_ = false;
};

}  // namespace

void LaunchTimeline::start()
{
    launchClock().start();
}

void LaunchTimeline::mark(const char* milestone)
{
    if (!launchClock().isValid())
        start();
    qCDebug(lcLaunchTiming, "%6lld ms  %s", static_cast<long long>(launchClock().elapsed()), milestone);
}

void LaunchTimeline::watchLaunchIn(Window* window)
{
    if (lcLaunchTiming().isDebugEnabled())
        new LaunchMilestoneWatch(window);
}
