#pragma once
#include <QColor>
#include <QPixmap>
#include <QString>

class Button;

/// The small pictures of the record screens, drawn from the icon font (Ionicons) so they stay
/// sharp at every scale. Main thread.
namespace RecordGlyphs {

inline constexpr char32_t kPlay = 0xF215;
inline constexpr char32_t kStop = 0xF24F;
inline constexpr char32_t kDisclosure = 0xF125;
inline constexpr char32_t kTime = 0xF26E;
inline constexpr char32_t kHeatMap = 0xF38C;
inline constexpr char32_t kShare = 0xF220;
inline constexpr char32_t kTrash = 0xF252;

/// The glyph centred in a transparent picture of `side` points.
QPixmap glyph(char32_t codePoint, double side, const QColor& color);
/// Play or stop inside a ring, as the record rows and the detail screen show it.
QPixmap playStopButton(bool playing, double side);
/// Gives a record's play button its picture (`side` points) and the name screen readers say
/// for it: "play the record", or "stop playing" while it plays.
void showPlayStop(Button& button, bool playing, double side);

}  // namespace RecordGlyphs
