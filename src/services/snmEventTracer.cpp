/*
 * Routes events and user properties by provider number to the event-stream tracer, the cloud
 * analytics service or the issue-report service. Error reports and the stored events stack go to
 * the realtime database under a named child. The events stack is a single text kept in user
 * defaults under "eventsStack". numberOfEventsInStack() and launchNumber() count
 * regular-expression matches in it, and pushInfoIfNeeded() uploads it at most once, guarded by the
 * "storiesPushed" marker.
 */
#include "services/snmEventTracer.h"

#include <QRegularExpression>

#include "services/RemoteFeatureFlags.h"
#include "platform/cloud/CloudAnalytics.h"
#include "platform/cloud/CloudRealtimeDatabase.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/issuereport/IssueReportService.h"

namespace {
const QString kEventsStackKey = QStringLiteral("eventsStack");
const QString kStoriesPushedKey = QStringLiteral("storiesPushed");
}  // namespace

void snmEventTracer::addEvent(const QString& name)
{
    addEvent(name, QVariantMap());
}

void snmEventTracer::addEvent(const QString&, const QVariantMap&) {}

void snmEventTracer::addInstabugEvent(const QString&) {}

void snmEventTracer::addAmplitudeEvent(const QString& name, const QVariantMap& properties)
{
    AmplitudeEventTracer::addAmplitudeEvent(name, properties);
}

void snmEventTracer::setAmplitudeUserProperties(const QVariantMap& properties)
{
    AmplitudeEventTracer::setAmplitudeUserProperties(properties);
}

void snmEventTracer::sendUserProperty(const QVariant& value, const QString& name)
{
    setAmplitudeUserProperties({{name, value}});
}

void snmEventTracer::setFirebaseUserPropertyString(const QString& value, const QString& name)
{
    CloudAnalytics::setUserProperty(value, name);
}

void snmEventTracer::traceError(const QVariant& value)
{
    saveStackValue(value, QStringLiteral("error"));
}

void snmEventTracer::saveStackValue(const QVariant& value, const QString& child)
{
    CloudRealtimeDatabase::push(child, value);
}

int snmEventTracer::numberOfEventsInStack(const QString& pattern)
{
    const QRegularExpression expression(pattern, QRegularExpression::CaseInsensitiveOption);
    if (!expression.isValid())
        return 0;
    const QString stack = UserDefaults::standard().stringForKey(kEventsStackKey);
    int count = 0;
    // globalMatch yields non-overlapping matches, so the pattern "aa" counts 1 in "aaa". With the
    // case-insensitive option, "a" counts 3 in "aAa".
    for (auto it = expression.globalMatch(stack); it.hasNext(); it.next())
        ++count;
    return count;
}

int snmEventTracer::launchNumber()
{
    // An empty stack gives launch 1, and a stack with two markers gives 3. Because matching
    // ignores case, "nextlaunch" counts as a marker too.
    return numberOfEventsInStack(QStringLiteral("NextLaunch")) + 1;
}

void snmEventTracer::pushInfoIfNeeded()
{
    UserDefaults& store = UserDefaults::standard();
    const QString stack = store.stringForKey(kEventsStackKey);
    // Any one guard stops the push. A stack whose length equals the threshold is not pushed. The
    // marker blocks the push whatever value it holds, not only "YES".
    if (stack.size() <= RemoteFeatureFlags::getStackLengthToPush() || !RemoteFeatureFlags::getPushStories()
        || store.objectForKey(kStoriesPushedKey).isValid())
        return;
    saveStackValue(stack, QStringLiteral("stories"));
    // The marker is written after the push so that later calls return early, and synchronize()
    // flushes it at once.
    store.setString(QStringLiteral("YES"), kStoriesPushedKey);
    store.synchronize();
}

void snmEventTracer::addEvent(const QString& name, const QList<int>& providers, const QVariantMap& parameters)
{
    // Providers are handled in list order, and a provider listed twice receives the event twice.
    for (int provider : providers)
        addEvent(name, provider, parameters);
}

void snmEventTracer::addEvent(const QString& name, int provider, const QVariantMap& parameters)
{
    switch (provider) {
    case EventStreamProvider:
        addAmplitudeEvent(name, parameters);
        break;
    case AnalyticsProvider:
        addEvent(name, parameters);
        break;
    case IssueReportProvider:
        // Only the event name reaches the issue-report service; the parameters are not passed on.
        IssueReportService::shared().logUserEvent(name);
        break;
    default:
        break;
    }
}

void snmEventTracer::setUserProperty(const QVariantMap& properties, const QList<int>& providers)
{
    for (int provider : providers)
        setUserProperties(properties, provider);
}

void snmEventTracer::setUserProperties(const QVariantMap& properties, int provider)
{
    switch (provider) {
    case EventStreamProvider:
        setAmplitudeUserProperties(properties);
        break;
    case AnalyticsProvider:
        for (auto it = properties.cbegin(); it != properties.cend(); ++it)
            setFirebaseUserPropertyString(it.value().toString(), it.key());
        break;
    // The issue-report provider and unknown numbers set nothing.
    default:
        break;
    }
}

void AmplitudeEventTracer::addAmplitudeEvent(const QString&, const QVariantMap&) {}

void AmplitudeEventTracer::setAmplitudeUserProperties(const QVariantMap&) {}
