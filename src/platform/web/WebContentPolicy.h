#pragma once
#include <QString>
#include <QUrl>

/// What the web-view layer lets a page do. Pages come from outside (the document store, article
/// and help servers), so before a page is shown:
/// - scripts and embedding or page-steering elements (script, noscript, iframe, frame, object,
///   embed, applet, base, link, form, svg, template, meta with http-equiv) are removed, and so is
///   every "on..." event attribute;
/// - link and image addresses are kept only when they are http or https (after resolving against
///   a web base address) or fragments; javascript:, file:, data: and other schemes are dropped.
/// Any thread.
namespace WebContentPolicy {

/// True for an absolute http or https address with a host.
bool isWebAddress(const QUrl& url);

/// The page with the rules above applied; relative addresses resolve against `webBase` when it
/// is a web address and are dropped otherwise. Markup libxml2 cannot read gives an empty text.
/// The tree is walked without recursion, so any nesting depth is safe; the work grows with the
/// page, so screens run it off the main thread (WebView does).
QString sanitizedHtml(const QString& html, const QUrl& webBase);

}  // namespace WebContentPolicy
