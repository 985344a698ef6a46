/*
 * Turns palette tokens into QColors. A fixed token answers its own colour. A named token looks its
 * name up in ColorCatalogue on every resolve and takes the light or dark variant for the style it
 * is given, or for the current interface style by default. A name the catalogue lacks answers an
 * invalid QColor and is logged once.
 */
#include "ui/PaletteColor.h"

#include <QLoggingCategory>
#include <QMutex>
#include <QSet>

#include "ui/ColorCatalogue.h"
#include "ui/PBAppearance.h"

Q_LOGGING_CATEGORY(lcPalette, "sonarium.ui.palette")

namespace {

// A missing catalogue name is a programming error worth one note, not one per repaint.
void noteMissingName(const QString& name)
{
    // The mutex guards the shared set, so concurrent resolves of unknown names neither race on it
    // nor log a name twice.
    static QMutex mutex;
    static QSet<QString> noted;
    QMutexLocker lock(&mutex);
    if (!noted.contains(name)) {
        noted.insert(name);
        qCWarning(lcPalette) << "The colour catalogue has no colour named" << name;
    }
}

}  // namespace

// An invalid QColor makes a null token, so isNull() answers true for it.
PaletteColor::PaletteColor(const QColor& fixed) : kind_(fixed.isValid() ? Kind::Fixed : Kind::None), fixed_(fixed) {}

PaletteColor PaletteColor::named(const QString& catalogueName)
{
    PaletteColor color;
    color.kind_ = Kind::Named;
    color.name_ = catalogueName;
    return color;
}

QColor PaletteColor::resolved() const
{
    return resolved(PBAppearance::appearance().interfaceStyle());
}

QColor PaletteColor::resolved(InterfaceStyle style) const
{
    switch (kind_) {
    case Kind::None:
        return {};
    case Kind::Fixed:
        return fixed_;
    case Kind::Named:
        break;
    }
    const auto variants = ColorCatalogue::variants(name_);
    if (!variants) {
        noteMissingName(name_);
        return {};
    }
    return style == InterfaceStyle::Light ? variants->light : variants->dark;
}
