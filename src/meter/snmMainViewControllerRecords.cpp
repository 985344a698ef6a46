// The main screen's saving of records: quick, named and automatic saves, the save animation and
// the start-up tidy of record files.
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLoggingCategory>
#include <QVariantAnimation>

#include "services/snmEventTracer.h"
#include "engine/recorder/SpectrumWrapper.h"
#include "engine/recorder/snmRecorder.h"
#include "engine/spectrum/SpectrumContainerControl.h"
#include "meter/MainScreenButton.h"
#include "meter/MainScreenState.h"
#include "meter/snmMainViewController.h"
#include "platform/dates/DateTemplateFormatter.h"
#include "platform/issuereport/IssueReportService.h"
#include "ui/NativeUniversalLoadingView.h"
#include "platform/foundation/Localization.h"
#include "platform/views/AlertController.h"
#include "platform/views/InformationMessage.h"
#include "platform/views/LongPressGestureRecognizer.h"
#include "platform/views/NavigationController.h"
#include "platform/registry/RegisteredAccessor.h"
#include "shell/RecordKeeping.h"

Q_LOGGING_CATEGORY(lcMainRecords, "sonarium.main.records")

namespace {
constexpr int kSaveAnimationMs = 500;
constexpr double kSaveHoldSeconds = 1.0;
constexpr double kSnapshotEndOpacity = 0.47;
const QPointF kAnimationStart(160, 284);
const QPointF kAnimationControl(180, 230);

/// The records feature, registered at start-up (none in a process that registered nothing).
RecordKeeping* recordKeeping()
{
    return RegisteredAccessor<RecordKeeping>::get();
}

/// Point t (0..1) of the quadratic curve from `from` over `control` to `to`.
QPointF quadraticPoint(const QPointF& from, const QPointF& control, const QPointF& to, double t)
{
    const double u = 1 - t;
    return u * u * from + 2 * u * t * control + t * t * to;
}
}  // namespace

void snmMainViewController::setupRecordActions()
{
    connect(btnNoiseReport(), &QAbstractButton::clicked, this, &snmMainViewController::pdfReportButtonAction);
    connect(btnSaveRecord(), &QAbstractButton::clicked, this, &snmMainViewController::saveWithName);
    auto* hold = new LongPressGestureRecognizer(btnSaveRecord());
    hold->setMinimumPressDuration(kSaveHoldSeconds);
    connect(hold, &GestureRecognizer::action, this, [this](GestureRecognizer* recognizer) {
        if (recognizer->state() == GestureRecognizer::State::Began)
            saveRecord();
    });
    if (RecordKeeping* records = recordKeeping()) {
        records->observeCurrentRecordName(this, [this] {
            MainScreenState& state = MainScreenState::shared();
            state.audioGapSeconds = 0;
            state.lastTickDate = MainScreenState::now();
            updateRecordButtons();
        });
    }

    static bool cleanedThisProcess = false;
    if (!cleanedThisProcess) {
        cleanedThisProcess = true;
        reallyRemoveAllFiles();
    }
}

void snmMainViewController::saveRecord()
{
    snmRecorder& recorder = snmRecorder::sharedInstance();
    if (recorder.currentRecordSaved())
        return;
    const QVariantMap readings = recorder.getReadings();
    setPlayButtonSelected(false);
    recorder.saveRecordAndStopRecording();
    snmEventTracer::addEvent(QStringLiteral("Record_saved"));
    stopUpdateUIWithReadings();
    presenter_->getCurrentLocation();

    // A save during the animation of the previous one still gets its list entry (its files
    // would otherwise be marked for deletion at quit); only the animation is skipped.
    if (!MainScreenState::shared().saveAnimationRunning)
        playSaveAnimation();
    if (RecordKeeping* records = recordKeeping()) {
        const MainScreenState& state = MainScreenState::shared();
        const QDateTime now = MainScreenState::now();
        records->addRecord(readings, state.recordStartDate, state.recordedSeconds(state.recordStartDate, now), now);
    }
    snmEventTracer::addEvent(QStringLiteral("Record_saved"));
}

void snmMainViewController::updateRecordButtons()
{
    // The record's files exist once a record has begun: saving and the report need them.
    const bool hasRecord = !snmRecorder::sharedInstance().currentRecordName().isEmpty();
    btnSaveRecord()->setEnabled(hasRecord);
    btnNoiseReport()->setEnabled(hasRecord);
    // A full disk leaves the buttons off while the meter measures on: they say why.
    const RecordKeeping* records = recordKeeping();
    const QString why = !hasRecord && records && records->recordRefusedForSpace()
                            ? Localization::localizedString(QStringLiteral("records.no_room_for_record"))
                            : QString();
    // This runs on every meter tick: only a change is passed on (each one is an event and a
    // screen reader's notice).
    for (QWidget* button : {static_cast<QWidget*>(btnSaveRecord()), static_cast<QWidget*>(btnNoiseReport())}) {
        if (button->toolTip() == why)
            continue;
        button->setToolTip(why);
        button->setAccessibleDescription(why);
    }
}

bool snmMainViewController::saveRecordWhenStorageFailed()
{
    const SpectrumContainerControl* spectrum = SpectrumWrapper::spectrumObject();
    const RecordKeeping* records = recordKeeping();
    const bool failed = (spectrum && spectrum->hasRecordWriteFailed()) || (records && records->recordWriteFailed());
    snmRecorder& recorder = snmRecorder::sharedInstance();
    if (!failed || !recorder.isActive() || recorder.currentRecordSaved())
        return false;
    qCWarning(lcMainRecords) << "The record's files cannot be written on: the record is kept as it is";
    saveRecord();
    InformationMessage::show(Localization::localizedString(QStringLiteral("records.storage_full")));
    return true;
}

void snmMainViewController::saveWithName()
{
    // A record saved already (held save button, automatic save) keeps its one list entry.
    if (snmRecorder::sharedInstance().currentRecordSaved())
        return;
    const QString defaultName = DateTemplateFormatter::format(MainScreenState::now(), QStringLiteral("d-MM-y, HH:mm"));
    RecordKeeping* records = recordKeeping();
    if (!records)
        return;
    const QString askedFor = snmRecorder::sharedInstance().currentRecordName();
    QPointer<snmMainViewController> self(this);
    AlertController* alert = records->makeNameAlert(
        defaultName,
        [self, askedFor](const QString& name) {
            if (!self)
                return;
            // Saved meanwhile (the automatic save runs while the alert is open, and the next
            // record may have begun): the name goes to the record it was asked for.
            snmRecorder& recorder = snmRecorder::sharedInstance();
            if (recorder.currentRecordName() != askedFor || recorder.currentRecordSaved()) {
                nameSavedRecord(askedFor, name);
                return;
            }
            snmRecorder::sharedInstance().saveRecordAndStopRecording();
            self->stopUpdateUIWithReadings();
            snmEventTracer::addEvent(QStringLiteral("Record_saved_with_name"));
            self->saveRecordWithName(name);
            self->presenter_->getCurrentLocation();
        },
        [] { snmEventTracer::addEvent(QStringLiteral("Record_cancel_saved_with_name")); });
    presentViewController(alert, true);
}

void snmMainViewController::nameSavedRecord(const QString& recordFileName, const QString& name)
{
    RecordKeeping* records = recordKeeping();
    if (records && records->renameRecord(recordFileName, name))
        snmEventTracer::addEvent(QStringLiteral("Record_renamed"));
    else
        qCInfo(lcMainRecords) << "The record" << recordFileName << "asked a name for is not in the list";
}

void snmMainViewController::saveRecordWithName(const QString& name)
{
    // The name alert stops and keeps the record before it gets here, so the recorder cannot
    // tell whether it was saved before: the list can.
    RecordKeeping* records = recordKeeping();
    const QString fileName = snmRecorder::sharedInstance().currentRecordName();
    if (!records)
        return;
    if (records->isListed(fileName)) {
        qCInfo(lcMainRecords) << "The record" << fileName << "is saved already";
        return;
    }
    const QVariantMap readings = snmRecorder::sharedInstance().getReadings();
    setPlayButtonSelected(false);
    if (!MainScreenState::shared().saveAnimationRunning)
        playSaveAnimation();
    const MainScreenState& state = MainScreenState::shared();
    const QDateTime now = MainScreenState::now();
    records->addRecord(readings, state.recordStartDate, state.recordedSeconds(state.recordStartDate, now), now, name);
    snmEventTracer::addEvent(QStringLiteral("Record_saved_with_name"));
}

void snmMainViewController::playSaveAnimation()
{
    QWidget* mainView = view();
    auto* snapshot = new QLabel(mainView);
    snapshot->setPixmap(mainView->grab());
    snapshot->setScaledContents(true);
    snapshot->setAttribute(Qt::WA_TransparentForMouseEvents);
    snapshot->setGeometry(mainView->rect());
    auto* fade = new QGraphicsOpacityEffect(snapshot);
    snapshot->setGraphicsEffect(fade);
    snapshot->show();
    snapshot->raise();

    MainScreenState& state = MainScreenState::shared();
    state.saveAnimationRunning = true;
    const QSizeF fullSize = mainView->size();
    const QPointF target = btnRecords()->mapTo(mainView, btnRecords()->rect().center());
    const QPointF control = kAnimationControl * state.layoutScaleFactor;

    auto* animation = new QVariantAnimation(snapshot);
    animation->setDuration(kSaveAnimationMs);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    connect(animation, &QVariantAnimation::valueChanged, snapshot, [=](const QVariant& value) {
        const double t = value.toDouble();
        const QPointF centre = quadraticPoint(kAnimationStart, control, target, t);
        const QSizeF size = fullSize * (1 - t);
        snapshot->setGeometry(QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size).toRect());
        fade->setOpacity(1 - (1 - kSnapshotEndOpacity) * t);
    });
    connect(animation, &QVariantAnimation::finished, snapshot, [snapshot] {
        snapshot->hide();
        snapshot->deleteLater();
    });
    // Also when the screen goes away mid-flight.
    connect(snapshot, &QObject::destroyed, [] { MainScreenState::shared().saveAnimationRunning = false; });
    animation->start();
}

void snmMainViewController::pdfReportButtonAction()
{
    IssueReportService& log = IssueReportService::shared();
    log.log(QStringLiteral("PDF Export Button Tap"));
    // Checked before anything stops: a report that cannot be made must not cost the user the
    // running measurement (the next start would replace the unsaved record).
    RecordKeeping* records = recordKeeping();
    if (!records || !records->hasReportData()) {
        log.log(QStringLiteral("PDF Report No Data"));
        InformationMessage::show(Localization::localizedString(QStringLiteral("report.no_data")));
        return;
    }
    log.log(QStringLiteral("PDF Report Has Data"));
    NativeUniversalLoadingView::showLoadingView();
    setPlayButtonSelected(false);
    snmRecorder::sharedInstance().stopRecording();
    stopUpdateUIWithReadings();
    records->presentNoiseReport(this);
}

void snmMainViewController::showHeatMap()
{
    snmEventTracer::addEvent(QStringLiteral("Show_Heat_Map"));
    if (NavigationController* navigation = navigationController())
        if (RecordKeeping* records = recordKeeping())
            navigation->pushViewController(records->makeHeatMapScreen(), true);
}

void snmMainViewController::reallyRemoveAllFiles()
{
    if (RecordKeeping* records = recordKeeping())
        records->cleanUpRecordFiles();
}
