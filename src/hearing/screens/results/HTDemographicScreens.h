#pragma once
#include "hearing/screens/results/HTAfterTestStepViewController.h"

class HTYearPicker;

/// The questions asked once per user after the first test, in this order: why (the
/// demographic intro), year of birth, gender, and whether to be reminded by notification. The
/// answers go to the stored UserInfoModel and, alone, to the cloud copy. Main thread only.

/// "A little about you" (scene "HTDemographicData"); its button leads on ("goNext").
class HTDemographicDataViewController : public HTAfterTestStepViewController {
    Q_OBJECT
public:
    using HTAfterTestStepViewController::HTAfterTestStepViewController;

protected:
    void viewDidLoad() override;
};

/// The year of birth (scene "HTYourDateOfBirth"): 1860 to this year, opening at this year - 18.
class HTYourDateOfBirthViewController : public HTAfterTestStepViewController {
    Q_OBJECT
public:
    using HTAfterTestStepViewController::HTAfterTestStepViewController;

    HTYearPicker* yearOfBirth() const { return yearOfBirth_; }
    /// Stores the chosen year, uploads the user info and goes on ("goNext").
    void goNext();

protected:
    void viewDidLoad() override;
    void setupSchemeDependentUI() override;

private:
    HTYearPicker* yearOfBirth_ = nullptr;
};

/// The gender (scene "HTYourGender"): male (tag 1) or female (tag 2).
class HTYourGenderViewController : public HTAfterTestStepViewController {
    Q_OBJECT
public:
    static constexpr int kMaleTag = 1;
    static constexpr int kFemaleTag = 2;

    using HTAfterTestStepViewController::HTAfterTestStepViewController;

    /// Stores the gender of `tag`, uploads the user info and goes on ("goNext").
    void goNext(int tag);

protected:
    void viewDidLoad() override;
};

/// Whether to be reminded of the hearing test (scene "HTPushNotification"). Yes asks for the
/// notification permission first; either answer is reported to the push service and the flow
/// goes on to the health-store offer or ends.
class HTPushNotificationViewController : public HTAfterTestStepViewController {
    Q_OBJECT
public:
    static constexpr auto kPermissionSource = "HearingTestRequestViewController";

    using HTAfterTestStepViewController::HTAfterTestStepViewController;

    void yesPushNotification();
    void noPushNotification();
    /// The health-store offer while it is due, else the silent export and the end of the flow.
    void goNext();

protected:
    void viewDidLoad() override;
};
