/*
 * Builds and runs the screen for one saved record. loadView creates the widgets, viewDidLoad
 * styles and wires them, viewDidLayoutSubviews places them, and setRecordModel feeds in the record
 * and points the process-wide snmSpectrum at its ".caf" file. Playing is driven by that spectrum:
 * startPlaying starts its animation at the slider's fraction, the timer copies the spectrum's
 * position percent into the slider, and slider drags are written back as a percent. duration_ ties
 * the file's length, the slider range and that percent together; it is read again on load and
 * whenever RecordAudioCompletion reports this file.
 */
#include "records/snmDetailRecordController.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLoggingCategory>
#include <QSlider>

#include "services/RemoteFeatureFlags.h"
#include "services/snmEventTracer.h"
#include "shell/hmShowRating.h"
#include "engine/capture/AudioSessionService.h"
#include "engine/recorder/snmRecorder.h"
#include "spectrumview/snmSpectrum.h"
#include "spectrumview/SpectrumStripHost.h"
#include "platform/dates/DateTemplateFormatter.h"
#include "platform/foundation/Localization.h"
#include "platform/maps/MapView.h"
#include "platform/share/ShareService.h"
#include "platform/views/AlertController.h"
#include "platform/views/InformationMessage.h"
#include "platform/views/KeyboardActivation.h"
#include "platform/views/NavigationController.h"
#include "platform/views/TapGestureRecognizer.h"
#include "records/RecordAudioCompletion.h"
#include "records/RecordAudioDuration.h"
#include "ui/RecordGlyphs.h"
#include "records/RecordMapLook.h"
#include "records/RecordNameAlert.h"
#include "records/RecordsExport.h"
#include "records/snmRecordsDataManager.h"
#include "records/snmRecordsLocationDataManager.h"
#include "records/snmRecordsViewController.h"
#include "ui/Button.h"
#include "ui/ColorPalette.h"
#include "ui/Fonts.h"
#include "ui/Label.h"
#include "ui/RefreshColorScheme.h"

Q_LOGGING_CATEGORY(lcRecordDetails, "sonarium.records.details")

namespace {
// Packed RGB values for ColorPalette::colorWithHex: the three readings, the time label and the
// spectrum axis.
constexpr quint32 kDetailValueColour = 0xE8394A;
constexpr quint32 kDetailTimeColour = 0x72727E;
constexpr quint32 kAxisColour = 0x494952;
// Span of the region shown around the pin, in metres, handed to MapView::setRegion.
constexpr double kDetailMapSpanMetres = 804.672;
// Slider units per second of audio: the slider runs from 0 to duration × 1000, so a 2.5 s record
// gives a range of 0..2500.
constexpr int kDetailSliderSteps = 1000;

// These localized labels also identify the choices: filesForChoice and the share sheet's actions
// compare the chosen text with them.
QString choiceAudio() { return Localization::localizedString(QStringLiteral("Export Audio")); }
QString choiceCsv() { return Localization::localizedString(QStringLiteral("Export CSV")); }
// Derived from the localized CSV label by replacing "CSV" with "WAV", so it follows that label's
// translation.
QString choiceWav() { return choiceCsv().replace(QStringLiteral("CSV"), QStringLiteral("WAV")); }

/// The record's title as the navigation bar's title view: one line, cut short with an ellipsis
/// when it is wider than the room the bar gives it.
class BarTitleLabel : public Label {
public:
    using Label::Label;

    // Keeps the whole text so that each later resize elides again from it, not from an already
    // shortened text.
    void setText(const QString& text) override
    {
        wholeText_ = text;
        showFitting();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        Label::resizeEvent(event);
        showFitting();
    }

private:
    void showFitting()
    {
        // Elides to the label's current width; for example, a long name in a 120 px label becomes
        // its first characters followed by "…".
        const QString shown = QFontMetrics(font()).elidedText(wholeText_, Qt::ElideRight, std::max(0, width()));
        // Sets the text only when the cut differs, so a resize that keeps the same cut leaves the
        // label untouched.
        if (shown != text())
            Label::setText(shown);
    }

    QString wholeText_;
};

// Returns the paths that exist on disk, in their given order; an empty list when none do.
QStringList existing(const QStringList& paths)
{
    QStringList present;
    for (const QString& path : paths)
        if (QFile::exists(path))
            present.append(path);
    return present;
}
}  // namespace

// The timer calls updateTime every kTickMs milliseconds, but only once startPlaying has started
// it.
snmDetailRecordController::snmDetailRecordController(QObject* parent) : ViewController(parent)
{
    timer_.setInterval(kTickMs);
    connect(&timer_, &QTimer::timeout, this, &snmDetailRecordController::updateTime);
}

snmDetailRecordController::~snmDetailRecordController() = default;

// Every widget is parented to root and dies with the view; the share button is made later, in
// viewDidLoad, because it goes into the navigation bar.
void snmDetailRecordController::loadView()
{
    auto* root = new QWidget();
    mapView_ = new MapView(root);
    // Shown once the record has a place: a map of nowhere would only fetch tiles for nothing.
    mapView_->hide();
    lblTitle_ = new BarTitleLabel(root);  // taken over by the navigation bar as its title view
    lblDate_ = new Label(root);
    lblLeft_ = new Label(root);
    lblMiddle_ = new Label(root);
    lblRight_ = new Label(root);
    lblTime_ = new Label(root);
    btnPlayStop_ = new Button(root);
    slider_ = new QSlider(Qt::Horizontal, root);
    setView(root);
}

// Logs the screen, may offer the rating prompt, and stops the shared recorder before any widget is
// styled or wired.
void snmDetailRecordController::viewDidLoad()
{
    snmEventTracer::addEvent(QStringLiteral("One record screen"));
    snmEventTracer::addEvent(QStringLiteral("Record_Details_view"));
    hmShowRating::showRatingDialogForKey(QStringLiteral("openRecordDetailsRatingPrompt"),
                                         RemoteFeatureFlags::getRatingCountForRecordDetailScreen());
    snmRecorder::sharedInstance().stopRecording();

    lblTitle_->setFont(AppFonts::namedFont(QStringLiteral("GothamPro-Medium"), 17));
    lblTitle_->setTextColor(ColorPalette::detailsText());
    lblTitle_->setTextAlignment(Qt::AlignCenter);
    lblTitle_->setNumberOfLines(1);
    lblTitle_->setCursor(Qt::PointingHandCursor);
    lblTitle_->hide();  // shown by the navigation bar
    // Reacts only to this screen's file and only while it is not playing; either way the shown
    // length is read again from the file.
    connect(&RecordAudioCompletion::shared(), &RecordAudioCompletion::completed, this, [this](const QString& cafPath, bool completed) {
        if (cafPath != fileUrl_ || isPlaying_)
            return;
        // The player could not open the file while it was cut short: it opens it now (only
        // while this screen is the one whose file the spectrum plays).
        if (completed && appearanceState() == AppearanceState::Appeared)
            snmSpectrum::sharedInstance().setInputFile(fileUrl_);
        showAudioDuration();
    });
    // A reloaded record list may rename or drop this screen's record; followListLoaded checks
    // which.
    connect(&snmRecordsDataManager::sharedInstance(), &snmRecordsDataManager::listLoaded, this,
            &snmDetailRecordController::followListLoaded);
    // The recognizer is parented to the title label, so it lives exactly as long as the label.
    connect(new TapGestureRecognizer(lblTitle_), &GestureRecognizer::action, this, &snmDetailRecordController::changeName);
    // The title renames from the keyboard too: Tab reaches it, Space or Return asks for the name.
    KeyboardActivation::install(lblTitle_, [this] { changeName(); });
    lblDate_->setFont(AppFonts::namedFont(QStringLiteral("GothamPro"), 16));
    lblDate_->setTextColor(ColorPalette::detailsText());
    // The three readings share one font and one colour; only their alignment differs below.
    for (Label* value : {lblLeft_, lblMiddle_, lblRight_}) {
        value->setFont(AppFonts::namedFont(QStringLiteral("HelveticaNeueCyr-Roman"), 11));
        value->setTextColor(PaletteColor(ColorPalette::colorWithHex(kDetailValueColour)));
    }
    lblMiddle_->setTextAlignment(Qt::AlignCenter);
    lblRight_->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTime_->setFont(AppFonts::namedFont(QStringLiteral("GothamPro"), 16));
    lblTime_->setTextColor(PaletteColor(ColorPalette::colorWithHex(kDetailTimeColour)));
    lblTime_->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    RecordGlyphs::showPlayStop(*btnPlayStop_, false, 37);
    connect(btnPlayStop_, &QAbstractButton::clicked, this, &snmDetailRecordController::stopStartPlayingRecord);
    slider_->setStyleSheet(QStringLiteral("QSlider::groove:horizontal { height: 3px; background: #494952; }"
                                          "QSlider::sub-page:horizontal { background: #E8394A; }"
                                          "QSlider::handle:horizontal { width: 14px; margin: -6px 0; border-radius: 7px;"
                                          " background: #E8394A; }"));
    // Arrow keys move the position a second at a time, Page Up and Down ten.
    slider_->setSingleStep(kDetailSliderSteps);
    slider_->setPageStep(10 * kDetailSliderSteps);
    KeyboardActivation::installOnSlider(slider_);
    // sliderMoved is not emitted by setValue, so the values updateTime writes never travel back
    // into the spectrum as seeks.
    connect(slider_, &QSlider::sliderMoved, this, &snmDetailRecordController::changeTime);

    // Has no parent here; the navigation item takes the button as its right bar widget.
    shareButton_ = new Button();
    shareButton_->setImage(RecordGlyphs::glyph(RecordGlyphs::kShare, 24, Qt::black));
    shareButton_->setTintColor(ColorPalette::detailsText());
    shareButton_->setFixedSize(36, 36);
    shareButton_->setAccessibleName(Localization::localizedString(QStringLiteral("Export Type")));
    connect(shareButton_, &QAbstractButton::clicked, this, &snmDetailRecordController::shareRecord);
    navigationItem().setRightBarButtonWidget(shareButton_);
    navigationItem().setTitleView(lblTitle_);
    setupSchemeDependentUI();
}

void snmDetailRecordController::setupSchemeDependentUI()
{
    RefreshColorScheme::setBackgroundColor(view(), ColorPalette::defaultBackground());
    RecordMapLook::apply(*mapView_);
}

void snmDetailRecordController::viewDidLayoutSubviews()
{
    // The map is half the inner width tall plus 20. For w = 400: (400 − 10) / 2 = 195, so
    // mapHeight = 215.
    const int w = view()->width();
    const int mapHeight = (w - 10) / 2 + 20;
    mapView_->setGeometry(5, 5, w - 10, mapHeight);
    placeSpectrum();
    // Must match placeSpectrum's top plus height. For w = 400 that is 230 + 176 = 406, so top =
    // max(414, 231) = 414.
    const int spectrumBottom = (w - 10) / 2 + 35 + (w - 10) / 2 - 19;
    // The title is in the navigation bar: the player rows start right below the spectrum.
    const int top = std::max(spectrumBottom + 8, mapHeight + 16);
    btnPlayStop_->setGeometry(14, top + 8, 37, 37);
    lblDate_->setGeometry(60, top, w - 170, 32);
    lblTime_->setGeometry(60, top, w - 80, 32);
    // Three equal columns over w − 80; for w = 400 each is 106 px wide.
    const int valueWidth = (w - 80) / 3;
    lblLeft_->setGeometry(60, top + 33, valueWidth, 13);
    lblMiddle_->setGeometry(60 + valueWidth, top + 33, valueWidth, 13);
    // The right column is measured from the right edge (20 px margin), not from the middle
    // column's end.
    lblRight_->setGeometry(w - 20 - valueWidth, top + 33, valueWidth, 13);
    slider_->setGeometry(60, top + 52, w - 80, 20);
}

// Called from layout, setRecordModel and viewWillAppear. Repeated calls only re-place the host,
// because the host is created once and the spectrum is reparented only when another parent holds
// it.
void snmDetailRecordController::placeSpectrum()
{
    // The spectrum lives for the whole process: the host gives it back instead of deleting it
    // with this screen.
    if (!spectrumHost_)
        spectrumHost_ = new SpectrumStripHost(view());
    const int w = view()->width();
    // Spans from 30 px left of the view to 10 px short of its right edge, directly below the map's
    // offset.
    spectrumHost_->setGeometry(-30, (w - 10) / 2 + 35, w + 20, (w - 10) / 2 - 19);
    spectrumHost_->show();
    // Raised so that the map, placed earlier, stays underneath the strip.
    spectrumHost_->raise();
    snmSpectrum& spectrum = snmSpectrum::sharedInstance();
    if (spectrum.parentWidget() != spectrumHost_)
        spectrum.setParent(spectrumHost_);
    spectrum.setGeometry(spectrumHost_->rect());
    spectrum.show();
}

// Loads the view first so the labels exist before texts are set. A null record clears the model
// but leaves the earlier texts and fileUrl_ as they were.
void snmDetailRecordController::setRecordModel(std::shared_ptr<snmRecordModel> record)
{
    loadViewIfNeeded();
    recordModel_ = std::move(record);
    if (!recordModel_)
        return;
    showRecordTexts();
    // The completion handler, showAudioDuration and startPlaying all go by this path.
    fileUrl_ = recordModel_->filePath(QStringLiteral(".caf"));

    snmSpectrum& spectrum = snmSpectrum::sharedInstance();
    spectrum.setAxisColor(PaletteColor(ColorPalette::colorWithHex(kAxisColour)));
    // The spectrum now reads this record's file; playback and the position percent refer to it.
    spectrum.setInputFile(fileUrl_);
    // The plot still shows the last input (the microphone, another record) until this record
    // plays: it starts empty instead of passing that for this record's spectrum.
    spectrum.clearPlot();
    placeSpectrum();
    showAudioDuration();
}

void snmDetailRecordController::showRecordTexts()
{
    const snmRecordModel& r = *recordModel_;
    lblDate_->setText(r.displayName());
    // Shows MIN when a minimum is stored, otherwise PEAK (0 when absent): minSound 32 gives "MIN
    // 32"; no minimum and peakSound 80 gives "PEAK 80".
    lblLeft_->setText(r.minSound ? QString::asprintf("MIN %li", long(*r.minSound)) : QString::asprintf("PEAK %li", long(r.peakSound.value_or(0))));
    lblMiddle_->setText(QString::asprintf("MAX %li", long(r.maxSound.value_or(0))));
    lblRight_->setText(QString::asprintf("AVG %li", long(r.avgSound.value_or(0))));
    // The same text goes to the bar's title view and to the controller's title.
    const QString title = titleText();
    lblTitle_->setText(title);
    setTitle(title);
}

// Looks the record up by its index in the reloaded list; a null item means it is no longer there.
void snmDetailRecordController::followListLoaded()
{
    if (!recordModel_)
        return;
    snmRecordsDataManager& records = snmRecordsDataManager::sharedInstance();
    if (std::shared_ptr<snmRecordModel> record = records.itemAtIndex(records.indexOfItem(*recordModel_))) {
        // The same files: only the texts can differ (the list's name or readings of it).
        recordModel_ = std::move(record);
        showRecordTexts();
        return;
    }
    // Another writer's list lacks it (deleted there): renaming it here would reach nothing.
    qCWarning(lcRecordDetails) << "The record shown is no longer listed; back to the list:" << recordModel_->fileName;
    // Playback is stopped and any presented alert (such as the rename prompt) is closed before the
    // message shows and the screen pops.
    stopPlaying();
    if (presentedViewController())
        dismissViewControllerAnimated(false);
    InformationMessage::show(Localization::localizedString(QStringLiteral("records.record_gone")));
    // Pops only when this screen is on top, so a screen pushed above it is not removed instead.
    if (NavigationController* navigation = navigationController(); navigation && navigation->topViewController() == this)
        navigation->popViewControllerAnimated(true);
}

void snmDetailRecordController::showAudioDuration()
{
    // Zero while the file is missing or still being completed, which makes the slider range 0..0
    // and blocks startPlaying.
    duration_ = RecordAudioDuration::seconds(fileUrl_);
    lblTime_->setText(RecordAudioCompletion::shared().lengthText(fileUrl_, duration_));
    // For example, 12.3456 s becomes int(12345.6) = 12345 slider units.
    slider_->setRange(0, int(duration_ * kDetailSliderSteps));
}

double snmDetailRecordController::fileDuration() const
{
    return duration_;
}

// Uses the record's name, then its last date formatted as "d MMMM y, HH:mm", and then "0" when
// neither exists.
QString snmDetailRecordController::titleText() const
{
    if (!recordModel_)
        return QString();
    if (!recordModel_->recordName.isEmpty())
        return recordModel_->recordName;
    const QString date = recordModel_->lastDate ? DateTemplateFormatter::format(*recordModel_->lastDate, QStringLiteral("d MMMM y, HH:mm"))
                                                : QString();
    return date.isEmpty() ? QStringLiteral("0") : date;
}

// The map shows only if a stored place lies within kDetailBoundSeconds of the record's save time;
// otherwise it stays hidden from loadView.
void snmDetailRecordController::updateView()
{
    loadViewIfNeeded();
    const QString title = titleText();
    snmRecordsLocationDataManager& places = snmRecordsLocationDataManager::sharedInstance();
    if (recordModel_ && places.itemsCount() > 0) {
        // A record without a save date is matched against the present moment.
        const QDateTime reference = recordModel_->saveDate.value_or(QDateTime::currentDateTime());
        if (const auto place = places.nearestLocation(reference, snmRecordsLocationDataManager::kDetailBoundSeconds)) {
            const MapCoordinate coordinate{place->placeLatitude(), place->placeLongitude()};
            mapView_->setRegion(coordinate, kDetailMapSpanMetres);
            mapView_->addPin({coordinate, title, QString()});
            mapView_->show();
        }
    }
    lblTitle_->setText(title);
    setTitle(title);
}

void snmDetailRecordController::changeName()
{
    if (!recordModel_)
        return;
    // The QPointer makes the alert's callback do nothing if this screen is deleted while the
    // prompt is still open.
    QPointer<snmDetailRecordController> self(this);
    presentViewController(RecordNameAlert::make(recordModel_->displayName(),
                                                [self](const QString& name) {
                                                    if (self)
                                                        self->renameRecordWithName(name);
                                                }),
                          true);
}

void snmDetailRecordController::renameRecordWithName(const QString& name)
{
    // When the list screen is gone, rvc_ is null: the new name is not stored anywhere, and only
    // the shown texts are refreshed.
    if (rvc_)
        rvc_->updateSelectedRecordWithNewName(name);
    // The list renamed this screen's record: the player row shows the new name too.
    if (recordModel_)
        showRecordTexts();
}

void snmDetailRecordController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // The session is set up for playback each time before the screen appears.
    AudioSessionService::sharedService().setupSessionForPlayback();
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false);
    placeSpectrum();
}

void snmDetailRecordController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    stopPlaying();
    NavigationController* navigation = navigationController();
    // A screen pushed on top keeps this one in the stack. Only leaving it for good (or having no
    // navigation controller) hands the spectrum its empty input again.
    const bool popped = !navigation || !navigation->viewControllers().contains(this);
    if (popped)
        snmSpectrum::sharedInstance().setInputFile(QString());
}

void snmDetailRecordController::stopStartPlayingRecord()
{
    snmEventTracer::addEvent(QStringLiteral("Details_Start/Stop_playing"));
    if (isPlaying_)
        stopPlaying();
    else
        startPlaying();
}

void snmDetailRecordController::startPlaying()
{
    // Written as !(duration_ > 0) so that zero, negative and NaN lengths all take this path.
    if (!(duration_ > 0)) {
        // A file cut short is completed on a worker thread (the length shows once it is); the
        // user is told that, or that its completion failed, or that the file is damaged or
        // gone, instead of nothing happening.
        qCWarning(lcRecordDetails) << "The record's audio cannot be played:" << fileUrl_;
        InformationMessage::show(RecordAudioCompletion::shared().unplayableReason(fileUrl_));
        return;
    }
    RecordGlyphs::showPlayStop(*btnPlayStop_, true, 37);
    snmSpectrum& spectrum = snmSpectrum::sharedInstance();
    // Resumes at the slider's fraction unless it is at its end or the range is empty: value 5000
    // of maximum 10000 starts at 50%; a value at its maximum restarts from 0.
    if (slider_->value() < slider_->maximum() && slider_->maximum() > 0) {
        spectrum.setCurrentPositionPercent(float(slider_->value()) / float(slider_->maximum()) * 100.0f);
    } else {
        spectrum.setCurrentPositionPercent(0);
        slider_->setValue(0);
    }
    spectrum.startAnimation(QString());
    isPlaying_ = true;
    timer_.start();
}

void snmDetailRecordController::updateTime()
{
    // Polls the spectrum for its playing position and mirrors it on the slider.
    const float percent = snmSpectrum::sharedInstance().getCurrentPositionPercent();
    slider_->setValue(int(slider_->maximum() * percent / 100.0f));
    // Counts as finished within 0.1 s of the end: with a maximum of 12345, any value of 12245 or
    // more snaps to the end and stops the timer.
    if (slider_->value() >= slider_->maximum() - 0.1 * kDetailSliderSteps) {
        RecordGlyphs::showPlayStop(*btnPlayStop_, false, 37);
        slider_->setValue(slider_->maximum());
        timer_.stop();
        isPlaying_ = false;
    }
}

void snmDetailRecordController::stopPlaying()
{
    // Before the view loads, the button is null, so nothing is touched.
    if (!isViewLoaded())
        return;
    RecordGlyphs::showPlayStop(*btnPlayStop_, false, 37);
    // stopAnimation is called only when playback was running; the glyph and the timer are reset in
    // every case.
    if (isPlaying_)
        snmSpectrum::sharedInstance().stopAnimation();
    isPlaying_ = false;
    timer_.stop();
}

void snmDetailRecordController::changeTime(int sliderValue)
{
    // Converts slider units to a percent: value 6000 of a 12 s file is 6 s, which gives 50%.
    // Nothing happens while the length is unknown.
    const double duration = fileDuration();
    if (duration > 0)
        snmSpectrum::sharedInstance().setCurrentPositionPercent(float(sliderValue / double(kDetailSliderSteps) / duration * 100.0));
}

QStringList snmDetailRecordController::shareChoices() const
{
    // A choice whose files are all missing would do nothing: it is not offered.
    QStringList choices;
    // The sheet lists choices in this order: audio, WAV, CSV.
    for (const QString& choice : {choiceAudio(), choiceWav(), choiceCsv()})
        if (!filesForChoice(choice).isEmpty())
            choices.append(choice);
    return choices;
}

QStringList snmDetailRecordController::filesForChoice(const QString& choice) const
{
    if (!recordModel_)
        return {};
    const snmRecordModel& record = *recordModel_;
    if (choice == choiceAudio())
        return existing({record.filePath(QStringLiteral(".caf"))});
    if (choice == choiceWav())
        return existing({record.filePath(QStringLiteral(".wav"))});
    // Any choice other than audio or WAV is treated as CSV: the plain, extended and
    // extended-logarithm files, whichever exist.
    return existing({record.filePath(QStringLiteral(".csv")), record.filePath(QStringLiteral("_extended.csv")),
                     record.filePath(QStringLiteral("_extended_logarithm.csv"))});
}

// Replaces the record's file-name prefix with its exported title: with fileName "rec1",
// "rec1_extended.csv" becomes title + "_extended.csv".
QStringList snmDetailRecordController::sharedFileNames(const QStringList& files) const
{
    if (!recordModel_)
        return {};
    const QString title = RecordsExport::fileTitle(*recordModel_);
    QStringList names;
    for (const QString& file : files)
        names.append(title + QFileInfo(file).fileName().mid(recordModel_->fileName.size()));
    return names;
}

void snmDetailRecordController::shareRecord()
{
    auto* sheet = new AlertController(Localization::localizedString(QStringLiteral("Export Type")), QString(),
                                      AlertController::Style::ActionSheet);
    QPointer<snmDetailRecordController> self(this);
    // Choices are worked out when the sheet opens; their files are checked again when one is
    // tapped.
    for (const QString& choice : shareChoices()) {
        sheet->addAction({choice, AlertAction::Style::Default, [self, choice](const AlertAction&) {
                              if (!self)
                                  return;
                              // The choice's label picks the analytics name and event; anything
                              // that is neither audio nor WAV counts as CSV.
                              const bool audio = choice == choiceAudio(), wav = choice == choiceWav();
                              const QString kind = audio ? QStringLiteral("Audio") : wav ? QStringLiteral("WAV") : QStringLiteral("CSV");
                              snmEventTracer::addEvent(audio ? QStringLiteral("Share_Caf") : wav ? QStringLiteral("Share_WAV")
                                                                                                 : QStringLiteral("Share_Csv"));
                              snmEventTracer::addAmplitudeEvent(QStringLiteral("Share one record"), {{QStringLiteral("result"), kind}});
                              const QStringList files = self->filesForChoice(choice);
                              if (files.isEmpty()) {
                                  qCWarning(lcRecordDetails) << "The record has no" << kind << "file to share";
                                  return;
                              }
                              // Shares the existing files under the names derived from the
                              // record's title.
                              ShareService::shared().share({files, choice, {}, self->sharedFileNames(files)}, self, {});
                          }});
    }
    // The cancel action has no handler; it only closes the sheet.
    sheet->addAction({Localization::localizedString(QStringLiteral("Cancel")), AlertAction::Style::Cancel, {}});
    presentViewController(sheet, true);
}
