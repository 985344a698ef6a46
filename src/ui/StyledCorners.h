#pragma once
#include <QPainterPath>
#include <QRectF>
#include <QWidget>

#include <type_traits>

#include "ui/PaletteColor.h"
#include "ui/RefreshColorScheme.h"

/// The corner-and-border look every styled control and view shares: a corner radius (half the
/// height when `round`), and a border of `borderWidth` points in `borderColor`, or in the
/// background colour when no border colour is set. A radius above 0 clips the content.
struct StyledCorners {
    double cornerRadius = 0;
    bool round = false;
    double borderWidth = 0;
    PaletteColor borderColor;

    /// The pass: `round` writes half of `frameHeight` into cornerRadius.
    void customInit(double frameHeight);
    bool clipsToBounds() const { return cornerRadius > 0; }
    QPainterPath outline(const QRectF& bounds) const;
    /// Fills the outline with `background` and strokes the border inside it.
    void paint(QPainter& painter, const QRectF& bounds, const PaletteColor& background) const;
    /// Strokes the border only (in `background` when no border colour is set).
    void paintBorder(QPainter& painter, const QRectF& bounds, const PaletteColor& background) const;
    /// The same look as a Qt style sheet, for widgets that draw their own frame (text widgets).
    QString styleSheet(const QString& selector, const PaletteColor& background) const;
};

/// Gives a widget class (a SchemeColoredView) the styled properties and repaints it when one
/// changes; the subclass draws with styledCorners() (or applies a style sheet in
/// applyStyledLook()). Main thread only.
template <class Base>
class Styled : public Base {
    static_assert(std::is_base_of_v<SchemeColoredView, Base>, "styled widgets follow the colour scheme");

public:
    using Base::Base;

    double cornerRadius() const { return corners_.cornerRadius; }
    void setCornerRadius(double radius) { corners_.cornerRadius = radius; applyStyledLook(); }
    bool isRound() const { return corners_.round; }
    void setRound(bool round) { corners_.round = round; applyStyledLook(); }
    double borderWidth() const { return corners_.borderWidth; }
    void setBorderWidth(double width) { corners_.borderWidth = width; applyStyledLook(); }
    PaletteColor borderColor() const { return corners_.borderColor; }
    void setBorderColor(const PaletteColor& color) { corners_.borderColor = color; applyStyledLook(); }

    /// Runs the corner-and-border pass for the current height (also on every repaint).
    const StyledCorners& styledCorners()
    {
        corners_.customInit(this->height());
        return corners_;
    }

    void refreshColorScheme() override { applyStyledLook(); }

protected:
    /// Default: repaint; the pass runs again when painting.
    virtual void applyStyledLook() { this->update(); }
    StyledCorners& corners() { return corners_; }

private:
    StyledCorners corners_;
};
