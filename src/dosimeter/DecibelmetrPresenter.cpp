/*
 * Connects the day's dose store to the dosimeter screen. It registers as the store's delegate, and
 * each accepted update or new day rebuilds the header model and the row models for the standard
 * shown, then pushes them to the view. The alert editor works on a local copy of the stored timer
 * settings. Field edits and switches change only that copy. Save writes it back only after an
 * asynchronous authorization check, Cancel reloads the stored copy, and Reset empties it. The
 * constructor must load the timer settings and read the standard before it builds the first
 * header, table and editor.
 */
#include "dosimeter/DecibelmetrPresenter.h"

#include <QLocale>
#include <QLoggingCategory>
#include <QPointer>

#include <cmath>

#include "dosimeter/NoiseAlertDelivery.h"
#include "dosimeter/NotificationService.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "services/StoredSettingDefaults.h"
#include "services/snmEventTracer.h"
#include "ui/ColorPalette.h"

Q_LOGGING_CATEGORY(lcDosimeterPresenter, "sonarium.dosimeter.presenter")

namespace {

// The English sentence itself is the localization key, looked up when notifications are refused.
const QString kDeniedMessageKey = QStringLiteral(
    "It looks like you have denied Sonarium to send you notifications. Go to Settings->Notifications and allow notifications for the Sonarium app.");

// Bundles the look of one progress bar. Every caller passes a right spacing of 0, except the lower
// bar of a row.
ProgressViewModel progressModel(qint64 type, qint64 rightSpacing, const PaletteColor& progress, const PaletteColor& spacing)
{
    ProgressViewModel model;
    model.type = type;
    model.indicatorRightSpacing = rightSpacing;
    model.progressColor = progress;
    model.spacingColor = spacing;
    return model;
}

// Any field other than hours or minutes gets the level range message.
QString rangeMessage(int field)
{
    switch (field) {
    case DecibelmetrPresenter::Hours: return Localization::localizedString(QStringLiteral("dosimeter.alert.hours_range"));
    case DecibelmetrPresenter::Minutes: return Localization::localizedString(QStringLiteral("dosimeter.alert.minutes_range"));
    default: return Localization::localizedString(QStringLiteral("dosimeter.alert.level_range"));
    }
}

}  // namespace

DecibelmetrPresenter::DecibelmetrPresenter(DecibelView* view, BaseDecibelService& service,
                                           NotificationService& notificationService, QObject* parent)
    : QObject(parent), view_(view), service_(service), notificationService_(notificationService)
{
    // Registered first, and removed again in the destructor, because the store holds its delegates
    // weakly.
    service_.addDelegate(this);
    setupLocalTimerInfo();
    // The standard must be known before the header and table are built, since both choose the OSHA
    // or NIOSH data by it.
    currentStandartType_ = storedStandard();
    setupMainViewData();
    setupTableData(std::nullopt, std::nullopt);
    setupNotificationData();
    // The alarm button reflects the active flag of the settings loaded by setupLocalTimerInfo
    // above.
    view_->updateNotificationButton(localTimerInfo_.active);
}

DecibelmetrPresenter::~DecibelmetrPresenter()
{
    service_.removeDelegate(this);
}

// ---- dose ----

qint64 DecibelmetrPresenter::storedStandard()
{
    const qint64 stored = UserDefaults::standard().integerForKey(QString::fromLatin1(kStandardKey));
    // Any value other than 0 or 1 is logged and replaced by OSHA.
    if (stored == OSHA || stored == NIOSH)
        return stored;
    qCWarning(lcDosimeterPresenter) << "The stored dosimeter standard" << stored << "is neither OSHA (0) nor NIOSH (1); showing OSHA";
    return OSHA;
}

void DecibelmetrPresenter::changeNoiseMode()
{
    // With only two standards, the toggle just flips between them. The choice is written and
    // synchronized before the rebuild, and the full reload follows because every row differs.
    currentStandartType_ = currentStandartType_ == OSHA ? NIOSH : OSHA;
    UserDefaults& store = UserDefaults::standard();
    store.setInteger(currentStandartType_, QString::fromLatin1(kStandardKey));
    store.synchronize();
    setupMainViewData();
    setupTableData(std::nullopt, std::nullopt);
}

void DecibelmetrPresenter::valuesWereUpdatedWith(const std::optional<UpdateInfo>& osha, const std::optional<UpdateInfo>& niosh)
{
    // Only the update for the shown standard matters. If the shown table's active row did not
    // move, nothing is rebuilt, even when the other standard changed.
    const std::optional<UpdateInfo>& shown = currentStandartType_ == OSHA ? osha : niosh;
    if (!shown)
        return;
    setupMainViewData();
    // Both updates are passed on; setupTableData picks the shown one to decide which rows to
    // reload.
    setupTableData(osha, niosh);
}

void DecibelmetrPresenter::dayWasStarted()
{
    setupMainViewData();
    setupTableData(std::nullopt, std::nullopt);
}

const NoiseTable* DecibelmetrPresenter::shownTable() const
{
    if (currentStandartType_ == OSHA)
        return &service_.OSHATypeInfo();
    if (currentStandartType_ == NIOSH)
        return &service_.NIOSHTypeInfo();
    // Reached only for a value other than OSHA or NIOSH; callers then show 0% and no rows.
    return nullptr;
}

qint64 DecibelmetrPresenter::calculatePercent() const
{
    const NoiseTable* table = shownTable();
    if (!table)
        return 0;
    qint64 percent = 0;
    // Rows without an allowance (maxTimeValue 0) are skipped, which also avoids a division by
    // zero. Each row is truncated before it is summed: 50 dose seconds against 3 allowed minutes
    // gives trunc(27.7) = 27.
    for (const auto& [key, row] : *table) {
        if (row.maxTimeValue == 0)
            continue;
        percent += static_cast<qint64>(row.doseSeconds() / 60.0 / double(row.maxTimeValue) * 100.0);
    }
    return percent;
}

void DecibelmetrPresenter::setupMainViewData()
{
    MainNoiseInfoViewModel model;
    model.currentDBValue = service_.currentDBValue();
    model.maxDBValue = service_.maxDBDayValue();
    model.avgDBValue = service_.avgDBDayValue();
    model.percentage = calculatePercent();
    // The ceiling flag can only be raised under OSHA; under NIOSH it stays false whatever the
    // day's maximum.
    model.aboveOshaCeiling = currentStandartType_ == OSHA && RootDecibelService::isAboveOshaCeiling(model.maxDBValue);
    const PaletteColor gap = view_->viewBackColor();
    model.lowerProgressModel = progressModel(ProgressViewModel::Plain, 0, ColorPalette::dosimeterCellTrack(), gap);
    model.exceededProgressModel = progressModel(ProgressViewModel::CircleMarker, 0, ColorPalette::dosimeterProgressExceeded(), gap);
    // The upper bar's marker changes from a circle to a line once the dose passes 100%: 100 keeps
    // the circle, 101 gets the line.
    model.upperProgressModel = progressModel(model.percentage <= 100 ? ProgressViewModel::CircleMarker : ProgressViewModel::LineMarker,
                                             0, ColorPalette::colorE13D4B(), gap);
    // Kept so that mainInfoViewModel() returns the last header pushed to the view.
    mainInfoViewModel_ = model;
    view_->updateMainViewWithViewModel(model);
}

void DecibelmetrPresenter::setupTableData(const std::optional<UpdateInfo>& osha, const std::optional<UpdateInfo>& niosh)
{
    // A missing update (construction, a toggle or a new day) falls back to a default UpdateInfo.
    // Its keys then decide the early return and the changed rows below.
    const UpdateInfo update = (currentStandartType_ == OSHA ? osha : niosh).value_or(UpdateInfo{});
    const qint64 normalKey = currentStandartType_ == OSHA ? RootDecibelService::normalRowKey(NoiseStandard::OSHA)
                                                          : RootDecibelService::normalRowKey(NoiseStandard::NIOSH);
    // Nothing is redrawn when activity was on the normal row and is still there.
    if (update.lastActiveValue == normalKey && update.currentActiveValue == update.lastActiveValue)
        return;

    QList<NoiseInfoCellViewModel> rows;
    QList<int> changedRows;
    if (const NoiseTable* table = shownTable()) {
        int index = 0;
        // The table is walked in reverse key order, so row 0 holds the highest key. The index
        // counts rows in that shown order, and rows that lost or gained activity are marked for
        // reload.
        for (auto it = table->rbegin(); it != table->rend(); ++it, ++index) {
            if (it->first == update.currentActiveValue || it->first == update.lastActiveValue)
                changedRows.append(index);
            rows.append(viewModelFromInfo(it->second));
        }
    }
    // When no row matches, the whole table reloads; otherwise only the marked rows are refreshed.
    if (changedRows.isEmpty())
        view_->updateTableData(rows, currentStandartType_);
    else
        view_->updateTableData(rows, currentStandartType_, changedRows);
}

NoiseInfoCellViewModel DecibelmetrPresenter::viewModelFromInfo(const NoiseInfo& info) const
{
    NoiseInfoCellViewModel model;
    model.type = info.normalNoise ? NoiseInfoCellViewModel::Normal : NoiseInfoCellViewModel::Level;
    model.dbValue = info.dbValue;
    model.maxMinutesValue = info.maxTimeValue;
    model.currentSecondsValue = static_cast<qint64>(info.spendTimeValue);
    model.doseSecondsValue = static_cast<qint64>(info.doseSeconds());
    model.active = info.active;
    const qint64 doseMinutes = static_cast<qint64>(info.doseSeconds() / 60.0);
    // A row counts as exceeded once its whole dose minutes pass the allowance. With 2 allowed
    // minutes, 179 dose seconds truncate to 2 (not exceeded), while 180 give 3 (exceeded).
    const bool exceeded = info.maxTimeValue < doseMinutes;
    // Rows use the palette's default background as the bar gap, not the screen background the
    // header uses.
    const PaletteColor gap = view_->viewBackColor_Workaround();
    // Exceeding swaps the markers. The lower bar turns plain and the allowed bar gets the line;
    // otherwise the lower bar carries the line and the allowed bar the circle.
    model.lowerProgressModel = progressModel(exceeded ? ProgressViewModel::Plain : ProgressViewModel::LineMarker,
                                             static_cast<qint64>(info.rightSpacing), ColorPalette::dosimeterCellTrack(), gap);
    model.exceededProgressModel = progressModel(ProgressViewModel::CircleMarker, 0, ColorPalette::dosimeterProgressExceeded(), gap);
    model.allowedProgressModel = progressModel(exceeded ? ProgressViewModel::LineMarker : ProgressViewModel::CircleMarker, 0,
                                               ColorPalette::colorE13D4B(), gap);
    return model;
}

// ---- alert editor ----

void DecibelmetrPresenter::setupLocalTimerInfo()
{
    const auto stored = notificationService_.currentTimerInfo();
    // With no stored settings, the editor starts from a default NoiseTimerInfo.
    localTimerInfo_ = stored ? *stored : NoiseTimerInfo();
}

void DecibelmetrPresenter::setupNotificationData()
{
    NotificationViewModel model;
    // The waiting seconds split into whole hours and the minutes left over: 5400 s shows as 1 h
    // and 30 min.
    model.hoursValue = localTimerInfo_.waitingSeconds / 3600;
    model.minutesValue = (localTimerInfo_.waitingSeconds / 60) % 60;
    model.dbValue = localTimerInfo_.maxDBValue;
    model.active = localTimerInfo_.active;
    model.startOverActive = localTimerInfo_.startOverActive;
    view_->updateNotificationInfoViewWithViewModel(model);
}

qint64 DecibelmetrPresenter::fieldValue(int field, const QString& text, qint64 minimum, qint64 maximum)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    qint64 value = QLocale().toLongLong(trimmed, &ok);
    // If an all-digit entry fails to parse, it overflowed qint64, so it is treated as one above
    // the maximum and clamped. Any other unparsable text, including empty text, becomes 0.
    if (!ok) {
        // Digits too many for the integer are a very large entry, anything else no number.
        const bool allDigits = !trimmed.isEmpty() && std::all_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c.isDigit(); });
        value = allDigits ? maximum + 1 : 0;
    }
    // An empty or non-numeric level stays 0 without clamping, which validation reads as no level
    // given. Hours and minutes at 0 are already in range.
    if (value == 0 && field == Level)
        return 0;  // no level given yet
    // A level of 150, for example, clamps to 130, and the screen shows 130 along with the level
    // range message. A value already in range returns with no message.
    const qint64 clamped = std::clamp(value, minimum, maximum);
    if (clamped != value)
        view_->showClampedFieldValue(field, clamped, rangeMessage(field));
    return clamped;
}

void DecibelmetrPresenter::notificationViewValueChanged(int field, const QString& text)
{
    qint64& waiting = localTimerInfo_.waitingSeconds;
    switch (field) {
    case Hours: {
        const qint64 hours = fieldValue(field, text, 0, kMaxHours);
        // The new hours replace only the hour part and keep the minute remainder: hours 2 over
        // 5400 s gives 7200 + 30 × 60 = 9000.
        waiting = hours * 3600 + ((waiting / 60) % 60) * 60;
        break;
    }
    case Minutes: {
        const qint64 minutes = fieldValue(field, text, 0, kMaxMinutes);
        // The new minutes replace the minute part and keep the whole hours: minutes 45 over 9000 s
        // gives 2700 + 7200 = 9900.
        waiting = minutes * 60 + (waiting / 3600) * 3600;
        break;
    }
    case Level:
        localTimerInfo_.maxDBValue = fieldValue(field, text, kMinLevel, kMaxLevel);
        break;
    default:
        break;
    }
}

void DecibelmetrPresenter::notificationViewActivationsChanged(bool on)
{
    // Changes only the editor's copy; nothing is stored until Save succeeds.
    localTimerInfo_.active = on;
}

void DecibelmetrPresenter::notificationViewStartOverChanged(bool on)
{
    localTimerInfo_.startOverActive = on;
}

void DecibelmetrPresenter::notificationViewActionWithType(int action)
{
    switch (action) {
    case Save: {
        // Validation answers asynchronously, so the presenter may be gone by then. The guarded
        // pointer turns the completion into a no-op in that case.
        QPointer<DecibelmetrPresenter> self(this);
        validateLocalTimerInfo([self](bool valid) {
            if (!self || !valid)
                return;
            // Stored only when valid. On failure the editor stays open and validation has already
            // shown the error.
            self->notificationService_.storeInfo(self->localTimerInfo_);
            if (self->localTimerInfo_.active) {
                qCInfo(lcDosimeterPresenter).nospace()
                    << "Noise alert saved: above " << self->localTimerInfo_.maxDBValue << " dB for "
                    << self->localTimerInfo_.waitingSeconds << " s; it counts only while Sonarium is not the active window";
                self->keepMeasuringInTheBackground();
            }
            self->view_->updateNotificationButton(self->localTimerInfo_.active);
            self->view_->hideNotificationView();
        });
        break;
    }
    case Reset:
        // Reset empties only the editor's copy; the stored settings change only if the user then
        // saves.
        localTimerInfo_ = NoiseTimerInfo();
        setupNotificationData();
        break;
    case Cancel:
        // Cancel discards the edits by reloading the stored settings and showing them again.
        setupLocalTimerInfo();
        setupNotificationData();
        break;
    default:
        break;
    }
}

void DecibelmetrPresenter::keepMeasuringInTheBackground()
{
    UserDefaults& store = UserDefaults::standard();
    // The setting is stored as the string YES and synchronized at once.
    store.setString(QStringLiteral("YES"), QString::fromLatin1(SettingKey::runInBackground));
    store.synchronize();
    snmEventTracer::addEvent(QStringLiteral("enableBackgroundWork"));
}

void DecibelmetrPresenter::validateLocalTimerInfo(std::function<void(bool valid)> completion)
{
    QPointer<DecibelmetrPresenter> self(this);
    // Whatever thread the authorization answer arrives on, the decision runs on the main queue.
    // The presenter is checked again there, because the screen may have closed in between.
    auto decide = [self, completion](bool authorized) {
        MainQueue::async([self, completion, authorized] {
            if (!self)
                return;
            const NoiseTimerInfo& info = self->localTimerInfo_;
            // The checks run in order. Refused notifications with the alert on fail first, any
            // level given passes, and an active alert without a level fails. An inactive alert
            // passes even with no level, so an alert that is off, unauthorized and has level 0 is
            // valid.
            if (!authorized && info.active) {
                self->view_->showAlertWithError(Localization::localizedString(kDeniedMessageKey));
                completion(false);
            } else if (info.maxDBValue != 0) {
                completion(true);
            } else if (info.active) {
                self->view_->showAlertWithError(QStringLiteral("No DB max value was provided"));
                completion(false);
            } else {
                completion(true);
            }
        });
    };
    // With no delivery registered, notifications count as unauthorized, so only an inactive alert
    // can be saved.
    if (const auto delivery = NoiseAlertDelivery::registered())
        delivery->isAuthorized(decide);
    else
        decide(false);
}
