#pragma once
#include <QVariantList>

/// The spectrogram's three palettes, each four stops {"level", "color"} at 0, 0.333, 0.667 and
/// 1 (the first level the integer 0): B&W black-transparent, grey 0.1, grey 0.5, white; Lava
/// black-transparent, #2927F5, #58BBEE, #BBE0F4; Heat black-transparent, #D0927D, #FA490C,
/// #42FA0C. Any thread; no state.
namespace SpectrogramPalettes {
QVariantList getBWSonogramColors();
QVariantList getLavaSonogramColors();
QVariantList getHeatSonogramColors();
}  // namespace SpectrogramPalettes
