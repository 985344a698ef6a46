#pragma once
// A window presenting the hearing-test flow, and small fakes of the audio routes.
#include <QCoreApplication>

#include <memory>

#include "hearing/HearingStartup.h"
#include "hearing/screens/flow/HearTestNavigationController.h"
#include "platform/audio/routes/AudioOutputRoute.h"
#include "platform/audio/routes/AudioRouteSession.h"
#include "platform/views/Window.h"
#include "profiles/InputProfilesService.h"
#include "support/ScreenTestSupport.h"
#include "support/TestSupport.h"

namespace HearingFlowSupport {

/// An output route the test sets by hand; it announces changes as the real one does.
class FakeOutputRoute : public AudioOutputRoute {
public:
    float outputVolume() const override { return volume; }
    bool setOutputVolume(float value) override
    {
        setVolume(value);
        return true;
    }
    QStringList currentOutputPortTypes() const override
    {
        ++portTypeReads;
        return portTypes;
    }
    int outputChannelCount() const override { return channels; }
    bool outputMuted() const override { return muted; }
    QString outputDeviceName() const override { return deviceName; }

    void setVolume(float value)
    {
        volume = value;
        emit outputVolumeChanged(value);
    }
    void setPortTypes(const QStringList& types)
    {
        portTypes = types;
        emit routeChanged();
    }
    void setMuted(bool value)
    {
        muted = value;
        emit outputMutedChanged(value);
    }

    float volume = 0.5f;
    QStringList portTypes{AudioOutputRoute::Speaker};
    int channels = 2;
    bool muted = false;
    QString deviceName;
    /// How often the port types were read: each check of the route reads them once.
    mutable int portTypeReads = 0;
};

/// An input session with no inputs: only the output route decides whether headphones are in.
class NoInputsRouteSession : public AudioRouteSession {
public:
    QList<AudioSessionPortDescription> availableInputs() const override { return {}; }
    QList<AudioSessionPortDescription> currentRouteInputs() const override { return {}; }
    bool setPreferredInput(const AudioSessionPortDescription&, QString*) override { return false; }
    bool setPreferredDataSource(const AudioSessionPortDescription&, const AudioSessionDataSourceDescription&,
                                QString*) override
    {
        return false;
    }
};

/// A phone window whose root screen presents the flow.
class FlowWindow {
public:
    FlowWindow()
    {
        HearingStartup::registerComponents();
        // As start-up does: the flow switches microphone profiles off through this accessor.
        InputProfilesService::registerAsInputProfileSelection();
        window.resize(390, 844);
        window.setRootViewController(root = new ViewController);
        window.makeKeyAndVisible();
    }
    ~FlowWindow()
    {
        ScreenTestSupport::waitForTransitions(window);
        ScreenTestSupport::flushDeferredDeletes();
    }

    /// Presents `container` without animation and waits until it is on screen.
    bool present(ViewController* container)
    {
        root->presentViewController(container, false);
        return ScreenTestSupport::waitForTransitions(window) && root->presentedViewController() == container;
    }
    HearTestNavigationController* flow() const
    {
        return qobject_cast<HearTestNavigationController*>(root->presentedViewController());
    }
    ViewController* top() const { return flow() ? flow()->topViewController() : nullptr; }
    template <class Screen>
    Screen* topAs() const
    {
        return dynamic_cast<Screen*>(top());
    }
    /// Waits until the flow's top screen is a `Screen`.
    template <class Screen>
    Screen* waitForTop()
    {
        TestSupport::waitUntil([&] { return topAs<Screen>() != nullptr && ScreenTestSupport::transitionsIdle(window); });
        return topAs<Screen>();
    }

    Window window;
    ViewController* root = nullptr;
};

}  // namespace HearingFlowSupport
