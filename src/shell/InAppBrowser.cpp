/*
 * Every address passes webAddress before anything is presented: it must be a valid URL with a host
 * and an http or https scheme. The string openers, openConfiguredPage and openShippedPage all end
 * in openURL, which checks again and presents the browser sheet. openShippedPage first resolves a
 * localisation key, and a page that LocalPageViewController::isLocalPage accepts is shown in that
 * screen instead. Configured pages come from UserDefaults, and without one an alert says there is
 * no page. The two legal openers record an analytics event when the presenter carries an amplitude
 * id.
 */
#include "shell/InAppBrowser.h"

#include <QLoggingCategory>

#include "shell/LocalPageViewController.h"
#include "services/Localised.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/views/AlertController.h"
#include "platform/views/ViewControllerLookup.h"
#include "services/snmAmplitudeEventObjectId.h"
#include "services/snmEventTracer.h"
#include "platform/views/SafariViewController.h"
#include "ui/ScreenSchemeRefresh.h"

Q_LOGGING_CATEGORY(lcInAppBrowser, "sonarium.app.browser")

namespace {

// A web address made from `address`, or an empty URL when it is none.
QUrl webAddress(const QString& address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        // An empty address is refused without a warning, since an unset setting is a normal state.
        if (!address.isEmpty())
            qCWarning(lcInAppBrowser) << "Not a web address, not opened:" << address;
        return {};
    }
    return url;
}

void openLegalPage(ViewController* presenter, const char* event, const char* addressKey)
{
    // Only presenters implementing snmAmplitudeEventObjectId produce the event; others, and a null
    // presenter, open the page unlogged.
    if (auto* named = dynamic_cast<snmAmplitudeEventObjectId*>(presenter))
        snmEventTracer::addAmplitudeEvent(QString::fromLatin1(event), {{QStringLiteral("sourceVC"), named->amplitudeId()}});
    InAppBrowser::openShippedPage(presenter, QString::fromLatin1(addressKey));
}

void sayThereIsNoPage(ViewController* presenter)
{
    // The presenter can be null here when no screen is in front.
    if (!presenter)
        return;
    auto* alert = new AlertController(QString(), localised(QStringLiteral("web_page.none")), AlertController::Style::Alert);
    alert->addAction({localised(QStringLiteral("OK")), AlertAction::Style::Cancel, {}});
    presenter->presentViewController(alert, true);
}

}  // namespace

namespace InAppBrowser {

bool openURLString(const QString& address)
{
    const QUrl url = webAddress(address);
    // An empty QUrl is webAddress's refusal.
    if (url.isEmpty())
        return false;
    // The answer is true for a web address even when no screen is in front and nothing opens.
    if (ViewController* front = ViewControllerLookup::currentViewController())
        openURL(front, url);
    return true;
}

bool openURLString(ViewController* presenter, const QString& address)
{
    const QUrl url = webAddress(address);
    if (url.isEmpty())
        return false;
    openURL(presenter, url);
    return true;
}

void openURL(ViewController* presenter, const QUrl& url)
{
    // Checked again because callers pass any QUrl, such as links from a local page, and a non-web
    // one must not open.
    if (!presenter || webAddress(url.toString()).isEmpty())
        return;
    // The sheet closes itself when the user is done with it; it follows the colour scheme
    // while it is up.
    auto* sheet = new SafariViewController(url);
    ScreenSchemeRefresh::observeColorScheme(sheet);
    presenter->presentViewController(sheet, true);
}

void openShippedPage(ViewController* presenter, const QString& addressKey)
{
    if (!presenter)
        presenter = ViewControllerLookup::currentViewController();
    // The localisation table maps the key to the page's address.
    const QString address = localised(addressKey);
    // Shipped pages show inside: what the user reads is there, network or not.
    if (const QUrl page(address); LocalPageViewController::isLocalPage(page)) {
        if (presenter)
            presenter->presentViewController(new LocalPageViewController(page), true);
        return;
    }
    // Anything that is not a shipped page goes through the web check, so a "qrc:" address outside
    // the shipped folders is refused and logged.
    openURLString(presenter, address);
}

QUrl configuredPage(const char* settingKey)
{
    const QString stored = UserDefaults::standard().stringForKey(QString::fromLatin1(settingKey));
    const QUrl url = webAddress(stored);
    // Logged at info level; a non-empty value that is not a web address was already warned about
    // inside webAddress.
    if (url.isEmpty())
        qCInfo(lcInAppBrowser) << "No page configured under" << settingKey;
    return url;
}

bool openConfiguredPage(ViewController* presenter, const char* settingKey)
{
    if (!presenter)
        presenter = ViewControllerLookup::currentViewController();
    const QUrl url = configuredPage(settingKey);
    if (url.isEmpty()) {
        sayThereIsNoPage(presenter);
        return false;
    }
    openURL(presenter, url);
    return true;
}

void openTermsOfUser(ViewController* presenter)
{
    // The event name and the localisation key that holds the page's address.
    openLegalPage(presenter, "Terms_of_use_open", "termsOfUseURL");
}

void openPrivacyPolicy(ViewController* presenter)
{
    openLegalPage(presenter, "Privacy_Policy_open", "privacyPolicyURL");
}

}  // namespace InAppBrowser
