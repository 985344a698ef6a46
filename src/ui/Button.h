#pragma once
#include <QAbstractButton>
#include <QMarginsF>
#include <QPixmap>

#include "ui/AttributedString.h"
#include "ui/PaletteColor.h"
#include "ui/RefreshColorScheme.h"

class Label;

/// The project's push button: a title (plain or attributed, drawn by a child Label), an optional
/// image tinted in the tint colour, a background colour token, a selected state and title insets.
/// Subclasses draw their own shapes in paintBackground(). Clicks come from QAbstractButton
/// (clicked(), pressed(), released()).
/// Main thread only.
class Button : public QAbstractButton, public SchemeColoredView {
    Q_OBJECT
public:
    explicit Button(QWidget* parent = nullptr);

    QString title() const;
    void setTitle(const QString& title);
    void setAttributedTitle(const AttributedString& title);
    PaletteColor titleColor() const { return titleColor_; }
    void setTitleColor(const PaletteColor& color);
    void setTitleFont(const QFont& font);
    /// The label that draws the title (for its font, alignment and shrinking).
    Label* titleLabel() const { return titleLabel_; }

    QPixmap image() const { return image_; }
    void setImage(const QPixmap& image);
    /// Images are drawn as templates in the tint colour when it is set.
    PaletteColor tintColor() const { return tintColor_; }
    void setTintColor(const PaletteColor& color);

    PaletteColor backgroundColor() const { return RefreshColorScheme::backgroundColor(this); }
    void setBackgroundColor(const PaletteColor& color);

    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);

    QMarginsF titleEdgeInsets() const { return titleInsets_; }
    void setTitleEdgeInsets(const QMarginsF& insets);
    /// Where the title sits horizontally (Qt::AlignLeft, AlignHCenter, AlignRight).
    void setContentHorizontalAlignment(Qt::Alignment alignment);

    QSize sizeHint() const override;
    void refreshColorScheme() override { update(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    /// Draws the background; the default fills the bounds with the background colour.
    virtual void paintBackground(QPainter& painter);
    /// Places the title label; runs on every resize and title change.
    virtual void layoutTitle();

private:
    Label* titleLabel_;
    PaletteColor titleColor_;
    PaletteColor tintColor_;
    QPixmap image_;
    bool selected_ = false;
    QMarginsF titleInsets_;
};

/// A button whose normal-state title comes from a localisation key (shown even when untranslated).
class LocalisedButton : public Button {
    Q_OBJECT
public:
    using Button::Button;

    QString titleLocalisationKey() const { return key_; }
    /// Stores the key and, when it is not empty, sets the title to its localised text.
    void setTitleLocalisationKey(const QString& key);

private:
    QString key_;
};
