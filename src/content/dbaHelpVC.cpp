/*
 * Builds the decibel-chart help screen and fills it once. viewDidLoad() downloads the page address
 * through HelpPageLoader and puts the body into the web view, with the page address as its base.
 * If the download fails or the body is not valid UTF-8, a localised failure note is shown instead.
 * The close button dismisses the controller.
 */
#include "content/dbaHelpVC.h"

#include <QLoggingCategory>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/device/SafeArea.h"
#include "content/ContentWebStyle.h"
#include "content/HelpPageLoader.h"
#include "platform/foundation/Localization.h"
#include "platform/views/KeyboardActivation.h"
#include "platform/web/WebView.h"
#include "ui/Button.h"
#include "ui/ColorPalette.h"
#include "ui/RefreshColorScheme.h"

Q_LOGGING_CATEGORY(lcDbaHelp, "sonarium.content.help")

dbaHelpVC::dbaHelpVC(QObject* parent) : ViewController(parent) {}

void dbaHelpVC::loadView()
{
    auto* root = new QWidget();
    RefreshColorScheme::setBackgroundColor(root, ColorPalette::defaultBackground());
    auto* column = new QVBoxLayout(root);
    // The top and bottom margins keep the button and the page clear of the safe-area insets.
    column->setContentsMargins(0, int(SafeArea::top()), 0, int(SafeArea::bottom()));
    auto* close = new Button(root);
    close->setTitle(Localization::localizedString(QStringLiteral("Close")));
    close->setTitleColor(ColorPalette::defaultText());
    close->setContentHorizontalAlignment(Qt::AlignRight);
    close->setFixedHeight(44);
    connect(close, &QAbstractButton::clicked, this, &dbaHelpVC::closeView);
    // Escape triggers the close button as well.
    KeyboardActivation::closeOnEscape(close);
    webView_ = new WebView(root);
    ContentWebStyle::apply(webView_);
    column->addWidget(close);
    column->addWidget(webView_, 1);
    setView(root);
}

void dbaHelpVC::viewDidLoad()
{
    // Read once and captured, so the base URL and the log line name the address actually fetched,
    // even if setPageAddress() changes later.
    const QString address = pageAddress();
    HelpPageLoader::fetch(address, webView_, [this, address](const WebPageDownload::Result& result) {
        if (result.ok && WebPageDownload::isValidUtf8(result.body)) {
            // The base URL lets relative links and images in the page resolve against the page
            // address.
            webView_->loadHTMLString(QString::fromUtf8(result.body), QUrl(address));
            return;
        }
        qCWarning(lcDbaHelp).noquote() << "Decibel chart page not loaded:" << address << result.error;
        // The translated note is HTML-escaped, so any < or & in it shows as text. It has no base
        // URL.
        webView_->loadHTMLString(QStringLiteral("<p align='center'><br><br>%1</p>")
                                     .arg(Localization::localizedString(QStringLiteral("help.load_failed")).toHtmlEscaped()),
                                 QUrl());
    });
}

void dbaHelpVC::closeView()
{
    dismissViewControllerAnimated(true);
}

QString dbaHelpVC::pageAddress() const
{
    // An empty set address falls back to the localised one.
    return pageAddress_.isEmpty() ? Localization::localizedString(QStringLiteral("dbchartpage")) : pageAddress_;
}
