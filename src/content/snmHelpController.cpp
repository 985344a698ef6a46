/*
 * Shows the settings help page. loadView creates a WebView in a plain root and sets the title, and
 * viewDidLayoutSubviews gives it the whole view less 3 points on each side. viewWillAppear
 * downloads pageAddress() under the loading overlay every time the screen is about to show. The
 * overlay is taken down by the load's callback or, if the screen leaves first, by
 * viewWillDisappear. setupSchemeDependentUI re-applies the web style.
 */
#include "content/snmHelpController.h"

#include "content/ContentWebStyle.h"
#include "content/HelpPageLoader.h"
#include "platform/foundation/Localization.h"
#include "platform/web/WebView.h"
#include "ui/ColorPalette.h"
#include "ui/NativeUniversalLoadingView.h"
#include "ui/RefreshColorScheme.h"
#include "ui/ScreenSchemeRefresh.h"

snmHelpController::snmHelpController(QObject* parent) : ViewController(parent) {}

void snmHelpController::loadView()
{
    auto* root = new QWidget();
    RefreshColorScheme::setBackgroundColor(root, ColorPalette::defaultBackground());
    setTitle(Localization::localizedString(QStringLiteral("HELP")));
    webView_ = new WebView(root);
    ContentWebStyle::apply(webView_);
    ScreenSchemeRefresh::observeColorScheme(this);
    setView(root);
}

void snmHelpController::viewDidLayoutSubviews()
{
    webView_->setGeometry(view()->rect().adjusted(3, 0, -3, 0));
}

void snmHelpController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    NativeUniversalLoadingView::showLoadingView();
    // Loading starts before the screen is on, so the download overlaps the appearance transition.
    HelpPageLoader::load(webView_, pageAddress(), [](bool) { NativeUniversalLoadingView::hideLoadingView(); });
}

void snmHelpController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    NativeUniversalLoadingView::hideLoadingView();
}

void snmHelpController::setupSchemeDependentUI()
{
    ContentWebStyle::apply(webView_);
}

QString snmHelpController::pageAddress() const
{
    return pageAddress_.isEmpty() ? Localization::localizedString(QStringLiteral("helppage")) : pageAddress_;
}
