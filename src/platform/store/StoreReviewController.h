#pragma once
#include <QString>

/// The store's rating prompt and store pages. A desktop has no application store, so a request
/// is logged and answered with a small dialog over the screen in front (none without a key
/// window); the store itself would decide whether its prompt shows.
/// Main thread only.
namespace StoreReviewController {

/// Asks for the rating prompt.
void requestReview();

/// Asks for the store page of the application with the numeric store identifier `appId`.
void showProductPage(qint64 appId);

/// How many requests of either kind were made in this process (status lines, tests).
int requestCount();

}  // namespace StoreReviewController
