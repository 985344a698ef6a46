#pragma once
#include <QList>
#include <QString>

#include "platform/notifications/NotificationRequest.h"

/// The notification centre's stored state: the authorisation and the pending requests, one
/// JSON file private to the user, written atomically. A corrupt file is moved aside with a
/// logged error and reads as empty; a file with unreadable parts (a field of the wrong type, an
/// unknown authorisation, a damaged request) is copied aside with a logged error and its
/// readable parts are used.
/// Main thread (the centre's thread).
class NotificationStateFile {
public:
    struct State {
        NotificationAuthorizationStatus authorizationStatus = NotificationAuthorizationStatus::NotDetermined;
        QList<NotificationRequest> pending;
    };

    /// AppDataLocation/Notifications/notifications.json.
    static QString defaultPath();

    explicit NotificationStateFile(QString path) : path_(std::move(path)) {}

    State load() const;
    /// Answers false (and logs) when the file could not be written; the old file stays.
    bool save(const State& state) const;

private:
    QString asidePath() const;
    void moveAside(const QString& reason) const;
    void copyAside(const QString& reason) const;

    QString path_;
};
