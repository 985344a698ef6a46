#pragma once
#include <QColor>
#include <QMetaType>
#include <QString>

/// The interface style a scheme gives the application window; scheme-dependent colours resolve
/// against it (1 light, 2 dark, as the window's style override values).
enum class InterfaceStyle { Light = 1, Dark = 2 };

/// A colour as screens hand it around: either a fixed colour (the same in both schemes), a named
/// entry of the colour catalogue that resolves to its dark or light variant under the current
/// interface style, or no colour at all (the default).
///
/// Widgets keep PaletteColors rather than QColors so that a scheme change only needs a repaint:
/// the token resolves again when drawn. Resolving a catalogue name that does not exist answers an
/// invalid QColor (and logs once per name).
/// Any thread may make and copy tokens; resolved() reads the current scheme (main thread).
class PaletteColor {
public:
    PaletteColor() = default;
    PaletteColor(const QColor& fixed);  // NOLINT: a literal colour is a fixed palette colour
    PaletteColor(Qt::GlobalColor fixed) : PaletteColor(QColor(fixed)) {}  // NOLINT

    /// The catalogue colour called `catalogueName`; looked up anew on every resolve.
    static PaletteColor named(const QString& catalogueName);

    bool isNull() const { return kind_ == Kind::None; }
    bool isDynamic() const { return kind_ == Kind::Named; }
    QString catalogueName() const { return name_; }

    /// The colour under the current interface style (PBAppearance).
    QColor resolved() const;
    /// The colour under `style`; a fixed colour answers itself, no colour an invalid QColor.
    QColor resolved(InterfaceStyle style) const;
    operator QColor() const { return resolved(); }  // NOLINT: painters take the resolved colour

    bool operator==(const PaletteColor& other) const
    {
        return kind_ == other.kind_ && name_ == other.name_ && fixed_ == other.fixed_;
    }

private:
    enum class Kind { None, Fixed, Named };
    Kind kind_ = Kind::None;
    QColor fixed_;
    QString name_;
};

Q_DECLARE_METATYPE(PaletteColor)
