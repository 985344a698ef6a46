#pragma once
#include <QString>

#include <functional>

class QObject;
class WebView;

/// Downloads a help page and shows it in a web view. Every help page is a web page whose address
/// is the localised text of a key, so each language points to its own page.
///
/// The page is fetched ignoring every cache, with a 30 s time-out, and shown behind the fixed
/// viewport header (no zooming) with no base address. A page that cannot be downloaded, or is
/// not valid UTF-8, shows the localised "help.load_failed" text instead and is logged.
/// Main thread only.
namespace HelpPageLoader {

/// Put in front of every downloaded page.
inline constexpr auto kViewportHeader =
    "<header><meta name='viewport' content='width=device-width, initial-scale=1.0, maximum-scale=1.0, "
    "minimum-scale=1.0, user-scalable=no'></header>";

/// Loads the page at `address` into `webView`; `done(loaded)` runs once when the page (or the
/// error text) is in the view. Nothing runs when `webView` is destroyed first.
void load(WebView* webView, const QString& address, std::function<void(bool loaded)> done = {});

/// The page as the web view gets it: the viewport header followed by the page.
QString pageWithViewportHeader(const QString& page);

}  // namespace HelpPageLoader
