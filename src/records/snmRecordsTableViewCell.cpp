/*
 * Builds and drives one row of the records list. The constructor styles the widgets and wires the
 * pan gesture, the Delete and Esc keys and the delete button. setupWithRecord fills the labels
 * from a record and sizes the slider to the audio's length. startPlaying and stopPlaying run a
 * RecordPlayer, which is opened only when first needed on the row's audio file. The play/stop
 * button only forwards to the delegate, which decides which row starts or stops. While playing, a
 * 70 ms timer moves the slider and stops playback at the end.
 */
#include "records/snmRecordsTableViewCell.h"

#include <QKeyEvent>
#include <QLoggingCategory>
#include <QSlider>

#include "platform/foundation/Localization.h"
#include "platform/views/InformationMessage.h"
#include "platform/views/KeyboardActivation.h"
#include "platform/views/PanGestureRecognizer.h"
#include "records/RecordAudioCompletion.h"
#include "records/RecordAudioDuration.h"
#include "ui/RecordGlyphs.h"
#include "records/RecordPlayer.h"
#include "records/snmRecordModel.h"
#include "ui/Button.h"
#include "ui/ColorPalette.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace {
constexpr quint32 kRowValueColour = 0xE8394A;
constexpr quint32 kRowTimeColour = 0x72727E;
constexpr int kTickMs = 70;
constexpr double kResumeStepSeconds = 1.0;
// Slider units per second, so the slider works in milliseconds: a position of 2.5 s is value 2500.
constexpr int kRowSliderSteps = 1000;
// Pixels a finished horizontal drag must exceed before it shows or hides the delete button.
constexpr double kSwipeDistance = 40;
constexpr int kDeleteButtonWidth = 88;

// %li takes a long, hence the cast. A missing value prints as 0: "MAX %li" with none gives "MAX
// 0".
QString valueText(const char* format, const std::optional<qint64>& value)
{
    return QString::asprintf(format, static_cast<long>(value.value_or(0)));
}

void setAccessibleValue(Label* label, const char* key, const std::optional<qint64>& value)
{
    // The accessible name is the localized label followed by the number, with 0 for a missing
    // value.
    label->setAccessibleName(QStringLiteral("%1 %2").arg(Localization::localizedString(QString::fromLatin1(key))).arg(value.value_or(0)));
}
}  // namespace

snmRecordsTableViewCell::snmRecordsTableViewCell(QWidget* parent)
    : TableViewCell(parent),
      btnPlayStop_(new Button(contentView())),
      lblDate_(new Label(contentView())),
      lblLeft_(new Label(contentView())),
      lblMiddle_(new Label(contentView())),
      lblRight_(new Label(contentView())),
      lblTime_(new Label(contentView())),
      timeIndicator_(new ImageView(contentView())),
      disclosure_(new ImageView(contentView())),
      slider_(new QSlider(Qt::Horizontal, contentView())),
      btnDelete_(new Button(this))
{
    btnDelete_->setTitle(Localization::localizedString(QStringLiteral("records.delete")));
    btnDelete_->setTitleColor(PaletteColor(QColor(Qt::white)));
    btnDelete_->setBackgroundColor(PaletteColor(ColorPalette::colorWithHex(kRowValueColour)));
    btnDelete_->hide();
    connect(btnDelete_, &QAbstractButton::clicked, this, &snmRecordsTableViewCell::deleteRequested);
    // Esc takes a revealed delete button away again, as a drag to the right does.
    KeyboardActivation::closeOnEscape(btnDelete_, [this] {
        setDeleteButtonShown(false);
        setFocus(Qt::TabFocusReason);
    });
    auto* swipe = new PanGestureRecognizer(this);
    connect(swipe, &GestureRecognizer::action, this, [this, swipe](GestureRecognizer*) {
        // Only the end of a pan counts. More than 40 px left shows the button, more than 40 px
        // right hides it, and anything in between leaves it as it was.
        if (swipe->state() != GestureRecognizer::State::Ended)
            return;
        const double dx = swipe->translationInView(this).x();
        if (dx < -kSwipeDistance)
            setDeleteButtonShown(true);
        else if (dx > kSwipeDistance)
            setDeleteButtonShown(false);
    });
    RecordGlyphs::showPlayStop(*btnPlayStop_, false, 37);
    connect(btnPlayStop_, &QAbstractButton::clicked, this, [this] {
        // The row does not start playback itself: the delegate gets the click and calls
        // startPlaying or stopPlaying, so it can stop another row first.
        if (delegate_)
            delegate_->startStopPlaying(this);
    });
    lblDate_->setFont(AppFonts::namedFont(QStringLiteral("GothamPro"), 16));
    lblDate_->setTextColor(ColorPalette::detailsText());
    for (Label* value : {lblLeft_, lblMiddle_, lblRight_}) {
        value->setFont(AppFonts::namedFont(QStringLiteral("HelveticaNeueCyr-Roman"), 11));
        value->setTextColor(PaletteColor(ColorPalette::colorWithHex(kRowValueColour)));
    }
    lblRight_->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTime_->setFont(AppFonts::namedFont(QStringLiteral("GothamPro"), 16));
    lblTime_->setTextColor(PaletteColor(ColorPalette::colorWithHex(kRowTimeColour)));
    lblTime_->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    timeIndicator_->setImage(RecordGlyphs::glyph(RecordGlyphs::kTime, 16, QColor::fromRgb(kRowTimeColour)));
    disclosure_->setImage(RecordGlyphs::glyph(RecordGlyphs::kDisclosure, 21, QColor::fromRgb(kRowTimeColour)));
    // An empty range until setupWithRecord knows the audio's length.
    slider_->setRange(0, 0);
    slider_->setStyleSheet(QStringLiteral("QSlider::groove:horizontal { height: 3px; background: #494952; }"
                                          "QSlider::sub-page:horizontal { background: #E8394A; }"
                                          "QSlider::handle:horizontal { width: 14px; margin: -6px 0; border-radius: 7px;"
                                          " background: #E8394A; }"));
    slider_->hide();
    // Arrow keys move the position a second at a time, Page Up and Down ten.
    slider_->setSingleStep(kRowSliderSteps);
    slider_->setPageStep(10 * kRowSliderSteps);
    KeyboardActivation::installOnSlider(slider_);
    // Only user drags seek. The timer's setValue calls do not emit sliderMoved, so playback is not
    // re-seeked by its own progress.
    connect(slider_, &QSlider::sliderMoved, this, [this](int value) {
        if (RecordPlayer* player = openPlayer())
            player->setCurrentTime(value / double(kRowSliderSteps));
    });
    timer_.setInterval(kTickMs);
    connect(&timer_, &QTimer::timeout, this, &snmRecordsTableViewCell::updateTime);
}

snmRecordsTableViewCell::~snmRecordsTableViewCell() = default;

void snmRecordsTableViewCell::setupWithRecord(const snmRecordModel& record, const IndexPath& indexPath)
{
    indexPath_ = indexPath;
    lblDate_->setText(record.displayName());
    if (record.minSound) {
        lblLeft_->setText(valueText("MIN %li", record.minSound));
        setAccessibleValue(lblLeft_, "main.accessibility.min", record.minSound);
    } else {
        lblLeft_->setText(valueText("PEAK %li", record.peakSound));
    }
    lblMiddle_->setText(valueText("MAX %li", record.maxSound));
    setAccessibleValue(lblMiddle_, "main.accessibility.max", record.maxSound);
    lblRight_->setText(valueText("AVG %li", record.avgSound));
    setAccessibleValue(lblRight_, "main.accessibility.average", record.avgSound);
    // Which of a record's averages this is (the list's note says the same above the rows).
    const QString averageNote = Localization::localizedString(QStringLiteral("records.average_note"));
    lblRight_->setAccessibleDescription(averageNote);
    lblRight_->setToolTip(averageNote);

    // The audio is opened only to be played: a list of many records must not hold a file each.
    audioPath_ = record.filePath(QStringLiteral(".caf"));
    // Dropping the player here releases the previous record's file when the row is set up again. A
    // new player opens only in openPlayer.
    player_.reset();
    const double duration = RecordAudioDuration::seconds(audioPath_);
    lblTime_->setText(RecordAudioCompletion::shared().lengthText(audioPath_, duration));
    lblTime_->setAccessibleName(QStringLiteral("%1 %2").arg(Localization::localizedString(QStringLiteral("accessibility.records.duration")),
                                                            lblTime_->text()));
    // 12.345 s gives a range of 0 to 12345. Any fraction of a millisecond is truncated away.
    slider_->setRange(0, int(duration * kRowSliderSteps));
}

void snmRecordsTableViewCell::resizeEvent(QResizeEvent* event)
{
    TableViewCell::resizeEvent(event);
    const int w = width();
    btnPlayStop_->setGeometry(14, 15, 37, 37);
    lblDate_->setGeometry(60, 7, w - 175, 28);
    lblTime_->setGeometry(w - 150, 7, 110, 28);
    // The time glyph sits left of where the right-aligned text begins: the label's right edge (w -
    // 40), minus the text's width, minus the 16 px glyph and a 6 px gap.
    timeIndicator_->setGeometry(w - 150 + 110 - lblTime_->fontMetrics().horizontalAdvance(lblTime_->text()) - 22, 13, 16, 16);
    // The three values share the width less 110 px. The right one is placed to end 50 px from the
    // row's edge.
    const int valueWidth = (w - 110) / 3;
    lblLeft_->setGeometry(60, 40, valueWidth, 13);
    lblMiddle_->setGeometry(60 + valueWidth, 40, valueWidth, 13);
    lblRight_->setGeometry(w - 50 - valueWidth, 40, valueWidth, 13);
    disclosure_->setGeometry(w - 28, 22, 12, 21);
    slider_->setGeometry(60, 58, w - 110, 20);
    // The delete button spans the full row height at the right edge, covering the time and
    // disclosure when shown.
    btnDelete_->setGeometry(w - kDeleteButtonWidth, 0, kDeleteButtonWidth, height());
}

void snmRecordsTableViewCell::keyPressEvent(QKeyEvent* event)
{
    // Delete on the row does what a drag to the left does: it reveals the delete button, which
    // then takes the focus, so a second key (Space, Return) confirms.
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) && event->modifiers() == Qt::NoModifier) {
        setDeleteButtonShown(true);
        btnDelete_->setFocus(Qt::TabFocusReason);
        return;
    }
    TableViewCell::keyPressEvent(event);
}

void snmRecordsTableViewCell::setDeleteButtonShown(bool shown)
{
    btnDelete_->setVisible(shown);
    // Raising puts it above the contentView children it overlaps.
    if (shown)
        btnDelete_->raise();
}

RecordPlayer* snmRecordsTableViewCell::openPlayer()
{
    // No player is opened for an empty path, so callers get null then.
    if (!player_ && !audioPath_.isEmpty())
        player_ = std::make_unique<RecordPlayer>(audioPath_);
    return player_.get();
}

void snmRecordsTableViewCell::startPlaying()
{
    // Audio still waiting for completion, or whose completion failed, is not played. The message
    // gives the reason instead.
    if (RecordAudioCompletion::shared().isWaiting(audioPath_) || RecordAudioCompletion::shared().hasFailed(audioPath_)) {
        // Cut short: it plays once its completion on a worker is done (the list reloads then).
        InformationMessage::show(RecordAudioCompletion::shared().unplayableReason(audioPath_));
        return;
    }
    // A failed open or play leaves the button, slider and timer as they were.
    if (!openPlayer() || !player_->play())
        return;
    RecordGlyphs::showPlayStop(*btnPlayStop_, true, 37);
    // The slider starts at the player's present position, which after an earlier stop is 1 s past
    // where it stopped.
    slider_->setValue(int(player_->currentTime() * kRowSliderSteps));
    slider_->show();
    isPlaying_ = true;
    timer_.start();
}

void snmRecordsTableViewCell::stopPlaying()
{
    // The glyph, flag and timer are reset even when no player was ever opened.
    RecordGlyphs::showPlayStop(*btnPlayStop_, false, 37);
    if (player_) {
        player_->stop();
        player_->setCurrentTime(player_->currentTime() + kResumeStepSeconds);
    }
    isPlaying_ = false;
    timer_.stop();
}

void snmRecordsTableViewCell::setSliderHidden(bool hidden)
{
    // Only the slider's visibility changes; playback goes on.
    slider_->setVisible(!hidden);
}

void snmRecordsTableViewCell::updateTime()
{
    if (!player_)
        return;
    slider_->setValue(int(player_->currentTime() * kRowSliderSteps));
    // Playback ends when the player reports it finished, or when the slider reaches its maximum
    // (the length truncated to milliseconds).
    if (player_->finished() || slider_->value() >= slider_->maximum())
        stopPlaying();
}
