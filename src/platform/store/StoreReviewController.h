#pragma once
#include <QString>

/// The store's rating prompt and store pages. A desktop has no application store. A rating
/// prompt the app asks for on its own (after some visits of a screen) is logged and shows
/// nothing: an unasked dialog saying rating is not available would only interrupt. What the user
/// asks for with a button of their own (a "Rate" row, a store link) is answered with a small
/// dialog over the screen in front (none without a key window).
/// Main thread only.
namespace StoreReviewController {

/// The app's own request for the rating prompt: logged only.
void requestReview();
/// The user tapped a "Rate" button: a dialog says that rating happens in the store.
void requestReviewByUser();

/// Asks for the store page of the application with the numeric store identifier `appId`.
void showProductPage(qint64 appId);

/// How many requests of either kind were made in this process (status lines, tests).
int requestCount();

}  // namespace StoreReviewController
