#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

struct _xmlDoc;
struct _xmlNode;

/// One element of an HtmlDocument; valid while its document lives.
class HtmlElement {
public:
    explicit HtmlElement(_xmlNode* node) : node_(node) {}
    /// Lower-case tag name.
    QString tagName() const;
    /// The attribute's whole value; empty when absent.
    QString attribute(const QString& name) const;
    QString className() const { return attribute(QStringLiteral("class")); }
    /// The text of the element and everything inside it.
    QString text() const;
    _xmlNode* node() const { return node_; }

private:
    _xmlNode* node_;
};

/// An HTML page parsed leniently by libxml2 (recovering from errors, no network access, no limit
/// on nesting depth), with CSS-selector queries. The selectors understood are comma-separated lists of compound
/// selectors (tag, .class, #id, tag.class, *) joined by descendant spaces; they are translated
/// to XPath. Results come in document order.
/// Any thread; one document is used by one thread at a time.
class HtmlDocument {
public:
    /// None when libxml2 builds no document from the bytes (read as UTF-8).
    static std::unique_ptr<HtmlDocument> parse(const QByteArray& utf8);
    ~HtmlDocument();
    HtmlDocument(const HtmlDocument&) = delete;
    HtmlDocument& operator=(const HtmlDocument&) = delete;

    /// Unwraps every element nested deeper than `maxDepth` (the document node is depth 0, <html>
    /// depth 1): its content takes its place, so the text stays and the tree is at most
    /// `maxDepth` elements deep. Walks without recursion. Answers how many elements went.
    int flattenNesting(int maxDepth);
    /// The document written out as HTML.
    QString html() const;

    /// Elements matching `selector` in the whole document.
    QList<HtmlElement> select(const QString& selector) const;
    /// Elements matching `selector` inside `scope` (not `scope` itself).
    QList<HtmlElement> select(const QString& selector, const HtmlElement& scope) const;

    /// The XPath expression a selector becomes, relative to the context node; empty for a
    /// selector outside the understood subset.
    static QString xpathForSelector(const QString& selector);

private:
    explicit HtmlDocument(_xmlDoc* doc) : doc_(doc) {}
    QList<HtmlElement> evaluate(const QString& selector, _xmlNode* context) const;

    _xmlDoc* doc_;
};
