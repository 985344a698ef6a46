/*
 * Holds the desktop screen saver off through Inhibit and UnInhibit calls to the session's
 * screen-saver service, one asynchronous call at a time. setInhibited() only records the wish in
 * wanted_. inhibit() and release() set callPending_, and their answer handlers compare wanted_
 * with cookie_, starting the opposite call when the wish changed meanwhile. cookie_ is the
 * session's answer to Inhibit: 0 while nothing is held, and the value UnInhibit must be given
 * back.
 */
#include "platform/session/ScreenSaverInhibitor.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>

#include "platform/session/SessionBus.h"

Q_LOGGING_CATEGORY(lcScreenSaver, "sonarium.screensaver")

namespace {
const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kInterface = QStringLiteral("org.freedesktop.ScreenSaver");
}  // namespace

ScreenSaverInhibitor::ScreenSaverInhibitor(const QString& busAddress, QObject* parent)
    : QObject(parent), busAddress_(busAddress)
{
}

ScreenSaverInhibitor::~ScreenSaverInhibitor()
{
    // A held inhibition dies with the connection anyway; say so explicitly while we can.
    if (cookie_ == 0)
        return;
    QDBusConnection bus = SessionBus::connection(busAddress_);
    if (bus.isConnected()) {
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("UnInhibit"));
        call << cookie_;
        // send() does not wait for an answer, so the destructor never blocks on the bus.
        bus.send(call);
    }
}

void ScreenSaverInhibitor::setInhibited(bool inhibited)
{
    // Asking again for the state already wanted returns here, so a held or pending inhibition is
    // never asked for twice.
    if (wanted_ == inhibited)
        return;
    wanted_ = inhibited;
    if (callPending_)
        return;  // the answer's handler settles the difference
    if (wanted_ && cookie_ == 0)
        inhibit();
    else if (!wanted_ && cookie_ != 0)
        release();
}

void ScreenSaverInhibitor::inhibit()
{
    QDBusConnection bus = SessionBus::connection(busAddress_);
    if (!bus.isConnected()) {
        if (!warned_)
            qCWarning(lcScreenSaver) << "no session bus: the screen saver cannot be held off";
        // warned_ is shared with a refused Inhibit, so at most one warning is logged whichever way
        // holding off fails.
        warned_ = true;
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Inhibit"));
    call << QStringLiteral("Sonarium") << QStringLiteral("Measuring sound levels");
    // While this is set, setInhibited() changes only wanted_; the handler below clears it before
    // deciding what comes next.
    callPending_ = true;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        callPending_ = false;
        const QDBusPendingReply<uint> reply = *watcher;
        if (reply.isError()) {
            if (!warned_)
                qCWarning(lcScreenSaver) << "the session refused to hold off the screen saver:" << reply.error().message();
            warned_ = true;
        } else {
            cookie_ = reply.value();
            qCInfo(lcScreenSaver) << "screen saver held off";
        }
        emit sessionAnswered();
        // Example: setInhibited(true) and then setInhibited(false) before the answer leaves
        // wanted_ false and cookie_ holding the new cookie here, so release() hands it straight
        // back.
        if (!wanted_ && cookie_ != 0)
            release();
    });
}

void ScreenSaverInhibitor::release()
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("UnInhibit"));
    call << cookie_;
    // Cleared before the answer, so holdsCookie() is false at once, and a wish to inhibit again
    // asks for a new cookie instead of reusing the released one.
    cookie_ = 0;
    callPending_ = true;
    auto* watcher = new QDBusPendingCallWatcher(SessionBus::connection(busAddress_).asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        callPending_ = false;
        if (watcher->isError())
            qCWarning(lcScreenSaver) << "releasing the screen saver failed:" << watcher->error().message();
        else
            qCInfo(lcScreenSaver) << "screen saver released";
        emit sessionAnswered();
        if (wanted_ && cookie_ == 0)
            inhibit();
    });
}
