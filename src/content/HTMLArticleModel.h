#pragma once
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

/// An article of the blog: its address, the downloaded page and what is read from it.
///
/// The page is read with the article rules: of the "header" elements, the first whose class
/// attribute is exactly "post-header" (the whole value) is the article header; inside it, each
/// "h1" or "img" whose class is exactly "post-title", in document order, sets the title to its
/// text (the last one wins), and the first "img" gives the header picture's address.
///
/// Pages are read on a worker thread, and elements nested deeper than kMaxNestingDepth are
/// unwrapped (their text stays): a page nested thousands of levels deep reaches the text view
/// whole instead of being cut off or exhausting a stack, and the window keeps responding.
/// Main thread only.
class HTMLArticleModel : public QObject {
    Q_OBJECT
public:
    /// The largest article page downloaded; a larger one fails like an unreachable one.
    static constexpr qint64 kMaxArticleBytes = 4LL * 1024 * 1024;

    /// The deepest nesting of elements kept in a page (the rest is unwrapped).
    static constexpr int kMaxNestingDepth = 200;

    explicit HTMLArticleModel(const QString& articleLink, QObject* parent = nullptr);

    QString articleLink() const { return articleLink_; }
    void setArticleLink(const QString& link) { articleLink_ = link; }
    QString postTitle() const { return postTitle_; }
    void setPostTitle(const QString& title) { postTitle_ = title; }
    /// The downloaded page, with nesting beyond kMaxNestingDepth unwrapped once it is parsed;
    /// none before a download succeeded.
    std::optional<QString> articleHtml() const { return articleHtml_; }
    /// The header picture's "src"; empty when the header has no picture.
    QString headerImageUrl() const { return headerImageUrl_; }
    /// The address without any "?source=iosapp" (for the browser and sharing).
    QString directWebLink() const;

    /// Downloads the page (http and https only, 30 s time-out, at most kMaxArticleBytes) and
    /// parses it on a worker thread. `parsed(true)` runs on the main queue once the page is read
    /// (the title, the picture and the page are set by then); `parsed(false)` when no document
    /// could be built. A download that fails, or delivers nothing or no valid UTF-8, does not call
    /// `parsed`; it calls `downloadFailed` when given.
    void parseDataWithCompletion(std::function<void(bool parsed)> parsed, std::function<void()> downloadFailed = {});
    /// Parses given markup the same way, without downloading; returns before the parse is done.
    void parseHTML(const QString& html, std::function<void(bool parsed)> parsed);

private:
    QString articleLink_;
    QString postTitle_;
    QString headerImageUrl_;
    std::optional<QString> articleHtml_;
};
