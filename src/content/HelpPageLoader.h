#pragma once
#include <QString>

#include <functional>

#include "platform/web/WebPageDownload.h"

class QObject;
class WebView;

/// Fetches a help page and shows it in a web view. Every help page's address is the localised
/// text of a key, so each language points to its own page. The app ships its pages in its
/// resources ("qrc:/help/<language>/<page>.html"), so help works with no network; an address
/// configured elsewhere may still be a web page (http/https).
///
/// A web page is fetched ignoring every cache, with a 30 s time-out. Either page is shown behind
/// the fixed viewport header (no zooming) with no base address. A page that cannot be fetched, or
/// is not valid UTF-8, shows the localised "help.load_failed" text instead and is logged.
/// Main thread only.
namespace HelpPageLoader {

/// Put in front of every downloaded page.
inline constexpr auto kViewportHeader =
    "<header><meta name='viewport' content='width=device-width, initial-scale=1.0, maximum-scale=1.0, "
    "minimum-scale=1.0, user-scalable=no'></header>";

/// Fetches the page at `address`: a bundled page ("qrc:" or ":/") from the resources, anything
/// else through WebPageDownload (http/https only). `completion` runs once, on the event loop,
/// and not at all when `context` is destroyed first.
void fetch(const QString& address, QObject* context, std::function<void(const WebPageDownload::Result&)> completion);

/// Loads the page at `address` into `webView`; `done(loaded)` runs once when the page (or the
/// error text) is in the view. Nothing runs when `webView` is destroyed first.
void load(WebView* webView, const QString& address, std::function<void(bool loaded)> done = {});

/// The page as the web view gets it: the viewport header followed by the page.
QString pageWithViewportHeader(const QString& page);

}  // namespace HelpPageLoader
