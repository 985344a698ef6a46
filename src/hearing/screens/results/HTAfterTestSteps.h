#pragma once
#include <QString>

#include <functional>

class UserInfoModel;
class ViewController;

/// Where the hearing-test flow goes after the tones, and how it ends. The demographic questions
/// come once per user (while no year of birth is stored); the offer to write the audiogram to
/// the health store comes while the store has never been asked; after that every test's
/// audiogram is written silently when allowed, or not at all.
/// Main thread only.
namespace HTAfterTestSteps {

inline constexpr auto kGoNextSegue = "goNext";
inline constexpr auto kExportSegue = "exportVC";
inline constexpr auto kAdaptationSegue = "headphonesAdaptation";
inline constexpr auto kOpenSettingsSegue = "openSettingsSegue";

/// The next step of the flow.
enum class Next {
    DemographicQuestions,  ///< "goNext" from the finished test
    AdaptationPath,        ///< "headphonesAdaptation"
    ExportScreen,          ///< "exportVC"
    ExportSilentlyAndEnd,  ///< write the last audiogram when allowed, then end the flow
};

/// The segue of a step that has one (none for ExportSilentlyAndEnd).
QString segueFor(Next next);

/// True while the health store's audiogram permission was never asked.
bool shouldShowExportScreen();

/// After the test: the questions while no year of birth is stored, else the export offer
/// (its adaptation variant when `adaptationOn`) while it is due, else the silent export.
Next afterTestFinished(const UserInfoModel& userInfo, bool exportScreenDue, bool adaptationOn);
/// After the notification question: the export offer while due, else the silent export.
Next afterNotificationQuestion(bool exportScreenDue, bool adaptationOn);

/// Writes the audiogram of the last stored result when the audiogram permission is granted.
/// `done(exported)` runs on the main thread once the save completed (true only when it was
/// saved), or at once with false when nothing was started. May be empty.
void exportLastTestAudiogram(std::function<void(bool exported)> done);

/// Ends the flow through the screen's hearing-test container (HearingTestFlowEnding: the
/// reminder, the delegate and the dismissal). Answers false when the screen is not in one.
bool endFlow(ViewController* screen);

}  // namespace HTAfterTestSteps
