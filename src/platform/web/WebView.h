#pragma once
#include <QColor>
#include <QHash>
#include <QSet>
#include <QTextBrowser>
#include <QUrl>

/// The web view of the content screens, a QTextBrowser behind a safe layer:
/// - pages pass WebContentPolicy first: no scripts run or are kept, no event attributes;
/// - no file base: a base address is used only when it is a web address (to resolve the page's
///   relative pictures and links); local files are never read;
/// - pictures load from the application's resources (":/" and "qrc:") or over http/https into
///   the disk cache, and the page is laid out again when one arrives;
/// - a click on a link never navigates the view: linkActivated() carries web addresses only;
/// - zooming (Ctrl + wheel, Ctrl + +/-) is switched off, like a page with a fixed viewport.
/// Main thread only.
class WebView : public QTextBrowser {
    Q_OBJECT
public:
    explicit WebView(QWidget* parent = nullptr);

    /// Shows `html`; `baseUrl` is used only when it is a web address. didFinishNavigation(true)
    /// follows on the event loop; a page with nothing left to show finishes with false.
    void loadHTMLString(const QString& html, const QUrl& baseUrl);
    /// The page as shown, after the policy (tests, diagnostics).
    QString loadedHtml() const { return loadedHtml_; }
    QUrl baseUrl() const { return baseUrl_; }

    /// Scrolling by wheel, keys and scroll bars; off shows the top of the page only.
    void setScrollEnabled(bool enabled);
    bool isScrollEnabled() const { return scrollEnabled_; }

    /// The colours a page without its own gets: background and text.
    void setPageColors(const QColor& background, const QColor& text);

    /// Pictures requested by the page and not yet arrived.
    int pendingImageCount() const { return int(pendingImages_.size()); }

signals:
    void didFinishNavigation(bool loaded);
    void linkActivated(const QUrl& url);

protected:
    QVariant loadResource(int type, const QUrl& name) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fetchImage(const QUrl& url);

    QString loadedHtml_;
    QUrl baseUrl_;
    bool scrollEnabled_ = true;
    QSet<QUrl> pendingImages_;
    QSet<QUrl> failedImages_;
};
