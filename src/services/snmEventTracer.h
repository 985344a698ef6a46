#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

/// The analytics facade every screen and service reports through.
///
/// What leaves the device: user properties set with setFirebaseUserPropertyString() or with
/// provider 1 (the cloud analytics service), error reports and the events stack (pushed under
/// "error" and "stories" of the realtime database) and user events for provider 2 (the
/// issue-report service). Every other event and user-property entry accepts its input and drops
/// it, so screens may report freely.
///
/// Thread: every member may be called from any thread (the stores it touches lock themselves).
class snmEventTracer {
public:
    /// Provider numbers of the fan-out (other numbers do nothing).
    enum Provider : int { EventStreamProvider = 0, AnalyticsProvider = 1, IssueReportProvider = 2 };

    snmEventTracer() = delete;

    /// addEvent(name, {}): dropped.
    static void addEvent(const QString& name);
    /// Dropped.
    static void addEvent(const QString& name, const QVariantMap& parameters);
    /// Dropped.
    static void addInstabugEvent(const QString& name);
    /// Passed to AmplitudeEventTracer, which drops it.
    static void addAmplitudeEvent(const QString& name, const QVariantMap& properties = {});
    /// Passed to AmplitudeEventTracer, which drops them.
    static void setAmplitudeUserProperties(const QVariantMap& properties);
    /// setAmplitudeUserProperties({name: value}).
    static void sendUserProperty(const QVariant& value, const QString& name);
    /// Sets one user property in the cloud analytics service.
    static void setFirebaseUserPropertyString(const QString& value, const QString& name);

    /// saveStackValue(value, "error").
    static void traceError(const QVariant& value);
    /// Realtime database: a new child with a generated unique key under `child`, set to `value`.
    static void saveStackValue(const QVariant& value, const QString& child);

    /// Case-insensitive matches of the regular expression `pattern` in the stored events stack
    /// ("eventsStack", "" when absent); an invalid pattern counts 0.
    static int numberOfEventsInStack(const QString& pattern);
    /// 1 + the number of "NextLaunch" markers in the events stack.
    static int launchNumber();
    /// Pushes the events stack under "stories" once per installation, when it is longer than
    /// RemoteFeatureFlags::getStackLengthToPush() and RemoteFeatureFlags::getPushStories() is on.
    /// Marks "storiesPushed" = "YES". Main thread (the remote-configuration apply step calls it).
    static void pushInfoIfNeeded();

    /// addEvent(name, provider, parameters) for each provider in order.
    static void addEvent(const QString& name, const QList<int>& providers, const QVariantMap& parameters);
    /// Routes one event: 0 event stream (dropped), 1 analytics events (dropped), 2 a user event
    /// in the issue-report service.
    static void addEvent(const QString& name, int provider, const QVariantMap& parameters);
    /// setUserProperties(properties, provider) for each provider in order.
    static void setUserProperty(const QVariantMap& properties, const QList<int>& providers);
    /// Routes user properties: 0 dropped, 1 one analytics user property per entry (value as
    /// text), others nothing.
    static void setUserProperties(const QVariantMap& properties, int provider);
};

/// The event-stream analytics provider. It is not connected in this system: both entries drop
/// what they are given. Any thread.
class AmplitudeEventTracer {
public:
    AmplitudeEventTracer() = delete;
    static void addAmplitudeEvent(const QString& name, const QVariantMap& properties);
    static void setAmplitudeUserProperties(const QVariantMap& properties);
};
