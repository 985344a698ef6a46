#pragma once
#include <QString>
#include <QUrl>

class ViewController;

/// Opening web pages inside the application (the in-app browser sheet), and the pages the
/// application ships itself (terms of use, privacy policy, disclaimer, guides), whose addresses
/// come from the localisation tables: a shipped page ("qrc:/legal/...", "qrc:/guides/...") shows
/// in LocalPageViewController. Otherwise only web addresses (http and https) open; any other
/// scheme is refused and logged.
///
/// Pages only a web site can give (articles, the review page) have no address of their own: each
/// comes from a setting the user stores (empty by default). While it holds no web address, the
/// control that asked says so in a small dialog instead of opening nothing.
/// Main thread only.
namespace InAppBrowser {

/// Settings holding the web sites' pages.
inline constexpr auto kArticlesPageKey = "ArticlesPageURL";
inline constexpr auto kHearingHealthArticlesKey = "HearingHealthArticlesURL";
inline constexpr auto kWriteReviewPageKey = "WriteReviewPageURL";

/// Opens `address` over the screen in front. Answers whether it made a web address of it.
bool openURLString(const QString& address);
/// Opens `address` over `presenter`. Answers whether it made a web address of it.
bool openURLString(ViewController* presenter, const QString& address);
/// Presents the browser sheet for `url` from `presenter`, animated; the sheet closes itself.
void openURL(ViewController* presenter, const QUrl& url);

/// Opens the page whose address the localisation table holds under `addressKey` over
/// `presenter` (the screen in front when none): shipped pages inside, web addresses in the sheet.
void openShippedPage(ViewController* presenter, const QString& addressKey);

/// The web address stored under the setting `settingKey`; empty while none is stored or what is
/// stored is not a web address (logged).
QUrl configuredPage(const char* settingKey);
/// Opens the page stored under the setting `settingKey` over `presenter` (the screen in front when
/// none); without one, a dialog says that there is no page to open. Answers whether it opened.
bool openConfiguredPage(ViewController* presenter, const char* settingKey);

/// Logs "Terms_of_use_open" ("sourceVC": the screen's amplitudeId, when it has one), then
/// opens the terms of use over `presenter`.
void openTermsOfUser(ViewController* presenter);
/// The same with "Privacy_Policy_open" and the privacy policy.
void openPrivacyPolicy(ViewController* presenter);

}  // namespace InAppBrowser
