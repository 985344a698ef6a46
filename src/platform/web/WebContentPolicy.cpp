/*
 * Sanitizes untrusted HTML. sanitizedHtml parses the text with libxml2, and webPolicyClean walks
 * the tree removing the listed elements and meta tags with http-equiv. On every kept element,
 * webPolicyCleanAttributes drops event handlers and srcdoc, and keeps or removes address
 * attributes according to webPolicyKeptAddress. The cleaned tree is then written back out as HTML.
 */
#include "platform/web/WebContentPolicy.h"

#include <QSet>

#include <vector>

#include <libxml/HTMLparser.h>
#include <libxml/HTMLtree.h>

namespace {

const QSet<QByteArray>& webPolicyRemovedElements()
{
    // Names are compared after lowering, so the set holds lower-case names only. Removing an
    // element also discards everything inside it.
    static const QSet<QByteArray> names = {"script", "noscript", "iframe", "frame", "frameset", "object", "embed",
                                           "applet", "base",     "link",   "form",  "svg",      "template"};
    return names;
}

bool webPolicyIsAddressAttribute(const QByteArray& name)
{
    return name == "href" || name == "src" || name == "action" || name == "background" || name == "poster" ||
           name == "srcset" || name == "formaction" || name == "xlink:href";
}

/// The address kept for an attribute value, or empty when it must go.
QString webPolicyKeptAddress(const QString& value, const QUrl& webBase)
{
    // Fragments such as '#top' stay as written, since they only move within the page.
    const QString trimmed = value.trimmed();
    if (trimmed.startsWith(QLatin1Char('#')))
        return trimmed;
    const QUrl url(trimmed);
    if (!url.isValid())
        return {};
    // A relative value such as 'img/a.png' is resolved against the base and kept only if the
    // result is still http or https with a host. Without a web base, every relative address is
    // dropped.
    if (url.isRelative()) {
        if (!WebContentPolicy::isWebAddress(webBase))
            return {};
        const QUrl resolved = webBase.resolved(url);
        return WebContentPolicy::isWebAddress(resolved) ? resolved.toString() : QString();
    }
    // Absolute addresses keep only http or https with a host. Values such as javascript:, data: or
    // file: give an empty result, and the attribute goes.
    return WebContentPolicy::isWebAddress(url) ? url.toString() : QString();
}

void webPolicyCleanAttributes(xmlNodePtr element, const QUrl& webBase)
{
    for (xmlAttrPtr attribute = element->properties; attribute;) {
        // The next attribute is taken first because xmlRemoveProp frees the current one.
        xmlAttrPtr nextAttribute = attribute->next;
        const QByteArray attributeName = QByteArray(reinterpret_cast<const char*>(attribute->name)).toLower();
        // Any name starting with 'on' is removed, which takes every event-handler attribute with
        // it.
        if (attributeName.startsWith("on") || attributeName == "srcdoc") {
            xmlRemoveProp(attribute);
        } else if (webPolicyIsAddressAttribute(attributeName)) {
            xmlChar* raw = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(attribute));
            const QString kept = webPolicyKeptAddress(QString::fromUtf8(reinterpret_cast<const char*>(raw)), webBase);
            xmlFree(raw);
            if (kept.isEmpty())
                xmlRemoveProp(attribute);
            else
                xmlSetProp(element, attribute->name, reinterpret_cast<const xmlChar*>(kept.toUtf8().constData()));
        }
        attribute = nextAttribute;
    }
}

/// Applies the policy to every node under `root`. The tree is walked with a list of its own,
/// not by recursion: a hostile page can nest elements deeper than any thread's stack.
void webPolicyClean(xmlNodePtr root, const QUrl& webBase)
{
    std::vector<xmlNodePtr> pending{root};
    while (!pending.empty()) {
        xmlNodePtr node = pending.back();
        pending.pop_back();
        for (xmlNodePtr child = node->children; child;) {
            // next is saved before child may be unlinked and freed.
            xmlNodePtr next = child->next;
            // Non-element nodes get an empty name, which matches no removed element.
            const QByteArray name = child->type == XML_ELEMENT_NODE
                                        ? QByteArray(reinterpret_cast<const char*>(child->name)).toLower()
                                        : QByteArray();
            // A meta element may steer the page elsewhere (http-equiv refresh); the viewport kind stays.
            const bool steeringMeta = name == "meta" && xmlHasProp(child, reinterpret_cast<const xmlChar*>("http-equiv"));
            if (webPolicyRemovedElements().contains(name) || steeringMeta) {
                xmlUnlinkNode(child);
                xmlFreeNode(child);
            } else {
                if (child->type == XML_ELEMENT_NODE)
                    webPolicyCleanAttributes(child, webBase);
                // Every kept node is pushed, text included. A node without children simply adds
                // nothing to scan.
                pending.push_back(child);
            }
            child = next;
        }
    }
}

}  // namespace

bool WebContentPolicy::isWebAddress(const QUrl& url)
{
    // The scheme is compared in lower case. A relative URL has no scheme and no host, so it never
    // counts as a web address.
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

QString WebContentPolicy::sanitizedHtml(const QString& html, const QUrl& webBase)
{
    const QByteArray utf8 = html.toUtf8();
    if (utf8.isEmpty())
        return {};
    htmlDocPtr doc = htmlReadMemory(utf8.constData(), int(utf8.size()), nullptr, "UTF-8",
                                    HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
    if (!doc)
        return {};
    // The document node itself is the root, so everything in the page is cleaned, head included.
    webPolicyClean(reinterpret_cast<xmlNodePtr>(doc), webBase);
    xmlChar* dumped = nullptr;
    int size = 0;
    // Written without formatting. The libxml2 buffer and the whole document are both freed before
    // the text is returned.
    htmlDocDumpMemoryFormat(doc, &dumped, &size, 0);
    const QString clean = QString::fromUtf8(reinterpret_cast<const char*>(dumped), size);
    xmlFree(dumped);
    xmlFreeDoc(doc);
    return clean;
}
