#pragma once
class WebView;

/// The content screens' web views in the current colour scheme: the screen's background and
/// its details text colour for pages that bring none. Call again after a scheme change.
/// Main thread only.
namespace ContentWebStyle {
void apply(WebView* webView);
}
