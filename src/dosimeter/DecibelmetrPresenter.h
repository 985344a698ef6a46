#pragma once
#include <QObject>

#include <functional>
#include <optional>

#include "dosimeter/BaseDecibelService.h"
#include "dosimeter/DecibelView.h"
#include "dosimeter/NoiseTimerInfo.h"

class NotificationService;

/// Turns the day's dose store into what the dosimeter screen shows (the header with the dose of
/// the chosen standard, the level rows) and keeps the noise-alert settings being edited until
/// the user saves or cancels them.
///
/// The dose percentage is the sum over the rows with an allowance of
/// trunc(dose seconds / 60 / allowed minutes × 100), each row truncated before it is added;
/// it can exceed 100. A row's dose seconds are its time spent, except that the top row weighs
/// levels above its own by the exchange-rate formula (NoiseInfo::doseSeconds).
///
/// Editor entries are kept in range: hours 0..99, minutes 0..5999, level 1..130 dB (an empty
/// level is 0, "none"); an entry outside is clamped and the user told.
///
/// Main thread only. Listens to the store while it lives; holds the screen weakly (it must
/// outlive the presenter or the screen owns it).
class DecibelmetrPresenter : public QObject, public DecibelServiceDelegate {
    Q_OBJECT
public:
    enum Standard : qint64 { OSHA = 0, NIOSH = 1 };
    enum Field : int { Hours = 0, Minutes = 1, Level = 2 };
    enum Action : int { Save = 0, Reset = 1, Cancel = 2 };

    static constexpr qint64 kMaxHours = 99;
    static constexpr qint64 kMaxMinutes = 5999;
    static constexpr qint64 kMinLevel = 1;
    static constexpr qint64 kMaxLevel = 130;
    /// The user-defaults key keeping the standard last chosen (0 OSHA, 1 NIOSH).
    static constexpr auto kStandardKey = "DosimeterStandard";

    /// Shows the store's state in the standard chosen last (OSHA when none was), the stored alert
    /// settings and the alarm button at once.
    DecibelmetrPresenter(DecibelView* view, BaseDecibelService& service, NotificationService& notificationService,
                         QObject* parent = nullptr);
    ~DecibelmetrPresenter() override;

    qint64 currentStandartType() const { return currentStandartType_; }
    /// Switches the shown standard (OSHA <-> NIOSH), keeps the choice for later sessions
    /// (kStandardKey) and rebuilds the header and table.
    void changeNoiseMode();

    void valuesWereUpdatedWith(const std::optional<UpdateInfo>& osha, const std::optional<UpdateInfo>& niosh) override;
    /// A fresh day: the header and every row are shown anew.
    void dayWasStarted() override;

    qint64 calculatePercent() const;
    const MainNoiseInfoViewModel& mainInfoViewModel() const { return mainInfoViewModel_; }
    NoiseInfoCellViewModel viewModelFromInfo(const NoiseInfo& info) const;

    // ---- alert editor ----
    const NoiseTimerInfo& localTimerInfo() const { return localTimerInfo_; }
    /// `field`'s new text (hours, minutes or level); text that is not a number counts as 0.
    void notificationViewValueChanged(int field, const QString& text);
    void notificationViewActivationsChanged(bool on);
    void notificationViewStartOverChanged(bool on);
    void notificationViewActionWithType(int action);
    /// Checks the edited settings (alerts allowed when the alert is on, a level given) and
    /// answers on the main thread; reports what is wrong to the screen.
    void validateLocalTimerInfo(std::function<void(bool valid)> completion);

private:
    /// The standard chosen last; OSHA when none was stored or the stored value is unknown.
    static qint64 storedStandard();
    void setupMainViewData();
    void setupTableData(const std::optional<UpdateInfo>& osha, const std::optional<UpdateInfo>& niosh);
    const NoiseTable* shownTable() const;
    void setupLocalTimerInfo();
    void setupNotificationData();
    /// An alert counts only while measuring goes on out of sight: saving one that is on turns on
    /// "Keep measuring in the background" (a refused or cancelled edit leaves it alone).
    void keepMeasuringInTheBackground();
    /// The number in `text`, kept within [minimum, maximum] (told to the screen when clamped).
    qint64 fieldValue(int field, const QString& text, qint64 minimum, qint64 maximum);

    DecibelView* view_;
    BaseDecibelService& service_;
    NotificationService& notificationService_;
    MainNoiseInfoViewModel mainInfoViewModel_;
    qint64 currentStandartType_ = OSHA;
    NoiseTimerInfo localTimerInfo_;
};
