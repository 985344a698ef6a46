#pragma once
#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

class AlertController;
class QObject;
class ViewController;

/// What the main screen asks of the records feature when it saves a measurement: list the save,
/// store its place, make and show the noise report, prompt for a name and open the heat map.
/// The records feature implements it and registers it with RegisteredAccessor<RecordKeeping>
/// at start-up; with none registered the main screen lists no saves. Main thread only.
class RecordKeeping {
public:
    virtual ~RecordKeeping() = default;

    /// Lists the current record: readings "peak", "max", "avg", "min", the start, the length
    /// (`recordedSeconds`: what was recorded, without time when no audio arrived), the record's
    /// file name, `saveDate`, and `name` when given.
    virtual void addRecord(const QVariantMap& readings, const QDateTime& start, double recordedSeconds,
                           const QDateTime& saveDate, const std::optional<QString>& name = std::nullopt) = 0;
    /// Gives the listed record of `fileName` the name `name`; false when it is not listed.
    virtual bool renameRecord(const QString& fileName, const QString& name) = 0;
    /// Whether a listed record has this file name.
    virtual bool isListed(const QString& fileName) const = 0;
    /// Calls `changed` (while `owner` lives) whenever the current record's name changes.
    virtual void observeCurrentRecordName(QObject* owner, std::function<void()> changed) = 0;
    /// Whether the current record's files could not be written on (a full disk).
    virtual bool recordWriteFailed() const = 0;
    /// Whether the measurement runs without a record because the disk had too little room for
    /// one when it began.
    virtual bool recordRefusedForSpace() const = 0;
    /// The start-up tidy of record files: deletes what was marked for deletion and lists again
    /// the records no list names; never touches the measurement in progress.
    virtual void cleanUpRecordFiles() = 0;

    /// Asks for one position fix, stored as the place of the record being saved.
    virtual void saveCurrentLocation() = 0;

    /// Whether the current record has what a noise report is made of: per-frequency statistics
    /// and at least one counted reading.
    virtual bool hasReportData() const = 0;
    /// Makes the current record's noise report off the main thread and presents its preview
    /// over `over`; says so to the user when it cannot be made.
    virtual void presentNoiseReport(ViewController* over) = 0;

    /// The alert that asks for a record's name, offering `defaultName`.
    virtual AlertController* makeNameAlert(const QString& defaultName, std::function<void(const QString&)> save,
                                           std::function<void()> cancel) = 0;
    /// A new heat map of the places of every record, to push.
    virtual ViewController* makeHeatMapScreen() = 0;
};
