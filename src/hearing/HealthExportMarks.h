#pragma once

/// The mark shown after an audiogram export: a check (saved) or a cross (failed), without
/// text, in a dark rounded square over the current screen, fading after 1.5 s. Nothing shows
/// without a screen. Main thread only.
namespace HealthExportMarks {
void showOverCurrentScreen(bool success);
}
