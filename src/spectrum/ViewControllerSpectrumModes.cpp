// The analyser's modes, their stored options, the option lists and what each pick does.
#include <QTimer>

#include "platform/device/DeviceProfile.h"
#include "services/StoredSettingDefaults.h"
#include "services/snmEventTracer.h"
#include "spectrumview/UISpectrumView.h"
#include "spectrumview/snmSpectrum.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/UserDefaults.h"
#include "shell/FeatureScreens.h"
#include "shell/InputProfileScreens.h"
#include "spectrum/AnalyserScreenView.h"
#include "shell/DbMeasurePopupDataManager.h"
#include "spectrum/SpectrogramPalettes.h"
#include "spectrum/SpectrumOptionPopupDataManagers.h"
#include "spectrumview/SpectrumOverlayView.h"
#include "shell/SpectrumSizePopupDataManagers.h"
#include "spectrum/ViewControllerSpectrum.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/PopupTableTapAnywhereView.h"  // PopupTableView.h needs it whole
#include "ui/PopupTableView.h"
#include "ui/UIButtonWithTwoLabels.h"
#include "ui/UILabelWithMargin.h"

namespace {

// Delay, in milliseconds, between restoring the octave mode and calling startDraw().
constexpr int kStartDrawDelayMs = 330;
// Settings key holding the active mode as "fft", "sonogram" or "octave". The option-list openers
// read it to choose a list, and any other value gets the FFT-mode lists.
constexpr auto kCurrentType = "CURRENT_TYPE";
// The FFT and octave modes keep separate frame sizes under these two keys. storedFrameSize also
// compares against kOctaveFftSize to choose the device default.
constexpr auto kFftSize = "FFT_FFT_SIZE";
constexpr auto kOctaveFftSize = "OCTAVE_FFT_SIZE";

UserDefaults& store()
{
    return UserDefaults::standard();
}

// Every caller compares the result against known values and takes its fallback branch for anything
// unmatched.
QString stored(const char* key)
{
    return store().stringForKey(QString::fromLatin1(key));
}

// Each write is followed by synchronize(), so a pick is pushed to the store as soon as it is made.
void storeString(const QString& value, const char* key)
{
    store().setString(value, QString::fromLatin1(key));
    store().synchronize();
}

QString localisedText(const QString& key)
{
    return Localization::localizedString(key);
}

// Links a stored window name, which is also the localisation key of the button title, to its
// MathParams window and the tracer event sent when it is picked.
struct WindowChoice {
    const char* name;
    MathParams::Window window;
    const char* event;
};

// The windows by stored name, with the event their pick reports.
const WindowChoice kWindows[] = {
    {"Hanning", MathParams::Hann, "Window_Haning"},     {"Hamming", MathParams::Hamming, "Window_Hamming"},
    {"Cosine", MathParams::Sine, "Window_Cosine"},      {"Lanczos", MathParams::ShiftedSinc, "Window_Lanczos"},
    {"Blackman", MathParams::BlackmanHarris, "Window_Blackman"}, {"Rectangle", MathParams::Rectangle, "Windows_Retangle"},
};

// Exact, case-sensitive search of kWindows. It returns nullptr for anything else; the restores
// then leave the window unchanged and applyWindowPick uses Rectangle.
const WindowChoice* windowNamed(const QString& name)
{
    for (const WindowChoice& choice : kWindows) {
        if (name == QLatin1String(choice.name))
            return &choice;
    }
    return nullptr;
}

// One FFT peak option: the stored value, the three snmSpectrum flags it sets, the title's
// localisation key and its tracer event.
struct PeaksChoice {
    const char* value;
    bool holdMaximum;
    bool holdMinimum;
    bool fill;
    const char* title;
    const char* event;
};

// The FFT plot's peak options; the last row is the fallback for any other value.
const PeaksChoice kFftPeaks[] = {
    {"Max", true, false, true, "Max", "Spectrum_Peaks_Max"},
    {"MaxMin", true, true, true, "Max + Min", "Spectrum_Peaks_MaxMin"},
    {"Line", false, false, false, "Line", "Spectrum_Peaks_Line"},
    {"Off", false, false, true, "Off", "Spectrum_Peaks_Off"},
};

// Always returns a row. For example, "MaxMin" sets both holds and fill, "Line" clears all three,
// and an unknown or unset value gets "Off", which holds nothing but keeps fill on.
const PeaksChoice& fftPeaksFor(const QString& value)
{
    for (const PeaksChoice& choice : kFftPeaks) {
        if (value == QLatin1String(choice.value))
            return choice;
    }
    return kFftPeaks[3];
}

// One octave fraction: the stored value, the scale type given to snmSpectrum and the overlay, the
// title key and the event. Scale types 2 to 4 sit beside the FFT scale's 0 (linear) and 1
// (logarithmic).
struct OctaveChoice {
    const char* value;
    int scaleType;
    const char* title;
    const char* event;
};

const OctaveChoice kOctaveFull{"octaveFull", 2, "Full", "Spectrum_Octave_full"};
const OctaveChoice kOctaveThird{"octave3", 3, "1/3", "Spectrum_Octave_3"};
const OctaveChoice kOctaveSixth{"octave6", 4, "1/6", "Spectrum_Octave_6"};

}  // namespace

// Reads a stored frame size as an integer. For a key never written, it uses the device default;
// only the exact kOctaveFftSize text gets the octave default, and any other key gets the FFT one.
int ViewControllerSpectrum::storedFrameSize(const char* key)
{
    const QVariant value = store().objectForKey(QString::fromLatin1(key));
    if (value.isValid())
        return int(value.toLongLong());
    // A missing size is the launch default, never 0.
    const DeviceProfile& device = DeviceProfile::current();
    return int(qstrcmp(key, kOctaveFftSize) == 0 ? StoredSettingDefaults::defaultOctaveFftSize(device)
                                                  : StoredSettingDefaults::defaultFftSize(device));
}

// Changes only the frame size in the shared spectrum's math params and keeps the rest. The button
// title shows the stored value for key, so callers store the size first.
void ViewControllerSpectrum::setFrameSize(const char* key, int size)
{
    snmSpectrum& spectrum = snmSpectrum::sharedInstance();
    MathParams params = spectrum.mathParams();
    params.frameSize = size;
    spectrum.setMathParams(params);
    btnFFT()->setTitle1(localisedText(QStringLiteral("FFT SIZE")), QString::number(storedFrameSize(key)));
}

// The spectrograph hides these readout and control views; the FFT and octave modes show them.
void ViewControllerSpectrum::setModeViewsVisible(bool visible)
{
    for (QWidget* view : std::initializer_list<QWidget*>{lblFloatingLeft(), lblFloatingRight(), btnHelp(), btnAim(), btnMaximizer()})
        view->setVisible(visible);
    updateHelpBadge();
    lblNote()->setVisible(visible);  // the note belongs to the peak readout
    // The input plank hangs under the maximise button.
    if (CurrentInputPlank* plank = vInputPlank())
        plank->setSuppressed(!visible);
}

// ---- Switching modes ---------------------------------------------------------------------------

void ViewControllerSpectrum::switchToFFTMode()
{
    // The mode is stored before the restore, so the option lists opened later see "fft". The
    // overlay is then refreshed for the current weighting.
    storeString(QStringLiteral("fft"), kCurrentType);
    initWithFFTSavedValues();
    updateSpectrumOverlayWithWeighting(currentWeighting());
}

void ViewControllerSpectrum::switchToSpectrographMode()
{
    storeString(QStringLiteral("sonogram"), kCurrentType);
    initWithSpectrographSavedValues();
    updateSpectrumOverlayWithWeighting(currentWeighting());
}

void ViewControllerSpectrum::switchToOctaveMode()
{
    storeString(QStringLiteral("octave"), kCurrentType);
    initWithOctaveSavedValues();
    updateSpectrumOverlayWithWeighting(currentWeighting());
}

// ---- Restoring modes ---------------------------------------------------------------------------

void ViewControllerSpectrum::initWithFFTSavedValues()
{
    snmSpectrum& spectrum = snmSpectrum::sharedInstance();
    // Clears the spline flag and graph type 1, which the octave line and bar plots may have left
    // set, before entering graph mode.
    spectrum.setNeedSpline(false);
    spectrum.setGraphType(0);
    setModeViewsVisible(true);
    spectrum.setGraphMode();

    // Without a recognised stored window, the math params and the window title keep their earlier
    // values, but the FFT size title below is still refreshed.
    if (const WindowChoice* window = windowNamed(stored("FFT_WINDOW"))) {
        spectrum.setMathParams(MathParams{window->window, storedFrameSize(kFftSize)});
        btnGraph()->setTitle1(localisedText(QStringLiteral("WINDOW")), localisedText(QString::fromLatin1(window->name)));
    }
    btnFFT()->setTitle1(localisedText(QStringLiteral("FFT SIZE")), QString::number(storedFrameSize(kFftSize)));

    // The stored peak value sets both holds and the fill together; see fftPeaksFor for the
    // fallback.
    const PeaksChoice& peaks = fftPeaksFor(stored("FFT_HOLD_PEAKS"));
    spectrum.setHoldMaximus(peaks.holdMaximum);
    spectrum.setHoldMinimus(peaks.holdMinimum);
    spectrum.setNeedFill(peaks.fill);
    btnHold()->setTitle1(localisedText(QStringLiteral("PEAKS")), localisedText(QString::fromLatin1(peaks.title)));

    // Any value but "linear", an unset one included, gives the logarithmic scale type 1.
    const bool linear = stored("FFT_SCALE") == QLatin1String("linear");
    spectrum.setScaleType(linear ? 0 : 1);
    btnOctaves()->setTitle1(localisedText(QStringLiteral("SCALE")), localisedText(linear ? QStringLiteral("Linear") : QStringLiteral("Logarithm")));
    // The overlay is optional here. When present, it must use the same frequency axis as the plot
    // for the curves to line up.
    if (spectrumViewOverlay())
        spectrumViewOverlay()->setScaleType(spectrum.scaleType());
}

void ViewControllerSpectrum::initWithOctaveSavedValues()
{
    snmSpectrum& spectrum = snmSpectrum::sharedInstance();
    // Drawing is switched off first; startDraw() runs at the end of this method, after
    // kStartDrawDelayMs.
    spectrum.spectrumView()->setNeedDrawPlot(false);
    setModeViewsVisible(true);
    // Octave mode never holds minimums and always fills, whatever the FFT peak option was.
    spectrum.setHoldMinimus(false);
    spectrum.setNeedFill(true);
    spectrum.setGraphMode();
    // Octave analysis always uses the rectangle window with its own stored frame size.
    spectrum.setMathParams(MathParams{MathParams::Rectangle, storedFrameSize(kOctaveFftSize)});
    setSavedPlotType();
    btnFFT()->setTitle1(localisedText(QStringLiteral("FFT SIZE")), QString::number(storedFrameSize(kOctaveFftSize)));
    setSavedHoldMaximus();

    // "octave3" and "octave6" select their fractions; anything else, an unset value included,
    // restores full octaves (scale type 2).
    const QString fraction = stored("OCTAVE_TYPE");
    const OctaveChoice& choice = fraction == QLatin1String("octave3")   ? kOctaveThird
                                 : fraction == QLatin1String("octave6") ? kOctaveSixth
                                                                        : kOctaveFull;
    spectrum.setScaleType(choice.scaleType);
    btnOctaves()->setTitle1(localisedText(QStringLiteral("OCTAVE")), localisedText(QString::fromLatin1(choice.title)));
    if (spectrumViewOverlay())
        spectrumViewOverlay()->setScaleType(spectrum.scaleType());
    // The timer's context argument and the QPointer check both keep startDraw() from running on a
    // destroyed controller.
    QPointer<ViewControllerSpectrum> self(this);
    QTimer::singleShot(kStartDrawDelayMs, this, [self] {
        if (self)
            self->startDraw();
    });
}

void ViewControllerSpectrum::setSavedPlotType()
{
    snmSpectrum& spectrum = snmSpectrum::sharedInstance();
    // Only "bars" selects graph type 1. Anything else is a line (type 0) with the spline on. Bars
    // leave the spline flag as it was.
    const bool bars = stored("OCTAVE_GRAPH_TYPE") == QLatin1String("bars");
    spectrum.setGraphType(bars ? 1 : 0);
    if (!bars)
        spectrum.setNeedSpline(true);
    btnGraph()->setTitle1(localisedText(QStringLiteral("GRAPH")), localisedText(bars ? QStringLiteral("Bars") : QStringLiteral("Line")));
}

void ViewControllerSpectrum::setSavedHoldMaximus()
{
    // Only the exact value "Hold" holds maximums; anything else shows Off.
    const bool hold = stored("OCTAVE_HOLD_PEAKS") == QLatin1String("Hold");
    snmSpectrum::sharedInstance().setHoldMaximus(hold);
    btnHold()->setTitle1(localisedText(QStringLiteral("PEAKS")), localisedText(hold ? QStringLiteral("Hold") : QStringLiteral("Off")));
}

void ViewControllerSpectrum::initWithSpectrographSavedValues()
{
    // Also stores the mode, so every path into this restore leaves the store saying "sonogram".
    storeString(QStringLiteral("sonogram"), kCurrentType);
    snmSpectrum& spectrum = snmSpectrum::sharedInstance();
    spectrum.setSonogramMode(QSizeF(0, 0));
    setModeViewsVisible(false);
    // Hides two more readouts beyond setModeViewsVisible.
    lblCurrentReadings()->hide();
    lblMaxMin()->hide();

    // In this mode the peaks button serves as the palette button. "bw" and "lava" are matched, and
    // any other value gives heat.
    const QString palette = stored("SPECTROGRAM_PALETTE");
    if (palette == QLatin1String("bw")) {
        spectrum.setSonogramColors(SpectrogramPalettes::getBWSonogramColors());
        btnHold()->setTitle1(localisedText(QStringLiteral("PALETTE")), localisedText(QStringLiteral("B&W")));
    } else if (palette == QLatin1String("lava")) {
        spectrum.setSonogramColors(SpectrogramPalettes::getLavaSonogramColors());
        btnHold()->setTitle1(localisedText(QStringLiteral("PALETTE")), localisedText(QStringLiteral("Lava")));
    } else {
        spectrum.setSonogramColors(SpectrogramPalettes::getHeatSonogramColors());
        btnHold()->setTitle1(localisedText(QStringLiteral("PALETTE")), localisedText(QStringLiteral("Heat")));
    }
    // The spectrograph reads the same window, scale and frame-size keys as the FFT mode, so a
    // change in either mode carries over to the other.
    if (const WindowChoice* window = windowNamed(stored("FFT_WINDOW"))) {
        spectrum.setMathParams(MathParams{window->window, storedFrameSize(kFftSize)});
        btnGraph()->setTitle1(localisedText(QStringLiteral("WINDOW")), localisedText(QString::fromLatin1(window->name)));
    }
    const bool linear = stored("FFT_SCALE") == QLatin1String("linear");
    spectrum.setScaleType(linear ? 0 : 1);
    btnOctaves()->setTitle1(localisedText(QStringLiteral("SCALE")), localisedText(linear ? QStringLiteral("Linear") : QStringLiteral("Logarithm")));
    btnFFT()->setTitle1(localisedText(QStringLiteral("FFT SIZE")), QString::number(storedFrameSize(kFftSize)));
}

// ---- Option lists ------------------------------------------------------------------------------

void ViewControllerSpectrum::showOptionList(QWidget* anchor, std::shared_ptr<PopupDataManager> list, double widthMultiplier)
{
    // The four option buttons stay usable while the list is open. This controller becomes the
    // delegate so that picks reach popupTableView(); if no popup comes back, nothing is wired.
    const QList<QWidget*> passThrough = {btnGraph(), btnOctaves(), btnFFT(), btnHold()};
    PopupTableView* popup = PopupTableView::showInViewController(this, anchor, widthMultiplier, PopupInsets{0, 0, 8, 0}, true,
                                                                std::move(list), passThrough);
    if (popup)
        popup->setDelegate(this);
}

void ViewControllerSpectrum::changeGraphType()
{
    const QString mode = stored(kCurrentType);
    // Octave mode offers line or bars; the FFT and sonogram modes offer windows.
    if (mode == QLatin1String("octave"))
        showOptionList(btnGraph(), std::make_shared<SpectrumGraphPopupDataManager>(), 1.0);
    else
        showOptionList(btnGraph(), std::make_shared<SpectrumWindowsPopupDataManager>(), 1.0);
}

void ViewControllerSpectrum::changeOctaveMode()
{
    // The octave fraction list is half the anchor width; the others are full width.
    if (stored(kCurrentType) == QLatin1String("octave"))
        showOptionList(btnOctaves(), std::make_shared<SpectrumOctavePopupDataManager>(), 0.5);
    else
        showOptionList(btnOctaves(), std::make_shared<SpectrumScalePopupDataManager>(), 1.0);
}

void ViewControllerSpectrum::changeFFTSize()
{
    // Separate size lists let the pick handler tell which frame-size key to write.
    if (stored(kCurrentType) == QLatin1String("octave"))
        showOptionList(btnFFT(), std::make_shared<SpectrumOctaveFFTPopupDataManager>(), 1.0);
    else
        showOptionList(btnFFT(), std::make_shared<SpectrumFFTPopupDataManager>(), 1.0);
}

void ViewControllerSpectrum::changePeakMode()
{
    const QString mode = stored(kCurrentType);
    // The peaks button opens the octave peaks, the palette, or the FFT peak options, by mode.
    if (mode == QLatin1String("octave"))
        showOptionList(btnHold(), std::make_shared<SpectrumPeaksPopupDataManager>(), 1.0);
    else if (mode == QLatin1String("sonogram"))
        showOptionList(btnHold(), std::make_shared<SpectrumPalettePopupDataManager>(), 1.0);
    else
        showOptionList(btnHold(), std::make_shared<SpectrumSpectrographPeaksModePopupDataManager>(), 1.0);
}

void ViewControllerSpectrum::showPopup()
{
    snmEventTracer::addEvent(QStringLiteral("User did open weightings popup"));
    // The weighting list is anchored on the right floating label and uses this
    // showInViewController overload without a width multiplier.
    PopupTableView* popup = PopupTableView::showInViewController(this, scene()->lblFloatingRight, std::make_shared<DbMeasurePopupDataManager>(),
                                                                QList<QWidget*>{btnGraph(), btnOctaves(), btnFFT(), btnHold()});
    if (popup)
        popup->setDelegate(this);
}

// ---- Picks -------------------------------------------------------------------------------------

void ViewControllerSpectrum::popupTableView(PopupTableView* list, const QVariant& item)
{
    // A pick is routed by the dynamic type of the list's data manager, tested in order. A null
    // list or manager ignores the pick.
    PopupDataManager* data = list ? list->dataManager().get() : nullptr;
    if (!data)
        return;
    snmSpectrum& spectrum = snmSpectrum::sharedInstance();
    const QString value = item.toString();
    // Weighting picks must arrive as strings and size picks must not, so a string "1024" is
    // rejected even though toInt would parse it.
    const bool isString = item.typeId() == QMetaType::QString;
    auto report = [](const char* event) { snmEventTracer::addEvent(QString::fromLatin1(event)); };

    if (dynamic_cast<DbMeasurePopupDataManager*>(data)) {
        if (!isString)
            return;
        setWeighting(value);
        snmEventTracer::addAmplitudeEvent(QStringLiteral("User did change weighting"), {{QStringLiteral("weighting"), value}});
    } else if (dynamic_cast<SpectrumSizePopupDataManager*>(data)) {
        bool isNumber = false;
        const int size = item.toInt(&isNumber);
        if (!isNumber || isString)
            return;
        // The size branch catches both size lists and picks the octave key only for the octave
        // list.
        const char* key = dynamic_cast<SpectrumOctaveFFTPopupDataManager*>(data) ? kOctaveFftSize : kFftSize;
        store().setInteger(size, QString::fromLatin1(key));
        store().synchronize();
        // Re-reads the store, so the spectrum and the button show what was actually saved.
        setFrameSize(key, storedFrameSize(key));
        report("Spectrum_Change_FFT_Size");
    } else if (dynamic_cast<SpectrumPeaksPopupDataManager*>(data)) {
        // Only "Off" turns the hold off; any other pick is stored as "Hold".
        const bool off = value == QLatin1String("Off");
        storeString(off ? QStringLiteral("Off") : QStringLiteral("Hold"), "OCTAVE_HOLD_PEAKS");
        spectrum.setHoldMaximus(!off);
        btnHold()->setTitle1(localisedText(QStringLiteral("PEAKS")), localisedText(off ? QStringLiteral("Off") : QStringLiteral("Hold")));
        report(off ? "Spectrum_Peaks_Off" : "Spectrum_Peaks_Hold");
    } else if (dynamic_cast<SpectrumScalePopupDataManager*>(data)) {
        // Only "logarithm" selects scale type 1; any other pick is stored as "linear".
        const bool logarithm = value == QLatin1String("logarithm");
        storeString(logarithm ? QStringLiteral("logarithm") : QStringLiteral("linear"), "FFT_SCALE");
        spectrum.setScaleType(logarithm ? 1 : 0);
        btnOctaves()->setTitle1(localisedText(QStringLiteral("SCALE")), localisedText(logarithm ? QStringLiteral("Logarithm") : QStringLiteral("Linear")));
        report(logarithm ? "Spectrum_Scale_Log" : "Spectrum_Scale_linear");
        spectrumViewOverlay()->setScaleType(spectrum.scaleType());
        updateSpectrumOverlayWithWeighting(currentWeighting());
    } else if (dynamic_cast<SpectrumWindowsPopupDataManager*>(data)) {
        applyWindowPick(value);
    } else if (dynamic_cast<SpectrumPalettePopupDataManager*>(data)) {
        // "lava" and "heat" are stored as picked; any other value is stored and shown as B&W.
        if (value == QLatin1String("lava") || value == QLatin1String("heat")) {
            const bool lava = value == QLatin1String("lava");
            storeString(value, "SPECTROGRAM_PALETTE");
            spectrum.setSonogramColors(lava ? SpectrogramPalettes::getLavaSonogramColors() : SpectrogramPalettes::getHeatSonogramColors());
            btnHold()->setTitle1(localisedText(QStringLiteral("PALETTE")), localisedText(lava ? QStringLiteral("Lava") : QStringLiteral("Heat")));
        } else {
            spectrum.setSonogramColors(SpectrogramPalettes::getBWSonogramColors());
            btnHold()->setTitle1(localisedText(QStringLiteral("PALETTE")), localisedText(QStringLiteral("B&W")));
            storeString(QStringLiteral("bw"), "SPECTROGRAM_PALETTE");
        }
    } else if (dynamic_cast<SpectrumSpectrographPeaksModePopupDataManager*>(data)) {
        // An unknown pick falls to the "Off" row, and "Off" is what gets stored. For example,
        // "Max" stores "Max", holds maximums, holds no minimums and fills.
        const PeaksChoice& peaks = fftPeaksFor(value);
        storeString(QString::fromLatin1(peaks.value), "FFT_HOLD_PEAKS");
        spectrum.setHoldMaximus(peaks.holdMaximum);
        spectrum.setHoldMinimus(peaks.holdMinimum);
        spectrum.setNeedFill(peaks.fill);
        btnHold()->setTitle1(localisedText(QStringLiteral("PEAKS")), localisedText(QString::fromLatin1(peaks.title)));
        report(peaks.event);
    } else if (dynamic_cast<SpectrumOctavePopupDataManager*>(data)) {
        // An unrecognised pick becomes 1/3 octave (scale type 3), whereas the restore treats an
        // unknown stored value as a full octave.
        const OctaveChoice& choice = value == QLatin1String("octave6")      ? kOctaveSixth
                                     : value == QLatin1String("octaveFull") ? kOctaveFull
                                                                            : kOctaveThird;
        storeString(QString::fromLatin1(choice.value), "OCTAVE_TYPE");
        spectrum.setScaleType(choice.scaleType);
        btnOctaves()->setTitle1(localisedText(QStringLiteral("OCTAVE")), localisedText(QString::fromLatin1(choice.title)));
        report(choice.event);
        spectrumViewOverlay()->setScaleType(spectrum.scaleType());
        updateSpectrumOverlayWithWeighting(currentWeighting());
    } else if (dynamic_cast<SpectrumGraphPopupDataManager*>(data)) {
        // Only "line" gives graph type 0 with the spline on; anything else is bars and leaves the
        // spline flag as it was.
        const bool line = value == QLatin1String("line");
        storeString(line ? QStringLiteral("line") : QStringLiteral("bars"), "OCTAVE_GRAPH_TYPE");
        spectrum.setGraphType(line ? 0 : 1);
        if (line)
            spectrum.setNeedSpline(true);
        btnGraph()->setTitle1(localisedText(QStringLiteral("GRAPH")), localisedText(line ? QStringLiteral("Line") : QStringLiteral("Bars")));
        report(line ? "RTA_Line" : "RTA_Bars");
    }
}

// An unknown name becomes Rectangle, and the canonical name is stored. The frame size is always
// read from the FFT key.
void ViewControllerSpectrum::applyWindowPick(const QString& value)
{
    const WindowChoice* choice = windowNamed(value);
    if (!choice)
        choice = windowNamed(QStringLiteral("Rectangle"));
    snmSpectrum::sharedInstance().setMathParams(MathParams{choice->window, storedFrameSize(kFftSize)});
    storeString(QString::fromLatin1(choice->name), "FFT_WINDOW");
    btnGraph()->setTitle1(localisedText(QStringLiteral("WINDOW")), localisedText(QString::fromLatin1(choice->name)));
    snmEventTracer::addEvent(QString::fromLatin1(choice->event));
}

// The help link in the weighting list opens the decibel chart help.
void ViewControllerSpectrum::popupTableViewCallHelp(PopupTableView*)
{
    snmEventTracer::addAmplitudeEvent(QStringLiteral("weighting help did show"));
    presentHelp(FeatureScreens::kDecibelChartHelp);
}
