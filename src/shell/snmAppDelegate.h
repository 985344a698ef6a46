#pragma once
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

#include "services/LaunchServices.h"
#include "platform/application/Application.h"
#include "platform/views/ViewController.h"
#include "platform/watch/WatchSession.h"
#include "platform/views/Window.h"

/// The application delegate: runs the launch sequence in its fixed order, follows the
/// application's lifecycle (stopping and resuming measurement and spectrum drawing) and answers
/// the companion watch.
///
/// Launch order: cloud client, install attribution, installation id -> remote configuration
/// (not awaited), issue-report service, the "userLocale" property, cloud log level, "Session
/// start", "runAtStartup", the first-start push requests, the setting defaults and launch
/// corrections, the help screen, navigation-bar look, screen kept awake, the watch session, the
/// colour scheme, the document database, long-lived services, remote-control events, survey
/// handler, badge 0, the splash as the window's root, the hearing-test user id, overlay timing.
///
/// Watch messages arrive on the session's thread and are handled here on the main thread.
/// Main thread only.
class snmAppDelegate : public QObject, public ApplicationDelegate, public WatchSessionDelegate {
    Q_OBJECT
public:
    static constexpr int kStartProcessingDelayMs = 200;
    static constexpr int kStoredDataUpdateDelayMs = 1000;

    /// The application's delegate, made on first use with the launch services start-up
    /// registered (none: a LaunchServices that starts nothing) and the default watch session.
    static snmAppDelegate& sharedDelegate();
    /// Registers what makes the shared delegate's launch services; start-up calls it.
    static void setLaunchServicesMaker(std::function<std::unique_ptr<LaunchServices>()> maker);

    snmAppDelegate(std::unique_ptr<LaunchServices> services, WatchSession* watchSession, QObject* parent = nullptr);
    ~snmAppDelegate() override;

    /// The launch sequence; answers true. `window` becomes the key window with the splash as root.
    bool didFinishLaunching(Window* window);

    Window* window() const { return window_; }
    ViewController* helpVC() const { return helpVC_; }
    ViewController* mainVC() const { return mainVC_; }
    void setMainVC(ViewController* mainScreen) { mainVC_ = mainScreen; }
    ViewController* analyzerVC() const { return analyzerVC_; }
    void setAnalyzerVC(ViewController* analyzer) { analyzerVC_ = analyzer; }

    // ApplicationDelegate
    void applicationWillResignActive() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void applicationDidBecomeActive() override;

    // Remote notifications.
    /// An action button of a pushed notification: starts measuring whatever the action, then
    /// calls `completionHandler`.
    void handleActionWithIdentifier(const QString& identifier, const QVariantMap& remoteNotification,
                                    const std::function<void()>& completionHandler);
    /// The registration for pushes succeeded: the token goes to the push service.
    void didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& deviceToken);
    /// The registration for pushes failed: the push service is told; nothing else happens.
    void didFailToRegisterForRemoteNotificationsWithError(const QString& error);

    // WatchSessionDelegate: "StopMeasurement" stops measuring without a reply; any other message
    // starts measuring when idle and replies {"response": readings}.
    void sessionDidReceiveMessage(const QVariantMap& message, const ReplyHandler& replyHandler) override;

private:
    void setSpectrumDrawing(bool on);

    std::unique_ptr<LaunchServices> services_;
    QPointer<WatchSession> watchSession_;
    QPointer<Window> window_;
    QPointer<ViewController> helpVC_;
    QPointer<ViewController> mainVC_;
    QPointer<ViewController> analyzerVC_;
};
