#pragma once
#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

#include "engine/services/InputProfileSelection.h"
#include "profiles/InputProfilesStorage.h"
#include "profiles/PredefinedInputProfile.h"

class ViewController;

/// The one owner of the microphone profiles: the user's profiles (kept in the profile store),
/// the factory profiles, which profile is selected, and applying a profile to the measurement
/// chain: its calibration point list and its main gain to the spectrum view (so the gain moves
/// every reading and view the input feeds), its input to the audio session, then "InputProfilesService.CurrentProfileChanged"
/// {"newProfile": the profile} posted on the main queue (without "newProfile" when the profile in
/// force is removed and none takes its place).
///
/// It is the engine's InputProfileSelection: the audio session's set-ups switch profiles off
/// and on, the input tracking service falls back to the default profile when the input in use
/// goes away (it handles route changes on the main thread), and every start of measuring takes
/// the applied main gain back (appliedMainGain()).
///
/// Threads: main thread only.
class InputProfilesService : public InputProfileSelection {
public:
    static inline const QString CurrentProfileChangedNotification =
        QStringLiteral("InputProfilesService.CurrentProfileChanged");
    static inline const QString NewProfileKey = QStringLiteral("newProfile");

    /// Made on first use: the stored profiles are read then.
    static InputProfilesService& sharedService();
    /// Makes the shared service the engine's InputProfileSelection (RegisteredAccessor); start-up calls it.
    static void registerAsInputProfileSelection();

    InputProfilesService(const InputProfilesService&) = delete;
    InputProfilesService& operator=(const InputProfilesService&) = delete;

    /// The profileId of the profile applied last; none before the first.
    std::optional<qint64> selectedProfileId() const { return selectedProfileId_; }
    /// The user's profiles in stored order (connection flags as last refreshed).
    const QList<std::shared_ptr<InputProfile>>& profiles() const { return profiles_; }
    /// The factory profiles, built on first use from the inputs available then.
    const QList<std::shared_ptr<PredefinedInputProfile>>& internalPredefinedProfiles();

    /// Applies `profile` (steps in the class comment), reports "user_select_profile" with
    /// `source` as passed, and answers true. Applies also while profiles are ignored.
    bool enableProfile(const std::shared_ptr<InputProfile>& profile, const QString& source);

    /// Installs `points` and `mainGainDb` in the spectrum view; with a gain the measurement
    /// controller adds no calibration coefficient, without one (none) the stored coefficient.
    /// Used by enableProfile() and by live tuning.
    void applyCorrection(const QVariantList& points, std::optional<int> mainGainDb);

    /// The selected profile while it is in force: it belongs to the current input and its
    /// bands are the installed curve. None otherwise.
    std::shared_ptr<InputProfile> currentProfile();
    /// The factory profile of the built-in microphone (DeviceInputsService's default built-in
    /// input): the one of the data source in use, else the port's first; none without one.
    std::shared_ptr<InputProfile> defaultConnectedProfile();
    /// The user's profiles, each input's connected flag set from the connected external inputs
    /// now (false once its input is gone).
    QList<std::shared_ptr<InputProfile>> userDefinedProfiles();
    /// The user's and then the factory profiles whose input matches each of `inputs`, in that
    /// order (a profile matching two inputs is listed twice).
    QList<std::shared_ptr<InputProfile>> profilesForInputs(const QList<std::shared_ptr<DeviceInputDescription>>& inputs);

    /// Append, remove (the same object only) or replace (same profileId; the updated profile
    /// moves to the end) a user profile; each change writes the whole list to the store.
    void addProfile(const std::shared_ptr<InputProfile>& profile);
    void deleteProfile(const std::shared_ptr<InputProfile>& profile);
    void updateProfile(const std::shared_ptr<InputProfile>& profile);

    /// An identifier for a new profile: the current time in whole seconds since 1970, or one
    /// more than the largest identifier in use when that one is taken.
    qint64 newProfileId() const;

    /// Asks for a name (NewProfileNamingAlert) over `presenter` (the key window's root screen
    /// when null), creates an eleven-band flat profile for `input`, adds it and hands it to
    /// `completion`; cancelling hands none. Without a screen nothing is shown or called.
    void createNewProfileForInputDescription(const std::shared_ptr<DeviceInputDescription>& input,
                                             ViewController* presenter,
                                             std::function<void(std::shared_ptr<InputProfile>)> completion);

    // ---- InputProfileSelection ----

    /// true: the flat curve is installed and no input is preferred (selection and gain stay);
    /// false after true: the selected profile is applied again when it belongs to the current
    /// input ("ignore_profile_disabling").
    void setIgnoreProfiles(bool ignore) override;
    bool ignoreProfiles() const override { return ignoreProfiles_; }
    /// Applies defaultConnectedProfile(); without one, removes the applied profile's correction
    /// as deleting it does (flat curve, no main gain, nothing selected) and answers false.
    bool enableDefaultConnectedProfile(const QString& source) override;
    std::optional<int> appliedMainGain() const override { return appliedMainGain_; }

    /// Where unreadable stored profiles were backed up, when they were.
    QString storeBackupPath() const { return store_.backupPath(); }

private:
    InputProfilesService();
    ~InputProfilesService() override = default;
    template <class T>
    friend class SharedInstance;

    /// The user's profiles followed by the factory ones.
    QList<std::shared_ptr<InputProfile>> allProfiles();
    /// No profile is in force any more: the flat curve, no main gain (the stored coefficient
    /// again), nothing selected, announced without a profile.
    void dropAppliedProfile();

    InputProfileStore store_;
    std::optional<qint64> selectedProfileId_;
    QList<std::shared_ptr<InputProfile>> profiles_;
    bool ignoreProfiles_ = false;
    std::optional<QList<std::shared_ptr<PredefinedInputProfile>>> internalPredefinedProfiles_;
    std::optional<int> appliedMainGain_;
};
