/*
 * Passes the palette's resolved background and details-text colours to the web view.
 */
#include "content/ContentWebStyle.h"

#include "platform/web/WebView.h"
#include "ui/ColorPalette.h"

void ContentWebStyle::apply(WebView* webView)
{
    webView->setPageColors(ColorPalette::defaultBackground().resolved(), ColorPalette::detailsText().resolved());
}
