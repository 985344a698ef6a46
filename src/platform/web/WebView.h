#pragma once
#include <QColor>
#include <QHash>
#include <QSet>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>

/// The web view of the content screens, a QTextBrowser behind a safe layer:
/// - pages pass WebContentPolicy first: no scripts run or are kept, no event attributes;
/// - no file base: a base address is used only when it is a web address (to resolve the page's
///   relative pictures and links); local files are never read;
/// - the policy runs on a worker thread (a large page must not hold the window); the page is
///   shown, and didFinishNavigation() sent, once it is done; a newer load replaces an older one
///   still being cleaned;
/// - pictures load from the application's resources (":/" and "qrc:") or over http/https into
///   the disk cache; the page is laid out again once the pictures asked for have all arrived,
///   and at most once a second while more are coming, never once per picture;
/// - a click on a link never navigates the view: linkActivated() carries web addresses only;
/// - zooming (Ctrl + wheel, Ctrl + +/-) is switched off, like a page with a fixed viewport.
/// Main thread only.
class WebView : public QTextBrowser {
    Q_OBJECT
public:
    explicit WebView(QWidget* parent = nullptr);

    /// Shows `html` once the policy has cleaned it; `baseUrl` is used only when it is a web
    /// address. didFinishNavigation(true) follows when the page is in the view; a page with
    /// nothing left to show finishes with false.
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
    /// How often arriving pictures laid the page out again (tests, diagnostics).
    int pictureRelayoutCount() const { return pictureRelayoutCount_; }
    /// The longest a burst of arriving pictures waits before the page shows those already here.
    static constexpr int kPictureRelayoutIntervalMs = 1000;

signals:
    void didFinishNavigation(bool loaded);
    void linkActivated(const QUrl& url);

protected:
    QVariant loadResource(int type, const QUrl& name) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showCleanPage(const QString& cleanHtml);
    void fetchImage(const QUrl& url);
    void relayoutForPictures();

    QString loadedHtml_;
    QUrl baseUrl_;
    bool scrollEnabled_ = true;
    QSet<QUrl> pendingImages_;
    QSet<QUrl> failedImages_;
    QTimer pictureRelayoutTimer_;
    int pictureRelayoutCount_ = 0;
    quint64 loadGeneration_ = 0;
};
