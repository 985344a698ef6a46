// The dosimeter tab of the launched application measuring a steady tone, with the camera screen
// opened over it and closed again: what the dosimeter shows after the camera is the tone's level.
#include <gtest/gtest.h>

#include <QPointer>

#include <memory>

#include "DosimeterTestSupport.h"
#include "dosimeter/MainNoiseInfoView.h"
#include "dosimeter/MockDecibelService.h"
#include "engine/recorder/snmRecorder.h"
#include "meter/snmMainViewController.h"
#include "onboarding/OnboardingLaunch.h"
#include "platform/audio/AudioSession.h"
#include "platform/camera/CameraFrameSource.h"
#include "platform/camera/SyntheticFrameSource.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/location/LocationManager.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/views/AlertController.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Window.h"
#include "records/camera/AVCameraPainter.h"
#include "records/camera/CameraOverlayViewController.h"
#include "shell/snmNavigationTabBar.h"
#include "shell/snmNavigationTabBarItem.h"
#include "startup/AppStartup.h"
#include "support/PulseTestSink.h"
#include "support/ScreenTestSupport.h"
#include "support/SineInput.h"
#include "ui/Label.h"

using namespace DosimeterTest;

namespace {

constexpr int kDosimeterTab = 1;
constexpr int kCameraTab = 2;

/// One header the dosimeter showed: the store's current level and the label's text then.
struct ShownLevel {
    qint64 level = 0;
    QString text;
    bool whole = false;
};

/// Reads the dosimeter's header on every update of the dose store, after the screen's own
/// presenter has shown it (delegates are told in the order they were added).
class HeaderProbe : public QObject, public DecibelServiceDelegate {
public:
    explicit HeaderProbe(MainNoiseInfoView* header) : header_(header) {}

    void valuesWereUpdatedWith(const std::optional<UpdateInfo>&, const std::optional<UpdateInfo>&) override
    {
        if (!header_)
            return;
        Label* label = header_->currentValueLabel();
        // Whole: the label is laid out and the text fits it at the smallest size it may draw.
        const double width = label->measureText(label->attributedText(), QFont(), QSizeF(1e6, 1e6)).width();
        const double smallest = label->adjustsFontSizeToFitWidth() ? label->minimumScaleFactor() : 1.0;
        shown.append({MockDecibelService::sharedInstance().currentDBValue(), label->text(),
                      label->width() > 0 && width * smallest <= label->width() + 0.5});
    }

    QList<ShownLevel> shown;

private:
    QPointer<MainNoiseInfoView> header_;
};

snmNavigationTabBarItem* tabOfType(snmMainViewController& screen, int type)
{
    for (snmNavigationTabBarItem* item : screen.navigationTabBar()->tabBarItems())
        if (item->itemType() == type)
            return item;
    return nullptr;
}

}  // namespace

TEST(DosimeterUnderCamera, AfterTheCameraClosesEveryLevelShownIsTheTonesWholeReading)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    PulseTestSink sink(QStringLiteral("dosimeter-camera"));
    ASSERT_TRUE(TestSupport::useSineAsInput(sink, 0.1));
    LocationManager::setSourceFactory([](QObject*) { return nullptr; });
    CameraFrameSources::setMaker([] { return std::make_unique<SyntheticFrameSource>(); });
    UserDefaults::standard().setBool(true, QString::fromLatin1(OnboardingLaunch::kFlowFinishedKey));
    UserDefaults::standard().setString(QStringLiteral("dB-A"), QStringLiteral("weighting"));
    UserNotificationCenter::current().setAuthorizationStatus(NotificationAuthorizationStatus::Denied);
    std::unique_ptr<Window> window(AppStartup::launch());

    snmMainViewController* screen = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        auto* stack = qobject_cast<NavigationController*>(window->rootViewController());
        screen = stack ? qobject_cast<snmMainViewController*>(stack->topViewController()) : nullptr;
        return screen && ScreenTestSupport::transitionsIdle(*window) && snmRecorder::sharedInstance().isActive();
    }));
    screen->navigationTabBar()->selectBarItemWithType(kDosimeterTab);
    MainNoiseInfoView* header = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        header = window->findChild<MainNoiseInfoView*>();
        return header && header->isVisible();
    }));
    HeaderProbe probe(header);
    MockDecibelService::sharedInstance().addDelegate(&probe);

    // The tone's steady reading, as the dosimeter shows it before the camera.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return probe.shown.size() >= 8; }));
    const qint64 steady = probe.shown.last().level;
    ASSERT_GE(steady, 86) << "a loud tone: a level below the normal row cannot be it";
    for (qsizetype i = probe.shown.size() - 3; i < probe.shown.size(); ++i)
        ASSERT_NEAR(probe.shown[i].level, steady, 2) << "settled";

    snmNavigationTabBarItem* camera = tabOfType(*screen, kCameraTab);
    ASSERT_NE(camera, nullptr);
    const auto presented = [&]() -> ViewController* {
        ViewController* front = nullptr;
        for (ViewController* c = window->rootViewController()->presentedViewController(); c; c = c->presentedViewController())
            front = c;
        return front;
    };
    // The tone's input is new to the application, which offers it a microphone profile a few
    // seconds after it appears, before or after the tap: the offer is put away unanswered (an
    // answer could change the input's correction) and the camera tapped again.
    bool tapCamera = true;
    CameraOverlayViewController* overlay = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        if (!ScreenTestSupport::transitionsIdle(*window))
            return false;
        if (auto* offer = qobject_cast<AlertController*>(presented())) {
            offer->presentingViewController()->dismissViewControllerAnimated(false);
            tapCamera = true;
            return false;
        }
        if (tapCamera && !presented()) {
            tapCamera = false;
            screen->navigationTabBar()->tabBarItemDidTapped(camera, true);
            return false;
        }
        auto* stack = qobject_cast<NavigationController*>(presented());
        overlay = stack ? qobject_cast<CameraOverlayViewController*>(stack->topViewController()) : nullptr;
        return overlay && overlay->painter() && overlay->painter()->isCapturing();
    }));
    // The measurement ran before the camera: closing the camera must leave it running.
    int stops = 0;
    const QMetaObject::Connection stopWatch = QObject::connect(&snmRecorder::sharedInstance(), &snmRecorder::activeChanged,
                                                               [&stops](bool active) { stops += active ? 0 : 1; });
    const qsizetype closed = probe.shown.size();
    overlay->btnCloseAction();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !presented() && ScreenTestSupport::transitionsIdle(*window); }));

    ASSERT_TRUE(TestSupport::waitUntil([&] { return probe.shown.size() >= closed + 10; }));
    for (qsizetype i = closed; i < probe.shown.size(); ++i) {
        const ShownLevel& shown = probe.shown[i];
        EXPECT_NEAR(shown.level, steady, 2) << "update " << i - closed << " after the camera closed";
        EXPECT_EQ(shown.text, QStringLiteral("%1db").arg(shown.level)) << "update " << i - closed;
        EXPECT_TRUE(shown.whole) << qPrintable(shown.text) << " is cut";
    }
    QObject::disconnect(stopWatch);
    EXPECT_EQ(stops, 0) << "the camera stopped the measurement that ran beneath it";
    EXPECT_TRUE(snmRecorder::sharedInstance().isActive());
    MockDecibelService::sharedInstance().removeDelegate(&probe);
}
