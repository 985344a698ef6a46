#pragma once
#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QThreadPool>

#include <utility>
#include <vector>

#include "dosimeter/BaseDecibelService.h"
#include "dosimeter/RootDecibelService.h"
#include "engine/recorder/snmRecorderProtocol.h"
#include "platform/foundation/WeakDelegate.h"

template <class T>
class SharedInstance;

/// The day's noise dose store: files each A-weighted level the measurement controller hands it
/// into the band rows of the OSHA and NIOSH tables, keeps the day's current, highest and lowest
/// level and the day's energy (each sample's 10^(L/10) times its seconds, and the seconds), saves
/// everything in the user-defaults store after every sample, and starts a fresh day
/// when the calendar day (DosimeterClock, local time) has changed.
///
/// One store serves every dosimeter screen, so no screen's store can fall behind or overwrite
/// another's saved day. Every change of the day's state (samples, resets) runs on the store's
/// own worker queue, one at a time, in arrival order; the worker then hands a copy of the state
/// to the main thread, where the readers of BaseDecibelService read it and the delegates are
/// told. The day is checked on every sample, so levels measured after midnight start the new day
/// instead of being dropped at the next activation.
///
/// Stored keys: "CurrentDBValueDefaults", "MaxDBValueDefaults", "LastSaveDateKey",
/// "MinDBValueDefaults" (2147483647 while the day has no minimum), "OSHAInfoDefaultsNew",
/// "NIOSHInfoDefaultsNew" (archived tables), "DayEnergySumDefaults" and "DayEnergySecondsDefaults"
/// (the day's energy; a store written before them opens with none, and the average then counts
/// the samples filed from there on). Missing tables start a fresh day. Unreadable ones
/// start a fresh day too, but their bytes are first written beside the settings file
/// ("<key>.unreadable-<time>"); until that has succeeded the store writes nothing, so the old
/// day cannot be lost to the next save (or to the settings backup that follows it). The screen
/// tells the user once (takeDayRestartNotice()).
/// Resets: "StoredDataUpdateNotification" (a fresh day when the day has changed) and
/// "forceUpdateStoredDataNotificationName" (always).
///
/// Threads: main thread for everything public; the worker queue internally.
class MockDecibelService : public QObject,
                           public RootDecibelService,
                           public BaseDecibelService,
                           public snmRecorderProtocol {
    Q_OBJECT
public:
    /// The minimum while the day has none (the largest 32-bit integer).
    static constexpr qint64 kNoMinimum = 2147483647;

    static MockDecibelService& sharedInstance();

    /// One sample: `level` whole dB-A without the calibration coefficient, `intervalSeconds` the
    /// time it stands for. Levels outside 0..130 are dropped. Returns at once; the sample is
    /// filed on the worker queue and the delegates are told on the main thread afterwards.
    void noiseValueWasUpdated(int level, float intervalSeconds) override;

    /// Starts a fresh day now; the delegates are then told with no updates.
    void clearStoredData();
    /// Starts a fresh day when the day's tables are not of today.
    void clearStoredDataIfNeeded();

    qint64 currentDBValue() const override { return published_.currentValue; }
    qint64 maxDBDayValue() const override { return published_.maxValue; }
    /// The day's energy average (Leq) in whole dB: round(10 × log10(Σ 10^(L/10)·t / Σ t)) over
    /// the day's samples; 0 while the day has none.
    qint64 avgDBDayValue() const override;
    const NoiseTable& OSHATypeInfo() const override { return published_.osha; }
    const NoiseTable& NIOSHTypeInfo() const override { return published_.niosh; }
    QString takeDayRestartNotice() override { return std::exchange(dayRestartNotice_, QString()); }
    void addDelegate(DecibelServiceDelegate* delegate) override;
    void removeDelegate(DecibelServiceDelegate* delegate) override;

    /// The start of the day the published tables belong to.
    QDateTime lastUpdateDate() const { return published_.lastUpdateDate; }

private:
    friend class SharedInstance<MockDecibelService>;
    MockDecibelService();
    ~MockDecibelService() override;

    struct DoseDay {
        NoiseTable osha;
        NoiseTable niosh;
        qint64 currentValue = 0;
        qint64 maxValue = 0;
        qint64 minValue = kNoMinimum;
        double energySum = 0;      // Σ 10^(L/10) × seconds
        double energySeconds = 0;  // Σ seconds
        QDateTime lastUpdateDate;
    };

    // Worker queue (and the constructor, before the queue runs).
    void loadData();
    void setupInitialData();
    void baseSetup();
    void storeDataToDefaults();
    /// Writes the unreadable stored tables beside the settings file; true once nothing waits.
    bool keepUnreadableTablesAside();
    bool dayIsOver() const;
    void fileSample(qint64 level, float intervalSeconds);
    std::optional<UpdateInfo> updateTable(NoiseStandard standard, qint64 level, float intervalSeconds);
    void publish(bool tellDelegates, std::optional<UpdateInfo> osha, std::optional<UpdateInfo> niosh);

    // Main thread.
    void runOnWorker(std::function<void()> job);
    void deliver(const DoseDay& day, bool newDay, bool tellDelegates, const std::optional<UpdateInfo>& osha,
                 const std::optional<UpdateInfo>& niosh);

    DoseDay day_;        // worker queue only
    bool dayStarted_ = false;  // worker queue only: a fresh day not yet published
    /// Stored table bytes that could not be read, by key, until kept aside (worker queue).
    QMap<QString, QByteArray> unreadableTables_;
    DoseDay published_;  // main thread only
    QString dayRestartNotice_;  // main thread only
    std::vector<WeakDelegate<DecibelServiceDelegate>> delegates_;
    QThreadPool worker_;
};
