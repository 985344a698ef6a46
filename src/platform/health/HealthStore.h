#pragma once
#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include "platform/health/HealthSample.h"

/// The desktop's health store: a SQLite file of the application's own ("health.sqlite" in
/// AppDataLocation/Health, owner-only) holding audiogram and sound-exposure samples and the
/// sharing authorisation of each type. As the store is the user's own local file, a request
/// for authorisation grants it (and remembers that); a status stored as denied stays denied.
/// A file that is damaged or no database is moved aside ("health.sqlite.corrupt-<time>") with a
/// logged error and a new, empty store takes its place, so saving works again.
///
/// Threads: main thread for the calls. save() writes in one transaction on the global thread
/// pool and calls its completion there (the store's thread); requestAuthorization() answers on
/// the main thread.
class HealthStore {
public:
    using SaveCompletion = std::function<void(bool saved, const QString& error)>;

    static QString defaultPath();
    /// The application's store.
    static HealthStore& shared();
    explicit HealthStore(QString path = defaultPath()) : path_(std::move(path)) {}

    QString path() const { return path_; }

    /// The stored status; not determined when none is stored or the file cannot be read.
    HealthAuthorizationStatus authorizationStatusForType(HealthSampleType type) const;
    /// Grants sharing `type` unless it was denied; `completion(granted, error)` on the main
    /// thread. A status that cannot be stored answers false with the reason.
    void requestAuthorization(HealthSampleType type, std::function<void(bool granted, const QString& error)> completion);
    /// Writes a status (as a desktop settings switch would). Answers false when it cannot.
    bool setAuthorizationStatus(HealthSampleType type, HealthAuthorizationStatus status);

    /// Saves `sample` when its type is authorised; `completion` on the store's thread.
    void save(const HealthSample& sample, SaveCompletion completion);
    /// Every stored sample of `type`, oldest first; none when the file cannot be read.
    std::optional<std::vector<HealthSample>> samples(HealthSampleType type) const;

private:
    QString path_;
};
