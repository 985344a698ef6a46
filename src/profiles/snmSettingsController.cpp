/*
 * Runs the legacy global calibration screen. viewDidLoad reads the stored offset, clamps it into
 * the slider's range and connects the controls. Both slider drags and the plus and minus buttons
 * end in snmRecorder::setGlobalCoef with the offset truncated toward zero. While the screen is
 * visible, a single process-wide timer polls the recorder every kReadingsIntervalMs and copies its
 * max, peak and average values into the three reading labels. All positions are computed by hand
 * in viewDidLayoutSubviews.
 */
#include "profiles/snmSettingsController.h"

#include <QSlider>
#include <QTimer>

#include <cmath>

#include "services/Localised.h"
#include "engine/recorder/snmRecorder.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/views/ProcessWide.h"
#include "profiles/snmCalibrationHelpController.h"
#include "ui/Button.h"
#include "ui/ColorPalette.h"
#include "ui/Fonts.h"
#include "ui/Label.h"
#include "ui/RefreshColorScheme.h"

namespace {

const QString kGlobalCoefKey = QStringLiteral("globalCalibrationCoef");
// The offset labels appear only once the slider is past ±0.99 dB; between those values neither
// label is shown.
constexpr double kShownOffsetThreshold = 0.99;

// The screen's readings timer: one per process, as the screen is shown at most once at a time.
QPointer<QTimer>& measuringTimer()
{
    // QPointer resets itself to null when the timer it holds is destroyed, for example along with
    // its parent controller, so a later delete of the stored pointer is harmless.
    static ProcessWide<QPointer<QTimer>> timer;
    return timer.get();
}

Label* makeReading(QWidget* parent, double size)
{
    auto* label = new Label(parent);
    label->setFont(AppFonts::namedFont(QStringLiteral("GothamPro-Medium"), size));
    label->setTextColor(ColorPalette::detailsText());
    label->setTextAlignment(Qt::AlignCenter);
    return label;
}

Button* makeRoundButton(QWidget* parent, const QString& title)
{
    auto* button = new Button(parent);
    button->setTitle(title);
    button->setTitleFont(AppFonts::namedFont(QStringLiteral("GothamPro"), 24));
    button->setTitleColor(ColorPalette::detailsText());
    button->setBackgroundColor(ColorPalette::accentBackground());
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace

snmSettingsController::snmSettingsController(QObject* parent) : ViewController(parent) {}

void snmSettingsController::loadView()
{
    auto* root = new QWidget;
    RefreshColorScheme::setBackgroundColor(root, ColorPalette::defaultBackground());
    // Captions are stored in column order, max, current and average, which is the order
    // viewDidLayoutSubviews relies on to place them.
    const QStringList captionKeys{QStringLiteral("calibration.max"), QStringLiteral("calibration.current"),
                                  QStringLiteral("calibration.avg")};
    for (const QString& key : captionKeys) {
        auto* caption = new Label(root);
        caption->setFont(AppFonts::namedFont(QStringLiteral("GothamPro"), 12));
        caption->setTextColor(ColorPalette::minorText());
        caption->setTextAlignment(Qt::AlignCenter);
        caption->setText(localised(key));
        captions_.append(caption);
    }
    lblMaxValue_ = makeReading(root, 28);
    lblCurrent_ = makeReading(root, 44);
    lblAvgValue_ = makeReading(root, 28);
    for (Label* reading : {lblMaxValue_, lblCurrent_, lblAvgValue_})
        reading->setText(QStringLiteral("0"));

    viewForSlider_ = new QWidget(root);
    slider_ = new QSlider(Qt::Horizontal, viewForSlider_);
    slider_->setStyleSheet(QStringLiteral(
        "QSlider::groove:horizontal { height: 4px; background: black; border-radius: 2px; }"
        "QSlider::handle:horizontal { background: #E13D4B; width: 24px; margin: -10px 0; border-radius: 12px; }"));
    lblLeftOffset_ = makeReading(root, 20);
    lblRightOffset_ = makeReading(root, 20);
    btnMinus_ = makeRoundButton(root, QStringLiteral("−"));
    btnPlus_ = makeRoundButton(root, QStringLiteral("+"));
    // Unlike the other controls, this button is created without a parent; viewDidLoad places it in
    // the navigation bar.
    btnInfo_ = new Button;
    btnInfo_->setTitle(QStringLiteral("i"));
    btnInfo_->setTitleFont(AppFonts::namedFont(QStringLiteral("GothamPro-Medium"), 18));
    btnInfo_->setTitleColor(PaletteColor::named(QStringLiteral("brandRed")));  // as the bar items of the profiles list
    btnInfo_->setFixedSize(44, 44);
    btnInfo_->setCursor(Qt::PointingHandCursor);
    setView(root);
}

void snmSettingsController::viewDidLoad()
{
    ViewController::viewDidLoad();
    setTitle(localised(QStringLiteral("calibration.title")));
    navigationItem().setRightBarButtonWidget(btnInfo_);
    connect(btnInfo_, &QAbstractButton::pressed, this, &snmSettingsController::showInfoAboutCalibration);
    // The range is in hundredths of a decibel. Example: -20 ... 20 dB becomes -2000 ... 2000
    // slider steps.
    slider_->setRange(kMinOffsetDb * kSliderStepsPerDb, kMaxOffsetDb * kSliderStepsPerDb);
    const int stored = static_cast<int>(UserDefaults::standard().integerForKey(kGlobalCoefKey));
    // A stored value outside the range is clamped before it is scaled, so the slider always starts
    // at a valid position.
    slider_->setValue(std::clamp(stored, kMinOffsetDb, kMaxOffsetDb) * kSliderStepsPerDb);
    // Connected only after the initial setValue, so loading the screen does not call
    // sliderValueChanged and does not push a value to the recorder.
    connect(slider_, &QSlider::valueChanged, this, &snmSettingsController::sliderValueChanged);
    connect(btnPlus_, &QAbstractButton::clicked, this, &snmSettingsController::increaseCalibrationCoef);
    connect(btnMinus_, &QAbstractButton::clicked, this, &snmSettingsController::decreaseCalibrationCoef);

    // The initial labels come from the stored whole-dB value: a negative value goes on the left, a
    // positive one on the right, and zero shows neither.
    lblLeftOffset_->hide();
    lblRightOffset_->hide();
    if (stored < 0) {
        lblLeftOffset_->setText(QString::number(stored));
        lblLeftOffset_->show();
    } else if (stored > 0) {
        lblRightOffset_->setText(QString::number(stored));
        lblRightOffset_->show();
    }
}

void snmSettingsController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // Any timer left by a previous instance is deleted first, so only one timer ever polls. The
    // new timer is parented to this controller, so it is destroyed along with it.
    delete measuringTimer();
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &snmSettingsController::measureDBSettings);
    timer->start(kReadingsIntervalMs);
    measuringTimer() = timer;
}

void snmSettingsController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    // Polling stops while the screen is hidden, and the pointer is cleared so viewWillAppear
    // always starts a fresh timer.
    delete measuringTimer();
    measuringTimer() = nullptr;
}

double snmSettingsController::sliderValue() const
{
    return double(slider_->value()) / kSliderStepsPerDb;
}

void snmSettingsController::measureDBSettings()
{
    snmRecorder& recorder = snmRecorder::sharedInstance();
    // When no measurement is running, the labels keep the last readings they showed.
    if (!recorder.isActive())
        return;
    const QVariantMap readings = recorder.getReadings();
    lblMaxValue_->setText(readings.value(QStringLiteral("max")).toString());
    lblCurrent_->setText(readings.value(QStringLiteral("peak")).toString());
    lblAvgValue_->setText(readings.value(QStringLiteral("avg")).toString());
}

void snmSettingsController::sliderValueChanged()
{
    const double value = sliderValue();
    // std::trunc rounds toward zero, so -3.75 becomes -3 and 3.75 becomes 3; the applied offset is
    // never larger in magnitude than the slider value.
    const int offset = static_cast<int>(std::trunc(value));
    snmRecorder::sharedInstance().setGlobalCoef(offset);
    lblLeftOffset_->setVisible(value < -kShownOffsetThreshold);
    lblRightOffset_->setVisible(value > kShownOffsetThreshold);
    // Example: a value of -2.40 applies -2 and the left label shows "2"; a value of 0.50 applies 0
    // and both labels are hidden.
    if (value < -kShownOffsetThreshold)
        lblLeftOffset_->setText(QString::number(std::abs(offset)));
    else if (value > kShownOffsetThreshold)
        lblRightOffset_->setText(QString::number(offset));
}

void snmSettingsController::stepSlider(int deltaDb)
{
    // The blocker suppresses valueChanged for this scope, so sliderValueChanged does not run and
    // the recorder is updated directly below. QSlider clamps the new value to its range. Example:
    // 3.75 dB plus 1 gives 475 steps, which applies 4.
    const QSignalBlocker quiet(slider_);  // the buttons leave the offset labels as they are
    slider_->setValue(slider_->value() + deltaDb * kSliderStepsPerDb);
    snmRecorder::sharedInstance().setGlobalCoef(static_cast<int>(std::trunc(sliderValue())));
}

void snmSettingsController::increaseCalibrationCoef()
{
    stepSlider(1);
}

void snmSettingsController::decreaseCalibrationCoef()
{
    stepSlider(-1);
}

void snmSettingsController::showInfoAboutCalibration()
{
    // A new help page is built and presented, animated, on each press.
    presentViewController(new snmCalibrationHelpController, true);
}

void snmSettingsController::viewDidLayoutSubviews()
{
    ViewController::viewDidLayoutSubviews();
    const int w = view()->width();
    // The width is split into three equal columns for max, current and average; the larger current
    // reading starts 4 px higher. Example: w = 375 gives columns 125 px wide.
    const int column = w / 3;
    const int readingsTop = 40;
    for (int i = 0; i < captions_.size(); ++i)
        captions_[i]->setGeometry(i * column, readingsTop, column, 18);
    lblMaxValue_->setGeometry(0, readingsTop + 24, column, 48);
    lblCurrent_->setGeometry(column, readingsTop + 20, column, 56);
    lblAvgValue_->setGeometry(2 * column, readingsTop + 24, column, 48);
    // The slider band sits 140 px below the readings, with the offset labels 40 px above it at the
    // left and right edges.
    const int sliderTop = readingsTop + 140;
    lblLeftOffset_->setGeometry(16, sliderTop - 40, 60, 32);
    lblRightOffset_->setGeometry(w - 76, sliderTop - 40, 60, 32);
    viewForSlider_->setGeometry(16, sliderTop, w - 32, 44);
    slider_->setGeometry(0, 0, w - 32, 44);
    const int buttonsTop = sliderTop + 72;
    // The two 56 px buttons sit on either side of the centre line with a 40 px gap between them.
    btnMinus_->setGeometry(w / 2 - 76, buttonsTop, 56, 56);
    btnPlus_->setGeometry(w / 2 + 20, buttonsTop, 56, 56);
}
