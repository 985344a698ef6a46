#pragma once
#include <QString>
#include <QUrl>

class ViewController;

/// Opening web pages inside the application (the in-app browser sheet), and the terms of use
/// and privacy policy, whose addresses come from the localisation tables ("termsOfUseURL",
/// "privacyPolicyURL"): pages shipped with the application ("qrc:/legal/...") show in
/// LocalPageViewController. Otherwise only web addresses (http and https) open; any other
/// scheme is refused and logged. Main thread only.
namespace InAppBrowser {

/// Opens `address` over the screen in front. Answers whether it made a web address of it.
bool openURLString(const QString& address);
/// Opens `address` over `presenter`. Answers whether it made a web address of it.
bool openURLString(ViewController* presenter, const QString& address);
/// Presents the browser sheet for `url` from `presenter`, animated; the sheet closes itself.
void openURL(ViewController* presenter, const QUrl& url);

/// Logs "Terms_of_use_open" ("sourceVC": the screen's amplitudeId, when it has one), then
/// opens the terms of use over `presenter`.
void openTermsOfUser(ViewController* presenter);
/// The same with "Privacy_Policy_open" and the privacy policy.
void openPrivacyPolicy(ViewController* presenter);

}  // namespace InAppBrowser
