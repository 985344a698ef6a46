#pragma once
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "engine/recorder/snmRecorderProtocol.h"

/// The start-up window until the main meter screen exists: a phone-sized window that measures
/// from the default input and shows the live dB-A reading of snmRecorder with its maximum,
/// average and minimum, above the shared spectrum container.
///
/// It polls the readings at the response time (500 ms) without writing the record's CSV file,
/// and on close stops measuring and deletes the unsaved record's files.
/// Main thread only.
class LiveLevelWindow : public QWidget, public snmRecorderProtocol {
    Q_OBJECT
public:
    explicit LiveLevelWindow(QWidget* parent = nullptr);
    /// Hands the shared spectrum container back (it outlives every screen that shows it).
    ~LiveLevelWindow() override;

    /// Starts measuring and the display poll.
    void start();

    /// The texts shown, for tests.
    QString levelText() const { return levelLabel_->text(); }
    QString statusText() const { return statusLabel_->text(); }

    void micAccessDenied() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showReadings();
    void presentPermissionDeniedAlert(const QString& title, const QString& message, const QString& okTitle,
                                      const QString& settingsTitle);

    QLabel* levelLabel_;
    QLabel* unitLabel_;
    QLabel* statsLabel_;
    QLabel* statusLabel_;
    QTimer pollTimer_;
    QPointer<QWidget> spectrum_;
};
