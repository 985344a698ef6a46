/*
 * Wraps a libxml2 HTML tree. parse builds it from UTF-8 bytes, flattenNesting rewrites it in
 * place, html writes it back out and select answers CSS-like queries. A selector is first turned
 * into an XPath string by xpathForSelector, which calls htmlDocumentCompoundToXPath for each
 * space-separated compound. evaluate then runs that expression with the chosen node as its
 * context. HtmlElement values are bare node pointers into the tree, so they must not outlive the
 * document, nor a flattenNesting call that frees their node.
 */
#include "platform/web/HtmlDocument.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QStringList>

#include <utility>
#include <vector>

#include <libxml/HTMLparser.h>
#include <libxml/HTMLtree.h>
#include <libxml/xpath.h>

Q_LOGGING_CATEGORY(lcHtmlDocument, "sonarium.web.html")

namespace {

QString htmlDocumentString(const xmlChar* text)
{
    // Null libxml2 text becomes a null QString, so callers get an empty result rather than a null
    // dereference.
    return text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QString();
}

/// "tag.class#id" -> "tag[...][...]"; empty when the compound has characters outside the subset.
QString htmlDocumentCompoundToXPath(const QString& compound)
{
    // Group 1 is an optional tag name or '*', and group 2 is the run of .class and #id parts.
    // Anything else, such as attribute brackets or ':' pseudo-classes, fails the match.
    static const QRegularExpression kCompound(QStringLiteral("^([A-Za-z][A-Za-z0-9-]*|\\*)?((?:[.#][A-Za-z0-9_-]+)*)$"));
    const QRegularExpressionMatch match = kCompound.match(compound);
    if (!match.hasMatch() || compound.isEmpty())
        return {};
    // No tag means any element, and tag names are compared in lower case. Example: 'div.note#top'
    // becomes div[contains(concat(' ', normalize-space(@class), ' '), ' note ')][@id='top'].
    QString step = match.captured(1).isEmpty() ? QStringLiteral("*") : match.captured(1).toLower();
    // Class and id parts allow only letters, digits, '_' and '-', so no quote can reach the
    // generated XPath string literals.
    static const QRegularExpression kPart(QStringLiteral("([.#])([A-Za-z0-9_-]+)"));
    for (auto it = kPart.globalMatch(match.captured(2)); it.hasNext();) {
        const QRegularExpressionMatch part = it.next();
        // Padding the normalized class attribute with spaces makes '.note' match only a whole
        // class word, so classes such as 'notes' or 'footnote' are not hits.
        if (part.captured(1) == QLatin1String("."))
            step += QStringLiteral("[contains(concat(' ', normalize-space(@class), ' '), ' %1 ')]").arg(part.captured(2));
        else
            step += QStringLiteral("[@id='%1']").arg(part.captured(2));
    }
    return step;
}

}  // namespace

QString HtmlElement::tagName() const
{
    return node_ ? htmlDocumentString(node_->name).toLower() : QString();
}

QString HtmlElement::attribute(const QString& name) const
{
    if (!node_)
        return {};
    // xmlGetProp returns a newly allocated copy that the caller must release, hence the xmlFree. A
    // missing attribute gives null and so an empty string.
    xmlChar* value = xmlGetProp(node_, reinterpret_cast<const xmlChar*>(name.toUtf8().constData()));
    const QString text = htmlDocumentString(value);
    xmlFree(value);
    return text;
}

QString HtmlElement::text() const
{
    if (!node_)
        return {};
    // xmlNodeGetContent joins the text of the node and all its descendants into a newly allocated
    // string, which is released right after conversion.
    xmlChar* content = xmlNodeGetContent(node_);
    const QString text = htmlDocumentString(content);
    xmlFree(content);
    return text;
}

std::unique_ptr<HtmlDocument> HtmlDocument::parse(const QByteArray& utf8)
{
    // Empty input gives no document, without calling the parser at all.
    if (utf8.isEmpty())
        return nullptr;
    // Without XML_PARSE_HUGE libxml2 stops reading at 256 levels of nesting and drops the rest.
    htmlDocPtr doc = htmlReadMemory(utf8.constData(), int(utf8.size()), nullptr, "UTF-8",
                                    HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET | XML_PARSE_HUGE);
    if (!doc) {
        qCWarning(lcHtmlDocument) << "No HTML document could be built from" << utf8.size() << "bytes";
        return nullptr;
    }
    // The constructor is private, so make_unique cannot reach it. From here the HtmlDocument owns
    // doc and frees it in its destructor.
    return std::unique_ptr<HtmlDocument>(new HtmlDocument(doc));
}

HtmlDocument::~HtmlDocument()
{
    xmlFreeDoc(doc_);
}

int HtmlDocument::flattenNesting(int maxDepth)
{
    int unwrapped = 0;
    // Each entry is a node whose children are still to be looked at, with its depth.
    std::vector<std::pair<xmlNodePtr, int>> pending{{reinterpret_cast<xmlNodePtr>(doc_), 0}};
    while (!pending.empty()) {
        // Popping from the back makes this a depth-first walk over an explicit stack, so a deeply
        // nested page costs heap, not call stack.
        const auto [parent, depth] = pending.back();
        pending.pop_back();
        for (xmlNodePtr child = parent->children; child;) {
            if (child->type != XML_ELEMENT_NODE) {
                child = child->next;
                continue;
            }
            // Elements within the limit are queued so their children get scanned later. Text,
            // comments and other non-element nodes are never unwrapped.
            if (depth + 1 <= maxDepth) {
                pending.emplace_back(child, depth + 1);
                child = child->next;
                continue;
            }
            // Too deep: the element's content moves up in its place and is looked at next.
            xmlNodePtr before = child->prev;
            while (xmlNodePtr moved = child->children) {
                xmlUnlinkNode(moved);
                xmlAddPrevSibling(child, moved);  // may merge text into its neighbour
            }
            xmlUnlinkNode(child);
            xmlFreeNode(child);
            ++unwrapped;
            child = before ? before->next : parent->children;
        }
    }
    return unwrapped;
}

QString HtmlDocument::html() const
{
    xmlChar* dumped = nullptr;
    int size = 0;
    // Format 0 turns off indentation, so whitespace is written out as the tree holds it. The
    // buffer belongs to libxml2 and is freed below.
    htmlDocDumpMemoryFormat(doc_, &dumped, &size, 0);
    const QString page = QString::fromUtf8(reinterpret_cast<const char*>(dumped), size);
    xmlFree(dumped);
    return page;
}

QString HtmlDocument::xpathForSelector(const QString& selector)
{
    QStringList alternatives;
    // Each comma group becomes one path. An empty group (as in 'a,,b' or a trailing comma) or any
    // compound outside the subset makes the whole result empty. Example: 'ul li, p' gives
    // './/ul//li | .//p'.
    for (const QString& group : selector.split(QLatin1Char(','))) {
        const QStringList compounds = group.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (compounds.isEmpty())
            return {};
        // Starting with '.' keeps each path relative to the context node, and '//' after it looks
        // only below that node, so a scoped select never returns scope itself.
        QString path = QStringLiteral(".");
        for (const QString& compound : compounds) {
            const QString step = htmlDocumentCompoundToXPath(compound);
            if (step.isEmpty())
                return {};
            path += QStringLiteral("//") + step;
        }
        alternatives.append(path);
    }
    return alternatives.join(QStringLiteral(" | "));
}

QList<HtmlElement> HtmlDocument::select(const QString& selector) const
{
    return evaluate(selector, reinterpret_cast<xmlNodePtr>(doc_));
}

QList<HtmlElement> HtmlDocument::select(const QString& selector, const HtmlElement& scope) const
{
    return evaluate(selector, scope.node());
}

QList<HtmlElement> HtmlDocument::evaluate(const QString& selector, _xmlNode* context) const
{
    const QString xpath = xpathForSelector(selector);
    // A null scope node is reported the same way as a selector that is not understood.
    if (xpath.isEmpty() || !context) {
        qCWarning(lcHtmlDocument) << "Selector not understood:" << selector;
        return {};
    }
    QList<HtmlElement> elements;
    // A fresh XPath context is made for each call to carry the context node. It is freed together
    // with the result before returning.
    xmlXPathContextPtr xpathContext = xmlXPathNewContext(doc_);
    xpathContext->node = context;
    xmlXPathObjectPtr result = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(xpath.toUtf8().constData()), xpathContext);
    if (result && result->nodesetval) {
        // A union is sorted into document order by libxml2.
        for (int i = 0; i < result->nodesetval->nodeNr; ++i)
            elements.append(HtmlElement(result->nodesetval->nodeTab[i]));
    }
    xmlXPathFreeObject(result);
    xmlXPathFreeContext(xpathContext);
    return elements;
}
