#pragma once
#include <QString>

class ViewController;

/// The one table of the screens the main screen opens from its tab items and buttons, each by
/// storyboard and scene identifier (an empty identifier is the storyboard's initial scene). The
/// features register these scenes at start-up; until one does, opening it logs that the scene
/// is missing and opens nothing.
/// Main thread only.
namespace FeatureScreens {

struct Scene {
    const char* storyboard;
    const char* identifier;  // "" for the initial scene
};

/// The dosimeter screen, shown in its container over the meter (tab item 1).
inline constexpr Scene kDosimeter{"Dosimeter", "DecibelmetrViewController"};
/// The hearing-test navigation stack whose first screen is its dashboard (tab item 3).
inline constexpr Scene kHearingTestDashboard{"HearTest", ""};
/// The modal hearing-test introduction, from the first step not yet passed.
inline constexpr Scene kHearingTestIntroduction{"HearTest", "hearTestInitialFlow"};
/// The microphone profiles list, in its container (tab item 6) and pushed from the button.
inline constexpr Scene kProfilesContainer{"AppSettings", ""};
inline constexpr Scene kProfilesList{"AppSettings", "inputProfilesTable"};
/// The camera overlay, presented full screen (tab item 2).
inline constexpr Scene kVideoOverlay{"VideoOverlay", ""};
/// The settings screen, pushed (tab item 4).
inline constexpr Scene kSettings{"Settings", "snmRealSettingsViewController"};
/// The records list, pushed.
inline constexpr Scene kRecords{"Records", "snmRecordsViewController"};
/// The analyser in its side-menu container, shown over the meter in landscape.
inline constexpr Scene kAnalyser{"Spectrum", ""};
/// The decibel chart of the weighting help, presented full screen.
inline constexpr Scene kDecibelChartHelp{"HelpVC", "decibelChartHelp"};
/// The decibel chart page of the analyser's help button.
inline constexpr Scene kDecibelChart{"dbaHelpVC", ""};
/// The analyser's noise-criterion help page, presented full screen.
inline constexpr Scene kNoiseCriterionSpectrumHelp{"HelpVC", "noiseCriterionSpectrumHelp"};

/// A new screen of `scene`, without an owner; none (logged) while no feature registered it.
ViewController* instantiate(const Scene& scene);

}  // namespace FeatureScreens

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
