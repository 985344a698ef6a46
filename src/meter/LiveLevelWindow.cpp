/*
 * Builds the start-up meter window and drives it from the shared recorder. The constructor lays
 * out four labels above the shared spectrum widget, makes the window the recorder's delegate, and
 * connects the recorder's permission signal and the poll timer. start() then begins recording and
 * polling, and each tick copies the recorder's readings and the audio session's input state into
 * the labels. Closing the window stops the poll, then the recording, then deletes the record's
 * files.
 */
#include "meter/LiveLevelWindow.h"

#include <QCloseEvent>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/recorder/snmRecorder.h"
#include "engine/spectrum/snmSpectrum.h"
#include "platform/audio/AudioSession.h"
#include "platform/foundation/Localization.h"
#include "records/FileRecorderManager.h"

Q_LOGGING_CATEGORY(lcLiveWindow, "sonarium.meter.live")

namespace {
constexpr int kResponseTimeMs = 500;
constexpr int kSpectrumHeight = 240;

// Makes a centred label with the given point size and text colour; `parent` owns it through Qt's
// parent-child ownership.
QLabel* makeLabel(int pointSize, const QString& colour, QWidget* parent)
{
    auto* label = new QLabel(parent);
    QFont font = label->font();
    font.setPointSize(pointSize);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(colour));
    return label;
}
}  // namespace

LiveLevelWindow::LiveLevelWindow(QWidget* parent)
    : QWidget(parent),
      levelLabel_(makeLabel(96, QStringLiteral("#FFFFFF"), this)),
      unitLabel_(makeLabel(22, QStringLiteral("#BBBBC3"), this)),
      statsLabel_(makeLabel(16, QStringLiteral("#BBBBC3"), this)),
      statusLabel_(makeLabel(14, QStringLiteral("#C93642"), this))
{
    setWindowTitle(QStringLiteral("Sonarium"));
    setStyleSheet(QStringLiteral("LiveLevelWindow { background-color: #202026; }"));
    setAttribute(Qt::WA_StyledBackground);
    resize(390, 844);

    levelLabel_->setText(QStringLiteral("--"));
    unitLabel_->setText(QStringLiteral("dB-A"));

    // The spectrum is one process-wide widget. Adding it to this layout reparents it to the
    // window, so the destructor must hand it back before the window deletes its children.
    snmSpectrum& spectrum = snmSpectrum::sharedInstance();
    spectrum.setFixedHeight(kSpectrumHeight);
    spectrum_ = &spectrum;

    auto* layout = new QVBoxLayout(this);
    // Stretch factors of 2 above and 1 below split the free height 2:1, so the readings sit below
    // the middle of the space above the spectrum.
    layout->addStretch(2);
    layout->addWidget(levelLabel_);
    layout->addWidget(unitLabel_);
    layout->addSpacing(16);
    layout->addWidget(statsLabel_);
    layout->addWidget(statusLabel_);
    layout->addStretch(1);
    layout->addWidget(&spectrum);

    snmRecorder& recorder = snmRecorder::sharedInstance();
    recorder.setDelegate(this);
    connect(&recorder, &snmRecorder::permissionDeniedAlertRequested, this,
            &LiveLevelWindow::presentPermissionDeniedAlert);
    connect(&pollTimer_, &QTimer::timeout, this, &LiveLevelWindow::showReadings);
}

LiveLevelWindow::~LiveLevelWindow()
{
    // Without this, the shared spectrum, still a child, would be deleted with the window. The
    // QPointer is null if the spectrum is already gone.
    if (spectrum_ && spectrum_->parent() == this)
        spectrum_->setParent(nullptr);
}

void LiveLevelWindow::start()
{
    snmRecorder::sharedInstance().startRecording();
    pollTimer_.start(kResponseTimeMs);
}

void LiveLevelWindow::showReadings()
{
    // A missing key gives an invalid QVariant whose toInt() is 0, so an absent reading shows 0.
    // The three arg() calls fill the stats text's placeholders in the order max, avg, min.
    const QVariantMap readings = snmRecorder::sharedInstance().getReadings();
    levelLabel_->setText(QString::number(readings.value(QStringLiteral("peak")).toInt()));
    statsLabel_->setText(Localization::localizedString(QStringLiteral("recorder.live.stats"))
                             .arg(readings.value(QStringLiteral("max")).toInt())
                             .arg(readings.value(QStringLiteral("avg")).toInt())
                             .arg(readings.value(QStringLiteral("min")).toInt()));
    const bool inputAvailable = AudioSession::sharedInstance().isServerAvailable();
    statusLabel_->setText(inputAvailable ? QString()
                                         : Localization::localizedString(QStringLiteral("recorder.live.noInput")));
}

void LiveLevelWindow::micAccessDenied()
{
    // The poll stops first so the next showReadings() cannot overwrite the denial message with the
    // input status.
    pollTimer_.stop();
    statusLabel_->setText(Localization::localizedString(QStringLiteral("recorder.live.micDenied")));
}

void LiveLevelWindow::presentPermissionDeniedAlert(const QString& title, const QString& message,
                                                   const QString& okTitle, const QString& settingsTitle)
{
    auto* alert = new QMessageBox(QMessageBox::Warning, title, message, QMessageBox::NoButton, this);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->addButton(okTitle, QMessageBox::RejectRole);
    // Only the accept button has a handler, and it only logs. Either button closes the box, which
    // then deletes itself.
    QPushButton* settings = alert->addButton(settingsTitle, QMessageBox::AcceptRole);
    // A desktop has no per-application settings page; the decision is stored by the audio
    // session under "AudioSessionRecordPermission".
    connect(settings, &QPushButton::clicked, this,
            [] { qCInfo(lcLiveWindow) << "No system settings page for microphone access on this platform"; });
    alert->open();
}

void LiveLevelWindow::closeEvent(QCloseEvent* event)
{
    // The poll stops before the recording does, so no tick reads the recorder after it has
    // stopped.
    pollTimer_.stop();
    snmRecorder::sharedInstance().stopRecording();
    // Nothing saves records yet, so the measurement's files would only pile up.
    FileRecorderManager::sharedRecoder().clearCurrentRecordFiles();
    QWidget::closeEvent(event);
}
