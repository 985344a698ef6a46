// The main screen's saving of records: quick, named and automatic saves, the save animation and
// the start-up tidy of record files.
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLoggingCategory>
#include <QVariantAnimation>

#include "app/snmEventTracer.h"
#include "engine/recorder/SpectrumWrapper.h"
#include "engine/recorder/snmRecorder.h"
#include "engine/spectrum/SpectrumContainerControl.h"
#include "meter/MainScreenButton.h"
#include "meter/MainScreenState.h"
#include "meter/snmMainViewController.h"
#include "platform/dates/DateTemplateFormatter.h"
#include "platform/foundation/MainQueue.h"
#include "platform/issuereport/IssueReportService.h"
#include "platform/views/Storyboard.h"
#include "records/PDFNoiseReport.h"
#include "ui/NativeUniversalLoadingView.h"
#include "platform/foundation/Localization.h"
#include "platform/views/AlertController.h"
#include "platform/views/InformationMessage.h"
#include "platform/views/LongPressGestureRecognizer.h"
#include "platform/views/NavigationController.h"
#include "records/FileRecorderManager.h"
#include "records/RecordNameAlert.h"
#include "records/RecordsScenes.h"
#include "records/snmRecordsDataManager.h"

Q_LOGGING_CATEGORY(lcMainRecords, "sonarium.main.records")

namespace {
constexpr int kSaveAnimationMs = 500;
constexpr double kSaveHoldSeconds = 1.0;
constexpr double kSnapshotEndOpacity = 0.47;
const QPointF kAnimationStart(160, 284);
const QPointF kAnimationControl(180, 230);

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
    connect(&FileRecorderManager::sharedRecoder(), &FileRecorderManager::currentRecordNameChanged, this,
            [this](const QString&) {
                MainScreenState& state = MainScreenState::shared();
                state.audioGapSeconds = 0;
                state.lastTickDate = MainScreenState::now();
                updateRecordButtons();
            });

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
    const MainScreenState& state = MainScreenState::shared();
    snmRecordsDataManager::sharedInstance().addItem(
        MainViewControllerPresenter::recordFromReadings(readings, state.recordStartDate, MainScreenState::now()));
    snmEventTracer::addEvent(QStringLiteral("Record_saved"));
}

bool snmMainViewController::saveRecordWhenStorageFailed()
{
    const SpectrumContainerControl* spectrum = SpectrumWrapper::spectrumObject();
    const bool failed = (spectrum && spectrum->hasRecordWriteFailed()) || FileRecorderManager::sharedRecoder().hasWriteFailed();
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
    const QString askedFor = snmRecorder::sharedInstance().currentRecordName();
    QPointer<snmMainViewController> self(this);
    AlertController* alert = RecordNameAlert::make(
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
    snmRecordsDataManager& records = snmRecordsDataManager::sharedInstance();
    for (int i = 0; i < records.itemsCount(); ++i) {
        const std::shared_ptr<snmRecordModel> record = records.itemAtIndex(i);
        if (record->fileName == recordFileName) {
            record->recordName = name;
            records.saveRecords();
            snmEventTracer::addEvent(QStringLiteral("Record_renamed"));
            return;
        }
    }
    qCInfo(lcMainRecords) << "The record" << recordFileName << "asked a name for is not in the list";
}

void snmMainViewController::saveRecordWithName(const QString& name)
{
    // The name alert stops and keeps the record before it gets here, so the recorder cannot
    // tell whether it was saved before: the list can.
    const QString fileName = snmRecorder::sharedInstance().currentRecordName();
    const snmRecordsDataManager& records = snmRecordsDataManager::sharedInstance();
    for (int i = 0; i < records.itemsCount(); ++i)
        if (records.itemAtIndex(i)->fileName == fileName) {
            qCInfo(lcMainRecords) << "The record" << fileName << "is saved already";
            return;
        }
    const QVariantMap readings = snmRecorder::sharedInstance().getReadings();
    setPlayButtonSelected(false);
    if (!MainScreenState::shared().saveAnimationRunning)
        playSaveAnimation();
    const MainScreenState& state = MainScreenState::shared();
    snmRecordsDataManager::sharedInstance().addItem(
        MainViewControllerPresenter::recordFromReadings(readings, state.recordStartDate, MainScreenState::now(), name));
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
    if (!MainViewControllerPresenter::hasReportData()) {
        log.log(QStringLiteral("PDF Report No Data"));
        InformationMessage::show(Localization::localizedString(QStringLiteral("report.no_data")));
        return;
    }
    NativeUniversalLoadingView::showLoadingView();
    setPlayButtonSelected(false);
    snmRecorder::sharedInstance().stopRecording();
    stopUpdateUIWithReadings();
    QPointer<snmMainViewController> self(this);
    presenter_->preparePdfReportWithCompletion([self](const QString& path, std::shared_ptr<PDFNoiseReport> report) {
        IssueReportService& log = IssueReportService::shared();
        if (!self || path.isEmpty() || !report) {
            log.log(QStringLiteral("Pdf preview NO file path"));
            NativeUniversalLoadingView::hideLoadingView();
            if (self)
                InformationMessage::show(Localization::localizedString(QStringLiteral("report.failed")));
            return;
        }
        log.log(QStringLiteral("PDF Report created"));
        const std::optional<Storyboard> storyboard = Storyboard::storyboardWithName(QStringLiteral("Main"));
        ViewController* preview = storyboard ? storyboard->instantiateViewControllerWithIdentifier(QStringLiteral("pdfPreviewVC")) : nullptr;
        auto* previewProtocol = dynamic_cast<PDFPreviewViewControllerProtocol*>(preview);
        if (!previewProtocol) {
            log.log(QStringLiteral("Pdf preview NOT conforms to protocol"));
            delete preview;
            NativeUniversalLoadingView::hideLoadingView();
            return;
        }
        log.log(QStringLiteral("Pdf preview conforms to protocol"));
        QPointer<ViewController> guard(preview);
        self->presentViewController(preview, true, [guard, previewProtocol, report, path] {
            NativeUniversalLoadingView::hideLoadingView();
            snmEventTracer::addEvent(QStringLiteral("Noise Report Preview Shown"));
            MainQueue::after(300, [guard, previewProtocol, report, path] {
                if (guard && !previewProtocol->loadWithNoiseReport(report, path))
                    guard->dismissViewControllerAnimated(true);
            });
        });
    });
}

void snmMainViewController::showHeatMap()
{
    snmEventTracer::addEvent(QStringLiteral("Show_Heat_Map"));
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(RecordsScenes::makeHeatMapScreen(), true);
}

void snmMainViewController::reallyRemoveAllFiles()
{
    FileRecorderManager::sharedRecoder().cleanUpRecordFiles();
}
