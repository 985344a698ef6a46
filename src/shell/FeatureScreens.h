#pragma once
#include <QString>

#include <functional>

class ViewController;

/// The table of the scenes that one part of the application opens of another (the shell of a
/// feature, a feature of another, a feature of its own scene registered into another's
/// storyboard), each by storyboard and scene identifier (an empty identifier is the storyboard's
/// initial scene). Openers name the entry, never the texts. Most owners register through the
/// entry or take its names; the hearing test, the microphone profiles and the analyser register
/// under names of their own that must equal the entry's texts. kEveryScene lists every entry, and
/// a test opens each after the application's start-up registration, so a name changed on either
/// side fails it. Until a feature registers its scene, opening it logs that the scene is missing
/// and opens nothing.
/// Main thread only.
namespace FeatureScreens {

struct Scene {
    const char* storyboard;
    const char* identifier;  // "" for the initial scene
};

/// The animated launch splash, the window's first root screen (the app delegate).
inline constexpr Scene kLaunchSplash{"FakeSplashScreen", "animatedSplash"};
/// The dosimeter screen, shown in its container over the meter (tab item 1) and pushed by the
/// settings list.
inline constexpr Scene kDosimeter{"Dosimeter", "DecibelmetrViewController"};
/// The hearing-test navigation stack whose first screen is its dashboard (tab item 3).
inline constexpr Scene kHearingTestDashboard{"HearTest", ""};
/// The modal hearing-test introduction, from the first step not yet passed.
inline constexpr Scene kHearingTestIntroduction{"HearTest", "hearTestInitialFlow"};
/// The microphone profiles list, in its container (tab item 6) and pushed from the button.
inline constexpr Scene kProfilesContainer{"AppSettings", ""};
inline constexpr Scene kProfilesList{"AppSettings", "inputProfilesTable"};
/// The global calibration screen, pushed by the settings list while the microphone profiles are
/// off.
inline constexpr Scene kCalibration{"snmCalibrationViewStoryboard", "snmCalibrationViewStoryboard"};
/// The camera overlay in its navigation stack, presented full screen (tab item 2, the settings
/// list).
inline constexpr Scene kVideoOverlay{"VideoOverlay", ""};
/// The settings screen, pushed (tab item 4, the way to the settings).
inline constexpr Scene kSettings{"Settings", "snmRealSettingsViewController"};
/// The gauge and application-icon choosers, onboarding steps that the settings list pushes too
/// (and the meter, on a tap on the gauge).
inline constexpr Scene kGaugeChooser{"OnboardingSteps", "selectGaugeViewController"};
inline constexpr Scene kAppIconChooser{"OnboardingSteps", "selectAppIconViewController"};
/// The records list, pushed.
inline constexpr Scene kRecords{"Records", "snmRecordsViewController"};
/// The noise report's preview, a records scene in the meter's storyboard, presented over the
/// main screen.
inline constexpr Scene kNoiseReportPreview{"Main", "pdfPreviewVC"};
/// The analyser in its side-menu container, shown over the meter in landscape.
inline constexpr Scene kAnalyser{"Spectrum", ""};
/// The help page, made once at launch (the app delegate's) and shown in the analyser's side menu.
inline constexpr Scene kHelp{"HelpVC", ""};
/// The help page the settings list pushes.
inline constexpr Scene kSettingsHelp{"HelpVC", "snmHelpController"};
/// The dosimeter's help page, presented full screen.
inline constexpr Scene kDosimeterHelp{"HelpVC", "dosimeterHelpPage"};
/// The decibel chart of the weighting help, presented full screen.
inline constexpr Scene kDecibelChartHelp{"HelpVC", "decibelChartHelp"};
/// The decibel chart page of the analyser's help button.
inline constexpr Scene kDecibelChart{"dbaHelpVC", ""};
/// The analyser's noise-criterion help page, presented full screen.
inline constexpr Scene kNoiseCriterionSpectrumHelp{"HelpVC", "noiseCriterionSpectrumHelp"};

/// Every entry above; a new entry belongs here too.
inline constexpr Scene kEveryScene[] = {
    kLaunchSplash, kDosimeter, kHearingTestDashboard, kHearingTestIntroduction, kProfilesContainer, kProfilesList,
    kCalibration, kVideoOverlay, kSettings, kGaugeChooser, kAppIconChooser, kRecords, kNoiseReportPreview, kAnalyser,
    kHelp, kSettingsHelp, kDosimeterHelp, kDecibelChartHelp, kDecibelChart, kNoiseCriterionSpectrumHelp,
};

/// The storyboard's and the scene's names as the storyboard registry takes them.
QString storyboardName(const Scene& scene);
QString identifier(const Scene& scene);

/// Registers `factory` as the scene of `scene` (an entry with an identifier); the feature that
/// owns the screen calls it at start-up.
void registerScene(const Scene& scene, std::function<ViewController*()> factory);

/// A new screen of `scene`, without an owner; none (logged) while no feature registered it.
ViewController* instantiate(const Scene& scene);

}  // namespace FeatureScreens

/// The main screen (the meter), as the shell's navigation stack and the launch splash recognise
/// it: the stack lets it choose its orientations, the splash brings it in with the main screen's
/// reveal. The main screen adopts it.
class MainScreen {
public:
    virtual ~MainScreen() = default;
};

/// What the main screen asks of the dosimeter screen when the user taps its tab item.
class DosimeterTabScreen {
public:
    virtual ~DosimeterTabScreen() = default;
    virtual void showRatingRequestIfNeeded() = 0;
    virtual void showTutorialVideoIfNeeded() = 0;
    /// The height, in points, of the tab bar that lies over the bottom of the screen.
    virtual void setBottomContentInset(double inset) = 0;
};

/// What the main screen asks of the analyser it shows in landscape (the screen that
/// snmAppDelegate::analyzerVC() answers).
class AnalyserScreen {
public:
    virtual ~AnalyserScreen() = default;
    /// Takes over the spectrum and the level readouts.
    virtual void activate() = 0;
    virtual void switchToFFTMode() = 0;
    virtual void switchToSpectrographMode() = 0;
    virtual void switchToOctaveMode() = 0;
};

/// What the main screen asks of the hearing-test dashboard in its tab.
class HearingTestDashboardScreen {
public:
    virtual ~HearingTestDashboardScreen() = default;
    /// Reloads the stored results.
    virtual void updateData() = 0;
    /// The height, in points, of the dark area over the top of the screen.
    virtual void setTopItemHeight(double height) = 0;
};

/// Told when a hearing test started from the introduction ends.
class HearingTestFlowDelegate {
public:
    virtual ~HearingTestFlowDelegate() = default;
    virtual void userDidFinishHearingTest() = 0;
};

/// The hearing-test introduction flow: reports the end of a test to its delegate.
class HearingTestFlow {
public:
    virtual ~HearingTestFlow() = default;
    virtual void setHearTestDelegate(HearingTestFlowDelegate* delegate) = 0;
};
