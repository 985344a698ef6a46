#pragma once

/// What a screen reader finds in the arrowed gauge, whose scale and minimum and maximum values
/// are painted rather than made of label widgets: the gauge answers as a group whose children
/// are its painted texts, each a static text named by its accessible name (the localised "MIN"
/// or "MAX", a space and the value) or else its own text (a scale mark, "20" to "130"), with
/// the number as its value and its place on screen. Captions hidden from accessibility ("MIN",
/// "PEAK" beside the values) are left out.
///
/// Main thread only.
namespace ArrowedGaugeAccessibility {
/// Installs the accessibility factory for ArrowedGaugeView; later calls do nothing.
void install();
}  // namespace ArrowedGaugeAccessibility
