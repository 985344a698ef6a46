/*
 * Builds each palette through one helper that fixes the four levels and the transparent first
 * stop, so the public functions differ only in their three later colours. Every call returns a
 * fresh list of QVariantMaps.
 */
#include "spectrum/SpectrogramPalettes.h"

#include <QColor>
#include <QVariantMap>

namespace SpectrogramPalettes {

namespace {
QVariantList palette(const QColor& second, const QColor& third, const QColor& fourth)
{
    auto stop = [](const QVariant& level, const QColor& color) {
        return QVariantMap{{QStringLiteral("level"), level}, {QStringLiteral("color"), color}};
    };
    return {stop(0, QColor(0, 0, 0, 0)), stop(0.333, second), stop(0.667, third), stop(1.0, fourth)};
}
}  // namespace

QVariantList getBWSonogramColors()
{
    // fromRgbF with no alpha gives opaque greys.
    return palette(QColor::fromRgbF(0.1f, 0.1f, 0.1f), QColor::fromRgbF(0.5f, 0.5f, 0.5f), QColor(Qt::white));
}

QVariantList getLavaSonogramColors()
{
    return palette(QColor(0x2927F5), QColor(0x58BBEE), QColor(0xBBE0F4));
}

QVariantList getHeatSonogramColors()
{
    return palette(QColor(0xD0927D), QColor(0xFA490C), QColor(0x42FA0C));
}

}  // namespace SpectrogramPalettes
