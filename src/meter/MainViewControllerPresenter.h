#pragma once
#include <QDateTime>

/// Told when the presenter stopped the measurement for a save. Main thread.
class MainViewControllerPresenterDelegate {
public:
    virtual ~MainViewControllerPresenterDelegate() = default;
    virtual void presenterDidStopRecording() = 0;
};

/// The main screen's presenter: the steps of saving that need no view (the automatic save and
/// the place of a save), handed to the records feature through RecordKeeping.
/// Main thread only.
class MainViewControllerPresenter {
public:
    /// Held weakly; the main screen, which owns the presenter.
    void setDelegate(MainViewControllerPresenterDelegate* delegate) { delegate_ = delegate; }
    MainViewControllerPresenterDelegate* delegate() const { return delegate_; }

    /// Unless the current record is saved already: takes the readings, stops measuring and keeps
    /// the record's files, tells the delegate, asks for the place and lists the record (started
    /// at `start`).
    void saveInBackground(const QDateTime& start);

    /// Asks the location service for one fix, stored as the place of the record being saved.
    void getCurrentLocation();

private:
    MainViewControllerPresenterDelegate* delegate_ = nullptr;
};
