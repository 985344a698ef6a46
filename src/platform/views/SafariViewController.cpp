#include "platform/views/SafariViewController.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/views/Window.h"

SafariViewController::SafariViewController(const QUrl& url, QObject* parent) : ViewController(parent), url_(url)
{
    setModalPresentationStyle(ModalPresentationStyle::FullScreen);
}

void SafariViewController::loadView()
{
    auto* root = new QWidget;
    root->setObjectName(QStringLiteral("safariView"));
    root->setStyleSheet(QStringLiteral("#safariView { background: #1C1C1E; } QLabel { color: white; }"
                                       "QPushButton { color: #0A84FF; border: none; font-size: 17px; }"));
    const Window* window = Window::keyWindow();
    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(16, (window ? window->safeAreaInsets().top() : 0) + 8, 16, 24);

    auto* bar = new QHBoxLayout;
    auto* doneButton = new QPushButton(tr("Done"), root);
    doneButton->setObjectName(QStringLiteral("safariDoneButton"));
    connect(doneButton, &QPushButton::clicked, this, &SafariViewController::done);
    auto* host = new QLabel(url_.host(), root);
    host->setAlignment(Qt::AlignCenter);
    bar->addWidget(doneButton);
    bar->addWidget(host, 1);
    bar->addSpacing(doneButton->sizeHint().width());
    column->addLayout(bar);
    column->addStretch(1);

    auto* address = new QLabel(url_.toDisplayString(), root);
    address->setWordWrap(true);
    address->setAlignment(Qt::AlignCenter);
    address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(address);
    auto* openButton = new QPushButton(tr("Open in Browser"), root);
    openButton->setObjectName(QStringLiteral("safariOpenButton"));
    connect(openButton, &QPushButton::clicked, this, [this] { QDesktopServices::openUrl(url_); });
    column->addWidget(openButton, 0, Qt::AlignHCenter);
    column->addStretch(2);
    setView(root);
}

void SafariViewController::done()
{
    QPointer<SafariViewController> guard(this);
    dismissViewControllerAnimated(true, [guard] {
        if (guard && guard->delegate_)
            guard->delegate_->safariViewControllerDidFinish(guard);
    });
}
