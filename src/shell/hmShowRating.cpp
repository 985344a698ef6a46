/*
 * Counts calls per key in the standard user defaults and requests the store's review prompt on
 * every frequency-th call. It asks at most once per build, because the flag is stored under the
 * key with the build version appended.
 */
#include "shell/hmShowRating.h"

#include "services/AppVersionService.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/StoreReviewController.h"

bool hmShowRating::showRatingDialogForKey(const QString& key, int frequency)
{
    return showRatingDialogForKey(key, frequency, AppVersionService::sharedInstance().currentBuildNumber());
}

bool hmShowRating::showRatingDialogForKey(const QString& key, int frequency, const QString& buildVersion)
{
    UserDefaults& store = UserDefaults::standard();
    // Example: 4 stored and frequency 5 give count 5, and 5 % 5 == 0, so it asks unless key+build
    // is already stored; 5 is stored either way.
    const qint32 count = qint32(store.integerForKey(key)) + 1;
    const QString buildKey = key + buildVersion;
    // C++ `%` keeps the sign of the dividend, as the rule asks; a frequency of 0 never matches.
    const bool asks = frequency != 0 && count % frequency == 0 && !store.hasStoredValue(buildKey);
    if (asks) {
        StoreReviewController::requestReview();
        store.setString(QStringLiteral("1"), buildKey);
        store.synchronize();
    }
    store.setInteger(count, key);
    store.synchronize();
    return asks;
}
