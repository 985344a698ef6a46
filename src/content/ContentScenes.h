#pragma once

/// Registers the content scenes: the analyser's help ("HelpVC"'s initial scene), the settings
/// help ("HelpVC" / "snmHelpController"), the dosimeter's help topic ("HelpVC" /
/// "dosimeterHelpPage"), the decibel chart ("dbaHelpVC"), the article popup ("Main" /
/// "newArticlePopupWebView"), the scripted chat ("UserChat"), the mini game ("MainGame" /
/// "mainGameID") and the articles feed ("Feed", with its article page). Main thread, at start-up.
namespace ContentScenes {
void registerScenes();
}
