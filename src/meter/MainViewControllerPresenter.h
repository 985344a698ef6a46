#pragma once
#include <QDateTime>
#include <QString>

/// Told when the presenter stopped the measurement for a save. Main thread.
class MainViewControllerPresenterDelegate {
public:
    virtual ~MainViewControllerPresenterDelegate() = default;
    virtual void presenterDidStopRecording() = 0;
};

/// The main screen's presenter: the automatic save of the running measurement. The records
/// subsystem brings the rest of saving (named saves, the save animation, the noise report).
/// Main thread only.
class MainViewControllerPresenter {
public:
    /// Held weakly; the main screen, which owns the presenter.
    void setDelegate(MainViewControllerPresenterDelegate* delegate) { delegate_ = delegate; }
    MainViewControllerPresenterDelegate* delegate() const { return delegate_; }

    /// Unless the current record is saved already: takes the readings, stops measuring and keeps
    /// the record's files, tells the delegate, and adds the record (peak, max, avg, `start`, its
    /// length, the record name, the save date, min) to the record list.
    void saveInBackground(const QDateTime& start);

    /// "%02li:%02li" of the whole minutes within the hour and the seconds of `seconds`.
    static QString stringFromTimeInterval(double seconds);

private:
    MainViewControllerPresenterDelegate* delegate_ = nullptr;
};
