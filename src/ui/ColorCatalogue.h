#pragma once
#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>

/// The named scheme-dependent colours (the application's colour catalogue): each name has a dark
/// variant (scheme "default") and a light variant (scheme "whiteScheme"). PaletteColor::named()
/// tokens resolve through it. The table itself, with the contrast rule the light values follow,
/// is in ColorCatalogue.cpp.
/// Any thread (the table is constant).
namespace ColorCatalogue {

/// What a colour is used for; text colours keep 4.5:1 contrast on every background colour.
enum class Role { Background, Text, Graphic };

struct Variants {
    QColor dark;
    QColor light;
    Role role;
};

/// Both variants of `name`; nothing when the catalogue has no such colour.
std::optional<Variants> variants(const QString& name);

/// Every name in the catalogue.
QStringList names();

}  // namespace ColorCatalogue
