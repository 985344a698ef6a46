#pragma once

/// Registers the content scenes the shell needs at launch: the help page ("HelpVC"'s initial
/// scene) and the dosimeter's help page ("HelpVC" / "dosimeterHelpPage"). Main thread, at start-up.
namespace ContentScenes {
void registerScenes();
}
