#pragma once
#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class PDFNoiseReport;
class snmRecordModel;

/// Told when the presenter stopped the measurement for a save. Main thread.
class MainViewControllerPresenterDelegate {
public:
    virtual ~MainViewControllerPresenterDelegate() = default;
    virtual void presenterDidStopRecording() = 0;
};

/// The main screen's presenter: the steps of saving that need no view (the automatic save, the
/// record item array, the length text, the place of a save) and the noise report.
/// Main thread only.
class MainViewControllerPresenter {
public:
    using ReportCompletion = std::function<void(const QString& path, std::shared_ptr<PDFNoiseReport> report)>;

    /// Held weakly; the main screen, which owns the presenter.
    void setDelegate(MainViewControllerPresenterDelegate* delegate) { delegate_ = delegate; }
    MainViewControllerPresenterDelegate* delegate() const { return delegate_; }

    /// Unless the current record is saved already: takes the readings, stops measuring and keeps
    /// the record's files, tells the delegate asks for the place and adds the record (8-item
    /// form, started at `start`) to the record list.
    void saveInBackground(const QDateTime& start);

    /// The record of a save: readings "peak", "max", "avg", "min", the start, the length from
    /// the start to `saveDate` less the time without audio (MainScreenState::audioGapSeconds:
    /// the length is what was recorded), the current record's file name, `saveDate`, and with `name` the
    /// 9-item (named) form, else the 8-item form.
    static snmRecordModel recordFromReadings(const QVariantMap& readings, const QDateTime& start,
                                             const QDateTime& saveDate, const std::optional<QString>& name = std::nullopt);

    /// The stored length text: "%02li:%02li" of the minutes within the hour and the seconds.
    static QString stringFromTimeInterval(double seconds);

    /// Asks the location service for one fix, stored as the place of the record being saved.
    void getCurrentLocation();

    /// Whether the current record has the per-frequency statistics a noise report is made of
    /// (they are gathered only while the extended CSV files are enabled, from the first
    /// spectrum on).
    static bool hasReportData();

    /// The noise report of the current record: with its statistics, the place in words
    /// (none when it cannot be had within 10 s), the audio's length and the "max" reading, built
    /// and saved on a worker thread; `completion` gets the file and the report on the main
    /// thread, or none and none (no statistics, or the file could not be written).
    void preparePdfReportWithCompletion(ReportCompletion completion);

private:
    MainViewControllerPresenterDelegate* delegate_ = nullptr;
};
