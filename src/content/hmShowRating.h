#pragma once
#include <QString>

/// The store-rating prompt counter: every call counts one step for `key` in the user-defaults
/// store ("<key>" holds the count); on every `frequency`-th step the rating prompt is asked for,
/// at most once per key and application build ("<key>.prompted.<build>"). A desktop has no
/// store review sheet, so asking logs the request until the content subsystem brings its own.
/// Main thread only.
class hmShowRating {
public:
    hmShowRating() = delete;
    /// Answers whether this call asked for the prompt. A frequency below 1 never asks.
    static bool showRatingDialogForKey(const QString& key, int frequency);
};
