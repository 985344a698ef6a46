/*
 * Keeps the day's noise dose for OSHA and NIOSH, persisted in UserDefaults. Samples arrive on the
 * main thread and are queued to a one-thread pool. Only that pool updates day_: it rolls the day
 * over at local midnight, writes it out and posts a copy back. On the main thread that copy
 * becomes published_, which readers such as avgDBDayValue() use, and the delegates are told.
 * dayStarted_ is set whenever a fresh day is built and is consumed by the next publish, so each
 * started day reaches delegates as one dayWasStarted.
 */
#include "dosimeter/MockDecibelService.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>

#include <cmath>
#include <utility>

#include "dosimeter/DosimeterClock.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/registry/SharedInstance.h"

Q_LOGGING_CATEGORY(lcDoseStore, "sonarium.dosimeter.store")

namespace {

// Stored keys, read by loadData() and written together by storeDataToDefaults().
const QString kCurrentKey = QStringLiteral("CurrentDBValueDefaults");
const QString kMaxKey = QStringLiteral("MaxDBValueDefaults");
const QString kLastSaveDateKey = QStringLiteral("LastSaveDateKey");
const QString kMinKey = QStringLiteral("MinDBValueDefaults");
const QString kOshaKey = QStringLiteral("OSHAInfoDefaultsNew");
const QString kNioshKey = QStringLiteral("NIOSHInfoDefaultsNew");
const QString kEnergySumKey = QStringLiteral("DayEnergySumDefaults");
const QString kEnergySecondsKey = QStringLiteral("DayEnergySecondsDefaults");

// Names of the two notifications the constructor observes: one asks for the day check, the other
// for a forced reset.
const QString kDayCheckNotification = QStringLiteral("StoredDataUpdateNotification");
const QString kForcedResetNotification = QStringLiteral("forceUpdateStoredDataNotificationName");

}  // namespace

MockDecibelService& MockDecibelService::sharedInstance()
{
    return SharedInstance<MockDecibelService>::get([] { return new MockDecibelService(); });
}

MockDecibelService::MockDecibelService()
{
    worker_.setMaxThreadCount(1);  // one job at a time, in arrival order
    worker_.setObjectName(QStringLiteral("DoseStoreQueue"));
    // Loads on the constructing thread before any job is queued, so the worker starts from the
    // stored day.
    loadData();
    // Seeds the main-thread copy so readers have the stored figures before any sample is
    // published.
    published_ = day_;
    dayStarted_ = false;  // no screen listens yet
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // Both handlers only queue work, so they are delivered on the main queue and return at once.
    center.addObserver(this, kDayCheckNotification, [this](const Notification&) { clearStoredDataIfNeeded(); },
                       NotificationCenter::Delivery::MainQueue);
    center.addObserver(this, kForcedResetNotification, [this](const Notification&) { clearStoredData(); },
                       NotificationCenter::Delivery::MainQueue);
    // Queued rather than run inline: if the stored day is from an earlier date, it is reset on the
    // worker and reported with dayWasStarted only.
    clearStoredDataIfNeeded();
}

MockDecibelService::~MockDecibelService()
{
    // The observers are removed first so no notification queues work into a store being destroyed;
    // waitForDone() then lets queued jobs, which use this, finish.
    NotificationCenter::defaultCenter().removeObserver(this);
    worker_.waitForDone();
}

// ---- main thread ----

void MockDecibelService::noiseValueWasUpdated(int level, float intervalSeconds)
{
    // Levels that isAcceptedLevel() rejects are dropped here, before any work is queued.
    if (!isAcceptedLevel(level))
        return;
    // day_ is touched only on the worker, so the sample is filed there in arrival order.
    runOnWorker([this, level, intervalSeconds] { fileSample(level, intervalSeconds); });
}

void MockDecibelService::clearStoredData()
{
    // Always resets and tells delegates, with no row change in either standard; the dayStarted_
    // flag set by setupInitialData() makes them hear dayWasStarted first.
    runOnWorker([this] {
        setupInitialData();
        publish(true, std::nullopt, std::nullopt);
    });
}

void MockDecibelService::clearStoredDataIfNeeded()
{
    // Does nothing on the same local day; otherwise it resets and publishes dayWasStarted alone,
    // without values.
    runOnWorker([this] {
        if (!dayIsOver())
            return;
        setupInitialData();
        publish(false, std::nullopt, std::nullopt);
    });
}

qint64 MockDecibelService::avgDBDayValue() const
{
    // The midpoint of the highest and lowest level would let one moment of silence beside a loud
    // day halve the figure; the energy average weighs every level by the time it lasted.
    if (published_.energySeconds <= 0 || published_.energySum <= 0)
        return 0;
    // Example: 60 dB for 10 s and 80 dB for 10 s sum to 1e6 × 10 + 1e8 × 10 = 1.01e9 over 20 s,
    // and 10 × log10(5.05e7) ≈ 77.0 gives 77. The value comes from published_, the main-thread
    // copy, never from the worker's day_.
    return std::llround(10.0 * std::log10(published_.energySum / published_.energySeconds));
}

void MockDecibelService::addDelegate(DecibelServiceDelegate* delegate)
{
    // Removing first keeps each delegate listed once; the same sweep drops entries whose target is
    // gone.
    removeDelegate(delegate);
    WeakDelegate<DecibelServiceDelegate> entry;
    entry.set(delegate);
    // Appended, so delegates are told in the order they were added.
    delegates_.push_back(entry);
}

void MockDecibelService::removeDelegate(DecibelServiceDelegate* delegate)
{
    std::erase_if(delegates_, [delegate](const WeakDelegate<DecibelServiceDelegate>& entry) {
        // Matches the given delegate and any entry whose get() already returns null.
        return !entry.get() || entry.get() == delegate;
    });
}

void MockDecibelService::runOnWorker(std::function<void()> job)
{
    // With at most one thread, jobs run one after another in the order they were started.
    worker_.start(std::move(job));
}

void MockDecibelService::deliver(const DoseDay& day, bool newDay, bool tellDelegates, const std::optional<UpdateInfo>& osha,
                                 const std::optional<UpdateInfo>& niosh)
{
    // Replaced before any delegate is told, so a delegate that reads the store sees the new day.
    published_ = day;
    // A delegate may add or remove delegates while being told.
    const auto delegates = delegates_;
    for (const auto& entry : delegates) {
        DecibelServiceDelegate* delegate = entry.get();
        // Each delegate hears of the day start before it hears the new values.
        if (delegate && newDay)
            delegate->dayWasStarted();
        if (delegate && tellDelegates)
            delegate->valuesWereUpdatedWith(osha, niosh);
    }
}

// ---- worker queue ----

void MockDecibelService::publish(bool tellDelegates, std::optional<UpdateInfo> osha, std::optional<UpdateInfo> niosh)
{
    // If the store is gone by the time the main queue runs the job, the QPointer is null and the
    // copy is dropped.
    QPointer<MockDecibelService> self(this);
    // Captures a copy of day_ made on the worker. std::exchange reads and clears dayStarted_ in
    // one step, so a started day is reported by exactly one publish.
    MainQueue::async([self, day = day_, newDay = std::exchange(dayStarted_, false), tellDelegates, osha, niosh] {
        if (self)
            self->deliver(day, newDay, tellDelegates, osha, niosh);
    });
}

void MockDecibelService::fileSample(qint64 level, float intervalSeconds)
{
    // Checked before filing, so the first sample after local midnight lands in a fresh day rather
    // than in the previous one.
    if (dayIsOver())
        setupInitialData();
    day_.currentValue = level;
    day_.maxValue = std::max(day_.maxValue, level);
    day_.minValue = std::min(day_.minValue, level);
    // Energy is 10^(L/10) × seconds, so 90 dB for 2 s adds 1e9 × 2 = 2e9; the sum and its seconds
    // feed avgDBDayValue().
    day_.energySum += std::pow(10.0, double(level) / 10.0) * double(intervalSeconds);
    day_.energySeconds += double(intervalSeconds);
    // Every sample is filed in both standards; each reports either a change of active row or
    // nothing.
    const std::optional<UpdateInfo> osha = updateTable(NoiseStandard::OSHA, level, intervalSeconds);
    std::optional<UpdateInfo> niosh = updateTable(NoiseStandard::NIOSH, level, intervalSeconds);
    // A NIOSH row that becomes active with no row active before reports nothing.
    if (niosh && niosh->lastActiveValue == 0)
        niosh.reset();
    // Written before publishing, so what delegates see has already been offered to storage.
    storeDataToDefaults();
    publish(true, osha, niosh);
}

std::optional<UpdateInfo> MockDecibelService::updateTable(NoiseStandard standard, qint64 level, float intervalSeconds)
{
    // Each standard has its own table; the sample lands in the band its level maps to, and
    // table[bandKey] creates that band if it is absent.
    NoiseTable& table = standard == NoiseStandard::OSHA ? day_.osha : day_.niosh;
    const qint64 bandKey = RootDecibelService::bandKey(standard, level);
    NoiseInfo& band = table[bandKey];
    // Dose seconds beyond the time spent go to the band's excess: if doseSeconds() gives 2 for a 1
    // s sample, the excess grows by 1; if it gives 1, the excess grows by 0.
    band.excessDoseTimeValue += float(RootDecibelService::doseSeconds(standard, bandKey, level, intervalSeconds) - intervalSeconds);
    // When addTimeValue returns false, the active row stays as it is and nothing is reported.
    if (!band.addTimeValue(intervalSeconds))
        return std::nullopt;
    UpdateInfo update;
    // Only the first active row found, in the table's key order, is cleared and reported. If the
    // band itself was active, it is named as both the last and the current row.
    for (auto& [key, row] : table) {
        if (row.active) {
            update.lastActiveValue = key;
            row.active = false;
            break;
        }
    }
    band.active = true;
    update.currentActiveValue = bandKey;
    return update;
}

bool MockDecibelService::dayIsOver() const
{
    // An invalid stamp counts as over. Days are compared as local calendar dates, so 23:59 one day
    // and 00:01 the next differ, while 00:01 and 23:59 of the same day do not.
    return !day_.lastUpdateDate.isValid() || day_.lastUpdateDate.toLocalTime().date() != DosimeterClock::now().toLocalTime().date();
}

void MockDecibelService::loadData()
{
    NoiseInfo::registerArchiveClasses();
    const UserDefaults& store = UserDefaults::standard();
    day_.currentValue = store.integerForKey(kCurrentKey);
    day_.maxValue = store.integerForKey(kMaxKey);
    const QVariant savedDate = store.objectForKey(kLastSaveDateKey);
    // A missing or invalid stamp becomes now, so the loaded day counts as today.
    day_.lastUpdateDate = savedDate.canConvert<QDateTime>() && savedDate.toDateTime().isValid()
                              ? savedDate.toDateTime()
                              : DosimeterClock::now();
    const qint64 minimum = store.integerForKey(kMinKey);
    // A stored minimum of zero or below becomes kNoMinimum.
    day_.minValue = minimum > 0 ? minimum : kNoMinimum;
    // Absent in a store written before the day's energy was kept: 0, an average of nothing yet.
    day_.energySum = store.doubleForKey(kEnergySumKey);
    day_.energySeconds = store.doubleForKey(kEnergySecondsKey);
    // Non-finite or negative totals would make the logarithm in avgDBDayValue() meaningless, so
    // both totals restart from zero together.
    if (!std::isfinite(day_.energySum) || !std::isfinite(day_.energySeconds) || day_.energySum < 0 || day_.energySeconds < 0) {
        qCWarning(lcDoseStore) << "The stored energy of the day is unusable; the average counts from the next sample";
        day_.energySum = day_.energySeconds = 0;
    }
    const auto osha = NoiseTableArchive::unarchive(store.dataForKey(kOshaKey));
    const auto niosh = NoiseTableArchive::unarchive(store.dataForKey(kNioshKey));
    // If either table cannot be read, both are rebuilt. Only keys that hold a value yet fail to
    // unarchive are kept aside, so an absent table on a first start is not treated as unreadable.
    if (!osha || !niosh) {
        for (const QString& key : {kOshaKey, kNioshKey}) {
            if (store.hasStoredValue(key) && !NoiseTableArchive::unarchive(store.dataForKey(key)))
                unreadableTables_.insert(key, store.dataForKey(key));
        }
        // Only tables that were kept aside set the notice; a first start without tables simply
        // begins a fresh day.
        if (!unreadableTables_.isEmpty()) {
            qCWarning(lcDoseStore) << "The stored dose tables cannot be read; starting a fresh day";
            dayRestartNotice_ = Localization::localizedString(QStringLiteral("dosimeter.day_restarted_unreadable"));
        }
        // setupInitialData() also writes the store, and that write first copies any unreadable
        // tables aside.
        setupInitialData();
        return;
    }
    day_.osha = *osha;
    day_.niosh = *niosh;
}

void MockDecibelService::setupInitialData()
{
    // Everything, the energy totals included, returns to DoseDay's defaults before the new stamp
    // is set.
    day_ = DoseDay();
    day_.lastUpdateDate = DosimeterClock::now();
    // The next publish() picks this up and sends dayWasStarted.
    dayStarted_ = true;
    baseSetup();
}

void MockDecibelService::baseSetup()
{
    for (NoiseStandard standard : {NoiseStandard::OSHA, NoiseStandard::NIOSH}) {
        NoiseTable& table = standard == NoiseStandard::OSHA ? day_.osha : day_.niosh;
        const auto& levels = RootDecibelService::typesOf(standard);
        // Row i takes the i-th level, allowance and marker spacing from the parallel tables; an
        // allowance of 0 marks the normal row.
        for (int i = 0; i < kRowCount; ++i) {
            NoiseInfo row;
            row.dbValue = levels[size_t(i)];
            row.maxTimeValue = timeIntervals[size_t(i)];
            row.normalNoise = row.maxTimeValue == 0;
            row.rightSpacing = blackProgressIntervals[size_t(i)];
            if (row.normalNoise)
                row.dbValue = RootDecibelService::normalRowDisplayLevel(standard);
            table[levels[size_t(i)]] = row;
        }
    }
    storeDataToDefaults();
}

bool MockDecibelService::keepUnreadableTablesAside()
{
    // Copies go beside the defaults file, named by key, ".unreadable-" and a UTC stamp down to
    // milliseconds, so repeated attempts do not overwrite each other.
    const QString folder = QFileInfo(UserDefaults::standard().filePath()).absolutePath();
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    for (auto it = unreadableTables_.begin(); it != unreadableTables_.end();) {
        const QString path = folder + QLatin1Char('/') + it.key() + QStringLiteral(".unreadable-") + stamp;
        // Entries are erased as they are written; on a failed write, this entry and those after it
        // stay in the map, so the next store tries them again.
        if (!FileSystem::writeFileAtomically(path, it.value())) {
            qCCritical(lcDoseStore).noquote() << "The unreadable dose table could not be kept in" << path
                                              << "; the stored day stays as it is and nothing is written";
            // Returning false stops storeDataToDefaults() from overwriting the stored tables
            // before they have been copied.
            return false;
        }
        qCWarning(lcDoseStore).noquote() << "The unreadable dose table" << it.key() << "was kept in" << path;
        it = unreadableTables_.erase(it);
    }
    return true;
}

void MockDecibelService::storeDataToDefaults()
{
    // Nothing is written while an unreadable table has no copy yet, so its original bytes stay in
    // place.
    if (!keepUnreadableTablesAside())
        return;
    UserDefaults& store = UserDefaults::standard();
    store.setInteger(day_.currentValue, kCurrentKey);
    store.setInteger(day_.maxValue, kMaxKey);
    // The save stamp is the clock's time at writing; loadData() reads it back as the day's last
    // update for the midnight check.
    store.setObject(DosimeterClock::now(), kLastSaveDateKey);
    store.setInteger(day_.minValue, kMinKey);
    store.setDouble(day_.energySum, kEnergySumKey);
    store.setDouble(day_.energySeconds, kEnergySecondsKey);
    store.setObject(NoiseTableArchive::archivedData(day_.osha), kOshaKey);
    store.setObject(NoiseTableArchive::archivedData(day_.niosh), kNioshKey);
    if (!store.synchronize())
        qCWarning(lcDoseStore) << "The day's dose could not be written; it stays in memory and is written with the next sample";
}
