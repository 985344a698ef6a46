/*
 * isLocalPage accepts only "qrc:" URLs whose path starts with one of the shipped folders and holds
 * no "..". The constructor only stores the URL and asks for full-screen presentation. loadView
 * builds a Done bar above a WebView. viewDidLoad reads the page from the Qt resources, or falls
 * back to a localised missing-page paragraph, then applies the colours. ScreenSchemeRefresh reruns
 * setupSchemeDependentUI when the scheme changes. Links in the page go to InAppBrowser::openURL,
 * which opens only web addresses.
 */
#include "shell/LocalPageViewController.h"

#include <algorithm>

#include <QFile>
#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/views/KeyboardActivation.h"
#include "shell/InAppBrowser.h"
#include "services/Localised.h"
#include "platform/views/SheetDoneButton.h"
#include "platform/views/Window.h"
#include "platform/web/WebView.h"
#include "ui/ColorPalette.h"
#include "ui/RefreshColorScheme.h"
#include "ui/ScreenSchemeRefresh.h"

Q_LOGGING_CATEGORY(lcLocalPage, "sonarium.app.localpage")

namespace {

// The folders of the pages the application ships: legal texts and guides.
constexpr const char* kLocalPageFolders[] = {"/legal/", "/guides/"};

}  // namespace

bool LocalPageViewController::isLocalPage(const QUrl& url)
{
    // Without the ".." test, "/legal/../x" would pass the prefix check while naming a file outside
    // the folder.
    if (url.scheme() != QLatin1String("qrc") || url.path().contains(QLatin1String("..")))
        return false;
    return std::any_of(std::begin(kLocalPageFolders), std::end(kLocalPageFolders),
                       [&](const char* folder) { return url.path().startsWith(QLatin1String(folder)); });
}

LocalPageViewController::LocalPageViewController(const QUrl& url, QObject* parent) : ViewController(parent), url_(url)
{
    setModalPresentationStyle(ModalPresentationStyle::FullScreen);
}

void LocalPageViewController::loadView()
{
    auto* root = new QWidget;
    const Window* window = Window::keyWindow();
    auto* column = new QVBoxLayout(root);
    // The top margin is the window's top safe-area inset plus 8, or just 8 with no key window.
    column->setContentsMargins(0, (window ? window->safeAreaInsets().top() : 0) + 8, 0, 0);
    column->setSpacing(8);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(16, 0, 16, 0);
    doneButton_ = new QPushButton(localised(QStringLiteral("Done")), root);
    doneButton_->setObjectName(QStringLiteral("localPageDoneButton"));
    doneButton_->setFlat(true);
    doneButton_->setCursor(Qt::PointingHandCursor);
    // Done dismisses the screen, and Escape triggers the same button.
    connect(doneButton_, &QPushButton::clicked, this, [this] { dismissViewControllerAnimated(true); });
    KeyboardActivation::closeOnEscape(doneButton_);
    bar->addWidget(doneButton_);
    bar->addStretch(1);
    column->addLayout(bar);

    webView_ = new WebView(root);
    webView_->setFrameShape(QFrame::NoFrame);
    webView_->setContentsMargins(12, 0, 12, 0);
    // Links open through InAppBrowser::openURL, which ignores any that are not http or https.
    connect(webView_, &WebView::linkActivated, this, [this](const QUrl& link) { InAppBrowser::openURL(this, link); });
    column->addWidget(webView_, 1);
    setView(root);
}

void LocalPageViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    // The resource path is ':' plus the URL path, so "qrc:/legal/terms.html" reads
    // ":/legal/terms.html".
    QFile page(QLatin1Char(':') + url_.path());
    QString html;
    // isLocalPage is checked again because the constructor accepts any URL.
    if (isLocalPage(url_) && page.open(QIODevice::ReadOnly)) {
        html = QString::fromUtf8(page.readAll());
    } else {
        qCCritical(lcLocalPage) << "The page" << url_ << "is not part of the application";
        // The localised text is escaped so that it cannot be read as markup.
        html = QStringLiteral("<p>%1</p>").arg(localised(QStringLiteral("local_page.missing")).toHtmlEscaped());
    }
    webView_->loadHTMLString(html, QUrl());
    setupSchemeDependentUI();
    ScreenSchemeRefresh::observeColorScheme(this);
}

void LocalPageViewController::setupSchemeDependentUI()
{
    // The palette is applied to widgets that exist only after loadView; before that, webView_ and
    // doneButton_ are null.
    if (!isViewLoaded())
        return;
    const QColor background = ColorPalette::defaultBackground().resolved();
    const QColor text = ColorPalette::detailsText().resolved();
    RefreshColorScheme::setBackgroundColor(view(), ColorPalette::defaultBackground());
    webView_->setPageColors(background, text);
    const Window* window = Window::keyWindow();
    // Dark button styling is the default when there is no key window.
    doneButton_->setStyleSheet(SheetDoneButton::styleSheet(doneButton_->objectName(), !window || window->isDarkInterface()));
}
