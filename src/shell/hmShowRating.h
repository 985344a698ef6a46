#pragma once
#include <QString>

/// When to ask for the store's rating prompt. Screens call it each time a chosen event happens,
/// naming a counter key K and a frequency f:
///
///   n = the count stored under K plus 1 (1 when none is stored);
///   when n mod f == 0 (the remainder takes the sign of n; f == 0 never matches) and nothing is
///   stored under K followed directly by the build version, the prompt is requested and "1" is
///   stored under that build key;
///   n is stored under K.
///
/// The count is never reset, so after an update the next qualifying call of the new build asks
/// again. Whether the prompt really shows is the store's decision (StoreReviewController).
/// Main thread only.
class hmShowRating {
public:
    hmShowRating() = delete;
    /// With the running build ("CFBundleVersion"). Answers whether this call requested the prompt.
    static bool showRatingDialogForKey(const QString& key, int frequency);
    /// The same rule for the build `buildVersion`.
    static bool showRatingDialogForKey(const QString& key, int frequency, const QString& buildVersion);
};
