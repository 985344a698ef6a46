/*
 * Shows one help topic full screen. loadView builds a dark header with a title and a right-aligned
 * Close button over a WebView, and viewDidLayoutSubviews positions them by hand. viewDidAppear
 * downloads the topic's page under the loading overlay on every appearance. helpUrlState_ picks
 * both the localisation key of the address and the analytics name, and an address set directly
 * takes precedence over the key. Closing reports an event and dismisses the screen; disappearing
 * takes the overlay down.
 */
#include "content/snmDbChartHelpViewController.h"

#include "platform/device/DeviceProfile.h"
#include "platform/views/KeyboardActivation.h"
#include "services/snmEventTracer.h"
#include "content/ContentWebStyle.h"
#include "content/HelpPageLoader.h"
#include "platform/foundation/Localization.h"
#include "platform/web/WebView.h"
#include "ui/Button.h"
#include "ui/ColorPalette.h"
#include "ui/Fonts.h"
#include "ui/Label.h"
#include "ui/NativeUniversalLoadingView.h"
#include "ui/RefreshColorScheme.h"
#include "ui/ScreenSchemeRefresh.h"

namespace {

/// The header grows by 20 points on phones with a notch.
int helpTopicNotchExtra()
{
    return DeviceProfile::current().isNotched() ? 20 : 0;
}

}  // namespace

snmDbChartHelpViewController::snmDbChartHelpViewController(QObject* parent) : ViewController(parent) {}

void snmDbChartHelpViewController::setHelpUrlState(qint64 state)
{
    helpUrlState_ = state;
}

QString snmDbChartHelpViewController::urlKeyForState() const
{
    switch (helpUrlState_) {
    case 1: return QStringLiteral("dosimeterInfoURL");
    case 2: return QStringLiteral("noise_criterion.help.url");
    case 3: return QStringLiteral("noise_criterion.spectrum.help.url");
    default: return QStringLiteral("dbchartpage");
    }
}

QString snmDbChartHelpViewController::urlForState() const
{
    return pageAddress_.isEmpty() ? Localization::localizedString(urlKeyForState()) : pageAddress_;
}

QString snmDbChartHelpViewController::analyticsNameForState() const
{
    switch (helpUrlState_) {
    case 1: return QStringLiteral("dosimeterInfo");
    case 2: return QStringLiteral("noiseCriterionMain");
    case 3: return QStringLiteral("noiseCriterionSpectrum");
    default: return QStringLiteral("Not Set");
    }
}

void snmDbChartHelpViewController::closeView()
{
    snmEventTracer::addEvent(QStringLiteral("DB_Chart_help"));
    dismissViewControllerAnimated(true);
}

void snmDbChartHelpViewController::loadView()
{
    // The analytics event is sent from loadView, so it goes out once per built view rather than on
    // every appearance.
    snmEventTracer::addAmplitudeEvent(QStringLiteral("Main view help shown"), {{QStringLiteral("helpType"), analyticsNameForState()}});
    auto* root = new QWidget();
    RefreshColorScheme::setBackgroundColor(root, ColorPalette::defaultBackground());
    header_ = new QWidget(root);
    RefreshColorScheme::setBackgroundColor(header_, ColorPalette::blackBackground());
    lblTitle_ = new Label(header_);
    lblTitle_->setText(Localization::localizedString(QStringLiteral("HELP")));
    lblTitle_->setFont(AppFonts::namedFont(QStringLiteral("GothamPro"), 17));
    lblTitle_->setTextColor(QColor::fromRgbF(0.921f, 0.223f, 0.29f));
    lblTitle_->setTextAlignment(Qt::AlignCenter);
    btnClose_ = new Button(header_);
    btnClose_->setTitle(Localization::localizedString(QStringLiteral("Close")));
    btnClose_->setTitleColor(QColor::fromRgbF(0.733f, 0.733f, 0.764f));
    btnClose_->setContentHorizontalAlignment(Qt::AlignRight);
    connect(btnClose_, &QAbstractButton::clicked, this, &snmDbChartHelpViewController::closeView);
    KeyboardActivation::closeOnEscape(btnClose_);
    webView_ = new WebView(root);
    ContentWebStyle::apply(webView_);
    ScreenSchemeRefresh::observeColorScheme(this);
    setView(root);
}

void snmDbChartHelpViewController::viewDidLayoutSubviews()
{
    // All geometry is offset by the notch extra e. For example, at width 375 on a notched phone (e
    // 20): the header is 375 by 80 and the title sits at y 48. The close button starts at x 187
    // and is 173 wide, so its right edge is at 360, 14 from the screen edge. The web view runs
    // from y 80 to the bottom.
    const int width = view()->width();
    const int e = helpTopicNotchExtra();
    header_->setGeometry(0, 0, width, e + 60);
    lblTitle_->setGeometry(0, e + 28, width, 32);
    btnClose_->setGeometry(width / 2, e + 23, width / 2 - 14, 40);
    webView_->setGeometry(0, e + 60, width, view()->height() - (e + 60));
}

void snmDbChartHelpViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    // The overlay shown here is taken down by the load's callback whatever its result, or by
    // viewWillDisappear if the screen leaves first.
    NativeUniversalLoadingView::showLoadingView();
    // The page is loaded afresh on every appearance, so a reopened topic shows the current page.
    HelpPageLoader::load(webView_, urlForState(), [](bool) { NativeUniversalLoadingView::hideLoadingView(); });
    setNeedsStatusBarAppearanceUpdate();
}

void snmDbChartHelpViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    NativeUniversalLoadingView::hideLoadingView();  // a download still running must not leave it up
}

void snmDbChartHelpViewController::setupSchemeDependentUI()
{
    // Re-applying the web style lets the page follow a colour scheme change while it is shown;
    // loadView applies it once at the start.
    ContentWebStyle::apply(webView_);
}
