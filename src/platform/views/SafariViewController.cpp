/*
 * A full-screen sheet for one address with no web engine behind it. loadView builds a Done bar
 * showing the site, the selectable address, an open button shown only for http or https with a
 * host, and a hidden failure line. viewDidLoad applies the light or dark colours, and
 * setupSchemeDependentUI can apply them again later. openInBrowser hands the address to the
 * desktop browser and shows or hides the failure line once it learns the outcome. done dismisses
 * the sheet and then tells the delegate.
 */
#include "platform/views/SafariViewController.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/foundation/Localization.h"
#include "platform/views/DesktopBrowser.h"
#include "platform/views/KeyboardActivation.h"
#include "platform/views/SheetDoneButton.h"
#include "platform/views/Window.h"

Q_LOGGING_CATEGORY(lcSafariSheet, "sonarium.views.browsersheet")

namespace {

// A browser can open only what the network serves; "qrc:" and other in-app pages stay inside.
bool isBrowserAddress(const QUrl& url)
{
    // The scheme is compared case-insensitively, so "HTTPS" counts as well.
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

}  // namespace

SafariViewController::SafariViewController(const QUrl& url, QObject* parent) : ViewController(parent), url_(url)
{
    setModalPresentationStyle(ModalPresentationStyle::FullScreen);
}

void SafariViewController::loadView()
{
    auto* root = new QWidget;
    root->setObjectName(QStringLiteral("safariView"));
    root->setAttribute(Qt::WA_StyledBackground);
    const Window* window = Window::keyWindow();
    auto* column = new QVBoxLayout(root);
    // The top margin clears the key window's top safe-area inset; with no key window it is 8
    // points.
    column->setContentsMargins(16, (window ? window->safeAreaInsets().top() : 0) + 8, 16, 24);

    auto* bar = new QHBoxLayout;
    const auto text = [](const char* key) { return Localization::localizedString(QString::fromLatin1(key)); };
    auto* doneButton = new QPushButton(text("Done"), root);
    doneButton->setObjectName(QStringLiteral("safariDoneButton"));
    connect(doneButton, &QPushButton::clicked, this, &SafariViewController::done);
    KeyboardActivation::closeOnEscape(doneButton);
    auto* host = new QLabel(url_.host(), root);
    host->setAlignment(Qt::AlignCenter);
    bar->addWidget(doneButton);
    bar->addWidget(host, 1);
    // Space as wide as the Done button on the right keeps the host label centred in the bar.
    bar->addSpacing(doneButton->sizeHint().width());
    column->addLayout(bar);
    // A stretch of 1 above and 2 below sets the address block above the middle.
    column->addStretch(1);

    auto* address = new QLabel(url_.toDisplayString(), root);
    address->setWordWrap(true);
    address->setAlignment(Qt::AlignCenter);
    address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(address);
    openButton_ = new QPushButton(text("browser.open_in_browser"), root);
    openButton_->setObjectName(QStringLiteral("safariOpenButton"));
    // Uses the same test openInBrowser applies, so the button appears only where the action can
    // act.
    openButton_->setVisible(isBrowserAddress(url_));
    connect(openButton_, &QPushButton::clicked, this, &SafariViewController::openInBrowser);
    column->addWidget(openButton_, 0, Qt::AlignHCenter);
    openFailedLabel_ = new QLabel(text("browser.not_opened"), root);
    openFailedLabel_->setObjectName(QStringLiteral("safariOpenFailedLabel"));
    openFailedLabel_->setWordWrap(true);
    openFailedLabel_->setAlignment(Qt::AlignCenter);
    openFailedLabel_->hide();
    column->addWidget(openFailedLabel_);
    column->addStretch(2);
    setView(root);
}

void SafariViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    setupSchemeDependentUI();
}

void SafariViewController::setupSchemeDependentUI()
{
    // The colours are set on view(), so this does nothing before the view exists.
    if (!isViewLoaded())
        return;
    // The platform's own sheet colours in its dark and light looks, as its alerts use them.
    const Window* window = Window::keyWindow();
    // With no key window the dark look is used.
    const bool dark = !window || window->isDarkInterface();
    const QString background = dark ? QStringLiteral("#1C1C1E") : QStringLiteral("#F2F2F7");
    const QString text = dark ? QStringLiteral("white") : QStringLiteral("black");
    const QString secondary = dark ? QStringLiteral("#EBEBF5") : QStringLiteral("#3C3C43");
    const QString action = dark ? QStringLiteral("#0A84FF") : QStringLiteral("#007AFF");
    // The Done button's own rules are appended after the general QPushButton rule and select it by
    // its object name.
    view()->setStyleSheet(QStringLiteral("#safariView { background: %1; } QLabel { color: %2; }"
                                         "#safariOpenFailedLabel { color: %3; }"
                                         "QPushButton { color: %4; border: none; font-size: 17px; }")
                              .arg(background, text, secondary, action)
                          + SheetDoneButton::styleSheet(QStringLiteral("safariDoneButton"), dark));
}

void SafariViewController::openInBrowser()
{
    // Checked again because the action can be called directly, not only from the visible button.
    if (!isBrowserAddress(url_))
        return;
    // A failure line from an earlier try is hidden while the new one is pending.
    if (openFailedLabel_)
        openFailedLabel_->hide();
    // Whether a browser took the address is known only when xdg-open exits.
    DesktopBrowser::open(url_, this, [this](bool opened) {
        if (!opened)
            qCWarning(lcSafariSheet) << "No browser opened" << url_.toDisplayString();
        // The failure line is shown after a failed try and hidden again after a successful one.
        if (openFailedLabel_)
            openFailedLabel_->setVisible(!opened);
    });
}

void SafariViewController::done()
{
    // The sheet may be destroyed before dismissal completes; the guard then makes the completion
    // do nothing. The delegate is told only after the sheet has gone.
    QPointer<SafariViewController> guard(this);
    dismissViewControllerAnimated(true, [guard] {
        if (guard && guard->delegate_)
            guard->delegate_->safariViewControllerDidFinish(guard);
    });
}
